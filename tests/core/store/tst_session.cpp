// Session against the test server with the real credential store (a private keyring).
#include "api.h"
#include "credential_store.h"
#include "session.h"
#include "settings_store.h"
#include "closed_port.h"
#include "test_server.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

namespace {

// The tests drive a Session through start, sign-in, expiry and sign-out, and after each step
// compare the places where its state lives: the Session itself, the Api's token and cookie name,
// the token in the keyring and the user name in the settings file. Kept state is read and written
// directly through keptToken(), keptUser() and keepSession(), so a mistake in Session cannot hide
// itself. initTestCase() must first point the settings at a temporary file, and init() then clears
// both kept places before each test, since they outlive any one Session. Session's coroutines are
// run to their end with QCoro::waitFor.
const QString tokenKey = QStringLiteral("pelora_session_token");
const QString userKey = QStringLiteral("pelora_session_user");
// The token used by default in replies and in the keyring, and the text assertNothingInTheClear()
// searches for.
const QString secret = QStringLiteral("tok-5f1e9c");

// Filled by the message handler, emptied by init() and searched by assertNothingInTheClear().
QStringList loggedMessages;

void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message) { loggedMessages << message; }

// Stands in for a keyring that cannot be reached.
class UnreachableStore : public CredentialStore {
public:
  QCoro::Task<std::optional<QString>> read(QString) override {
    throw CredentialStoreError("no keyring");
    // Never reached, but a co_return is what makes this function a coroutine. Without it the
    // exception would be thrown at the call itself instead of where the task is awaited. The same
    // holds for the two functions below.
    co_return std::nullopt;
  }
  QCoro::Task<> write(QString, QString) override {
    throw CredentialStoreError("no keyring");
    co_return;
  }
  QCoro::Task<> remove(QString) override {
    throw CredentialStoreError("no keyring");
    co_return;
  }
};

// Builds the reply of a completed sign-in: a token beside a user object holding the username.
// Tests add further fields, such as cookie, to the result.
Json signedIn(const QString &name, const QString &token = secret) {
  return {{"token", token.toStdString()}, {"user", {{"username", name.toStdString()}}}};
}

QCoro::Task<std::optional<QString>> keptTokenTask() {
  try {
    co_return co_await KeychainStore().read(tokenKey);
  } catch (const CredentialStoreError &) {
    // A failing store gives a marker that is neither empty nor a real token, so checks for a kept
    // token and checks for none both fail, and no exception reaches waitFor.
    co_return QStringLiteral("<store failed>");
  }
}

std::optional<QString> keptToken() { return QCoro::waitFor(keptTokenTask()); }

// Gives an invalid QVariant when no name is kept, which is what the isValid() checks rely on.
QVariant keptUser() { return settingsStore()->value(userKey); }

} // namespace

class TestSession : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY(settingsDir_.isValid());
    // Has to happen before anything opens the settings, so that the tests never touch the user's
    // own file.
    qputenv("PELORA_SETTINGS_FILE", settingsDir_.filePath("settings.ini").toUtf8());
    qInstallMessageHandler(recordMessage);
  }

  void init() {
    // The keyring entry outlives tests and even whole runs, so a token left by an earlier one
    // would otherwise sign the next Session in.
    QCoro::waitFor(KeychainStore().remove(tokenKey));
    QFile::remove(settingsFilePath());
    loggedMessages.clear();
    server_ = std::make_unique<TestServer>();
    api_ = std::make_unique<Api>(server_->base());
  }

  void firstStart() {
    Session session(api_.get());
    QSignalSpy changed(&session, &Session::changed);
    QCoro::waitFor(session.init());
    QVERIFY(session.ready());
    QVERIFY(!session.username());
    // The signal comes once even though nobody is signed in, as the session has now become ready.
    // With no kept token there is nothing to ask the server.
    QCOMPARE(changed.size(), 1);
    QVERIFY(server_->requests().isEmpty());
  }

  void keptTokenWithoutUser() {
    QCoro::waitFor(KeychainStore().write(tokenKey, secret));
    Session session(api_.get());
    QCoro::waitFor(session.init());
    // A token without a user name does not count as signed in and is not checked with the server.
    QVERIFY(!session.username());
    QVERIFY(server_->requests().isEmpty());
    // The kept token is still sent with the logout, so the server can end a session that this side
    // no longer shows.
    QCoro::waitFor(session.logout());
    QCOMPARE(server_->last().header("Cookie"), ("zoru_session=" + secret).toUtf8());
  }

  void loginKeepsTheSession() {
    Json reply = signedIn("asha");
    reply["cookie"] = "pelora_sid";
    server_->replyJson("POST", "/api/v1/auth/login", reply);
    Session session(api_.get());
    QCoro::waitFor(session.init());
    // The spy is created after init(), whose own signal would otherwise be counted with that of
    // the login.
    QSignalSpy changed(&session, &Session::changed);
    // The blanks tell the two fields apart: the user name is trimmed before it is sent, while the
    // password goes out exactly as typed.
    const LoginResult result = QCoro::waitFor(session.login("  asha ", " pass word "));
    QVERIFY(result.ok);
    QVERIFY(!result.error && !result.mfaToken);
    QCOMPARE(session.username(), std::optional<QString>("asha"));
    QCOMPARE(changed.size(), 1);
    QVERIFY(server_->last().json() == Json({{"username", "asha"}, {"password", " pass word "}}));
    QCOMPARE(api_->token(), std::optional<QString>(secret));
    // The reply's cookie field renames the cookie for later requests.
    QCOMPARE(api_->cookieName(), QString("pelora_sid"));
    QCOMPARE(keptToken(), std::optional<QString>(secret));
    QCOMPARE(keptUser(), QVariant("asha"));
    assertNothingInTheClear();
  }

  void loginFails_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    // Replies that arrive with status 200 but cannot be used show the same text as a missing
    // connection, so the rows share it.
    const QString offline = LoginResult::noConnection().error.value();
    QTest::newRow("refused") << 401 << QByteArray(R"({"error":"Wrong user name or password."})")
                             << "Wrong user name or password.";
    QTest::newRow("server error") << 500 << QByteArray("<html/>") << "Something went wrong (500).";
    QTest::newRow("no user") << 200 << QByteArray(R"({"token":"t"})") << offline;
    QTest::newRow("user not an object") << 200 << QByteArray(R"({"token":"t","user":"asha"})") << offline;
    QTest::newRow("user name not a text") << 200 << QByteArray(R"({"token":"t","user":{"username":7}})") << offline;
    // The user part is valid here, so this row shows that a token of the wrong type alone is
    // enough to refuse the sign-in.
    QTest::newRow("token not a text") << 200 << QByteArray(R"({"token":9,"user":{"username":"asha"}})") << offline;
    QTest::newRow("two-step without token") << 200 << QByteArray(R"({"mfa_required":true})") << offline;
    QTest::newRow("not JSON") << 200 << QByteArray("hello") << offline;
    // Here the reply is too deep to be read at all, and login() must turn that into an ordinary
    // failed result rather than let the exception out.
    QTest::newRow("nested 200,000 deep") << 200
                                         << R"({"user":{"username":"asha","x":)" + QByteArray(200000, '[') +
                                                QByteArray(200000, ']') + "}}"
                                         << offline;
  }
  void loginFails() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    server_->reply("POST", "/api/v1/auth/login", CannedReply::raw(body, status));
    Session session(api_.get());
    QCoro::waitFor(session.init());
    QSignalSpy changed(&session, &Session::changed);
    const LoginResult result = QCoro::waitFor(session.login("asha", "pelora"));
    QVERIFY(!result.ok);
    QCOMPARE(result.error, std::optional<QString>(error));
    QVERIFY(!result.mfaToken);
    // No half sign-in: nothing changed, nothing kept.
    QVERIFY(!session.username());
    QVERIFY(!api_->token());
    QCOMPARE(api_->cookieName(), QString("zoru_session"));
    QCOMPARE(changed.size(), 0);
    QVERIFY(!keptToken());
    QVERIFY(!keptUser().isValid());
  }

  // What a successful sign-in leaves of an older sign-in's token, in memory and kept.
  void tokenOfTheReply_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("token"); // empty: none
    const QByteArray user = R"("user":{"username":"asha"})";
    QTest::newRow("new token") << "{\"token\":\"t-new\"," + user + "}" << "t-new";
    // A reply without a token still signs in, but the older user's token must go; keeping it would
    // pair asha's name with ravi's session.
    QTest::newRow("no token") << "{" + user + "}" << "";
    QTest::newRow("null token") << "{\"token\":null," + user + "}" << "";
  }
  void tokenOfTheReply() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, token);
    keepSession("ravi", "t-older");
    // init() checks the kept session at this address, so the older sign-in is confirmed and in use
    // before the login replaces it.
    server_->replyJson("GET", "/api/v1/auth/me", {{"user", {{"username", "ravi"}}}});
    server_->reply("POST", "/api/v1/auth/login", CannedReply::raw(reply));
    Session session(api_.get());
    QCoro::waitFor(session.init());
    QVERIFY(QCoro::waitFor(session.login("asha", "pelora")).ok);
    const std::optional<QString> expected = token.isEmpty() ? std::nullopt : std::optional<QString>(token);
    QCOMPARE(api_->token(), expected);
    QCOMPARE(keptToken(), expected);
    QCOMPARE(keptUser(), QVariant("asha"));
    QCoro::waitFor(session.logout());
    // The cookie on the logout request shows which token the Api really used: the new one, or none
    // at all, but not the older one.
    QCOMPARE(server_->last().header("Cookie"), token.isEmpty() ? QByteArray() : ("zoru_session=" + token).toUtf8());
  }

  void loginWithoutConnection() {
    Api offline(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    Session session(&offline);
    const LoginResult result = QCoro::waitFor(session.login("asha", "pelora"));
    QVERIFY(!result.ok);
    QCOMPARE(result.error, LoginResult::noConnection().error);
  }

  void mfaRequiredAsTextIsDirect() {
    Json reply = signedIn("asha");
    // Only a JSON true asks for the second step. The text "true" does not, so the sign-in
    // completes directly and mfa_token is ignored.
    reply["mfa_required"] = "true";
    reply["mfa_token"] = "m1";
    server_->replyJson("POST", "/api/v1/auth/login", reply);
    Session session(api_.get());
    const LoginResult result = QCoro::waitFor(session.login("asha", "pelora"));
    QVERIFY(result.ok);
    QCOMPARE(session.usernameText(), QString("asha"));
  }

  void twoStepSignIn() {
    server_->replyJson("POST", "/api/v1/auth/login", {{"mfa_required", true}, {"mfa_token", "m-77"}});
    // The handler decides by the code it receives, so a wrong and a right attempt can follow each
    // other without changing the server in between.
    server_->route("POST", "/api/v1/auth/mfa", [](const RecordedRequest &request) {
      return request.json().value("code", "") == "123456" ? CannedReply::json(signedIn("ravi"))
                                                          : CannedReply::json({{"error", "Wrong code."}}, 400);
    });
    Session session(api_.get());
    QCoro::waitFor(session.init());
    const LoginResult first = QCoro::waitFor(session.login("ravi", "pelora"));
    // A pending second step is neither success nor error: ok is false, error is empty, and only
    // mfaToken is set.
    QVERIFY(!first.ok && !first.error);
    QCOMPARE(first.mfaToken, std::optional<QString>("m-77"));
    QVERIFY(!session.username());

    const LoginResult wrong = QCoro::waitFor(session.verifyMfa("m-77", "000000"));
    QCOMPARE(wrong.error, std::optional<QString>("Wrong code."));
    QVERIFY(!session.username());

    // The same mfa token works after a failed attempt, and blanks around the code are dropped: the
    // server must receive "123456" without the space and the tab.
    const LoginResult second = QCoro::waitFor(session.verifyMfa("m-77", " 123456\t"));
    QVERIFY(second.ok);
    QVERIFY(server_->last().json() == Json({{"mfa_token", "m-77"}, {"code", "123456"}}));
    QCOMPARE(session.usernameText(), QString("ravi"));
    QCOMPARE(keptToken(), std::optional<QString>(secret));
  }

  void logoutForgets_data() {
    QTest::addColumn<bool>("serverUp");
    QTest::newRow("server answers") << true;
    QTest::newRow("server gone") << false;
  }
  void logoutForgets() {
    QFETCH(bool, serverUp);
    Session session(api_.get());
    signIn(session);
    if (!serverUp)
      server_.reset();
    // Created after signIn(), so only the signal of the logout is counted.
    QSignalSpy changed(&session, &Session::changed);
    QCoro::waitFor(session.logout());
    // Without the server there is no record to look at, and server_ is null; the checks after this
    // block must hold either way.
    if (serverUp) {
      QCOMPARE(server_->last().path, QByteArray("/api/v1/auth/logout"));
      QCOMPARE(server_->last().body, QByteArray("{}"));
      // The cookie on this request shows that the logout is sent before the token is forgotten.
      QCOMPARE(server_->last().header("Cookie"), ("pelora_sid=" + secret).toUtf8());
    }
    QVERIFY(!session.username());
    QVERIFY(!api_->token());
    QCOMPARE(api_->cookieName(), QString("pelora_sid")); // kept for the rest of the run
    QCOMPARE(changed.size(), 1);
    QVERIFY(!keptToken());
    QVERIFY(!keptUser().isValid());
  }

  void expired() {
    Session session(api_.get());
    QSignalSpy changed(&session, &Session::changed);
    QCoro::waitFor(session.expired());
    // Expiry with nobody signed in changes nothing, so no signal may be sent.
    QCOMPARE(changed.size(), 0);
    signIn(session);
    // Drops the signal caused by signIn(), leaving the count to expired() alone.
    changed.clear();
    QCoro::waitFor(session.expired());
    QCOMPARE(changed.size(), 1);
    QVERIFY(!session.username());
    QVERIFY(!keptToken());
    QVERIFY(!keptUser().isValid());
  }

  void checkAtStart_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("username"); // empty: signed out
    // Of these replies only the 401 ends the session. A server error or a reply without a user
    // says nothing about the token, so the kept name stays in use.
    QTest::newRow("refused") << 401 << QByteArray(R"({"error":"Not signed in"})") << "";
    QTest::newRow("server error") << 500 << QByteArray("oops") << "asha";
    QTest::newRow("no user in reply") << 200 << QByteArray("{}") << "asha";
    // Only the capital differs from the kept name, which shows that the server's spelling replaces
    // it in memory.
    QTest::newRow("name from the server") << 200 << QByteArray(R"({"user":{"username":"Asha"}})") << "Asha";
  }
  void checkAtStart() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, username);
    keepSession("asha");
    server_->reply("GET", "/api/v1/auth/me", CannedReply::raw(body, status));
    Session session(api_.get());
    QCoro::waitFor(session.init());
    QVERIFY(session.ready());
    QCOMPARE(server_->last().header("Cookie"), ("zoru_session=" + secret).toUtf8());
    QCOMPARE(session.usernameText(), username);
    if (username.isEmpty()) {
      QVERIFY(!keptToken());
      QVERIFY(!keptUser().isValid());
    } else {
      QCOMPARE(keptUser(), QVariant("asha")); // the checked name is not written back
    }
  }

  void keptUserWhileOffline() {
    keepSession("asha");
    Api offline(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    Session session(&offline);
    // The check at start cannot reach a server, which must not sign the user out: the kept name is
    // shown as it is.
    QCoro::waitFor(session.init());
    QVERIFY(session.ready());
    QCOMPARE(session.usernameText(), QString("asha"));
  }

  void survivesRestart() {
    {
      // The inner block destroys this Session without a logout, as closing the program would, so
      // the token and name stay kept.
      Session first(api_.get());
      signIn(first);
    }
    server_->replyJson("GET", "/api/v1/auth/me", {{"user", {{"username", "asha"}}}});
    // A new Api knows neither token nor cookie name; the token it ends up with can only have come
    // from the keyring.
    Api restarted(server_->base());
    Session second(&restarted);
    QCoro::waitFor(second.init());
    QCOMPARE(second.usernameText(), QString("asha"));
    QCOMPARE(restarted.token(), std::optional<QString>(secret));
    QCOMPARE(server_->last().header("Cookie"), ("zoru_session=" + secret).toUtf8()); // default name again
    assertNothingInTheClear();
  }

  void unreachableStoreKeepsNothing() {
    server_->replyJson("POST", "/api/v1/auth/login", signedIn("asha"));
    Session session(api_.get(), std::make_unique<UnreachableStore>());
    QCoro::waitFor(session.init());
    QVERIFY(session.ready());
    const LoginResult result = QCoro::waitFor(session.login("asha", "pelora"));
    QVERIFY(result.ok);
    QCOMPARE(session.usernameText(), QString("asha"));
    QCOMPARE(api_->token(), std::optional<QString>(secret));
    // The name is not kept either when the token could not be, so the next start does not show a
    // user without a token.
    QVERIFY(!keptUser().isValid());
    assertNothingInTheClear();

    // Next start: asked to sign in again, whether or not the keyring is back.
    Api again(server_->base());
    Session unreachable(&again, std::make_unique<UnreachableStore>());
    QCoro::waitFor(unreachable.init());
    QVERIFY(unreachable.ready() && !unreachable.username());
    // Uses the real store again. It holds nothing, since the login above went to the unreachable
    // one.
    Session back(&again);
    QCoro::waitFor(back.init());
    QVERIFY(back.ready() && !back.username());

    // Removing the token fails as well here, yet the logout must still complete and sign out in
    // memory.
    QCoro::waitFor(session.logout());
    QVERIFY(!session.username());
  }

  void failedStoreDropsAnOlderToken() {
    QCoro::waitFor(KeychainStore().write(tokenKey, "older-token"));
    keepSession("ravi", "older-token");
    server_->replyJson("POST", "/api/v1/auth/login", signedIn("asha"));
    // Writes fail but removal works: the older user's token must not stay behind.
    class WriteFails : public KeychainStore {
    public:
      // Only write() is replaced; read() and remove() still act on the real keyring, so the
      // removal can be seen through keptToken().
      QCoro::Task<> write(QString, QString) override {
        throw CredentialStoreError("locked");
        co_return;
      }
    };
    Session session(api_.get(), std::make_unique<WriteFails>());
    QVERIFY(QCoro::waitFor(session.login("asha", "pelora")).ok);
    QVERIFY(!keptToken());
    QVERIFY(!keptUser().isValid());
  }

private:
  // Signs in through the login call itself and with a renamed cookie, so that tests can tell the
  // renamed cookie from the default one.
  void signIn(Session &session) {
    Json reply = signedIn("asha");
    reply["cookie"] = "pelora_sid";
    server_->replyJson("POST", "/api/v1/auth/login", reply);
    QVERIFY(QCoro::waitFor(session.login("asha", "pelora")).ok);
    QCOMPARE(keptToken(), std::optional<QString>(secret));
  }

  // Writes straight to both kept places, leaving what an earlier run would have left, without
  // involving Session or the Api.
  void keepSession(const QString &user, const QString &token = secret) {
    QCoro::waitFor(KeychainStore().write(tokenKey, token));
    settingsStore()->setValue(userKey, user);
  }

  void assertNothingInTheClear() {
    QFile settings(settingsFilePath());
    // A missing file passes, as nothing was written. An existing one is searched as raw bytes, so
    // the token is found under whatever key it might stand.
    if (settings.open(QIODevice::ReadOnly))
      QVERIFY(!settings.readAll().contains(secret.toUtf8()));
    for (const QString &message : loggedMessages)
      QVERIFY2(!message.contains(secret), qPrintable(message));
  }

  // The folder and the settings file in it are deleted with the test object.
  QTemporaryDir settingsDir_;
  std::unique_ptr<TestServer> server_;
  std::unique_ptr<Api> api_;
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
