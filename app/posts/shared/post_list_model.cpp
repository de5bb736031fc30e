/*
 * Presents shared post records as list rows. Rows are matched by post id, a null post counting as
 * 0, while change notices are matched by record pointer. drop goes through setPosts, so removals
 * use the same row sync as a new page.
 */
#include "post_list_model.h"

#include "post_card.h"

namespace {

qint64 idOf(const PostRef &post) { return post ? post->id : 0; }

} // namespace

PostListModel::PostListModel(QObject *parent) : SyncedListModel<PostRef>(parent) {
  connect(RecordHub::instance(), &RecordHub::postChanged, this, &PostListModel::onPostChanged);
}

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

void PostListModel::setPosts(const QList<PostRef> &posts) {
  syncRows(posts, [](const PostRef &a, const PostRef &b) { return idOf(a) == idOf(b); });
}

void PostListModel::drop(qint64 postId) {
  // Works on a copy, so rows_ still holds the old rows when the sync starts.
  QList<PostRef> kept = rows_;
  kept.removeIf([postId](const PostRef &post) { return idOf(post) == postId; });
  setPosts(kept);
}

void PostListModel::onPostChanged(const Post *post) {
  // Does not stop at the first match; KeyRole is left out because it depends on the id alone.
  for (qsizetype i = 0; i < rows_.size(); ++i)
    if (rows_[i].get() == post)
      emit dataChanged(index(int(i)), index(int(i)), {PostRole, YearsAgoRole});
}
