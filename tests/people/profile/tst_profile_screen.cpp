// The profile page offscreen against the test server, opened through nav::openProfile inside
// the root's NavHost: first load and failure, the header by relation, the business box, the
// follow, close-friend and friend actions and what the header shows after each, older posts,
// and the photo grid's columns on either side of 520 px.
#include "profile_screen.h"

#include "qml_items.h"
#include "screen_fixture.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

using nlohmann::json;

namespace {

// The routes that tests register and count for this person start from this path, so the name at
// its end must stay the one that open() passes to nav::openProfile.
const QByteArray ravi = "/api/v1/pelora/u/ravi";

json post(qint64 id) {
  // The text carries the id, so post(3) reads "Post 3" and can be told apart from the first two.
  return {{"id", id}, {"owner", {{"username", "ravi"}, {"name", "Ravi Kumar"}}}, {"text", "Post " + std::to_string(id)},
          {"kind", "text"}, {"reactions", {{"total", 0}, {"top", json::array()}, {"mine", ""}}}};
}

// Builds a whole profile reply in which the argument sets nothing but the viewer's relation:
// "none", "friends" or "me" in these tests. Everything else stays equal, so a difference on the
// page comes from the relation. The value 0 in "more" means that nothing older is left to fetch.
json profile(const char *state = "none") {
  return {{"person", {{"username", "ravi"}, {"name", "Ravi Kumar"}, {"avatar", ""}}},
          {"state", state},
          {"posts", json::array({post(1), post(2)})},
          {"more", 0},
          {"friend_count", 148},
          {"mutual", 3},
          {"about", {{"bio", "Chai person"}, {"work", "Designer"}, {"city", "Pune"}, {"cover", ""}}},
          {"friends", json::array({{{"username", "meena"}, {"name", "Meena Iyer"}}})},
          {"photos", json::array({{{"url", "/p/1.png"}, {"post_id", 1}},
                                  {{"url", "/p/2.png"}, {"post_id", 2}},
                                  {{"url", "/v/3.mp4"}, {"post_id", 3}, {"video", true}},
                                  {{"url", "/p/4.png"}, {"post_id", 4}},
                                  {{"url", "/p/5.png"}, {"post_id", 5}}})},
          {"life", json::array({{{"id", 9}, {"emoji", "💼"}, {"title", "New job"}, {"day", "2024"}, {"place", "Pune"}}})},
          {"follow", {{"state", ""}, {"until", ""}}},
          {"close", false}};
}

} // namespace

// init() loads the host alone and leaves the profile unopened, so a test can still replace the
// profile reply before it calls open() or openLoaded(). The helpers look items up anew at each
// call and keep no pointers, because a page may be closed or rebuilt between two steps.
class TestProfileScreen : public QObject, ScreenFixture {
  Q_OBJECT

  QTemporaryDir dir;

  // The confirm dialog is searched from here and not from page(), as it need not lie under the
  // page that asked.
  QQuickItem *root() const { return view->contentItem(); }
  // Null means either that the stack is still sliding or that another page is on top.
  // QTRY_VERIFY(page()) therefore waits for a page that has come to rest, which clicks at scene
  // positions need, while !page() already holds once the page starts to slide away.
  QQuickItem *page() const {
    QQuickItem *stack = view->rootObject()->findChild<QQuickItem *>("navStack");
    QQuickItem *top = stack && !stack->property("busy").toBool() // a page sliding in is not where it will be
        ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
    return top && top->objectName() == QLatin1String("profileScreen") ? top : nullptr;
  }
  // Uses page() without a null check, so it needs a settled page: call it after open() has
  // returned.
  ProfileScreenState *state() const { return page()->property("profileState").value<ProfileScreenState *>(); }

  // The view is resized before the push, so the page is laid out at the width under test from the
  // start; photoColumns() needs this for 519 and 520. A QTRY macro that fails here returns from
  // this helper alone, and the test body goes on.
  void open(int width = 900) {
    view->resize(width, 1400);
    nav::openProfile(view->rootObject(), "ravi");
    QTRY_VERIFY(page());
  }
  // For tests that need the first reply to succeed. failedFirstLoad() calls open() instead,
  // because there it waits for failed().
  void openLoaded(int width = 900) {
    open(width);
    QTRY_VERIFY(state()->hasData());
  }
  QStringList texts() { return shownTexts(page()); }
  void answerConfirm(bool yes) {
    QQuickItem *button = nullptr;
    // The assignment runs again at each retry, so button ends up holding the item that was found
    // last. The inner parentheses turn the assignment into the value that the macro checks.
    QTRY_VERIFY((button = shownItem(root(), yes ? "confirmAction" : "confirmCancel")));
    QVERIFY(clickItem(button));
    QTRY_VERIFY(!shownItem(root(), "confirmAction")); // gone, so a later question is a new dialog
  }

private slots:
  void initTestCase() {
    prepareScreenRun(dir);
    // Written once for the run; init() then loads the same file afresh for each test.
    QVERIFY(writeNavHost(dir.filePath("Host.qml")));
  }

  void init() {
    reset();
    server->replyJson("GET", ravi, profile());
    // friendActionReloadsOnlyAroundFriends() counts the requests that this reply answers.
    server->replyJson("GET", "/api/v1/pelora/badges", {{"notices", 0}, {"requests", 1}});
    QVERIFY(loadScreen(QUrl::fromLocalFile(dir.filePath("Host.qml")), 900, 1400));
  }

  void cleanup() { clear(); }

  void firstLoad() {
    openLoaded();
    // Fails if opening the page fetches the profile twice.
    QCOMPARE(requestsTo("GET", ravi).size(), 1);
    const QStringList shown = texts();
    QVERIFY(shown.contains("Ravi Kumar"));
    // Joined from the user name, friend_count 148 and mutual 3 of the reply.
    QVERIFY(shown.contains("@ravi · 148 friends · 3 in common"));
    QVERIFY(shown.contains("Chai person"));
    QVERIFY(shownItem(page(), "friend-add"));
    QVERIFY(shownItem(page(), "profileMessage"));
    // The relation is "none", the follow state is empty and the reply has no "biz", so what
    // belongs to friends, to a muted person, to the owner and to a business must all be absent.
    QVERIFY(!shownItem(page(), "profile-close"));
    QVERIFY(!shownItem(page(), "followAgain"));
    QVERIFY(!shownItem(page(), "editProfile"));
    QVERIFY(!shownItem(page(), "bizRow"));
    // Four tabs for a stranger, the posts listed.
    QCOMPARE(state()->tabs(), (QStringList{"Posts", "About", "Friends", "Photos"}));
    QTRY_VERIFY(shownItem(page(), "postCard"));
    QVERIFY(!shownItem(page(), "olderButton"));
  }

  void failedFirstLoad_data() {
    QTest::addColumn<int>("status");
    QTest::newRow("not found") << 404;
    QTest::newRow("server error") << 500;
  }
  void failedFirstLoad() {
    QFETCH(int, status);
    // Takes the place of the good reply from init(). Both statuses must lead to the same sentence
    // on the page.
    server->reply("GET", ravi, CannedReply::raw(R"({"error":"Gone"})", status));
    open();
    QTRY_VERIFY(state()->failed());
    QTRY_VERIFY(shownItem(page(), "notFound"));
    QVERIFY(texts().contains("This person cannot be found."));
    QVERIFY(!shownItem(page(), "loadSpinner"));
    // A toast could come a moment after the page has changed, so it gets 50 ms before its absence
    // is checked.
    QTest::qWait(50);
    QVERIFY(toasts.isEmpty());
  }

  void laterFailureKeepsProfile() {
    openLoaded();
    server->reply("GET", ravi, CannedReply::raw("{}", 503));
    // Waiting for reload() to end means that the 503 has been dealt with before hasData() is read;
    // otherwise the check could pass too early.
    QCoro::waitFor(state()->reload());
    QVERIFY(state()->hasData());
    QVERIFY(!shownItem(page(), "notFound"));
    QVERIFY(toasts.isEmpty());
  }

  void ownProfile() {
    json me = profile("me");
    server->replyJson("GET", ravi, me);
    openLoaded();
    QVERIFY(shownItem(page(), "editProfile"));
    QVERIFY(shownItem(page(), "addLife"));
    QVERIFY(!shownItem(page(), "profileMenu"));
    QVERIFY(!shownItem(page(), "profileMessage"));
    // One more than the four tabs a stranger gets. The extra one has index 4 and holds the life
    // events.
    QCOMPARE(state()->tabs().size(), 5);
    QVERIFY(shownItem(page(), "composerCard"));
    state()->setTab(4);
    QTRY_VERIFY(shownItem(page(), "life-9"));
    // The day and the place of life entry 9, joined by a dot.
    QVERIFY(texts().contains("2024 · 📍 Pune"));
    QVERIFY(shownItem(page(), "deleteLife"));
  }

  void businessBox() {
    json biz = profile();
    biz["biz"] = {{"username", "ravi"}, {"name", "Chai Corner"}, {"category_label", ""}, {"city", "Pune"},
                  {"phone", "9800000000"}, {"verified", true}};
    server->replyJson("GET", ravi, biz);
    openLoaded();
    QTRY_VERIFY(shownItem(page(), "bizRow"));
    QCOMPARE(shownItem(page(), "bizName")->property("text").toString(), QString("🏪 Chai Corner"));
    QCOMPARE(shownItem(page(), "bizVerified")->property("text").toString(), QString("  ✔ Verified business"));
    // category_label is empty, so the separator and the city are what remains of the line.
    QCOMPARE(shownItem(page(), "bizSecondLine")->property("text").toString(), QString(" · Pune"));
    // The record has a phone number but neither a shop nor a website, and the buttons follow what
    // is there.
    QVERIFY(shownItem(page(), "biz-call") && shownItem(page(), "biz-message"));
    QVERIFY(!shownItem(page(), "biz-shop") && !shownItem(page(), "biz-website"));
  }

  void followActions_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("until");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("button");
    QTest::newRow("snooze") << "snooze" << "snoozed" << "5 Jan" << "Snoozed for 30 days." << "💤 Follow again (5 Jan)";
    // With an empty "until" the button's text has no date in brackets.
    QTest::newRow("unfollow") << "unfollow" << "unfollowed" << "" << "Unfollowed. You stay friends." << "🙈 Follow again";
  }
  void followActions() {
    QFETCH(QString, action);
    QFETCH(QString, state);
    QFETCH(QString, until);
    QFETCH(QString, toast);
    QFETCH(QString, button);
    openLoaded();
    // The page must take the new state from this reply: the date "5 Jan" that the button shows
    // appears nowhere in the request.
    server->replyJson("POST", ravi + "/follow", {{"follow", {{"state", state.toStdString()}, {"until", until.toStdString()}}}});
    // this-> is needed because the fetched column named state hides the method.
    QCoro::waitFor(this->state()->choose(action));
    const auto sent = requestsTo("POST", ravi + "/follow");
    QCOMPARE(sent.size(), 1);
    // Comparing the dumped text covers the whole body, so an additional field would fail too.
    QCOMPARE(sent[0].json().dump(), json({{"action", action.toStdString()}}).dump());
    QTRY_VERIFY(shownItem(page(), "followAgain"));
    QCOMPARE(shownItem(page(), "followAgain")->property("text").toString(), button);
    QCOMPARE(toasts, QStringList{toast});
    // While muted the menu offers only report and block.
    QCOMPARE(this->state()->menuEntries().size(), 2);
    // Following again takes the button away; nothing is reloaded.
    server->replyJson("POST", ravi + "/follow", {{"follow", {{"state", ""}, {"until", ""}}}});
    QVERIFY(clickItem(shownItem(page(), "followAgain")));
    QTRY_VERIFY(!shownItem(page(), "followAgain"));
    QCOMPARE(this->state()->menuEntries().size(), 4);
    // Still the one request of the first load: neither muting nor following again fetched the
    // profile.
    QCOMPARE(requestsTo("GET", ravi).size(), 1);
  }

  void closeFriendToggle() {
    server->replyJson("GET", ravi, profile("friends"));
    openLoaded();
    QTRY_VERIFY(shownItem(page(), "profile-close"));
    QCOMPARE(shownItem(page(), "profile-close")->property("text").toString(), QString("Add to close friends"));
    server->replyJson("POST", ravi + "/close", {{"close", true}});
    QVERIFY(clickItem(shownItem(page(), "profile-close")));
    QTRY_COMPARE(shownItem(page(), "profile-close")->property("text").toString(), QString("Close friend"));
    // The request carries the text "1", while the reply answers with a boolean.
    QCOMPARE(requestsTo("POST", ravi + "/close")[0].json().dump(), json({{"on", "1"}}).dump());
    QCOMPARE(toasts, QStringList{"Added to close friends."});
  }

  void friendActionReloadsOnlyAroundFriends() {
    openLoaded();
    server->replyJson("POST", ravi + "/friend", {{"state", "sent"}});
    QVERIFY(clickItem(shownItem(page(), "friend-add")));
    QTRY_VERIFY(shownItem(page(), "friend-cancel"));
    QCOMPARE(requestsTo("POST", ravi + "/friend")[0].json().dump(), json({{"action", "add"}}).dump());
    QTRY_COMPARE(server->requestsTo("/api/v1/pelora/badges").size(), 1); // the request badge follows
    // Gives an unwanted reload time to reach the server before the requests are counted.
    QTest::qWait(100);
    QCOMPARE(requestsTo("GET", ravi).size(), 1); // "sent" changes the header only
  }

  void unfriendDropsLifeTab() {
    server->replyJson("GET", ravi, profile("friends"));
    openLoaded();
    state()->setTab(4);
    QTRY_VERIFY(shownItem(page(), "life-9"));
    // Cancelling the question sends nothing.
    QVERIFY(clickItem(shownItem(page(), "friend-unfriend")));
    answerConfirm(false);
    // A request sent in spite of the cancel would need a moment to arrive.
    QTest::qWait(50);
    QVERIFY(requestsTo("POST", ravi + "/friend").isEmpty());
    // Both replies must be in place before the click, because the reload follows the friend action
    // without a further step by the test.
    server->replyJson("POST", ravi + "/friend", {{"state", "none"}});
    server->replyJson("GET", ravi, profile("none"));
    QVERIFY(clickItem(shownItem(page(), "friend-unfriend")));
    answerConfirm(true);
    QTRY_COMPARE(state()->relation(), QString("none"));
    // Someone who is not a friend has four tabs, so index 4 no longer exists and the selection
    // goes back to the first. It is compared without a retry, so it has to change together with
    // the relation and not with the later reload.
    QCOMPARE(state()->tab(), 0);
    QTRY_COMPARE(requestsTo("GET", ravi).size(), 2); // the loaded relation was "friends"
    QTRY_VERIFY(shownItem(page(), "friend-add"));
  }

  void olderPosts() {
    json first = profile();
    // This value comes back as the "before" of the next request, and the older button appears
    // because it is not 0.
    first["more"] = 77;
    server->replyJson("GET", ravi, first);
    openLoaded();
    QTRY_VERIFY(shownItem(page(), "olderButton"));
    json older = profile();
    older["posts"] = json::array({post(3)});
    older["more"] = 0;
    CannedReply slow = CannedReply::json(older);
    // Keeps the first request open long enough for the second call to find it under way.
    slow.delayMs = 300;
    // The handler reads slow and first by reference, so both have to outlive the requests made in
    // this test.
    server->route("GET", ravi, [&](const RecordedRequest &r) {
      return r.query.contains("before=77") ? slow : CannedReply::json(first);
    });
    state()->requestOlder();
    state()->requestOlder(); // a second press while one is on its way sends nothing
    // Two posts of the first page and one older post.
    QTRY_COMPARE(state()->shown().size(), 3);
    QCOMPARE(requestsTo("GET", ravi).size(), 2);
    QCOMPARE(requestsTo("GET", ravi).last().query, QByteArray("before=77"));
    QTRY_VERIFY(!shownItem(page(), "olderButton"));
  }

  void photoColumns_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("519 px") << 519 << 3;
    QTest::newRow("520 px") << 520 << 4;
  }
  void photoColumns() {
    QFETCH(int, width);
    QFETCH(int, columns);
    openLoaded(width);
    // Tabs count from 0 in the order Posts, About, Friends, Photos.
    state()->setTab(3);
    QQuickItem *grid = nullptr;
    QTRY_VERIFY((grid = shownItem(page(), "photoGrid")));
    QCOMPARE(grid->property("columns").toInt(), columns);
    // The fourth tile starts the second row only with 3 columns.
    QQuickItem *first = shownItem(page(), "photo-1");
    QQuickItem *fourth = shownItem(page(), "photo-4");
    // Before the grid has given the tiles a width, their y values say nothing about rows.
    QTRY_VERIFY(first && fourth && first->width() > 0);
    QCOMPARE(fourth->y() > first->y(), columns == 3);
  }

  void friendsTabByRelation() {
    openLoaded();
    state()->setTab(2);
    QTRY_VERIFY(shownItem(page(), "friendsLocked"));
    QVERIFY(texts().contains("Only friends can see the friends list."));
    server->replyJson("GET", ravi, profile("friends"));
    // The page stays open on the same tab, so the list has to take the place of the locked note by
    // the reload alone.
    QCoro::waitFor(state()->reload());
    QTRY_VERIFY(shownItem(page(), "person-meena"));
    QVERIFY(shownTexts(shownItem(page(), "person-meena")).contains("@meena"));
    QVERIFY(!shownItem(shownItem(page(), "person-meena"), "friend-add")); // no buttons there
  }

  void blockClosesPage() {
    openLoaded();
    server->replyJson("POST", ravi + "/block", {{"blocked", true}});
    // requestChoose() comes back at once. Waiting here for choose() to end would block the test,
    // since the question is answered by the next statement.
    state()->requestChoose("block");
    answerConfirm(true);
    QTRY_VERIFY(!page());
    QCOMPARE(requestsTo("POST", ravi + "/block").size(), 1);
    QCOMPARE(toasts, QStringList{"Blocked. You will not see each other in Pelora and Glimvo."});
  }

  void encodedUserName() {
    // The blank must be sent as %20 and the slash as %2F. A plain slash would make two path
    // segments of the one name, and this reply would not match the request.
    server->replyJson("GET", "/api/v1/pelora/u/a%20b%2Fc", profile());
    view->resize(900, 1400);
    nav::openProfile(view->rootObject(), "a b/c");
    QTRY_VERIFY(page());
    QTRY_VERIFY(state()->hasData());
  }
};

QTEST_MAIN(TestProfileScreen)
#include "tst_profile_screen.moc"
