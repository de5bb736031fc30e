// What the program changes on the development server, kept in memory for the run: comments
// and replies, reactions, votes, saves, pins and deletions. Reads are served from the
// fixtures with these changes laid over them; nothing is written to disk.
//
// To keep another kind of change: add its POST route in install() (or a file of its own
// beside this one that takes a DevState&), change the records through post()/posts(), and
// every read below sees it: the thread, the feed pages (through patchFeedPage) and the
// saved list.
#pragma once

#include "test_server.h"

#include <QSet>
#include <QStringList>

#include <map>

class DevState {
public:
  using json = nlohmann::json;

  // Reads the thread routes ("GET /api/v1/pelora/p/<id>") of the fixture files.
  explicit DevState(const QStringList &fixtureFiles);
  void install(TestServer &server);

  // A feed (or any list) page with the kept changes: deleted posts left out, the others current.
  json patchPage(json page) const;

  // The kept thread of a post ({"post": …, "comments": […]}), or nullptr when unknown or deleted.
  json *thread(qint64 postId);

private:
  void installPost(TestServer &server, qint64 postId);
  void installComments(TestServer &server, const json &comments);
  CannedReply react(qint64 postId, const RecordedRequest &request);
  CannedReply vote(qint64 postId, const RecordedRequest &request);
  CannedReply toggle(qint64 postId, const char *flag);
  CannedReply comment(qint64 postId, const RecordedRequest &request);
  CannedReply reactComment(qint64 commentId, const RecordedRequest &request);
  CannedReply deleteComment(qint64 commentId);
  CannedReply savedList() const;
  json *findComment(qint64 commentId, json **siblings = nullptr);

  std::map<qint64, json> threads_;
  QSet<qint64> deleted_;
  QList<qint64> savedOrder_; // the fixture's saved list, then posts saved during the run
  qint64 nextCommentId_ = 50000;
  TestServer *server_ = nullptr;
};
