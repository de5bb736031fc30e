// Sign-in in one or two steps: user name and password, then the code when the server asks.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include "session.h"

class LoginScreenState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Session *session READ session WRITE setSession NOTIFY sessionChanged)
  Q_PROPERTY(QString username MEMBER username_ NOTIFY fieldsChanged)
  Q_PROPERTY(QString password MEMBER password_ NOTIFY fieldsChanged)
  Q_PROPERTY(QString code MEMBER code_ NOTIFY fieldsChanged)
  Q_PROPERTY(bool secondStep READ secondStep NOTIFY stateChanged)
  Q_PROPERTY(QString error READ error NOTIFY stateChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
  Q_PROPERTY(bool obscure READ obscure WRITE setObscure NOTIFY stateChanged)

public:
  explicit LoginScreenState(QObject *parent = nullptr);

  Session *session() const { return session_; }
  void setSession(Session *session);
  bool secondStep() const { return !mfaToken_.isEmpty(); }
  QString error() const { return error_; }
  bool busy() const { return busy_; }
  bool obscure() const { return obscure_; }
  void setObscure(bool obscure);

  // Runs the current step; a second call while one runs does nothing.
  Q_INVOKABLE void submit();
  QCoro::Task<> submitStep();

signals:
  void sessionChanged();
  void fieldsChanged();
  void stateChanged();
  // The step succeeded; a screen pushed over another page closes itself.
  void signedIn();

private:
  QPointer<Session> session_;
  QString username_, password_, code_, mfaToken_, error_;
  bool busy_ = false;
  bool obscure_ = true;
};
