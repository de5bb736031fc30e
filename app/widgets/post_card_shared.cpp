/*
 * Keeps the values that cards share and signals when they change. Setting the record emits each
 * time.
 */
#include "post_card_shared.h"

#include "api/api.h"

PostCardShared *PostCardShared::instance() {
  // Never destroyed: cards may outlive the application object in tests.
  static auto *shared = new PostCardShared;
  return shared;
}

void PostCardShared::setMeta(std::optional<Meta> meta) {
  meta_ = std::move(meta);
  emit metaChanged();
}

void PostCardShared::setBusy(const Post *post, bool on) {
  // A call that changes nothing emits nothing, so listeners hear only real transitions.
  if (on == busy_.contains(post))
    return;
  if (on)
    busy_.insert(post);
  else
    busy_.remove(post);
  emit busyChanged(post);
}

QString PostCardShared::abs(const QString &path) const { return api_ ? api_->abs(path) : QString(); }
