// Every REST operation of the social app, one function per server call: each
// builds its path, query or body, calls Api and reads the reply into records.
// Nothing is cached and nothing is caught: failures reach the calling screen
// (ApiException from the server, NetworkError, ReadError for a reply that cannot
// be read).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include <QCoro/QCoroTask>

#include "api.h"
#include "models.h"
#include "page_records.h"

// The argument records below are aggregates. g++ 12 destroys an aggregate
// temporary twice when it is built inside a co_await expression, so build them
// in a local first:  const NewPost post{.text = t};  co_await service->createPost(post);

// The fields of a new post.
struct NewPost {
  QString text{};
  QString bg{};
  QString visibility{};
  QString feeling{};
  qint64 groupId = 0; // 0: not in a group
  qint64 shareId = 0; // 0: not a share
  std::optional<LinkCard> card{};
  bool aiMade = false;
  QStringList tags{}; // user names
  QStringList poll{}; // answers
  PostExtras extras{};
  std::vector<UploadFile> files{};
};

// The changes of a post edit.
struct PostEdit {
  QString text{};
  std::optional<QString> visibility{}; // only for posts outside groups
  QString bg{};
  QString feeling{};
  std::optional<QStringList> keep{}; // given only when the media changed: the old media that stay
  std::vector<UploadFile> files{};   // new media
  PostExtras extras{};
};

struct NewLifeEvent {
  QString kind{};
  QString title{};
  QString day{}; // "yyyy-mm-dd", or empty
  QString place{};
  bool share = false; // also post it
  QString visibility{};
};

// The fields of a group, new or edited.
struct GroupForm {
  QString name{};
  QString about{};
  QString privacy{};
  QString rules{};
  bool approve = false; // members' posts wait for an admin
};

struct FlierForm {
  QString shape{};
  QString headline{};
  QString sub{};
  QString footer{};
  QString theme{};
  QString badge{};
  QString decor{};
  std::optional<UploadFile> photo{};
};

class PeloraService : public QObject {
  Q_OBJECT
public:
  explicit PeloraService(Api *api, QObject *parent = nullptr);
  Api *api() const { return api_; }

  // Reads. "before" is the "more" of the previous page; 0 asks for the newest.
  QCoro::Task<Meta> meta();
  QCoro::Task<Badges> badges();
  QCoro::Task<QList<Notice>> notifications();
  QCoro::Task<FeedPage> feed(qint64 before = 0);
  QCoro::Task<Thread> post(qint64 id);
  QCoro::Task<QList<Person>> reactions(qint64 postId); // each Person::kind is their reaction
  QCoro::Task<PostsPage> saved(qint64 before = 0);
  QCoro::Task<QList<PostRef>> memories();
  QCoro::Task<ProfileData> profile(QString username, qint64 before = 0);
  QCoro::Task<FriendsData> friends();
  QCoro::Task<SearchResults> search(QString text);
  QCoro::Task<GroupLists> groups(QString q = {});
  QCoro::Task<GroupData> group(qint64 id, qint64 before = 0);
  QCoro::Task<QList<Sticker>> stickers();
  QCoro::Task<Stories> stories(QString owner);

  // Posts and comments.
  QCoro::Task<Json> comment(qint64 postId, QString text, std::optional<qint64> parentId = {});
  QCoro::Task<Reactions> react(qint64 postId, QString kind);
  QCoro::Task<std::optional<Poll>> vote(qint64 postId, qint64 optionId);
  QCoro::Task<bool> pin(qint64 postId);  // the server toggles; true: pinned now
  QCoro::Task<bool> save(qint64 postId); // the server toggles; true: saved now
  QCoro::Task<Json> untag(qint64 postId);
  QCoro::Task<Json> deletePost(qint64 postId);
  QCoro::Task<Json> review(qint64 postId, bool ok);
  QCoro::Task<Json> deleteComment(qint64 commentId);
  QCoro::Task<Reactions> reactComment(qint64 commentId, QString kind);
  QCoro::Task<PostRef> createPost(NewPost post);
  QCoro::Task<PostRef> editPost(qint64 postId, PostEdit edit);

  // People. action: "follow", "snooze" or "unfollow"; friend action: "add",
  // "accept", "decline", "cancel" or "unfriend".
  QCoro::Task<bool> block(QString username);
  QCoro::Task<FollowState> follow(QString username, QString action);
  QCoro::Task<bool> setClose(QString username, bool on);
  QCoro::Task<QString> friendAction(QString username, QString action); // the new friendship state
  QCoro::Task<Person> saveMe(TextMap fields, std::optional<UploadFile> avatar = {},
                             std::optional<UploadFile> cover = {});

  // Life events and groups. Member actions: "approve", "decline", "make_admin",
  // "drop_admin", "remove".
  QCoro::Task<Json> addLife(NewLifeEvent event);
  QCoro::Task<Json> deleteLife(qint64 eventId);
  QCoro::Task<Group> createGroup(GroupForm form);
  QCoro::Task<Group> editGroup(qint64 groupId, GroupForm form, std::optional<UploadFile> cover = {});
  QCoro::Task<std::optional<QString>> join(qint64 groupId); // the viewer's new role
  QCoro::Task<Json> leave(qint64 groupId);
  QCoro::Task<Json> deleteGroup(qint64 groupId);
  QCoro::Task<Json> member(qint64 groupId, QString username, QString action);
  QCoro::Task<QString> makeFlier(FlierForm form); // the flier's URL

  // Stories.
  QCoro::Task<Json> storySeen(qint64 storyId, QString src);
  QCoro::Task<Json> addStory(UploadFile file);

private:
  Api *api_;
};
