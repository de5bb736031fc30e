/*
 * Drives sign-in in up to two steps through one submit: the first sends user name and password,
 * and when the answer carries a token, the next submit sends the code with it.
 */
#include "login_screen.h"

#include "i18n.h"
#include "session.h"

LoginScreenState::LoginScreenState(QObject *parent) : QObject(parent) {}

void LoginScreenState::setSession(Session *session) {
  if (session_ == session)
    return;
  session_ = session;
  emit sessionChanged();
}

void LoginScreenState::setObscure(bool obscure) {
  if (obscure_ == obscure)
    return;
  obscure_ = obscure;
  emit stateChanged();
}

void LoginScreenState::submit() { submitStep(); }

QCoro::Task<> LoginScreenState::submitStep() {
  if (busy_ || !session_)
    co_return;
  // Set before the await, so a second submit meanwhile is ignored.
  busy_ = true;
  error_.clear();
  emit stateChanged();
  QPointer<LoginScreenState> self(this);
  QPointer<Session> session(session_);
  // Two plain awaits: g++ 12 miscompiles co_await inside a conditional expression.
  LoginResult result;
  if (mfaToken_.isEmpty())
    result = co_await session->login(username_, password_);
  else
    result = co_await session->verifyMfa(mfaToken_, code_);
  if (!self)
    co_return;
  busy_ = false;
  if (result.ok) {
    emit stateChanged();
    emit signedIn();
    co_return;
  }
  // A token means a code is still needed, not an error; it is kept, so later submits go on
  // verifying.
  if (result.mfaToken)
    mfaToken_ = *result.mfaToken;
  else
    error_ = i18n::t(result.error.value_or(QString()));
  emit stateChanged();
}
