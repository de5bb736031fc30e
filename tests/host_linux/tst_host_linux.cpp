// The program on this platform: its window's title and place, and its exit codes.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>

namespace {

// Starts the built desktop program as a child process and checks it from outside, through the X
// server. The tests find its window by title in the window tree, measure it, send it a close
// request and read the exit code. One display connection, opened in initTestCase, serves the
// class, and without a display the tests are skipped. The temporary home folder is shared too, so
// settings written by one run are there for the next.
struct Placed {
  int x, y, width, height;
  bool viewable;
};

QString buildDir() { return qEnvironmentVariable("PELORA_DATA_DIR") + "/.."; }

// Windows come and go while the tree is walked (the program's start makes short-lived ones);
// Xlib's own handler would end the test at the first window that is gone.
int ignoreGoneWindows(Display *, XErrorEvent *error) {
  if (error->error_code != BadWindow)
    std::fprintf(stderr, "X error %d (request %d)\n", error->error_code, error->request_code);
  // Xlib ignores this value; it is returning at all that lets the walk go on.
  return 0;
}

// Depth first: a child's own title is compared before its subtree. The recursion is needed because
// a window manager may put the program's window inside a frame of its own. A parent that vanished
// gives an empty result, the same as no match.
std::optional<Window> findByTitle(Display *display, Window parent, const char *title) {
  Window root, up, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count))
    return std::nullopt;
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    char *name = nullptr;
    if (XFetchName(display, children[i], &name) && name && qstrcmp(name, title) == 0)
      found = children[i];
    if (name)
      XFree(name);
    if (!found)
      found = findByTitle(display, children[i], title);
  }
  if (children)
    XFree(children);
  return found;
}

// The attributes hold a position relative to the parent, which may be a frame, so the window's
// corner 0,0 is translated to root coordinates instead.
Placed placement(Display *display, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height, attributes.map_state == IsViewable};
}

void askToClose(Display *display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &event);
  // XSendEvent only queues the request; unflushed, it could sit in the buffer while the test
  // blocks waiting for the program to end.
  XFlush(display);
}

void startProgram(QProcess &program, const QString &workDir, const QString &home,
                  const QString &file = QDir(buildDir()).absoluteFilePath("pelora_desktop")) {
  // Starting from a copy of the environment keeps DISPLAY, so the program opens on the display the
  // test searches.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("QT_QPA_PLATFORM");
  env.insert("PELORA_SERVER", "http://127.0.0.1:1");
  env.insert("PELORA_SETTINGS_FILE", home + "/settings.ini");
  env.insert("XDG_RUNTIME_DIR", home);
  program.setProcessEnvironment(env);
  program.setWorkingDirectory(workDir);
  program.start(file, {"a", "b c"});
}

} // namespace

class TestHostLinux : public QObject {
  Q_OBJECT
  Display *display = nullptr;
  QTemporaryDir home;

private slots:
  void initTestCase() {
    display = XOpenDisplay(nullptr);
    if (!display)
      QSKIP("No X display");
    XSetErrorHandler(ignoreGoneWindows);
  }
  void cleanupTestCase() {
    if (display)
      XCloseDisplay(display);
  }

  // Started from its own folder or any other (a shortcut, a file association): the same.
  void windowIsPlacedAndClosesWithCodeZero_data() {
    QTest::addColumn<QString>("workDir");
    QTest::newRow("its own folder") << buildDir();
    QTest::newRow("the root folder") << QDir::rootPath();
    QTest::newRow("a folder with a data folder of its own") << QString(); // made below
  }
  void windowIsPlacedAndClosesWithCodeZero() {
    QFETCH(QString, workDir);
    QTemporaryDir decoy;
    // An empty workDir marks the third row. Its folder is made here because the temporary folder
    // must outlive the program's run, and it holds an empty data/bundle/assets that a lookup
    // relative to the working directory would find.
    if (workDir.isEmpty()) {
      QVERIFY(QDir(decoy.path()).mkpath("data/bundle/assets"));
      workDir = decoy.path();
    }
    QProcess program;
    startProgram(program, workDir, home.path());
    QVERIFY(program.waitForStarted());
    std::optional<Window> window;
    QElapsedTimer clock;
    clock.start();
    // Polls for up to 15 seconds. A window exists before it is mapped, so finding the title is not
    // enough, and each round searches anew because an earlier match may be gone.
    while (clock.elapsed() < 15000) {
      window = findByTitle(display, DefaultRootWindow(display), "VELUNA Pelora");
      if (window && placement(display, *window).viewable)
        break;
      QTest::qWait(50);
    }
    QVERIFY(window);
    const Placed placed = placement(display, *window);
    // The loop can also end by timeout with a window that was found but not shown.
    QVERIFY(placed.viewable);
    QCOMPARE(placed.width, 1280);
    QCOMPARE(placed.height, 720);
    QCOMPARE(placed.x, 10);
    QCOMPARE(placed.y, 10);
    askToClose(display, *window);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
  }

  // The program alone in a folder, without the application library beside it.
  void missingApplicationEndsWithCodeOne() {
    QTemporaryDir empty;
    QVERIFY(QDir(empty.path()).mkpath("data/bundle/assets"));
    const QString copy = empty.filePath("pelora_desktop");
    QVERIFY(QFile::copy(QDir(buildDir()).absoluteFilePath("pelora_desktop"), copy));
    QProcess program;
    // The working directory is the build folder while the executable is elsewhere, so searching
    // the working directory instead of the executable's own folder would show up here.
    startProgram(program, buildDir(), home.path(), copy);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 1);
    QVERIFY(program.readAllStandardError().contains("Failed to create view controller.\n"));
    QVERIFY(!findByTitle(display, DefaultRootWindow(display), "VELUNA Pelora"));
  }
};

QTEST_GUILESS_MAIN(TestHostLinux)
#include "tst_host_linux.moc"
