// The navigation and feedback helpers with the root's host loaded offscreen: the error
// presenter, snack bars, the yes/no dialog, the page stack and its openers, and the wiring
// records of ads, business rows and the moderation screen.
#include "zoru_legal_rules.h"
#include "nav_calls.h"
#include "pickers.h"

#include "qml_items.h"
#include "qml_warnings.h"
#include "screen_fixture.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Calls the nav helpers from a page host loaded offscreen and looks at what they leave behind:
// pages on the stack, dialogs, snack-bar texts, server requests and launched addresses.
// initTestCase writes the host page once; init loads it anew for each test and puts recorders in
// place of the launcher and the suite-app opener. The usual path of a page test is to start a
// helper and keep its task, wait in pushedPlaceholder until the page is on top, close it through
// closeTop with a result, and read what the task gives with finished. That order matters, since
// such a task is answered by the closing of its page.
const QString noConnection = "Could not reach the server. Check your internet connection.";

// The task's result once it finished; a task that never finishes ends the run instead of hanging it.
template <typename T> T finished(QCoro::Task<T> &task) {
  if (!QTest::qWaitFor([&task] { return task.isReady(); }, 8000))
    qFatal("a task did not finish");
  // The task is ready by now, so this only takes its value out. The task comes in by reference and
  // stays with the caller.
  return QCoro::waitFor(task);
}
void finished(QCoro::Task<> &task) {
  if (!QTest::qWaitFor([&task] { return task.isReady(); }, 8000))
    qFatal("a task did not finish");
  QCoro::waitFor(task);
}

// Status 0 stands for a server that was not reached and gives a NetworkError, with message and
// code left out; any other status gives an ApiException carrying all three.
std::exception_ptr errorOf(int status, const QString &message, const QString &code = {}) {
  if (status == 0)
    return std::make_exception_ptr(NetworkError("connection refused"));
  return std::make_exception_ptr(ApiException(status, message, code));
}

} // namespace

// QObject has to stay the first base, as moc requires.
class TestNav : public QObject, ScreenFixture {
  Q_OBJECT

  QTemporaryDir dir;
  QPair<QUrl, QVariantMap> lastPush; // the page and properties of the last push
  // One entry per call of the suite-app opener set in init: the app, the action and its
  // parameters.
  QList<std::tuple<QString, QString, QVariantMap>> suiteOpens;
  // What that opener answers; false unless a test sets it.
  bool suiteOpens_ok = false;

  // These look-ups run afresh on each call because init loads a new host for each test, and a
  // pointer kept from an earlier one would dangle.
  QQuickItem *host() { return view->rootObject(); }
  QObject *stack() { return host()->findChild<QObject *>("navStack"); }
  // 1 means that only the first page is there.
  int depth() { return stack()->property("depth").toInt(); }
  QQuickItem *top() { return stack()->property("currentItem").value<QQuickItem *>(); }
  // The first page under every pushed one: the screen the helpers are called from.
  QQuickItem *screen() { return host()->findChild<QQuickItem *>("home"); }
  QObject *snackBar() { return host()->findChild<QObject *>("snackBar"); }

  void signIn(const QString &user) {
    // The token given here comes back as the session cookie that adsCallsUseTheSessionsApi looks
    // for.
    server->replyJson("POST", "/api/v1/auth/login", {{"token", "t1"}, {"user", {{"username", user.toStdString()}}}});
    // A failed check returns from this helper only; the test is marked as failed, but its caller
    // goes on.
    QVERIFY(QCoro::waitFor(session->login(user, "pw")).ok);
  }

  // Dialogs are found by object name whether or not they are showing, so the open one is picked by
  // its property. Null means that none is open, which the tests also use to wait for a dialog to
  // go away.
  QObject *openDialog() {
    const auto dialogs = host()->findChildren<QObject *>("confirmDialog");
    for (QObject *dialog : dialogs)
      if (dialog->property("opened").toBool())
        return dialog;
    return nullptr;
  }

  // The buttons sit in the dialog's footer, so the search starts there; null if there is no footer
  // or no button of that name.
  QQuickItem *dialogButton(QObject *dialog, const char *name) {
    auto *content = dialog->property("footer").value<QQuickItem *>();
    return content ? content->findChild<QQuickItem *>(name) : nullptr;
  }

  // Waits for a pushed page to be on top and gives its placeholder properties; a screen that
  // exists by now is pushed itself, with the properties of the last push.
  QVariantMap pushedPlaceholder(const QString &screenName, int expectedDepth) {
    // The slash before the name matters: without it "EditPostScreen.qml" would pass for
    // "PostScreen".
    const auto isScreen = [&] { return lastPush.first.path().endsWith("/" + screenName + ".qml"); };
    const auto shown = [&] {
      // The stack must also have finished its transition, so that the next click or close meets a
      // settled page.
      return depth() == expectedDepth && top() && (top()->property("screen") == screenName || isScreen()) &&
             !stack()->property("busy").toBool();
    };
    // On a timeout the map holds "failed", so a test that compares the properties fails on the
    // difference.
    if (!QTest::qWaitFor(shown))
      return {{"failed", true}};
    return isScreen() ? lastPush.second : top()->property("properties").toMap();
  }

  void closeTop(const QVariant &result = {}) {
    // The pointer clears itself when the page is destroyed, which is what the wait below looks
    // for; after this helper the page is gone, not just hidden.
    QPointer<QQuickItem> page = top();
    nav::close(page, result);
    QTRY_VERIFY(!page);
  }

private slots:
  void initTestCase() {
    prepareScreenRun(dir);
    QVERIFY(writeNavHost(dir.filePath("Host.qml")));
    // Nav is one shared object, so the connection is made once for the whole run and not in init,
    // where each test would add another. The depth argument is not kept.
    connect(Nav::instance(), &Nav::pushRequested, this,
            [this](int, const QUrl &page, const QVariantMap &properties) { lastPush = {page, properties}; });
  }

  void init() {
    launched.clear();
    // The answer that a recorded launch gives; tests of a link that does not open set it to false.
    launches = true;
    suiteOpens.clear();
    suiteOpens_ok = false;
    // In place before the host is loaded, so that no launch can reach the desktop.
    setChannelSend(&recordLaunch);
    reset();
    QCoro::waitFor(session->init());
    QVERIFY(loadScreen(QUrl::fromLocalFile(dir.filePath("Host.qml")), 800, 600));
    QCOMPARE(depth(), 1);
    // After loading: the engine's set-up wires the program's own opener.
    nav::setSuiteAppOpener([this](QString app, QString action, QVariantMap params) -> QCoro::Task<bool> {
      // The arguments are taken by value, so they belong to the coroutine and can be moved into or
      // copied to the record whatever the caller does with its own.
      suiteOpens.append({app, action, params});
      co_return suiteOpens_ok;
    });
  }

  void cleanup() {
    // The recorder stays until clear() has run, so a launch during the tear-down is still caught.
    clear();
    setChannelSend(nullptr);
  }

  // --- showApiError

  void failuresAreReported_data() {
    // The expected texts come from i18n::translate itself, so the rows hold whatever the
    // translations say. Server messages go through the translation too: "Cancel" sent by the
    // server appears in Hindi.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("shown");
    QTest::newRow("server message") << 400 << "Wrong password" << "en" << "Wrong password";
    QTest::newRow("server message translated") << 400 << "Cancel" << "hi" << i18n::translate("hi", "Cancel");
    QTest::newRow("no connection") << 0 << "" << "en" << noConnection;
    QTest::newRow("no connection translated") << 0 << "" << "ta" << i18n::translate("ta", noConnection);
  }
  void failuresAreReported() {
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, lang);
    QFETCH(QString, shown);
    // Set before the error is reported, because the text is translated when it is shown.
    i18n::setLang(lang);
    QCoro::waitFor(nav::showApiError(screen(), errorOf(status, message)));
    QCOMPARE(toasts, QStringList{shown});
    QTRY_VERIFY(snackBar()->property("opened").toBool());
    // toasts records what was asked for; this reads the text in the bar itself, so both ends are
    // checked.
    QCOMPARE(snackBar()->property("contentItem").value<QQuickItem *>()->property("text").toString(), shown);
  }

  void unauthorisedEndsTheSessionSilently() {
    signIn("asha");
    // A 401 ends the session, and its message must not appear.
    QCoro::waitFor(nav::showApiError(screen(), errorOf(401, "Log in again")));
    QVERIFY(!session->signedIn());
    QVERIFY(toasts.isEmpty());
  }

  void unauthorisedWhileSignedOutDoesNothing() {
    // The spy starts while nobody is signed in, so a needless sign-out would show up as a signal
    // or as a request to the server.
    QSignalSpy changed(session.get(), &Session::changed);
    QCoro::waitFor(nav::showApiError(screen(), errorOf(401, "Log in again")));
    QCOMPARE(changed.size(), 0);
    QVERIFY(toasts.isEmpty());
    QCOMPARE(server->requests().size(), 0);
  }

  // The code accept_rules makes the helper ask the server for the current status first. With both
  // sets of rules already accepted no screen is needed, and the user is just told to try again.
  void rulesAlreadyAcceptedAskToTryAgain() {
    server->replyJson("GET", "/legal/api/status", {{"platform", {{"accepted", true}}}, {"social", {{"accepted", true}}}});
    QCoro::waitFor(nav::showApiError(screen(), errorOf(403, "Accept the rules", "accept_rules")));
    QCOMPARE(server->requestsTo("/legal/api/status").size(), 1);
    QCOMPARE(toasts, QStringList{"Thank you. Please try again."});
  }

  // The rules screen opens; the user accepts it or leaves with "Not now".
  void rulesScreenAnswer_data() {
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("accepted") << true << QStringList{"Thank you. Please try again."};
    QTest::newRow("declined") << false << QStringList{};
  }
  void rulesScreenAnswer() {
    QFETCH(bool, accept);
    QFETCH(QStringList, shown);
    server->replyJson("GET", "/legal/api/status", {{"platform", {{"accepted", true}}}, {"social", {{"accepted", false}}}});
    server->replyJson("POST", "/legal/api/accept", nlohmann::json::object());
    // Kept rather than awaited: it can finish only after the rules screen has been answered
    // further down.
    auto task = nav::showApiError(screen(), errorOf(403, "Accept the rules", "accept_rules"));
    RulesScreenState *rules = nullptr;
    // The assignment is tried again until the screen's state exists; the extra parentheses mark it
    // as intended.
    QTRY_VERIFY((rules = view->contentItem()->findChild<RulesScreenState *>()));
    if (accept) {
      // Only the social box is ticked, since the status above says that the platform rules are
      // accepted.
      rules->setSocialTicked(true);
      rules->accept();
    } else {
      rules->decline();
    }
    finished(task);
    QCOMPARE(toasts, shown);
    // Accepting sends one request and declining sends none, so leaving the screen cannot count as
    // consent.
    QCOMPARE(server->requestsTo("/legal/api/accept").size(), accept ? 1 : 0);
  }

  void nothingIsShownOnceTheScreenIsGone() {
    auto task = nav::openProfile(screen(), "asha");
    pushedPlaceholder("ProfileScreen", 2);
    QPointer<QQuickItem> page = top();
    // A child of the page, so it is destroyed together with it.
    auto *pageState = new QObject(page); // a screen state declared in the page
    closeTop();
    QVERIFY(!page);
    Q_UNUSED(pageState);
    // The QPointer is null by now. Neither kind of error nor a plain message may be shown or crash
    // for a screen that has closed.
    QCoro::waitFor(nav::showApiError(page, errorOf(400, "Wrong password")));
    QCoro::waitFor(nav::showApiError(page, errorOf(0, "")));
    nav::toast(page, "Posted.");
    QVERIFY(toasts.isEmpty());
  }

  void anItemOutsideTheWindowIsNotShown() {
    QQuickItem detached;
    // The helpers take any QObject and find its item through the parent, so a state object works
    // as well as the item. This parent is in no window and its message is dropped; shownState
    // below sits in the shown screen and its message appears.
    auto *childState = new QObject(&detached);
    nav::toast(childState, "Posted.");
    QVERIFY(toasts.isEmpty());
    nav::toast(screen(), "Posted.");
    auto *shownState = new QObject(screen());
    nav::toast(shownState, "Saved.");
    // The parentheses keep the comma in the list from splitting the macro's arguments.
    QCOMPARE(toasts, (QStringList{"Posted.", "Saved."}));
    delete shownState;
  }

  // --- confirm

  void confirmAnswers_data() {
    // Only the action button answers true; cancel, Escape and a tap outside all answer false,
    // whether or not the action is marked as dangerous.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("danger");
    QTest::addColumn<bool>("expected");
    QTest::newRow("action") << "action" << false << true;
    QTest::newRow("danger action") << "action" << true << true;
    QTest::newRow("cancel") << "cancel" << false << false;
    QTest::newRow("escape") << "escape" << true << false;
    QTest::newRow("tap outside") << "outside" << false << false;
  }
  void confirmAnswers() {
    QFETCH(QString, how);
    QFETCH(bool, danger);
    QFETCH(bool, expected);
    // Set before the dialog is made, since its message and both buttons are compared with their
    // Hindi texts.
    i18n::setLang("hi");
    auto task = nav::confirm(screen(), "Sign out?", "Sign out", danger);
    QObject *dialog = nullptr;
    QTRY_VERIFY((dialog = openDialog()));
    QCOMPARE(dialog->property("contentItem").value<QQuickItem *>()->property("text").toString(),
             i18n::translate("hi", "Sign out?"));
    QQuickItem *action = dialogButton(dialog, "confirmAction");
    QCOMPARE(action->property("text").toString(), i18n::translate("hi", "Sign out"));
    QCOMPARE(dialogButton(dialog, "confirmCancel")->property("text").toString(), i18n::translate("hi", "Cancel"));
    const QColor fill = action->property("fill").value<QColor>();
    // The warning colour must appear exactly when danger is asked for, so an ordinary action that
    // has it fails as well.
    QCOMPARE(fill == QColor(0xFFFF4D6D), danger);
    // The tap outside, in the last branch, lands at (5, 5), near the window's corner and away from
    // the dialog.
    if (how == "action")
      QVERIFY(clickItem(action));
    else if (how == "cancel")
      QVERIFY(clickItem(dialogButton(dialog, "confirmCancel")));
    else if (how == "escape")
      QTest::keyClick(view.get(), Qt::Key_Escape);
    else
      QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(finished(task), expected);
    // The answer can arrive before the dialog has finished closing, so its disappearance is waited
    // for.
    QTRY_VERIFY(!openDialog());
  }

  // Two dialogs are open at once and are answered in the reverse order with different answers.
  // Each task must receive the answer of its own dialog, not the first one given.
  void twoDialogsAnswerApart() {
    auto first = nav::confirm(screen(), "Delete this post?", "Delete", true);
    auto second = nav::confirm(screen(), "Sign out?", "Sign out");
    QTRY_COMPARE(host()->findChildren<QObject *>("confirmDialog").size(), 2);
    const auto dialogs = host()->findChildren<QObject *>("confirmDialog");
    // The dialogs are told apart by their message, so the order in which findChildren returns them
    // does not matter.
    QObject *deleteDialog = dialogs[0]->property("message") == "Delete this post?" ? dialogs[0] : dialogs[1];
    QObject *signOutDialog = deleteDialog == dialogs[0] ? dialogs[1] : dialogs[0];
    // finish is called by name, so it does not matter which dialog lies on top of the other.
    QMetaObject::invokeMethod(signOutDialog, "finish", Q_ARG(QVariant, true));
    QMetaObject::invokeMethod(deleteDialog, "finish", Q_ARG(QVariant, false));
    QCOMPARE(finished(second), true);
    QCOMPARE(finished(first), false);
  }

  void confirmOfAGoneScreenIsFalse() {
    QQuickItem detached;
    // The item is in no window, so the answer is false at once; a dialog that nobody could see
    // would leave the caller waiting.
    QCOMPARE(QCoro::waitFor(nav::confirm(&detached, "Sign out?", "Sign out")), false);
    QVERIFY(!openDialog());
  }

  // --- page stack and openers

  void openersPushTheirScreens_data() {
    // Each row gives the exact properties an opener must pass; the calls record that two of them
    // add is taken out before the comparison.
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("screenName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QVariantMap>("properties");
    QTest::newRow("post") << "post" << "PostScreen" << "Post" << QVariantMap{{"postId", 42}};
    QTest::newRow("profile") << "profile" << "ProfileScreen" << "asha"
                             << QVariantMap{{"username", "asha"}, {"embedded", false}};
    QTest::newRow("group") << "group" << "GroupScreen" << "Groups" << QVariantMap{{"groupId", 7}};
    QTest::newRow("ads") << "ads" << "AdsScreen" << "Ads Manager" << QVariantMap{{"boost", "pelora::42"}};
    QTest::newRow("guard") << "guard" << "GuardScreen" << "My posts under review"
                           << QVariantMap{{"justDone", "Sent for review."}};
  }
  void openersPushTheirScreens() {
    QFETCH(QString, opener);
    QFETCH(QString, screenName);
    QFETCH(QString, title);
    QFETCH(QVariantMap, properties);
    // openPost gives a different type of task, so it has no place here. Its task is dropped at
    // once, and the page must still open.
    std::optional<QCoro::Task<QVariant>> task;
    if (opener == "post")
      nav::openPost(screen(), 42);
    else if (opener == "profile")
      task = nav::openProfile(screen(), "asha");
    else if (opener == "group")
      task = nav::openGroup(screen(), 7);
    else if (opener == "ads")
      task = nav::openAds(screen(), "pelora::42");
    else
      task = nav::openGuard(screen(), "Sent for review.");
    QVariantMap pushed = pushedPlaceholder(screenName, 2);
    if (top()->property("screen").isValid()) // a plain page until the screen exists
      QCOMPARE(top()->property("heading").toString(), title);
    // Only the ads and guard screens get a record of calls.
    const bool hasCalls = pushed.contains("calls");
    QCOMPARE(hasCalls, opener == "ads" || opener == "guard");
    // take also removes the entry, so what is left can be compared with the row's properties as a
    // whole.
    if (opener == "ads")
      QVERIFY(pushed.take("calls").canConvert<AdsCalls>());
    if (opener == "guard")
      QVERIFY(pushed.take("calls").canConvert<GuardCalls>());
    QCOMPARE(pushed, properties);
    // The value given at closing must come out of the opener's task unchanged.
    closeTop("done");
    QCOMPARE(depth(), 1);
    if (task)
      QCOMPARE(finished(*task), QVariant("done"));
  }

  // A screen this build does not have opens a plain page with its title.
  void plainPagesFollowTheLanguage() {
    i18n::setLang("hi");
    nav::openScreen(screen(), QStringLiteral("LaterScreen"), QStringLiteral("Groups"), {});
    pushedPlaceholder("LaterScreen", 2);
    QCOMPARE(top()->property("heading").toString(), i18n::translate("hi", "Groups"));
    // The page is already open here, so its heading has to follow the language and not be
    // translated once when the page is made.
    i18n::setLang("ta");
    QCOMPARE(top()->property("heading").toString(), i18n::translate("ta", "Groups"));
    closeTop();
  }

  // Only the text "deleted" counts as a deletion. Another text, no result and even a plain true
  // all give false, so a page that returns true for some other reason does not remove a post from
  // a list.
  void openPostTellsADeletion_data() {
    QTest::addColumn<QVariant>("result");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("deleted") << QVariant("deleted") << true;
    QTest::newRow("other text") << QVariant("saved") << false;
    QTest::newRow("no result") << QVariant() << false;
    QTest::newRow("true") << QVariant(true) << false;
  }
  void openPostTellsADeletion() {
    QFETCH(QVariant, result);
    QFETCH(bool, deleted);
    auto task = nav::openPost(screen(), 5);
    pushedPlaceholder("PostScreen", 2);
    closeTop(result);
    QCOMPARE(finished(task), deleted);
  }

  void backClosesWithoutAResult() {
    auto task = nav::openGroup(screen(), 3);
    pushedPlaceholder("GroupScreen", 2);
    QVERIFY(clickItem(top()->findChild<QQuickItem *>("back")));
    // Leaving by the back button gives an invalid QVariant, the same as a page closed without a
    // result.
    QCOMPARE(finished(task), QVariant());
    QTRY_COMPARE(depth(), 1);
  }

  void anExistingScreenIsPushedItself() {
    auto task = nav::openScreen(screen(), "LoginScreen", "Sign in", {{"closable", true}});
    QTRY_COMPARE(depth(), 2);
    // The properties go straight to the screen, not into a placeholder's map.
    QVERIFY(top()->property("closable").toBool());
    // "screen" is a property of the plain page, so an invalid value tells the real screen from it.
    QVERIFY(!top()->property("screen").isValid()); // not the placeholder
    closeTop(true);
    QCOMPARE(finished(task), QVariant(true));
  }

  // With the last argument true the new page takes the place of the current one: the depth is 2
  // with the profile and still 2 with the guard page, and one close leads back to 1.
  void replaceTakesThePlaceOfTheCurrentPage() {
    auto first = nav::openProfile(screen(), "asha");
    pushedPlaceholder("ProfileScreen", 2);
    auto guard = nav::openGuard(top(), "Sent.", true);
    pushedPlaceholder("GuardScreen", 2);
    // Replacing a page must also finish the task of whoever opened it, or that caller would wait
    // for ever.
    QCOMPARE(finished(first), QVariant()); // the replaced page gave no result
    closeTop();
    QCOMPARE(depth(), 1);
    // The first page is never replaced.
    auto again = nav::openGuard(screen(), {}, true);
    // Called from the first page the same request adds a page instead, so the depth goes from 1 to
    // 2.
    pushedPlaceholder("GuardScreen", 2);
    closeTop();
    QVERIFY(screen());
  }

  // A thread closed after a delete or block while a page sits above it: only the thread goes.
  void closingAPageBelowKeepsThoseAbove() {
    auto lower = nav::openProfile(screen(), "asha");
    pushedPlaceholder("ProfileScreen", 2);
    QPointer<QQuickItem> first = top();
    auto middle = nav::openPost(first, 9);
    pushedPlaceholder("PostScreen", 3);
    QPointer<QQuickItem> post = top();
    auto upper = nav::openProfile(post, "ravi");
    pushedPlaceholder("ProfileScreen", 4);
    QPointer<QQuickItem> above = top();
    // The new object is a child of the post and is freed with it.
    nav::close(new QObject(post.data()), "deleted"); // a state inside the page closes its page
    QCOMPARE(finished(middle), true);
    // Nothing is expected to change, so a fixed time gives a wrong change the chance to show.
    QTest::qWait(50);
    QCOMPARE(depth(), 4);
    QCOMPARE(top(), above.data());
    // The page on top is still open, so its opener must not have been answered.
    QVERIFY(!upper.isReady());
    // The way back skips the closed page.
    QVERIFY(clickItem(top()->findChild<QQuickItem *>("back")));
    QCOMPARE(finished(upper), QVariant());
    QTRY_COMPARE(depth(), 2);
    QCOMPARE(top(), first.data());
    closeTop();
    QCOMPARE(depth(), 1);
  }

  void signingOutClosesThePages() {
    signIn("asha");
    auto task = nav::openProfile(screen(), "ravi");
    pushedPlaceholder("ProfileScreen", 2);
    // Signing out closes the pushed pages and finishes their tasks without a result, so no caller
    // is left waiting for a page of the old session.
    QCoro::waitFor(session->logout());
    QCOMPARE(finished(task), QVariant());
    QTRY_COMPARE(depth(), 1);
  }

  void pushFromQml() {
    QQmlComponent component(view->engine());
    // From QML the opener gives an object with then(). The property starts as "none", so the later
    // "left" can only have come from the callback.
    component.setData("import QtQuick\nimport Pelora\nQtObject { property var result: \"none\"\n"
                      "function run(item) { Nav.openGroup(item, 11).then(r => result = r) } }",
                      QUrl("qrc:/tests/Caller.qml"));
    std::unique_ptr<QObject> caller(component.create());
    QVERIFY2(caller, qPrintable(component.errorString()));
    // The QML function takes an untyped argument, so the item is wrapped as a QObject pointer in a
    // QVariant.
    QMetaObject::invokeMethod(caller.get(), "run", Q_ARG(QVariant, QVariant::fromValue<QObject *>(screen())));
    QCOMPARE(pushedPlaceholder("GroupScreen", 2), (QVariantMap{{"groupId", 11}}));
    closeTop("left");
    QTRY_COMPARE(caller->property("result"), QVariant("left"));
  }

  // --- ads, business rows, chat, moderation

  void adClickFollowsItsLink_data() {
    // A link to a post or profile on the app's own server opens inside, other web and phone
    // addresses are launched, and an unknown scheme does nothing. When the click's reply has no
    // address, or the click fails, the ad's own cta is followed instead.
    QTest::addColumn<QByteArray>("replyText");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("cta");
    QTest::addColumn<QString>("pushed");   // a screen opened inside, or empty
    QTest::addColumn<QString>("outside");  // the address launched ("BASE" stands for the server), or empty
    const auto url = [](const char *u) { return QByteArray(nlohmann::json{{"url", u}}.dump().c_str()); };
    QTest::newRow("own post") << url("/pelora/p/42") << 200 << "" << "PostScreen:42" << "";
    QTest::newRow("own post, absolute") << url("BASE/pelora/p/42") << 200 << "" << "PostScreen:42" << "";
    QTest::newRow("own profile") << url("/pelora/u/asha") << 200 << "" << "ProfileScreen:asha" << "";
    // The post part must be a number; otherwise the link is treated as an ordinary page and opens
    // outside.
    QTest::newRow("post segment not a number") << url("/pelora/p/abc") << 200 << "" << "" << "BASE/pelora/p/abc";
    // The path looks like a post of the app, but the host differs, so the host has to be compared
    // as well as the path.
    QTest::newRow("another host") << url("https://shop.example/pelora/p/42") << 200 << "" << ""
                                  << "https://shop.example/pelora/p/42";
    QTest::newRow("phone") << url("tel:+919800000000") << 200 << "" << "" << "tel:+919800000000";
    QTest::newRow("unknown scheme") << url("ftp://files.example/x") << 200 << "" << "" << "";
    QTest::newRow("no url: the ad's own") << QByteArray("{}") << 200 << "https://brand.example/sale" << ""
                                          << "https://brand.example/sale";
    QTest::newRow("click fails: the ad's own") << QByteArray(R"({"error": "x"})") << 500 << "/pelora/u/brand"
                                               << "ProfileScreen:brand" << "";
    QTest::newRow("nothing to follow") << QByteArray("{}") << 200 << "" << "" << "";
  }
  void adClickFollowsItsLink() {
    QFETCH(QByteArray, replyText);
    QFETCH(int, status);
    QFETCH(QString, cta);
    QFETCH(QString, pushed);
    QFETCH(QString, outside);
    nlohmann::json reply = nlohmann::json::parse(replyText.toStdString());
    // The server's address is known only at run time, so the rows write BASE and it is filled in
    // here.
    if (reply.contains("url"))
      reply["url"] = QString::fromStdString(reply["url"]).replace("BASE", server->base()).toStdString();
    server->replyJson("POST", "/api/v1/ads/12/click", reply, status);
    FeedAd ad;
    ad.id = 12;
    ad.cta = cta;
    const SponsoredAdCard card = nav::feedAdCard(screen(), ad);
    QCOMPARE(card.key, QString("ad-12"));
    auto task = card.onOpen(screen(), card.ad);
    if (!pushed.isEmpty()) {
      // "PostScreen:42" splits into the screen's name and the value expected in its main property.
      const QString name = pushed.section(':', 0, 0), value = pushed.section(':', 1);
      const QVariantMap properties = pushedPlaceholder(name, 2);
      QCOMPARE(properties.value(name == "PostScreen" ? "postId" : "username").toString(), value);
      // Closed before the task is waited for, so that finished does not wait on a page that is
      // still open.
      closeTop();
    }
    finished(task);
    QCOMPARE(server->requestsTo("/api/v1/ads/12/click").size(), 1);
    // The click is counted once and names the app it came from.
    QVERIFY((server->requestsTo("/api/v1/ads/12/click")[0].json() == nlohmann::json{{"app", "pelora"}}));
    QCOMPARE(launched, outside.isEmpty() ? QStringList{} : QStringList{QString(outside).replace("BASE", server->base())});
    QCOMPARE(depth(), 1);
    // A click that fails on the server must not be shown to the user, as the row with status 500
    // checks.
    QVERIFY(toasts.isEmpty());
  }

  void adLinkToTheChatOpensAConversation() {
    suiteOpens_ok = true;
    // The address lies on the app's own server, yet it goes to the suite opener as a chat and not
    // to the browser. The name is decoded on the way: "asha%20r" becomes "asha r".
    server->replyJson("POST", "/api/v1/ads/3/click", {{"url", "/static/tavrek-app/index.html?with=asha%20r"}});
    FeedAd ad;
    ad.id = 3;
    const SponsoredAdCard card = nav::feedAdCard(screen(), ad);
    QCoro::waitFor(card.onOpen(screen(), ad));
    QCOMPARE(suiteOpens.size(), 1);
    QCOMPARE(std::get<0>(suiteOpens[0]), QString("tavrek"));
    QCOMPARE(std::get<1>(suiteOpens[0]), QString("chat"));
    QCOMPARE(std::get<2>(suiteOpens[0]), (QVariantMap{{"with", "asha r"}}));
    // The opener answered true, so the link must not be launched as well.
    QVERIFY(launched.isEmpty());
  }

  void adHideAndHelp() {
    // Hiding fails on the server here, and the user must not be told; the request still has to go
    // out once, with an empty object as its body.
    server->replyJson("POST", "/api/v1/ads/4/hide", {{"error", "gone"}}, 500);
    FeedAd ad;
    ad.id = 4;
    const SponsoredAdCard card = nav::feedAdCard(screen(), ad);
    QCoro::waitFor(card.onHide(ad));
    QCOMPARE(server->requestsTo("/api/v1/ads/4/hide").size(), 1);
    QVERIFY((server->requestsTo("/api/v1/ads/4/hide")[0].json() == nlohmann::json::object()));
    QVERIFY(toasts.isEmpty());
    QCoro::waitFor(card.onLearnMore(screen()));
    QCOMPARE(launched, QStringList{server->base() + "/help/veluna-ads"});
    // A path from the server becomes a full address by putting the server's base before it.
    QCOMPARE(card.abs("/m/1.jpg"), server->base() + "/m/1.jpg");
  }

  void adReportGoesToTheReportSheet() {
    QList<nav::ReportTarget> reported;
    // Stands in for the report sheet and keeps only the targets, so the test sees exactly what the
    // card hands over.
    nav::setReportSheet([&reported](QObject *, nav::ReportTarget target) -> QCoro::Task<> {
      reported << target;
      co_return;
    });
    FeedAd ad;
    ad.id = 6;
    ad.owner = "brand";
    const SponsoredAdCard card = nav::feedAdCard(screen(), ad);
    QCoro::waitFor(card.onReport(screen(), ad));
    QQuickItem detached;
    QCoro::waitFor(card.onReport(&detached, ad)); // a screen that is gone reports nothing
    // Taken out before the checks: a failing check returns at once and would otherwise leave a
    // function that refers to the local list.
    nav::setReportSheet({});
    QCOMPARE(reported.size(), 1);
    QCOMPARE(reported[0].kind, QString("ad"));
    QCOMPARE(reported[0].owner, QString("brand"));
    QCOMPARE(reported[0].targetId, 6);
    QCOMPARE(reported[0].src, QString());
  }

  void aLinkThatDoesNotOpenSaysSo() {
    launches = false;
    QCoro::waitFor(nav::openExternal(screen(), "https://example.com"));
    QCOMPARE(toasts, QStringList{"Could not open the link."});
  }

  void videoPanelFailureShowsInTheSnackBar() {
    launches = false;
    QQmlComponent component(view->engine());
    component.setData("import QtQuick\nimport Pelora\nOpenExternalPanel { width: 400; height: 240; url: \"https://v.example/1\" }",
                      QUrl("qrc:/tests/Panel.qml"));
    auto *panel = qobject_cast<QQuickItem *>(component.create());
    QVERIFY2(panel, qPrintable(component.errorString()));
    // The QObject parent owns the panel, and the item parent on the next line puts it into the
    // window. It needs the second to be clicked and to have its failure shown there.
    panel->setParent(screen());
    panel->setParentItem(screen());
    QVERIFY(clickItem(panel->findChild<QQuickItem *>("watch")));
    QTRY_COMPARE(toasts, QStringList{"Could not open the link."});
    // The launch was really tried, so the message comes from its refusal and not from an address
    // stopped earlier.
    QCOMPARE(launched, QStringList{"https://v.example/1"});
  }

  // A path is completed with the server's address, while phone and web addresses are passed on as
  // they are.
  void businessRowLinks_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("opened");
    QTest::newRow("call") << "tel:+919800000000" << "tel:+919800000000";
    QTest::newRow("shop path") << "/shop/asha" << "BASE/shop/asha";
    QTest::newRow("website") << "https://asha.example" << "https://asha.example";
  }
  void businessRowLinks() {
    QFETCH(QString, link);
    QFETCH(QString, opened);
    BizInfo info;
    info.username = "ashastore";
    info.name = "Asha Store";
    const BizRow row = nav::bizRow(screen(), info);
    QCOMPARE(row.info, info);
    QCoro::waitFor(row.onOpen(screen(), link));
    QCOMPARE(launched, QStringList{opened.replace("BASE", server->base())});
  }

  // A failure gives exactly one message, so the opener and the row must not both report it;
  // success gives none.
  void messageInTavrekReportsAFailureOnce_data() {
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("opens") << true << QStringList{};
    QTest::newRow("fails") << false << QStringList{"Could not open it."};
  }
  void messageInTavrekReportsAFailureOnce() {
    QFETCH(bool, opens);
    QFETCH(QStringList, shown);
    suiteOpens_ok = opens;
    BizInfo info;
    info.username = "ashastore";
    info.name = "Asha Store";
    const BizRow row = nav::bizRow(screen(), info);
    QCoro::waitFor(row.onMessage(screen(), info.username));
    // One attempt only, also when it fails.
    QCOMPARE(suiteOpens.size(), 1);
    QCOMPARE(std::get<2>(suiteOpens[0]), (QVariantMap{{"with", "ashastore"}}));
    QCOMPARE(toasts, shown);
  }

  void adsCallsUseTheSessionsApi() {
    signIn("asha");
    server->replyJson("GET", "/api/v1/ads/mine", {{"items", nlohmann::json::array()}});
    server->replyJson("POST", "/api/v1/ads/new", {{"id", 5}});
    const AdsCalls calls = nav::adsCalls(screen());
    const Json mine = QCoro::waitFor(calls.get("/api/v1/ads/mine"));
    QVERIFY(mine.contains("items"));
    // The cookie holds the token from signIn, which shows that the record uses the signed-in
    // session and not a client of its own.
    QCOMPARE(server->last().header("Cookie"), QByteArray("zoru_session=t1"));
    const Json made = QCoro::waitFor(calls.post("/api/v1/ads/new", JsonBody{{"title", "Sale"}}));
    QCOMPARE(made["id"].get<int>(), 5);
    QVERIFY((server->last().json() == nlohmann::json{{"title", "Sale"}}));
    QCOMPARE(calls.abs("/a.png"), server->base() + "/a.png");
    // Errors passed to the record take the same way as showApiError, so the server's own text
    // appears.
    QCoro::waitFor(calls.showError(screen(), errorOf(400, "Budget too low")));
    QCOMPARE(toasts, QStringList{"Budget too low"});
  }

  // The ads centre's picker takes pictures and videos, several at once; its failures show here.
  void adsPickerReportsThroughTheSnackBar() {
    QStringList offered;
    // Replaces the system's file dialog, which would block the run. It notes the offered patterns
    // and answers with a file that does not exist, so that opening it fails.
    pickers::setFileDialogRunner([&offered](QWindow *, const QString &, const pickers::FileFilter &filter)
                                     -> QCoro::Task<QStringList> {
      // Split into single patterns, so "*.jpg" below has to be an entry of its own and not just
      // part of a longer text.
      offered = filter.patterns.split(';');
      co_return QStringList{"/nonexistent/a.jpg"};
    });
    const AdsCalls calls = nav::adsCalls(screen());
    auto pick = calls.pickMedia(screen());
    const std::vector<UploadFile> files = finished(pick);
    // Removed before the checks, because it refers to the local list and a failing check would
    // leave the test at once.
    pickers::setFileDialogRunner({});
    // A file that cannot be opened is left out and reported; the task itself still finishes
    // without an exception.
    QVERIFY(files.empty());
    QVERIFY(offered.contains("*.jpg") && offered.contains("*.mp4"));
    QCOMPARE(toasts.size(), 1);
    QVERIFY(toasts[0].startsWith("Could not open the file: "));
  }

  void guardViewOpensPostsInsideAndLinksOutside() {
    const GuardCalls calls = nav::guardCalls(screen());
    // A post of this app opens as a page by its id, even though the item also carries a link.
    auto view1 = calls.onView(screen(), {"pelora", "pelora_post", 8, "/pelora/p/8", ""});
    QCOMPARE(pushedPlaceholder("PostScreen", 2).value("postId").toLongLong(), 8);
    closeTop();
    finished(view1);
    // Items of other apps have no screen here, so their link is launched with the server's address
    // before it.
    QCoro::waitFor(calls.onView(screen(), {"glimvo", "story", 3, "/glimvo/s/3", ""}));
    QCOMPARE(launched, QStringList{server->base() + "/glimvo/s/3"});
    QCoro::waitFor(calls.onView(screen(), {"glimvo", "story", 3, "", ""}));
    // An item without a link launches nothing, so the count stays at the one launch from before.
    QCOMPARE(launched.size(), 1);
  }

  // Only a page that closes with true counts as an edit; leaving it without a result gives false.
  void guardEditOfAPost_data() {
    QTest::addColumn<QVariant>("result");
    QTest::addColumn<bool>("edited");
    QTest::newRow("saved") << QVariant(true) << true;
    QTest::newRow("left without a result") << QVariant() << false;
  }
  void guardEditOfAPost() {
    QFETCH(QVariant, result);
    QFETCH(bool, edited);
    // The post is fetched before the edit page opens, so the page receives the loaded post and not
    // just an id.
    server->replyJson("GET", "/api/v1/pelora/p/8", {{"post", {{"id", 8}, {"text", "Hello"}}}, {"comments", nlohmann::json::array()}});
    const GuardCalls calls = nav::guardCalls(screen());
    auto task = calls.onEdit(screen(), {"pelora", "pelora_post", 8, "", ""});
    const QVariantMap properties = pushedPlaceholder("EditPostScreen", 2);
    const PostRef post = properties.value("post").value<PostRef>();
    QVERIFY(post);
    QCOMPARE(post->text, QString("Hello"));
    closeTop(result);
    QCOMPARE(finished(task), edited);
  }

  void guardEditFailures() {
    server->replyJson("GET", "/api/v1/pelora/p/9", {{"error", "Not yours"}}, 403);
    const GuardCalls calls = nav::guardCalls(screen());
    // If the post cannot be fetched, the server's message is shown, no page opens and the answer
    // is false.
    QCOMPARE(QCoro::waitFor(calls.onEdit(screen(), {"pelora", "pelora_post", 9, "", ""})), false);
    QCOMPARE(toasts, QStringList{"Not yours"});
    QCOMPARE(depth(), 1);
    // The edit link of another app is launched, and the answer is still false: the launch alone
    // does not count as an edit.
    QCOMPARE(QCoro::waitFor(calls.onEdit(screen(), {"glimvo", "story", 3, "", "/glimvo/s/3/edit"})), false);
    QCOMPARE(launched, QStringList{server->base() + "/glimvo/s/3/edit"});
  }
};

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  // Created after the application object, which has to exist before anything of the GUI is used.
  TestNav test;
  // qExec returns nonzero when a test fails, and this becomes the program's exit status.
  return QTest::qExec(&test, argc, argv);
}

#include "tst_nav.moc"
