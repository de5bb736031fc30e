// The home shell in the root frame against the test server: what moves where at the two
// widths, badges, the language menu, the "More" menu with sign-out, tab reloads, the start work.
#include "home_shell.h"
#include "settings_store.h"
#include "theme.h"

#include "qml_warnings.h"
#include "screen_fixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

namespace {

// A tab page that counts its reloads.
class CountingPage : public QObject {
  Q_OBJECT
public:
  // Public because the tests read it straight off their local pages.
  int reloads = 0;
  // The shell gets its pages as plain QObject pointers, so Q_INVOKABLE makes this reachable by
  // name through the meta-object.
  Q_INVOKABLE void reload() { ++reloads; }
};

// Finds an object by name through both the object tree and the visual tree, so pop-ups
// shown in the window's overlay are found too.
QObject *findNamed(QObject *from, const QString &name, QSet<QObject *> &seen) {
  // An item can be reached both as an object child and as a visual child. The set stops it being
  // searched twice and ends any loop between the two trees. A null start simply finds nothing.
  if (!from || seen.contains(from))
    return nullptr;
  seen.insert(from);
  if (from->objectName() == name)
    return from;
  // Depth first, object children before visual ones, and the first match wins. A name used more
  // than once, such as "badge", therefore needs a search that starts lower in the tree.
  for (QObject *child : from->children())
    if (QObject *found = findNamed(child, name, seen))
      return found;
  if (auto *item = qobject_cast<QQuickItem *>(from))
    for (QQuickItem *child : item->childItems())
      if (QObject *found = findNamed(child, name, seen))
        return found;
  return nullptr;
}

// The legal status reply used for every test: both documents count as accepted.
const nlohmann::json allAccepted = {{"platform", {{"accepted", true}}}, {"social", {{"accepted", true}}}};

} // namespace

// Runs against the view, server, session and pelora objects that ScreenFixture provides. Before
// each test and each data row, init() queues the server's replies and signs in. The test then
// calls load() at a chosen width and drives the shell through clicks or directly through its state
// object. QObject has to stay the first base class, as moc requires.
class TestHomeShell : public QObject, ScreenFixture {
  Q_OBJECT

  QTemporaryDir dir;

  QQuickItem *shell() { return item("homeShell"); }
  // Dereferences the shell without a check, so it may be called only after load() has succeeded.
  HomeShellState *state() { return shell()->property("shellState").value<HomeShellState *>(); }
  QObject *object(const QString &name) {
    QSet<QObject *> seen;
    // Starts at the window's content item, above the root frame, which brings menus and dialogs
    // into reach. Each lookup needs its own empty set, or objects visited by an earlier one would
    // be skipped.
    return findNamed(view->contentItem(), name, seen);
  }
  QQuickItem *item(const QString &name) { return qobject_cast<QQuickItem *>(object(name)); }
  // Searches below the shell only, so an object of the same name on a pushed page or in a pop-up
  // elsewhere is not picked up. Gives null while there is no shell.
  QQuickItem *inShell(const QString &name) {
    QSet<QObject *> seen;
    return qobject_cast<QQuickItem *>(findNamed(shell(), name, seen));
  }
  // Holds the shell at depth 1; a screen opened over it makes the depth 2.
  QQuickItem *stack() { return item("navStack"); }
  QString title() { return inShell("topBar")->property("title").toString(); }

  // The root frame with the signed-in user's shell, `width` wide.
  bool load(int width, int height = 700) {
    // The shell may appear only after the root frame has loaded, hence the wait. A timeout gives
    // false instead of failing the test, so callers wrap this in QVERIFY.
    return loadScreen(QUrl("qrc:/Pelora/shell/Main.qml"), width, height) &&
           QTest::qWaitFor([this] { return shell() != nullptr; });
  }

  // Clicks an item in the middle, as a person would.
  void click(QQuickItem *target) {
    // A failed check here marks the test as failed but returns from this helper only; the calling
    // test carries on with its next line.
    QVERIFY(target);
    QVERIFY(target->isVisible());
    // The click takes window coordinates, while width and height are the item's own. An item of 40
    // by 20 at (100, 50) is clicked at (120, 60).
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre.toPoint());
  }

  QQuickItem *menuEntry(const QString &name) {
    QQuickItem *found = nullptr;
    // Looks the entry up again on each try, since it may not exist until its menu opens. The
    // height check waits for layout, because the middle of an entry without height is no useful
    // place to click. If no such entry turns up the result is null, which click() reports as a
    // failure.
    if (!QTest::qWaitFor([&] { return (found = item(name)) && found->isVisible() && found->height() > 0; }))
      qWarning() << "no visible" << name;
    return found;
  }

  // Keeps the order of the menu, which widths() relies on when it checks the last four entries.
  QStringList moreValues() {
    QStringList values;
    for (const QVariant &entry : state()->moreEntries())
      values << entry.toMap().value("value").toString();
    return values;
  }

  // The screen a pushed page shows: a built screen by its type, a plain page by the screen it stands for.
  static QString pushedScreen(QObject *page) {
    // QML type names carry a generated suffix, so "SearchScreen_QMLTYPE_12" is cut at "_QML" to
    // "SearchScreen". A page with a non-empty "screen" property is known by that instead.
    const QString placeholder = page->property("screen").toString();
    return placeholder.isEmpty() ? QString(page->metaObject()->className()).section("_QML", 0, 0) : placeholder;
  }
  static QVariant pushedProperty(QObject *page, const QString &key) {
    // A plain page keeps what it was opened with in a "properties" map, while a built screen has
    // real properties. The map is asked first, then the page itself.
    const QVariantMap held = page->property("properties").toMap();
    return held.contains(key) ? held.value(key) : page->property(key.toUtf8());
  }

  // Puts pages that count their reloads in place of the shell's tab pages.
  void countReloads(CountingPage (&pages)[HomeShellState::TabCount]) {
    // The list follows the array, so an index into the array is also the tab number. The shell is
    // given bare pointers to the caller's local pages; callers take them back with setPages({})
    // before the array goes out of scope.
    QList<QObject *> list;
    for (CountingPage &page : pages)
      list << &page;
    state()->setPages(list);
  }

  QQuickItem *badgeOf(const QString &tab) {
    // Each destination has its own object named "badge", so the search begins at the destination
    // and not at the shell.
    QQuickItem *destination = inShell(tab);
    QSet<QObject *> seen;
    return destination ? qobject_cast<QQuickItem *>(findNamed(destination, "badge", seen)) : nullptr;
  }

private slots:
  void initTestCase() {
    prepareScreenRun(dir);
  }

  void init() {
    // Theme, language and settings outlive a single test, so they are put back to a known start.
    // themeEntryFlipsTheTheme() needs the dark start: its first flip must land on light.
    QFile::remove(dir.filePath("settings.ini"));
    HudTheme::instance()->setDark(true);
    reset();
    // The replies have to be in place before the session calls below, because login is answered
    // from them.
    server->replyJson("POST", "/api/v1/auth/login", {{"token", "t1"}, {"user", {{"username", "asha"}}}});
    server->replyJson("GET", "/legal/api/status", allAccepted);
    server->replyJson("GET", "/api/v1/pelora/badges", {{"notices", 0}, {"requests", 0}});
    // The Home tab is the real feed: an empty one.
    server->replyJson("GET", "/api/v1/pelora/feed", {{"items", nlohmann::json::array()}});
    // The Notifications tab is the real screen: no notices.
    server->replyJson("GET", "/api/v1/pelora/notifications", {{"items", nlohmann::json::array()}});
    // The Friends, Groups and Me tabs are the real screens: empty lists, no groups, and asha's own profile.
    server->replyJson("GET", "/api/v1/pelora/friends", nlohmann::json::object());
    // The user name in the path has to match the one signed in below, as the Me tab asks for that
    // profile.
    server->replyJson("GET", "/api/v1/pelora/u/asha",
                      {{"person", {{"username", "asha"}, {"name", "Asha Verma"}}}, {"state", "me"}});
    server->replyJson("GET", "/api/v1/pelora/groups", {{"mine", nlohmann::json::array()}, {"others", nlohmann::json::array()}});
    // Runs each coroutine to its end before going on, so the session is initialised before login
    // and signed in before any test loads the shell.
    QCoro::waitFor(session->init());
    QCoro::waitFor(session->login("asha", "pw"));
    QVERIFY(session->signedIn());
  }

  void cleanup() {
    clear();
    // The language is global to the process, and other tests compare English texts such as "Sign
    // out?".
    i18n::setLang("en");
  }

  // Rows sit on both sides of the two limits. Up to 479 the top bar has no saved or memories
  // button, from 480 it has them, and from 800 the rail takes the place of the bottom bar.
  void widths_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("memories");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<bool>("topBarButtons"); // saved, and memories when there are some
    QTest::newRow("479, memories") << 479 << 2 << false << false;
    QTest::newRow("479, none") << 479 << 0 << false << false;
    QTest::newRow("480, memories") << 480 << 2 << false << true;
    QTest::newRow("480, none") << 480 << 0 << false << true;
    QTest::newRow("799") << 799 << 2 << false << true;
    QTest::newRow("800") << 800 << 2 << true << true;
  }

  void widths() {
    QFETCH(int, width);
    QFETCH(int, memories);
    QFETCH(bool, wide);
    QFETCH(bool, topBarButtons);
    // Set by hand because the badge reply queued in init() carries no memories count, and set
    // before loading so that the shell is built with it.
    pelora->setBadges(std::nullopt, memories);
    QVERIFY(load(width));

    QCOMPARE(inShell("rail")->isVisible(), wide);
    QCOMPARE(inShell("bottomBar")->isVisible(), !wide);
    QCOMPARE(title(), wide ? QString("VELUNA Pelora · Home") : QString("VELUNA Pelora"));
    QCOMPARE(inShell("languageLabel")->isVisible(), wide);

    // What the top bar drops, the "More" menu takes up. With 2 memories, both entries are in the
    // menu at 479 and neither is at 480. With none, memories shows up in neither place.
    QCOMPARE(inShell("savedButton")->isVisible(), topBarButtons);
    QCOMPARE(inShell("memoriesButton")->isVisible(), topBarButtons && memories > 0);
    QCOMPARE(moreValues().contains("saved"), !topBarButtons);
    QCOMPARE(moreValues().contains("memories"), !topBarButtons && memories > 0);
    // The optional entries come before these four, which close the menu at every width.
    QCOMPARE(moreValues().mid(moreValues().size() - 4), QStringList({"guard", "ads", "theme", "out"}));

    // The pages fill what the bars leave.
    QQuickItem *pages = inShell("tabPages");
    // With the rail showing, the pages start one pixel past its width; otherwise they start at the
    // window's left edge. In both cases they must reach exactly to the right edge.
    const QPointF origin = pages->mapToScene(QPointF(0, 0));
    QCOMPARE(origin.x(), wide ? inShell("rail")->width() + 1 : 0.0);
    QCOMPARE(origin.x() + pages->width(), qreal(width));
  }

  void resizingMovesTheNavigation() {
    QVERIFY(load(900));
    QVERIFY(inShell("rail")->isVisible());
    // The new size reaches the layout through the event loop, so the first check after each resize
    // retries. The other bar and the title must have changed by the same moment and are checked
    // once.
    view->resize(799, 700);
    QTRY_VERIFY(inShell("bottomBar")->isVisible());
    QVERIFY(!inShell("rail")->isVisible());
    QCOMPARE(title(), QString("VELUNA Pelora"));
    view->resize(800, 700);
    QTRY_VERIFY(inShell("rail")->isVisible());
    QCOMPARE(title(), QString("VELUNA Pelora · Home"));
  }

  // A selected label is drawn bolder; the rail is as wide whichever tab is selected.
  void theRailKeepsItsWidthAcrossTabs() {
    QVERIFY(load(900));
    const qreal width = inShell("rail")->width();
    // Starts at 1 because tab 0 is selected on loading and gave the reference width. Waiting for
    // "checked" makes sure the width is measured with the new label already bold.
    for (int tab = 1; tab < HomeShellState::TabCount; ++tab) {
      click(inShell("railTab" + QByteArray::number(tab)));
      QTRY_VERIFY(inShell("railTab" + QByteArray::number(tab))->property("checked").toBool());
      QCOMPARE(inShell("rail")->width(), width);
    }
  }

  // The badge shows single digits as they are and anything above as "9+", so 9 and 10 lie on
  // either side of the change.
  void badges_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("shown"); // empty: hidden
    QTest::newRow("0") << 0 << "";
    QTest::newRow("1") << 1 << "1";
    QTest::newRow("9") << 9 << "9";
    QTest::newRow("10") << 10 << "9+";
    QTest::newRow("250") << 250 << "9+";
  }

  void badges() {
    QFETCH(int, count);
    QFETCH(QString, shown);
    QVERIFY(load(900));
    // Replaces the zero counts from init() only after loading, so the new numbers can only arrive
    // through a refresh. Home is already the current tab here, which shows that selecting it again
    // refreshes too.
    server->replyJson("GET", "/api/v1/pelora/badges", {{"notices", count}, {"requests", count}});
    state()->select(HomeShellState::Feed); // refreshes the counts
    QTRY_COMPARE(pelora->badges().requests, qint64(count));
    // Tab 1 is Friends, which shows the requests count, and tab 3 is Notifications, which shows
    // the notices count. The server gives both the same number, so one expected text serves for
    // both.
    for (const char *tab : {"railTab1", "railTab3"}) {
      QQuickItem *badge = badgeOf(tab);
      QVERIFY(badge);
      QTRY_COMPARE(badge->isVisible(), !shown.isEmpty());
      // The first child of the badge is its label. For a count of 0 the label is empty as well as
      // the badge hidden.
      QCOMPARE(badge->childItems().first()->property("text").toString(), shown);
    }
    // Home, Groups and Me never show one.
    for (const char *tab : {"railTab0", "railTab2", "railTab4"})
      QVERIFY(!badgeOf(tab)->isVisible());
    // The bottom bar shows the same counts.
    view->resize(600, 700);
    QTRY_COMPARE(badgeOf("barTab1")->isVisible(), !shown.isEmpty());
  }

  void selectingATabReloadsItAndRefreshesBadges() {
    QVERIFY(load(900));
    // The Notifications screen's first load refreshes the badges too: let that happen first.
    const auto refreshedAfterNotices = [this] {
      // Walks the requests in order and accepts a badges request only after one for the
      // notifications. Notifications, badges passes; badges, notifications does not yet.
      bool notices = false;
      for (const RecordedRequest &request : server->requests()) {
        notices = notices || request.path == "/api/v1/pelora/notifications";
        if (notices && request.path == "/api/v1/pelora/badges")
          return true;
      }
      return false;
    };
    QTRY_VERIFY(refreshedAfterNotices());
    // The order matters: the early requests are done, the real pages are swapped out, and only
    // then is the record cleared. The exact request counts below would otherwise include loads
    // that no click caused.
    CountingPage pages[HomeShellState::TabCount];
    countReloads(pages);
    server->clearRequests();
    server->replyJson("GET", "/api/v1/pelora/badges", {{"notices", 4}, {"requests", 1}});

    click(inShell("railTab3"));
    QCOMPARE(state()->tab(), int(HomeShellState::Notices));
    QCOMPARE(pages[HomeShellState::Notices].reloads, 1);
    QCOMPARE(title(), QString("VELUNA Pelora · Notifications"));
    QTRY_COMPARE(badgeOf("railTab3")->childItems().first()->property("text").toString(), QString("4"));
    // Exactly one refresh for one click; the badge above already shows 4, so its reply has been
    // handled.
    QCOMPARE(requestsTo("GET", "/api/v1/pelora/badges").size(), 1);

    // The first click changes the tab and the second hits the tab already selected. Both count:
    // Home is reloaded twice, and the badge requests go from 1 to 3.
    click(inShell("railTab0"));
    click(inShell("railTab0"));
    QCOMPARE(pages[HomeShellState::Feed].reloads, 2);
    QTRY_COMPARE(requestsTo("GET", "/api/v1/pelora/badges").size(), 3);
    for (int tab : {HomeShellState::Friends, HomeShellState::Groups, HomeShellState::Me})
      QCOMPARE(pages[tab].reloads, 0);
    // The counting pages are locals, so the shell must let go of them before they are destroyed.
    state()->setPages({});
  }

  void postButtonOnHomeAndMeOnly() {
    QVERIFY(load(900));
    // Indexed by tab number: 0 is Home and 4 is Me.
    const bool expected[] = {true, false, false, false, true};
    for (int tab = 0; tab < HomeShellState::TabCount; ++tab) {
      state()->select(tab);
      QCOMPARE(inShell("postButton")->isVisible(), expected[tab]);
      QCOMPARE(inShell("tabPages")->property("currentIndex").toInt(), tab);
    }
  }

  void languageMenuSwitchesAndKeepsTheChoice() {
    QVERIFY(load(900));
    click(inShell("languageButton"));
    QObject *menu = nullptr;
    // The menu is looked up again on each try and must report "opened", so that its entries are in
    // place before they are used.
    QTRY_VERIFY((menu = object("languageMenu")) && menu->property("opened").toBool());
    QCOMPARE(menu->property("count").toInt(), 17);
    QCOMPARE(menuEntry("lang_en")->property("current").toBool(), true);
    QCOMPARE(item("lang_ta")->property("current").toBool(), false);

    click(menuEntry("lang_ta"));
    QCOMPARE(AppLang::instance()->lang(), QString("ta"));
    // The choice must be stored as well as applied, so that it can outlast this run.
    QCOMPARE(settingsStore()->value("app_lang").toString(), QString("ta"));
    // Every text is translated at once; the native names stay as they are.
    QCOMPARE(title(), "VELUNA Pelora · " + i18n::translate("ta", "Home"));
    QCOMPARE(inShell("railTab1")->property("text").toString(), i18n::translate("ta", "Friends"));
    QCOMPARE(inShell("languageLabel")->property("text").toString(), QString("தமி"));
    QVERIFY(item("lang_ta")->property("current").toBool());
    QVERIFY(!item("lang_en")->property("current").toBool());
  }

  void signOutAsks_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("signedOut");
    QTest::newRow("confirmed") << "confirmAction" << true;
    QTest::newRow("cancelled") << "confirmCancel" << false;
  }

  void signOutAsks() {
    QFETCH(QString, button);
    QFETCH(bool, signedOut);
    // Queued for both rows, so that in the cancelled one a logout sent by mistake would be
    // answered and then show up in the checks.
    server->replyJson("POST", "/api/v1/auth/logout", nlohmann::json::object());
    QVERIFY(load(900));
    click(inShell("moreButton"));
    click(menuEntry("more_out"));

    QQuickItem *message = nullptr;
    QTRY_VERIFY((message = item("confirmMessage")) && message->isVisible());
    QCOMPARE(message->property("text").toString(), QString("Sign out?"));
    QQuickItem *action = item("confirmAction");
    QCOMPARE(action->property("text").toString(), QString("Sign out"));
    // Not marked dangerous.
    QCOMPARE(action->property("fill").value<QColor>(), HudTheme::instance()->primary());

    click(item(button));
    if (signedOut) {
      QTRY_VERIFY(!session->signedIn());
      QCOMPARE(requestsTo("POST", "/api/v1/auth/logout").size(), 1);
    } else {
      // Nothing signals that a request was not sent. The pause after the dialog has gone gives a
      // mistaken logout time to reach the server before the checks.
      QTRY_VERIFY(!item("confirmMessage"));
      QTest::qWait(100);
      QVERIFY(session->signedIn());
      QVERIFY(shell());
      QCOMPARE(requestsTo("POST", "/api/v1/auth/logout").size(), 0);
    }
  }

  void themeEntryFlipsTheTheme() {
    QVERIFY(load(900));
    click(inShell("moreButton"));
    click(menuEntry("more_theme"));
    // The flag flips at once, unlike the colours, so it is checked without waiting.
    QVERIFY(!HudTheme::instance()->dark());
    // The colours move over 200 ms.
    QTRY_COMPARE_WITH_TIMEOUT(HudTheme::instance()->pageBackground(), buildHudTheme(false).pageBackground, 1000);
    // Goes through the state object with the menu's own value, "theme", and shows that a second
    // choice flips back to dark.
    state()->choose("theme");
    QVERIFY(HudTheme::instance()->dark());
  }

  // The style's own controls (tabs, check boxes, spinners) take the theme's primary colour,
  // which in light is the accent darkened, so that they read on white.
  void styleControlsTakeThePrimaryColour() {
    QVERIFY(load(900));
    HudTheme::instance()->setDark(false);
    // A bare control built from text shows what the style itself does, without any colour set by
    // the app's own components.
    QQmlComponent component(view->engine());
    component.setData("import QtQuick.Controls.Material\nTabButton { checked: true; text: 'x' }", QUrl());
    std::unique_ptr<QQuickItem> tab(qobject_cast<QQuickItem *>(component.create()));
    QVERIFY2(tab, qPrintable(component.errorString()));
    // The Material style hands its colours down through parent items, so the tab must hang under
    // the root frame to receive them. A visual parent does not own the item; the unique_ptr still
    // deletes it.
    tab->setParentItem(view->rootObject());
    auto *label = tab->property("contentItem").value<QQuickItem *>();
    // Compared as 8-bit values, so differences in how QColor stores a colour do not matter. The
    // retries allow for the colour still moving to its new value.
    QTRY_COMPARE_WITH_TIMEOUT(label->property("color").value<QColor>().rgba(), buildHudTheme(false).primary.rgba(), 1000);
    HudTheme::instance()->setDark(true);
    QTRY_COMPARE_WITH_TIMEOUT(label->property("color").value<QColor>().rgba(), buildHudTheme(true).primary.rgba(), 1000);
  }

  void openersPushOverTheShell_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("screen");
    QTest::newRow("search") << "searchButton"
                            << "SearchScreen";
    QTest::newRow("saved") << "savedButton"
                           << "SavedScreen";
    QTest::newRow("post") << "postButton"
                          << "ComposeScreen";
    QTest::newRow("guard") << "more_guard"
                           << "GuardScreen";
    QTest::newRow("ads") << "more_ads"
                         << "AdsScreen";
  }

  void openersPushOverTheShell() {
    QFETCH(QString, entry);
    QFETCH(QString, screen);
    QVERIFY(load(900));
    // Entries named "more_" exist only inside the menu, so it has to be opened first; the others
    // are buttons in the shell itself.
    if (entry.startsWith("more_")) {
      click(inShell("moreButton"));
      click(menuEntry(entry));
    } else {
      click(inShell(entry));
    }
    QTRY_COMPARE(stack()->property("depth").toInt(), 2);
    auto *page = stack()->property("currentItem").value<QQuickItem *>();
    QCOMPARE(pushedScreen(page), screen);
  }

  // Only a result of true counts as posted. An empty result, as from a page that was just closed,
  // and an explicit false must both leave everything as it was.
  void postingShowsPostedAndReloadsFeedAndProfile_data() {
    QTest::addColumn<QVariant>("result");
    QTest::addColumn<bool>("posted");
    QTest::newRow("posted") << QVariant(true) << true;
    QTest::newRow("closed") << QVariant() << false;
    QTest::newRow("false") << QVariant(false) << false;
  }

  void postingShowsPostedAndReloadsFeedAndProfile() {
    QFETCH(QVariant, result);
    QFETCH(bool, posted);
    QVERIFY(load(900));
    CountingPage pages[HomeShellState::TabCount];
    countReloads(pages);
    // Selecting Me reloads it once, which is why its count ends at 1 without a post and 2 with
    // one, while Home ends at 0 or 1. The post button is also visible on this tab.
    state()->select(HomeShellState::Me);
    click(inShell("postButton"));
    QTRY_COMPARE(stack()->property("depth").toInt(), 2);
    // Closes the page with the row's result, standing in for the composer finishing.
    nav::close(stack()->property("currentItem").value<QObject *>(), result);
    QTRY_COMPARE(stack()->property("depth").toInt(), 1);
    // The snack bar is made for its first message.
    const auto snackShown = [this] { return object("snackBar") && object("snackBar")->property("visible").toBool(); };
    if (posted) {
      QTRY_VERIFY(snackShown());
      QObject *snack = object("snackBar");
      QCOMPARE(snack->property("contentItem").value<QQuickItem *>()->property("text").toString(), QString("Posted."));
    } else {
      // A message that must not appear cannot be waited for, so it gets a fixed time in which to
      // show up wrongly.
      QTest::qWait(100);
      QVERIFY(!snackShown());
    }
    QCOMPARE(pages[HomeShellState::Feed].reloads, posted ? 1 : 0);
    QCOMPARE(pages[HomeShellState::Me].reloads, posted ? 2 : 1);
    state()->setPages({});
  }

  // Values are trimmed before use, so " 42 " opens post 42. A post id must be a whole number: "4x"
  // and "4.5" open nothing, nor do blank values or an unknown action.
  void links_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("screen"); // empty: nothing is pushed
    QTest::addColumn<QVariantMap>("expected");
    QTest::newRow("post") << "post" << QVariantMap{{"id", " 42 "}} << "PostScreen" << QVariantMap{{"postId", 42}};
    QTest::newRow("post, not a number") << "post" << QVariantMap{{"id", "4x"}} << "" << QVariantMap{};
    QTest::newRow("post, fraction") << "post" << QVariantMap{{"id", "4.5"}} << "" << QVariantMap{};
    QTest::newRow("profile") << "u" << QVariantMap{{"name", " ravi "}} << "ProfileScreen"
                             << QVariantMap{{"username", "ravi"}};
    QTest::newRow("profile, blank") << "u" << QVariantMap{{"name", "  "}} << "" << QVariantMap{};
    QTest::newRow("group") << "group" << QVariantMap{{"id", "7"}} << "GroupScreen" << QVariantMap{{"groupId", 7}};
    QTest::newRow("ads") << "ads" << QVariantMap{{"boost", " pelora::9 "}} << "AdsScreen"
                         << QVariantMap{{"boost", "pelora::9"}};
    QTest::newRow("share, text only") << "share" << QVariantMap{{"text", " hello "}} << "ComposeScreen"
                                      << QVariantMap{{"initialText", "hello"}};
    QTest::newRow("share, nothing") << "share" << QVariantMap{{"url", " "}, {"text", " "}} << "" << QVariantMap{};
    QTest::newRow("unknown") << "dance" << QVariantMap{{"id", "1"}} << "" << QVariantMap{};
  }

  void links() {
    QFETCH(QString, action);
    QFETCH(QVariantMap, params);
    QFETCH(QString, screen);
    QFETCH(QVariantMap, expected);
    QVERIFY(load(900));
    state()->linked(action, params);
    if (screen.isEmpty()) {
      // Gives a wrongly opened page time to arrive; depth 1 means that the shell is still alone.
      QTest::qWait(100);
      QCOMPARE(stack()->property("depth").toInt(), 1);
      return;
    }
    QTRY_COMPARE(stack()->property("depth").toInt(), 2);
    auto *page = stack()->property("currentItem").value<QQuickItem *>();
    QCOMPARE(pushedScreen(page), screen);
    // Both sides are turned into text, so 42 matches whatever number type the page holds. Only the
    // listed keys are checked; other properties may have any value.
    for (auto it = expected.begin(); it != expected.end(); ++it)
      QCOMPARE(pushedProperty(page, it.key()).toString(), it.value().toString());
  }

  void shareLinkCard() {
    // The address is trimmed, and the kind is "link" unless the parameters name one, as "video"
    // does below. A blank address gives no card, even with a title.
    const auto card = HomeShellState::shareCard({{"url", " https://x.example/a "}, {"title", "A"}, {"thumb", "t.jpg"}});
    QVERIFY(card);
    QCOMPARE(card->kind, QString("link"));
    QCOMPARE(card->url, QString("https://x.example/a"));
    QCOMPARE(card->title, QString("A"));
    QCOMPARE(card->thumb, QString("t.jpg"));
    QCOMPARE(HomeShellState::shareCard({{"url", "u"}, {"kind", "video"}})->kind, QString("video"));
    QVERIFY(!HomeShellState::shareCard({{"url", "  "}, {"title", "A"}}));
  }

  void notificationsLinkSelectsTheTab() {
    QVERIFY(load(900));
    // Unlike the other links, this one changes the tab instead of opening a screen, and does so
    // before linked() returns.
    state()->linked("notifications", {});
    QCOMPARE(state()->tab(), int(HomeShellState::Notices));
  }

  void firstFrameChecksTheRulesOnce() {
    QVERIFY(load(900));
    QTRY_VERIFY(state()->started());
    QTRY_COMPARE(requestsTo("GET", "/legal/api/status").size(), 1);
    // Asks for another frame, and the pause lets it be drawn. The count must stay at 1, so the
    // check belongs to the first frame and not to each one.
    view->update();
    QTest::qWait(100);
    QCOMPARE(requestsTo("GET", "/legal/api/status").size(), 1);
  }

  void badgeText_data() {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("text");
    // A count below zero gives an empty text, just as 0 does.
    QTest::newRow("negative") << qint64(-3) << "";
    QTest::newRow("0") << qint64(0) << "";
    QTest::newRow("9") << qint64(9) << "9";
    QTest::newRow("10") << qint64(10) << "9+";
  }

  void badgeText() {
    QFETCH(qint64, count);
    QFETCH(QString, text);
    QCOMPARE(HomeShellState::badgeText(count), text);
  }
};

int main(int argc, char **argv) {
  // Must exist before any window is made. The test object is declared after it and is therefore
  // destroyed first.
  QGuiApplication app(argc, argv);
  TestHomeShell test;
  // Returns the number of failed tests as the exit code, so 0 means that all passed. The arguments
  // allow single tests or rows to be chosen on the command line.
  return QTest::qExec(&test, argc, argv);
}

#include "tst_home_shell.moc"
