// The feed against the test server: first page, paging, an empty feed, a failed first
// load, ads mixed in, stale and doubled older pages, the sponsored card's actions, and
// the whole screen drawn offscreen from a page with a post of every kind.
#include "feed_screen.h"
#include "ad_card.h"

#include "pictures.h"
#include "qml_items.h"
#include "qml_warnings.h"
#include "screen_fixture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QSet>
#include <QTest>

#include <functional>

#include <QCoro/QCoroTask>

using nlohmann::json;

namespace {

// Shared by the canned replies and by feedRequests(), so both speak of one path. The query is kept
// apart from it: a first page and an older page are told apart by request.query alone.
const QByteArray feedPath = "/api/v1/pelora/feed";

// Builds a text post with a fixed owner, so posts differ by id and text. An empty text becomes one
// made from the id: post(12) says "Post 12".
json post(int id, const std::string &text = "") {
  return {{"id", id},
          {"owner", {{"username", "ravi"}, {"name", "Ravi Kumar"}}},
          {"text", text.empty() ? "Post " + std::to_string(id) : text},
          {"kind", "text"},
          {"status", "active"},
          {"when", "1 h"}};
}

// Builds an ad whose `after` is the zero-based index of the post it follows: 0 puts it behind the
// first post, 1 behind the second. The picture path is the one init() serves. An empty `city`
// leaves the city paragraph out of the explanation the card gives.
json ad(int id, int after, const std::string &city = "") {
  return {{"id", id},
          {"after", after},
          {"owner", "chaiwala"},
          {"name", "Chai Corner"},
          {"headline", "Two cups for ₹30"},
          {"text", "Next to the bus stop."},
          {"cta", "https://example.org/chai"},
          {"cta_label", "Visit"},
          {"why_city", city},
          {"category_label", "Café"},
          {"verified", true},
          {"media", json::array({{{"url", "/media/ad.png"}, {"video", false}}})}};
}

// Posts with ids first .. first + count - 1.
json posts(int first, int count) {
  // Starts as an array and not as a default json value, which is null: with a count of 0 the page
  // still carries an empty list.
  json list = json::array();
  for (int id = first; id < first + count; ++id)
    list.push_back(post(id));
  return list;
}

// `more` is the cursor the next older request sends back, so page(posts(1, 3), 5) is followed by a
// request with "before=5". The value 0 ends the feed.
json page(json items, qint64 more = 0, json ads = json::array()) {
  return {{"items", std::move(items)}, {"more", more}, {"ads", std::move(ads)}};
}

// What a row of the feed is, as a short text: "p12" for post 12, "a7" for ad 7.
QString rowName(const FeedItem &item) {
  // A row holds either a shared post record or an ad by value. std::get would throw on a third
  // kind of row, so a new alternative in FeedItem needs its own letter here.
  if (const auto *ref = std::get_if<PostRef>(&item))
    return QStringLiteral("p") + QString::number((*ref)->id);
  return QStringLiteral("a") + QString::number(std::get<FeedAd>(item).id);
}

// Turns the whole model into a list of short names, so that one comparison checks which rows there
// are and their order, and a mismatch can be read in the test output.
QStringList rowNames(const QList<FeedItem> &items) {
  QStringList names;
  for (const FeedItem &item : items)
    names << rowName(item);
  return names;
}

// The item named `name` anywhere below `root` in the item tree (delegates, popups).
QQuickItem *findItem(QQuickItem *root, const QString &name) { return root ? itemsNamed(root, name).value(0) : nullptr; }

// Makes the records through the same JSON reader call for ids 1 to `count`, so the mixing test
// needs neither server nor screen. A count of 0 gives an empty list.
QList<PostRef> postRefs(int count) {
  QList<PostRef> list;
  for (int id = 1; id <= count; ++id)
    list << Post::refFromJson(post(id));
  return list;
}

} // namespace

// QObject has to stay the first base, as moc requires. Most slots set the server's reply first and
// load the screen second, because creating the screen already sends the first request; a reply set
// later could miss it.
class TestFeed : public QObject, ScreenFixture {
  Q_OBJECT

  QTemporaryDir dir;

  // The root object exists only once the screen is loaded, and feed() and item() build on the view
  // without a null check. Call them after load(), not before it.
  QQuickItem *screen() { return view->rootObject(); }
  FeedScreenState *feed() { return screen()->property("feedState").value<FeedScreenState *>(); }
  // Below the window's root: the screen and the popups over it.
  QQuickItem *item(const char *name) { return findItem(view->contentItem(), name); }
  QStringList rows() { return rowNames(feed()->items()->items()); }
  QList<RecordedRequest> feedRequests() { return server->requestsTo(feedPath); }

  QStringList toastTexts() { return toasts; }

  // The feed screen, its first load started at creation.
  void load(int width = 900, int height = 800) {
    // QVERIFY returns from this helper only. If the screen fails to load, the test is marked as
    // failed but its caller goes on with the next statement.
    QVERIFY(loadScreen(QUrl("qrc:/Pelora/posts/feed/FeedScreen.qml"), width, height));
  }

  // Waits for the reload flag as well as for the first page, so a test that goes on to call
  // reload() or older() starts with no first load still running.
  void loadAndWait() {
    load();
    QTRY_VERIFY(feed()->loaded());
    QTRY_VERIFY(!feed()->reloading());
  }

  // Replies to the first page with `first` and to "before=<cursor>" with `older`.
  void servePages(const json &first, qint64 cursor, const json &older, int olderDelayMs = 0) {
    // The handler captures by value because it runs long after this call has returned. With cursor
    // 77 the query "before=77" gets `older` after the delay; a request with another query, the
    // plain first page included, gets `first` at once.
    const QByteArray query = "before=" + QByteArray::number(cursor);
    server->route("GET", feedPath, [=](const RecordedRequest &request) {
      CannedReply reply = CannedReply::json(request.query == query ? older : first);
      if (request.query == query)
        reply.delayMs = olderDelayMs;
      return reply;
    });
  }

  // The delegates of the list that are made now, by object type.
  QList<QQuickItem *> delegatesOf(const char *typeName) {
    // QML types get class names such as PostCard_QMLTYPE_5, with a number that varies, so the
    // match is on the prefix up to "_QML". The underscore keeps a longer type name with the same
    // beginning out. Hidden items are skipped, which leaves out cards that are set aside. A list
    // makes cards only for rows within its reach, so callers wait for the count.
    QList<QQuickItem *> found;
    for (QQuickItem *child : allItems(item("feedList")))
      if (QString(child->metaObject()->className()).startsWith(QLatin1String(typeName) + "_QML") && child->isVisible())
        found << child;
    return found;
  }

private slots:
  void initTestCase() {
    // Runs once for the whole class. The recorder put in place here is what fills `launched`,
    // which the link tests compare with the address they expect.
    prepareScreenRun(dir);
    setChannelSend(&recordLaunch);
  }

  void init() {
    // The recorder stays installed between tests, so links noted by an earlier test have to be
    // cleared here. The ad picture is served for each test because ad() always names it.
    launched.clear();
    reset();
    server->reply("GET", "/media/ad.png", CannedReply::raw(pictureBytes({16, 12}, QColor(0x2D, 0xD4, 0xBF)), 200, "image/png"));
  }

  void cleanup() {
    // The view goes first, so the screen's items are gone before the state they use is cleared.
    // The report sheet is emptied here too because tests install lambdas that refer to a local
    // list; this also covers a test that stopped early at a failed check.
    view.reset();
    nav::setReportSheet({});
    clear();
  }

  // In the first row the indexes 0, 0, 7 and -2 meet three posts. 7 is lowered to 2, the last
  // post, so a3 follows p3; -2 is raised to 0, so a4 joins a1 and a2 behind p1. Ads that share a
  // place keep their list order, even when one got there by clamping.
  void mixAdsPlacesEachAdAfterItsPost_data() {
    QTest::addColumn<int>("postCount");
    QTest::addColumn<QList<int>>("afters");
    QTest::addColumn<QStringList>("expected");
    // Ads are numbered 1, 2, … in list order.
    QTest::newRow("clamped both ways, slot order kept")
        << 3 << QList<int>{0, 0, 7, -2} << QStringList{"p1", "a1", "a2", "a4", "p2", "p3", "a3"};
    QTest::newRow("no ads") << 3 << QList<int>{} << QStringList{"p1", "p2", "p3"};
    // With no post to follow, the numbers lose their meaning: the ads come one after another in
    // list order, although 4 is listed before 0.
    QTest::newRow("no posts") << 0 << QList<int>{4, 0} << QStringList{"a1", "a2"};
    QTest::newRow("one post") << 1 << QList<int>{3, -1} << QStringList{"p1", "a1", "a2"};
    QTest::newRow("after the middle post") << 3 << QList<int>{1} << QStringList{"p1", "p2", "a1", "p3"};
  }

  void mixAdsPlacesEachAdAfterItsPost() {
    QFETCH(int, postCount);
    QFETCH(QList<int>, afters);
    QFETCH(QStringList, expected);
    QList<FeedAd> ads;
    for (int i = 0; i < afters.size(); ++i)
      ads << FeedAd::fromJson(ad(i + 1, afters[i]));
    QCOMPARE(rowNames(mixAds(postRefs(postCount), ads)), expected);
  }

  void birthdayLine_data() {
    QTest::addColumn<int>("age");
    QTest::addColumn<QString>("expected");
    // An age of 0 stands for an unknown one and must not read "turns 0"; 1 already gets the second
    // part.
    QTest::newRow("age unknown") << 0 << "today";
    QTest::newRow("one") << 1 << "today · turns 1";
    QTest::newRow("thirty") << 30 << "today · turns 30";
  }

  void birthdayLine() {
    QFETCH(int, age);
    QFETCH(QString, expected);
    Person person;
    person.age = age;
    QCOMPARE(feed_screen::birthdayLine(person), expected);
  }

  void firstPageShowsEverything() {
    // Index 1 is the second post, so the ad numbered 7 is expected between p2 and p3.
    json first = page(posts(1, 3), 0, json::array({ad(7, 1)}));
    first["birthdays_today"] = {{{"username", "arjun"}, {"name", "Arjun Singh"}, {"age", 29}}};
    first["memories"] = 2;
    first["badges"] = {{"notices", 4}, {"requests", 1}};
    first["stories"] = {{{"owner", "meena"}, {"name", "Meena"}, {"unseen", true}}};
    server->replyJson("GET", feedPath, first);
    load();
    // Has to come before the wait for the loaded state, since the spinner is gone once the page is
    // in.
    QVERIFY(item("firstLoadSpinner")->isVisible());
    QTRY_VERIFY(feed()->loaded());

    QCOMPARE(feedRequests().size(), 1);
    QCOMPARE(feedRequests()[0].query, QByteArray()); // the first page has no "before"
    QCOMPARE(rows(), (QStringList{"p1", "p2", "a7", "p3"}));
    // The badge counts go to the app-wide object and not to the feed's state, so other screens can
    // show them too.
    QCOMPARE(pelora->badges(), (Badges{4, 1}));
    QCOMPARE(pelora->memories(), 2);
    QCOMPARE(feed()->stories().size(), 1);
    QVERIFY(!item("firstLoadSpinner")->isVisible());
    QVERIFY(item("feedList")->isVisible());
    QTRY_VERIFY(item("feedList")->property("atYBeginning").toBool()); // the head of the feed is in view
    QTRY_VERIFY(item("birthdaysCard")->isVisible());
    QCOMPARE(findItem(item("birthday-arjun"), "birthdayLine")->property("text").toString(),
             QString("today · turns 29"));
    QVERIFY(item("memoriesCard")->isVisible());
    QVERIFY(!item("welcome")->isVisible());
    QVERIFY(!item("olderButton")->isVisible()); // more = 0: nothing below the posts
    // The list makes its cards some time after the model has its rows, hence the wait. By then the
    // ad's card has been made along with the posts, all four rows being counted here.
    QTRY_COMPARE(delegatesOf("PostCard").size(), 3);
    QCOMPARE(delegatesOf("SponsoredAdCard").size(), 1);
  }

  void reloadWithoutBadgesKeepsTheCounts() {
    json first = page(posts(1, 1));
    first["memories"] = 5;
    server->replyJson("GET", feedPath, first);
    // Set before the load, so the reply meets counts that are not zero. The page has no "badges"
    // at all, and a missing entry must leave 2 and 3 alone, while "memories" is present and is
    // taken over.
    pelora->setBadges(Badges{2, 3}, 0);
    loadAndWait();
    QCOMPARE(pelora->badges(), (Badges{2, 3}));
    QCOMPARE(pelora->memories(), 5);
  }

  void olderPagesAppendAndShiftTheirAds() {
    json first = page(posts(1, 10), 77, json::array({ad(1, 0)}));
    first["birthdays_today"] = {{{"username", "arjun"}, {"name", "Arjun"}}};
    first["memories"] = 1;
    json second = page(posts(11, 10), 0, json::array({ad(2, 2)}));
    // The second page carries values that differ from the first one's on purpose: an empty
    // birthday list, no memories and badges of 9. Had any of them been applied, the checks at the
    // end would see it.
    second["birthdays_today"] = json::array();
    second["memories"] = 0;
    second["badges"] = {{"notices", 9}, {"requests", 9}};
    servePages(first, 77, second);
    loadAndWait();
    QTRY_VERIFY(item("olderButton")->isVisible());

    // Emits the button's signal directly, without a pointer event. That works even on a hidden
    // button, which is why its visibility is checked on its own beforehand.
    QMetaObject::invokeMethod(item("olderButton"), "clicked");
    QTRY_COMPARE(feed()->posts()->size(), 20);
    QCOMPARE(feedRequests().last().query, QByteArray("before=77"));
    const QStringList shown = rows();
    QCOMPARE(shown.indexOf("a2"), shown.indexOf("p13") + 1); // "after" 2 of page two: the 13th post
    QCOMPARE(shown.indexOf("a1"), 1);
    // The ad's index counts from the start of its own page, so it is moved on by the ten posts
    // already there: 2 + 10 = 12, the zero-based place of p13.
    QCOMPARE(feed()->ads()[1].after, 12);
    QCOMPARE(feed()->more(), 0);
    // An older page leaves the birthdays, the memories hint and the badges alone.
    QCOMPARE(feed()->birthdays().size(), 1);
    QCOMPARE(feed()->memories(), 1);
    QCOMPARE(pelora->badges(), Badges{});
    QTRY_VERIFY(!item("olderButton")->isVisible());
    QVERIFY(!item("olderSpinner")->isVisible());
  }

  // The second page's ad has index 0, which becomes 0 + 3 = 3 and puts a2 behind p4. The reload
  // then drops the appended posts and their ad, and sets the cursor back to 5, so the same older
  // page can be asked for again.
  void reloadAfterPagingReplacesEverything() {
    servePages(page(posts(1, 3), 5, json::array({ad(1, 0)})), 5, page(posts(4, 3), 0, json::array({ad(2, 0)})));
    loadAndWait();
    QCoro::waitFor(feed()->older());
    QCOMPARE(rows(), (QStringList{"p1", "a1", "p2", "p3", "p4", "a2", "p5", "p6"}));
    QCoro::waitFor(feed()->reload());
    QCOMPARE(rows(), (QStringList{"p1", "a1", "p2", "p3"}));
    QCOMPARE(feed()->more(), 5);
  }

  void anOlderPageArrivingAfterAReloadIsDropped() {
    servePages(page(posts(1, 3), 5), 5, page(posts(4, 3), 9), 400);
    loadAndWait();
    feed()->requestOlder();
    // Two requests, the first load and the older page, must have reached the server before the
    // reload starts; only then is the older reply surely the one that is overtaken. Its cursor of
    // 9 and posts p4 to p6 would show if it were still applied. Dropping it is silent, so no toast
    // is expected.
    QTRY_COMPARE(feedRequests().size(), 2);
    QVERIFY(feed()->loadingOlder());
    QCoro::waitFor(feed()->reload()); // answers at once, before the older page
    QTRY_VERIFY(!feed()->loadingOlder());
    QCOMPARE(rows(), (QStringList{"p1", "p2", "p3"}));
    QCOMPARE(feed()->more(), 5);
    QVERIFY(toastTexts().isEmpty());
  }

  // Asked for while a reload is on its way, the older page continues the old list: once the
  // reload has replaced that list, the page no longer belongs anywhere.
  void anOlderPageAskedDuringAReloadIsDroppedWhenTheReloadAnswersFirst() {
    server->replyJson("GET", feedPath, page(posts(1, 3), 5));
    loadAndWait();
    server->route("GET", feedPath, [](const RecordedRequest &request) {
      // The reload's page starts at p0, which tells the new list from the old one. The older page
      // would add p4 to p6 and change the cursor to 9.
      CannedReply reply = CannedReply::json(request.query.isEmpty() ? page(posts(0, 4), 5) : page(posts(4, 3), 9));
      reply.delayMs = request.query.isEmpty() ? 150 : 500;
      return reply;
    });
    feed()->requestReload();
    feed()->requestOlder();
    QTRY_COMPARE(feedRequests().size(), 3);
    QTRY_COMPARE(rows(), (QStringList{"p0", "p1", "p2", "p3"}));
    // The rows are already right when the reload answers after 150 ms, but the older reply takes
    // 500 ms. Waiting for the flag and comparing the rows again catches a page that is appended
    // late.
    QTRY_VERIFY(!feed()->loadingOlder());
    QCOMPARE(rows(), (QStringList{"p0", "p1", "p2", "p3"}));
    QCOMPARE(feed()->more(), 5);
  }

  // The guard before a reload starts: an older page asked for before it is dropped even
  // when the reload then fails.
  void anOlderPageAskedBeforeAFailedReloadIsDropped() {
    servePages(page(posts(1, 2), 5), 5, page(posts(3, 2), 0));
    loadAndWait();
    server->route("GET", feedPath, [](const RecordedRequest &request) {
      CannedReply reply = request.query.isEmpty() ? CannedReply::json({{"error", "Busy right now"}}, 503)
                                                  : CannedReply::json(page(posts(3, 2), 0));
      // The failing reload answers after 100 ms and the good older page after 400 ms, so the older
      // page arrives when no reload is running any more. It is still outdated, because starting
      // the reload was enough.
      reply.delayMs = request.query.isEmpty() ? 100 : 400;
      return reply;
    });
    // The order of these two calls is the point of the test: the older page is asked for first,
    // and the reload that follows makes it stale.
    feed()->requestOlder();
    feed()->requestReload();
    QTRY_VERIFY(!feed()->loadingOlder() && !feed()->reloading());
    QTRY_COMPARE(toastTexts(), QStringList{"Busy right now"});
    QCOMPARE(rows(), (QStringList{"p1", "p2"}));
    QCOMPARE(feed()->more(), 5);
  }

  void aSecondOlderTapWhileOneLoadsSendsNothing() {
    servePages(page(posts(1, 3), 5), 5, page(posts(4, 3), 0), 300);
    loadAndWait();
    QTRY_VERIFY(item("olderButton")->isVisible());
    QMetaObject::invokeMethod(item("olderButton"), "clicked");
    QVERIFY(feed()->loadingOlder());
    QTRY_VERIFY(item("olderSpinner")->isVisible());
    QVERIFY(!item("olderButton")->isVisible());
    // Both ways of asking are tried while the first older page is on its way: the request call and
    // the awaited task. Neither may send anything, and the awaited one must still finish.
    feed()->requestOlder();
    QCoro::waitFor(feed()->older());
    QTRY_COMPARE(feed()->posts()->size(), 6);
    // Leaves time for an unwanted request to reach the server. The two expected ones are the first
    // load and a single older page, which makes 3 + 3 = 6 posts.
    QTest::qWait(100);
    QCOMPARE(feedRequests().size(), 2);
    QCOMPARE(feed()->posts()->size(), 6);
  }

  void aFailedOlderPageCanBeAskedForAgain() {
    int olderCalls = 0;
    server->route("GET", feedPath, [&](const RecordedRequest &request) {
      if (request.query.isEmpty())
        return CannedReply::json(page(posts(1, 2), 5));
      // Counts only requests with a query, so the first load does not use up the failure: the
      // first older request gets the 503 and the second gets p3 and p4. The cursor has to survive
      // the failure, or the button would not come back.
      ++olderCalls;
      return olderCalls == 1 ? CannedReply::json({{"error", "Busy right now"}}, 503)
                             : CannedReply::json(page(posts(3, 2), 0));
    });
    loadAndWait();
    QCoro::waitFor(feed()->older());
    QCOMPARE(toastTexts(), QStringList{"Busy right now"});
    QCOMPARE(rows(), (QStringList{"p1", "p2"}));
    QCOMPARE(feed()->more(), 5);
    QTRY_VERIFY(item("olderButton")->isVisible());
    QCoro::waitFor(feed()->older());
    QCOMPARE(rows(), (QStringList{"p1", "p2", "p3", "p4"}));
  }

  void anEmptyFeedWelcomesAndStillShowsItsAds() {
    server->replyJson("GET", feedPath, page(json::array(), 0, json::array({ad(1, 3), ad(2, 0)})));
    loadAndWait();
    // Empty means no posts, not no rows: two ads are still listed here, and the welcome is shown
    // together with them.
    QVERIFY(feed()->empty());
    QTRY_VERIFY(item("welcome")->isVisible());
    QCOMPARE(rows(), (QStringList{"a1", "a2"}));
    QTRY_COMPARE(delegatesOf("SponsoredAdCard").size(), 2);
  }

  void aFailedFirstLoadOffersTryAgain_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("toast");
    QTest::newRow("server error") << 500 << "Feed is resting";
    // A reply the feed cannot read counts as no connection.
    QTest::newRow("unreadable reply") << 200 << "Could not reach the server. Check your internet connection.";
  }

  void aFailedFirstLoadOffersTryAgain() {
    QFETCH(int, status);
    QFETCH(QString, toast);
    // The second case is a successful status with a body of the wrong shape: "ads" is a string. It
    // checks that a page that cannot be read ends in the same failed state as an error status.
    const json bad = status == 200 ? json{{"ads", "not a list"}} : json{{"error", "Feed is resting"}};
    server->replyJson("GET", feedPath, bad, status);
    load();
    QTRY_VERIFY(feed()->failed());
    QTRY_VERIFY(item("failedState")->isVisible());
    QVERIFY(!item("feedList")->isVisible());
    QVERIFY(!item("firstLoadSpinner")->isVisible());
    QTRY_COMPARE(toastTexts(), QStringList{toast});

    // The good reply has to be in place before the button is used. The enabled state is waited for
    // separately, because emitting the signal would work on a disabled button as well.
    server->replyJson("GET", feedPath, page(posts(1, 2)));
    QTRY_VERIFY(item("tryAgain")->isEnabled());
    QMetaObject::invokeMethod(item("tryAgain"), "clicked");
    QTRY_VERIFY(feed()->loaded());
    QVERIFY(!feed()->failed());
    QTRY_VERIFY(item("feedList")->isVisible());
    QVERIFY(!item("failedState")->isVisible());
    QCOMPARE(rows(), (QStringList{"p1", "p2"}));
  }

  void aFailedLaterReloadKeepsThePosts() {
    server->replyJson("GET", feedPath, page(posts(1, 2)));
    loadAndWait();
    server->replyJson("GET", feedPath, {{"error", "Try later"}}, 503);
    // The failed state belongs to a feed that has nothing to show. With posts on screen the error
    // is only a toast, and the list stays visible.
    QCoro::waitFor(feed()->reload());
    QCOMPARE(rows(), (QStringList{"p1", "p2"}));
    QVERIFY(!feed()->failed());
    QVERIFY(item("feedList")->isVisible());
    QCOMPARE(toastTexts(), QStringList{"Try later"});
  }

  void aGonePostLeavesAndTheAdsKeepTheirNumbers() {
    server->replyJson("GET", feedPath, page(posts(1, 4), 0, json::array({ad(1, 2)})));
    loadAndWait();
    QCOMPARE(rows(), (QStringList{"p1", "p2", "p3", "a1", "p4"}));
    // drop() takes a post's id, not its row. The ad keeps index 2, which was p3 among four posts
    // and is p4 once p2 has left, so the ad now stands behind p4.
    feed()->drop(2);
    QCOMPARE(rows(), (QStringList{"p1", "p3", "p4", "a1"}));
  }

  void aRecordGoneElsewhereLeavesTheFeedOnlyWhenItIsTheFeedsOwn() {
    server->replyJson("GET", feedPath, page(posts(1, 3)));
    loadAndWait();
    // A second record with the same id at another address. The hub's signal carries a pointer, and
    // the feed has to compare that pointer and not the id, or a copy in another list would remove
    // its own post.
    const PostRef otherCopy = std::make_shared<Post>(*feed()->posts()->at(0));
    emit RecordHub::instance()->postGone(otherCopy.get()); // another list's copy of p1
    QCOMPARE(rows(), (QStringList{"p1", "p2", "p3"}));
    emit RecordHub::instance()->postGone(feed()->posts()->at(1).get());
    QCOMPARE(rows(), (QStringList{"p1", "p3"}));
  }

  // A card's layer is drawn by an item beside the card; a card the list sets aside for reuse
  // (its post gone) must not leave that picture on screen over the cards that move up.
  void aCardSetAsideLeavesNoPictureOfItselfBehind() {
    server->replyJson("GET", feedPath, page(posts(1, 4)));
    loadAndWait();
    feed()->drop(2);
    QCOMPARE(rows(), (QStringList{"p1", "p3", "p4"}));
    QQuickItem *list = item("feedList");
    // Layer pictures shown whose card is not one of the list's rows.
    const auto strayPictures = [list] {
      QSet<QQuickItem *> rowCards;
      for (int row = 0; row < list->property("count").toInt(); ++row) {
        QQuickItem *card = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, row));
        rowCards.insert(card);
      }
      int stray = 0;
      for (QQuickItem *child : list->property("contentItem").value<QQuickItem *>()->childItems())
        if (child->inherits("QQuickShaderEffectSource") && child->isVisible() &&
            !rowCards.contains(child->property("sourceItem").value<QQuickItem *>()))
          ++stray;
      return stray;
    };
    QTRY_COMPARE(strayPictures(), 0);
    // The count may pass through 0 while the list is still settling, so it has to be 0 again a
    // little later.
    QTest::qWait(100);
    QCOMPARE(strayPictures(), 0);
  }

  // A card may be drawn into one layer of its own, but nothing inside it draws through another
  // (round pictures are cut when decoded): each would be one more texture per row.
  void nothingInACardDrawsThroughALayer() {
    server->replyJson("GET", feedPath, page(posts(1, 3), 0, json::array({ad(31, 0)})));
    loadAndWait();
    QQuickItem *list = item("feedList");
    QTRY_VERIFY(list->property("count").toInt() >= 4);
    // A std::function, because the lambda calls itself. It returns the class names of the items
    // with an enabled layer, so a failure tells which kind of item it was.
    const std::function<QStringList(QQuickItem *)> layered = [&](QQuickItem *at) {
      QStringList found;
      if (at->property("layer").value<QObject *>()->property("enabled").toBool())
        found << QString::fromLatin1(at->metaObject()->className());
      for (QQuickItem *child : at->childItems())
        found << layered(child);
      return found;
    };
    for (int row = 0; row < list->property("count").toInt(); ++row) {
      // Rows beyond the list's reach have no card until scrolled to.
      QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1 /* ListView.Beginning */));
      QQuickItem *card = nullptr;
      QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, row));
      QVERIFY(card);
      QStringList inside;
      // Starts at the card's children, since the card itself is allowed its one layer.
      for (QQuickItem *child : card->childItems())
        inside << layered(child);
      QCOMPARE(inside, QStringList());
    }
  }

  // A card is drawn once into a picture of its own; its round corners still show the page.
  void aCardsCornersShowThePageBehindIt_data() {
    QTest::addColumn<bool>("withAd"); // the ad comes first
    QTest::newRow("post") << false;
    QTest::newRow("ad") << true;
  }
  void aCardsCornersShowThePageBehindIt() {
    QFETCH(bool, withAd);
    const int row = 0;
    server->replyJson("GET", feedPath, page(posts(1, 2), 0, withAd ? json::array({ad(31, 0)}) : json::array()));
    loadAndWait();
    QQuickItem *list = item("feedList");
    QQuickItem *card = nullptr;
    QTRY_VERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, row)) && card);
    QTest::qWait(300);
    // Looks at one pixel near each upper corner, first with the card shown and then with it fully
    // transparent. Equal colours mean that the card paints nothing there. The scene position is
    // used as a pixel position, which holds at a device pixel ratio of 1.
    for (const QPointF at : {QPointF(1, 1), QPointF(card->width() - 2, 1)}) {
      const QPoint corner = card->mapToScene(at).toPoint();
      card->setOpacity(1);
      const QColor drawn = view->grabWindow().pixel(corner);
      card->setOpacity(0);
      const QColor behind = view->grabWindow().pixel(corner);
      QCOMPARE(drawn, behind);
    }
  }

  // A card is drawn into a layer; a picture that arrives after the card was drawn still shows,
  // also in a card set aside and reused (which gets a new layer).
  void aPictureArrivingInACardShows_data() {
    QTest::addColumn<bool>("reused");
    QTest::newRow("card as made") << false;
    QTest::newRow("card reused") << true;
  }
  void aPictureArrivingInACardShows() {
    QFETCH(bool, reused);
    server->replyJson("GET", feedPath, page(posts(1, 2)));
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i)
      server->reply("GET", "/media/face" + QByteArray::number(i) + ".png",
                    CannedReply::raw(pictureBytes({64, 64}, colours[i]), 200, "image/png"));
    loadAndWait();
    QQuickItem *card = nullptr;
    QTRY_VERIFY(QMetaObject::invokeMethod(item("feedList"), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, 0)) && card);
    if (reused) {
      // Switching the property on and off again puts the card through being set aside and taken
      // back, without having to scroll the list until it happens.
      card->setProperty("setAside", true);
      card->setProperty("setAside", false);
    }
    QQuickItem *avatar = findItem(card, "authorAvatar");
    QVERIFY(avatar);
    QTest::qWait(300);
    const QPoint centre = avatar->mapToScene(QPointF(avatar->width() / 2, avatar->height() / 2)).toPoint();
    // Adds up the differences of the three colour channels and allows less than 8, for rounding in
    // scaling and drawing. Red drawn as (252, 2, 1) differs by 3 + 2 + 1 = 6 and passes.
    auto near = [](QColor a, QColor b) {
      return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 8;
    };
    QQuickItem *picture = nullptr;
    for (QQuickItem *child : avatar->childItems())
      if (child->inherits("QQuickImage"))
        picture = child;
    QVERIFY(picture);
    // Three colours in a row on the same card: each must replace the one before, so a layer that
    // is drawn once and then kept would fail at the second at the latest.
    for (int i = 0; i < 3; ++i) {
      avatar->setProperty("url", QString("/media/face%1.png").arg(i));
      QTRY_COMPARE(picture->property("status").toInt(), 1 /* Image.Ready */);
      QTest::qWait(200); // every frame the picture asks for; a grab would draw one more
      QVERIFY(near(view->grabWindow().pixelColor(centre), colours[i]));
    }
  }

  void aReloadKeepsTheRowsOfPostsStillThere() {
    server->replyJson("GET", feedPath, page(posts(1, 3)));
    loadAndWait();
    // The spies start after the first load, so they see only the reload. Going from p1, p2, p3 to
    // p0, p1, p2, p3 must be one insertion and no removal; a model reset would give no insertion
    // signal and fail as well.
    QSignalSpy removed(feed()->items(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(feed()->items(), &QAbstractItemModel::rowsInserted);
    server->replyJson("GET", feedPath, page(posts(0, 4)));
    QCoro::waitFor(feed()->reload());
    QCOMPARE(rows(), (QStringList{"p0", "p1", "p2", "p3"}));
    QCOMPARE(removed.size(), 0);
    QCOMPARE(inserted.size(), 1);
    // The kept rows hold the fresh records.
    QCOMPARE(feed()->items()->items()[1], FeedItem(feed()->posts()->at(1)));
  }

  void theAdCardHidesAtOnceAndTellsTheServer() {
    server->replyJson("GET", feedPath, page(posts(1, 2), 0, json::array({ad(31, 0)})));
    CannedReply slow = CannedReply::json(json::object());
    // The delay keeps the answer away while the next checks run, so they show that the card hides
    // on the tap and not on the reply.
    slow.delayMs = 300;
    server->reply("POST", "/api/v1/ads/31/hide", slow);
    loadAndWait();
    QTRY_COMPARE(delegatesOf("SponsoredAdCard").size(), 1);
    auto *adState = delegatesOf("SponsoredAdCard")[0]->property("adState").value<SponsoredAdCardState *>();
    adState->choose("hide");
    QVERIFY(adState->hidden()); // before the server answered
    QVERIFY(feed()->items()->isHidden(31));
    QVERIFY(item("hiddenNote")->isVisible());
    QVERIFY(!item("adFrame")->isVisible());
    QTRY_COMPARE(server->requestsTo("/api/v1/ads/31/hide").size(), 1);
    const RecordedRequest hide = server->requestsTo("/api/v1/ads/31/hide").value(0);
    QCOMPARE(hide.method, QByteArray("POST"));
    QVERIFY(hide.json() == json::object());
    // The hidden note stays with its ad while the rows around it change.
    feed()->drop(1);
    // The rows were p1, a31, p2 and are p2, a31 after the drop, so the ad is at row 1 both times.
    // The hidden mark goes by the ad's id and not by its row.
    QCOMPARE(feed()->items()->data(feed()->items()->index(1), FeedItemsModel::HiddenRole), QVariant(true));
  }

  // The note lasts until the next successful reload, then an ad the server sends again shows.
  void theHiddenNoteLastsUntilTheNextReload() {
    server->replyJson("GET", feedPath, page(posts(1, 2), 0, json::array({ad(31, 0)})));
    loadAndWait();
    QTRY_COMPARE(delegatesOf("SponsoredAdCard").size(), 1);
    auto *adState = delegatesOf("SponsoredAdCard")[0]->property("adState").value<SponsoredAdCardState *>();
    QCoro::waitFor(adState->hide());
    QVERIFY(item("hiddenNote")->isVisible());
    server->replyJson("GET", feedPath, {{"error", "later"}}, 500);
    QCoro::waitFor(feed()->reload());
    QVERIFY(feed()->items()->isHidden(31)); // a failed reload keeps what is shown
    server->replyJson("GET", feedPath, page(posts(1, 2), 0, json::array({ad(31, 0)})));
    QCoro::waitFor(feed()->reload());
    QVERIFY(!feed()->items()->isHidden(31));
    QTRY_COMPARE(delegatesOf("SponsoredAdCard").size(), 1);
    // Looked up again because the reload may have replaced the card, and the earlier pointer
    // belongs to the card from before it.
    adState = delegatesOf("SponsoredAdCard")[0]->property("adState").value<SponsoredAdCardState *>();
    QVERIFY(!adState->hidden());
    QTRY_VERIFY(item("adFrame")->isVisible());
    QVERIFY(!item("hiddenNote")->isVisible());
  }

  // Through the real items: the ad's "⋯" button, then an entry.
  void adMenuEntriesByClick_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("hide") << "hide";
    QTest::newRow("report") << "report";
    QTest::newRow("why") << "why";
  }
  void adMenuEntriesByClick() {
    QFETCH(QString, value);
    QList<nav::ReportTarget> reported;
    // Stands in for the report sheet: it notes the target and finishes at once, so nothing has to
    // be closed on screen. It writes to the local list, so it must not stay installed after the
    // test.
    nav::setReportSheet([&reported](QObject *, nav::ReportTarget target) -> QCoro::Task<> {
      reported << target;
      co_return;
    });
    server->replyJson("GET", feedPath, page(posts(1, 2), 0, json::array({ad(31, 0)})));
    server->replyJson("POST", "/api/v1/ads/31/hide", json::object());
    loadAndWait();
    QTRY_COMPARE(delegatesOf("SponsoredAdCard").size(), 1);
    // Forgets the requests of the load, so what is found later was caused by the clicks.
    server->clearRequests();
    QVERIFY(clickItem(item("adMenuButton")));
    QQuickItem *entry = nullptr;
    // The entry may not exist until the menu has opened, so each attempt looks it up afresh and
    // the pointer is kept for the click.
    QTRY_VERIFY((entry = item(("adMenu-" + value).toUtf8().constData())) && entry->isVisible());
    QVERIFY(clickItem(entry));
    if (value == "hide") {
      QTRY_COMPARE(server->requestsTo("/api/v1/ads/31/hide").size(), 1);
      QTRY_VERIFY(item("hiddenNote")->isVisible());
    } else if (value == "report") {
      QTRY_COMPARE(reported.size(), 1);
      QCOMPARE(reported[0].targetId, 31);
    } else {
      QTRY_VERIFY(item("whyText") && item("whyText")->isVisible());
    }
    if (value != "hide")
      QVERIFY(server->requestsTo("/api/v1/ads/31/hide").isEmpty());
    nav::setReportSheet({});
  }

  void aFailedHideChangesNothingOnScreen() {
    server->replyJson("GET", feedPath, page(posts(1, 1), 0, json::array({ad(31, 0)})));
    server->replyJson("POST", "/api/v1/ads/31/hide", {{"error", "nope"}}, 500);
    loadAndWait();
    QTRY_COMPARE(delegatesOf("SponsoredAdCard").size(), 1);
    auto *adState = delegatesOf("SponsoredAdCard")[0]->property("adState").value<SponsoredAdCardState *>();
    QCoro::waitFor(adState->hide());
    // The server's 500 does not bring the ad back: the card stays hidden, and no toast tells of
    // the failure.
    QVERIFY(adState->hidden());
    QVERIFY(toastTexts().isEmpty());
  }

  void openingTheAdCountsTheClickAndFollowsItsLink_data() {
    QTest::addColumn<QByteArray>("clickReply");
    QTest::addColumn<int>("clickStatus");
    QTest::addColumn<QString>("opened");
    // The link in the click's reply wins over the ad's own. When the reply has none, or the click
    // fails, the address from ad() is opened, so a failed count never keeps the person from the
    // page.
    QTest::newRow("the reply's link") << QByteArray("{\"url\": \"https://example.org/from-click\"}") << 200
                                      << "https://example.org/from-click";
    QTest::newRow("no link in the reply: the ad's own") << QByteArray("{}") << 200 << "https://example.org/chai";
    QTest::newRow("failed click: the ad's own") << QByteArray("{\"error\": \"x\"}") << 500
                                                << "https://example.org/chai";
  }

  void openingTheAdCountsTheClickAndFollowsItsLink() {
    QFETCH(QByteArray, clickReply);
    QFETCH(int, clickStatus);
    QFETCH(QString, opened);
    server->replyJson("GET", feedPath, page(posts(1, 1), 0, json::array({ad(31, 0)})));
    server->reply("POST", "/api/v1/ads/31/click", CannedReply::raw(clickReply, clickStatus));
    loadAndWait();
    QTRY_COMPARE(delegatesOf("SponsoredAdCard").size(), 1);
    QMetaObject::invokeMethod(item("adCta"), "clicked");
    QTRY_COMPARE(launched, QStringList{opened});
    const RecordedRequest click = server->requestsTo("/api/v1/ads/31/click").value(0);
    QVERIFY((click.json() == json{{"app", "pelora"}}));
    QVERIFY(toastTexts().isEmpty());
  }

  void reportingTheAdOpensTheReportSheet() {
    QList<nav::ReportTarget> reported;
    nav::setReportSheet([&reported](QObject *, nav::ReportTarget target) -> QCoro::Task<> {
      reported << target;
      co_return;
    });
    server->replyJson("GET", feedPath, page(posts(1, 1), 0, json::array({ad(31, 0)})));
    loadAndWait();
    QTRY_COMPARE(delegatesOf("SponsoredAdCard").size(), 1);
    auto *adState = delegatesOf("SponsoredAdCard")[0]->property("adState").value<SponsoredAdCardState *>();
    QCoro::waitFor(adState->report());
    QCOMPARE(reported.size(), 1);
    QCOMPARE(reported[0].kind, QString("ad"));
    QCOMPARE(reported[0].owner, QString("chaiwala"));
    QCOMPARE(reported[0].targetId, 31);
    QCOMPARE(reported[0].src, QString());
    // Reporting and hiding are separate actions: the ad stays visible after the report.
    QVERIFY(!adState->hidden());
  }

  void whyAmISeeingThis_data() {
    QTest::addColumn<QString>("city");
    QTest::addColumn<int>("paragraphs");
    // The city adds one paragraph between the opening one and the last: two without a city, three
    // with "Pune", where the city's text is the second.
    QTest::newRow("no city") << "" << 2;
    QTest::newRow("a city") << "Pune" << 3;
  }

  void whyAmISeeingThis() {
    QFETCH(QString, city);
    QFETCH(int, paragraphs);
    server->replyJson("GET", feedPath, page(posts(1, 1), 0, json::array({ad(31, 0, city.toStdString())})));
    loadAndWait();
    QTRY_COMPARE(delegatesOf("SponsoredAdCard").size(), 1);
    auto *adState = delegatesOf("SponsoredAdCard")[0]->property("adState").value<SponsoredAdCardState *>();
    adState->choose("why");
    QQuickItem *text = nullptr;
    QTRY_VERIFY((text = item("whyText")));
    // The explanation is a single text whose paragraphs are parted by an empty line, so splitting
    // there gives the count.
    const QStringList parts = text->property("text").toString().split("\n\n");
    QCOMPARE(parts.size(), paragraphs);
    QCOMPARE(parts[0], QString("A business paid to show this ad on our apps."));
    if (!city.isEmpty())
      QCOMPARE(parts[1], QString("It is shown to people in Pune."));
    QMetaObject::invokeMethod(item("whyLearnMore"), "clicked");
    QTRY_COMPARE(launched, QStringList{server->base() + "/help/veluna-ads"});
  }

  void adCardTexts() {
    FeedAd shown = FeedAd::fromJson(ad(1, 0));
    QCOMPARE(ad_card::sponsoredLine(shown), QString("📣 Sponsored · Café"));
    // The state object is used here without any QML item, which checks the texts and addresses on
    // their own. The ad's relative picture path has to come out with the server's base in front.
    SponsoredAdCardState adState;
    adState.setAd(QVariant::fromValue(shown));
    QCOMPARE(adState.mediaUrl(), server->base() + "/media/ad.png");
    QCOMPARE(adState.avatarUrl(), QString()); // no picture: the shop sign
    QVERIFY(adState.verified());
    const QVariantList entries = adState.menuEntries();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[0].toMap()["label"].toString(), QString("🙈 Hide this ad"));
    QCOMPARE(entries[1].toMap()["label"].toString(), QString("⚑ Report"));
    QCOMPARE(entries[2].toMap()["label"].toString(), QString("❓ Why am I seeing this?"));
  }

  // The whole screen from a page with a post of each kind, pictures served: no warning
  // while every row is made, scrolled through and made again.
  void aRealPageDrawsWithoutWarnings() {
    QFile file(QFINDTESTDATA("feed_page.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const json fixture = json::parse(file.readAll().toStdString());
    const QByteArray png = pictureBytes({16, 12}, QColor(0x2D, 0xD4, 0xBF));
    // Walks the whole page, through objects and arrays at any depth, and serves the same small
    // picture for each string that starts with "/media/". A new picture in the fixture therefore
    // needs no route of its own. It must run before the load, which starts asking for pictures.
    std::function<void(const json &)> servePictures = [&](const json &value) {
      if (value.is_string() && value.get<std::string>().rfind("/media/", 0) == 0)
        server->reply("GET", QByteArray::fromStdString(value.get<std::string>()), CannedReply::raw(png, 200, "image/png"));
      else if (value.is_structured())
        for (const json &child : value)
          servePictures(child);
    };
    servePictures(fixture);
    server->replyJson("GET", feedPath, fixture);
    load(900, 900);
    QTRY_VERIFY(feed()->loaded());
    // Compares with the fixture's own count, so a post that the reader leaves out is noticed.
    QCOMPARE(feed()->posts()->size(), qsizetype(fixture["items"].size()));
    auto *list = item("feedList");
    // Steps of 600 in a window 900 high overlap, so no row is jumped over. The limit of 40 steps,
    // 24000 in all, ends the loop if the list never reports its end, and the check after it then
    // fails.
    for (int step = 0; step < 40 && !list->property("atYEnd").toBool(); ++step) {
      list->setProperty("contentY", list->property("contentY").toReal() + 600);
      QTest::qWait(20);
    }
    QTRY_VERIFY(list->property("atYEnd").toBool());
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    QTest::qWait(100);
    QVERIFY(item("composerBar")->isVisible());
    QVERIFY(toastTexts().isEmpty());
  }
};

// The test class is declared in a source file, so the moc output has to be included below for its
// slots to be found and run.
QTEST_MAIN(TestFeed)
#include "tst_feed.moc"
