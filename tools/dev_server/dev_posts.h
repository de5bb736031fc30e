// What the user writes while the development server runs: new posts, edits and stories are
// kept in memory and served back, so they show in the feed and the story viewer until the
// server stops. Uploaded files are kept too and served under "/media/dev/".
#pragma once

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <map>
#include <vector>

class TestServer;
struct RecordedRequest;

class DevPosts {
public:
  // Reads the signed-in person, the backgrounds and the stories from the fixtures.
  explicit DevPosts(const QStringList &fixtureFiles);
  void install(TestServer &server);
  // A feed page as it stands now: the new posts first on the newest page, edits applied, the
  // user's own story ring first. Posts seen here can be edited from now on.
  nlohmann::json adjustFeed(nlohmann::json page);

private:
  nlohmann::json createPost(const RecordedRequest &request);
  nlohmann::json editPost(qint64 id, const RecordedRequest &request);
  nlohmann::json addStory(const RecordedRequest &request);
  nlohmann::json myStories() const;
  nlohmann::json storyRing() const;
  // A file part kept and served; its media item.
  nlohmann::json keepFile(const QByteArray &name, const QByteArray &bytes);
  nlohmann::json *findPost(qint64 id);
  void allowEdit(qint64 id);

  TestServer *server_ = nullptr;
  nlohmann::json me_;
  nlohmann::json backgrounds_;
  nlohmann::json fixtureStories_; // the user's stories in the fixtures
  std::vector<qint64> made_;                 // the new posts, newest first
  std::map<qint64, nlohmann::json> seen_;    // every post served, as last served
  std::map<qint64, nlohmann::json> edits_;   // the fields an edit changed, laid over each page
  std::vector<nlohmann::json> stories_;   // added during the run
  QSet<qint64> editable_;
  QSet<qint64> newestIds_; // the posts of the fixtures' newest page
  qint64 nextPost_ = 5000;
  qint64 nextStory_ = 9000;
  int nextFile_ = 1;
};
