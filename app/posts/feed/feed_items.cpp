/*
 * Presents the feed's posts and ads as a flat Qt list model and turns each new list into small row
 * changes. Rows are matched by key, so setItems can tell a kept row with new content from a
 * replaced one. Hidden ads are held apart from the rows, by ad id, so they stay hidden when
 * setItems replaces the list. Changes to a single post arrive through RecordHub and refresh just
 * the rows that hold that record.
 */
#include "feed_items.h"

#include <utility>

#include "post_card.h"

namespace {

bool sameRow(const FeedItem &a, const FeedItem &b) { return FeedItemsModel::keyOf(a) == FeedItemsModel::keyOf(b); }

} // namespace

FeedItemsModel::FeedItemsModel(QObject *parent) : QAbstractListModel(parent) {
  connect(RecordHub::instance(), &RecordHub::postChanged, this, &FeedItemsModel::onPostChanged);
}

int FeedItemsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(items_.size()); }

QString FeedItemsModel::keyOf(const FeedItem &item) {
  // A null post gets the key "post-0" instead of being dereferenced.
  if (const auto *post = std::get_if<PostRef>(&item))
    return QStringLiteral("post-") + QString::number(*post ? (*post)->id : 0);
  return QStringLiteral("ad-") + QString::number(std::get<FeedAd>(item).id);
}

QVariant FeedItemsModel::data(const QModelIndex &index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const FeedItem &item = items_[index.row()];
  const PostRef *post = std::get_if<PostRef>(&item);
  const FeedAd *ad = std::get_if<FeedAd>(&item);
  switch (role) {
  case KindRole:
    return post ? QStringLiteral("post") : QStringLiteral("ad");
  case KeyRole:
    return keyOf(item);
  case PostRole:
    return post ? postVariant(*post) : QVariant();
  case AdRole:
    return ad ? QVariant::fromValue(*ad) : QVariant();
  case HiddenRole:
    return ad && hiddenAds_.contains(ad->id);
  default:
    return {};
  }
}

QHash<int, QByteArray> FeedItemsModel::roleNames() const {
  return {{KindRole, "kind"}, {KeyRole, "key"}, {PostRole, "post"}, {AdRole, "ad"}, {HiddenRole, "hidden"}};
}

void FeedItemsModel::setItems(QList<FeedItem> items) {
  const qsizetype oldCount = items_.size(), newCount = items.size();
  qsizetype head = 0;
  while (head < oldCount && head < newCount && sameRow(items_[head], items[head]))
    ++head;
  qsizetype tail = 0;
  // Stopping at head keeps a row from being counted at both ends. Going from A to A, A gives head
  // 1 and tail 0, so one row is inserted at position 1.
  while (tail < oldCount - head && tail < newCount - head &&
         sameRow(items_[oldCount - 1 - tail], items[newCount - 1 - tail]))
    ++tail;

  // Kept rows may now hold a fresh copy of their record (a post fetched again).
  QList<qsizetype> refreshed;
  // Compared before any row moves, since the old positions are needed. Tail rows are noted by
  // their new position, which is valid once the removal and insertion below are done.
  for (qsizetype i = 0; i < head; ++i)
    if (items_[i] != items[i])
      refreshed << i;
  for (qsizetype i = 0; i < tail; ++i)
    if (items_[oldCount - 1 - i] != items[newCount - 1 - i])
      refreshed << newCount - 1 - i;

  // From A, B, C, D to A, X, D, head and tail are both 1: rows 1 to 2 are removed, then X is
  // inserted as row 1. Qt takes inclusive last rows, hence the - 1, and the condition skips an
  // empty range.
  if (oldCount - tail > head) {
    beginRemoveRows({}, int(head), int(oldCount - tail - 1));
    items_.remove(head, oldCount - tail - head);
    endRemoveRows();
  }
  if (newCount - tail > head) {
    beginInsertRows({}, int(head), int(newCount - tail - 1));
    items_.insert(head, newCount - tail - head, FeedItem{});
    for (qsizetype i = head; i < newCount - tail; ++i)
      items_[i] = items[i];
    endInsertRows();
  }
  for (const qsizetype row : refreshed) {
    items_[row] = items[row];
    // Equal keys mean the same kind and id, so the kind, key and hidden roles cannot differ here.
    emit dataChanged(index(int(row)), index(int(row)), {PostRole, AdRole});
  }
}

void FeedItemsModel::hideAd(qint64 adId) {
  if (hiddenAds_.contains(adId))
    return;
  // The id is stored before the signals, so a view that reads the row at once already gets the new
  // value. The loop runs on because several rows may show the same ad.
  hiddenAds_.insert(adId);
  for (qsizetype i = 0; i < items_.size(); ++i) {
    const auto *ad = std::get_if<FeedAd>(&items_[i]);
    if (ad && ad->id == adId)
      emit dataChanged(index(int(i)), index(int(i)), {HiddenRole});
  }
}

void FeedItemsModel::forgetHiddenAds() {
  // Empties the set first, so views see the ads as shown again, and keeps the old ids to find the
  // rows to announce.
  const QSet<qint64> hidden = std::exchange(hiddenAds_, {});
  for (qsizetype i = 0; i < items_.size(); ++i) {
    const auto *ad = std::get_if<FeedAd>(&items_[i]);
    if (ad && hidden.contains(ad->id))
      emit dataChanged(index(int(i)), index(int(i)), {HiddenRole});
  }
}

void FeedItemsModel::onPostChanged(const Post *post) {
  for (qsizetype i = 0; i < items_.size(); ++i) {
    const auto *ref = std::get_if<PostRef>(&items_[i]);
    // Matches the record's address, not its id, so a row holding another copy of the same post is
    // not announced.
    if (ref && ref->get() == post)
      emit dataChanged(index(int(i)), index(int(i)), {PostRole});
  }
}
