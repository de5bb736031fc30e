/*
 * Runs the home feed: it loads the first page, appends older ones and passes the merged posts and
 * ads to the row model. reload() replaces the stored lists through takeFirstPage, while older()
 * extends them through appendOlderPage; both end in showRows, which rebuilds the rows from posts_
 * and ads_. posts_ stays unset until a first page arrives, which separates a feed not yet loaded
 * from an empty one.
 */
#include "feed_screen.h"

#include "pelora_service.h"
#include "i18n.h"
#include "nav.h"
#include "pelora_state.h"

namespace feed_screen {

QString birthdayLine(const Person &person) {
  QString line = i18n::t(QStringLiteral("today"));
  if (person.age >= 1)
    line += QStringLiteral(" · ") + i18n::t(QStringLiteral("turns")) + QLatin1Char(' ') + QString::number(person.age);
  return line;
}

} // namespace feed_screen

FeedScreenState::FeedScreenState(QObject *parent) : ScreenState(parent), items_(new FeedItemsModel(this)) {
  // The birthday lines are translated when read, so a language change only needs to make QML read
  // them again.
  connect(AppLang::instance(), &AppLang::langChanged, this, &FeedScreenState::birthdaysChanged);
  connect(RecordHub::instance(), &RecordHub::postGone, this, [this](const Post *post) {
    if (posts_ && holdsRecord(*posts_, post))
      drop(post->id);
  });
}

QVariantList FeedScreenState::birthdayRows() const {
  QVariantList rows;
  for (const Person &person : birthdays_)
    rows << QVariantMap{{"username", person.username},
                        {"name", person.name},
                        {"avatar", person.avatar},
                        {"line", feed_screen::birthdayLine(person)}};
  return rows;
}

QVariantList FeedScreenState::storyRings() const {
  QVariantList rings;
  for (const StoryRing &ring : stories_)
    rings << QVariant::fromValue(ring);
  return rings;
}

void FeedScreenState::showRows() { items_->setItems(mixAds(posts_.value_or(QList<PostRef>()), ads_)); }

QCoro::Task<> FeedScreenState::reload() {
  QPointer<FeedScreenState> self(this);
  dropOlderPage(); // an older page asked for before now is stale
  reloadStarted();
  emit changed();
  std::exception_ptr failure;
  try {
    const FeedPage page = co_await service()->feed();
    if (self) {
      dropOlderPage(); // one asked for while this reload was on its way extends the old list
      takeFirstPage(page);
    }
  } catch (...) {
    // C++ does not allow co_await inside a catch block, so the exception is kept and shown after
    // it.
    failure = std::current_exception();
  }
  // Comes before any member is used, on success and failure alike, because the screen may have
  // been destroyed during the request.
  if (!self)
    co_return;
  reloadEnded();
  if (failure)
    error_ = failure;
  emit changed();
  if (failure)
    co_await nav::showApiError(this, failure); // what is shown stays
}

void FeedScreenState::takeFirstPage(const FeedPage &page) {
  posts_ = page.posts;
  ads_ = page.ads;
  more_ = page.more;
  birthdays_ = page.birthdaysToday;
  memories_ = page.memories;
  stories_ = page.stories;
  error_ = nullptr;
  items_->forgetHiddenAds(); // the "Hidden" note lasts until the next load
  showRows();
  // Birthdays have their own signal; the changed() that reload() emits afterwards covers the
  // stories and counts.
  emit birthdaysChanged();
  if (PeloraState *shared = pelora())
    shared->setBadges(page.badges, page.memories);
}

QCoro::Task<> FeedScreenState::older() {
  // more_ is both the argument that asks for the next page and the end mark: 0 means there is
  // nothing older. Each appended page brings the value for the following request.
  if (more_ == 0)
    co_return;
  co_await loadOlder([this] { return service()->feed(more_); },
                     [this](const FeedPage &page) { appendOlderPage(page); }, [this] { emit changed(); });
}

void FeedScreenState::appendOlderPage(const FeedPage &page) {
  QList<PostRef> posts = posts_.value_or(QList<PostRef>());
  // Taken before the new posts are appended. With 20 posts loaded, an ad placed after 5 on the
  // older page ends up after 25.
  const qint64 shown = posts.size();
  for (FeedAd ad : page.ads) {
    ad.after += shown; // its index counted over every loaded post
    ads_.append(ad);
  }
  posts.append(page.posts);
  posts_ = posts;
  more_ = page.more;
  showRows();
}

void FeedScreenState::drop(qint64 postId) {
  if (!posts_)
    return;
  // Works by id, so separate copies of the same post all go; null entries are skipped, not read.
  posts_->removeIf([postId](const PostRef &post) { return post && post->id == postId; });
  showRows();
  emit changed();
}

// The task starts at once and carries on by itself, so QML gets control back while the compose
// page is open.
void FeedScreenState::compose() { runCompose(); }

QCoro::Task<> FeedScreenState::runCompose() {
  QPointer<FeedScreenState> self(this);
  // An empty page: no text, no files.
  const QVariantMap empty{{QStringLiteral("initialText"), QString()}, {QStringLiteral("initialFiles"), QVariantList()}};
  const QVariant posted = co_await nav::openScreen(this, QStringLiteral("ComposeScreen"), QStringLiteral("Post"), empty);
  // Only a real boolean true counts as posted. The type is checked first because toBool() also
  // converts other values, such as non-empty strings.
  if (!self || posted.typeId() != QMetaType::Bool || !posted.toBool())
    co_return;
  nav::toast(this, QStringLiteral("Posted."));
  co_await reload();
}

void FeedScreenState::openProfile(const QString &username) { nav::openProfile(this, username); }

void FeedScreenState::sendWish(const QString &username) { nav::messageInTavrek(this, username); }

void FeedScreenState::openMemories() {
  nav::openScreen(this, QStringLiteral("MemoriesScreen"), QStringLiteral("Memories"), {});
}
