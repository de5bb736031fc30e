// The page that writes a new post, or shares a post or a link: text or coloured text, photos,
// videos and audio files, a poll, the media toolbox, a feeling, tagged friends, a target
// group, the audience and the AI-made flag, all sent in one createPost. Pushed through
// nav::openScreen("ComposeScreen", {sharePost, card, groupId, initialText, initialFiles})
// by the feed, the home shell, the post card, the profile and the group page; it closes
// with true once the post was made (the opener reloads), with nothing when the user leaves,
// and gives way to the review screen when the post is held.
//
// QML:  ComposeScreenState { id: compose; pelora: peloraState; sharePost: page.sharePost; ...
//                            Component.onCompleted: start() }
//       compose.requestSend(); compose.togglePoll(); compose.setAnswer(i, text); compose.addAnswer()
//       compose.toggleTag(username); compose.friendRows(query); compose.chooseGroup(index)
#pragma once

#include "page_records.h"
#include "pelora_service.h"
#include "post_form.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace compose_screen {
// The longest feeling and poll answer.
constexpr int maxFeeling = 60;
constexpr int maxAnswer = 80;
// The answers at the start of poll mode.
constexpr int firstAnswers = 3;
// The post a share points at: the inner post of a share, else the post itself.
qint64 shareIdOf(const Post &post);
// The preview of a shared post: the post, or, when it shares one, that inner post with
// every other field plain.
Post previewOf(const Post &post);
// The trimmed answers that are not empty, in field order.
QStringList pollAnswers(const QStringList &answers);
} // namespace compose_screen

class ComposeScreenState : public PostFormState {
  Q_OBJECT
  QML_ELEMENT
  // What the opener gives.
  Q_PROPERTY(QVariant sharePost READ sharePost WRITE setSharePost NOTIFY changed) // PostRef
  Q_PROPERTY(QVariant card READ card WRITE setCard NOTIFY changed)                // LinkCard
  Q_PROPERTY(qint64 groupId READ groupId WRITE setGroupId NOTIFY changed)
  Q_PROPERTY(QString initialText READ initialText WRITE setInitialText NOTIFY changed)
  Q_PROPERTY(QVariantList initialFiles READ initialFiles WRITE setInitialFiles NOTIFY changed) // pickedFile
  // What the page shows.
  Q_PROPERTY(bool sharing READ sharing NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY changed)
  Q_PROPERTY(QString hint READ hint NOTIFY changed)
  Q_PROPERTY(bool hasPreview READ hasPreview NOTIFY changed)
  Q_PROPERTY(bool hasLinkCard READ hasLinkCard NOTIFY changed)
  Q_PROPERTY(QString previewOwner READ previewOwner NOTIFY changed)
  Q_PROPERTY(QString previewText READ previewText NOTIFY changed)
  Q_PROPERTY(QString previewBgCss READ previewBgCss NOTIFY changed)
  Q_PROPERTY(bool previewBgDark READ previewBgDark NOTIFY changed)
  Q_PROPERTY(QVariant previewMedia READ previewMedia NOTIFY changed)
  Q_PROPERTY(QVariant previewCard READ previewCard NOTIFY changed)
  Q_PROPERTY(QVariant linkCard READ linkCard NOTIFY changed) // the card for CardView
  Q_PROPERTY(bool poll READ poll NOTIFY changed)
  Q_PROPERTY(QStringList answers READ answers NOTIFY answersChanged)
  Q_PROPERTY(bool canAddAnswer READ canAddAnswer NOTIFY answersChanged)
  Q_PROPERTY(int answerLimit READ answerLimit NOTIFY changed)
  Q_PROPERTY(bool hasFriends READ hasFriends NOTIFY changed)
  Q_PROPERTY(QString tagLabel READ tagLabel NOTIFY tagsChanged)
  Q_PROPERTY(QStringList tags READ tags NOTIFY tagsChanged)
  Q_PROPERTY(bool showGroups READ showGroups NOTIFY changed)
  Q_PROPERTY(QVariantList groupRows READ groupRows NOTIFY changed) // {id, label}, "My timeline" first
  Q_PROPERTY(int groupIndex READ groupIndex NOTIFY changed)        // -1: not among the rows
  Q_PROPERTY(qint64 group READ group NOTIFY changed)
  Q_PROPERTY(bool aiMade READ aiMade WRITE setAiMade NOTIFY changed)

public:
  explicit ComposeScreenState(QObject *parent = nullptr);

  QVariant sharePost() const;
  void setSharePost(const QVariant &post);
  QVariant card() const;
  void setCard(const QVariant &card);
  qint64 groupId() const { return groupId_; }
  void setGroupId(qint64 id);
  QString initialText() const { return initialText_; }
  void setInitialText(const QString &text);
  QVariantList initialFiles() const;
  void setInitialFiles(const QVariantList &files);

  bool sharing() const { return sharePost_ || card_; }
  QString title() const;
  QString actionLabel() const;
  QString hint() const;
  bool hasPreview() const { return sharePost_ != nullptr; }
  bool hasLinkCard() const { return card_.has_value(); }
  QString previewOwner() const;
  QString previewText() const;
  QString previewBgCss() const;
  bool previewBgDark() const;
  QVariant previewMedia() const;
  QVariant previewCard() const;
  QVariant linkCard() const;

  bool poll() const { return poll_; }
  QStringList answers() const { return answers_; }
  int answerLimit() const;
  bool canAddAnswer() const { return answers_.size() < answerLimit(); }
  bool hasFriends() const { return !friends_.isEmpty(); }
  QString tagLabel() const;
  QStringList tags() const { return tags_; }
  bool showGroups() const { return !sharing() && !groups_.isEmpty(); }
  QVariantList groupRows() const;
  int groupIndex() const;
  qint64 group() const { return group_; }
  bool aiMade() const { return aiMade_; }
  void setAiMade(bool on);

  int feelingLimit() const override { return compose_screen::maxFeeling; }
  bool coloured() const override;
  bool showBackgrounds() const override;
  bool showAudience() const override { return group_ == 0 && hasMeta(); }
  // No files, no toolbox item, no share, no poll, and the trimmed text short enough.
  bool backgroundAllowed() const;
  const QList<Group> &groups() const { return groups_; }
  const QList<Person> &friends() const { return friends_; }

  // Fills the form from what the opener gave and loads the groups and the friends.
  Q_INVOKABLE void start();
  // The post as it will be sent.
  NewPost newPost() const;
  // The send steps: checks, createPost, then the page closes (or the review screen takes it).
  QCoro::Task<> send();
  Q_INVOKABLE void requestSend() { send(); }
  Q_INVOKABLE void togglePoll();
  Q_INVOKABLE void setAnswer(int index, const QString &text);
  Q_INVOKABLE void addAnswer();
  Q_INVOKABLE void toggleTag(const QString &username);
  // The tag sheet's rows for a query: {username, name, tagged}.
  Q_INVOKABLE QVariantList friendRows(const QString &query) const;
  Q_INVOKABLE void chooseGroup(int index);
  void take(std::vector<UploadFile> files) override;

signals:
  void answersChanged();
  void tagsChanged();

protected:
  QString emptyAudience() const override { return QStringLiteral("friends"); }

private:
  QCoro::Task<> loadGroups();
  QCoro::Task<> loadFriends();
  bool somethingToPost() const;

  PostRef sharePost_;
  std::optional<LinkCard> card_;
  qint64 groupId_ = 0;
  QString initialText_;
  std::vector<UploadFile> initialFiles_;
  qint64 group_ = 0;
  QList<Group> groups_;
  QList<Person> friends_;
  QStringList tags_; // in the order they were ticked
  bool poll_ = false;
  QStringList answers_;
  bool aiMade_ = false;
};
