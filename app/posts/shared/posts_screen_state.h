// What the private post lists (saved posts, memories) share: their rows, whether the first
// load has ended, the reloads running, and posts that leave the list when their card says so.
#pragma once

#include "models.h"
#include "post_list_model.h"
#include "screen_state.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

class PostsScreenState : public ScreenState {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(PostListModel *posts READ posts CONSTANT)
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)   // the first load has ended
  Q_PROPERTY(bool empty READ empty NOTIFY changed)     // loaded, and no posts
  Q_PROPERTY(bool reloading READ reloading NOTIFY changed)

public:
  explicit PostsScreenState(QObject *parent = nullptr);

  PostListModel *posts() const { return model_; }
  const QList<PostRef> &shown() const { return model_->posts(); }
  bool loaded() const { return loaded_; }
  bool empty() const { return loaded_ && shown().isEmpty(); }

  virtual QCoro::Task<> reload() = 0;
  Q_INVOKABLE void requestReload() { reload(); }
  // A card's post is gone: every post with that id leaves the list.
  void drop(qint64 postId);

signals:
  void changed();

protected:
  void show(const QList<PostRef> &posts);

private:
  PostListModel *model_;
  bool loaded_ = false;
};
