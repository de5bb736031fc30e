/*
 * Holds the rows of a post list and turns a new list into small inserts, removals and updates, so
 * the view need not rebuild rows that stay. Dropping a post goes through the same path, and a
 * changed shared record refreshes the rows that hold it.
 */
#include "screens/post_list_model.h"

#include "widgets/post_card.h"

namespace {

// A null reference counts as id 0.
qint64 idOf(const PostRef &post) { return post ? post->id : 0; }

} // namespace

PostListModel::PostListModel(QObject *parent) : QAbstractListModel(parent) {
  connect(RecordHub::instance(), &RecordHub::postChanged, this, &PostListModel::onPostChanged);
}

int PostListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant PostListModel::data(const QModelIndex &index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const PostRef &post = rows_[index.row()];
  switch (role) {
  case PostRole:
    return postVariant(post);
  case KeyRole:
    return QStringLiteral("post-") + QString::number(idOf(post));
  case YearsAgoRole:
    return post ? post->yearsAgo : 0;
  default:
    return {};
  }
}

QHash<int, QByteArray> PostListModel::roleNames() const {
  return {{PostRole, "post"}, {KeyRole, "key"}, {YearsAgoRole, "yearsAgo"}};
}

qsizetype PostListModel::find(qint64 id, qsizetype from) const {
  for (qsizetype i = from; i < rows_.size(); ++i)
    if (idOf(rows_[i]) == id)
      return i;
  return -1;
}

// Walks the new list; after step i, rows 0 to i match it. Rows A, B, C become B, D, C like this: A
// is removed, D is inserted before C, and C stays.
void PostListModel::setPosts(const QList<PostRef> &posts) {
  for (qsizetype i = 0; i < posts.size(); ++i) {
    const qsizetype found = find(idOf(posts[i]), i);
    if (found < 0) {
      beginInsertRows({}, int(i), int(i));
      rows_.insert(i, posts[i]);
      endInsertRows();
      continue;
    }
    if (found > i) { // the rows before it are gone
      beginRemoveRows({}, int(i), int(found - 1));
      rows_.remove(i, found - i);
      endRemoveRows();
    }
    if (rows_[i] != posts[i]) { // the same post fetched again
      rows_[i] = posts[i];
      emit dataChanged(index(int(i)), index(int(i)));
    }
  }
  if (rows_.size() > posts.size()) {
    beginRemoveRows({}, int(posts.size()), int(rows_.size() - 1));
    rows_.resize(posts.size());
    endRemoveRows();
  }
}

void PostListModel::drop(qint64 postId) {
  QList<PostRef> kept = rows_;
  kept.removeIf([postId](const PostRef &post) { return idOf(post) == postId; });
  setPosts(kept);
}

void PostListModel::onPostChanged(const Post *post) {
  // Compares addresses, not ids, and goes on after a match since several rows may hold the record.
  for (qsizetype i = 0; i < rows_.size(); ++i)
    if (rows_[i].get() == post)
      emit dataChanged(index(int(i)), index(int(i)), {PostRole, YearsAgoRole});
}
