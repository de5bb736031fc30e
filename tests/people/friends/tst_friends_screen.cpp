// The friends tab offscreen against the test server, pushed inside the root's NavHost: the six
// lists and their labels, friend actions kept as per-user overrides until the next load, the
// close-friend star, following a muted person again, birthdays, a failed load, and the person
// row's layout on either side of 520 px.
#include "friends_screen.h"

#include "qml_items.h"
#include "screen_fixture.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

using nlohmann::json;

namespace {

const QByteArray friendsPath = "/api/v1/pelora/friends";

// `extra` is merged over the three basic fields, so it can add keys such as "mutual" or "when" and
// could also replace a basic one.
json person(const char *username, const char *name, json extra = json::object()) {
  json p = {{"username", username}, {"name", name}, {"avatar", ""}};
  p.update(extra);
  return p;
}

// The values cover both sides of the row texts: friends in common 5 and 0, ages 30 and 0, one
// person snoozed and one unfollowed. The tests also count on two requests, two friends, and Ravi
// being a close friend from the start.
json lists() {
  return {{"friends", json::array({person("ravi", "Ravi Kumar", {{"mutual", 5}, {"close", true}}),
                                   person("dev", "Dev Patel", {{"mutual", 0}})})},
          {"requests", json::array({person("meena", "Meena Iyer", {{"when", "2 d"}}),
                                    person("sanjay", "Sanjay Gupta", {{"when", "1 w"}})})},
          {"sent", json::array({person("priya", "Priya Nair", {{"when", "3 d"}})})},
          {"suggestions", json::array({person("karan", "Karan Mehta", {{"mutual", 1}})})},
          {"birthdays_today", json::array({person("neha", "Neha Joshi", {{"age", 0}}),
                                           person("arjun", "Arjun Singh", {{"age", 30}})})},
          {"birthdays_soon", json::array({person("fatima", "Fatima Sheikh", {{"day", "14 March"}})})},
          {"muted", json::array({person("vikram", "Vikram Das", {{"state", "snoozed"}, {"until", "5 Jan"}}),
                                 person("chai", "Chai Corner", {{"state", "unfollowed"}})})}};
}

} // namespace

class TestFriendsScreen : public QObject, ScreenFixture {
  Q_OBJECT

  QTemporaryDir dir;

  QQuickItem *root() const { return view->contentItem(); }
  QQuickItem *screen() const { return shownItem(root(), "friendsScreen"); }
  // The screen must be showing, as screen() is dereferenced without a check.
  FriendsScreenState *state() const { return screen()->property("friendsState").value<FriendsScreenState *>(); }

  void open(int width = 900) {
    // The window gets its width before the push, so the page is laid out for that width from the
    // start.
    view->resize(width, 1200);
    nav::push(view->rootObject(), nav::screenUrl("FriendsScreen"));
    QTRY_VERIFY(screen());
    // A page sliding in is not where it will be.
    QTRY_VERIFY(!view->rootObject()->findChild<QQuickItem *>("navStack")->property("busy").toBool());
  }
  // Not for tests in which the first load fails: they never get data and use open() alone.
  void openLoaded(int width = 900) {
    open(width);
    QTRY_VERIFY(state()->hasData());
  }
  // The index follows the order of tabLabels(): 0 is the requests, 2 all friends, 3 the birthdays
  // and 5 the unfollowed and snoozed. The click needs a screen at rest, which open() has waited
  // for.
  void showTab(int index) {
    QVERIFY(clickItem(shownItem(screen(), "friendsTab-" + QString::number(index))));
  }
  QQuickItem *row(const QString &username) { return shownItem(screen(), "person-" + username); }
  // Waits for the row, which may still be on its way after a tab change, but then looks for the
  // item only once. Null means that either the row never came or the item is not shown in it.
  QQuickItem *inRow(const QString &username, const QString &name) {
    QQuickItem *r = nullptr;
    return QTest::qWaitFor([&] { return (r = row(username)) != nullptr; }) ? shownItem(r, name) : nullptr;
  }

private slots:
  void initTestCase() {
    prepareScreenRun(dir);
    QVERIFY(writeNavHost(dir.filePath("Host.qml")));
  }

  void init() {
    reset();
    server->replyJson("GET", friendsPath, lists());
    // A friend action makes the app ask for the badges again, so that request needs a reply too.
    server->replyJson("GET", "/api/v1/pelora/badges", {{"notices", 0}, {"requests", 2}});
    QVERIFY(loadScreen(QUrl::fromLocalFile(dir.filePath("Host.qml")), 900, 1200));
  }

  void cleanup() { clear(); }

  void labelsAndRows() {
    openLoaded();
    QCOMPARE(state()->tabLabels(), (QStringList{"Friend requests (2)", "People you may know", "All friends (2)",
                                                "🎂 Birthdays", "Requests you sent", "Unfollowed and snoozed"}));
    QVERIFY(shownTexts(row("meena")).contains("2 d"));
    QVERIFY(inRow("meena", "friend-accept") && inRow("meena", "friend-decline"));
    showTab(1);
    QTRY_VERIFY(shownTexts(row("karan")).contains("1 friends in common"));
    QVERIFY(inRow("karan", "friend-add"));
    showTab(2);
    QTRY_VERIFY(shownTexts(row("ravi")).contains("⭐ Close friend · 5 friends in common"));
    // Dev has 0 friends in common, so his row shows the user name where Ravi's shows the count.
    QVERIFY(shownTexts(row("dev")).contains("@dev"));
    QVERIFY(!inRow("dev", "friend-unfriend")); // no friend buttons on this list
    showTab(5);
    QTRY_VERIFY(shownTexts(row("vikram")).contains("💤 Snoozed until 5 Jan"));
    QVERIFY(shownTexts(row("chai")).contains("🙈 Unfollowed"));
  }

  void emptyLabelsAndLists() {
    // An empty object stands for a reply without any lists. The requests label then drops its
    // number altogether, while the friends label keeps "(0)".
    server->replyJson("GET", friendsPath, json::object());
    openLoaded();
    QCOMPARE(state()->tabLabels().first(), QString("Friend requests"));
    QCOMPARE(state()->tabLabels()[2], QString("All friends (0)"));
    QTRY_VERIFY(shownTexts(screen()).contains("No friend requests right now."));
  }

  void confirmKeepsRowUntilReload() {
    openLoaded();
    // The buttons follow the state in this reply: "friends" turns accept and decline into
    // unfriend, though the row stays in the requests list.
    server->replyJson("POST", "/api/v1/pelora/u/meena/friend", {{"state", "friends"}});
    QVERIFY(clickItem(inRow("meena", "friend-accept")));
    QTRY_VERIFY(inRow("meena", "friend-unfriend"));
    QCOMPARE(requestsTo("POST", "/api/v1/pelora/u/meena/friend")[0].json().dump(), json({{"action", "accept"}}).dump());
    QCOMPARE(state()->tabLabels().first(), QString("Friend requests (2)")); // as loaded
    QTRY_COMPARE(server->requestsTo("/api/v1/pelora/badges").size(), 1);
    // Still only the first load: the new button comes from the override and not from fetching the
    // lists again.
    QCOMPARE(requestsTo("GET", friendsPath).size(), 1);
    // The next load forgets the override.
    QCoro::waitFor(state()->reload());
    QTRY_VERIFY(inRow("meena", "friend-accept"));
    QVERIFY(state()->overrides().states.isEmpty());
  }

  void failedActionChangesNothing() {
    openLoaded();
    server->reply("POST", "/api/v1/pelora/u/sanjay/friend", CannedReply::raw(R"({"error":"Try later"})", 500));
    QVERIFY(clickItem(inRow("sanjay", "friend-decline")));
    QTRY_COMPARE(toasts, QStringList{"Try later"});
    QVERIFY(inRow("sanjay", "friend-decline")->isEnabled());
    // An override is only kept for an action that succeeded, so after the refusal the row goes on
    // showing the loaded state.
    QVERIFY(state()->overrides().states.isEmpty());
  }

  void closeStarTwice() {
    openLoaded();
    showTab(2);
    // Both clicks get "close": true back, yet the first has to take the star off and the second
    // put it on again. Ravi is loaded as close, so the requests carry "0" and then "1", worked out
    // from what the app itself holds.
    server->replyJson("POST", "/api/v1/pelora/u/ravi/close", {{"close", true}}); // the reply is not read
    QVERIFY(clickItem(inRow("ravi", "close-ravi")));
    // Waiting for the first toast keeps the second click from coming before the first request is
    // done.
    QTRY_COMPARE(toasts.size(), 1);
    QVERIFY(clickItem(inRow("ravi", "close-ravi")));
    QTRY_COMPARE(toasts.size(), 2);
    QCOMPARE(toasts, (QStringList{"Taken off close friends.", "Added to close friends."}));
    const auto sent = requestsTo("POST", "/api/v1/pelora/u/ravi/close");
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].json().dump(), json({{"on", "0"}}).dump());
    QCOMPARE(sent[1].json().dump(), json({{"on", "1"}}).dump());
  }

  void followAgainKeepsRow() {
    openLoaded();
    showTab(5);
    server->replyJson("POST", "/api/v1/pelora/u/vikram/follow", {{"follow", {{"state", ""}}}});
    QVERIFY(clickItem(inRow("vikram", "followAgain-vikram")));
    // The row stays in the list with a new text and without its button, and the empty toast list
    // below shows that success is not announced separately.
    QTRY_VERIFY(shownTexts(row("vikram")).contains("Following again"));
    QVERIFY(!inRow("vikram", "followAgain-vikram"));
    QCOMPARE(requestsTo("POST", "/api/v1/pelora/u/vikram/follow")[0].json().dump(), json({{"action", "follow"}}).dump());
    QVERIFY(toasts.isEmpty());
  }

  void birthdays() {
    openLoaded();
    showTab(3);
    QTRY_VERIFY(shownItem(screen(), "today-neha"));
    QVERIFY(shownTexts(shownItem(screen(), "today-neha")).contains("🎂 today"));
    // An age of 30 adds "turns 30". Neha's age is 0, so her row just says "today".
    QVERIFY(shownTexts(shownItem(screen(), "today-arjun")).contains("🎂 today · turns 30"));
    QVERIFY(shownItem(shownItem(screen(), "today-neha"), "wish-neha"));
    QVERIFY(shownTexts(shownItem(screen(), "soon-fatima")).contains("14 March"));
  }

  void failedFirstLoadKeepsSpinner() {
    server->reply("GET", friendsPath, CannedReply::raw(R"({"error":"Down for a moment"})", 503));
    // open() and not openLoaded(), which waits for data that a refused first load never brings.
    // With nothing to show, the spinner stays after the toast.
    open();
    QTRY_COMPARE(toasts, QStringList{"Down for a moment"});
    QVERIFY(shownItem(screen(), "loadSpinner"));
  }

  // The two widths lie on either side of the switch: 519 still puts the buttons under the name,
  // 520 is the first width with them at the end of the row.
  void rowLayout_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("under");
    QTest::newRow("519 px: under the name") << 519 << true;
    QTest::newRow("520 px: at the end") << 520 << false;
  }
  void rowLayout() {
    QFETCH(int, width);
    QFETCH(bool, under);
    openLoaded(width);
    QQuickItem *r = nullptr;
    // The row has to span the full window width before positions are read, or they could come from
    // an earlier layout.
    QTRY_VERIFY((r = row("meena")) && r->width() == width);
    QQuickItem *ends = shownItem(r, "personEnds");
    QQuickItem *name = shownItem(r, "personName");
    QTRY_VERIFY(ends && ends->height() > 0);
    // Scene coordinates make the two positions comparable whatever parents the items have.
    const QPointF e = ends->mapToScene({0, 0});
    const QPointF n = name->mapToScene({0, 0});
    // Under the name means both that the buttons start below its lower edge and that they share
    // its left edge. At the end of the row neither may hold, so both checks compare with the same
    // flag.
    QCOMPARE(e.y() > n.y() + name->height(), under);
    QCOMPARE(qFuzzyCompare(e.x(), n.x()), under);
  }
};

QTEST_MAIN(TestFriendsScreen)
#include "tst_friends_screen.moc"
