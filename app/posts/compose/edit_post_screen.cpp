/*
 * Fills the shared form from an existing post, works out what may be changed, and sends the result
 * to the server. setPost copies the post into the form fields and keep_; the media and background
 * checks are then derived from post_, keep_, the new files and the toolbox count at each read.
 * edit() turns that state into one change, which save() sends before it closes the page with the
 * returned post. Without a post, save() does nothing.
 */
#include "edit_post_screen.h"

#include "api.h"
#include "i18n.h"
#include "nav.h"
#include "pelora_service.h"
#include "post_card.h"

#include <QPointer>

namespace edit_post_screen {

bool mediaKind(const QString &kind) {
  static const QStringList kinds{QStringLiteral("text"), QStringLiteral("photo"), QStringLiteral("video"),
                                 QStringLiteral("audio")};
  return kinds.contains(kind);
}

} // namespace edit_post_screen

EditPostScreenState::EditPostScreenState(QObject *parent) : PostFormState(parent) {}

QVariant EditPostScreenState::post() const { return postVariant(post_); }

void EditPostScreenState::setPost(const QVariant &value) {
  post_ = postFromVariant(value);
  if (post_) {
    setText(post_->text);
    setFeeling(post_->feeling);
    setVis(post_->visibility);
    setBg(post_->bg);
    keep_ = post_->media;
  }
  emit postChanged();
  emit changed();
}

QVariantList EditPostScreenState::keptRows() const {
  Api *api = Nav::instance()->api();
  QVariantList rows;
  for (const MediaItem &item : keep_)
    rows << QVariantMap{{"url", item.url},
                        {"video", item.video},
                        {"audio", item.audio},
                        {"sticker", item.sticker},
                        {"address", api ? api->abs(item.url) : item.url}};
  return rows;
}

bool EditPostScreenState::backgroundPossible() const {
  if (!post_)
    return false;
  // A text post passes even with files attached; coloured() and showBackgrounds() rule that case
  // out through hasMedia().
  if (post_->kind == QLatin1String("text"))
    return true;
  return mediaOk() && !hasMedia();
}

int EditPostScreenState::room() const {
  // With 6 kept items, 2 new files and 1 toolbox item, 10 - 6 - 2 - 1 leaves 1 place.
  return post_form::maxFiles - int(keep_.size()) - int(files().size()) - toolItems();
}

bool EditPostScreenState::mediaChanged() const {
  // keep_ starts as the post's media and then only shrinks, so comparing sizes is enough to notice
  // a removal.
  return !files().empty() || toolItems() > 0 || (post_ && keep_.size() < post_->media.size());
}

bool EditPostScreenState::coloured() const {
  return backgroundPossible() && !hasMedia() && shortEnough() && chosenBackground();
}

void EditPostScreenState::removeKept(int index) {
  if (index < 0 || index >= keep_.size())
    return;
  keep_.removeAt(index);
  emit changed();
}

void EditPostScreenState::take(std::vector<UploadFile> picked) {
  if (picked.empty())
    return;
  // A negative room would become a huge size_t, so it is raised to 0 first. With room for 1 and 3
  // picked, the first joins and the toast appears.
  const size_t fit = size_t(std::max(room(), 0));
  std::vector<UploadFile> all = files();
  all.insert(all.end(), picked.begin(), picked.begin() + std::min(fit, picked.size()));
  if (fit < picked.size())
    nav::toast(this, QString::fromUtf8(post_form::tooManyFiles));
  setFiles(std::move(all));
}

PostEdit EditPostScreenState::edit() const {
  PostEdit change;
  change.text = text().trimmed();
  if (post_ && !post_->groupId)
    change.visibility = vis();
  change.bg = bg();
  change.feeling = feeling().trimmed();
  // When a post's single item is removed, 0 < 1 holds and keep is set to an empty list.
  if (mediaOk() && mediaChanged()) {
    QStringList urls;
    for (const MediaItem &item : keep_)
      urls << item.url;
    change.keep = urls;
  }
  if (mediaOk()) {
    change.files = files();
    change.extras = toolExtras();
  }
  return change;
}

QCoro::Task<> EditPostScreenState::save() {
  if (busy() || !post_)
    co_return;
  // The page can be destroyed during the await; the pointer then reads null, so members are
  // touched only after checking it.
  QPointer<EditPostScreenState> self(this);
  setBusy(true);
  try {
    const PostEdit change = edit();
    const PostRef saved = co_await service()->editPost(post_->id, change);
    if (!self || !nav::isShown(self))
      co_return;
    nav::toast(self, saved->held() ? QStringLiteral("Thank you. Your changes went to our team. You will get a notice.")
                                   : QStringLiteral("Saved."));
    nav::close(self, postVariant(saved));
  } catch (...) {
    if (self)
      nav::showApiError(self, std::current_exception());
  }
  if (self)
    self->setBusy(false);
}
