/*
 * Fills the post rows when a subclass shows a load's result, and drops a post once its gone record
 * is among them.
 */
#include "posts_screen_state.h"

PostsScreenState::PostsScreenState(QObject *parent) : ScreenState(parent), model_(new PostListModel(this)) {
  connect(RecordHub::instance(), &RecordHub::postGone, this, [this](const Post *post) {
    if (holdsRecord(shown(), post))
      drop(post->id);
  });
}

void PostsScreenState::show(const QList<PostRef> &posts) {
  loaded_ = true;
  model_->setPosts(posts);
}

void PostsScreenState::drop(qint64 postId) {
  model_->drop(postId);
  emit changed();
}
