// The development server keeps what the program changes for its run and serves it back.
#include "api.h"
#include "dev_feed_pages.h"
#include "dev_state.h"
#include "test_server.h"

#include <QDir>
#include <QTest>

#include <QCoro/QCoroTask>

namespace {

using nlohmann::json;

// Plays a client against a DevState installed over a TestServer: a POST changes something, and
// later GETs must show the change. The fixture files listed here feed the plain routes, the
// DevState and the paged feed alike, so all three start from the same records. init builds the
// server, the state and the client anew for each test, so a change made in one test is gone in the
// next and the tests can run in any order. statusOf serves the case where a GET is meant to fail.
QStringList fixtureFiles() {
  const QDir dir(QStringLiteral(PELORA_DEV_FIXTURE_DIR));
  QStringList files;
  // Sorted by name, so the fixtures load in the same order on each run; entryList gives bare
  // names, which filePath joins to the folder.
  for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
    files << dir.filePath(name);
  return files;
}

QList<qint64> idsOf(const json &page) {
  QList<qint64> ids;
  // A page without "items" counts as an empty list, so a contains() check on it answers false
  // instead of throwing.
  for (const json &post : page.value("items", json::array()))
    ids << post.value("id", qint64(0));
  return ids;
}

// QCoro::waitFor never returns when the task throws, so the status is caught inside.
QCoro::Task<int> statusOf(QCoro::Task<Json> task) {
  try {
    co_await task;
  } catch (const ApiException &e) {
    co_return e.status;
  }
  // Api reports a status only through the exception, so 200 here just means that the task did not
  // throw.
  co_return 200;
}

} // namespace

class TestDevState : public QObject {
  Q_OBJECT

  json get(const QString &path) { return QCoro::waitFor(api_->get(path)); }
  json post(const QString &path, JsonBody body = JsonBody::object()) {
    // With no body given, an empty JSON object is sent, as for save, pin and delete.
    return QCoro::waitFor(api_->postJson(path, std::move(body)));
  }

private slots:
  void init() {
    // Replacing the server first destroys the previous test's server while the state its feed
    // callback reaches through this still exists.
    server_ = std::make_unique<TestServer>();
    for (const QString &file : fixtureFiles())
      QVERIFY(server_->loadRoutes(file));
    state_ = std::make_unique<DevState>(fixtureFiles());
    state_->install(*server_);
    // The callback reads state_ when it runs, and patchPage puts the run's changes into the
    // fixture page; this is how a deletion reaches the feed.
    dev_feed::serve(*server_, fixtureFiles(), 2, [this](json page) { return state_->patchPage(std::move(page)); });
    api_ = std::make_unique<Api>(server_->base());
  }

  void reactionsAreKeptAndTakenBack() {
    const json before = get("/api/v1/pelora/p/102")["post"]["reactions"];
    const qint64 total = before.value("total", 0);
    // The counts below need a post the user has not reacted to: the total goes from total to total
    // + 1 with "wow" and back to total when it is sent again.
    QCOMPARE(before.value("mine", ""), std::string());
    QCOMPARE(post("/api/v1/pelora/p/102/react", {{"kind", "wow"}})["reactions"].value("mine", ""), std::string("wow"));
    const json after = get("/api/v1/pelora/p/102")["post"]["reactions"];
    QCOMPARE(after.value("total", 0), total + 1);
    QCOMPARE(after.value("mine", ""), std::string("wow"));
    post("/api/v1/pelora/p/102/react", {{"kind", "wow"}}); // the same kind again takes it back
    QCOMPARE(get("/api/v1/pelora/p/102")["post"]["reactions"].value("total", 0), total);
    // The feed shows the same record.
    post("/api/v1/pelora/p/102/react", {{"kind", "like"}});
    for (const json &item : get("/api/v1/pelora/feed")["items"])
      if (item.value("id", 0) == 102)
        QCOMPARE(item["reactions"].value("mine", ""), std::string("like"));
  }

  void commentsAndRepliesAreKept() {
    const qint64 count = get("/api/v1/pelora/p/101")["post"].value("comments", 0);
    post("/api/v1/pelora/p/101/comment", {{"text", "Lovely rain"}});
    json thread = get("/api/v1/pelora/p/101");
    QCOMPARE(thread["post"].value("comments", 0), count + 1);
    // A copy, so it stays usable when thread is assigned the newer page below.
    const json made = thread["comments"].back();
    QCOMPARE(made.value("text", ""), std::string("Lovely rain"));
    QVERIFY(made.value("mine", false));
    JsonBody reply = {{"text", "And more"}};
    reply["parent_id"] = made.value("id", qint64(0));
    post("/api/v1/pelora/p/101/comment", reply);
    thread = get("/api/v1/pelora/p/101");
    // The reply must sit inside the new comment; added as a comment of its own, it would be last
    // and have no replies.
    QCOMPARE(thread["comments"].back()["replies"].size(), size_t(1));
    // The new comment takes reactions and can be deleted like the fixture's own.
    const QString path = "/api/v1/pelora/c/" + QString::number(made.value("id", qint64(0)));
    QCOMPARE(post(path + "/react", {{"kind", "love"}})["reactions"].value("total", 0), 1);
    post(path + "/delete");
    // thread still holds the page from before the deletion, so exactly one top-level comment has
    // to be missing.
    QCOMPARE(get("/api/v1/pelora/p/101")["comments"].size(), thread["comments"].size() - 1);
  }

  void savesPinsAndVotesAreKept() {
    QVERIFY(!idsOf(get("/api/v1/pelora/saved")).contains(101));
    QCOMPARE(post("/api/v1/pelora/p/101/save").value("saved", false), true);
    // value(0) gives 0 for an empty list, so a lost save fails the comparison instead of stopping
    // on an index; the newest save comes first.
    QCOMPARE(idsOf(get("/api/v1/pelora/saved")).value(0), qint64(101));
    QCOMPARE(get("/api/v1/pelora/p/101")["post"].value("saved", false), true);
    // Saving again takes the save back. The default is the opposite of what is expected, so a
    // missing field fails too.
    QCOMPARE(post("/api/v1/pelora/p/101/save").value("saved", true), false);
    QVERIFY(!idsOf(get("/api/v1/pelora/saved")).contains(101));

    const bool wasPinned = get("/api/v1/pelora/p/117")["post"].value("pinned", false);
    // Pinning is checked as a flip from whatever the fixture holds, with the old value as default
    // so that a missing field fails.
    QCOMPARE(post("/api/v1/pelora/p/117/pin").value("pinned", wasPinned), !wasPinned);
    QCOMPARE(get("/api/v1/pelora/p/117")["post"].value("pinned", wasPinned), !wasPinned);

    JsonBody vote = JsonBody::object();
    vote["option"] = 2;
    const json poll = post("/api/v1/pelora/p/105/vote", vote)["poll"];
    QCOMPARE(poll.value("mine", 0), 2);
    QVERIFY(get("/api/v1/pelora/p/105")["post"]["poll"] == poll);
  }

  void deletedPostsLeaveEveryList() {
    // Both lists must hold the post beforehand, or its absence afterwards would prove nothing.
    QVERIFY(idsOf(get("/api/v1/pelora/feed")).contains(103));
    QVERIFY(idsOf(get("/api/v1/pelora/saved")).contains(103));
    post("/api/v1/pelora/p/103/delete");
    QVERIFY(!idsOf(get("/api/v1/pelora/feed")).contains(103));
    QVERIFY(!idsOf(get("/api/v1/pelora/saved")).contains(103));
    QCOMPARE(QCoro::waitFor(statusOf(api_->get("/api/v1/pelora/p/103"))), 404);
  }

private:
  std::unique_ptr<TestServer> server_;
  std::unique_ptr<DevState> state_;
  std::unique_ptr<Api> api_;
};

// Runs with a QCoreApplication: the tests need an event loop for the network but no display.
QTEST_GUILESS_MAIN(TestDevState)
#include "tst_dev_state.moc"
