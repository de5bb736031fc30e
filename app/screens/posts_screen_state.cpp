#include "screens/posts_screen_state.h"

PostsScreenState::PostsScreenState(QObject *parent) : ScreenState(parent), model_(new PostListModel(this)) {}

void PostsScreenState::show(const QList<PostRef> &posts) {
  loaded_ = true;
  model_->setPosts(posts);
}

void PostsScreenState::reloadStarted() {
  ++reloading_;
  emit changed();
}

void PostsScreenState::reloadEnded() { --reloading_; }

void PostsScreenState::drop(qint64 postId) {
  model_->drop(postId);
  emit changed();
}
