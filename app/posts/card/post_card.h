// The post card: one post with its header, body, poll, shared post, counts, actions
// and menu. PostCardState holds the logic; PostCard.qml lays it out.
//
// QML:  PostCard { post: model.post }
//       A post that is gone (deleted, its owner blocked...) is announced on RecordHub::postGone,
//       and the lists holding that record drop it, even when the card scrolled away meanwhile.
//       `post` is a QVariant holding a PostRef (postVariant below). The card changes the
//       reactions, poll, saved and pinned flags and the share count of that very record,
//       so every list holding it sees the change (RecordHub::postChanged).
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include "models.h"

class PeloraService;

namespace post_card {

// "1 comment", "0 comments", "3 votes": the count, a blank and the translated word.
QString plural(qint64 count, const QString &singular, const QString &pluralWord);
// "— with Asha", "— with Asha and Ravi", "— with Asha and 3 others"; empty without tags.
QString withLine(const QList<Person> &tags);
// The Material Icons name for an audience.
QString audienceIcon(const QString &visibility);

// One ⋯ entry: its translated label and the value handed to the menu action.
struct MenuEntry {
  QString label;
  QString value;
  bool operator==(const MenuEntry &) const = default;
};
QList<MenuEntry> menuEntries(const Post &post);

// The emoji and translated label of a reaction kind; "👍" and "Like" without the option record.
QString reactionEmoji(const Meta *meta, const QString &kind);
QString reactionLabel(const Meta *meta, const QString &kind);

} // namespace post_card

// The QML face of a PostRef.
QVariant postVariant(const PostRef &post);
PostRef postFromVariant(const QVariant &value);

class PostCardState : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(QVariant post READ post WRITE setPost NOTIFY postChanged)
  Q_PROPERTY(bool inThread READ inThread WRITE setInThread NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

  // Header.
  Q_PROPERTY(qint64 postId READ postId NOTIFY changed)
  Q_PROPERTY(QString authorName READ authorName NOTIFY changed)
  Q_PROPERTY(QString authorUsername READ authorUsername NOTIFY changed)
  Q_PROPERTY(QString authorAvatar READ authorAvatar NOTIFY changed)
  Q_PROPERTY(qint64 groupId READ groupId NOTIFY changed) // 0: not in a group
  Q_PROPERTY(QString groupName READ groupName NOTIFY changed)
  Q_PROPERTY(QString whatLine READ whatLine NOTIFY changed)
  Q_PROPERTY(QString feelingLine READ feelingLine NOTIFY changed)
  Q_PROPERTY(QString tagLine READ tagLine NOTIFY changed)
  Q_PROPERTY(QString status READ status NOTIFY changed)
  Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
  Q_PROPERTY(bool pinned READ pinned NOTIFY changed)
  Q_PROPERTY(QString when READ when NOTIFY changed)
  Q_PROPERTY(QString audienceIcon READ audienceIcon NOTIFY changed)
  Q_PROPERTY(bool edited READ edited NOTIFY changed)
  Q_PROPERTY(bool suggested READ suggested NOTIFY changed)
  Q_PROPERTY(bool aiMade READ aiMade NOTIFY changed)

  // Body, poll and shared post.
  Q_PROPERTY(bool hasBody READ hasBody NOTIFY changed)
  Q_PROPERTY(QString text READ text NOTIFY changed)
  Q_PROPERTY(QString bgCss READ bgCss NOTIFY changed)
  Q_PROPERTY(bool bgDark READ bgDark NOTIFY changed)
  Q_PROPERTY(QVariant media READ media NOTIFY changed)
  Q_PROPERTY(QVariant card READ card NOTIFY changed)
  Q_PROPERTY(int maxLines READ maxLines NOTIFY changed) // 0: no limit
  Q_PROPERTY(QVariant poll READ poll NOTIFY changed)    // a Poll, or invalid for none
  Q_PROPERTY(bool canVote READ canVote NOTIFY changed)
  Q_PROPERTY(bool isShare READ isShare NOTIFY changed)
  Q_PROPERTY(bool sharedGone READ sharedGone NOTIFY changed)
  Q_PROPERTY(qint64 sharedId READ sharedId NOTIFY changed)
  Q_PROPERTY(QString sharedOwnerName READ sharedOwnerName NOTIFY changed)
  Q_PROPERTY(QString sharedOwnerAvatar READ sharedOwnerAvatar NOTIFY changed)
  Q_PROPERTY(QString sharedWhen READ sharedWhen NOTIFY changed)
  Q_PROPERTY(QString sharedText READ sharedText NOTIFY changed)
  Q_PROPERTY(QString sharedBgCss READ sharedBgCss NOTIFY changed)
  Q_PROPERTY(bool sharedBgDark READ sharedBgDark NOTIFY changed)
  Q_PROPERTY(QVariant sharedMedia READ sharedMedia NOTIFY changed)
  Q_PROPERTY(QVariant sharedCard READ sharedCard NOTIFY changed)

  // Counts and actions.
  Q_PROPERTY(bool showActions READ showActions NOTIFY changed)
  Q_PROPERTY(QString reactionsLine READ reactionsLine NOTIFY changed) // empty without reactions
  Q_PROPERTY(QString commentsText READ commentsText NOTIFY changed)   // empty without comments
  Q_PROPERTY(QString sharesText READ sharesText NOTIFY changed)       // empty without shares
  Q_PROPERTY(bool reacted READ reacted NOTIFY changed)
  Q_PROPERTY(QString reactEmoji READ reactEmoji NOTIFY changed)
  Q_PROPERTY(QString reactLabel READ reactLabel NOTIFY changed)
  Q_PROPERTY(bool canShare READ canShare NOTIFY changed)
  Q_PROPERTY(bool canPick READ canPick NOTIFY changed)

public:
  explicit PostCardState(QObject *parent = nullptr);
  ~PostCardState() override;

  QVariant post() const { return postVariant(p_); }
  void setPost(const QVariant &value);
  const PostRef &working() const { return p_; }
  bool inThread() const { return inThread_; }
  void setInThread(bool value);
  bool busy() const;

  qint64 postId() const { return p_ ? p_->id : 0; }
  QString authorName() const { return p_ ? p_->owner.name : QString(); }
  QString authorUsername() const { return p_ ? p_->owner.username : QString(); }
  QString authorAvatar() const { return p_ ? p_->owner.avatar : QString(); }
  qint64 groupId() const { return p_ && p_->groupId ? *p_->groupId : 0; }
  QString groupName() const { return p_ ? p_->groupName : QString(); }
  QString whatLine() const;
  QString feelingLine() const;
  QString tagLine() const { return p_ ? post_card::withLine(p_->tags) : QString(); }
  QString status() const { return p_ ? p_->status : QString(); }
  QString statusText() const;
  bool pinned() const { return p_ && p_->pinned; }
  QString when() const { return p_ ? p_->when : QString(); }
  QString audienceIcon() const { return post_card::audienceIcon(p_ ? p_->visibility : QString()); }
  bool edited() const { return p_ && p_->edited; }
  bool suggested() const { return p_ && p_->suggested; }
  bool aiMade() const { return p_ && p_->aiMade; }

  bool hasBody() const { return p_ && (!p_->text.isEmpty() || !p_->media.isEmpty() || p_->card); }
  QString text() const { return p_ ? p_->text : QString(); }
  QString bgCss() const { return p_ ? p_->bgCss : QString(); }
  bool bgDark() const { return p_ && p_->bgDark; }
  QVariant media() const;
  QVariant card() const;
  int maxLines() const { return inThread_ ? 0 : 12; }
  QVariant poll() const;
  bool canVote() const { return p_ && !p_->waiting(); }
  bool isShare() const { return p_ && p_->kind == QLatin1String("share"); }
  bool sharedGone() const { return isShare() && !p_->shared; }
  qint64 sharedId() const { return sharedPost() ? sharedPost()->id : 0; }
  QString sharedOwnerName() const { return sharedPost() ? sharedPost()->owner.name : QString(); }
  QString sharedOwnerAvatar() const { return sharedPost() ? sharedPost()->owner.avatar : QString(); }
  QString sharedWhen() const { return sharedPost() ? sharedPost()->when : QString(); }
  QString sharedText() const { return sharedPost() ? sharedPost()->text : QString(); }
  QString sharedBgCss() const { return sharedPost() ? sharedPost()->bgCss : QString(); }
  bool sharedBgDark() const { return sharedPost() && sharedPost()->bgDark; }
  QVariant sharedMedia() const;
  QVariant sharedCard() const;

  bool showActions() const { return p_ && !p_->waiting(); }
  QString reactionsLine() const;
  QString commentsText() const;
  QString sharesText() const;
  bool reacted() const { return p_ && !p_->reactions.mine.isEmpty(); }
  QString reactEmoji() const;
  QString reactLabel() const;
  bool canShare() const { return p_ && p_->canShare; }
  bool canPick() const;

  // The ⋯ entries for the post as it is now: a list of {label, value}.
  Q_INVOKABLE QVariantList menuEntries() const;
  // The reaction choices of the picker, in server order: {key, emoji, label, mine}.
  Q_INVOKABLE QVariantList pickerChoices() const;

  // A reaction of this kind; the reaction button sends the viewer's kind, or "like".
  Q_INVOKABLE void react(const QString &kind);
  Q_INVOKABLE void reactButton() { react(reacted() ? p_->reactions.mine : QStringLiteral("like")); }
  Q_INVOKABLE void vote(qint64 optionId);
  // The chosen ⋯ entry's value.
  Q_INVOKABLE void menu(const QString &value);
  // Opens the thread (outside the thread only) and, back from it, drops or refreshes the post.
  Q_INVOKABLE void openThread();
  // Writes a post that shares this one.
  Q_INVOKABLE void share();
  Q_INVOKABLE void openAuthor();
  Q_INVOKABLE void openGroup();
  Q_INVOKABLE void openGuard();
  Q_INVOKABLE void openShared();
  Q_INVOKABLE void openReactions();

  // The steps after another screen answered (public for tests).
  void threadClosed(bool deleted);
  void shareMade();
  void editSaved(const PostRef &saved);

signals:
  void postChanged();
  void changed();
  void busyChanged();
  // To the owner: the post no longer belongs in its list; the post changed on the server.
  void gone();
  void ownerChanged();

private:
  const SharedPost *sharedPost() const { return p_ && p_->shared ? &*p_->shared : nullptr; }
  void onRecordChanged(const Post *post);
  void fail(std::exception_ptr error);
  static void adopt(const PostRef &record, const Post &fresh);
  // The shared service; throws NetworkError while there is none.
  PeloraService *service() const;
  std::optional<Meta> currentMeta() const;

  QCoro::Task<> runReact(QString kind);
  QCoro::Task<> runVote(qint64 optionId);
  QCoro::Task<> runSave();
  QCoro::Task<> runPin();
  QCoro::Task<> runUntag();
  QCoro::Task<> runFollow(QString action);
  QCoro::Task<> runDelete();
  QCoro::Task<> runBlock();
  QCoro::Task<> runRefetch();
  QCoro::Task<> runConfirmed(QString value);
  QCoro::Task<> runThread();
  QCoro::Task<> runShare();
  QCoro::Task<> runEdit();

  PostRef given_; // what the owner last gave
  PostRef p_;     // the working copy
  bool inThread_ = false;
  bool watching_ = false; // follows the shared state's changes
};
