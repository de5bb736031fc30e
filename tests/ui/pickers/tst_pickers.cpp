// File pickers: what a pick yields with the dialog driven (pictures as bytes, videos and audio
// by path, the one filter, cancel, failures and their message), reading off the UI thread, the
// real file dialog driven offscreen, and PickedThumb's faces.
#include "i18n.h"
#include "mapped_libraries.h"
#include "qml_items.h"
#include "qml_load.h"
#include "pictures.h"
#include "qml_warnings.h"
#include "pickers.h"

#include <QBuffer>
#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <sys/stat.h>

#include <memory>
#include <stdexcept>
#include <thread>

using namespace pickers;
using Files = std::vector<UploadFile>;

namespace {

// What a describe of the result looks like: "name=bytes:N" or "name=path:P".
QStringList describe(const Files &files) {
  QStringList out;
  // A file with both bytes and path, or with neither, gets its own word, so a malformed result
  // fails the comparison instead of passing for one of the two good forms. Paths are cut to the
  // file name because the temporary folder differs on each run.
  for (const auto &file : files) {
    if (file.bytes && file.path)
      out << file.name + "=both";
    else if (file.bytes)
      out << file.name + "=bytes:" + QString::number(file.bytes->size());
    else if (file.path)
      out << file.name + "=path:" + QFileInfo(*file.path).fileName();
    else
      out << file.name + "=none";
  }
  return out;
}

// What one pick asked of the dialog, kept so a test can check title and filter after the pick has
// ended.
struct DialogCall {
  QString title;
  FileFilter filter;
};

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test function and each data
// row. The fixture folder and the window last for the whole run, so a test that adds a file must
// remove it again, while calls and snacks start empty every time.
class TestPickers : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // Filled by answer() only; a test that installs its own reply through dialogAnswers() leaves it
  // empty.
  QList<DialogCall> calls;
  QStringList snacks;
  // One window for the whole run. The real dialog stays attached to it, so its folder and filter
  // carry over from one test to the next.
  std::unique_ptr<QQuickView> view;

  // Only builds the path: the file need not exist, which the tests with "gone" and "missing" names
  // rely on.
  QString file(const QString &name) const { return dir_.filePath(name); }

  // The file is closed, and so flushed, when this returns. A failed QVERIFY here leaves only this
  // helper: the failure is recorded, but the caller goes on.
  void write(const QString &name, const QByteArray &bytes) {
    QFile out(file(name));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
  }

  // The dialog answers after a turn of the event loop, as a real one does.
  static void dialogAnswers(std::function<QStringList(const QString &title, const FileFilter &filter)> answer) {
    // The captured answer lives in the closure, not in the coroutine, and title and filter are
    // references. The runner must therefore stay installed, and the arguments alive, until the
    // task has finished.
    setFileDialogRunner([answer](QWindow *, const QString &title, const FileFilter &filter) -> QCoro::Task<QStringList> {
      // Suspending here means the answer runs later, from the event loop. The closed-screen tests
      // need this: they delete the pick's context while the pick is still pending.
      co_await QCoro::sleepFor(std::chrono::milliseconds(1));
      co_return answer(title, filter);
    });
  }

  // The dialog answers with these paths (relative to the fixture folder).
  void answer(QStringList names) {
    // The names are captured by value, so the same reply serves every pick until the runner is
    // replaced. An empty list stands for a cancelled dialog.
    dialogAnswers([this, names](const QString &title, const FileFilter &filter) {
      calls.append({title, filter});
      QStringList paths;
      for (const QString &name : names)
        paths << file(name);
      return paths;
    });
  }

  Files pickMediaNow(QObject *context, MediaOptions options = {}) {
    // Runs a nested event loop until the task ends, so timers and posted events are still handled
    // during the wait.
    return QCoro::waitFor(pickMedia(context, options));
  }

private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    qputenv("PELORA_SETTINGS_FILE", dir_.filePath("settings.ini").toUtf8());
    // The run must provide PELORA_DATA_DIR: when it is unset, the path becomes just "/bundle".
    i18n::initI18n(qEnvironmentVariable("PELORA_DATA_DIR") + "/bundle");
    // The names mix upper and lower case, short and long extensions, and one has none at all.
    // realDialog and nextPickOpensWhereTheLastEnded compare the full listing of this folder, so a
    // new fixture that passes their filters must be added there as well.
    write("red.jpg", pictureBytes({40, 20}, Qt::red, "JPG"));
    write("BLUE.JPG", pictureBytes({40, 20}, Qt::blue, "JPG"));
    write("green.jpeg", pictureBytes({40, 20}, Qt::green, "JPEG"));
    write("Upper.JPEG", pictureBytes({40, 20}, Qt::red, "JPEG"));
    write("shot.png", pictureBytes({40, 20}, Qt::red, "PNG"));
    write("noext", pictureBytes({40, 20}, Qt::red, "PNG"));
    // Plain text is enough for videos and audio, since picks hand these over by path and nothing
    // here decodes them.
    write("clip.mp4", "not really a video");
    write("CLIP.MP4", "not really a video either");
    write("take.mov", "mov");
    write("song.mp3", "mp3");
    write("voice.OGG", "ogg");
    // A folder named like a picture: its name passes for a file to be read as bytes, but opening
    // it fails. The real dialog lists it too, as a folder.
    QDir().mkpath(file("folder.jpg"));
    view = std::make_unique<QQuickView>();
    view->engine()->addImportPath("qrc:/");
    view->resize(400, 300);
    view->show();
    // The tests that click or open the dialog need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
  }

  void init() {
    failOnAnyWarning();
    calls.clear();
    snacks.clear();
    // Messages are recorded instead of shown. The context is ignored, so an empty list means that
    // no message was asked for at all.
    setSnackShower([this](QObject *, const QString &text) { snacks << text; });
  }

  void cleanup() {
    // The tests of the real dialog install no runner, so one left behind would answer in the
    // dialog's place.
    setFileDialogRunner({});
    setSnackShower({});
    // Undoes the switch to Hindi in failureMessageTranslated. It belongs here because cleanup also
    // runs after a failed check, and the other tests compare English text.
    i18n::setLang("en");
  }

  void names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("video");
    QTest::addColumn<bool>("audio");
    QTest::newRow("mp4") << "a.mp4" << true << false;
    QTest::newRow("MP4 in capitals") << "A.MP4" << true << false;
    QTest::newRow("webm") << "x.webm" << true << false;
    QTest::newRow("mov") << "x.Mov" << true << false;
    QTest::newRow("m4v") << "x.m4v" << true << false;
    // Only the part after the last dot is the extension, here "jpg", so the "mp4" in the middle
    // does not make this a video.
    QTest::newRow("only the last dot counts") << "clip.mp4.jpg" << false << false;
    QTest::newRow("mp3") << "s.mp3" << false << true;
    QTest::newRow("m4a") << "s.M4A" << false << true;
    QTest::newRow("opus") << "s.opus" << false << true;
    QTest::newRow("oga") << "s.oga" << false << true;
    QTest::newRow("wav") << "s.wav" << false << true;
    QTest::newRow("picture") << "p.jpg" << false << false;
    // Without a dot the whole name is taken as the extension: "mp4" matches, while "movie" in the
    // next row does not.
    QTest::newRow("no dot, tested whole") << "mp4" << true << false;
    QTest::newRow("no dot, other") << "movie" << false << false;
    // Nothing follows the last dot, so the extension is empty and matches neither list.
    QTest::newRow("trailing dot") << "a.mp4." << false << false;
  }

  void names() {
    QFETCH(QString, name);
    QFETCH(bool, video);
    QFETCH(bool, audio);
    // Both checks run on every row, so a video name is also shown not to count as audio, and the
    // other way round.
    QCOMPARE(isVideoName(name), video);
    QCOMPARE(isAudioName(name), audio);
  }

  void filters_data() {
    QTest::addColumn<bool>("videos");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("patterns");
    // The same extensions appear in two forms: the label joins them with commas inside brackets,
    // the patterns with semicolons and no spaces.
    QTest::newRow("pictures") << false << "Files (*.jpg,*.jpeg,*.png,*.webp,*.gif)"
                              << "*.jpg;*.jpeg;*.png;*.webp;*.gif";
    QTest::newRow("pictures and videos") << true << "Files (*.jpg,*.jpeg,*.png,*.webp,*.gif,*.mp4,*.webm,*.mov,*.m4v)"
                                         << "*.jpg;*.jpeg;*.png;*.webp;*.gif;*.mp4;*.webm;*.mov;*.m4v";
  }

  void filters() {
    QFETCH(bool, videos);
    QFETCH(QString, label);
    QFETCH(QString, patterns);
    QObject screen;
    // A cancelled dialog is enough here, because answer() records title and filter before it
    // returns its empty list.
    answer({});
    pickMediaNow(&screen, {.videos = videos});
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].title, QString("Select File"));
    QCOMPARE(calls[0].filter.label, label);
    QCOMPARE(calls[0].filter.patterns, patterns);
  }

  void audioFilter() {
    QObject screen;
    answer({});
    QCoro::waitFor(pickAudio(&screen));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].title, QString("Select File"));
    QCOMPARE(calls[0].filter.label, QString("Files (*.mp3,*.m4a,*.aac,*.ogg,*.oga,*.opus,*.wav)"));
    QCOMPARE(calls[0].filter.patterns, QString("*.mp3;*.m4a;*.aac;*.ogg;*.oga;*.opus;*.wav"));
  }

  void media_data() {
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QStringList>("expected");
    // The encoded size of a picture is not fixed, so it is read from the disk. This works because
    // data functions run after initTestCase has written the files.
    const auto size = [this](const QString &name) { return QString::number(QFileInfo(file(name)).size()); };
    // Pictures and videos alternate to show that the result keeps the order of the choice and is
    // not grouped by kind.
    QTest::newRow("pictures as bytes, videos by path")
        << QStringList{"red.jpg", "clip.mp4", "shot.png", "take.mov"} << true
        << QStringList{"red.jpg=bytes:" + size("red.jpg"), "clip.mp4=path:clip.mp4",
                       "shot.png=bytes:" + size("shot.png"), "take.mov=path:take.mov"};
    QTest::newRow("extension case") << QStringList{"BLUE.JPG", "Upper.JPEG", "green.jpeg", "CLIP.MP4"} << true
                                    << QStringList{"BLUE.JPG=bytes:" + size("BLUE.JPG"),
                                                   "Upper.JPEG=bytes:" + size("Upper.JPEG"),
                                                   "green.jpeg=bytes:" + size("green.jpeg"), "CLIP.MP4=path:CLIP.MP4"};
    // A name without a known video extension is read as bytes, even when it has no extension.
    QTest::newRow("no extension is read")
        << QStringList{"noext"} << true << QStringList{"noext=bytes:" + size("noext")};
    // The scripted dialog returns three paths although one was asked for, so it is the pick itself
    // that must drop the rest.
    QTest::newRow("single keeps the first of three")
        << QStringList{"shot.png", "red.jpg", "clip.mp4"} << false << QStringList{"shot.png=bytes:" + size("shot.png")};
    QTest::newRow("single, a video first")
        << QStringList{"clip.mp4", "red.jpg"} << false << QStringList{"clip.mp4=path:clip.mp4"};
    QTest::newRow("cancelled") << QStringList{} << true << QStringList{};
  }

  void media() {
    QFETCH(QStringList, chosen);
    QFETCH(bool, multiple);
    QFETCH(QStringList, expected);
    QObject screen;
    answer(chosen);
    const Files files = pickMediaNow(&screen, {.multiple = multiple});
    QCOMPARE(describe(files), expected);
    QVERIFY(snacks.isEmpty());
    // Equal sizes do not prove equal content, so the bytes are compared as well. Videos have none
    // and are passed over.
    for (const auto &picked : files)
      if (picked.bytes) {
        QFile original(file(picked.name));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(*picked.bytes, original.readAll());
      }
  }

  void fullPathsKept() {
    QObject screen;
    answer({"clip.mp4"});
    const Files files = pickMediaNow(&screen);
    QCOMPARE(files.size(), size_t(1));
    // describe() shows only the file name of a path, so the full path is checked here.
    QCOMPARE(*files[0].path, file("clip.mp4"));
    QCOMPARE(files[0].name, QString("clip.mp4"));
  }

  void audioByPathNeverRead() {
    QObject screen;
    // Neither file exists: a pick that tried to read them would fail.
    answer({"song.mp3", "voice.OGG", "gone.wav", "missing.m4a"});
    const Files files = QCoro::waitFor(pickAudio(&screen));
    QCOMPARE(describe(files), (QStringList{"song.mp3=path:song.mp3", "voice.OGG=path:voice.OGG",
                                           "gone.wav=path:gone.wav", "missing.m4a=path:missing.m4a"}));
    QVERIFY(snacks.isEmpty());
  }

  void unreadableEndsThePick_data() {
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("error");
    // The good file comes first, so that there is something already read to be dropped when the
    // second one fails.
    QTest::newRow("missing picture") << QStringList{"red.jpg", "gone.png"} << "No such file or directory";
    QTest::newRow("a folder") << QStringList{"folder.jpg"} << "Is a directory";
    QTest::newRow("after a video") << QStringList{"clip.mp4", "shot.png", "gone.jpg"} << "No such file or directory";
  }

  void unreadableEndsThePick() {
    QFETCH(QStringList, chosen);
    QFETCH(QString, error);
    QObject screen;
    answer(chosen);
    QCOMPARE(describe(pickMediaNow(&screen)), QStringList{}); // files read before are dropped too
    QCOMPARE(snacks.size(), 1);
    QVERIFY2(snacks[0].startsWith("Could not open the file: "), qPrintable(snacks[0]));
    // The reason is the operating system's own text, so only a fragment is looked for, without
    // regard to case.
    QVERIFY2(snacks[0].contains(error, Qt::CaseInsensitive), qPrintable(snacks[0]));
  }

  void failureMessageTranslated() {
    QObject screen;
    i18n::setLang("hi");
    answer({"gone.png"});
    pickMediaNow(&screen);
    QCOMPARE(snacks.size(), 1);
    // Only the translated lead-in is checked; the reason after it is left open.
    QVERIFY2(snacks[0].startsWith("फ़ाइल खोली नहीं जा सकी: "), qPrintable(snacks[0]));
  }

  void dialogFailure() {
    QObject screen;
    dialogAnswers([](const QString &, const FileFilter &) -> QStringList {
      // Thrown after the suspension in dialogAnswers(), so the exception reaches the pick through
      // the awaited task. Both kinds of pick must turn it into an empty result and one message
      // each.
      throw std::runtime_error("The dialog could not be shown");
    });
    QCOMPARE(pickMediaNow(&screen).size(), size_t(0));
    QCOMPARE(QCoro::waitFor(pickAudio(&screen)).size(), size_t(0));
    QCOMPARE(snacks, (QStringList{"Could not open the file: The dialog could not be shown",
                                  "Could not open the file: The dialog could not be shown"}));
  }

  void closedScreenStillGetsItsFiles() {
    // A bare pointer, because the dialog's reply deletes the object; an owner here would delete it
    // a second time.
    auto *screen = new QObject;
    dialogAnswers([&](const QString &, const FileFilter &) {
      delete screen; // the page closed while the dialog was open
      return QStringList{file("red.jpg"), file("clip.mp4")};
    });
    QCOMPARE(pickMediaNow(screen).size(), size_t(2));
  }

  void closedScreenShowsNoMessage() {
    auto *screen = new QObject;
    dialogAnswers([&](const QString &, const FileFilter &) {
      delete screen;
      // The file is missing, so the read fails as in unreadableEndsThePick, but the object the
      // message would belong to is gone.
      return QStringList{file("gone.jpg")};
    });
    QCOMPARE(pickMediaNow(screen).size(), size_t(0));
    QVERIFY(snacks.isEmpty());
  }

  void itemOutOfWindowShowsNoMessage() {
    QQuickItem detached; // a page no longer in a window
    // Not an item itself, but a child of one, so the window has to be looked for through its
    // parent. It is declared after the parent and so destroyed first, which keeps the parent from
    // deleting an object on the stack.
    QObject detachedState(&detached);
    answer({"gone.jpg"});
    pickMediaNow(&detached);
    pickMediaNow(&detachedState);
    QVERIFY(snacks.isEmpty());
    std::unique_ptr<QQuickItem> shown(loadQmlItem(view.get(), "Item {}"));
    QObject shownState(shown.get());
    pickMediaNow(shown.get());
    pickMediaNow(&shownState);
    // The same missing file now gives one message per pick, which shows that the silence above
    // came from the missing window. A plain QObject with no item above it, as in the other tests,
    // does get its message.
    QCOMPARE(snacks.size(), 2);
  }

  // A picture that takes its time to read (here a pipe whose writer waits) leaves the UI
  // thread free: its timer keeps ticking while the pick waits for the bytes.
  void readsOffTheUiThread() {
    const QString slow = file("slow.jpg");
    QCOMPARE(mkfifo(QFile::encodeName(slow).constData(), 0600), 0);
    const QByteArray bytes = pictureBytes({40, 20}, Qt::red, "JPG");
    // Opening a pipe for reading blocks until a writer opens it, so the read is held up for about
    // 400 ms. The thread uses slow and bytes by reference, so both must outlive it.
    std::thread writer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      QFile pipe(slow);
      if (pipe.open(QIODevice::WriteOnly))
        pipe.write(bytes);
    });
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
    timer.start();
    QObject screen;
    answer({"slow.jpg"});
    const Files files = pickMediaNow(&screen);
    // Joined before any check: a failed QCOMPARE returns from the function, and destroying a
    // thread that is still joinable ends the program.
    writer.join();
    // Left in place, the pipe would turn up as an extra row in the listings of the real dialog
    // tests.
    QFile::remove(slow);
    QCOMPARE(describe(files), QStringList{"slow.jpg=bytes:" + QString::number(bytes.size())});
    // At 10 ms a tick, a wait of 400 ms allows about 40 ticks. Asking for 15 leaves room for a
    // slow machine, while a blocked UI thread would give hardly any.
    QVERIFY2(ticks >= 15, qPrintable(QString::number(ticks)));
  }

  void largePicture() {
    // 64 MB, far above what a post takes: read whole, without blocking the UI thread.
    const QString big = file("big.png");
    {
      QFile out(big);
      QVERIFY(out.open(QIODevice::WriteOnly));
      // Sets the length to 67108864 bytes without writing any content. It is no valid picture,
      // which does not matter as the pick only reads it. The inner block closes the file before
      // the pick opens it.
      QVERIFY(out.resize(64 << 20));
    }
    QObject screen;
    answer({"big.png"});
    const Files files = pickMediaNow(&screen);
    QFile::remove(big);
    QCOMPARE(files.size(), size_t(1));
    QCOMPARE(files[0].bytes->size(), qsizetype(64 << 20));
  }

  // The dialog a pick opened over the view, once it is fully shown: Qt Quick's own, as the
  // offscreen platform (like Linux without a desktop theme) has no native one.
  QObject *openedDialog() const {
    // Searched afresh on each call, so the result is null before the dialog opens and again once
    // it has closed; nextPickOpensWhereTheLastEnded waits for the latter.
    for (QObject *child : view->findChildren<QObject *>(Qt::FindDirectChildrenOnly))
      if (child->inherits("QQuickFileDialogImpl") && child->property("opened").toBool())
        return child;
    return nullptr;
  }

  static QQuickItem *part(QObject *dialog, const char *name) { return dialog->property(name).value<QQuickItem *>(); }

  static QQuickItem *shownOfType(QQuickItem *root, const char *type, const QString &text = {}) {
    // inherits() compares class names up the whole chain, so controls derived in QML match too.
    // With no text given, the first shown item of the type is taken.
    for (QQuickItem *item : allItems(root))
      if (item->inherits(type) && isShownItem(item) && (text.isEmpty() || item->property("text").toString() == text))
        return item;
    return nullptr;
  }

  // The names the dialog lists, once it has read its folder (its rows lie in that folder).
  static QStringList listed(QObject *dialog) {
    auto *model = qobject_cast<QAbstractItemModel *>(part(dialog, "contentItem")->property("model").value<QObject *>());
    if (!model)
      return {};
    const QString folder = dialog->property("currentFolder").toUrl().toLocalFile();
    // Role numbers are the model's own affair, so they are looked up by name.
    const int pathRole = model->roleNames().key("filePath"), nameRole = model->roleNames().key("fileName");
    const auto read = [&] {
      // The folder is read in the background, and rows of the previous folder can linger after a
      // change. The parent folder of the first row tells which folder the rows belong to; a folder
      // with no rows never passes and ends in an empty list after the timeout.
      return model->rowCount() > 0 && QFileInfo(model->index(0, 0).data(pathRole).toString()).absolutePath() == folder;
    };
    if (!QTest::qWaitFor(read))
      return {};
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
      names << model->index(row, 0).data(nameRole).toString();
    return names;
  }

  static QStringList sorted(QStringList names) {
    // QString sorts capitals before small letters, so "Upper.JPEG" comes before "clip.mp4". The
    // expected lists are written in that order.
    names.sort();
    return names;
  }

  // Brings the row of `name` into view and clicks it, as a user picks a file.
  static bool clickRow(QObject *dialog, const QString &name) {
    int row = -1; // the rows may still be those of the last filter
    const bool found = QTest::qWaitFor([&] { return (row = listed(dialog).indexOf(name)) >= 0; });
    QQuickItem *list = part(dialog, "contentItem");
    // A list view creates items only for rows in or near the visible part, so the row must be
    // scrolled in before its item can be found below.
    if (!found || !QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 4 /*Contain*/)))
      return false;
    for (QQuickItem *item : allItems(list))
      if (item->objectName() == QStringLiteral("fileDialogDelegate%1").arg(row))
        return clickItem(item);
    return false;
  }

  // Waits for the dialog to open over the view; null when it does not.
  QObject *waitForDialog() {
    return QTest::qWaitFor([this] { return openedDialog() != nullptr; }) ? openedDialog() : nullptr;
  }

  void realDialog_data() {
    QTest::addColumn<bool>("accept");
    QTest::newRow("chosen") << true;
    QTest::newRow("cancelled") << false;
  }

  // The real dialog, driven like a user would: what it shows, a file chosen or the dialog cancelled.
  void realDialog() {
    QFETCH(bool, accept);
    std::unique_ptr<QQuickItem> screen(loadQmlItem(
        view.get(), "Item { width: 400; height: 300; TapHandler { onTapped: parent.objectName = 'tapped' } }"));
    // Kept as a task rather than waited for, since the test itself has to work the dialog before
    // the pick can end.
    auto pick = pickMedia(screen.get());
    QVERIFY(!pick.isReady()); // the caller is back in the event loop while the dialog is open
    QObject *dialog = waitForDialog();
    QVERIFY(dialog);
    // Two objects are involved: this one holds the settings the pick asked for, while the one
    // found above is the dialog drawn in the window.
    QObject *asked = view->findChild<QObject *>("fileOpenDialog", Qt::FindDirectChildrenOnly);
    QCOMPARE(asked->property("parentWindow").value<QWindow *>(), view.get());
    QCOMPARE(asked->property("modality").value<Qt::WindowModality>(), Qt::WindowModal);
    QCOMPARE(asked->property("fileMode").toInt(), 1); // FileDialog.OpenFiles: several where the dialog allows
    QVERIFY(dialog->property("modal").toBool());
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(2, 2)); // beside the dialog: blocked
    // The TapHandler would have renamed the item to "tapped" if the click had reached the page.
    QCOMPARE(screen->objectName(), QString());
    QCOMPARE(dialog->property("title").toString(), QString("Select File"));
    QCOMPARE(shownOfType(part(dialog, "footer"), "QQuickComboBox")->property("displayText").toString(),
             QString("Files (*.jpg,*.jpeg,*.png,*.webp,*.gif,*.mp4,*.webm,*.mov,*.m4v)"));
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(dir_.path()));
    // Only what the filter takes (and folders), without regard to case.
    QTRY_COMPARE(sorted(listed(dialog)), (QStringList{"BLUE.JPG", "CLIP.MP4", "Upper.JPEG", "clip.mp4", "folder.jpg",
                                                      "green.jpeg", "red.jpg", "shot.png", "take.mov"}));
    if (accept)
      QVERIFY(clickRow(dialog, "shot.png"));
    QVERIFY(clickItem(shownOfType(part(dialog, "footer"), "QQuickAbstractButton", accept ? "Open" : "Cancel")));
    // After a choice the picture is still to be read, so the task need not be ready as soon as the
    // button is clicked.
    QTRY_VERIFY(pick.isReady());
    const Files files = QCoro::waitFor(pick);
    if (accept)
      QCOMPARE(describe(files), QStringList{"shot.png=bytes:" + QString::number(QFileInfo(file("shot.png")).size())});
    else
      QVERIFY(files.empty());
    QVERIFY(snacks.isEmpty());
    // Showing the file dialog must not bring the Qt Widgets library into the process.
    QVERIFY(!mapped("libQt6Widgets"));
  }

  // The window keeps its dialog: the next pick opens in the folder the last one ended in.
  void nextPickOpensWhereTheLastEnded() {
    std::unique_ptr<QQuickItem> screen(loadQmlItem(view.get(), "Item {}"));
    auto first = pickAudio(screen.get());
    QObject *dialog = waitForDialog();
    QVERIFY(dialog);
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(dir_.path()));
    QVERIFY(clickRow(dialog, "song.mp3"));
    QVERIFY(clickItem(shownOfType(part(dialog, "footer"), "QQuickAbstractButton", "Open")));
    QCOMPARE(describe(QCoro::waitFor(first)), QStringList{"song.mp3=path:song.mp3"});
    // Without this wait, waitForDialog() below could return the first dialog while it is still
    // closing.
    QTRY_VERIFY(!openedDialog());
    auto second = pickMedia(screen.get(), {.videos = false});
    // The same object again, so the dialog is reused; its folder is not set a second time, yet
    // must still be the fixture folder. The filter, in contrast, must change from audio to
    // pictures.
    QCOMPARE(waitForDialog(), dialog);
    QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(dir_.path()));
    QCOMPARE(shownOfType(part(dialog, "footer"), "QQuickComboBox")->property("displayText").toString(),
             QString("Files (*.jpg,*.jpeg,*.png,*.webp,*.gif)"));
    QTRY_COMPARE(sorted(listed(dialog)),
                 (QStringList{"BLUE.JPG", "Upper.JPEG", "folder.jpg", "green.jpeg", "red.jpg", "shot.png"}));
    QVERIFY(clickItem(shownOfType(part(dialog, "footer"), "QQuickAbstractButton", "Cancel")));
    QVERIFY(QCoro::waitFor(second).empty());
    QCOMPARE(view->findChildren<QObject *>("fileOpenDialog").size(), 1);
  }

  // A pick from something in no window has nothing to open the dialog over.
  void noWindowNoDialog() {
    QObject screen;
    QVERIFY(pickMediaNow(&screen).empty());
    // No runner is installed, so this takes the path of the real dialog and fails there. The
    // message still appears because the context is a plain object, not an item that has left its
    // window.
    QCOMPARE(snacks, QStringList{"Could not open the file: There is no window to open the file dialog over"});
  }

  void thumbFaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withBytes");
    QTest::addColumn<QString>("icon"); // empty: the picture itself
    QTest::newRow("mp3") << "song.mp3" << false << "music_note";
    // The audio check comes before the look at the bytes, so a picture's bytes under an audio name
    // still give the note.
    QTest::newRow("audio wins, even with bytes") << "note.m4a" << true << "music_note";
    QTest::newRow("mp4") << "clip.MP4" << false << "videocam";
    // A picture known only by path is not loaded for its thumbnail; it gets the icon, even though
    // red.jpg exists.
    QTest::newRow("picture by path only") << "red.jpg" << false << "image";
    QTest::newRow("picture with bytes") << "red.jpg" << true << "";
  }

  void thumbFaces() {
    QFETCH(QString, name);
    QFETCH(bool, withBytes);
    QFETCH(QString, icon);
    // The fields are name, path and bytes, in that order; with bytes, the path is left unset, as
    // in a real pick.
    UploadFile picked{name, file(name), std::nullopt};
    if (withBytes)
      picked = {name, std::nullopt, pictureBytes({40, 20}, Qt::red, "PNG")};
    std::unique_ptr<QQuickItem> thumb(loadQmlItem(view.get(), "PickedThumb { size: 84 }"));
    QVERIFY(thumb);
    thumb->setProperty("file", QVariant::fromValue(PickedFile(picked)));
    QCOMPARE(thumb->width(), 84.0);
    QCOMPARE(thumb->height(), 84.0);
    auto *tile = thumb->findChild<QQuickItem *>("thumbTile");
    auto *picture = thumb->findChild<QQuickItem *>("thumbPicture");
    if (icon.isEmpty()) {
      // The picture loads in its own time, so its readiness is waited for before visibility is
      // checked.
      QTRY_VERIFY(picture->property("ready").toBool());
      QVERIFY(picture->isVisible());
      QVERIFY(!tile->isVisible());
      return;
    }
    QVERIFY(tile->isVisible());
    QVERIFY(!picture->isVisible());
    QCOMPARE(thumb->findChild<QQuickItem *>("thumbIcon")->property("text").toString(), icon);
    QCOMPARE(thumb->findChild<QQuickItem *>("thumbName")->property("text").toString(), name);
  }

  void thumbBytesThatAreNoPicture() {
    std::unique_ptr<QQuickItem> thumb(loadQmlItem(view.get(), "PickedThumb { size: 72 }"));
    thumb->setProperty("file", QVariant::fromValue(PickedFile({"broken.png", std::nullopt, QByteArray("nope")})));
    auto *picture = thumb->findChild<QQuickItem *>("thumbPicture");
    QTRY_VERIFY(picture->property("failed").toBool());
    // When decoding fails, the tile takes the place of the picture instead of leaving the
    // thumbnail blank.
    QVERIFY(thumb->findChild<QQuickItem *>("thumbTile")->isVisible());
  }

  void thumbLongNameTwoLines() {
    std::unique_ptr<QQuickItem> thumb(loadQmlItem(view.get(), "PickedThumb { size: 56 }"));
    const QString name = "a very long file name that needs three or more lines in a tile.mp3";
    thumb->setProperty("file", QVariant::fromValue(PickedFile({name, file("x.mp3"), std::nullopt})));
    auto *label = thumb->findChild<QQuickItem *>("thumbName");
    QCOMPARE(label->property("lineCount").toInt(), 2);
    QVERIFY(label->property("truncated").toBool());
  }

  void thumbRemove() {
    std::unique_ptr<QQuickItem> thumb(loadQmlItem(view.get(), "PickedThumb { x: 10; y: 10; size: 84 }"));
    thumb->setProperty("file", QVariant::fromValue(PickedFile({"clip.mp4", file("clip.mp4"), std::nullopt})));
    // The signal is declared in QML, so there is no C++ member to point to and the string form is
    // needed.
    QSignalSpy removed(thumb.get(), SIGNAL(remove()));
    auto *button = thumb->findChild<QQuickItem *>("thumbRemove");
    // The button's top right corner lies 2 pixels in from the right and top edges of the
    // thumbnail: at size 84 that is the point (82, 2).
    QCOMPARE(thumb->mapFromItem(button, QPointF(button->width(), 0)), QPointF(84 - 2, 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, button->mapToScene({10, 10}).toPoint());
    QCOMPARE(removed.size(), 1);
    // This point of the thumbnail is (50, 70) in the window, as the thumbnail sits at (10, 10),
    // and it lies well below the button.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, thumb->mapToScene({40, 60}).toPoint());
    QCOMPARE(removed.size(), 1); // only the button removes
  }
};

// Qt Test picks the application class by the modules the test is built with, so building it with
// Qt Widgets would load that library and break the last check of realDialog. The moc file follows
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
