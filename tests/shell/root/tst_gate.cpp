// The root and its gate: spinner, login screen or home shell, with the real credential store.
#include "api.h"
#include "pelora_app.h"
#include "credential_store.h"
#include "session.h"
#include "settings_store.h"

#include "qml_warnings.h"
#include "test_server.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QSet>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestGate : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  std::unique_ptr<TestServer> server;
  std::unique_ptr<QQuickView> view;
  QPointer<PeloraApp> root;
  struct {
    bool seen = false;
    bool spinnerShown = false;
  } firstFrame;

  QQuickItem *gate() { return view->rootObject()->findChild<QQuickItem *>("gate"); }
  QString page() { return gate()->property("page").toString(); }
  // Repeater items are visual children only, so look through the item tree.
  static QQuickItem *findItem(QQuickItem *from, const QString &name) {
    for (QQuickItem *child : from->childItems()) {
      if (child->objectName() == name)
        return child;
      if (QQuickItem *found = findItem(child, name))
        return found;
    }
    return nullptr;
  }
  QQuickItem *shell() { return findItem(view->rootObject(), "homeShell"); }
  Session *session() { return root->findChild<Session *>(); }

  void keep(const QString &user, const QString &token) {
    settingsStore()->setValue("pelora_session_user", user);
    KeychainStore store;
    QCoro::waitFor(store.write("pelora_session_token", token));
  }

  void start() {
    view.reset(new QQuickView);
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->resize(900, 700);
    const PeloraAppContext context{view.get(), "data/bundle", 0, nullptr, nullptr};
    root = new PeloraApp(context, view.get());
    QVERIFY(root->start());
    firstFrame = {};
    QObject::connect(
        view.get(), &QQuickWindow::afterRendering, view.get(),
        [this] { firstFrame = {true, findItem(view->rootObject(), "spinnerPage")->isVisible()}; },
        Qt::SingleShotConnection);
    view->show();
  }

private slots:
  void initTestCase() {
    qputenv("PELORA_SETTINGS_FILE", dir.filePath("settings.ini").toUtf8());
    QQuickStyle::setStyle("Material");
  }

  void init() {
    // The root gives the run its colour-emoji fonts, and Qt notes once per font which scripts
    // it shapes without OpenType tables (the native language names of the shell's menu).
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^((?!OpenType support missing for ).)*$"),
                                            QRegularExpression::DotMatchesEverythingOption));
    QFile::remove(dir.filePath("settings.ini"));
    KeychainStore store;
    QCoro::waitFor(store.remove("pelora_session_token"));
    server.reset(new TestServer);
    qputenv("PELORA_SERVER", server->base().toUtf8());
  }

  void cleanup() { view.reset(); }

  // Everything the root makes before its first frame, through objects and items alike.
  static void collect(QObject *from, QSet<QObject *> &seen) {
    if (!from || seen.contains(from))
      return;
    seen.insert(from);
    for (QObject *child : from->children())
      collect(child, seen);
    if (auto *item = qobject_cast<QQuickItem *>(from))
      for (QQuickItem *child : item->childItems())
        collect(child, seen);
  }

  // The first frame shows the spinner alone: before it no text is laid out (nor a font matched),
  // and no screen, snack bar or pop-up that it does not show is made. Kept first: the fonts are
  // the application's for the rest of the run.
  void theFirstFrameMakesOnlyTheSpinner() {
    start();
    QCOMPARE(page(), QString("spinner"));
    QSet<QObject *> made;
    collect(view->rootObject(), made);
    for (QObject *object : std::as_const(made)) {
      for (const char *text : {"QQuickText", "QQuickTextInput", "QQuickTextEdit"})
        QVERIFY2(!object->inherits(text), qPrintable(object->objectName() + " " + object->metaObject()->className()));
      for (const char *name : {"snackBar", "loginScreen", "homeShell", "zoru-place-"})
        QVERIFY2(!object->objectName().startsWith(QLatin1String(name)), name);
    }
    QVERIFY(!QGuiApplication::font().families().contains("Noto Color Emoji"));
    // By the time the login screen shows, its texts have the colour emoji.
    QTRY_COMPARE(page(), QString("login"));
    QVERIFY(QGuiApplication::font().families().contains("Noto Color Emoji"));
  }

  void nothingKeptShowsLoginWithoutRequests() {
    start();
    QTRY_COMPARE(page(), QString("login"));
    QVERIFY(view->rootObject()->findChild<QQuickItem *>("loginScreen"));
    // Only the suite's banners are asked for: no sign-in check without a kept session.
    for (const auto &request : server->requests())
      QVERIFY2(request.path.endsWith("/api/v1/apps/placements"), request.path.constData());
  }

  void spinnerStaysWhileTheCheckHasNoAnswer() {
    keep("asha", "tok");
    CannedReply never;
    never.never = true;
    server->reply("GET", "/api/v1/auth/me", never);
    start();
    QCOMPARE(page(), QString("spinner"));
    // The first frame is the window's plain colour alone; the spinner page comes next.
    QTRY_VERIFY(firstFrame.seen);
    QVERIFY(!firstFrame.spinnerShown);
    QTRY_VERIFY(findItem(view->rootObject(), "spinnerPage")->isVisible());
    QVERIFY(server->waitForRequests(1));
    QTest::qWait(300);
    QCOMPARE(page(), QString("spinner"));
    QCOMPARE(server->last().header("Cookie"), QByteArray("zoru_session=tok"));
  }

  void keptUserReachesTheHomeShell() {
    keep("asha", "tok");
    server->replyJson("GET", "/api/v1/auth/me", {{"user", {{"username", "asha"}}}});
    start();
    QTRY_COMPARE(page(), QString("home"));
    QTRY_VERIFY(shell());
    QCOMPARE(shell()->property("username").toString(), QString("asha"));
  }

  void refusedKeptUserGetsTheLoginScreen() {
    keep("asha", "tok");
    server->replyJson("GET", "/api/v1/auth/me", {{"error", "Expired"}}, 401);
    start();
    QTRY_COMPARE(page(), QString("login"));
    QVERIFY(!settingsStore()->contains("pelora_session_user"));
  }

  void anotherUserGetsAFreshShell() {
    keep("asha", "tok");
    server->replyJson("GET", "/api/v1/auth/me", {{"user", {{"username", "asha"}}}});
    server->replyJson("POST", "/api/v1/auth/login", {{"token", "t2"}, {"user", {{"username", "ravi"}}}});
    start();
    QTRY_VERIFY(shell());
    QPointer<QQuickItem> first = shell();
    QCoro::waitFor(session()->logout());
    QTRY_COMPARE(page(), QString("login"));
    QTRY_VERIFY(!first);
    QCoro::waitFor(session()->login("ravi", "pw"));
    QTRY_VERIFY(shell());
    QCOMPARE(shell()->property("username").toString(), QString("ravi"));
  }
};

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  QDir::setCurrent(qEnvironmentVariable("PELORA_DATA_DIR") + "/..");
  TestGate test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_gate.moc"
