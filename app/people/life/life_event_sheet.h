// The sheet in which the user adds a life event to their own profile: kind, title, date,
// place, and whether to share it as a post with which audience.
//
// QML:  LifeEventSheetState { id: life; pelora: peloraState; onSaved: ... }
//       life.kinds / life.audiences ([{key, label}]), life.kind, life.title, life.day
//       ("yyyy-MM-dd" or ""), life.place, life.share, life.visibility, life.requestSave()
#pragma once

#include "pelora_service.h"
#include "screen_state.h"

#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

namespace life_sheet {
// The kind sent: the chosen one, else the first the server offers, else "other".
QString kindToSend(const QString &chosen, const Meta *meta);
// What addLife is given for the sheet's fields (texts trimmed).
NewLifeEvent event(const QString &kind, const QString &title, const QString &day, const QString &place, bool share,
                   const QString &visibility);
} // namespace life_sheet

class LifeEventSheetState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString kind MEMBER kind_ NOTIFY fieldsChanged)
  Q_PROPERTY(QString title MEMBER title_ NOTIFY fieldsChanged)
  Q_PROPERTY(QString day MEMBER day_ NOTIFY fieldsChanged)
  Q_PROPERTY(QString place MEMBER place_ NOTIFY fieldsChanged)
  Q_PROPERTY(bool share MEMBER share_ NOTIFY fieldsChanged)
  Q_PROPERTY(QString visibility MEMBER visibility_ NOTIFY fieldsChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(bool hasMeta READ hasMeta NOTIFY metaChanged)
  Q_PROPERTY(QVariantList kinds READ kinds NOTIFY metaChanged)
  Q_PROPERTY(QVariantList audiences READ audiences NOTIFY metaChanged)

public:
  explicit LifeEventSheetState(QObject *parent = nullptr);

  bool busy() const { return busy_; }
  bool hasMeta() const { return meta() != nullptr; }
  QVariantList kinds() const;
  QVariantList audiences() const;

  QCoro::Task<> save();
  Q_INVOKABLE void requestSave() { save(); }

signals:
  void fieldsChanged();
  void busyChanged();
  void metaChanged();
  void saved();

private:
  const Meta *meta() const { return pelora() && pelora()->meta() ? &*pelora()->meta() : nullptr; }
  void followPelora();
  void setBusy(bool on);

  QString kind_;
  QString title_;
  QString day_;
  QString place_;
  bool share_ = true;
  QString visibility_ = QStringLiteral("friends");
  bool busy_ = false;
  QMetaObject::Connection peloraLink_;
};
