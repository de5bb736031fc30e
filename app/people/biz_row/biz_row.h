// The business box under a business's profile header: name, category and city, description,
// and the Call, Message, Visit shop and Website buttons. Its actions come from nav::bizRow.
//
// QML:  BizRowState { id: biz; info: profile.biz }     // a BizInfo
//       biz.title, biz.verifiedText, biz.secondLine, biz.about,
//       biz.buttons ([{label, action}]), biz.press(action)
#pragma once

#include "ad_records.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

namespace biz_row {

struct Button {
  QString action; // "call", "message", "shop" or "website"
  QString emoji;
  QString label; // English
};

// The buttons a business offers, in order: Call only with a phone, Message always, Visit shop
// and Website only with their addresses.
QList<Button> buttonsFor(const BizInfo &info);
// The category translated, then " · " and the city when there is one.
QString secondLine(const BizInfo &info);
// The telephone link of the call button: "+91" always goes in front of the stored number.
QString phoneLink(const BizInfo &info);

} // namespace biz_row

class BizRowState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant info READ info WRITE setInfo NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(bool verified READ verified NOTIFY changed)
  Q_PROPERTY(QString secondLine READ secondLine NOTIFY changed)
  Q_PROPERTY(QString about READ about NOTIFY changed)
  Q_PROPERTY(QVariantList buttons READ buttons NOTIFY changed)

public:
  explicit BizRowState(QObject *parent = nullptr);

  QVariant info() const { return QVariant::fromValue(info_); }
  void setInfo(const QVariant &value);
  QString title() const { return QStringLiteral("🏪 ") + info_.name; }
  bool verified() const { return info_.verified; }
  QString secondLine() const { return biz_row::secondLine(info_); }
  QString about() const { return info_.about; }
  QVariantList buttons() const;

  QCoro::Task<> run(QString action);
  Q_INVOKABLE void press(const QString &action) { run(action); }

signals:
  void changed();

private:
  BizInfo info_;
};
