// People and group search offscreen against the test server, pushed inside the root's NavHost:
// the two-letter minimum, the results, the viewer's own entry, friend actions kept until the
// next search, a failed search keeping what was shown, and two searches that end out of order.
#include "search_screen.h"

#include "qml_items.h"
#include "screen_fixture.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

using nlohmann::json;

namespace {

const QByteArray searchPath = "/api/v1/pelora/search";

// state is the viewer's relation to the person; "me" marks the viewer's own entry.
json person(const char *username, const char *name, const char *state) {
  return {{"username", username}, {"name", name}, {"avatar", ""}, {"state", state}};
}

json results(json people, json groups = json::array()) { return {{"people", people}, {"groups", groups}}; }

json ravis() {
  return results(json::array({person("ravi", "Ravi Kumar", "none"), person("asha", "Asha Verma", "me")}),
                 json::array({{{"id", 3}, {"name", "Ravi's Treks"}, {"privacy", "private"}, {"members", 12}}}));
}

// The delay lets a test decide which of two replies arrives first.
CannedReply later(const json &value, int ms) {
  CannedReply reply = CannedReply::json(value);
  reply.delayMs = ms;
  return reply;
}

} // namespace

class TestSearchScreen : public QObject, ScreenFixture {
  Q_OBJECT

  QTemporaryDir dir;

  QQuickItem *root() const { return view->contentItem(); }
  QQuickItem *page() const { return shownItem(root(), "searchScreen"); }
  // Needs the page to be shown, as page() is not checked for null; open() sees to that.
  SearchScreenState *state() const { return page()->property("searchState").value<SearchScreenState *>(); }
  QQuickItem *row(const QString &username) { return shownItem(page(), "person-" + username); }

  void open() {
    nav::push(view->rootObject(), nav::screenUrl("SearchScreen"));
    QTRY_VERIFY(page());
    // A page sliding in is not where it will be.
    QTRY_VERIFY(!view->rootObject()->findChild<QQuickItem *>("navStack")->property("busy").toBool());
  }
  // Types into the real field and waits for go() to end, so requests and toasts can be compared
  // directly afterwards. Rows may still be under construction then, which is why tests wait for
  // them.
  void search(const QString &text) {
    shownItem(page(), "searchField")->setProperty("text", text);
    QCoro::waitFor(state()->go());
  }

private slots:
  void initTestCase() {
    prepareScreenRun(dir);
    QVERIFY(writeNavHost(dir.filePath("Host.qml")));
  }

  void init() {
    reset();
    server->replyJson("GET", searchPath, ravis());
    server->replyJson("GET", "/api/v1/pelora/badges", {{"notices", 0}, {"requests", 0}});
    QVERIFY(loadScreen(QUrl::fromLocalFile(dir.filePath("Host.qml")), 800, 1000));
  }

  void cleanup() { clear(); }

  void tooShort_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sent");
    QTest::newRow("one letter") << "r" << false;
    QTest::newRow("one letter in blanks") << "  r  " << false;
    // QString's size() is 2 for this text, so a minimum taken from size() would let it through; it
    // has to count as one letter.
    QTest::newRow("one emoji of two code units") << "😀" << false;
    QTest::newRow("two letters") << "ra" << true;
  }
  void tooShort() {
    QFETCH(QString, text);
    QFETCH(bool, sent);
    open();
    // The field must be ready for typing without a tap.
    QTRY_VERIFY(shownItem(page(), "searchField")->hasActiveFocus());
    search(text);
    QCOMPARE(requestsTo("GET", searchPath).size(), sent ? 1 : 0);
    QCOMPARE(toasts, sent ? QStringList() : QStringList{"Type at least 2 letters of a name."});
    if (sent)
      QCOMPARE(requestsTo("GET", searchPath)[0].query, QByteArray("q=ra"));
  }

  void showsResults() {
    open();
    QVERIFY(!shownItem(page(), "resultsList"));
    search(" Ravi ");
    // The blanks around the name are cut off before sending, while the capital letter is kept.
    QCOMPARE(requestsTo("GET", searchPath)[0].query, QByteArray("q=Ravi"));
    QTRY_VERIFY(row("ravi"));
    QVERIFY(shownItem(row("ravi"), "friend-add"));
    QVERIFY(shownTexts(row("ravi")).contains("@ravi"));
    // asha has the state "me", so the place for buttons at the end of her row stays empty.
    QVERIFY(row("asha") && !shownItem(row("asha"), "personEnds")->property("item").value<QObject *>());
    QVERIFY(shownItem(page(), "groupsHeading"));
    QVERIFY(shownTexts(page()).contains("Private group · 12 members"));
    QVERIFY(!shownItem(page(), "nobodyFound"));
  }

  void nobodyAndNoGroups() {
    server->replyJson("GET", searchPath, results(json::array()));
    open();
    search("zz");
    QTRY_VERIFY(shownItem(page(), "nobodyFound"));
    // The heading for people remains above the note, whereas the one for groups goes away when
    // there are none.
    QVERIFY(shownTexts(page()).contains("People"));
    QVERIFY(!shownItem(page(), "groupsHeading"));
  }

  void overrideUntilNextSearch() {
    open();
    search("ravi");
    // The search reply still says "none" for ravi, so "sent" can come from this answer alone.
    server->replyJson("POST", "/api/v1/pelora/u/ravi/friend", {{"state", "sent"}});
    QTRY_VERIFY(row("ravi"));
    QVERIFY(clickItem(shownItem(row("ravi"), "friend-add")));
    QTRY_VERIFY(shownItem(row("ravi"), "friend-cancel"));
    // The new results bring "none" again, and the state kept from the friend action must not cover
    // them.
    search("ravi");
    QTRY_VERIFY(shownItem(row("ravi"), "friend-add"));
    QVERIFY(state()->overrides().states.isEmpty());
  }

  void failedSearchKeepsResults() {
    open();
    search("ravi");
    server->reply("GET", searchPath, CannedReply::raw(R"({"error":"Slow down"})", 429));
    search("asha");
    // The server's own error text is shown, once.
    QCOMPARE(toasts, QStringList{"Slow down"});
    QTRY_VERIFY(row("ravi"));
    QVERIFY(!state()->busy());
  }

  // Two searches that end in the other order: only the later one's results are shown.
  void olderSearchEndingLastIsDropped() {
    open();
    // The first search is answered after 900 ms and the second after 50 ms, so the replies arrive
    // in the reverse order.
    server->route("GET", searchPath, [](const RecordedRequest &r) {
      return r.query == "q=ravi" ? later(ravis(), 900) : later(results(json::array({person("meena", "Meena Iyer", "friends")})), 50);
    });
    shownItem(page(), "searchField")->setProperty("text", "ravi");
    // requestGo() does not wait for the reply, which leaves room to start the second search.
    state()->requestGo();
    QTRY_VERIFY(state()->busy());
    shownItem(page(), "searchField")->setProperty("text", "meena");
    state()->requestGo();
    QTRY_VERIFY(row("meena"));
    QVERIFY(state()->busy()); // the first is still on its way
    QTRY_VERIFY(!state()->busy());
    // Time for rows of the late reply to appear, if it were not dropped.
    QTest::qWait(100);
    QVERIFY(row("meena"));
    QVERIFY(!row("ravi"));
    // Both searches were sent, so it is the older reply that is ignored, not its request that is
    // held back.
    QCOMPARE(requestsTo("GET", searchPath).size(), 2);
  }
};

QTEST_MAIN(TestSearchScreen)
#include "tst_search_screen.moc"
