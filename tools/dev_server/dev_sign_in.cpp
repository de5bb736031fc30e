/*
 * Answers the sign-in routes from a fixed table of accounts. login checks the password and either
 * opens a session through signedIn or, for a two-step account, hands out a token that verifyMfa
 * exchanges for a session once the code matches. The client gets the session token along with the
 * cookie name, and me and logout find the session again from the Cookie header. Sessions and
 * pending tokens live in this object's hashes, so they end with it.
 */
#include "dev_sign_in.h"

#include <QRandomGenerator>
#include <QStringList>
#include <cstdio>

namespace {

const QByteArray cookieName = "zoru_session";
const std::string password = "pelora";
const std::string mfaCode = "123456";

struct DevUser {
  const char *username;
  const char *name;
  bool twoStep;
};

const DevUser users[] = {{"asha", "Asha Verma", false}, {"ravi", "Ravi Kumar", true}};

const DevUser *findUser(const QString &username) {
  for (const DevUser &user : users)
    if (username == QLatin1String(user.username))
      return &user;
  return nullptr;
}

QString newToken() {
  quint64 words[3];
  // Three 64-bit words are 24 bytes, which makes a token of 48 hex digits.
  QRandomGenerator::system()->fillRange(words);
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof(words)).toHex());
}

QString textField(const nlohmann::json &body, const char *key) {
  // A body that isn't an object, a missing key and a non-string value all give an empty string,
  // which matches no account.
  const auto it = body.is_object() ? body.find(key) : body.end();
  return it != body.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

nlohmann::json userJson(const DevUser &user) { return {{"username", user.username}, {"name", user.name}}; }

CannedReply error(const char *message, int status) { return CannedReply::json({{"error", message}}, status); }

} // namespace

void DevSignIn::install(TestServer &server) {
  server.route("POST", "/api/v1/auth/login", [this](const RecordedRequest &r) { return login(r); });
  server.route("POST", "/api/v1/auth/mfa", [this](const RecordedRequest &r) { return verifyMfa(r); });
  server.route("GET", "/api/v1/auth/me", [this](const RecordedRequest &r) { return me(r); });
  server.route("POST", "/api/v1/auth/logout", [this](const RecordedRequest &r) { return logout(r); });
}

CannedReply DevSignIn::login(const RecordedRequest &request) {
  const nlohmann::json body = request.json();
  const DevUser *user = findUser(textField(body, "username"));
  // An unknown name and a wrong password get the same answer.
  if (!user || textField(body, "password").toStdString() != password)
    return error("Wrong user name or password.", 401);
  if (!user->twoStep)
    return signedIn(user->username);
  const QString mfaToken = newToken();
  pendingMfa_.insert(mfaToken, user->username);
  return CannedReply::json({{"mfa_required", true}, {"mfa_token", mfaToken.toStdString()}});
}

CannedReply DevSignIn::verifyMfa(const RecordedRequest &request) {
  const nlohmann::json body = request.json();
  const QString mfaToken = textField(body, "mfa_token");
  if (!pendingMfa_.contains(mfaToken))
    return error("This sign-in has expired. Please start again.", 400);
  // A wrong code leaves the token pending, so the user can try again. take() below removes it with
  // the right code, so it opens only one session.
  if (textField(body, "code").toStdString() != mfaCode)
    return error("That code is not right.", 400);
  return signedIn(pendingMfa_.take(mfaToken));
}

CannedReply DevSignIn::me(const RecordedRequest &request) const {
  // An unknown or missing session gives an empty user name, which findUser turns into null and so
  // into a 401.
  const DevUser *user = findUser(sessions_.value(sessionOf(request)));
  if (!user)
    return error("Please sign in again.", 401);
  return CannedReply::json({{"user", userJson(*user)}});
}

CannedReply DevSignIn::logout(const RecordedRequest &request) {
  // Removing an unknown session does nothing, so signing out twice also answers ok.
  sessions_.remove(sessionOf(request));
  return CannedReply::json({{"ok", true}});
}

// The name must be in the users table, because findUser's result is dereferenced unchecked; both
// callers pass a name taken from that table.
CannedReply DevSignIn::signedIn(const QString &username) {
  const QString token = newToken();
  sessions_.insert(token, username);
  if (logSessions_) {
    std::printf("pelora_dev_server: session for %s: %s\n", qPrintable(username), qPrintable(token));
    // Redirected output is usually held in a buffer, so without the flush a reader of the log
    // could miss the line while the server runs.
    std::fflush(stdout);
  }
  return CannedReply::json(
      {{"token", token.toStdString()}, {"cookie", cookieName.toStdString()}, {"user", userJson(*findUser(username))}});
}

QString DevSignIn::sessionOf(const RecordedRequest &request) const {
  for (const QByteArray &piece : request.header("Cookie").split(';')) {
    // Cookies are separated by "; ", hence the trim. Matching the name with its "=" keeps a longer
    // name such as "zoru_session2" from being taken: "a=1; zoru_session=ab12" gives "ab12".
    const QByteArray pair = piece.trimmed();
    if (pair.startsWith(cookieName + '='))
      return QString::fromLatin1(pair.mid(cookieName.size() + 1));
  }
  return {};
}

// Built from the same table and constants that login and verifyMfa check, so the text follows when
// an account changes.
QString DevSignIn::accountsText() {
  QStringList accounts;
  for (const DevUser &user : users) {
    QString line = QStringLiteral("%1 / %2").arg(QLatin1String(user.username), QString::fromStdString(password));
    if (user.twoStep)
      line += QStringLiteral(" with the code %1").arg(QString::fromStdString(mfaCode));
    accounts << line;
  }
  return accounts.join(QStringLiteral(", or "));
}
