// The login screen against the test server: both steps, errors, double taps, focus and layout.
#include "login_screen.h"

#include "qml_items.h"
#include "qml_warnings.h"
#include "screen_fixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Tests that need an answer queue it on the server before load() and submit(), then wait with QTRY
// macros, because replies arrive through the event loop. Requests are counted from the fresh state
// that init() makes for each test or data row.
class TestLoginScreen : public QObject, ScreenFixture {
  Q_OBJECT

  QTemporaryDir dir;

  // Goes through the root object of the view, so load() must have run first.
  LoginScreenState *form() { return view->rootObject()->property("formState").value<LoginScreenState *>(); }
  QQuickItem *item(const char *name) { return view->rootObject()->findChild<QQuickItem *>(name); }

  void load(int width = 1000, int height = 700) {
    QVERIFY(loadScreen(QUrl("qrc:/Pelora/shell/login/LoginScreen.qml"), width, height));
  }

  // Writes straight to the form state, past focus and key events. Tests of the real input path use
  // typeKeys() instead.
  void fill(const QString &user, const QString &password) {
    form()->setProperty("username", user);
    form()->setProperty("password", password);
  }

  // Key by key into the focused field (QTest::keyClicks takes only widgets).
  void typeKeys(const char *text) {
    // The key is sent to the window, which passes it to the item with active focus, so callers
    // force the focus first.
    for (const char *c = text; *c; ++c)
      QTest::keyClick(view.get(), *c);
  }

private slots:
  void initTestCase() {
    prepareScreenRun(dir);
  }

  void init() {
    // Settings kept by one test would otherwise carry over into the next, since the directory
    // lasts for the whole run.
    QFile::remove(dir.filePath("settings.ini"));
    reset();
    // init() is a coroutine; waiting here means the session has settled before a test loads the
    // screen.
    QCoro::waitFor(session->init());
  }

  void cleanup() { clear(); }

  void firstStepSignsIn() {
    server->replyJson("POST", "/api/v1/auth/login", {{"token", "t1"}, {"user", {{"username", "asha"}}}});
    load();
    QVERIFY(item("userField")->isVisible());
    QVERIFY(!item("codeField")->isVisible());
    // The blanks show two different rules: the user name is trimmed to "asha", while the password
    // goes out unchanged as " pw ".
    fill("  asha ", " pw ");
    form()->submit();
    QTRY_VERIFY(session->signedIn());
    QCOMPARE(server->requests().size(), 1);
    // The extra parentheses keep the commas inside the braces from being read as macro arguments.
    QVERIFY((server->last().json() == nlohmann::json{{"username", "asha"}, {"password", " pw "}}));
    QVERIFY(!form()->busy());
  }

  void secondTapWhileBusySendsNothing() {
    auto reply = CannedReply::json({{"token", "t1"}, {"user", {{"username", "asha"}}}});
    // Holds the answer back long enough for the second submit() to fall while the first is still
    // under way.
    reply.delayMs = 300;
    server->reply("POST", "/api/v1/auth/login", reply);
    load();
    fill("asha", "pw");
    form()->submit();
    QVERIFY(form()->busy());
    QVERIFY(!item("submitButton")->isEnabled());
    // Called directly, past the disabled button, so the form state itself must refuse it. The
    // single request counted below proves that it did.
    form()->submit();
    QTRY_VERIFY(session->signedIn());
    QCOMPARE(server->requests().size(), 1);
  }

  void secondStepAsksForTheCode() {
    // This answer has an mfa_token but no session token, so the form moves to its second step
    // instead of signing in.
    server->replyJson("POST", "/api/v1/auth/login", {{"mfa_required", true}, {"mfa_token", "m1"}});
    server->replyJson("POST", "/api/v1/auth/mfa", {{"token", "t2"}, {"user", {{"username", "ravi"}}}});
    load();
    fill("ravi", "pw");
    form()->submit();
    QTRY_VERIFY(form()->secondStep());
    QVERIFY(item("codeField")->isVisible());
    QVERIFY(!item("passwordField")->isVisible());
    QTRY_VERIFY(item("codeField")->hasActiveFocus());
    QCOMPARE(item("codeField")->property("text").toString(), QString());
    form()->setProperty("code", " 123456 ");
    form()->submit();
    QTRY_VERIFY(session->signedIn());
    // The token from the first answer is sent back with the code, which is trimmed from " 123456 "
    // to "123456".
    QVERIFY((server->last().json() == nlohmann::json{{"mfa_token", "m1"}, {"code", "123456"}}));
  }

  void errorsAreShownTranslated_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("expected");
    const QString noConnection = "Could not reach the server. Check your internet connection.";
    QTest::newRow("server message") << "en" << false << "Wrong password";
    QTest::newRow("no connection") << "en" << true << noConnection;
    QTest::newRow("no connection, Hindi") << "hi" << true << i18n::translate("hi", noConnection);
    // With no message to show, the screen falls back to a general text that carries the HTTP
    // status, 401 here.
    QTest::newRow("empty message") << "en" << false << "Something went wrong (401).";
  }

  void errorsAreShownTranslated() {
    QFETCH(QString, lang);
    QFETCH(bool, refused);
    QFETCH(QString, expected);
    // The row's tag picks the reply, so renaming the row in the data table changes what is tested.
    const bool empty = QByteArray(QTest::currentDataTag()) == "empty message";
    server->replyJson("POST", "/api/v1/auth/login", {{"error", empty ? "" : "Wrong password"}}, 401);
    if (refused) {
      api.reset(new Api("http://127.0.0.1:1"));
      // The session works through a raw pointer to the Api, so it has to be rebuilt on the new one
      // and initialised again.
      session.reset(new Session(api.get(), std::make_unique<MemoryCredentialStore>()));
      QCoro::waitFor(session->init());
    }
    i18n::setLang(lang);
    load();
    fill("asha", "bad");
    form()->submit();
    QTRY_VERIFY(!form()->busy());
    QCOMPARE(item("errorText")->property("text").toString(), expected);
    QVERIFY(item("errorText")->isVisible());
    QVERIFY(!session->signedIn());
    // A failed attempt keeps the typed password, so the user can correct it.
    QCOMPARE(form()->property("password").toString(), QString("bad"));
  }

  void enterInUserNameMovesToPassword() {
    load();
    item("userField")->forceActiveFocus();
    QTest::keyClick(view.get(), Qt::Key_Return);
    QTRY_VERIFY(item("passwordField")->hasActiveFocus());
    // Return in the first field only moves the focus; a submit would have shown up as a request.
    QCOMPARE(server->requests().size(), 0);
  }

  void eyeShowsAndHidesThePassword() {
    load();
    fill("asha", "secret");
    QVERIFY(form()->obscure());
    // Emits the signal without a mouse event, so this covers the handler alone.
    // eyeButtonUnmasksTheField clicks the real item.
    QMetaObject::invokeMethod(item("eyeButton"), "clicked");
    QVERIFY(!form()->obscure());
    QCOMPARE(item("passwordField")->property("text").toString(), QString("secret"));
  }

  // Through the real items: typed fields, then the button or Enter.
  void signInByTapOrEnter_data() {
    QTest::addColumn<int>("key"); // 0: tap the button
    QTest::newRow("tap the button") << 0;
    QTest::newRow("Enter in the password field") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter in the password field") << int(Qt::Key_Enter);
  }
  void signInByTapOrEnter() {
    QFETCH(int, key);
    server->replyJson("POST", "/api/v1/auth/login", {{"token", "t1"}, {"user", {{"username", "asha"}}}});
    load();
    item("userField")->forceActiveFocus();
    typeKeys("asha");
    item("passwordField")->forceActiveFocus();
    // The blank inside the password must survive typing and sending.
    typeKeys("p w");
    if (key == 0)
      QVERIFY(clickItem(item("submitButton")));
    else
      QTest::keyClick(view.get(), Qt::Key(key));
    QTRY_VERIFY(session->signedIn());
    QCOMPARE(server->requests().size(), 1);
    QVERIFY((server->last().json() == nlohmann::json{{"username", "asha"}, {"password", "p w"}}));
  }

  void eyeButtonUnmasksTheField() {
    load();
    fill("asha", "secret");
    QCOMPARE(item("passwordField")->property("echoMode").toInt(), 2); // TextInput.Password
    QVERIFY(clickItem(item("eyeButton")));
    QTRY_COMPARE(item("passwordField")->property("echoMode").toInt(), 0); // TextInput.Normal
    QVERIFY(clickItem(item("eyeButton")));
    QTRY_COMPARE(item("passwordField")->property("echoMode").toInt(), 2);
  }

  // The theme's top bar, as on every other screen; its way back only when pushed.
  void topBarIsTheThemes_data() {
    QTest::addColumn<bool>("closable");
    QTest::newRow("first page") << false;
    QTest::newRow("pushed") << true;
  }
  void topBarIsTheThemes() {
    QFETCH(bool, closable);
    load();
    // Set after loading, so the bar has to follow a change of the property and not just its first
    // value.
    view->rootObject()->setProperty("closable", closable);
    QQuickItem *bar = item("topBar");
    QVERIFY(bar);
    QCOMPARE(bar->height(), 56.0);
    QCOMPARE(bar->property("title").toString(), QString("Sign in"));
    QQuickItem *back = item("back");
    QVERIFY(back);
    QCOMPARE(back->isVisible(), closable);
    if (!closable)
      return;
    // The string form of the signal is needed because it belongs to the QML root and has no C++
    // member to point to.
    QSignalSpy closed(view->rootObject(), SIGNAL(closed(bool)));
    QVERIFY(clickItem(back));
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed[0][0], QVariant(false));
  }

  void panelIsAtMost420Wide() {
    // The window is far wider than the limit, so the width measured is the cap and not the space
    // available.
    load(1400, 500);
    auto *panel = view->rootObject()->findChild<QQuickItem *>("panel");
    QVERIFY(panel);
    QCOMPARE(panel->width(), 420.0);
  }
};

int main(int argc, char **argv) {
  // The application object must exist before the tests create any window.
  QGuiApplication app(argc, argv);
  TestLoginScreen test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_login_screen.moc"
