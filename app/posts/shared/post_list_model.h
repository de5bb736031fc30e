// Rows of shared posts for a list of post cards (saved posts, memories).
//
// Roles: post (a PostRef for PostCard), key ("post-<id>"), yearsAgo.
// setPosts keeps the rows whose posts stay (a page appended, a post gone, the same
// page again), so the view keeps its delegates and its place; a changed record
// (RecordHub::postChanged) refreshes its rows.
#pragma once

#include "models.h"
#include "synced_list_model.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

class PostListModel : public SyncedListModel<PostRef> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("A screen's state makes its rows")

public:
  enum Role { PostRole = Qt::UserRole + 1, KeyRole, YearsAgoRole };

  explicit PostListModel(QObject *parent = nullptr);

  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  const QList<PostRef> &posts() const { return rows(); }
  void setPosts(const QList<PostRef> &posts);
  // Every row showing a post with that id leaves the list.
  void drop(qint64 postId);

private:
  void onPostChanged(const Post *post);
};
