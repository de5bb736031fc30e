#include "session.h"

#include "settings_store.h"

namespace {

const QString tokenKey = QStringLiteral("pelora_session_token");
const QString userKey = QStringLiteral("pelora_session_user");

// "user"."username" of a sign-in or check reply; throws ReadError when it is not a text.
QString userNameOf(const Json &reply) {
  const auto user = reply.find("user");
  if (user == reply.end() || !user->is_object())
    throw ReadError("reply without a user");
  const auto name = user->find("username");
  if (name == user->end() || !name->is_string())
    throw ReadError("reply without a user name");
  return QString::fromStdString(name->get<std::string>());
}

// "token": a text, or absent when missing or null; another type fails the reply.
std::optional<QString> tokenOf(const Json &reply) {
  const auto token = reply.find("token");
  if (token == reply.end() || token->is_null())
    return std::nullopt;
  if (!token->is_string())
    throw ReadError("reply with a token that is not a text");
  return QString::fromStdString(token->get<std::string>());
}

std::optional<QString> keptUserName() {
  const QVariant value = settingsStore()->value(userKey);
  if (!value.isValid() || value.toString().isEmpty())
    return std::nullopt;
  return value.toString();
}

void keepUserName(const std::optional<QString> &name) {
  auto settings = settingsStore();
  if (name)
    settings->setValue(userKey, *name);
  else
    settings->remove(userKey);
}

} // namespace

Session::Session(Api *api, QObject *parent) : Session(api, std::make_unique<KeychainStore>(), parent) {}

Session::Session(Api *api, std::unique_ptr<CredentialStore> store, QObject *parent)
    : QObject(parent), api_(api), store_(std::move(store)) {}

Session::~Session() = default;

QCoro::Task<> Session::init() {
  try {
    co_await restore();
  } catch (...) {
    // A store that cannot be reached leaves whatever was restored before it.
  }
  ready_ = true;
  emit changed();
}

QCoro::Task<> Session::restore() {
  api_->setToken(co_await store_->read(tokenKey));
  username_ = keptUserName();
  if (!username_)
    co_return;
  bool refused = false;
  try {
    username_ = userNameOf(co_await api_->get(QStringLiteral("/api/v1/auth/me")));
  } catch (const ApiException &e) {
    refused = e.status == 401;
  } catch (...) {
    // No connection or an odd reply: the kept user stays signed in unchecked.
  }
  if (refused)
    co_await clear();
}

QCoro::Task<LoginResult> Session::login(QString username, QString password) {
  JsonBody body = {{"username", username.trimmed().toStdString()}, {"password", password.toStdString()}};
  co_return co_await signIn(QStringLiteral("/api/v1/auth/login"), std::move(body));
}

QCoro::Task<LoginResult> Session::verifyMfa(QString mfaToken, QString code) {
  JsonBody body = {{"mfa_token", mfaToken.toStdString()}, {"code", code.trimmed().toStdString()}};
  co_return co_await signIn(QStringLiteral("/api/v1/auth/mfa"), std::move(body));
}

QCoro::Task<LoginResult> Session::signIn(QString path, JsonBody body) {
  try {
    const Json reply = co_await api_->postJson(path, std::move(body));
    const auto mfa = reply.find("mfa_required");
    if (mfa != reply.end() && *mfa == true) {
      const auto token = reply.find("mfa_token");
      if (token == reply.end() || !token->is_string())
        throw ReadError("two-step reply without a token");
      co_return LoginResult{false, std::nullopt, QString::fromStdString(token->get<std::string>())};
    }
    co_await accept(reply);
    co_return LoginResult::success();
  } catch (const ApiException &e) {
    co_return LoginResult{false, e.message, std::nullopt};
  } catch (...) {
    co_return LoginResult::noConnection();
  }
}

// The whole reply is read before anything changes, so a malformed one leaves no half sign-in.
QCoro::Task<> Session::accept(const Json &reply) {
  const QString name = userNameOf(reply);
  const std::optional<QString> token = tokenOf(reply);
  const auto cookie = reply.find("cookie");
  api_->setToken(token); // a reply without one signs in without a cookie
  if (cookie != reply.end() && cookie->is_string())
    api_->setCookieName(QString::fromStdString(cookie->get<std::string>()));
  username_ = name;
  emit changed();
  co_await keep(token, name);
}

// A token the credential store refuses is never kept elsewhere; without it the
// user name is not kept either, so the next start asks to sign in again. A reply
// without a token drops the kept one, which belongs to an earlier sign-in.
QCoro::Task<> Session::keep(std::optional<QString> token, QString username) {
  bool stored = true;
  if (token)
    stored = co_await writeToken(*token); // kept apart: g++ 12 mis-compiles co_await inside &&
  else
    co_await forgetToken();
  if (!stored) {
    keepUserName(std::nullopt);
    co_await forgetToken(); // an older token must not outlive this one
    co_return;
  }
  keepUserName(username);
}

QCoro::Task<> Session::logout() {
  try {
    co_await api_->postJson(QStringLiteral("/api/v1/auth/logout"), JsonBody::object());
  } catch (...) {
    // Signed out here all the same.
  }
  co_await clear();
}

QCoro::Task<> Session::expired() {
  if (username_)
    co_await clear();
}

QCoro::Task<> Session::clear() {
  api_->setToken(std::nullopt);
  username_.reset();
  emit changed();
  keepUserName(std::nullopt);
  co_await forgetToken();
}

QCoro::Task<bool> Session::writeToken(QString token) {
  try {
    co_await store_->write(tokenKey, token);
    co_return true;
  } catch (const CredentialStoreError &) {
    co_return false;
  }
}

QCoro::Task<> Session::forgetToken() {
  try {
    co_await store_->remove(tokenKey);
  } catch (const CredentialStoreError &) {
    // Nothing more to do: a kept token is refused by the server once signed out.
  }
}
