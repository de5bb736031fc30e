/*
 * Drives one post card: it turns the shared post record into the lines, icons and menu the card
 * shows, and carries out what the reader does with it. Public actions such as react, vote and menu
 * check the preconditions, then start a run… coroutine that awaits the service or another screen
 * and writes the result into the record. Cards of the same post share that record, and RecordHub
 * tells them by its pointer when it changed or is gone. The busy mark is also kept per record, in
 * PostCardShared. After a suspension the coroutines reach the card only through a QPointer,
 * because it may have been destroyed meanwhile.
 */
#include "post_card.h"

#include "pelora_service.h"
#include "i18n.h"
#include "post_body.h"
#include "post_card_shared.h"
#include "pelora_state.h"

#include "nav.h"

#include <QJSValue>

namespace {

QString t(const char *english) { return i18n::t(QString::fromUtf8(english)); }

// The card's links to the navigation helpers: messages, questions and other screens.
namespace links {
void toast(QObject *context, const QString &english) { nav::toast(context, english); }
void showError(QObject *context, std::exception_ptr error) { nav::showApiError(context, error); }
QCoro::Task<bool> confirm(QObject *context, QString message, QString action) {
  co_return co_await nav::confirm(context, message, action, true);
}
QCoro::Task<bool> openPost(QObject *context, qint64 postId) { co_return co_await nav::openPost(context, postId); }
void openProfile(QObject *context, const QString &username) { nav::openProfile(context, username); }
void openGroup(QObject *context, qint64 groupId) { nav::openGroup(context, groupId); }
void openGuard(QObject *context) { nav::openGuard(context); }
void openAds(QObject *context, const QString &boost) { nav::openAds(context, boost); }
void openReactions(QObject *context, qint64 postId) {
  nav::openScreen(context, QStringLiteral("ReactionsScreen"), i18n::t(QStringLiteral("Reactions")),
                  {{QStringLiteral("postId"), postId}});
}
void report(QObject *context, const QString &owner, qint64 postId) {
  const QString id = QString::number(postId);
  nav::showReport(context, {QStringLiteral("pelora_post"), owner, postId, QStringLiteral("/pelora/p/") + id});
}
// The compose page shares the post: true when a post was made.
QCoro::Task<bool> compose(QObject *context, const PostRef &post) {
  const QVariantMap properties{{QStringLiteral("sharePost"), postVariant(post)},
                               {QStringLiteral("initialText"), QString()},
                               {QStringLiteral("initialFiles"), QVariantList()}};
  const QVariant result =
      co_await nav::openScreen(context, QStringLiteral("ComposeScreen"), i18n::t(QStringLiteral("Share")), properties);
  // A page closed without a result gives an invalid QVariant, which reads as false, so nothing is
  // counted as shared.
  co_return result.toBool();
}
// The post editor gives the saved post back, or nothing when the user left it.
QCoro::Task<PostRef> editPost(QObject *context, const PostRef &post) {
  const QVariantMap properties{{QStringLiteral("post"), postVariant(post)}};
  const QString title = i18n::t(QStringLiteral("Edit post"));
  const QVariant result = co_await nav::openScreen(context, QStringLiteral("EditPostScreen"), title, properties);
  // Whatever is not a PostRef comes back as a null reference, which runEdit takes as "nothing
  // saved".
  co_return postFromVariant(result);
}
} // namespace links

} // namespace

namespace post_card {

// Only exactly 1 takes the singular, so 0 gives "0 comments". Just the word is translated; the
// number always stands in front.
QString plural(qint64 count, const QString &singular, const QString &pluralWord) {
  return QString::number(count) + QLatin1Char(' ') + i18n::t(count == 1 ? singular : pluralWord);
}

// In English, one tag gives "— with Ana", two give "— with Ana and Ben", and four give "— with Ana
// and 3 others", the count leaving out the person already named.
QString withLine(const QList<Person> &tags) {
  if (tags.isEmpty())
    return {};
  QString line = QStringLiteral("— ") + t("with") + QLatin1Char(' ') + tags.first().name;
  if (tags.size() == 2)
    line += QLatin1Char(' ') + t("and") + QLatin1Char(' ') + tags.at(1).name;
  else if (tags.size() > 2)
    line += QLatin1Char(' ') + t("and") + QLatin1Char(' ') + QString::number(tags.size() - 1) +
            QLatin1Char(' ') + t("others");
  return line;
}

QString audienceIcon(const QString &visibility) {
  if (visibility == QLatin1String("public"))
    return QStringLiteral("public");
  if (visibility == QLatin1String("only_me"))
    return QStringLiteral("lock");
  if (visibility == QLatin1String("close"))
    return QStringLiteral("star");
  if (visibility == QLatin1String("group"))
    return QStringLiteral("groups");
  // Any other visibility, an unknown one included, gets the people icon.
  return QStringLiteral("people");
}

// The order of the checks is the order in the menu. Each value is the word PostCardState::menu
// branches on, so a new entry needs a branch there too, or choosing it does nothing.
QList<MenuEntry> menuEntries(const Post &post) {
  QList<MenuEntry> out;
  // The label is translated while the value stays fixed, so the dispatch does not depend on the
  // language.
  auto add = [&out](const QString &prefix, const char *label, const char *value, const QString &suffix = {}) {
    out.append({prefix + t(label) + suffix, QString::fromLatin1(value)});
  };
  const QString author = QStringLiteral(": ") + post.owner.name;
  if (!post.waiting())
    add(QStringLiteral("🔖 "), post.saved ? "Remove from Saved" : "Save post", "save");
  if (post.canPin)
    add(QStringLiteral("📌 "), post.pinned ? "Unpin from my profile" : "Pin to my profile", "pin");
  if (post.taggedMe)
    add(QStringLiteral("🏷️ "), "Remove my tag", "untag");
  if (!post.mine) {
    add(QStringLiteral("💤 "), "Snooze for 30 days", "snooze", author);
    add(QStringLiteral("🙈 "), "Unfollow", "unfollow", author);
  }
  if (post.mine)
    add({}, "Edit post", "edit");
  // Boosting is offered only for the reader's own post that is active, public and outside any
  // group; one failed condition hides the entry.
  if (post.mine && post.status == QLatin1String("active") && post.visibility == QLatin1String("public") &&
      !post.groupId)
    add(QStringLiteral("🚀 "), "Boost", "boost");
  // Someone with admin rights over another person's post gets Delete here and Report and Block
  // below as well.
  if (post.mine || post.canAdmin)
    add({}, "Delete", "delete");
  if (!post.mine) {
    add({}, "Report", "report");
    add({}, "Block", "block");
  }
  return out;
}

// Without a Meta the kind cannot be looked up, so any reaction is shown as a like; reactionLabel
// does the same and the two stay in step.
QString reactionEmoji(const Meta *meta, const QString &kind) {
  return meta ? meta->emojiOf(kind) : Meta::like().emoji;
}

QString reactionLabel(const Meta *meta, const QString &kind) {
  return i18n::t(meta ? meta->labelOf(kind) : Meta::like().label);
}

} // namespace post_card

// A null reference becomes an invalid QVariant instead of a valid one holding null, so QML sees it
// as undefined.
QVariant postVariant(const PostRef &post) { return post ? QVariant::fromValue(post) : QVariant(); }

PostRef postFromVariant(const QVariant &value) {
  // A value that passed through JavaScript is unwrapped and checked again; any type other than
  // PostRef ends as null.
  if (value.metaType() == QMetaType::fromType<QJSValue>())
    return postFromVariant(value.value<QJSValue>().toVariant());
  return value.metaType() == QMetaType::fromType<PostRef>() ? value.value<PostRef>() : PostRef();
}

// The hub and the shared busy mark announce changes to every card, so each handler compares the
// pointer with its own record and ignores the rest. The comparison is by identity: another copy of
// the same post does not match.
PostCardState::PostCardState(QObject *parent) : QObject(parent) {
  PostCardShared *shared = PostCardShared::instance();
  connect(RecordHub::instance(), &RecordHub::postChanged, this, &PostCardState::onRecordChanged);
  connect(RecordHub::instance(), &RecordHub::postGone, this, [this](const Post *post) {
    if (post == p_.get())
      emit gone();
  });
  connect(shared, &PostCardShared::busyChanged, this, [this](const Post *post) {
    if (post == p_.get())
      emit busyChanged();
  });
  connect(AppLang::instance(), &AppLang::langChanged, this, &PostCardState::changed);
}

PostCardState::~PostCardState() = default;

void PostCardState::setPost(const QVariant &value) {
  PostRef post = postFromVariant(value);
  // Setting the same record again does nothing, even if its contents have changed; such changes
  // reach the card through RecordHub::postChanged.
  if (post == p_)
    return;
  // The user state is looked up on the first new post only, so later posts do not add further
  // connections.
  if (!watching_) {
    watching_ = true;
    if (PeloraState *state = PostCardShared::userState(this))
      connect(state, &PeloraState::changed, this, &PostCardState::changed);
  }
  // The record is replaced before any signal, so bindings that read back at once see the new post.
  // busyChanged is among them because the new record may have a request running.
  p_ = std::move(post);
  emit postChanged();
  emit changed();
  emit busyChanged();
}

void PostCardState::setInThread(bool value) {
  if (value == inThread_)
    return;
  inThread_ = value;
  emit changed();
}

// Asked by record and not by card, so two cards showing the same post are blocked together while
// one of them waits for a reply.
bool PostCardState::busy() const { return p_ && PostCardShared::instance()->busy(p_.get()); }

void PostCardState::onRecordChanged(const Post *post) {
  if (post == p_.get())
    emit changed();
}

QString PostCardState::whatLine() const {
  if (!p_)
    return {};
  if (p_->kind == QLatin1String("life"))
    return t("added a life event");
  if (p_->kind == QLatin1String("share"))
    return t("shared a post");
  return {};
}

QString PostCardState::feelingLine() const {
  if (!p_ || p_->feeling.isEmpty())
    return {};
  return QStringLiteral("· ") + t("is feeling") + QLatin1Char(' ') + p_->feeling;
}

QString PostCardState::statusText() const {
  if (!p_)
    return {};
  // Held is tested first, so a post that is both held and waiting shows the review line.
  if (p_->held())
    return QStringLiteral("🛡️ ") + t("Under review — only you can see it");
  if (p_->waiting())
    return QStringLiteral("⏳ ") + t("Waiting for an admin to let it in");
  return {};
}

QVariant PostCardState::media() const { return p_ ? post_body::mediaToQml(p_->media) : QVariantList(); }

QVariant PostCardState::card() const { return p_ ? post_body::cardToQml(p_->card) : QVariant(); }

QVariant PostCardState::poll() const { return p_ ? post_body::pollToQml(p_->poll) : QVariant(); }

QVariant PostCardState::sharedMedia() const {
  return sharedPost() ? post_body::mediaToQml(sharedPost()->media) : QVariantList();
}

QVariant PostCardState::sharedCard() const { return sharedPost() ? post_body::cardToQml(sharedPost()->card) : QVariant(); }

// The emojis of the top kinds run together before the total, so two top kinds and a total of 5
// read like "👍❤️ 5". A total of zero or less gives no line.
QString PostCardState::reactionsLine() const {
  if (!p_ || p_->reactions.total <= 0)
    return {};
  const std::optional<Meta> meta = currentMeta();
  QString emojis;
  for (const QString &kind : p_->reactions.top)
    emojis += post_card::reactionEmoji(meta ? &*meta : nullptr, kind);
  return emojis + QLatin1Char(' ') + QString::number(p_->reactions.total);
}

QString PostCardState::commentsText() const {
  return p_ && p_->comments > 0 ? post_card::plural(p_->comments, QStringLiteral("comment"), QStringLiteral("comments"))
                                : QString();
}

QString PostCardState::sharesText() const {
  return p_ && p_->shares > 0 ? post_card::plural(p_->shares, QStringLiteral("share"), QStringLiteral("shares"))
                              : QString();
}

// Shows the reader's own reaction, or the plain like when there is none; reactLabel follows the
// same rule, so icon and word agree.
QString PostCardState::reactEmoji() const {
  const std::optional<Meta> meta = currentMeta();
  return reacted() ? post_card::reactionEmoji(meta ? &*meta : nullptr, p_->reactions.mine) : Meta::like().emoji;
}

QString PostCardState::reactLabel() const {
  const std::optional<Meta> meta = currentMeta();
  return reacted() ? post_card::reactionLabel(meta ? &*meta : nullptr, p_->reactions.mine) : t("Like");
}

// The choices come from the Meta, so without one there is nothing to pick and pickerChoices is
// empty.
bool PostCardState::canPick() const { return currentMeta().has_value(); }

std::optional<Meta> PostCardState::currentMeta() const { return PostCardShared::meta(this); }

QVariantList PostCardState::menuEntries() const {
  QVariantList out;
  if (!p_)
    return out;
  for (const post_card::MenuEntry &entry : post_card::menuEntries(*p_))
    out.append(QVariantMap{{QStringLiteral("label"), entry.label}, {QStringLiteral("value"), entry.value}});
  return out;
}

QVariantList PostCardState::pickerChoices() const {
  QVariantList out;
  const std::optional<Meta> meta = currentMeta();
  if (!meta || !p_)
    return out;
  for (const Choice &choice : meta->reactions)
    out.append(QVariantMap{{QStringLiteral("key"), choice.key},
                           {QStringLiteral("emoji"), choice.emoji},
                           {QStringLiteral("label"), i18n::t(choice.label)},
                           {QStringLiteral("mine"), choice.key == p_->reactions.mine}});
  return out;
}

void PostCardState::fail(std::exception_ptr error) { links::showError(this, error); }

// A tap during a running request is dropped, not queued. QCoro tasks start at once, so runReact
// has set the busy mark before this method returns and a second tap already meets it.
void PostCardState::react(const QString &kind) {
  if (!p_ || busy())
    return;
  runReact(kind);
}

void PostCardState::vote(qint64 optionId) {
  if (!p_ || busy())
    return;
  runVote(optionId);
}

// Takes the values made by post_card::menuEntries; an unknown one is ignored. Snooze and unfollow
// share a path, as do delete and block, and the value passed on tells them apart.
void PostCardState::menu(const QString &value) {
  if (!p_)
    return;
  if (value == QLatin1String("save"))
    runSave();
  else if (value == QLatin1String("pin"))
    runPin();
  else if (value == QLatin1String("untag"))
    runUntag();
  else if (value == QLatin1String("snooze") || value == QLatin1String("unfollow"))
    runFollow(value);
  else if (value == QLatin1String("boost"))
    links::openAds(this, QStringLiteral("pelora::") + QString::number(p_->id));
  else if (value == QLatin1String("edit"))
    runEdit();
  else if (value == QLatin1String("delete") || value == QLatin1String("block"))
    runConfirmed(value);
  else if (value == QLatin1String("report"))
    links::report(this, p_->owner.username, p_->id);
}

void PostCardState::openThread() {
  // Inside the thread the card must not open the same thread on top of itself.
  if (p_ && !inThread_)
    runThread();
}

void PostCardState::share() {
  if (p_ && p_->canShare)
    runShare();
}

void PostCardState::openAuthor() {
  if (p_)
    links::openProfile(this, p_->owner.username);
}

void PostCardState::openGroup() {
  // groupId is optional and is dereferenced only after this check.
  if (p_ && p_->groupId)
    links::openGroup(this, *p_->groupId);
}

void PostCardState::openGuard() {
  if (p_ && p_->held())
    links::openGuard(this);
}

void PostCardState::openShared() {
  if (sharedPost())
    links::openPost(this, sharedPost()->id);
}

void PostCardState::openReactions() {
  if (p_)
    links::openReactions(this, p_->id);
}

// A deleted post is announced to all cards and lists. Otherwise the record is fetched again, since
// the reader may have commented or reacted in the thread.
void PostCardState::threadClosed(bool deleted) {
  if (deleted)
    emit RecordHub::instance()->postGone(p_.get());
  else
    runRefetch();
}

void PostCardState::shareMade() {
  p_->addShare();
  links::toast(this, QStringLiteral("Posted."));
}

// Copies the saved values into the existing record instead of swapping the reference, so other
// holders see the edit. The argument must not be null, which runEdit checks.
void PostCardState::editSaved(const PostRef &saved) {
  adopt(p_, *saved);
  emit ownerChanged();
}

// Throws instead of returning null, so callers can chain the call. They do so inside their try
// blocks, where a missing service takes the same path as a failed request. It needs a live card,
// so it is called before the request suspends.
PeloraService *PostCardState::service() const {
  PeloraService *service = PostCardShared::service(this);
  if (!service)
    throw NetworkError("no service");
  return service;
}

// A fresh copy from the server goes into the record itself, so the lists holding
// it (and a card rebuilt for it after scrolling away) show it too.
void PostCardState::adopt(const PostRef &record, const Post &fresh) {
  // When both are the same object there is nothing to copy, and no postChanged is emitted from
  // here.
  if (record.get() == &fresh)
    return;
  *record = fresh;
  emit RecordHub::instance()->postChanged(record.get());
}

// Each step below keeps its own reference to the record, so a reply that arrives after
// the card went away (a list delegate scrolled out) still reaches the record; only the
// messages need the card.

QCoro::Task<> PostCardState::runReact(QString kind) {
  // Once a co_await has suspended, the card may be gone. From then on only self, which turns null
  // when the card is destroyed, may be used, not this or its members.
  QPointer<PostCardState> self = this;
  const PostRef post = p_;
  PostCardShared *shared = PostCardShared::instance();
  // The mark is keyed by the raw pointer; the local reference keeps the record alive, so the same
  // pointer is still valid when the mark is cleared.
  shared->setBusy(post.get(), true);
  try {
    post->setReactions(co_await service()->react(post->id, kind));
    if (self)
      emit self->ownerChanged();
  } catch (...) {
    if (self)
      self->fail(std::current_exception());
  }
  // Reached after success and failure alike, because the catch swallows the exception. If it were
  // skipped, the post would refuse reactions and votes from then on.
  shared->setBusy(post.get(), false);
}

// Shares the busy mark with runReact, so a vote and a reaction on one post cannot overlap. Unlike
// there, ownerChanged is not emitted.
QCoro::Task<> PostCardState::runVote(qint64 optionId) {
  QPointer<PostCardState> self = this;
  const PostRef post = p_;
  PostCardShared *shared = PostCardShared::instance();
  shared->setBusy(post.get(), true);
  try {
    post->setPoll(co_await service()->vote(post->id, optionId));
  } catch (...) {
    if (self)
      self->fail(std::current_exception());
  }
  shared->setBusy(post.get(), false);
}

QCoro::Task<> PostCardState::runSave() {
  QPointer<PostCardState> self = this;
  const PostRef post = p_;
  try {
    // The reply tells which state the post ended up in. Both the record and the message follow it
    // and not the flag the card had before.
    const bool saved = co_await service()->save(post->id);
    post->setSaved(saved);
    // The record is updated before this check, so the new state is kept even when no card is left
    // to show the message.
    if (!self)
      co_return;
    links::toast(self, saved ? QStringLiteral("Saved.") : QStringLiteral("Removed from Saved."));
    emit self->ownerChanged();
  } catch (...) {
    if (self)
      self->fail(std::current_exception());
  }
}

QCoro::Task<> PostCardState::runPin() {
  QPointer<PostCardState> self = this;
  const PostRef post = p_;
  try {
    const bool pinned = co_await service()->pin(post->id);
    // As in runSave, the server's answer decides the new state, and it is stored before the card
    // is checked.
    post->setPinned(pinned);
    if (!self)
      co_return;
    links::toast(self, pinned ? QStringLiteral("Pinned to your profile.") : QStringLiteral("Unpinned."));
    emit self->ownerChanged();
  } catch (...) {
    if (self)
      self->fail(std::current_exception());
  }
}

QCoro::Task<> PostCardState::runUntag() {
  QPointer<PostCardState> self = this;
  const PostRef post = p_;
  try {
    // No result is used and the record is left as it is; ownerChanged is what tells the card's
    // owner about it.
    co_await service()->untag(post->id);
    if (!self)
      co_return;
    links::toast(self, QStringLiteral("Your tag was removed."));
    emit self->ownerChanged();
  } catch (...) {
    if (self)
      self->fail(std::current_exception());
  }
}

// The action is taken by value, so the coroutine has its own copy for choosing the message after
// the reply.
QCoro::Task<> PostCardState::runFollow(QString action) {
  QPointer<PostCardState> self = this;
  const PostRef post = p_;
  try {
    co_await service()->follow(post->owner.username, action);
    if (self)
      links::toast(self, action == QLatin1String("snooze") ? QStringLiteral("Snoozed for 30 days.")
                                                         : QStringLiteral("Unfollowed. You stay friends."));
    // Sent even when the card is gone, because lists may still hold the post and have to drop it.
    emit RecordHub::instance()->postGone(post.get());
  } catch (...) {
    if (self)
      self->fail(std::current_exception());
  }
}

// Delete and block ask first; on yes the server call, then the message and the owner drops the post.
QCoro::Task<> PostCardState::runConfirmed(QString value) {
  QPointer<PostCardState> self = this;
  const PostRef post = p_;
  const bool remove = value == QLatin1String("delete");
  const QString question = remove ? QStringLiteral("Delete this post?")
                                  : QStringLiteral("Block this person? You will not see each other in Pelora and Glimvo.");
  const bool yes = co_await links::confirm(this, question, remove ? QStringLiteral("Delete") : QStringLiteral("Block"));
  // The question can stay open for long, so the card is checked again: service() below works on
  // this and must not run once the card is destroyed.
  if (!yes || !self)
    co_return;
  try {
    // The wording and the call both hang on this flag, so any value other than "delete" blocks the
    // author; menu passes only "delete" or "block".
    if (remove)
      co_await service()->deletePost(post->id);
    else
      co_await service()->block(post->owner.username);
    if (self)
      links::toast(self, remove ? QStringLiteral("Deleted.")
                                : QStringLiteral("Blocked. You will not see each other in Pelora and Glimvo."));
    // Comes after the awaited call, so a refused request leaves the post in place and shows the
    // error instead.
    emit RecordHub::instance()->postGone(post.get());
  } catch (...) {
    if (self)
      self->fail(std::current_exception());
  }
}

// p_ must be set, which openThread ensures. Awaiting the page keeps this suspended until it
// closes, and its result tells whether the post was deleted there.
QCoro::Task<> PostCardState::runThread() {
  QPointer<PostCardState> self = this;
  const bool deleted = co_await links::openPost(this, p_->id);
  if (self)
    self->threadClosed(deleted);
}

QCoro::Task<> PostCardState::runShare() {
  QPointer<PostCardState> self = this;
  const bool posted = co_await links::compose(this, p_);
  // Both are needed: a closed compose page counts no share, and without the card there is nothing
  // to call shareMade on.
  if (posted && self)
    self->shareMade();
}

QCoro::Task<> PostCardState::runEdit() {
  QPointer<PostCardState> self = this;
  const PostRef saved = co_await links::editPost(this, p_);
  // Leaving the editor gives a null reference, so the record stays untouched.
  if (saved && self)
    self->editSaved(saved);
}

QCoro::Task<> PostCardState::runRefetch() {
  // The reference is taken before the wait, so the fresh copy goes into the record that was asked
  // for even if the card has moved on to another post.
  const PostRef post = p_;
  try {
    // A reply without a post changes nothing. On success adopt overwrites the record and tells
    // every card showing it.
    const Thread thread = co_await service()->post(post->id);
    if (thread.post)
      adopt(post, *thread.post);
  } catch (...) {
    // The card keeps the copy it has.
  }
}
