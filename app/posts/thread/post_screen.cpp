/*
 * Shows one post's thread and lets the viewer comment, reply, react, delete and report. load
 * fetches the thread and takeThread flattens it into the rows of CommentListModel, which find
 * searches for the actions that take a comment id. A sent or deleted comment reloads the whole
 * thread, while a reaction updates just the record found in the rows. Failures are stored and
 * handled after the try block, since co_await cannot stand in a catch handler.
 */
#include "post_screen.h"

#include "pelora_service.h"
#include "i18n.h"
#include "nav.h"
#include "post_card.h"

#include <QPointer>
#include <QTextBoundaryFinder>

namespace post_screen {

// Counts whole graphemes, not UTF-16 units, so an emoji built from several units is never split.
// With count 3, "abcde" stops at position 3 and gives "abc", while "ab" runs out of boundaries at
// 2 and comes back unchanged.
QString cutText(const QString &text, int count) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int seen = 0;
  while (seen < count && finder.toNextBoundary() >= 0)
    ++seen;
  return seen < count ? text : text.left(finder.position());
}

// Replies stay one level deep: answering comment 7 gives 7, and answering a reply whose parent is
// 7 gives 7 too. Without a target there is no parent.
std::optional<qint64> parentFor(const Comment *target) {
  if (!target)
    return std::nullopt;
  return target->parentId ? target->parentId : target->id;
}

// A total of 5 with two top kinds gives their two emoji, a space and 5; a total of zero gives an
// empty line.
QString reactionsLine(const Reactions &reactions, const Meta *meta) {
  if (reactions.total <= 0)
    return {};
  QString line;
  for (const QString &kind : reactions.top)
    line += post_card::reactionEmoji(meta, kind);
  return line + QLatin1Char(' ') + QString::number(reactions.total);
}

QString reactButtonText(const Reactions &reactions, const Meta *meta) {
  if (reactions.mine.isEmpty())
    return i18n::t(QStringLiteral("Like"));
  return post_card::reactionEmoji(meta, reactions.mine) + QLatin1Char(' ') +
         post_card::reactionLabel(meta, reactions.mine);
}

// With a reaction already set, its own kind is sent again; otherwise "like".
QString buttonKind(const Reactions &reactions) {
  return reactions.mine.isEmpty() ? QStringLiteral("like") : reactions.mine;
}

} // namespace post_screen

namespace {

// The reply flag is part of a row's identity, so the same comment at another level counts as a
// different row. Text and reactions are not compared.
bool sameRow(const CommentRow &a, const CommentRow &b) {
  return a.comment->id == b.comment->id && a.reply == b.reply;
}

} // namespace

CommentListModel::CommentListModel(QObject *parent) : SyncedListModel<CommentRow>(parent) {
  connect(RecordHub::instance(), &RecordHub::commentChanged, this, &CommentListModel::onCommentChanged);
}

QVariant CommentListModel::data(const QModelIndex &index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const CommentRow &row = rows_[index.row()];
  const Comment &c = *row.comment;
  const Meta *meta = meta_ ? &*meta_ : nullptr;
  switch (role) {
  case CommentIdRole:
    return c.id;
  case KeyRole:
    return QStringLiteral("c-") + QString::number(c.id);
  case ReplyRole:
    return row.reply;
  case UsernameRole:
    return c.owner.username;
  case NameRole:
    return c.owner.name;
  case AvatarRole:
    return c.owner.avatar;
  case TextRole:
    return c.text;
  case WhenRole:
    return c.when;
  case MineRole:
    return c.mine;
  case ReactionsLineRole:
    return post_screen::reactionsLine(c.reactions, meta);
  case ReactTextRole:
    return post_screen::reactButtonText(c.reactions, meta);
  case DeletingRole:
    return deleting_.contains(c.id);
  default:
    return {};
  }
}

QHash<int, QByteArray> CommentListModel::roleNames() const {
  return {{CommentIdRole, "commentId"}, {KeyRole, "key"},
          {ReplyRole, "reply"},         {UsernameRole, "username"},
          {NameRole, "name"},           {AvatarRole, "avatar"},
          {TextRole, "text"},           {WhenRole, "when"},
          {MineRole, "mine"},           {ReactionsLineRole, "reactionsLine"},
          {ReactTextRole, "reactText"}, {DeletingRole, "deleting"}};
}

// Comment 1 with replies 2 and 3, followed by comment 4, becomes rows 1, 2, 3, 4 with 2 and 3
// flagged as replies. Replies below that level are not visited.
void CommentListModel::setComments(const QList<CommentRef> &comments) {
  QList<CommentRow> fresh;
  for (const CommentRef &comment : comments) {
    fresh.append({comment, false});
    for (const CommentRef &reply : comment->replies)
      fresh.append({reply, true});
  }
  syncRows(fresh, sameRow);
}

void CommentListModel::setMeta(const std::optional<Meta> &meta) {
  // Every PeloraState::changed leads here, so an equal record returns early and spares the rows a
  // refresh.
  if (meta == meta_)
    return;
  meta_ = meta;
  refreshAll({ReactionsLineRole, ReactTextRole});
}

void CommentListModel::setDeleting(const QSet<qint64> &ids) {
  deleting_ = ids;
  refreshAll({DeletingRole});
}

void CommentListModel::refreshAll(const QList<int> &roles) {
  // With no rows, size() - 1 would be -1, which is no valid row.
  if (!rows_.isEmpty())
    emit dataChanged(index(0), index(int(rows_.size() - 1)), roles);
}

void CommentListModel::onCommentChanged(const Comment *comment) {
  // Matches the record object itself, not its id, and refreshes only the two roles built from
  // reactions.
  for (qsizetype i = 0; i < rows_.size(); ++i)
    if (rows_[i].comment.get() == comment)
      emit dataChanged(index(int(i)), index(int(i)), {ReactionsLineRole, ReactTextRole});
}

PostScreenState::PostScreenState(QObject *parent) : ScreenState(parent), comments_(new CommentListModel(this)) {
  // The emoji, labels and the viewer's picture come with the option record, which may arrive later.
  connect(this, &ScreenState::peloraChanged, this, &PostScreenState::followPelora);
}

void PostScreenState::followPelora() {
  // Cuts the link to the previous PeloraState, so its later changes no longer reach this screen.
  disconnect(peloraLink_);
  const auto showMeta = [this] {
    comments_->setMeta(pelora() ? pelora()->meta() : std::nullopt);
    emit metaChanged();
  };
  if (pelora())
    peloraLink_ = connect(pelora(), &PeloraState::changed, this, showMeta);
  // Runs once right away, because the record may already be there and changed() only tells of
  // later updates.
  showMeta();
}

const Meta *PostScreenState::meta() const {
  // The pointer leads into the record held by PeloraState, so use it at once and do not keep it
  // across a co_await.
  return pelora() && pelora()->meta() ? &*pelora()->meta() : nullptr;
}

void PostScreenState::setPostId(qint64 id) {
  if (id == postId_)
    return;
  postId_ = id;
  emit postIdChanged();
}

QVariant PostScreenState::post() const { return thread_ ? postVariant(thread_->post) : QVariant(); }

QString PostScreenState::title() const {
  return thread_ && thread_->post ? thread_->post->owner.name : i18n::t(QStringLiteral("Post"));
}

void PostScreenState::setInput(const QString &text) {
  const QString kept = post_screen::cutText(text, post_screen::maxCommentLength);
  // Both tests are needed. When the field is full and one more character is typed, the cut text
  // equals input_ but not the text given, and the signal must still go out.
  if (kept == input_ && kept == text)
    return;
  input_ = kept;
  emit inputChanged(); // also when the text was cut, so the field shows what was kept
}

QString PostScreenState::replyLine() const {
  if (!replyTo_)
    return {};
  return i18n::t(QStringLiteral("Replying to a comment")) + QStringLiteral(": ") + replyTo_->owner.name;
}

QString PostScreenState::meName() const { return meta() ? meta()->me.name : QString(); }

QString PostScreenState::meAvatar() const { return meta() ? meta()->me.avatar : QString(); }

CommentRef PostScreenState::find(qint64 commentId) const {
  for (const CommentRow &row : comments_->rows())
    if (row.comment->id == commentId)
      return row.comment;
  return nullptr;
}

void PostScreenState::takeThread(Thread thread) {
  thread_ = std::move(thread);
  error_ = nullptr;
  // The rows are replaced before the reply target is checked, because find searches the rows.
  comments_->setComments(thread_->comments);
  // A reply target that the thread no longer shows cannot be answered.
  if (replyTo_ && !find(replyTo_->id))
    clearReply();
}

QCoro::Task<> PostScreenState::load() {
  QPointer<PostScreenState> self(this);
  // When loads overlap, only the latest run may change the thread or the error; an older answer
  // that arrives late is ignored.
  const quint64 run = startRun();
  reloadStarted();
  emit changed();
  std::optional<Thread> fresh;
  std::exception_ptr failure;
  try {
    fresh = co_await service()->post(postId_);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  // Also runs for an outdated load, so that each reloadStarted gets its match while the screen
  // exists.
  reloadEnded();
  if (isLatest(run) && nav::isShown(this)) {
    if (fresh)
      takeThread(std::move(*fresh));
    else
      error_ = failure; // a thread already shown stays, silently
  }
  emit changed();
}

QCoro::Task<> PostScreenState::send() {
  // The untrimmed text is kept for the comparison after the wait: " hi " is posted as "hi", but
  // the field still holds " hi ".
  const QString sent = input_;
  const QString text = sent.trimmed();
  if (text.isEmpty() || sending_)
    co_return;
  QPointer<PostScreenState> self(this);
  // Holding the reference keeps the target alive while waiting, even if a reload replaces the
  // rows.
  const CommentRef target = replyTo_;
  setSending(true);
  std::exception_ptr failure;
  try {
    co_await service()->comment(postId_, text, post_screen::parentFor(target.get()));
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self || !nav::isShown(this))
    co_return;
  if (!failure) {
    // What was typed or chosen while the comment was on its way stays.
    if (input_ == sent)
      setInput({});
    if (replyTo_ == target)
      clearReply();
    co_await load();
    if (!self)
      co_return;
  }
  // Sending stays on until the reload has ended, so a second send() before then does nothing.
  setSending(false);
  if (failure)
    co_await nav::showApiError(this, failure);
}

// kind is taken by value because reactButton passes a temporary and does not wait for the
// coroutine.
QCoro::Task<> PostScreenState::react(qint64 commentId, QString kind) {
  QPointer<PostScreenState> self(this);
  std::exception_ptr failure;
  try {
    const Reactions fresh = co_await service()->reactComment(commentId, kind);
    if (!self || !nav::isShown(this))
      co_return;
    // Looked up only after the answer, since a reload during the wait may have replaced or removed
    // the comment.
    if (const CommentRef shown = find(commentId))
      shown->setReactions(fresh);
  } catch (...) {
    failure = std::current_exception();
  }
  if (self && failure)
    co_await nav::showApiError(this, failure);
}

void PostScreenState::reactButton(qint64 commentId) {
  if (const CommentRef comment = find(commentId))
    react(commentId, post_screen::buttonKind(comment->reactions));
}

QCoro::Task<> PostScreenState::remove(qint64 commentId) {
  if (!find(commentId) || deleting_.contains(commentId))
    co_return;
  QPointer<PostScreenState> self(this);
  const bool yes = co_await nav::confirm(this, QStringLiteral("Delete this comment?"), QStringLiteral("Delete"), true);
  if (!self || !yes)
    co_return;
  // Marked only after the user agreed, so a cancelled question leaves the row as it was.
  setDeleting(commentId, true);
  std::exception_ptr failure;
  try {
    co_await service()->deleteComment(commentId);
  } catch (...) {
    failure = std::current_exception();
  }
  // The row keeps its deleting mark until the reload has ended. A failed reload goes into error_,
  // so failure here speaks of the deletion alone.
  if (self && !failure)
    co_await load();
  // Tested again because the screen may have gone during the reload as well.
  if (!self)
    co_return;
  setDeleting(commentId, false);
  if (failure)
    co_await nav::showApiError(this, failure);
}

void PostScreenState::replyTo(qint64 commentId) {
  const CommentRef target = find(commentId);
  // Choosing the current target again, or an id not in the rows, changes nothing and sends no
  // signal.
  if (!target || target == replyTo_)
    return;
  replyTo_ = target;
  emit replyChanged();
}

void PostScreenState::clearReply() {
  if (!replyTo_)
    return;
  replyTo_ = nullptr;
  emit replyChanged();
}

QVariantList PostScreenState::reactionChoices() const {
  // Stays empty until the option record has arrived.
  QVariantList choices;
  if (const Meta *options = meta())
    for (const Choice &choice : options->reactions)
      choices.append(QVariantMap{{QStringLiteral("key"), choice.key},
                                 {QStringLiteral("emoji"), choice.emoji},
                                 {QStringLiteral("label"), i18n::t(choice.label)},
                                 {QStringLiteral("mine"), false}});
  return choices;
}

void PostScreenState::report(qint64 commentId) {
  const CommentRef comment = find(commentId);
  if (!comment)
    return;
  const nav::ReportTarget target{QStringLiteral("pelora_comment"), comment->owner.username, comment->id,
                                 QStringLiteral("/pelora/p/") + QString::number(postId_)};
  nav::showReport(this, target);
}

void PostScreenState::openProfile(const QString &username) { nav::openProfile(this, username); }

void PostScreenState::setSending(bool on) {
  if (on == sending_)
    return;
  sending_ = on;
  emit sendingChanged();
}

void PostScreenState::setDeleting(qint64 commentId, bool on) {
  if (on)
    deleting_.insert(commentId);
  else
    deleting_.remove(commentId);
  // The model holds its own copy of the set, so it must be handed over after each change or
  // DeletingRole would show the old state.
  comments_->setDeleting(deleting_);
}
