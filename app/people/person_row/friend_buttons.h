// The buttons that change the friendship with one person, chosen by the friend state: send a
// request, confirm or delete a received one, cancel a sent one, unfriend. They send the action
// and report the new state to their owner; the state itself belongs to the owner.
//
// QML:  FriendButtonsState { pelora: peloraState; username: "ravi"; state: row.state
//                            onReported: (state) => ... }
//       buttons: [{action, label, filled, icon}], translated; run(action)
#pragma once

#include "screen_state.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

namespace friend_buttons {

struct Button {
  QString action; // sent to the server
  QString label;  // English
  bool filled = false;
  QString icon; // filled buttons only
};

// The buttons of a friend state, in order; none for "me", the empty state or any other value.
QList<Button> buttonsFor(const QString &state);

} // namespace friend_buttons

class FriendButtonsState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
  Q_PROPERTY(QString state READ state WRITE setState NOTIFY stateChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(QVariantList buttons READ buttons NOTIFY stateChanged)

public:
  explicit FriendButtonsState(QObject *parent = nullptr);

  QString username() const { return username_; }
  void setUsername(const QString &username);
  QString state() const { return state_; }
  void setState(const QString &state);
  bool busy() const { return busy_; }
  QVariantList buttons() const;

  // Sends the action (unfriending asks first) and reports the new state; nothing while busy.
  QCoro::Task<> act(QString action);
  Q_INVOKABLE void run(const QString &action) { act(action); }

signals:
  void usernameChanged();
  void stateChanged();
  void busyChanged();
  // The state the server gave after an action; empty when its reply named none.
  void reported(const QString &state);

private:
  void setBusy(bool on);

  QString username_;
  QString state_;
  bool busy_ = false;
};
