/*
 * Fills the shared row model and removes a post from it as soon as the hub reports that post gone.
 */
#include "screens/posts_screen_state.h"

#include <algorithm>

PostsScreenState::PostsScreenState(QObject *parent) : ScreenState(parent), model_(new PostListModel(this)) {
  connect(RecordHub::instance(), &RecordHub::postGone, this, [this](const Post *post) {
    // Matches by record, so a post that is not shown emits no change.
    if (std::ranges::any_of(shown(), [post](const PostRef &row) { return row.get() == post; }))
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
