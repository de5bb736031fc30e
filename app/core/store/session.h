// The signed-in state: restores the kept sign-in at start, signs in (with the
// two-step code when the server asks), keeps the sign-in across runs, forgets it.
#pragma once

#include "api.h"
#include "credential_store.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

struct LoginResult {
  bool ok = false;
  std::optional<QString> error;     // shown when ok is false and no second step follows
  std::optional<QString> mfaToken;  // present when the server wants the two-step code

  static LoginResult success() { return {true, std::nullopt, std::nullopt}; }
  static LoginResult noConnection() {
    return {false, QStringLiteral("Could not reach the server. Check your internet connection."), std::nullopt};
  }
};

class Session : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Session is created by the application root")
  Q_PROPERTY(bool ready READ ready NOTIFY changed)
  Q_PROPERTY(QString username READ usernameText NOTIFY changed)
  Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)

public:
  // Keeps the token in the platform's credential store.
  explicit Session(Api *api, QObject *parent = nullptr);
  Session(Api *api, std::unique_ptr<CredentialStore> store, QObject *parent = nullptr);
  ~Session() override;

  QCoro::Task<> init();
  QCoro::Task<LoginResult> login(QString username, QString password);
  QCoro::Task<LoginResult> verifyMfa(QString mfaToken, QString code);
  QCoro::Task<> logout();
  // For QML: signs out without waiting.
  Q_INVOKABLE void signOut() { logout(); }
  QCoro::Task<> expired();

  Api *api() const { return api_; }
  bool ready() const { return ready_; }
  const std::optional<QString> &username() const { return username_; }
  QString usernameText() const { return username_.value_or(QString()); }
  bool signedIn() const { return username_.has_value(); }

signals:
  void changed();

private:
  QCoro::Task<> restore();
  QCoro::Task<> accept(const Json &reply);
  QCoro::Task<> keep(std::optional<QString> token, QString username);
  QCoro::Task<> clear();
  QCoro::Task<bool> writeToken(QString token);
  QCoro::Task<> forgetToken();
  QCoro::Task<LoginResult> signIn(QString path, JsonBody body);

  Api *api_;
  std::optional<QString> username_;
  bool ready_ = false;
  std::unique_ptr<CredentialStore> store_;
};
