// The feed's rows for its list view: posts and paid ads in display order (see mixAds).
//
// Roles: kind ("post" or "ad"), key ("post-<id>" / "ad-<id>"), post (a PostRef for the
// post card), ad (a FeedAd), hidden (the user hid this ad).
// setItems keeps the rows whose keys stay at the head and the tail of the list and
// replaces only those between, so the view keeps its delegates and its place.
#pragma once

#include "ad_card.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QtQml/qqmlregistration.h>

class FeedItemsModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The feed screen's state makes its rows")

public:
  enum Role { KindRole = Qt::UserRole + 1, KeyRole, PostRole, AdRole, HiddenRole };

  explicit FeedItemsModel(QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  const QList<FeedItem> &items() const { return items_; }
  void setItems(QList<FeedItem> items);

  // Hidden ads stay hidden (as a small note) until the feed is loaded anew.
  Q_INVOKABLE void hideAd(qint64 adId);
  void forgetHiddenAds();
  bool isHidden(qint64 adId) const { return hiddenAds_.contains(adId); }

  static QString keyOf(const FeedItem &item);

private:
  void onPostChanged(const Post *post);

  QList<FeedItem> items_;
  QSet<qint64> hiddenAds_;
};
