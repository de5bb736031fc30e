// The notifications tab, the reactions list, saved posts and memories against the test
// server, each screen loaded offscreen with QML warnings failing the test: first load,
// empty and failed loads, what each action sends and shows, the saved list's one older
// page at a time and its stale pages.
#include "memories_screen.h"
#include "notifications_screen.h"
#include "reactions_screen.h"
#include "saved_screen.h"
#include "post_card.h"

#include "qml_items.h"
#include "qml_load.h"
#include "qml_warnings.h"
#include "screen_fixture.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <memory>

using nlohmann::json;

namespace {

const QByteArray noticesPath = "/api/v1/pelora/notifications";
const QByteArray badgesPath = "/api/v1/pelora/badges";
const QByteArray savedPath = "/api/v1/pelora/saved";
const QByteArray memoriesPath = "/api/v1/pelora/memories";
const QByteArray metaPath = "/api/v1/pelora/meta";
// The text expected when a load fails without an error message from the server, even if a reply
// with status 200 did arrive.
const QString noConnection = "Could not reach the server. Check your internet connection.";

// An empty kind leaves the key out altogether, so the record is that of a plain person and not of
// one with a blank reaction.
json person(const std::string &username, const std::string &name, const std::string &kind = "") {
  json p{{"username", username}, {"name", name}, {"avatar", ""}};
  if (!kind.empty())
    p["kind"] = kind;
  return p;
}

// The extra fields win over the defaults: notice("react", {{"text", "Saved"}}) keeps the actor and
// the time but replaces the text. An extra "kind" replaces the first argument in the same way.
json notice(const std::string &kind, json extra = json::object()) {
  json n{{"actor", person("ravi", "Ravi Kumar")}, {"kind", kind}, {"text", "reacted to your post."}, {"when", "5 min"}};
  n.update(extra);
  return n;
}

// Every post has the same owner, ravi, so the tests that snooze from a card prepare their reply
// under that user's path.
json post(int id, int yearsAgo = 0) {
  return {{"id", id},
          {"owner", person("ravi", "Ravi Kumar")},
          {"text", "Post " + std::to_string(id)},
          {"kind", "text"},
          {"status", "active"},
          {"when", "1 h"},
          {"years_ago", yearsAgo}};
}

// `more` is the cursor of the next older page. With 55 the screen offers older posts and asks for
// them with "before=55"; with 0 there is nothing older.
json page(const std::vector<int> &ids, qint64 more = 0) {
  json items = json::array();
  for (int id : ids)
    items.push_back(post(id));
  return {{"items", items}, {"more", more}};
}

// The order here, like before love, differs on purpose from the order of the people in the chip
// tests, so a chip row sorted by this record would fail them. The kind "yay" is absent, which the
// fallback emoji test needs.
json metaRecord() {
  return {{"reactions", json::array({{{"key", "like"}, {"label", "Like"}, {"emoji", "👍"}},
                                     {{"key", "love"}, {"label", "Love"}, {"emoji", "❤️"}},
                                     {{"key", "haha"}, {"label", "Haha"}, {"emoji", "😂"}}})}};
}

// A reply whose post cannot be read: the screen sees a failure that is not the server's.
json unreadable() { return {{"items", json::array({{{"id", 1}, {"owner", "not an object"}}})}}; }

// The columns and rows of a failed load: the server says why, or the reply cannot be read.
void failureRows(const json &unreadableReply) {
  // A test that uses these rows must fetch the columns by exactly these names and types. The
  // unreadable body is passed in because notices and posts break on different fields, while the
  // server error row is the same for all screens.
  QTest::addColumn<json>("reply");
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("message");
  QTest::newRow("server error") << json{{"error", "Server is busy"}} << 503 << "Server is busy";
  QTest::newRow("unreadable") << unreadableReply << 200 << noConnection;
}

bool showsText(QQuickItem *root, const QString &text) { return shownTexts(root).contains(text); }

// Reduces posts to their ids, keeping order and duplicates, so a test can compare a whole list in
// one line.
QList<qint64> idsOf(const QList<PostRef> &posts) {
  QList<qint64> ids;
  for (const PostRef &p : posts)
    ids << p->id;
  return ids;
}

// The delegate of each row of the named list view, in row order. Rows that were removed
// leave their delegates in the view's pool (still "visible"), so only the rows count.
QList<QQuickItem *> rowItems(QQuickItem *root, const QString &viewName) {
  // A view that is not shown gives an empty list. A row far outside the visible area may have no
  // delegate and is skipped, so the result can be shorter than the view's count, and tests compare
  // its size only for short lists.
  QList<QQuickItem *> rows;
  QQuickItem *view = shownItem(root, viewName);
  for (int row = 0; view && row < view->property("count").toInt(); ++row) {
    QQuickItem *delegate = nullptr;
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, delegate), Q_ARG(int, row));
    if (delegate)
      rows << delegate;
  }
  return rows;
}

// The first item named `name` in each row.
QList<QQuickItem *> inRows(QQuickItem *root, const QString &viewName, const QString &name) {
  // A row without such an item adds nothing, so an index into the result matches the row number
  // only when every row has one. The break keeps a row from counting twice.
  QList<QQuickItem *> found;
  for (QQuickItem *row : rowItems(root, viewName))
    for (QQuickItem *item : allItems(row))
      if (item->objectName() == name) {
        found << item;
        break;
      }
  return found;
}

// The posts of the rows' cards of a saved or memories list.
QList<qint64> cardIds(QQuickItem *root) {
  // The ids come from the card delegates and not from the screen's state, so they show what the
  // view has really built. They may lag behind the state, which is why tests wait for them with
  // QTRY_COMPARE.
  QList<qint64> ids;
  const QString view = shownItem(root, "savedListView") ? "savedListView" : "memoriesListView";
  for (QQuickItem *card : inRows(root, view, "postCard"))
    ids << card->property("cardState").value<PostCardState *>()->postId();
  return ids;
}

// Finds the card by its post and returns the first one in item order when a post is listed twice.
// It gives null when no card shows the post, and the tests use the result directly, so they wait
// for cardIds() first.
PostCardState *cardOf(QQuickItem *root, qint64 postId) {
  for (QQuickItem *item : allItems(root))
    if (auto *card = item->property("cardState").value<PostCardState *>(); card && card->postId() == postId)
      return card;
  return nullptr;
}

// A screen that a helper asked to open: its name and what it was given.
struct Opened {
  QString screen;
  QVariantMap properties;
  bool built = true; // its own file, not the placeholder page of a screen not built yet
};

// The run every test class shares: the screen fixture and a stand-in for the root's host that
// records opened screens.
class Harness : public ScreenFixture {
public:
  QList<Opened> opened;

  // Run before each test function. The fixture is reset first, then the recorder is attached to
  // the shared Nav object, so a screen opened by one test is not counted in the next.
  void start() {
    reset();
    opened.clear();
    Nav *hub = Nav::instance();
    // Each push is recorded and then answered at once with an empty value, as if the opened screen
    // had closed without a result. No second screen is loaded, so the tested one stays in the
    // view.
    links << QObject::connect(hub, &Nav::pushRequested,
                              [this](int request, const QUrl &page, const QVariantMap &properties, bool) {
                                opened << openedFrom(page, properties);
                                Nav::instance()->answer(request, QVariant());
                              });
  }

  // The view goes first, so the screen is destroyed while the fixture's objects still exist. The
  // links must be cut because Nav outlives the test and the lambda holds a pointer to this
  // harness.
  void stop() {
    view.reset();
    for (const auto &link : links)
      QObject::disconnect(link);
    links.clear();
    clear();
  }

  // Gives null when the window cannot be opened, and the show() helpers check for that.
  QQuickItem *load(const QByteArray &qml) { return openView(760, 1000) ? loadQmlItem(view.get(), qml) : nullptr; }

  // A failing QVERIFY returns from this helper only. The test is marked as failed, but its next
  // lines still run.
  void click(QQuickItem *item) { QVERIFY(clickItem(item)); }

  // Counts what the server has recorded so far. The cast to int lets QCOMPARE take a plain number,
  // since it needs the same type on both sides.
  int requestsTo(const QByteArray &path) const { return int(server->requestsTo(path).size()); }

private:
  // A screen that exists is its file; one that does not yet is the placeholder page naming it.
  static Opened openedFrom(const QUrl &page, const QVariantMap &properties) {
    // The placeholder carries the wanted screen's name and its properties nested inside its own,
    // so both are unwrapped. Otherwise "PostScreen.qml" loses its last four characters and becomes
    // "PostScreen". Tests can then compare names the same way in both cases.
    if (page.fileName() == QLatin1String("PlaceholderPage.qml"))
      return {properties.value("screen").toString(), properties.value("properties").toMap(), false};
    return {page.fileName().chopped(4), properties};
  }

  QList<QMetaObject::Connection> links;
};

} // namespace

// ---------------------------------------------------------------------------------------

class TestNotifications : public QObject {
  Q_OBJECT
  Harness h;
  // Becomes null by itself when the view deletes the item in stop(), or when a test deletes it by
  // hand.
  QPointer<QQuickItem> screen;

  // The state is read from the screen's own property, so this may be called only while the screen
  // exists.
  NotificationsScreenState *notices() {
    return screen->property("noticesState").value<NotificationsScreenState *>();
  }

  void show() {
    screen = h.load("NotificationsScreen { anchors.fill: parent }");
    QVERIFY(screen);
  }

  // Sets the reply for later requests. A delay holds the answer back long enough for a test to
  // look at the screen while the load is still running.
  void replyNotices(const json &items, int delayMs = 0) {
    CannedReply reply = CannedReply::json({{"items", items}});
    reply.delayMs = delayMs;
    h.server->reply("GET", noticesPath, reply);
  }

private slots:
  void init() {
    // A successful load of the notices is followed by a request for the badges, so every test
    // needs an answer ready for it. The 2 is the count the tests later expect in the badges.
    h.start();
    h.server->replyJson("GET", badgesPath, {{"notices", 2}, {"requests", 1}});
  }
  void cleanup() { h.stop(); }

  // The name is always bold, the group follows a dot only when there is one, and markup in any of
  // the three parts must come out as text: "A<B" becomes "A&lt;B". The last row checks that the
  // server's phrase is translated while the name is left alone.
  void titleHtml_data() {
    QTest::addColumn<json>("fields");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no group") << json::object() << "en"
                              << "<span style=\"font-weight:800\">Ravi Kumar</span> reacted to your post.";
    QTest::newRow("group") << json{{"group", "Pune Food Walks"}} << "en"
                           << "<span style=\"font-weight:800\">Ravi Kumar</span> reacted to your post."
                              " · <b>Pune Food Walks</b>";
    QTest::newRow("escaped") << json{{"actor", person("eve", "<i>Eve</i>")}, {"text", "said <b>hi</b> & left"},
                                     {"group", "A<B"}}
                             << "en"
                             << "<span style=\"font-weight:800\">&lt;i&gt;Eve&lt;/i&gt;</span> said &lt;b&gt;hi&lt;/b&gt;"
                                " &amp; left · <b>A&lt;B</b>";
    QTest::newRow("translated") << json{{"text", "Saved"}} << "hi"
                                << "<span style=\"font-weight:800\">Ravi Kumar</span> " + i18n::translate("hi", "Saved");
  }

  // Calls the function directly without a screen. The language is set before the title is built
  // because the text is translated at that moment.
  void titleHtml() {
    QFETCH(json, fields);
    QFETCH(QString, lang);
    QFETCH(QString, expected);
    i18n::setLang(lang);
    QCOMPARE(notifications_screen::titleHtml(Notice::fromJson(notice("comment", fields))), expected);
  }

  void firstLoadShowsRowsAndRefreshesBadges() {
    // The 300 ms leave time to see the first load spinner before the reply arrives.
    replyNotices(json::array({notice("react", {{"read", false}, {"post_id", 117}}),
                              notice("group_post", {{"read", true}, {"group", "Pune Food Walks"}})}),
                 300);
    show();
    QVERIFY(shownItem(screen, "firstLoadSpinner"));
    QTRY_VERIFY(notices()->loaded());
    QVERIFY(!shownItem(screen, "firstLoadSpinner"));
    QTRY_COMPARE(rowItems(screen, "noticeListView").size(), 2);
    const auto rows = rowItems(screen, "noticeListView");
    QCOMPARE(rows[0]->property("title").toString(), notifications_screen::titleHtml(notices()->notices()->at(0)));
    QVERIFY(rows[1]->property("title").toString().endsWith(" · <b>Pune Food Walks</b>"));
    // Unread rows are tinted with the accent at 7 %, read ones not at all.
    const QColor unread = rows[0]->property("background").value<QQuickItem *>()->property("color").value<QColor>();
    const QColor read = rows[1]->property("background").value<QQuickItem *>()->property("color").value<QColor>();
    QCOMPARE(unread.rgb(), QColor(0x2D, 0xD4, 0xBF).rgb());
    // The alpha is compared with a tolerance because a colour stores it in rounded steps; in 8
    // bits, 7 % is 18/255, about 0.0706.
    QVERIFY(qAbs(unread.alphaF() - 0.07) < 0.01);
    QCOMPARE(read.alpha(), 0);
    // The badges follow what the server now counts.
    QTRY_COMPARE(h.pelora->badges().notices, qint64(2));
    // The line above has already waited for the badges to arrive, so this can check at once that
    // one load asked for them exactly once.
    QCOMPARE(h.requestsTo(badgesPath), 1);
    QVERIFY(h.toasts.isEmpty());
  }

  // An empty list, a missing "items" and "items" of the wrong type all count as no notices and not
  // as a failure. A list with an unreadable entry is a failure, which the next test covers.
  void emptyReplyShowsTheEmptyState_data() {
    QTest::addColumn<json>("reply");
    QTest::newRow("empty list") << json{{"items", json::array()}};
    QTest::newRow("no items") << json::object();
    QTest::newRow("items not a list") << json{{"items", "none"}};
  }

  void emptyReplyShowsTheEmptyState() {
    QFETCH(json, reply);
    h.server->replyJson("GET", noticesPath, reply);
    show();
    QTRY_VERIFY(notices()->empty());
    QTRY_VERIFY(shownItem(screen, "emptyState"));
    QVERIFY(showsText(screen, "No notifications yet."));
    // The empty state sits in the list, so pulling down still reloads.
    QVERIFY(shownItem(screen, "noticeList"));
    // The next reply is set before the refresh is called, so the reload gets one notice and the
    // empty state has to give way to a row.
    replyNotices(json::array({notice("react")}));
    QMetaObject::invokeMethod(shownItem(screen, "noticeList"), "refresh");
    QTRY_COMPARE(rowItems(screen, "noticeListView").size(), 1);
    QVERIFY(!shownItem(screen, "emptyState"));
  }

  // Here the actor is a string instead of a record, so the notice cannot be read even though the
  // status is 200.
  void failedFirstLoadShowsTheEmptyState_data() {
    failureRows(json{{"items", json::array({{{"actor", "nobody"}}})}});
  }

  // A failed load ends in the same empty state as an empty reply, but with one toast. The badges
  // are not asked for, since no new notices were seen.
  void failedFirstLoadShowsTheEmptyState() {
    QFETCH(json, reply);
    QFETCH(int, status);
    QFETCH(QString, message);
    h.server->replyJson("GET", noticesPath, reply, status);
    show();
    QTRY_COMPARE(h.toasts, QStringList{message});
    QVERIFY(notices()->empty());
    QTRY_VERIFY(shownItem(screen, "emptyState"));
    QVERIFY(!shownItem(screen, "firstLoadSpinner"));
    QCOMPARE(h.requestsTo(badgesPath), 0);
  }

  // Once the second request has reached the server, its reply is still held back for 300 ms. In
  // that window the two old rows must stay and no spinner may show; only then is the single new
  // row awaited.
  void reloadKeepsTheListWithoutASpinner() {
    replyNotices(json::array({notice("react"), notice("comment")}));
    show();
    QTRY_COMPARE(rowItems(screen, "noticeListView").size(), 2);
    QTRY_COMPARE(h.requestsTo(badgesPath), 1);
    replyNotices(json::array({notice("tag")}), 300);
    QMetaObject::invokeMethod(screen, "reload"); // the shell selecting the tab again
    QTRY_COMPARE(h.requestsTo(noticesPath), 2);
    QCOMPARE(rowItems(screen, "noticeListView").size(), 2);
    QVERIFY(!shownItem(screen, "firstLoadSpinner"));
    QVERIFY(!shownItem(screen, "refreshSpinner"));
    QTRY_COMPARE(rowItems(screen, "noticeListView").size(), 1);
    QTRY_COMPARE(h.requestsTo(badgesPath), 2);
  }

  // Selecting the tab again reloads; the list must not jump back to the top.
  void reloadKeepsThePlace() {
    // Forty rows are enough to scroll well away from the top, and each has a different time so
    // that no two notices are equal.
    json many = json::array();
    for (int i = 0; i < 40; ++i)
      many.push_back(notice("react", {{"when", std::to_string(i) + " min"}, {"read", false}}));
    replyNotices(many);
    show();
    QTRY_VERIFY(rowItems(screen, "noticeListView").size() > 3);
    auto *list = shownItem(screen, "noticeListView");
    QVERIFY(list);
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 30), Q_ARG(int, 1)); // ListView.Beginning
    QTRY_VERIFY(list->property("contentY").toReal() > 500);
    const qreal place = list->property("contentY").toReal();
    // A model reset makes a list view start over and lose its place, so the reload has to change
    // the rows one by one. The spy proves that no reset happened.
    QSignalSpy reset(notices()->items(), &QAbstractItemModel::modelReset);
    many[0]["read"] = true; // read meanwhile: the same notice, shown anew
    many.erase(many.begin() + 39);
    replyNotices(many);
    // Waits for the whole reload, so the checks below can be plain compares: 40 notices less the
    // erased last one leave 39, and the first is no longer unread.
    QCoro::waitFor(notices()->reload());
    QCOMPARE(reset.size(), 0);
    QCOMPARE(notices()->items()->rowCount(), 39);
    QCOMPARE(notices()->items()->data(notices()->items()->index(0), NoticeListModel::UnreadRole), QVariant(false));
    QCOMPARE(list->property("contentY").toReal(), place);
  }

  // A failed reload differs from a failed first load: the toast appears, but the rows already
  // shown are kept.
  void failedReloadKeepsTheList() {
    replyNotices(json::array({notice("react"), notice("comment")}));
    show();
    QTRY_COMPARE(rowItems(screen, "noticeListView").size(), 2);
    h.server->replyJson("GET", noticesPath, {{"error", "Try later"}}, 500);
    QCoro::waitFor(notices()->reload());
    QCOMPARE(h.toasts, QStringList{"Try later"});
    QCOMPARE(notices()->notices()->size(), 2);
    QCOMPARE(rowItems(screen, "noticeListView").size(), 2);
  }

  // The rows fix the order of precedence. A held review goes to the guard screen even with a post
  // id, a post comes before its group, a group is used alone, and the actor's profile is what
  // remains.
  void tapOpensWhatTheNoticeConcerns_data() {
    QTest::addColumn<json>("fields");
    QTest::addColumn<QString>("screenName");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("review, even with a post") << json{{"kind", "g_held"}, {"post_id", 5}} << "GuardScreen"
                                              << "justDone" << QVariant(QString());
    QTest::newRow("post and group") << json{{"post_id", 5}, {"group_id", 9}} << "PostScreen" << "postId"
                                    << QVariant(qint64(5));
    QTest::newRow("group only") << json{{"group_id", 9}} << "GroupScreen" << "groupId" << QVariant(qint64(9));
    QTest::newRow("neither") << json::object() << "ProfileScreen" << "username" << QVariant(QString("ravi"));
  }

  void tapOpensWhatTheNoticeConcerns() {
    QFETCH(json, fields);
    QFETCH(QString, screenName);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    // The kind is taken from the row's fields if present and is "react" otherwise.
    replyNotices(json::array({notice(fields.value("kind", "react"), fields)}));
    show();
    QTRY_COMPARE(rowItems(screen, "noticeListView").size(), 1);
    h.click(rowItems(screen, "noticeListView").value(0));
    QTRY_COMPARE(h.opened.size(), 1);
    QCOMPARE(h.opened[0].screen, screenName);
    // Compared as text, so it does not matter which number type the screen used for an id.
    QCOMPARE(h.opened[0].properties.value(key).toString(), value.toString());
    // Nothing is told to the server and nothing reloads.
    QTest::qWait(100);
    QCOMPARE(h.requestsTo(noticesPath), 1);
    QCOMPARE(h.server->requests().size(), 2); // the notices and the badges
  }

  // The screen is deleted while its request is still under way. The load must carry on without it,
  // refresh the badges that the rest of the app shows, and raise no toast.
  void goneScreenStillRefreshesBadges() {
    replyNotices(json::array({notice("react")}), 300);
    show();
    QTRY_COMPARE(h.requestsTo(noticesPath), 1);
    delete screen.data();
    QTRY_COMPARE(h.requestsTo(badgesPath), 1);
    QTRY_COMPARE(h.pelora->badges().notices, qint64(2));
    QVERIFY(h.toasts.isEmpty());
  }
};

// ---------------------------------------------------------------------------------------

class TestReactions : public QObject {
  Q_OBJECT
  Harness h;
  QPointer<QQuickItem> screen;

  ReactionsScreenState *reactions() {
    return screen->property("reactionsState").value<ReactionsScreenState *>();
  }

  // The post id 42 has to match the path that replyPeople() answers.
  void show() {
    screen = h.load("ReactionsScreen { anchors.fill: parent; postId: 42 }");
    QVERIFY(screen);
  }

  // Emoji come from this record. Called before show(), it has them ready for the first chips;
  // emojiWaitForTheOptionRecord calls it afterwards to see the labels change.
  void loadMeta() {
    h.server->replyJson("GET", metaPath, metaRecord());
    QCoro::waitFor(h.pelora->load());
    QVERIFY(h.pelora->meta());
  }

  // The chips from left to right.
  QList<QQuickItem *> chips() {
    // The order of items in the tree need not be their order on screen, so the chips are sorted by
    // their x position in scene coordinates, which are the same for all whatever their parents.
    QList<QQuickItem *> found;
    for (QQuickItem *item : allItems(screen))
      if (item->objectName().startsWith("chip_") && item->isVisible())
        found << item;
    std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
      return a->mapToScene(QPointF()).x() < b->mapToScene(QPointF()).x();
    });
    return found;
  }

  QStringList chipLabels() {
    QStringList labels;
    for (QQuickItem *chip : chips())
      labels << chip->property("text").toString();
    return labels;
  }

  // Reads the names from the delegates, so a filter is checked by the rows the user sees.
  QStringList rowNames() {
    QStringList names;
    for (QQuickItem *row : rowItems(screen, "peopleList"))
      names << row->property("username").toString();
    return names;
  }

  void replyPeople(const json &people) {
    h.server->replyJson("GET", "/api/v1/pelora/p/42/reactions", {{"items", people}});
  }

private slots:
  void init() { h.start(); }
  void cleanup() { h.stop(); }

  // The counting is checked without a screen: love, like, love gives love 2 and then like 1, in
  // order of first use.
  void kindCounts() {
    const QList<Person> people{Person::fromJson(person("a", "A", "love")), Person::fromJson(person("b", "B", "like")),
                               Person::fromJson(person("c", "C", "love"))};
    const QList<QPair<QString, int>> expected{{"love", 2}, {"like", 1}};
    QCOMPARE(reactions_screen::kindCounts(people), expected);
  }

  // Love comes before like because Asha used it first, although the record lists like first. The
  // chip for all people leads with the total, 3.
  void chipsCountEachKindInOrderOfFirstUse() {
    loadMeta();
    replyPeople(json::array({person("a", "Asha", "love"), person("b", "Bina", "like"), person("c", "Chetan", "love")}));
    show();
    QTRY_COMPARE(rowNames(), (QStringList{"a", "b", "c"}));
    QCOMPARE(h.server->requestsTo("/api/v1/pelora/p/42/reactions").size(), 1);
    QTRY_COMPARE(chipLabels(), (QStringList{"All 3", "❤️ 2", "👍 1"}));
    QVERIFY(chips()[0]->property("checked").toBool());
    const auto emoji = inRows(screen, "peopleList", "reactorEmoji");
    QCOMPARE(emoji[0]->property("text").toString(), QString("❤️"));
    QCOMPARE(emoji[1]->property("text").toString(), QString("👍"));
  }

  void chipsFilterThePeople() {
    loadMeta();
    replyPeople(json::array({person("a", "Asha", "love"), person("b", "Bina", "like"), person("c", "Chetan", "love")}));
    show();
    QTRY_COMPARE(chips().size(), 3);
    // Chip 0 stands for all, 1 for love and 2 for like, the order the test above establishes. The
    // people are filtered from the list already loaded and keep their order.
    h.click(chips()[1]);
    QTRY_COMPARE(rowNames(), (QStringList{"a", "c"}));
    QCOMPARE(reactions()->filter(), QString("love"));
    QTRY_VERIFY(chips()[1]->property("checked").toBool());
    QVERIFY(!chips()[0]->property("checked").toBool());
    h.click(chips()[1]); // choosing it again keeps it
    // There is no change to wait for here, so a short pause gives a wrong one time to show.
    QTest::qWait(50);
    QVERIFY(chips()[1]->property("checked").toBool());
    QCOMPARE(rowNames(), (QStringList{"a", "c"}));
    h.click(chips()[2]);
    QTRY_COMPARE(rowNames(), QStringList{"b"});
    h.click(chips()[0]);
    QTRY_COMPARE(rowNames(), (QStringList{"a", "b", "c"}));
    // An empty filter means all people.
    QVERIFY(reactions()->filter().isEmpty());
  }

  // Until the record is loaded the emoji is blank and the label is only a space and the count, "
  // 1". The fallback emoji must not show early, since the kind might still turn out to be listed.
  void emojiWaitForTheOptionRecord() {
    replyPeople(json::array({person("a", "Asha", "love"), person("b", "Bina", "yay")}));
    show();
    QTRY_COMPARE(chipLabels(), (QStringList{"All 2", " 1", " 1"}));
    QCOMPARE(inRows(screen, "peopleList", "reactorEmoji")[0]->property("text").toString(), QString());
    loadMeta();
    // A kind the record does not list shows 👍.
    QTRY_COMPARE(chipLabels(), (QStringList{"All 2", "❤️ 1", "👍 1"}));
    QCOMPARE(inRows(screen, "peopleList", "reactorEmoji")[0]->property("text").toString(), QString("❤️"));
    QCOMPARE(inRows(screen, "peopleList", "reactorEmoji")[1]->property("text").toString(), QString("👍"));
  }

  // Both cases look the same on screen. Only the toast tells a failed load from a post without
  // reactions.
  void noPeopleShowTheEmptyState_data() {
    QTest::addColumn<json>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("toasts");
    QTest::newRow("none") << json{{"items", json::array()}} << 200 << QStringList{};
    QTest::newRow("server error") << json{{"error", "Post not found"}} << 404 << QStringList{"Post not found"};
  }

  void noPeopleShowTheEmptyState() {
    QFETCH(json, reply);
    QFETCH(int, status);
    QFETCH(QStringList, toasts);
    h.server->replyJson("GET", "/api/v1/pelora/p/42/reactions", reply, status);
    show();
    // The state counts as loaded after a failure too, which is what ends the spinner.
    QTRY_VERIFY(reactions()->loaded());
    QTRY_VERIFY(shownItem(screen, "emptyState"));
    QVERIFY(showsText(screen, "No reactions yet."));
    QVERIFY(!shownItem(screen, "loadSpinner"));
    QTRY_COMPARE(h.toasts, toasts);
  }

  void rowOpensTheProfile() {
    replyPeople(json::array({person("a", "Asha", "love"), person("b", "Bina", "like")}));
    show();
    QTRY_COMPARE(rowNames().size(), 2);
    h.click(rowItems(screen, "peopleList")[1]);
    QTRY_COMPARE(h.opened.size(), 1);
    QCOMPARE(h.opened[0].screen, QString("ProfileScreen"));
    QCOMPARE(h.opened[0].properties.value("username").toString(), QString("b"));
  }
};

// ---------------------------------------------------------------------------------------

class TestSaved : public QObject {
  Q_OBJECT
  Harness h;
  QPointer<QQuickItem> screen;

  SavedScreenState *saved() { return screen->property("savedState").value<SavedScreenState *>(); }
  // Reads the state's list, which changes before the view has built its cards. Tests of timing use
  // this, and cardIds() when the cards themselves matter.
  QList<qint64> shownIds() { return idsOf(saved()->shown()); }

  void show() {
    screen = h.load("SavedScreen { anchors.fill: parent }");
    QVERIFY(screen);
  }

  // The first page and the page before 55, each with its own delay.
  void routePages(const json &first, const json &older, int firstDelay = 0, int olderDelay = 0) {
    // The query alone decides the reply: exactly "before=55" gets the older page, anything else
    // the first one. Calling this again in the middle of a test changes what later requests
    // receive.
    h.server->route("GET", savedPath, [=](const RecordedRequest &request) {
      CannedReply reply = CannedReply::json(request.query == "before=55" ? older : first);
      reply.delayMs = request.query == "before=55" ? olderDelay : firstDelay;
      return reply;
    });
  }

  // In order of arrival, an empty query stands for a first page or a reload and "before=55" for an
  // older page. One compare therefore checks both the number and the kind of requests.
  QList<QByteArray> savedQueries() {
    QList<QByteArray> queries;
    for (const RecordedRequest &request : h.server->requestsTo(savedPath))
      queries << request.query;
    return queries;
  }

private slots:
  void init() { h.start(); }
  void cleanup() { h.stop(); }

  // With no cursor in the reply there is nothing older to ask for, so the button must be missing
  // and not just disabled.
  void firstPageWithoutMoreHasNoOlderButton() {
    routePages(page({1, 2}), json::object());
    show();
    QTRY_COMPARE(cardIds(screen), (QList<qint64>{1, 2}));
    QCOMPARE(savedQueries(), QList<QByteArray>{""});
    QVERIFY(showsText(screen, "Posts you saved for later. Only you see this list."));
    QVERIFY(!shownItem(screen, "olderButton"));
    QVERIFY(!shownItem(screen, "emptyState"));
    QCOMPARE(saved()->cursor(), qint64(0));
  }

  // The second page is added after the first, and its cursor, 0, replaces 55, so the button
  // disappears after the last page.
  void olderPostsAppendTheNextPage() {
    routePages(page({1, 2}, 55), page({3, 4}, 0));
    show();
    QTRY_COMPARE(cardIds(screen), (QList<qint64>{1, 2}));
    h.click(shownItem(screen, "olderButton"));
    QTRY_COMPARE(shownIds(), (QList<qint64>{1, 2, 3, 4}));
    QCOMPARE(savedQueries(), (QList<QByteArray>{"", "before=55"}));
    QCOMPARE(saved()->cursor(), qint64(0));
    QTRY_VERIFY(!shownItem(screen, "olderButton"));
  }

  // The older page is held back for 400 ms. During that time a click on the disabled button and a
  // direct call to the state must both be ignored; the list of queries shows that just one older
  // page was asked for.
  void secondTapWhileLoadingDoesNothing() {
    routePages(page({1, 2}, 55), page({3, 4}, 0), 0, 400);
    show();
    QTRY_VERIFY(shownItem(screen, "olderButton"));
    QQuickItem *button = shownItem(screen, "olderButton");
    h.click(button);
    QTRY_VERIFY(saved()->loadingOlder());
    QVERIFY(!button->isEnabled());
    h.click(button);
    saved()->requestOlder();
    QTRY_VERIFY(!saved()->loadingOlder());
    QCOMPARE(shownIds(), (QList<qint64>{1, 2, 3, 4}));
    QCOMPARE(savedQueries(), (QList<QByteArray>{"", "before=55"}));
  }

  // An older page that comes back after a reload started extends the list the reload
  // replaced: it is dropped, whether it arrives before or after the reload's page.
  void staleOlderPageIsDropped_data() {
    // In the first row the reload's page is in place before the older page comes at 400 ms. In the
    // second the older page comes at 100 ms, while the reload runs until 500 ms.
    QTest::addColumn<int>("firstDelay");
    QTest::addColumn<int>("olderDelay");
    QTest::newRow("reload answers first") << 0 << 400;
    QTest::newRow("older page answers first") << 500 << 100;
  }

  void staleOlderPageIsDropped() {
    QFETCH(int, firstDelay);
    QFETCH(int, olderDelay);
    routePages(page({1, 2}, 55), page({3, 4}, 0));
    show();
    QTRY_COMPARE(shownIds(), (QList<qint64>{1, 2}));
    // The first load ran without delays; only the two requests below are slowed down.
    routePages(page({1, 2}, 55), page({3, 4}, 0), firstDelay, olderDelay);
    // The order matters: the older page is asked for first, so the reload that starts after it
    // makes it stale.
    saved()->requestOlder();
    saved()->requestReload();
    if (olderDelay < firstDelay) { // the older page came while the reload ran: not shown even for a moment
      QTRY_VERIFY(!saved()->loadingOlder());
      QVERIFY(saved()->reloading());
      QCOMPARE(shownIds(), (QList<qint64>{1, 2}));
    }
    QTRY_VERIFY(!saved()->loadingOlder() && !saved()->reloading());
    // Both flags are already down; the pause would still catch a late append to the list.
    QTest::qWait(100);
    QCOMPARE(shownIds(), (QList<qint64>{1, 2}));
    // The cursor must come from the reloaded page. The dropped page had 0, which would have hidden
    // the older button and put posts 3 and 4 out of reach.
    QCOMPARE(saved()->cursor(), qint64(55));
    // The next tap asks again and appends once.
    routePages(page({1, 2}, 55), page({3, 4}, 0));
    QCoro::waitFor(saved()->older());
    QCOMPARE(shownIds(), (QList<qint64>{1, 2, 3, 4}));
    QTRY_COMPARE(cardIds(screen), (QList<qint64>{1, 2, 3, 4}));
  }

  // The guard before a reload starts: the older page is dropped even when the reload fails.
  void olderPageAskedBeforeAFailedReloadIsDropped() {
    routePages(page({1, 2}, 55), page({3, 4}, 0));
    show();
    QTRY_COMPARE(shownIds(), (QList<qint64>{1, 2}));
    // The reload fails after 100 ms and the older page arrives at 400 ms, so the drop cannot
    // depend on the reload having replaced the list.
    h.server->route("GET", savedPath, [](const RecordedRequest &request) {
      const bool older = request.query == "before=55";
      CannedReply reply = older ? CannedReply::json(page({3, 4}, 0)) : CannedReply::json({{"error", "Busy"}}, 503);
      reply.delayMs = older ? 400 : 100;
      return reply;
    });
    saved()->requestOlder();
    saved()->requestReload();
    QTRY_VERIFY(!saved()->loadingOlder() && !saved()->reloading());
    QTRY_COMPARE(h.toasts, QStringList{"Busy"});
    QCOMPARE(shownIds(), (QList<qint64>{1, 2}));
    // With the cursor still at 55 the same older page can be asked for again.
    QCOMPARE(saved()->cursor(), qint64(55));
  }

  // After the older page the list has four posts and the cursor is 77. The refresh must discard
  // all of that: the result is 9 and 1 in the server's order, with the new page's cursor of 55.
  // Post 1 is in both lists, which checks that it moves to its new place.
  void pullToRefreshReplacesEverything() {
    routePages(page({1, 2}, 55), page({3, 4}, 77));
    show();
    QTRY_COMPARE(shownIds(), (QList<qint64>{1, 2}));
    QCoro::waitFor(saved()->older());
    QCOMPARE(saved()->cursor(), qint64(77));
    routePages(page({9, 1}, 55), json::object());
    QMetaObject::invokeMethod(shownItem(screen, "savedList"), "refresh");
    QTRY_COMPARE(shownIds(), (QList<qint64>{9, 1}));
    QCOMPARE(saved()->cursor(), qint64(55));
    QTRY_COMPARE(cardIds(screen), (QList<qint64>{9, 1}));
  }

  void unsavingThroughTheCardReloads() {
    routePages(page({1, 2}), json::object());
    show();
    QTRY_COMPARE(cardIds(screen), (QList<qint64>{1, 2}));
    h.server->replyJson("POST", "/api/v1/pelora/p/1/save", {{"saved", false}});
    // The shorter page is set before the menu is used, because the reload follows as soon as the
    // save request is answered.
    routePages(page({2}), json::object());
    cardOf(screen, 1)->menu("save");
    QTRY_COMPARE(shownIds(), QList<qint64>{2});
    QCOMPARE(h.server->requestsTo("/api/v1/pelora/p/1/save").size(), 1);
    // The second empty query proves that the list was fetched again and that the card was not
    // simply taken out.
    QCOMPARE(savedQueries(), (QList<QByteArray>{"", ""}));
    QTRY_COMPARE(cardIds(screen), QList<qint64>{2});
  }

  // Post 1 is listed twice and both of its cards must go, which turns 1, 2, 1 into 2. Post 2 stays
  // although it has the same owner. The single request to the saved path shows that this happens
  // without a reload.
  void goneCardLeavesAtOnce() {
    routePages(page({1, 2, 1}), json::object());
    show();
    QTRY_COMPARE(cardIds(screen), (QList<qint64>{1, 2, 1}));
    h.server->replyJson("POST", "/api/v1/pelora/u/ravi/follow", {{"follow", {{"state", "snoozed"}}}});
    cardOf(screen, 1)->menu("snooze");
    QTRY_COMPARE(shownIds(), QList<qint64>{2});
    QTRY_COMPARE(cardIds(screen), QList<qint64>{2});
    QCOMPARE(h.requestsTo(savedPath), 1);
  }

  // The post card's reaction count opens this list of reactions.
  void reactionCountOpensTheReactionsList() {
    routePages(page({1}), json::object());
    show();
    QTRY_COMPARE(cardIds(screen), QList<qint64>{1});
    cardOf(screen, 1)->openReactions();
    QTRY_COMPARE(h.opened.size(), 1);
    QCOMPARE(h.opened[0].screen, QString("ReactionsScreen"));
    // True only if the page opened was the screen's own file and not the placeholder.
    QVERIFY(h.opened[0].built);
    QCOMPARE(h.opened[0].properties.value("postId").toLongLong(), qint64(1));
  }

  // The line about the list stays visible together with the empty state, and no older button is
  // offered.
  void emptyListExplainsHowToSave() {
    routePages(page({}), json::object());
    show();
    QTRY_VERIFY(shownItem(screen, "emptyState"));
    QVERIFY(showsText(screen, "Posts you saved for later. Only you see this list."));
    QVERIFY(showsText(screen, "Nothing saved yet. Tap ⋯ on a post and choose \"Save post\"."));
    QVERIFY(!shownItem(screen, "olderButton"));
  }

  // The post in the unreadable reply has a string where its owner record should be.
  void failedFirstLoadShowsTheEmptyState_data() {
    failureRows(unreadable());
  }

  void failedFirstLoadShowsTheEmptyState() {
    QFETCH(json, reply);
    QFETCH(int, status);
    QFETCH(QString, message);
    h.server->replyJson("GET", savedPath, reply, status);
    show();
    QTRY_COMPARE(h.toasts, QStringList{message});
    QTRY_VERIFY(shownItem(screen, "emptyState"));
    QVERIFY(!shownItem(screen, "loadSpinner"));
  }

  void failedReloadOrOlderPageKeepsListAndCursor_data() {
    QTest::addColumn<bool>("older");
    QTest::newRow("reload") << false;
    QTest::newRow("older page") << true;
  }

  // Whichever request fails, the posts and the cursor 55 must survive, and the older button must
  // be enabled again so that the user can retry.
  void failedReloadOrOlderPageKeepsListAndCursor() {
    QFETCH(bool, older);
    routePages(page({1, 2}, 55), json::object());
    show();
    QTRY_COMPARE(shownIds(), (QList<qint64>{1, 2}));
    h.server->route("GET", savedPath, [](const RecordedRequest &) {
      return CannedReply::json({{"error", "Try later"}}, 500);
    });
    // Both calls are awaited to their end, so the toast and the list can be checked straight away.
    QCoro::waitFor(older ? saved()->older() : saved()->reload());
    QCOMPARE(h.toasts, QStringList{"Try later"});
    QCOMPARE(shownIds(), (QList<qint64>{1, 2}));
    QCOMPARE(saved()->cursor(), qint64(55));
    QVERIFY(shownItem(screen, "olderButton"));
    QVERIFY(shownItem(screen, "olderButton")->isEnabled());
  }
};

// ---------------------------------------------------------------------------------------

class TestMemories : public QObject {
  Q_OBJECT
  Harness h;
  QPointer<QQuickItem> screen;

  MemoriesScreenState *memories() { return screen->property("memoriesState").value<MemoriesScreenState *>(); }

  void show() {
    screen = h.load("MemoriesScreen { anchors.fill: parent }");
    QVERIFY(screen);
  }

  // Each pair is a post id and the number of years ago, in the order the server would send them.
  void replyMemories(const std::vector<std::pair<int, int>> &posts) {
    json items = json::array();
    for (const auto &[id, years] : posts)
      items.push_back(post(id, years));
    h.server->replyJson("GET", memoriesPath, {{"items", items}});
  }

  // Reads one heading from each row, so the texts line up with cardIds().
  QStringList headingTexts() {
    QStringList texts;
    for (QQuickItem *heading : inRows(screen, "memoriesListView", "memoryHeading"))
      texts << heading->property("text").toString();
    return texts;
  }

private slots:
  void init() { h.start(); }
  void cleanup() { h.stop(); }

  // Only 1 takes the singular; 0 uses the plural like 3. In Hindi the number stays in front and
  // just the words after it are translated.
  void headings_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("English") << "en" << QStringList{"1 year ago", "3 years ago", "0 years ago"};
    QTest::newRow("Hindi") << "hi"
                           << QStringList{"1 " + i18n::translate("hi", "year ago"),
                                          "3 " + i18n::translate("hi", "years ago"),
                                          "0 " + i18n::translate("hi", "years ago")};
  }

  void headings() {
    QFETCH(QString, lang);
    QFETCH(QStringList, expected);
    replyMemories({{601, 1}, {602, 3}, {603, 0}});
    show();
    QTRY_COMPARE(cardIds(screen), (QList<qint64>{601, 602, 603}));
    QCOMPARE(h.requestsTo(memoriesPath), 1);
    QVERIFY(showsText(screen, "Your posts from this day in earlier years. Only you see this page."));
    // The language changes after the rows are on screen, so the headings have to follow it in rows
    // that already exist.
    i18n::setLang(lang);
    QTRY_COMPARE(headingTexts(), expected);
  }

  void emptyReplyShowsLineAndEmptyState() {
    replyMemories({});
    show();
    QTRY_VERIFY(shownItem(screen, "emptyState"));
    QVERIFY(showsText(screen, "Your posts from this day in earlier years. Only you see this page."));
    QVERIFY(showsText(screen, "No memories for today. Posts you make now will come back here in the years ahead."));
    // Scene coordinates make the two heights comparable although the items may have different
    // parents. The explaining line has to be above the empty state.
    QVERIFY(shownItem(screen, "listIntro")->mapToScene(QPointF()).y() <
            shownItem(screen, "emptyState")->mapToScene(QPointF()).y());
  }

  void anyFailedLoadEmptiesTheList_data() {
    failureRows(unreadable());
  }

  // Unlike the saved posts and the notifications, this list is cleared when a reload fails: post
  // 601 is on screen first and must be gone after the toast.
  void anyFailedLoadEmptiesTheList() {
    QFETCH(json, reply);
    QFETCH(int, status);
    QFETCH(QString, message);
    replyMemories({{601, 2}});
    show();
    QTRY_COMPARE(cardIds(screen), QList<qint64>{601});
    h.server->replyJson("GET", memoriesPath, reply, status);
    QMetaObject::invokeMethod(shownItem(screen, "memoriesList"), "refresh");
    QTRY_COMPARE(h.toasts, QStringList{message});
    QVERIFY(memories()->shown().isEmpty());
    QTRY_VERIFY(shownItem(screen, "emptyState"));
    QCOMPARE(cardIds(screen), QList<qint64>{});
  }

  // Snoozing from the card of 601 removes that row without another request. The heading left over
  // must be that of 602, "4 years ago", so each heading goes away with its own post.
  void goneCardLeavesAtOnce() {
    replyMemories({{601, 2}, {602, 4}});
    show();
    QTRY_COMPARE(cardIds(screen), (QList<qint64>{601, 602}));
    h.server->replyJson("POST", "/api/v1/pelora/u/ravi/follow", {{"follow", {{"state", "snoozed"}}}});
    cardOf(screen, 601)->menu("snooze");
    QTRY_COMPARE(cardIds(screen), QList<qint64>{602});
    QCOMPARE(headingTexts(), QStringList{"4 years ago"});
    QCOMPARE(h.requestsTo(memoriesPath), 1);
  }
};

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  // Runs before any test class is created. The temporary directory is declared first and lives
  // until main returns, so it stays available to all four runs.
  prepareScreenRun(dir);
  // qExec returns the number of failed tests in a class. Adding them up lets later classes run
  // after a failure, and the program returns 0 only if all four passed.
  int failed = 0;
  TestNotifications notifications;
  failed += QTest::qExec(&notifications, argc, argv);
  TestReactions reactions;
  failed += QTest::qExec(&reactions, argc, argv);
  TestSaved saved;
  failed += QTest::qExec(&saved, argc, argv);
  TestMemories memories;
  failed += QTest::qExec(&memories, argc, argv);
  return failed;
}

#include "tst_lists.moc"
