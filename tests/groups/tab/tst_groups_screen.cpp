// The Groups tab and the new-group sheet offscreen against the test server: the two lists and
// their rows, the search text sent with every load, opening a group and reloading after it,
// failed loads, and making a group.
#include "group_line.h"
#include "groups_screen.h"
#include "new_group_sheet.h"

#include "group_json.h"
#include "qml_items.h"
#include "qml_load.h"
#include "qml_warnings.h"
#include "screen_fixture.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

using nlohmann::json;
using namespace group_json;

namespace {

// One path for two jobs: GET returns both lists and POST makes a group.
const QByteArray groupsPath = "/api/v1/pelora/groups";

// "mine" has one group for each role: member, admin and pending. The group in "others" has a null
// role, as the viewer is not in it.
json lists() {
  return {{"mine", json::array({group(1, "Pune Food Walks", "member", "public", 1284),
                                group(2, "Kothrud Book Club", "admin", "private", 56),
                                group(5, "Baner Runners", "pending", "public", 88)})},
          {"others", json::array({group(3, "Western Ghats Treks", nullptr, "private", 9420)})}};
}

// Gives a test a window in which the request is still running.
CannedReply delayed(CannedReply reply, int ms) {
  reply.delayMs = ms;
  return reply;
}

} // namespace

class TestGroupsScreen : public QObject, ScreenFixture {
  Q_OBJECT

  QTemporaryDir dir;
  // Answers each push at once with an invalid QVariant, so to the tab an opened page has closed
  // again without a result.
  PushRecorder pushes;
  // A QPointer turns null by itself when the view destroys the item.
  QPointer<QQuickItem> screen;

  GroupsScreenState *groups() const { return screen->property("groupsState").value<GroupsScreenState *>(); }
  QQuickItem *root() const { return view->contentItem(); }

  // Returns without waiting for the lists, for the tests that look at the spinner or at a failed
  // load. The others use loaded().
  void load() {
    QVERIFY(openView(760, 1200));
    screen = loadQmlItem(view.get(), "GroupsScreen { anchors.fill: parent }");
    QVERIFY(screen);
    screen->setSize(QSizeF(760, 1200));
  }

  void loaded() {
    load();
    QTRY_VERIFY(groups()->loaded());
  }

  QQuickItem *row(int id) {
    QQuickItem *found = nullptr;
    // The void lambda is there because QTRY_VERIFY contains a plain `return;`. On a timeout the
    // test fails and null comes back.
    [&] { QTRY_VERIFY((found = shownItem(screen, "group-" + QString::number(id)))); }();
    return found;
  }
  QString subtitleOf(int id) { return shownItem(row(id), "groupSubtitle")->property("text").toString(); }

  // Returns the first sheet state found under the screen, or null. The state exists only while the
  // sheet is open, so the tests use it to wait for opening and closing alike.
  NewGroupSheetState *form() const {
    for (NewGroupSheetState *state : screen->findChildren<NewGroupSheetState *>())
      return state;
    return nullptr;
  }

private slots:
  void initTestCase() { prepareScreenRun(dir); }

  void init() {
    reset();
    // Connected before any screen is loaded, so no push can go unrecorded.
    pushes.start();
    server->replyJson("GET", groupsPath, lists());
  }

  void cleanup() {
    screen.clear();
    view.reset();
    // Disconnected only after the view is gone, so a push made up to then still gets its answer.
    pushes.stop();
    clear();
  }

  void groupLines_data() {
    QTest::addColumn<QString>("privacy");
    QTest::addColumn<json>("role");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("mineLine");
    QTest::newRow("public") << "public" << json("member") << "Public group · 12 members" << "Public group · 12 members";
    QTest::newRow("private") << "private" << json("admin") << "Private group · 12 members" << "Private group · 12 members";
    // Waiting for approval changes only the line in the viewer's own list; the plain group line
    // keeps the size.
    QTest::newRow("pending") << "private" << json("pending") << "Private group · 12 members" << "Waiting for an admin";
    // Any word other than "private" is tested to read as public, here "secret".
    QTest::newRow("other word") << "secret" << json(nullptr) << "Public group · 12 members" << "Public group · 12 members";
  }
  void groupLines() {
    QFETCH(QString, privacy);
    QFETCH(json, role);
    QFETCH(QString, line);
    QFETCH(QString, mineLine);
    // The count of 12 in the expected lines is the default of group().
    const Group read = Group::fromJson(group(9, "G", role, privacy.toStdString()));
    QCOMPARE(groups_screen::groupLine(read), line);
    QCOMPARE(groups_screen::listSubtitle(read, false), mineLine);
  }

  void firstLoadShowsBothLists() {
    // The 800 ms delay leaves the first load running while the spinner is checked.
    server->reply("GET", groupsPath, delayed(CannedReply::json(lists()), 800));
    load();
    QVERIFY(shownItem(screen, "loadSpinner"));
    QVERIFY(!shownItem(screen, "groupsList"));
    QTRY_VERIFY(groups()->loaded());
    QVERIFY(!shownItem(screen, "loadSpinner"));
    QCOMPARE(requestsTo("GET", groupsPath).size(), 1);
    QCOMPARE(requestsTo("GET", groupsPath)[0].query, QByteArray()); // an empty box sends no "q"

    QCOMPARE(subtitleOf(1), QString("Public group · 1284 members"));
    QVERIFY(!shownItem(row(1), "adminChip"));
    QCOMPARE(subtitleOf(2), QString("Private group · 56 members"));
    QVERIFY(shownItem(row(2), "adminChip"));
    QCOMPARE(subtitleOf(5), QString("Waiting for an admin"));
    // A pending member gets no chip; only the "admin" role does.
    QVERIFY(!shownItem(row(5), "adminChip"));
    // Other groups carry their about text under the size line.
    QCOMPARE(subtitleOf(3), QString("Private group · 9420 members\nAbout Western Ghats Treks"));
    // One line for the size, which leaves two for the about text.
    QCOMPARE(shownItem(row(3), "groupSubtitle")->property("maximumLineCount").toInt(), 3);
    QVERIFY(!shownItem(screen, "noGroups"));
    QVERIFY(!shownItem(screen, "noOthers"));
  }

  void emptyLists() {
    server->replyJson("GET", groupsPath, {{"mine", json::array()}, {"others", json::array()}});
    loaded();
    QTRY_VERIFY(shownItem(screen, "noGroups"));
    QVERIFY(shownTexts(screen).contains("You have not joined any group yet."));
    QVERIFY(shownTexts(screen).contains("No other groups found."));
  }

  void searchTextGoesWithEveryLoad_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("query");
    QTest::newRow("spaces only") << "   " << QByteArray();
    // The text is trimmed first and then encoded, so the inner space becomes %20. Spaces alone
    // trim to nothing, and "q" is left out.
    QTest::newRow("trimmed") << "  book club " << QByteArray("q=book%20club");
  }
  void searchTextGoesWithEveryLoad() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, query);
    loaded();
    QQuickItem *field = shownItem(screen, "groupSearch");
    QVERIFY(field);
    field->setProperty("text", typed);
    // Setting the text from code does not emit textEdited, which Qt Quick sends only for a user's
    // edit, so the signal is raised by hand.
    QMetaObject::invokeMethod(field, "textEdited");
    QVERIFY(clickItem(shownItem(screen, "searchGo")));
    QTRY_COMPARE(requestsTo("GET", groupsPath).size(), 2);
    QCOMPARE(requestsTo("GET", groupsPath)[1].query, query);
    // The shell's reload repeats the last search.
    QMetaObject::invokeMethod(screen, "reload");
    QTRY_COMPARE(requestsTo("GET", groupsPath).size(), 3);
    QCOMPARE(requestsTo("GET", groupsPath)[2].query, query);
    // Only the query is trimmed; the box keeps what was typed.
    QCOMPARE(field->property("text").toString(), typed);
  }

  void openingAGroupReloadsAfterItCloses() {
    loaded();
    QVERIFY(clickItem(row(3)));
    QTRY_COMPARE(pushes.opened.size(), 1);
    QCOMPARE(pushes.opened[0].screen, QString("GroupScreen"));
    QCOMPARE(pushes.opened[0].properties.value("groupId").toLongLong(), qint64(3));
    // The recorder closes the page at once, so the second load follows without another step.
    QTRY_COMPARE(requestsTo("GET", groupsPath).size(), 2);
  }

  void failedLoads() {
    server->replyJson("GET", groupsPath, {{"error", "Server is busy"}}, 503);
    load();
    QTRY_COMPARE(toasts, QStringList{"Server is busy"});
    QVERIFY(shownItem(screen, "loadSpinner")); // the spinner stays until a load succeeds
    // Here a failed first load does not count as loaded, so a later reload is still the first one
    // to show the lists.
    QVERIFY(!groups()->loaded());

    server->replyJson("GET", groupsPath, lists());
    groups()->requestReload();
    QTRY_VERIFY(groups()->loaded());
    row(2);
    // A later failure keeps both lists.
    server->replyJson("GET", groupsPath, {{"error", "Server is busy"}}, 503);
    groups()->requestReload();
    QTRY_COMPARE(toasts.size(), 2);
    // Groups 1, 2 and 5 from lists(), kept although the last answer held only an error.
    QCOMPARE(groups()->mine()->size(), 3);
    QCOMPARE(groups()->others().size(), 1);
    QVERIFY(row(3));
  }

  void makingAGroup() {
    loaded();
    // The id 44 appears only in this reply, so the page opened below must have taken it from the
    // server's answer.
    server->replyJson("POST", groupsPath, {{"group", group(44, "Chai Lovers", "admin")}});
    QVERIFY(clickItem(shownItem(screen, "makeGroup")));
    QTRY_VERIFY(form());
    NewGroupSheetState *state = form();
    state->setProperty("name", "  Chai Lovers ");
    state->setProperty("about", " Cutting chai \n");
    state->setProperty("rules", "  No coffee talk ");
    state->setProperty("privacy", "private");
    state->setProperty("approvePosts", true);
    QQuickItem *make = nullptr;
    QTRY_VERIFY((make = shownItem(root(), "makeTheGroup")));
    QVERIFY(make->isEnabled());
    QMetaObject::invokeMethod(make, "clicked"); // below the fold of the sheet
    QTRY_COMPARE(requestsTo("POST", groupsPath).size(), 1);
    // Name, about and rules arrive trimmed, and the switch is sent as the text "1" rather than as
    // a JSON true.
    QVERIFY(requestsTo("POST", groupsPath)[0].json() ==
            (json{{"name", "Chai Lovers"}, {"about", "Cutting chai"}, {"privacy", "private"},
                  {"rules", "No coffee talk"}, {"approve_posts", "1"}}));
    // The new group's page opens, and once it closes the tab loads again.
    QTRY_COMPARE(pushes.opened.size(), 1);
    QCOMPARE(pushes.opened[0].screen, QString("GroupScreen"));
    QCOMPARE(pushes.opened[0].properties.value("groupId").toLongLong(), qint64(44));
    QTRY_COMPARE(requestsTo("GET", groupsPath).size(), 2);
    QTRY_VERIFY(!form());
  }

  void failedMakeKeepsTheSheet() {
    loaded();
    // The delay makes the busy state visible, and the 409 then brings the sheet back to a usable
    // form with its text kept.
    server->reply("POST", groupsPath, delayed(CannedReply::json({{"error", "Name is taken"}}, 409), 400));
    groups()->create();
    QTRY_VERIFY(form());
    NewGroupSheetState *state = form();
    state->setProperty("name", "Chai Lovers");
    state->requestMake();
    QTRY_VERIFY(state->busy());
    QVERIFY(!shownItem(root(), "makeTheGroup")->isEnabled());
    state->requestMake(); // a second tap while it runs sends nothing
    QTRY_COMPARE(toasts, QStringList{"Name is taken"});
    QVERIFY(!state->busy());
    QVERIFY(shownItem(root(), "makeTheGroup")->isEnabled());
    QCOMPARE(state->property("name").toString(), QString("Chai Lovers"));
    QCOMPARE(requestsTo("POST", groupsPath).size(), 1);
    QVERIFY(pushes.opened.isEmpty());
    // The count stays at the first load: a group that was not made neither opens a page nor
    // refreshes the tab.
    QCOMPARE(requestsTo("GET", groupsPath).size(), 1);
  }

  void closingTheSheetChangesNothing() {
    loaded();
    groups()->create();
    QTRY_VERIFY(form());
    QObject *sheetObject = screen->findChild<QObject *>("newGroupSheet");
    QVERIFY(sheetObject);
    QMetaObject::invokeMethod(sheetObject, "close");
    QTRY_VERIFY(!form());
    // Allows a stray request or push to show up before the three checks that nothing happened.
    QTest::qWait(50);
    QCOMPARE(requestsTo("GET", groupsPath).size(), 1);
    QVERIFY(requestsTo("POST", groupsPath).isEmpty());
    QVERIFY(pushes.opened.isEmpty());
  }
};

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  TestGroupsScreen test;
  // The number of failed tests becomes the exit code, so 0 means that all passed.
  return QTest::qExec(&test, argc, argv);
}

#include "tst_groups_screen.moc"
