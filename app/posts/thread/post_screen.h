// The page of one post: its card, the comments with one level of replies, and the bar to
// write a comment or a reply. Pushed by nav::openPost with {postId}.
//
// QML:  PostScreenState { id: thread; pelora: peloraState; postId: page.postId }
//       thread.requestLoad()                     // at creation and on pull-to-refresh
//       ListView { model: thread.comments }      // rows: see CommentListModel
//       thread.input = field.text; thread.requestSend()
//       thread.replyTo(commentId); thread.clearReply()
//       thread.reactButton(commentId); thread.react(commentId, kind); thread.reactionChoices()
//       thread.remove(commentId); thread.report(commentId); thread.openProfile(username)
// C++:  co_await state->load(); co_await state->send(); co_await state->react(id, "love");
//
// A reaction writes the returned Reactions into the shared Comment (no reload); a comment
// sent, or one deleted, reloads the thread.
#pragma once

#include "page_records.h"
#include "screen_state.h"
#include "synced_list_model.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

namespace post_screen {
// The longest comment, in user-perceived characters.
constexpr int maxCommentLength = 2000;
// The text cut to its first `count` user-perceived characters.
QString cutText(const QString &text, int count);
// Where a comment written in answer to `target` hangs: none without a target, else under the
// top-level comment (the target itself, or the comment the target answers).
std::optional<qint64> parentFor(const Comment *target);
// The emoji of the top kinds followed by a blank and the total; empty without reactions.
QString reactionsLine(const Reactions &reactions, const Meta *meta);
// The reaction button: the viewer's emoji and translated label, or "Like" before a reaction.
QString reactButtonText(const Reactions &reactions, const Meta *meta);
// What a tap on the reaction button sends: the viewer's kind, or "like".
QString buttonKind(const Reactions &reactions);
} // namespace post_screen

// One comment row: the shared record, and whether it shows as a reply.
struct CommentRow {
  CommentRef comment;
  bool reply = false;
  bool operator==(const CommentRow &) const = default;
};

// The thread's comment rows: each top-level comment followed by its replies.
// Roles: commentId, key ("c-<id>"), reply, username, name, avatar, text, when, mine,
// reactionsLine, reactText, deleting. A changed record (RecordHub::commentChanged) refreshes
// its row.
class CommentListModel : public SyncedListModel<CommentRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The post screen's state makes its rows")

public:
  enum Role {
    CommentIdRole = Qt::UserRole + 1,
    KeyRole,
    ReplyRole,
    UsernameRole,
    NameRole,
    AvatarRole,
    TextRole,
    WhenRole,
    MineRole,
    ReactionsLineRole,
    ReactTextRole,
    DeletingRole
  };

  explicit CommentListModel(QObject *parent = nullptr);

  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // Each top-level comment, then its replies (replies of replies are not shown).
  void setComments(const QList<CommentRef> &comments);
  // The option record the emoji and labels come from (null while absent).
  void setMeta(const std::optional<Meta> &meta);
  void setDeleting(const QSet<qint64> &ids);

private:
  void onCommentChanged(const Comment *comment);
  void refreshAll(const QList<int> &roles);

  std::optional<Meta> meta_;
  QSet<qint64> deleting_;
};

class PostScreenState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qint64 postId READ postId WRITE setPostId NOTIFY postIdChanged)
  Q_PROPERTY(CommentListModel *comments READ comments CONSTANT)
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)     // a thread is shown
  Q_PROPERTY(bool failed READ failed NOTIFY changed)     // no thread, and the last load failed
  Q_PROPERTY(bool reloading READ reloading NOTIFY changed)
  Q_PROPERTY(bool empty READ empty NOTIFY changed)       // loaded, and no comments
  Q_PROPERTY(QVariant post READ post NOTIFY changed)     // the thread's PostRef, for PostCard
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString input READ input WRITE setInput NOTIFY inputChanged)
  Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
  Q_PROPERTY(bool replying READ replying NOTIFY replyChanged)
  Q_PROPERTY(QString replyLine READ replyLine NOTIFY replyChanged)
  Q_PROPERTY(QString meName READ meName NOTIFY metaChanged)
  Q_PROPERTY(QString meAvatar READ meAvatar NOTIFY metaChanged)

public:
  explicit PostScreenState(QObject *parent = nullptr);

  qint64 postId() const { return postId_; }
  void setPostId(qint64 id);
  CommentListModel *comments() const { return comments_; }
  const std::optional<Thread> &thread() const { return thread_; }
  std::exception_ptr error() const { return error_; }

  bool loaded() const { return thread_.has_value(); }
  bool failed() const { return !thread_ && error_; }
  bool empty() const { return thread_ && thread_->comments.isEmpty(); }
  QVariant post() const;
  QString title() const;
  QString input() const { return input_; }
  void setInput(const QString &text);
  bool sending() const { return sending_; }
  bool replying() const { return replyTo_ != nullptr; }
  QString replyLine() const;
  QString meName() const;
  QString meAvatar() const;

  // The thread again; a failure is kept in error() and not reported.
  QCoro::Task<> load();
  // The field's text as a comment, or a reply to the comment being answered; then a reload.
  QCoro::Task<> send();
  QCoro::Task<> react(qint64 commentId, QString kind);
  // Asks first; then deletes the comment and reloads.
  QCoro::Task<> remove(qint64 commentId);

  Q_INVOKABLE void requestLoad() { load(); }
  Q_INVOKABLE void requestSend() { send(); }
  Q_INVOKABLE void requestReact(qint64 commentId, const QString &kind) { react(commentId, kind); }
  Q_INVOKABLE void reactButton(qint64 commentId);
  Q_INVOKABLE void requestRemove(qint64 commentId) { remove(commentId); }
  // The comment the next send answers; the field keeps its text.
  Q_INVOKABLE void replyTo(qint64 commentId);
  Q_INVOKABLE void clearReply();
  // The reaction sheet's choices in server order: {key, emoji, label, mine: false}; none
  // while the option record is absent (the sheet is not shown then).
  Q_INVOKABLE QVariantList reactionChoices() const;
  Q_INVOKABLE void report(qint64 commentId);
  Q_INVOKABLE void openProfile(const QString &username);

signals:
  void postIdChanged();
  void changed();
  void inputChanged();
  void sendingChanged();
  void replyChanged();
  void metaChanged();

private:
  const Meta *meta() const;
  // The shown comment with that id, top-level or reply; null when there is none.
  CommentRef find(qint64 commentId) const;
  void followPelora();
  void setSending(bool on);
  void setDeleting(qint64 commentId, bool on);
  void takeThread(Thread thread);

  CommentListModel *comments_;
  qint64 postId_ = 0;
  std::optional<Thread> thread_;
  std::exception_ptr error_;
  QString input_;
  CommentRef replyTo_;
  bool sending_ = false;
  QSet<qint64> deleting_;
  QMetaObject::Connection peloraLink_;
};
