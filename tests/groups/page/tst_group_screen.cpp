// A group's page offscreen inside the root's page host against the test server, opened through
// nav::openGroup as the admin, a member and an outsider: what each sees, the tabs and their
// counts, the members' menu, every member and admin action's request, confirmation and toast,
// writing a post, older posts one page at a time, and failed loads.
#include "group_screen.h"

#include "group_json.h"
#include "page_host.h"
#include "qml_items.h"
#include "qml_warnings.h"
#include "screen_fixture.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

using nlohmann::json;
using namespace group_json;

namespace {

// First loads, reloads and older pages all ask for this path; an older page differs only by its
// "before" query.
const QByteArray pagePath = "/api/v1/pelora/g/7";

// The Kothrud Book Club as `role` sees it; asha is the viewer, meena the owner.
json page(json role, bool canSee = true, json more = 0) {
  // The record carries a join request and a waiting post whatever the role, so a test that finds
  // them hidden shows that the page went by the role and not by an empty list. A null role is an
  // outsider. "more" is the cursor for the next older page, with 0 for none. Dev is an admin but
  // not the owner, which tells the two apart in the members' menus.
  return {{"group", group(7, "Kothrud Book Club", role, "private", 56)},
          {"can_see", canSee},
          {"posts", posts({71, 72})},
          {"more", more},
          {"members", json::array({person("meena", "Meena Iyer", "admin"), person("asha", "Asha Verma", "admin"),
                                   person("ravi", "Ravi Kumar", "member"), person("dev", "Dev Patel", "admin")})},
          {"pending", json::array({person("priya", "Priya Nair", "", "2 h")})},
          {"waiting", json::array({post(90, "Waiting post")})}};
}

// Works on its own copy, so calls can be nested to empty several lists of one record.
json without(json record, const char *key) {
  record[key] = json::array();
  return record;
}

// Holds an answer back, so that a test can look at the page while the request is still running.
CannedReply delayed(CannedReply reply, int ms) {
  reply.delayMs = ms;
  return reply;
}

} // namespace

// Drives one group page through its state object and its visible items, and checks the requests
// that reach the test server. A canned answer serves every later request for its path until
// another replaces it, so a test sets the next answer before it triggers the load. init() gives
// each test a fresh page host and cleanup() takes it away. QObject comes first among the bases
// because moc requires it.
class TestGroupScreen : public QObject, ScreenFixture {
  Q_OBJECT

  QTemporaryDir dir;

  // Menus and confirm questions are looked up from here, the page's own items from screen().
  QQuickItem *root() const { return view->contentItem(); }
  QQuickItem *top() const { return topPage(view.get()); }
  // Null while another page, such as a profile or the composer, is on top. group() goes through it
  // without a check, so it may be called only while the group page is showing.
  QQuickItem *screen() const { return showingPage(view.get(), "groupScreen") ? top() : nullptr; }
  GroupScreenState *group() const { return screen()->property("groupState").value<GroupScreenState *>(); }

  void open() {
    nav::openGroup(view->rootObject(), 7);
    QTRY_VERIFY(screen());
  }
  // The answer is set before the page opens, since opening is what sends the first request.
  void openLoaded(const json &record) {
    server->replyJson("GET", pagePath, record);
    open();
    QTRY_VERIFY(group()->loaded());
  }

  // Read from the state and not from the drawn tabs, so the counts in brackets are part of what is
  // compared.
  QStringList tabLabels() const {
    QStringList labels;
    for (const QVariant &tab : group()->tabs())
      labels << tab.toMap().value("label").toString();
    return labels;
  }

  // Waits for a visible item of this name on the group page, and returns null if none turns up in
  // time.
  QQuickItem *named(const QString &name) {
    QQuickItem *found = nullptr;
    // On failure QTRY_VERIFY leaves its function with a bare return, which a function returning a
    // pointer cannot have; the lambda gives it a void one to leave.
    [&] { QTRY_VERIFY((found = shownItem(screen(), name))); }();
    return found;
  }

  // Counts older pages too, as they use the same path: one first load and one older page make 2.
  int loads() const { return int(requestsTo("GET", pagePath).size()); }

  // The post cards shown in the list, top to bottom.
  QList<qint64> shownPosts() {
    QList<qint64> ids;
    for (const PostRef &post : group()->shownPosts())
      ids << post->id;
    return ids;
  }

private slots:
  // Host.qml is written once here, and init() loads it anew for each test.
  void initTestCase() {
    prepareScreenRun(dir);
    QVERIFY(writeNavHost(dir.filePath("Host.qml")));
  }

  // The answers for the meta and badges paths are set before signing in and loading the host, so a
  // request made during either finds one.
  void init() {
    reset();
    server->replyJson("GET", "/api/v1/pelora/meta", json::object());
    server->replyJson("GET", "/api/v1/pelora/badges", {{"notices", 0}, {"requests", 0}});
    signIn(*this, "asha");
    QVERIFY(loadScreen(QUrl::fromLocalFile(dir.filePath("Host.qml")), 800, 1400));
  }

  // The view goes first, so no page is left alive when clear() runs.
  void cleanup() {
    view.reset();
    clear();
  }

  // --- what each viewer sees

  void standing_data() {
    QTest::addColumn<json>("role");
    QTest::addColumn<QString>("privacy");
    QTest::addColumn<QString>("standing"); // the chip, or the join button's text
    QTest::addColumn<bool>("joinButton");
    QTest::addColumn<bool>("settings");
    QTest::addColumn<bool>("canLeave");
    QTest::addColumn<QStringList>("tabs");
    const QStringList adminTabs{"Posts", "About", "Members", "Join requests (1)", "Posts waiting (1)"};
    // Pending people and outsiders share this list because the record holds a waiting post for
    // them too; only an admin gets the join requests tab.
    const QStringList memberTabs{"Posts", "About", "Members", "Posts waiting (1)"};
    QTest::newRow("admin") << json("admin") << "private" << "Admin" << false << true << true << adminTabs;
    QTest::newRow("member") << json("member") << "private" << "Member" << false << false << true << memberTabs;
    // Someone still waiting to be let in can already leave, but cannot post.
    QTest::newRow("pending") << json("pending") << "private" << "Waiting for an admin" << false << false << true
                             << memberTabs;
    QTest::newRow("outsider, private") << json(nullptr) << "private" << "Ask to join" << true << false << false
                                       << memberTabs;
    QTest::newRow("outsider, public") << json(nullptr) << "public" << "Join group" << true << false << false
                                      << memberTabs;
  }
  void standing() {
    QFETCH(json, role);
    QFETCH(QString, privacy);
    QFETCH(QString, standing);
    QFETCH(bool, joinButton);
    QFETCH(bool, settings);
    QFETCH(bool, canLeave);
    QFETCH(QStringList, tabs);
    json record = page(role);
    // page() always says private, so the row's own privacy is written over it.
    record["group"]["privacy"] = privacy.toStdString();
    openLoaded(record);
    QCOMPARE(named("groupTitle")->property("text").toString(), QString("Kothrud Book Club"));
    QCOMPARE(named("groupLine")->property("text").toString(),
             (privacy == "private" ? QString("Private group") : QString("Public group")) + " · 56 members");
    QQuickItem *shown = shownItem(screen(), joinButton ? "joinButton" : "standingChip");
    QVERIFY(shown);
    QCOMPARE(shown->property("text").toString(), standing);
    // The chip and the join button exclude each other: whichever the row does not expect must be
    // absent.
    QVERIFY(!shownItem(screen(), joinButton ? "standingChip" : "joinButton"));
    QCOMPARE(bool(shownItem(screen(), "groupSettings")), settings);
    QCOMPARE(group()->canLeave(), canLeave);
    QCOMPARE(tabLabels(), tabs);
    // Only admins and members may write. A pending person gets the hint to join, just as an
    // outsider does. An outsider's null role equals neither text.
    QCOMPARE(shownItem(screen(), "writeCard") != nullptr, role == "admin" || role == "member");
    QCOMPARE(shownItem(screen(), "joinToPost") != nullptr, !(role == "admin" || role == "member"));
  }

  void tabCountsOnlyWhenThereAreSome() {
    // For an admin both tabs stay when their lists are empty and lose only the number.
    openLoaded(without(without(page("admin"), "pending"), "waiting"));
    QCOMPARE(tabLabels(), (QStringList{"Posts", "About", "Members", "Join requests", "Posts waiting"}));
    group()->setTab(3);
    QVERIFY(named("noRequests"));
    group()->setTab(4);
    QVERIFY(named("noWaiting"));
    // A member without waiting posts has no waiting tab.
    server->replyJson("GET", pagePath, without(page("member"), "waiting"));
    group()->requestLoad();
    QTRY_COMPARE(tabLabels(), (QStringList{"Posts", "About", "Members"}));
    QCOMPARE(group()->tab(), 0); // the tab that went away gives way to Posts
  }

  void lockedWhenTheServerSaysSo() {
    // The record still holds posts and members, so the lock must come from "can_see" alone and not
    // from empty lists.
    openLoaded(page(nullptr, false));
    QVERIFY(named("postsLocked"));
    QVERIFY(!shownItem(screen(), "postCard"));
    QVERIFY(!shownItem(screen(), "joinToPost"));
    group()->setTab(2);
    QVERIFY(named("membersLocked"));
    QVERIFY(!shownItem(screen(), "membersCard"));
  }

  void aboutTab() {
    openLoaded(page("member"));
    group()->setTab(1);
    QCOMPARE(named("madeBy")->property("text").toString(), QString("Made by @meena"));
    QCOMPARE(named("aboutText")->property("text").toString(), QString("About Kothrud Book Club"));
    QCOMPARE(named("rulesText")->property("text").toString(), QString("Be kind."));
    json bare = page("member");
    bare["group"]["about"] = "";
    bare["group"]["rules"] = "";
    server->replyJson("GET", pagePath, bare);
    group()->requestLoad();
    // An empty description gets a placeholder, while empty rules vanish together with their
    // heading.
    QTRY_COMPARE(named("aboutText")->property("text").toString(), QString("Nothing added yet."));
    QVERIFY(!shownItem(screen(), "rulesText"));
    QVERIFY(!shownTexts(screen()).contains("Group rules"));
  }

  void membersAndTheirMenus_data() {
    QTest::addColumn<json>("role");
    QTest::newRow("admin") << json("admin");
    QTest::newRow("member") << json("member");
  }
  void membersAndTheirMenus() {
    QFETCH(json, role);
    const bool admin = role == "admin";
    openLoaded(page(role));
    group()->setTab(2);
    QQuickItem *owner = named("member-meena");
    // Meena is listed as a plain "admin" in the members; the crown comes from her being the
    // group's owner.
    QCOMPARE(shownItem(owner, "personLine")->property("text").toString(), QString("Admin · 👑"));
    QCOMPARE(shownItem(named("member-ravi"), "personLine")->property("text").toString(), QString("Member"));
    // The owner's and the viewer's own rows never have a menu.
    QVERIFY(!shownItem(owner, "memberMenu"));
    QVERIFY(!shownItem(named("member-asha"), "memberMenu"));
    QCOMPARE(bool(shownItem(named("member-ravi"), "memberMenu")), admin);
    QCOMPARE(bool(shownItem(named("member-dev"), "memberMenu")), admin);
    // Tapping a row opens the profile.
    QTRY_VERIFY(named("member-dev")->y() > named("member-ravi")->y()); // laid out
    QVERIFY(clickItem(shownItem(named("member-ravi"), "personLine")));
    QTRY_VERIFY(top() && top()->objectName() == "profileScreen");
    QCOMPARE(top()->property("username").toString(), QString("ravi"));
  }

  void memberMenuOffersByRole() {
    openLoaded(page("admin"));
    group()->setTab(2);
    QTRY_VERIFY(named("member-dev")->y() > named("member-ravi")->y()); // laid out
    QVERIFY(clickItem(shownItem(named("member-ravi"), "memberMenu")));
    QQuickItem *make = nullptr;
    // Ravi is a plain member, so the menu offers to make him an admin and not to drop him as one.
    QTRY_VERIFY((make = shownItem(root(), "makeAdmin")));
    QVERIFY(!shownItem(root(), "dropAdmin"));
    QVERIFY(shownItem(root(), "removeMember"));
    server->replyJson("POST", pagePath + "/member/ravi/make_admin", {{"ok", true}});
    QVERIFY(clickItem(make));
    QTRY_COMPARE(requestsTo("POST", pagePath + "/member/ravi/make_admin").size(), 1);
    QTRY_COMPARE(toasts, QStringList{"Done."});
  }

  // --- actions

  void actions_data() {
    // For the member actions this word is also the last part of the request's path: "make_admin"
    // on priya ends in /member/priya/make_admin.
    QTest::addColumn<QString>("action");   // the state's call, see below
    QTest::addColumn<QString>("confirm");  // the question asked first, or empty
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<json>("body");
    QTest::addColumn<QString>("toast");    // empty: none
    QTest::newRow("join") << "join" << "" << QByteArray("/api/v1/pelora/g/7/join") << json::object() << "";
    QTest::newRow("leave") << "leave" << "Leave this group?" << QByteArray("/api/v1/pelora/g/7/leave")
                           << json::object() << "Done.";
    QTest::newRow("let in") << "approve" << "" << QByteArray("/api/v1/pelora/g/7/member/priya/approve")
                            << json::object() << "Done.";
    QTest::newRow("decline") << "decline" << "" << QByteArray("/api/v1/pelora/g/7/member/priya/decline")
                             << json::object() << "Done.";
    QTest::newRow("make admin") << "make_admin" << "" << QByteArray("/api/v1/pelora/g/7/member/priya/make_admin")
                                << json::object() << "Done.";
    QTest::newRow("drop admin") << "drop_admin" << "" << QByteArray("/api/v1/pelora/g/7/member/priya/drop_admin")
                                << json::object() << "Done.";
    QTest::newRow("remove") << "remove" << "Remove this member from the group?"
                            << QByteArray("/api/v1/pelora/g/7/member/priya/remove") << json::object() << "Done.";
    // A review goes to the post's own path, not the group's, and sends its decision as the text
    // "1" or "0", not as a boolean.
    QTest::newRow("let the post in") << "let-in" << "" << QByteArray("/api/v1/pelora/p/90/review")
                                     << json{{"ok", "1"}} << "Let in.";
    QTest::newRow("turn the post down") << "turn-down" << "Turn this post down? It will be deleted."
                                        << QByteArray("/api/v1/pelora/p/90/review") << json{{"ok", "0"}} << "Done.";
  }
  void actions() {
    QFETCH(QString, action);
    QFETCH(QString, confirm);
    QFETCH(QByteArray, path);
    QFETCH(json, body);
    QFETCH(QString, toast);
    openLoaded(page("admin"));
    // Without the 300 ms delay the action could be over before the test sees busy() turn true.
    server->reply("POST", path, delayed(CannedReply::json({{"ok", true}}), 300));
    const auto start = [&] {
      if (action == "join")
        group()->join();
      else if (action == "leave")
        group()->leave();
      else if (action == "let-in" || action == "turn-down")
        group()->reviewPost(90, action == "let-in");
      else
        group()->memberAction("priya", action);
    };
    if (!confirm.isEmpty()) {
      start();
      answerConfirm(root(), false, confirm); // a refused question sends nothing
      // Gives a request sent by mistake time to reach the server; checking at once would prove
      // nothing.
      QTest::qWait(50);
      QVERIFY(requestsTo("POST", path).isEmpty());
    }
    start();
    if (!confirm.isEmpty())
      answerConfirm(root(), true, confirm);
    QTRY_VERIFY(group()->busy());
    QTRY_COMPARE(requestsTo("POST", path).size(), 1);
    QVERIFY(requestsTo("POST", path)[0].json() == body);
    QTRY_VERIFY(!group()->busy());
    // The first load and one reload. This is compared without waiting, so busy() has to last until
    // the reload has been sent.
    QCOMPARE(loads(), 2); // every action ends with a reload
    QCOMPARE(toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
  }

  void busyDisablesTheButtons() {
    openLoaded(page(nullptr));
    // Half a second leaves time for the second join() and for changing the page's answer before
    // the first one returns.
    server->reply("POST", pagePath + "/join", delayed(CannedReply::json({{"role", "member"}}), 500));
    QQuickItem *join = named("joinButton");
    QVERIFY(clickItem(join));
    QTRY_VERIFY(group()->busy());
    QVERIFY(!join->isEnabled());
    group()->join(); // a second tap while it runs sends nothing
    // Set while the join is still running, so the reload that follows it already finds asha as a
    // member.
    server->replyJson("GET", pagePath, page("member"));
    QTRY_VERIFY(!group()->busy());
    QCOMPARE(requestsTo("POST", pagePath + "/join").size(), 1);
    QTRY_COMPARE(named("standingChip")->property("text").toString(), QString("Member"));
    QVERIFY(toasts.isEmpty()); // joining says nothing; the reloaded role shows
  }

  void letInButtonsOnlyForAdmins_data() {
    QTest::addColumn<json>("role");
    QTest::newRow("admin") << json("admin");
    QTest::newRow("member") << json("member");
  }
  void letInButtonsOnlyForAdmins() {
    QFETCH(json, role);
    openLoaded(page(role));
    group()->setTab(4);
    // The row is named after its post: "w" and the id 90. A member sees the waiting post too, only
    // without the buttons to decide on it.
    QQuickItem *row = named("w90");
    QVERIFY(shownTexts(row).contains("Waiting post"));
    QCOMPARE(bool(shownItem(row, "let-in-90")), role == "admin");
    QCOMPARE(bool(shownItem(row, "turnDown")), role == "admin");
  }

  void failedActionSaysWhyAndKeepsThePage() {
    openLoaded(page("admin"));
    server->replyJson("POST", pagePath + "/member/priya/approve", {{"error", "Not allowed"}}, 403);
    group()->memberAction("priya", "approve");
    QTRY_COMPARE(toasts, QStringList{"Not allowed"});
    QVERIFY(!group()->busy());
    // Still only the first load: a refused action changed nothing on the server, so the page is
    // not fetched again.
    QCOMPARE(loads(), 1);
  }

  void writingAPost() {
    openLoaded(page("member"));
    QVERIFY(clickItem(named("writeCard")));
    QTRY_VERIFY(top() && top()->objectName() == "composeScreen");
    QCOMPARE(top()->property("groupId").toLongLong(), qint64(7));
    // Closing the composer with true stands for a post that was sent. The group page answers this
    // result with the toast and a reload, and no post request is needed for it.
    nav::close(top(), true);
    QTRY_COMPARE(toasts, QStringList{"Posted."});
    QTRY_COMPARE(loads(), 2);
  }

  // --- loading

  void notFound() {
    // Uses open() and not openLoaded(), which would set a good answer and wait for a load that
    // never succeeds here. The failure is told on the page itself, so no toast may appear.
    server->replyJson("GET", pagePath, {{"error", "No such group"}}, 404);
    open();
    QTRY_VERIFY(named("notFound"));
    QVERIFY(shownTexts(screen()).contains("This group cannot be found."));
    QVERIFY(!shownItem(screen(), "loadSpinner"));
    QVERIFY(!shownItem(screen(), "groupList"));
    QVERIFY(toasts.isEmpty());
  }

  void laterFailedLoadKeepsThePage() {
    openLoaded(page("admin"));
    server->replyJson("GET", pagePath, {{"error", "Server is busy"}}, 503);
    group()->requestLoad();
    // The request has to be seen first: reloading() might also be false because the load has not
    // begun, and the next check would then pass too early.
    QTRY_COMPARE(loads(), 2);
    QTRY_VERIFY(!group()->reloading());
    QVERIFY(group()->loaded());
    QVERIFY(!group()->notFound());
    QVERIFY(named("groupTitle"));
    QVERIFY(toasts.isEmpty());
  }

  void demotedAdminMovesToPosts() {
    openLoaded(page("admin"));
    // Tab 3 is the join requests for an admin but "Posts waiting" for a member. The number stays
    // valid after the reload while its meaning changes, so the page must go back to 0 and not keep
    // the index.
    group()->setTab(3);
    QVERIFY(named("requestsCard"));
    server->replyJson("GET", pagePath, page("member"));
    group()->requestLoad();
    QTRY_COMPARE(group()->tab(), 0);
    QVERIFY(named("writeCard"));
  }

  void olderPostsOneAtATime() {
    openLoaded(page("member", true, 5));
    QCOMPARE(shownPosts(), (QList<qint64>{71, 72}));
    QQuickItem *older = named("olderButton");
    // The next page repeats a post already shown: it is not added twice.
    server->reply("GET", pagePath, delayed(CannedReply::json(json{{"group", group_json::group(7, "Other name", "member")},
                                                                  {"can_see", true},
                                                                  {"posts", posts({72, 73})},
                                                                  {"more", 0}}),
                                           400));
    QVERIFY(clickItem(older));
    // Two more calls while the first is still running must send nothing, which the count of 2
    // below confirms: one first load, one older page.
    group()->requestOlder();
    group()->requestOlder();
    QTRY_COMPARE(shownPosts(), (QList<qint64>{71, 72, 73}));
    QCOMPARE(loads(), 2);
    // The cursor is the "more" value of the record shown, here 5.
    QCOMPARE(requestsTo("GET", pagePath)[1].query, QByteArray("before=5"));
    // The group, its members and the rest stay as they were; the button goes with "more" 0.
    QCOMPARE(group()->name(), QString("Kothrud Book Club"));
    QTRY_VERIFY(!shownItem(screen(), "olderButton"));
  }

  void olderPageAfterAReloadIsDropped() {
    openLoaded(page("member", true, 5));
    // Qualified with its namespace because inside the class the plain name finds the member
    // function that returns the page's state.
    server->reply("GET", pagePath, delayed(CannedReply::json(json{{"group", group_json::group(7, "Kothrud Book Club", "member")},
                                                                  {"can_see", true},
                                                                  {"posts", posts({60})},
                                                                  {"more", 0}}),
                                           400));
    group()->requestOlder();
    // The older request must have reached the server before the answer is replaced; otherwise it
    // would be given the reload's record.
    QTRY_COMPARE(loads(), 2);
    server->replyJson("GET", pagePath, page("member", true, 5));
    group()->requestLoad();
    QTRY_COMPARE(loads(), 3);
    QTRY_VERIFY(!group()->loadingOlder());
    // Outlasts the 400 ms of the held-back answer. When it arrives, post 60 must not join the list
    // and its "more" of 0 must not replace the cursor 5, as both belong to the list before the
    // reload.
    QTest::qWait(450);
    QCOMPARE(shownPosts(), (QList<qint64>{71, 72}));
    QCOMPARE(group()->cursor(), qint64(5));
  }

  void failedOlderPageIsReported() {
    openLoaded(page("member", true, 5));
    server->replyJson("GET", pagePath, {{"error", "Server is busy"}}, 503);
    group()->requestOlder();
    // A failed older page is reported, unlike a failed reload, which stays silent. The cursor
    // keeps its 5, so the same page can be asked for again.
    QTRY_COMPARE(toasts, QStringList{"Server is busy"});
    QCOMPARE(shownPosts(), (QList<qint64>{71, 72}));
    QCOMPARE(group()->cursor(), qint64(5));
  }
};

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  TestGroupScreen test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_group_screen.moc"
