// The new-group sheet's state: the form's values and "Make the group".
//
// QML:  NewGroupSheetState { id: form; pelora: peloraState; onMade: (groupId) => ... }
//       form.name = ...; form.privacy = "private"; form.requestMake()
#pragma once

#include "screen_state.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

class NewGroupSheetState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString name MEMBER name_ NOTIFY changed)
  Q_PROPERTY(QString about MEMBER about_ NOTIFY changed)
  Q_PROPERTY(QString rules MEMBER rules_ NOTIFY changed)
  Q_PROPERTY(QString privacy MEMBER privacy_ NOTIFY changed)
  Q_PROPERTY(bool approvePosts MEMBER approvePosts_ NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
  using ScreenState::ScreenState;

  bool busy() const { return busy_; }

  // Sends the trimmed texts, the privacy and the approve flag; made(id) on success, the
  // error presenter on failure (everything typed stays).
  QCoro::Task<> make();
  Q_INVOKABLE void requestMake() { make(); }

signals:
  void changed();
  void made(qint64 groupId);

private:
  QString name_;
  QString about_;
  QString rules_;
  QString privacy_ = QStringLiteral("public");
  bool approvePosts_ = false;
  bool busy_ = false;
};
