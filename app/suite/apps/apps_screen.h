// The suite's apps page: sharing the user's details with the other suite apps, this app's
// update, and the suite's other apps by section, each opening its web page.
#pragma once

#include "zoru_profile.h"
#include "zoru_update.h"

#include <QObject>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// This app's own details for the shared profile; the default has none, so the page shares
// what the profile file already holds.
using ZoruProfileOf = std::function<ProfileDetails()>;
void setZoruProfileOf(ZoruProfileOf hook);

// The label of a shared-profile key ("mobile" → "Mobile"); the key itself without one.
QString zoruProfileLabel(const QString &key);

class ZoruAppsScreenState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool ready READ ready NOTIFY changed)
  Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)        // {key, label, value}
  Q_PROPERTY(bool connecting READ connecting NOTIFY changed)
  Q_PROPERTY(bool checking READ checking NOTIFY changed)
  Q_PROPERTY(QVariantMap own READ own NOTIFY changed)             // this app's update row
  Q_PROPERTY(bool upToDate READ upToDate NOTIFY changed)
  Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)  // {icon, title, blurb, count, apps}

public:
  explicit ZoruAppsScreenState(QObject *parent = nullptr);

  bool ready() const { return installed_.has_value(); }
  QVariantList chips() const;
  bool connecting() const { return connecting_; }
  bool checking() const { return checking_; }
  QVariantMap own() const;
  bool upToDate() const { return !checking_ && !ownOffer_ && otherOffers_.empty(); }
  QVariantList sections() const;

  Q_INVOKABLE void load();
  Q_INVOKABLE void checkUpdates();
  Q_INVOKABLE void connectApps();
  Q_INVOKABLE void update();
  Q_INVOKABLE void openApp(const QString &id);

  QCoro::Task<> loaded();
  QCoro::Task<> checked();
  QCoro::Task<> connected();
  QCoro::Task<> opened(QString id);

signals:
  void changed();

private:
  std::optional<QSet<QString>> installed_;
  ProfileDetails profile_;
  bool connecting_ = false;
  bool checking_ = false;
  std::optional<ZoruUpdate> ownOffer_;
  std::vector<ZoruUpdate> otherOffers_;
};
