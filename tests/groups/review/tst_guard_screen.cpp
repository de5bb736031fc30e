// The moderation page ("My posts under review") offscreen inside the root's page host, driven
// through scripted functions instead of the HTTP layer: how items are read, the states and
// banners it shows, and what change, view, delete and appeal call and send.
#include "guard_item.h"
#include "guard_screen.h"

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

#include <memory>

using nlohmann::json;

namespace {

// What the scripted functions answer and what they were asked.
struct Script {
  // scriptedFetch reads this when it is called, so a test can swap it between two loads, as
  // deleteAsksFirst does while the dialog is open.
  Json reply;
  bool fetchFails = false;
  bool sendFails = false;
  // What onEdit reports back: true makes the page load its list again, false leaves the list
  // alone.
  bool editAnswer = false;
  QStringList fetched;
  QList<QPair<QString, JsonBody>> sent;
  QList<GuardTarget> edited;
  QList<GuardTarget> viewed;
  // Counts the calls of onError, the sign by which the tests know that a failed load or send has
  // been dealt with.
  int errors = 0;
};
using ScriptRef = std::shared_ptr<Script>;

// The path is noted before the failure is decided, so a failed load counts in `fetched` too. Both
// parameters are taken by value because a coroutine keeps its own copies, which hold the Script
// alive while it runs.
QCoro::Task<Json> scriptedFetch(ScriptRef s, QString path) {
  s->fetched << path;
  if (s->fetchFails)
    throw NetworkError("down");
  co_return s->reply;
}

// Notes path and body first, so a refused call is still visible in `sent`. A success answers with
// an empty object, so the toast and the reload that follow cannot depend on anything in the reply.
QCoro::Task<Json> scriptedSend(ScriptRef s, QString path, JsonBody body) {
  s->sent.append({path, body});
  if (s->sendFails)
    throw ApiException(400, QStringLiteral("Not now"), QString());
  co_return Json::object();
}

// Records the item and answers at once with editAnswer, without opening any editor.
QCoro::Task<bool> scriptedEdit(ScriptRef s, GuardTarget item) {
  s->edited << item;
  co_return s->editAnswer;
}

QCoro::Task<> scriptedView(ScriptRef s, GuardTarget item) {
  s->viewed << item;
  co_return;
}

QCoro::Task<> scriptedError(ScriptRef s) {
  ++s->errors;
  co_return;
}

// Each function captures the shared pointer by value. The page and the test therefore look at the
// same Script, and a flag changed after open() takes effect on the next call. The QObject argument
// of the last three is not used here.
GuardCalls callsOf(const ScriptRef &s) {
  return {.fetchJson = [s](QString path) { return scriptedFetch(s, path); },
          .sendJson = [s](QString path, JsonBody body) { return scriptedSend(s, path, body); },
          .onEdit = [s](QObject *, GuardTarget item) { return scriptedEdit(s, item); },
          .onView = [s](QObject *, GuardTarget item) { return scriptedView(s, item); },
          .onError = [s](QObject *, std::exception_ptr) { return scriptedError(s); }};
}

// A full server record with every right granted. target_id is 100 + id, so a test can tell which
// of the two ids was passed on: item 9 has target 109.
json item(int id, const char *status, json extra = json::object()) {
  json i{{"id", id},           {"target_id", 100 + id}, {"app", "pelora"},    {"app_label", "Pelora"},
         {"kind", "pelora_post"}, {"kind_label", "Post"}, {"text", "Text " + std::to_string(id)},
         {"status", status},   {"remark", ""},          {"due", ""},          {"appeal", ""},
         {"when", "2 h"},      {"reasons", json::array()}, {"can_edit", true}, {"can_appeal", true},
         {"can_delete", true}};
  // Replaces whole values of the same top-level key and adds new keys, so {"can_edit", false}
  // takes one right away and "edit_link" appears only where a test gives it.
  i.update(extra);
  return i;
}

// `until` is json rather than text so that the banner rows can also send null.
json mine(json items, bool banned = false, json until = "") {
  return {{"items", items}, {"banned", banned}, {"ban_until", until}};
}

} // namespace

class TestGuardScreen : public QObject, ScreenFixture {
  Q_OBJECT

  QTemporaryDir dir;
  // Made anew in init(), so recorded calls and flags do not carry over between tests or data rows.
  ScriptRef script;

  QQuickItem *root() const { return view->contentItem(); }
  // Null until the guard screen is on top and the stack has stopped moving. open() polls it for
  // that reason, and guard() and the lookups inside the page need it to be non-null.
  QQuickItem *page() const { return showingPage(view.get(), "guardScreen") ? topPage(view.get()) : nullptr; }
  GuardScreenState *guard() const { return page()->property("guardState").value<GuardScreenState *>(); }

  // Set script->reply and the failure flags before calling this, since the first load starts with
  // the page. It waits for the page to arrive, then for that load to end; a failed load ends it
  // too, as failedLoads relies on.
  void open(const QString &justDone = {}) {
    const QVariantMap properties{{"calls", QVariant::fromValue(callsOf(script))}, {"justDone", justDone}};
    nav::push(view->rootObject(), nav::screenUrl("GuardScreen"), properties);
    QTRY_VERIFY(page());
    QTRY_VERIFY(guard()->loaded());
  }

  QQuickItem *card(int id) {
    QQuickItem *found = nullptr;
    // QTRY_VERIFY leaves its function with a plain `return;`, which a function returning a pointer
    // cannot contain, hence the void lambda. If the card never appears, the test is marked failed
    // and null is returned.
    [&] { QTRY_VERIFY((found = shownItem(page(), "guard-" + QString::number(id)))); }();
    return found;
  }

private slots:
  void initTestCase() {
    prepareScreenRun(dir);
    // The host page is written once for the whole run; init() loads it again for each test.
    QVERIFY(writeNavHost(dir.filePath("Host.qml")));
  }

  // Qt Test runs this before each data row as well as each plain test, so counts such as
  // fetched.size() start from zero.
  void init() {
    reset();
    script = std::make_shared<Script>();
    QVERIFY(loadScreen(QUrl::fromLocalFile(dir.filePath("Host.qml")), 720, 1200));
  }

  void cleanup() {
    // The view goes first, so the QML items are destroyed before the fixture behind them is
    // cleared.
    view.reset();
    clear();
  }

  // --- reading

  void itemIds_data() {
    // The column holds json instead of a number because the JSON type of the value is what varies
    // between the rows.
    QTest::addColumn<json>("id");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("integer") << json(12) << qint64(12);
    QTest::newRow("digits") << json("12") << qint64(12);
    // Text has to be a whole number: "1.5" gives 0, not a shortened 1.
    QTest::newRow("text with a fraction") << json("1.5") << qint64(0);
    QTest::newRow("words") << json("twelve") << qint64(0);
    // A fraction is not cut down to 1 either; it counts as no id at all.
    QTest::newRow("number with a fraction") << json(1.5) << qint64(0);
    QTest::newRow("null") << json(nullptr) << qint64(0);
  }
  void itemIds() {
    QFETCH(json, id);
    QFETCH(qint64, expected);
    // The same value goes in as both ids, so one row checks that `id` and `target_id` follow the
    // same rule.
    const GuardItem read = GuardItem::fromJson({{"id", id}, {"target_id", id}});
    QCOMPARE(read.id, expected);
    QCOMPARE(read.targetId, expected);
  }

  // Text fields accept other JSON types: 42 becomes "42" and null becomes empty text. The flags
  // are strict: only a JSON true grants a right, so 1 and "true" both leave it off.
  void itemFieldsAndFlags() {
    const GuardItem read = GuardItem::fromJson({{"text", 42},
                                                {"remark", nullptr},
                                                {"reasons", json::array({"Spam", nullptr, 3})},
                                                {"can_edit", true},
                                                {"can_appeal", 1},
                                                {"can_delete", "true"}});
    QCOMPARE(read.text, QString("42"));
    QCOMPARE(read.remark, QString());
    // A null reason stays in the list as an empty entry, so three reasons in give three out.
    QCOMPARE(read.reasons, (QStringList{"Spam", "", "3"}));
    QVERIFY(read.canEdit);
    QVERIFY(!read.canAppeal);
    QVERIFY(!read.canDelete);
    // With no "reasons" key at all, the list is empty.
    QCOMPARE(GuardItem::fromJson(json::object()).reasons, QStringList());
  }

  void states_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("tone");
    QTest::newRow("held") << "held" << "Being checked" << QColor(0xFFF59E0B);
    QTest::newRow("resubmitted") << "resubmitted" << "Being checked again" << QColor(0xFFF59E0B);
    QTest::newRow("changes") << "changes" << "Please change it" << QColor(0xFF0EA5E9);
    QTest::newRow("appeal") << "appeal" << "Appeal being checked" << QColor(0xFF8B5CF6);
    QTest::newRow("published") << "published" << "Published" << QColor(0xFF22C55E);
    QTest::newRow("removed") << "removed" << "Removed" << QColor(0xFFEF4444);
    QTest::newRow("stopped") << "stopped" << "Not posted" << QColor(0xFFEF4444);
    // A status the app does not know is shown as the server sent it, in grey.
    QTest::newRow("other word") << "frozen" << "frozen" << QColor(0xFF9E9E9E);
  }
  void states() {
    QFETCH(QString, status);
    QFETCH(QString, label);
    QFETCH(QColor, tone);
    GuardItem read = GuardItem::fromJson({{"status", status.toStdString()}});
    QCOMPARE(read.stateLabel(), label);
    QCOMPARE(read.tone(), tone);
    // Shown in Hindi, a known state is translated and another word stays as it is.
    i18n::setLang("hi");
    // Both sides are booleans. For "held" the Hindi label differs from the English one, giving
    // false == false; for "frozen" the word is unchanged, giving true == true.
    QCOMPARE(read.stateLabel() == label, status == "frozen");
    // The other tests compare English text, so the language is put back.
    i18n::setLang("en");
  }

  // --- the page

  void showsItemsAndLines() {
    // Item 1 keeps all the rights, item 2 may not appeal and item 3 may not be edited, so a
    // missing line or button on a card can be traced to its status or to that one right.
    script->reply = mine(json::array({item(1, "changes", {{"due", "24 Dec"}, {"reasons", {"Spam", "Nudity"}},
                                                          {"remark", "Take out the number."}}),
                                      item(2, "held", {{"due", "24 Dec"}, {"can_appeal", false}}),
                                      item(3, "removed", {{"appeal", "It is my own photo"}, {"can_edit", false}})}));
    open();
    // Comparing the whole list also proves that opening the page loads only once.
    QCOMPARE(script->fetched, QStringList{"/api/v1/guard/mine"});
    QVERIFY(!shownItem(page(), "heldBanner"));
    QVERIFY(!shownItem(page(), "banBanner"));
    QVERIFY(!shownItem(page(), "nothingUnderReview"));

    QQuickItem *first = card(1);
    QCOMPARE(shownItem(first, "stateLabel")->property("text").toString(), QString("Please change it"));
    QCOMPARE(shownItem(first, "reasonsLine")->property("text").toString(), QString("Why: Spam, Nudity"));
    QCOMPARE(shownItem(first, "remarkLine")->property("text").toString(), QString("Our team says: Take out the number."));
    // The one "due" date feeds two lines on this card: the change-by line here and the appeal-by
    // line below.
    QCOMPARE(shownItem(first, "changeByLine")->property("text").toString(),
             QString("Change it by: 24 Dec — or it will be removed."));
    QCOMPARE(shownItem(first, "appealByLine")->property("text").toString(), QString("Last date to appeal: 24 Dec"));
    QVERIFY(shownItem(first, "viewButton"));

    // Held with the same date: no change-by line, and no appeal line without the right to appeal.
    QQuickItem *second = card(2);
    QVERIFY(!shownItem(second, "changeByLine"));
    QVERIFY(!shownItem(second, "appealByLine"));
    QVERIFY(!shownItem(second, "appealButton"));

    // Removed: no View; its own appeal is shown.
    QQuickItem *third = card(3);
    QVERIFY(!shownItem(third, "viewButton"));
    // Follows from can_edit being false, while can_delete keeps its default and so its button.
    QVERIFY(!shownItem(third, "changeButton"));
    QVERIFY(shownItem(third, "deleteButton"));
    QCOMPARE(shownItem(third, "appealLine")->property("text").toString(), QString("Your appeal: It is my own photo"));
  }

  void banners_data() {
    QTest::addColumn<QString>("justDone");
    QTest::addColumn<bool>("banned");
    QTest::addColumn<json>("until");
    QTest::addColumn<QString>("banText");
    QTest::newRow("held, nothing listed") << "held" << false << json("") << QString();
    QTest::newRow("barred without an end") << "" << true << json("") << "⛔ You cannot post for now.";
    // Here ban_until is sent as null, which has to read like the empty text above: the banner
    // shows without an "Ends on" part.
    QTest::newRow("barred without the key") << "" << true << json(nullptr) << "⛔ You cannot post for now.";
    QTest::newRow("barred until a day") << "held" << true << json("3 Jan 2027, 10:00")
                                        << "⛔ You cannot post for now. Ends on: 3 Jan 2027, 10:00";
  }
  // The two banners are independent: the held one follows justDone, the ban one follows `banned`.
  // The last row has both at once.
  void banners() {
    QFETCH(QString, justDone);
    QFETCH(bool, banned);
    QFETCH(json, until);
    QFETCH(QString, banText);
    script->reply = mine(json::array(), banned, until);
    open(justDone);
    QCOMPARE(bool(shownItem(page(), "heldBanner")), justDone == "held");
    QQuickItem *ban = shownItem(page(), "banBanner");
    QCOMPARE(bool(ban), banned);
    if (ban)
      QCOMPARE(shownItem(ban, "bannerText")->property("text").toString(), banText);
    // The empty-list message is shown beside the banners, not replaced by them.
    QCOMPARE(shownItem(page(), "nothingUnderReview")->property("text").toString(), QString("Nothing is under review. 🎉"));
    // The thank-you stays across reloads.
    guard()->requestLoad();
    QTRY_COMPARE(script->fetched.size(), 2);
    QCOMPARE(bool(shownItem(page(), "heldBanner")), justDone == "held");
  }

  void failedLoads() {
    script->fetchFails = true;
    // The first load fails, yet open() returns: a failed load still counts as loaded, and the page
    // shows the empty message.
    open();
    QCOMPARE(script->errors, 1);
    QVERIFY(shownItem(page(), "nothingUnderReview"));

    // A list shown before stays when a later load fails.
    script->fetchFails = false;
    script->reply = mine(json::array({item(5, "held")}));
    guard()->requestLoad();
    // Waits until the card is drawn, so that the next load fails with a list already on the page.
    card(5);
    script->fetchFails = true;
    guard()->requestLoad();
    QTRY_COMPARE(script->errors, 2);
    QVERIFY(card(5));
    QCOMPARE(guard()->itemList()->size(), 1);
  }

  // --- actions

  void deleteAsksFirst() {
    script->reply = mine(json::array({item(31, "changes")}));
    open();
    QVERIFY(clickItem(shownItem(card(31), "deleteButton")));
    answerConfirm(root(), false, "Delete it?");
    QTRY_VERIFY(!shownItem(root(), "confirmCancel"));
    QVERIFY(script->sent.isEmpty());

    QVERIFY(clickItem(shownItem(card(31), "deleteButton")));
    // Changed while the dialog is still open, so the reload after the delete finds an empty list.
    script->reply = mine(json::array());
    answerConfirm(root(), true, "Delete it?");
    QTRY_COMPARE(script->sent.size(), 1);
    QCOMPARE(script->sent[0].first, QString("/api/v1/guard/mine/31/delete"));
    // The id travels in the path alone; the body is an empty object.
    QVERIFY(script->sent[0].second == JsonBody::object());
    QTRY_COMPARE(toasts, QStringList{"Deleted."});
    QTRY_VERIFY(shownItem(page(), "nothingUnderReview"));
    // One load from open() and one after the delete; the cancelled attempt added none.
    QCOMPARE(script->fetched.size(), 2);
  }

  void appeals_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("note");
    QTest::newRow("trimmed") << "  It is my own photo \n" << "It is my own photo";
    // An appeal without a note is allowed: it is sent with "note" as empty text.
    QTest::newRow("empty") << "" << "";
  }
  void appeals() {
    QFETCH(QString, typed);
    QFETCH(QString, note);
    script->reply = mine(json::array({item(7, "removed")}));
    open();
    QVERIFY(clickItem(shownItem(card(7), "appealButton")));
    QQuickItem *field = nullptr;
    QTRY_VERIFY((field = shownItem(root(), "appealField")));
    field->setProperty("text", typed);
    QVERIFY(clickItem(shownItem(root(), "appealSend")));
    QTRY_COMPARE(script->sent.size(), 1);
    QCOMPARE(script->sent[0].first, QString("/api/v1/guard/mine/7/appeal"));
    QVERIFY(script->sent[0].second == (JsonBody{{"note", note.toStdString()}}));
    QTRY_COMPARE(toasts, QStringList{"Your appeal went to our team. You will get a notice."});
    // A sent appeal loads the list again, so the card can show its new state.
    QTRY_COMPARE(script->fetched.size(), 2);
  }

  void appealCancelSendsNothing() {
    script->reply = mine(json::array({item(7, "removed")}));
    open();
    QVERIFY(clickItem(shownItem(card(7), "appealButton")));
    QQuickItem *cancel = nullptr;
    QTRY_VERIFY((cancel = shownItem(root(), "appealCancel")));
    QVERIFY(clickItem(cancel));
    QTRY_VERIFY(!shownItem(root(), "appealDialog"));
    // Gives an unwanted call time to turn up; checked at once, the empty list would prove little.
    QTest::qWait(50);
    QVERIFY(script->sent.isEmpty());
  }

  void failedSendIsReportedWithoutReload() {
    script->reply = mine(json::array({item(7, "removed")}));
    script->sendFails = true;
    open();
    // Called on the state object directly, since the dialog plays no part in how a failure is
    // handled.
    guard()->appeal(7, "why");
    QTRY_COMPARE(script->errors, 1);
    QVERIFY(toasts.isEmpty());
    // Only the load from open() is there: a refused appeal neither shows the toast nor fetches
    // again.
    QCOMPARE(script->fetched.size(), 1);
  }

  void editReloadsOnlyWhenChanged_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("changed") << true;
    QTest::newRow("opened outside") << false;
  }
  void editReloadsOnlyWhenChanged() {
    QFETCH(bool, answer);
    script->editAnswer = answer;
    // app and kind differ from the defaults of item(), so the checks below show that the card's
    // own values reach onEdit.
    script->reply = mine(json::array({item(9, "changes", {{"app", "glimvo"}, {"kind", "glimvo_story"},
                                                          {"edit_link", "/glimvo/edit/109"}})}));
    open();
    QVERIFY(clickItem(shownItem(card(9), "changeButton")));
    QTRY_COMPARE(script->edited.size(), 1);
    QCOMPARE(script->edited[0].app, QString("glimvo"));
    QCOMPARE(script->edited[0].kind, QString("glimvo_story"));
    QCOMPARE(script->edited[0].targetId, qint64(109));
    QCOMPARE(script->edited[0].editLink, QString("/glimvo/edit/109"));
    QTRY_COMPARE(script->fetched.size(), answer ? 2 : 1);
    // With answer false the count is already 1, so the wait above passes at once. The pause and
    // second check catch a late reload, or a third load when the answer is true.
    QTest::qWait(50);
    QCOMPARE(script->fetched.size(), answer ? 2 : 1);
  }

  void viewPassesTheItem() {
    script->reply = mine(json::array({item(4, "published", {{"view_link", "/pelora/p/104"}})}));
    open();
    QVERIFY(clickItem(shownItem(card(4), "viewButton")));
    QTRY_COMPARE(script->viewed.size(), 1);
    QCOMPARE(script->viewed[0].targetId, qint64(104));
    QCOMPARE(script->viewed[0].viewLink, QString("/pelora/p/104"));
    // Viewing cannot change the list, so it does not load again.
    QCOMPARE(script->fetched.size(), 1);
  }
};

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  TestGuardScreen test;
  // qExec returns the number of failed tests, so the process ends with 0 only when none failed.
  return QTest::qExec(&test, argc, argv);
}

#include "tst_guard_screen.moc"
