// The per-user state against the test server: switching users, loads, counts and late replies.
#include "api.h"
#include "pelora_service.h"
#include "pelora_state.h"

#include "closed_port.h"
#include "test_server.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Puts the state, its service and the API object in front of a local test server whose answers a
// test can replace. init starts a server with good answers for both paths and makeState builds the
// chain on its address; signIn then brings the state to the loaded counts many checks start from.
// Replies arrive through the event loop, so results are awaited with QTRY macros or
// QCoro::waitFor, while the effects of a direct call are read at once. Tests check the state's
// values, its changed signals and the requests the server recorded.
const QByteArray metaPath = "/api/v1/pelora/meta";
const QByteArray badgesPath = "/api/v1/pelora/badges";

// The poll_max default of 4 is the value signedInLoadsMetaThenBadges expects, so the two must
// change together.
nlohmann::json metaOf(const QString &user, int pollMax = 4) {
  return {{"me", {{"username", user.toStdString()}, {"name", user.toStdString()}}}, {"poll_max", pollMax}};
}

nlohmann::json badgesOf(int notices, int requests) { return {{"notices", notices}, {"requests", requests}}; }

} // namespace

class TestPeloraState : public QObject {
  Q_OBJECT

  std::unique_ptr<TestServer> server;
  std::unique_ptr<Api> api;
  std::unique_ptr<PeloraService> service;
  std::unique_ptr<PeloraState> state;

  void makeState(const QString &base) {
    // Users go before what they were built on: the state was given a raw pointer to the service,
    // and the service one to the API object. Building runs the other way round.
    state.reset();
    service.reset();
    api.reset(new Api(base));
    service.reset(new PeloraService(api.get()));
    state.reset(new PeloraState(service.get()));
  }

  // Signs in and waits until both loads have answered.
  void signIn(const QString &user) {
    state->signedIn(user);
    // The counts 3 and 1 come from init's badge route, so this helper fits only tests that have
    // not replaced that route before signing in.
    QTRY_COMPARE(state->badges(), (Badges{3, 1}));
    QVERIFY(state->meta());
  }

private slots:
  void init() {
    server.reset(new TestServer);
    server->replyJson("GET", metaPath, metaOf("asha"));
    server->replyJson("GET", badgesPath, badgesOf(3, 1));
    makeState(server->base());
  }

  void cleanup() {
    // Same order as in makeState, with the server last, so that it outlives the objects that send
    // requests to it.
    state.reset();
    service.reset();
    api.reset();
    server.reset();
  }

  void signedInLoadsMetaThenBadges() {
    QSignalSpy changed(state.get(), &PeloraState::changed);
    state->signedIn("asha");
    QCOMPARE(state->username(), std::optional<QString>("asha"));
    QTRY_COMPARE(state->badges().notices, 3);
    // No wait is needed here: badges are asked for after meta, so once the counts are in, meta has
    // been answered too.
    QVERIFY(state->meta());
    QCOMPARE(state->meta()->me.username, QString("asha"));
    QCOMPARE(state->meta()->pollMax, 4);
    QCOMPARE(state->badges().requests, 1);
    QCOMPARE(server->requests().size(), 2);
    QCOMPARE(server->requests()[0].path, metaPath);
    QCOMPARE(server->requests()[1].path, badgesPath);
    // Read by name through the meta-object, so a renamed property fails here even if the C++
    // getters still work.
    QCOMPARE(state->property("notices").toLongLong(), 3);
    QCOMPARE(state->property("requests").toLongLong(), 1);
    QVERIFY(state->property("hasMeta").toBool());
    QVERIFY(changed.size() >= 2);
  }

  void theSameUserDoesNotReload() {
    signIn("asha");
    for (int i = 0; i < 10; ++i)
      state->signedIn("asha");
    // Gives a wrongly sent request time to reach the server; counted at once, it would be missed.
    QTest::qWait(100);
    QCOMPARE(server->requestsTo(metaPath).size(), 1);
    QCOMPARE(server->requestsTo(badgesPath).size(), 1);
  }

  void anotherUserClearsAtOnce() {
    signIn("asha");
    // Sets memories to 2 so that the 0 checked later proves clearing, not just a starting value.
    state->setBadges(std::nullopt, 2);
    CannedReply never;
    // With both answers held back, nothing of the second user's load can fill the state, so the
    // checks see the clearing alone.
    never.never = true;
    server->reply("GET", metaPath, never);
    server->reply("GET", badgesPath, never);
    state->signedIn("ravi");
    QCOMPARE(state->badges(), Badges{});
    QCOMPARE(state->memories(), 0);
    QVERIFY(!state->meta());
    QCOMPARE(state->username(), std::optional<QString>("ravi"));
  }

  void failedMetaStillLoadsBadges() {
    // Replaces the meta answer only; the badge route from init still gives 3 and 1.
    server->replyJson("GET", metaPath, {{"error", "Down"}}, 500);
    state->signedIn("asha");
    QTRY_COMPARE(state->badges().notices, 3);
    QVERIFY(!state->meta());
  }

  void failedBadgeRefreshKeepsTheCounts() {
    signIn("asha");
    server->replyJson("GET", badgesPath, {{"error", "Down"}}, 500);
    // Created after signIn, so it counts only signals of the failed refresh.
    QSignalSpy changed(state.get(), &PeloraState::changed);
    QCoro::waitFor(state->refreshBadges());
    QCOMPARE(state->badges(), (Badges{3, 1}));
    QCOMPARE(changed.size(), 0);
  }

  void serverDownLeavesDefaults() {
    makeState(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    state->signedIn("asha");
    // Neither meta nor counts will change here, so there is no value to poll for; the load itself
    // is awaited.
    QCoro::waitFor(state->load());
    QVERIFY(!state->meta());
    QCOMPARE(state->badges(), Badges{});
  }

  // A reply that was asked for user A and arrives after the switch to B is dropped.
  void lateRepliesOfThePreviousUserAreDropped_data() {
    QTest::addColumn<QByteArray>("slowPath");
    QTest::newRow("meta") << metaPath;
    QTest::newRow("badges") << badgesPath;
  }
  void lateRepliesOfThePreviousUserAreDropped() {
    QFETCH(QByteArray, slowPath);
    int calls = 0;
    // The returned handler runs later, on a request, so it keeps copies of both bodies. The
    // counter is held by reference, so that the calls share it.
    const auto answer = [&calls, slowPath](const nlohmann::json &first, const nlohmann::json &later) {
      return [&calls, first, later, slowPath](const RecordedRequest &) {
        // The first request sees 0 and gets the first body after 400 ms; the second sees 1 and
        // gets the later body at once. The second user's answer so overtakes the first user's.
        const bool firstCall = calls++ == 0;
        CannedReply reply = CannedReply::json(firstCall ? first : later);
        reply.delayMs = firstCall ? 400 : 0;
        return reply;
      };
    };
    if (slowPath == metaPath) {
      server->route("GET", metaPath, answer(metaOf("asha", 3), metaOf("ravi", 5)));
    } else {
      server->route("GET", badgesPath, answer(badgesOf(7, 7), badgesOf(1, 2)));
    }
    QSignalSpy replies(api->client(), &QNetworkAccessManager::finished);
    state->signedIn("asha");
    // The switch has to wait until the server has the first user's request. Otherwise the second
    // user's request could come first and take the slow answer.
    QTRY_COMPARE(server->requestsTo(slowPath).size(), 1);
    state->signedIn("ravi");
    const auto seesRavi = [&] {
      return slowPath == metaPath ? state->meta() && state->meta()->me.username == "ravi"
                                  : state->badges() == Badges{1, 2};
    };
    QTRY_VERIFY(seesRavi());
    // Every reply, the first user's slow one too, has arrived.
    QTRY_VERIFY(server->requestsTo(slowPath).size() == 2 && replies.size() == server->requests().size());
    // The finished signal may be counted before the state has handled that reply, so pending
    // events run before the second look.
    QCoreApplication::processEvents();
    QVERIFY(seesRavi());
    QCOMPARE(server->requestsTo(slowPath).size(), 2);
  }

  void setBadgesWithoutCountsKeepsThem() {
    signIn("asha");
    QSignalSpy changed(state.get(), &PeloraState::changed);
    // No counts given means the old ones stay, while the memories number is still taken over.
    // Below, Badges{0, 9} shows that a zero is a real count and does replace the 3.
    state->setBadges(std::nullopt, 3);
    QCOMPARE(state->badges(), (Badges{3, 1}));
    QCOMPARE(state->memories(), 3);
    state->setBadges(Badges{0, 9}, 0);
    QCOMPARE(state->badges(), (Badges{0, 9}));
    QCOMPARE(state->memories(), 0);
    QCOMPARE(changed.size(), 2);
  }

  void setMeChangesOnlyThePerson() {
    CannedReply never;
    never.never = true;
    // Keeps meta empty while setMe is called, to show that it neither creates one nor signals a
    // change.
    server->reply("GET", metaPath, never);
    state->signedIn("asha");
    QSignalSpy changed(state.get(), &PeloraState::changed);
    Person me;
    me.username = "asha";
    me.name = "Asha R";
    state->setMe(me);
    QVERIFY(!state->meta());
    QCOMPARE(changed.size(), 0);

    // This person has no name, so "Asha R" can come only from setMe. The poll number and the shape
    // give the other fields something to lose.
    server->replyJson("GET", metaPath, {{"me", {{"username", "asha"}}}, {"poll_max", 9},
                                         {"flier_shapes", {{{"key", "sq"}, {"label", "Square"}}}}});
    QCoro::waitFor(state->load());
    const Meta loaded = *state->meta();
    state->setMe(me);
    QCOMPARE(state->meta()->me.name, QString("Asha R"));
    // Comparing the whole struct, with only the person swapped, catches a change in any field its
    // comparison covers.
    Meta expected = loaded;
    expected.me = me;
    QVERIFY(*state->meta() == expected);
    QCOMPARE(state->meta()->pollMax, 9);
  }
};

QTEST_GUILESS_MAIN(TestPeloraState)
#include "tst_pelora_state.moc"
