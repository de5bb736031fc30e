// The post's thread page offscreen against the test server, opened through nav::openPost
// inside the root's NavHost: first load, an empty thread, a failed first load, comments and
// replies, comment reactions written into the shared Comment, deleting one's own comment,
// reporting another's, and what the page shows after each request's success and failure.
#include "zoru_legal_report.h"
#include "post_screen.h"

#include "closed_port.h"
#include "qml_items.h"
#include "qml_warnings.h"
#include "screen_fixture.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QNetworkAccessManager>
#include <QTest>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

using nlohmann::json;

namespace {

// The thread read for post 7, the id that post() gives and open() asks for. New comments go to
// this path plus "/comment".
const QByteArray threadPath = "/api/v1/pelora/p/7";

json person(const char *username, const char *name) { return {{"username", username}, {"name", name}, {"avatar", ""}}; }

// `top` lists reaction keys in the order they are drawn, and an empty `mine` means the viewer has
// not reacted. A braced list of plain strings such as {"like", "love"} becomes a JSON array, not
// an object, because its elements are not key and value pairs.
json reactions(int total = 0, json top = json::array(), const char *mine = "") {
  return {{"total", total}, {"top", top}, {"mine", mine}};
}

// One comment as the server sends it. Without `parent` the record carries "parent_id": null, and
// replies are nested inside their top-level comment rather than listed beside it.
json comment(qint64 id, json owner, const char *text, bool mine = false, json replies = json::array(),
             std::optional<qint64> parent = std::nullopt, json reacted = reactions()) {
  return {{"id", id},
          {"parent_id", parent ? json(*parent) : json(nullptr)},
          {"owner", owner},
          {"text", text},
          {"when", "1 h"},
          {"mine", mine},
          {"replies", replies},
          {"reactions", reacted}};
}

// The count of 3 fits threadJson(): two top-level comments and one reply. Tests that swap the
// comments leave this number as it is.
json post() {
  return {{"id", 7},
          {"owner", person("ravi", "Ravi Kumar")},
          {"text", "Monsoon is finally here"},
          {"kind", "text"},
          {"visibility", "public"},
          {"when", "2h"},
          {"can_share", true},
          {"reactions", reactions()},
          {"comments", 3}};
}

// Fatima's comment with Asha's (the viewer's) reply under it, then Priya's comment.
json threadJson() {
  // Reply 11 names comment 1 as its parent and is marked as the viewer's own, so it is the row
  // that the delete tests use.
  const json reply = comment(11, person("asha", "Asha Verma"), "Thank you!", true, json::array(), 1,
                             reactions(1, {"love"}));
  return {{"post", post()},
          {"comments", json::array({comment(1, person("fatima", "Fatima Sheikh"), "Where is this?", false,
                                            json::array({reply}), std::nullopt, reactions(3, {"like", "love"})),
                                    comment(2, person("priya", "Priya Nair"), "Saving this for later", false,
                                            json::array(), std::nullopt, reactions(2, {"love"}, "love"))})}};
}

// Replaces only the comments; the post still claims 3 of them. With an empty array the page must
// therefore show its empty state because of the list, not the count.
json withComments(json comments) {
  json t = threadJson();
  t["comments"] = comments;
  return t;
}

// The order of the kinds matters: pickReaction() expects three choices with "like" first. The keys
// are those used in the reactions() records, and the page takes emoji and label from here.
json metaRecord() {
  return {{"me", person("asha", "Asha Verma")},
          {"reactions", json::array({{{"key", "like"}, {"label", "Like"}, {"emoji", "👍"}},
                                     {{"key", "love"}, {"label", "Love"}, {"emoji", "❤️"}},
                                     {{"key", "haha"}, {"label", "Haha"}, {"emoji", "😆"}}})}};
}

// Holds an answer back so that a test can see the state in between, such as sending() or a
// disabled button, before the reply ends it.
CannedReply delayed(CannedReply reply, int ms = 300) {
  reply.delayMs = ms;
  return reply;
}

QString commentKey(qint64 id) { return QStringLiteral("comment-") + QString::number(id); }

} // namespace

// Each test gets a fresh view of the host page and fresh canned replies from init(), opens post 7
// with open() or openLoaded(), then drives the page through clicks or through its PostScreenState.
// Results are read from three sides: the requests the server recorded, the rows and items shown,
// and the toasts. Replies for a reload must be swapped in before the action that causes it. Checks
// that fail inside a helper end only that helper, not the test that called it.
class TestPostScreen : public QObject, ScreenFixture {
  Q_OBJECT

  QTemporaryDir dir;
  // Declared before the service built on it, so that it is also destroyed after it. cleanup()
  // keeps the same order by hand.
  std::unique_ptr<Api> offlineApi; // a server that cannot be reached
  std::unique_ptr<PeloraService> offlineService;
  // Empty while the page is open, so a test can tell "not closed yet" from "closed, not deleted".
  std::optional<bool> closedDeleted; // what nav::openPost gave once the page closed
  // Number of the current run, raised by init() before every test and data row; open() uses it to
  // recognise late results.
  int opened = 0;

  // The window's content item. Confirm dialogs and the reaction sheet are looked up from here
  // because they are not searched for inside the page.
  QQuickItem *root() const { return view->contentItem(); }
  QQuickItem *stack() const { return view->rootObject()->findChild<QQuickItem *>("navStack"); }
  // Null whenever something other than the post page is on top of the stack, for example after an
  // avatar has opened a profile.
  QQuickItem *page() const {
    QQuickItem *top = stack()->property("currentItem").value<QQuickItem *>();
    return top && top->objectName() == QLatin1String("postScreen") ? top : nullptr;
  }
  // Needs the post page on top: page() is used here without a null check.
  PostScreenState *threadState() const { return page()->property("threadState").value<PostScreenState *>(); }

  // The signed-in viewer's option record, as the gate loads it.
  void loadMeta() {
    // Depends on the meta reply set in init(). Tests that check reaction labels, emoji or the
    // viewer's picture call this before opening the page; withoutMeta() shows what appears
    // otherwise.
    pelora->signedIn("asha");
    QTRY_VERIFY(pelora->meta().has_value());
  }

  // Opens the page for post 7 through the opener the post cards use.
  void open() {
    // A page of an earlier test may answer late: only this test's page counts.
    const int run = opened;
    // If a page opened in run 4 closes only after init() has moved on to run 5, the numbers differ
    // and its result is dropped instead of filling closedDeleted for the wrong test.
    nav::openPost(view->rootObject(), 7).then([this, run](bool deleted) {
      if (run == opened)
        closedDeleted = deleted;
    });
    // The page can be the current item while the stack is still busy moving it in, so both are
    // awaited before a test clicks or compares positions.
    QTRY_VERIFY(page() && !stack()->property("busy").toBool());
  }

  void openLoaded() {
    open();
    // A failed wait in open() returns only from open(), so the page is checked again before
    // threadState() dereferences it.
    QVERIFY(page());
    QTRY_VERIFY(threadState()->loaded());
  }

  // The comment rows the list shows, top to bottom (recycled delegates waiting for reuse are not).
  QList<QQuickItem *> rowItems() {
    QList<QQuickItem *> rows;
    // No visible list, as on the unavailable page, gives an empty result rather than a failure.
    QQuickItem *list = shownItem(page(), "threadListView");
    if (!list)
      return rows;
    for (int i = 0; i < list->property("count").toInt(); ++i) {
      QQuickItem *item = nullptr;
      // itemAtIndex gives null for a row the list has not created, and such rows are skipped. The
      // tall window set up in init() leaves room for the few rows used here.
      QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
      if (item)
        rows << item;
    }
    return rows;
  }
  // Null until the list has created the row, which is why tests wait with QTRY_VERIFY(row(id))
  // before using inRow() on it.
  QQuickItem *row(qint64 commentId) {
    for (QQuickItem *item : rowItems())
      if (item->objectName() == commentKey(commentId))
        return item;
    return nullptr;
  }
  QQuickItem *inRow(qint64 commentId, const QString &name) {
    QQuickItem *found = row(commentId);
    return found ? shownItem(found, name) : nullptr;
  }
  QQuickItem *field() { return shownItem(page(), "commentField"); }

  // Sets the whole text at once, replacing what was there, without key events or focus.
  // keysInTheCommentField() sends real keys instead.
  void type(const QString &text) {
    QQuickItem *input = field();
    QVERIFY(input);
    input->setProperty("text", text);
  }

  // The shown rows' comment ids, top to bottom.
  QList<qint64> shownRows() {
    // Replies count as rows of their own: {1, 11, 2} means that reply 11 stands between the
    // top-level comments 1 and 2.
    QList<qint64> ids;
    for (QQuickItem *item : rowItems())
      ids << item->property("commentId").toLongLong();
    return ids;
  }

  // Takes the record from the page's own row model, so a test holding it sees changes written into
  // that same object. Null when the thread has no such comment.
  CommentRef shared(qint64 commentId) {
    for (const CommentRow &r : threadState()->comments()->rows())
      if (r.comment->id == commentId)
        return r.comment;
    return nullptr;
  }

  // A comment on its way: the server answers it after a while.
  void startSending(const QString &text) {
    // The delay leaves 300 ms in which sending() can be observed; with an immediate answer the
    // wait below could miss it.
    server->reply("POST", threadPath + "/comment", delayed(CannedReply::json({{"ok", true}})));
    type(text);
    threadState()->requestSend();
    QTRY_VERIFY(threadState()->sending());
  }

  ReportSheetState *reportSheet() const {
    // findChild follows QObject parents, not the visual tree, so a sheet may be reachable from
    // only one of these two items.
    for (QObject *top : {static_cast<QObject *>(view->contentItem()), static_cast<QObject *>(view->rootObject())})
      if (auto *sheet = top->findChild<ReportSheetState *>())
        return sheet;
    return nullptr;
  }

  // Waits for the dialog, checks its question, and only then clicks, so a test cannot confirm the
  // wrong dialog unnoticed.
  void answerConfirm(bool yes, const QString &message) {
    QQuickItem *button = nullptr;
    QTRY_VERIFY((button = shownItem(root(), yes ? "confirmAction" : "confirmCancel")));
    QCOMPARE(shownItem(root(), "confirmMessage")->property("text").toString(), message);
    QVERIFY(clickItem(button));
  }

private slots:
  void initTestCase() {
    prepareScreenRun(dir);
    // The host file is written once; init() loads it anew for every test.
    QVERIFY(writeNavHost(dir.filePath("Host.qml")));
    nav::setReportSheet(&reportWithSheet); // as the root does
  }

  void init() {
    // Clearing the result and raising the run number come first, so that a page left from the
    // previous test cannot write into this one.
    closedDeleted.reset();
    ++opened;
    reset();
    // Defaults for a normal thread. A test that needs another answer sets the same path again,
    // before open() for the first load or later for a reload.
    server->replyJson("GET", threadPath, threadJson());
    server->replyJson("GET", "/api/v1/pelora/meta", metaRecord());
    server->replyJson("GET", "/api/v1/pelora/badges", {{"notices", 0}, {"requests", 0}});
    QVERIFY(loadScreen(QUrl::fromLocalFile(dir.filePath("Host.qml")), 720, 1400));
  }

  void cleanup() {
    // Goes from user to used: the view refers to the state, the state to the service and the
    // service to the Api. Another order would leave one of them pointing at a destroyed object.
    view.reset();
    pelora.reset(); // may be the one over the offline service
    offlineService.reset();
    offlineApi.reset();
    clear();
  }

  // --- loading

  void firstLoad() {
    loadMeta();
    // The 1.5 seconds must outlast the page's opening, which open() waits for; otherwise the
    // spinner would be gone before it is checked.
    server->reply("GET", threadPath, delayed(CannedReply::json(threadJson()), 1500));
    open();
    // While it loads: a spinner, the plain title and no bar.
    QVERIFY(shownItem(page(), "loadSpinner"));
    QCOMPARE(threadState()->title(), QString("Post"));
    QVERIFY(!shownItem(page(), "commentField"));
    QTRY_VERIFY(threadState()->loaded());
    // Opening the page reads the thread exactly once.
    QCOMPARE(requestsTo("GET", threadPath).size(), 1);

    QCOMPARE(threadState()->title(), QString("Ravi Kumar"));
    QVERIFY(!shownItem(page(), "loadSpinner"));
    QQuickItem *card = shownItem(page(), "threadCard");
    QVERIFY(card);
    QCOMPARE(card->property("inThread").toBool(), true);
    QVERIFY(shownTexts(card).contains("Monsoon is finally here"));
    QVERIFY(shownTexts(page()).contains("💬 Comments"));
    QVERIFY(!shownItem(page(), "noComments"));

    // Each top-level comment followed by its replies; a reply is indented with a smaller picture.
    QTRY_COMPARE(shownRows(), (QList<qint64>{1, 11, 2}));
    QCOMPARE(inRow(1, "commentAvatar")->width(), 34.0);
    QCOMPARE(inRow(11, "commentAvatar")->width(), 28.0);
    // Scene coordinates make the two pictures comparable, since each lies in its own row. The
    // reply's left edge is 44 further in.
    QCOMPARE(inRow(11, "commentAvatar")->mapToScene({0, 0}).x() - inRow(1, "commentAvatar")->mapToScene({0, 0}).x(),
             44.0);
    QVERIFY(shownTexts(row(1)).contains("Fatima Sheikh"));
    // The keys in `top` become emoji through the meta record, followed by the total: "like",
    // "love" and 3 give this text.
    QVERIFY(shownTexts(row(1)).contains("👍❤️ 3"));
    QVERIFY(shownTexts(row(11)).contains("❤️ 1"));
    QVERIFY(shownTexts(row(1)).contains("1 h"));
    // The reaction button: the viewer's reaction, or Like.
    QCOMPARE(inRow(1, "c-like-1")->property("text").toString(), QString("Like"));
    // Comment 2 has "love" as the viewer's kind, so the button shows that emoji and label; without
    // a kind it is plain "Like" with no emoji.
    QCOMPARE(inRow(2, "c-like-2")->property("text").toString(), QString("❤️ Love"));
    // The viewer's own comment can be deleted, another's reported.
    QVERIFY(inRow(11, "deleteButton") && !inRow(11, "reportButton"));
    QVERIFY(inRow(1, "reportButton") && !inRow(1, "deleteButton"));
    QVERIFY(field());
    QCOMPARE(shownItem(page(), "meAvatar")->property("name").toString(), QString("Asha Verma"));
    QVERIFY(toasts.isEmpty());
  }

  void commentTextIsPlain() {
    server->replyJson("GET", threadPath,
                      withComments(json::array({comment(1, person("a", "<b>Anil</b>"), "<i>hi</i> see https://x.in/a")})));
    openLoaded();
    QTRY_VERIFY(row(1));
    QVERIFY(shownTexts(row(1)).contains("<b>Anil</b>"));
    const QString shownText = inRow(1, "tapTextLabel")->property("text").toString();
    // The label holds rich text: markup typed by the writer arrives escaped and shows as typed,
    // while the web address becomes a link. The name above is compared unescaped.
    QVERIFY2(shownText.contains("&lt;i&gt;hi&lt;/i&gt;"), qPrintable(shownText));
    QVERIFY(shownText.contains("href"));
  }

  void withoutMeta() {
    openLoaded();
    QTRY_VERIFY(row(2));
    // Without the meta record the keys have no emoji of their own, so both "like" and "love" fall
    // back to the thumb. Likewise the button for the viewer's "love" reads "👍 Like".
    QVERIFY(shownTexts(row(1)).contains("👍👍 3"));
    QCOMPARE(inRow(2, "c-like-2")->property("text").toString(), QString("👍 Like"));
    // The picture item still exists without the record but is fully transparent, so the test
    // checks opacity rather than absence.
    QCOMPARE(shownItem(page(), "meAvatar")->opacity(), 0.0);
    // No option record, no reaction sheet.
    QVERIFY(clickItem(inRow(1, "pickReaction")));
    // Something that must not appear cannot be waited for, so the test gives the sheet a fixed
    // time to show up wrongly.
    QTest::qWait(100);
    QVERIFY(!shownItem(root(), "pick-like"));
  }

  void emptyThread() {
    server->replyJson("GET", threadPath, withComments(json::array()));
    openLoaded();
    QVERIFY(shownItem(page(), "noComments"));
    QVERIFY(shownTexts(page()).contains("No comments yet. Be the first."));
    QVERIFY(shownRows().isEmpty());
    QVERIFY(field());
    QVERIFY(shownItem(page(), "sendButton"));
  }

  void emptyThreadTranslated() {
    // Set before the page opens, so its texts are built in Hindi from the start.
    i18n::setLang("hi");
    server->replyJson("GET", threadPath, withComments(json::array()));
    openLoaded();
    QVERIFY(shownTexts(page()).contains("💬 " + i18n::translate("hi", "Comments")));
    QVERIFY(shownTexts(page()).contains(i18n::translate("hi", "No comments yet. Be the first.")));
    // Guards the checks above: if the Hindi text equalled the English one, they would pass without
    // any translation taking place.
    QVERIFY(i18n::translate("hi", "Comments") != "Comments");
  }

  void failedFirstLoad_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("not found") << 404 << QByteArray(R"({"error":"Not found"})");
    QTest::newRow("forbidden") << 403 << QByteArray(R"({"error":"Only friends can see this"})");
    QTest::newRow("server error") << 500 << QByteArray("oops");
    // A successful status is not enough: a reply without the post counts as a failed load too.
    QTest::newRow("no post in the reply") << 200 << QByteArray(R"({"comments":[]})");
    // Status 0 is this test's own mark for an unreachable server, not an HTTP status.
    QTest::newRow("no connection") << 0 << QByteArray();
  }
  void failedFirstLoad() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    if (status == 0) {
      offlineApi.reset(new Api(QStringLiteral("http://127.0.0.1:%1").arg(closedPort())));
      offlineService.reset(new PeloraService(offlineApi.get()));
      auto offline = std::make_unique<PeloraState>(offlineService.get());
      // The view is pointed at the new state before the assignment to `pelora` destroys the old
      // one, and before open(), so the page works with the offline service from its first request.
      view->rootContext()->setContextProperty("peloraState", offline.get());
      pelora = std::move(offline);
    } else {
      server->reply("GET", threadPath, CannedReply::raw(body, status));
    }
    open();
    QTRY_VERIFY(threadState()->failed());
    QTRY_VERIFY(shownItem(page(), "unavailableState"));
    // The same two texts are expected for each cause; the server's own message, such as "Only
    // friends can see this", does not appear.
    const QStringList texts = shownTexts(page());
    QVERIFY(texts.contains("This is not available"));
    QVERIFY(texts.contains("It may have been deleted, or only some people can see it."));
    QVERIFY(!shownItem(page(), "loadSpinner"));
    QVERIFY(!shownItem(page(), "commentField"));
    QVERIFY(!shownItem(page(), "threadList"));
    QCOMPARE(threadState()->title(), QString("Post"));
    QTest::qWait(50);
    QVERIFY(toasts.isEmpty()); // no message, whatever the cause
  }

  void failedLaterLoadKeepsThread() {
    openLoaded();
    server->reply("GET", threadPath, CannedReply::raw(R"({"error":"Busy"})", 503));
    // Waits for the whole load to finish, so the checks that follow see the final state and not
    // one from before the failure.
    QCoro::waitFor(threadState()->load());
    QCOMPARE(requestsTo("GET", threadPath).size(), 2);
    QVERIFY(threadState()->loaded());
    QVERIFY(!threadState()->failed());
    QVERIFY(!shownItem(page(), "unavailableState"));
    QTRY_COMPARE(shownRows(), (QList<qint64>{1, 11, 2}));
    QVERIFY(toasts.isEmpty());
  }

  void reloadShowsNewThread() {
    openLoaded();
    server->replyJson("GET", threadPath, withComments(json::array({comment(3, person("neha", "Neha"), "New here")})));
    QCoro::waitFor(threadState()->load());
    // The new thread replaces the old rows instead of being added to them: 1, 11 and 2 are gone.
    QTRY_COMPARE(shownRows(), (QList<qint64>{3}));
    QVERIFY(!threadState()->reloading());
  }

  // --- sending

  void sendComment() {
    openLoaded();
    server->replyJson("POST", threadPath + "/comment", {{"ok", true}});
    json updated = threadJson();
    updated["comments"].push_back(comment(3, person("asha", "Asha Verma"), "Lovely rain", true));
    // Swapped in before the click, because a successful send makes the page read the thread again
    // and the new comment appears only through that reload.
    server->replyJson("GET", threadPath, updated);
    type("  Lovely rain \n");
    QVERIFY(clickItem(shownItem(page(), "sendButton")));
    QTRY_COMPARE(requestsTo("GET", threadPath).size(), 2);
    const QList<RecordedRequest> sent = requestsTo("POST", threadPath + "/comment");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].json().dump(), json({{"text", "Lovely rain"}}).dump()); // trimmed; no parent without a reply
    QTRY_COMPARE(shownRows(), (QList<qint64>{1, 11, 2, 3}));
    QTRY_VERIFY(!threadState()->sending());
    // The field is emptied only after success; sendFailure() checks that the text stays otherwise.
    QCOMPARE(field()->property("text").toString(), QString());
    QCOMPARE(threadState()->input(), QString());
    QVERIFY(toasts.isEmpty());
  }

  // The field takes several lines: Enter makes a new one, Ctrl+Enter sends.
  void keysInTheCommentField_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("sends");
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+Enter on the keypad") << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier)
                                              << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false;
  }
  void keysInTheCommentField() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, sends);
    openLoaded();
    server->replyJson("POST", threadPath + "/comment", {{"ok", true}});
    type("Lovely rain");
    field()->forceActiveFocus();
    // Key events go to the item with active focus, so without this wait the key could miss the
    // field.
    QTRY_VERIFY(field()->hasActiveFocus());
    QTest::keyClick(view.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (sends) {
      QTRY_COMPARE(requestsTo("POST", threadPath + "/comment").size(), 1);
      QCOMPARE(requestsTo("POST", threadPath + "/comment")[0].json().dump(), json({{"text", "Lovely rain"}}).dump());
      return;
    }
    // The line break shows that the key arrived, so the missing request below means it did not
    // send, not that it was lost.
    QTRY_VERIFY(field()->property("text").toString().contains(QLatin1Char('\n')));
    QTest::qWait(50);
    QVERIFY(requestsTo("POST", threadPath + "/comment").isEmpty());
  }

  void reply_data() {
    QTest::addColumn<qint64>("target");
    QTest::addColumn<QString>("line");
    QTest::addColumn<qint64>("parent");
    QTest::newRow("to a top-level comment") << qint64(2) << "Replying to a comment: Priya Nair" << qint64(2);
    QTest::newRow("to a reply hangs under its top-level comment")
        << qint64(11) << "Replying to a comment: Asha Verma" << qint64(1);
  }
  void reply() {
    QFETCH(qint64, target);
    QFETCH(QString, line);
    QFETCH(qint64, parent);
    openLoaded();
    QTRY_VERIFY(row(target));
    QVERIFY(!shownItem(page(), "replyBanner"));
    QVERIFY(clickItem(inRow(target, "replyButton")));
    QTRY_VERIFY(shownItem(page(), "replyBanner"));
    QCOMPARE(shownItem(page(), "replyLine")->property("text").toString(), line);
    QTRY_VERIFY(field()->hasActiveFocus());

    server->replyJson("POST", threadPath + "/comment", {{"ok", true}});
    json updated = threadJson();
    // A reference into `updated`, so the push below changes the thread itself. Parent 1 is the
    // first comment in the array, parent 2 the second.
    json &under = parent == 1 ? updated["comments"][0] : updated["comments"][1];
    under["replies"].push_back(comment(12, person("asha", "Asha Verma"), "Same here", true, json::array(), parent));
    server->replyJson("GET", threadPath, updated);
    type("Same here");
    QCoro::waitFor(threadState()->send());
    const QList<RecordedRequest> sent = requestsTo("POST", threadPath + "/comment");
    QCOMPARE(sent.size(), 1);
    // For target 11 the parent sent is 1: a reply to a reply is stored under the top-level
    // comment, which keeps the thread two levels deep.
    QCOMPARE(sent[0].json().dump(), json({{"text", "Same here"}, {"parent_id", parent}}).dump());
    QVERIFY(sent[0].json()["parent_id"].is_number_integer());
    // The new reply shows under the top-level comment; the reply target is cleared.
    QTRY_COMPARE(shownRows(), parent == 1 ? (QList<qint64>{1, 11, 12, 2}) : (QList<qint64>{1, 11, 2, 12}));
    QVERIFY(!threadState()->replying());
    QTRY_VERIFY(!shownItem(page(), "replyBanner"));
  }

  void clearReply() {
    openLoaded();
    QTRY_VERIFY(row(2));
    QVERIFY(clickItem(inRow(2, "replyButton")));
    QTRY_VERIFY(shownItem(page(), "clearReply"));
    QVERIFY(clickItem(shownItem(page(), "clearReply")));
    QTRY_VERIFY(!shownItem(page(), "replyBanner"));
    server->replyJson("POST", threadPath + "/comment", {{"ok", true}});
    type("Top level");
    QCoro::waitFor(threadState()->send());
    // After clearing, the body has no "parent_id" key at all, not one set to null.
    QCOMPARE(requestsTo("POST", threadPath + "/comment").value(0).json().dump(), json({{"text", "Top level"}}).dump());
  }

  void blankTextIsNotSent() {
    openLoaded();
    // No signal at all means that blank text is turned away before the page enters its sending
    // state, both by button and by direct call.
    QSignalSpy sending(threadState(), &PostScreenState::sendingChanged);
    type(" \n\t ");
    QVERIFY(clickItem(shownItem(page(), "sendButton")));
    QCoro::waitFor(threadState()->send());
    QTest::qWait(50);
    QVERIFY(requestsTo("POST", threadPath + "/comment").isEmpty());
    QCOMPARE(sending.count(), 0);
  }

  void sendFailure_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("toast");
    QTest::newRow("server message") << 400 << "Comments are turned off";
    // The reply body is an empty object here, so the toast falls back to a general text with the
    // status code in it.
    QTest::newRow("no message") << 500 << "Something went wrong (500).";
  }
  void sendFailure() {
    QFETCH(int, status);
    QFETCH(QString, toast);
    openLoaded();
    const json body = status == 400 ? json{{"error", "Comments are turned off"}} : json::object();
    server->replyJson("POST", threadPath + "/comment", body, status);
    QTRY_VERIFY(row(2));
    QVERIFY(clickItem(inRow(2, "replyButton")));
    type("Still here");
    QCoro::waitFor(threadState()->send());
    QTRY_COMPARE(toasts, QStringList{toast});
    // The text and the reply target stay; nothing reloads.
    QCOMPARE(field()->property("text").toString(), QString("Still here"));
    QVERIFY(threadState()->replying());
    QVERIFY(!threadState()->sending());
    QVERIFY(shownItem(page(), "sendButton")->isEnabled());
    QCOMPARE(requestsTo("GET", threadPath).size(), 1);
  }

  void oneSendAtATime() {
    openLoaded();
    startSending("First");
    QVERIFY(!shownItem(page(), "sendButton")->isEnabled());
    // Returns without a request because the first send is still waiting for its delayed answer;
    // the count of 1 below proves it.
    QCoro::waitFor(threadState()->send()); // ignored while the first is on its way
    QTRY_VERIFY(!threadState()->sending());
    QCOMPARE(requestsTo("POST", threadPath + "/comment").size(), 1);
    QVERIFY(shownItem(page(), "sendButton")->isEnabled());
  }

  void textTypedWhileSendingStays() {
    openLoaded();
    startSending("First");
    // The field no longer holds what was sent, so success must not empty it. An unchanged field is
    // cleared, as sendComment() checks.
    type("First and more");
    QTRY_VERIFY(!threadState()->sending());
    QCOMPARE(field()->property("text").toString(), QString("First and more"));
  }

  // The page closed while its comment was on its way: nothing touches the gone page.
  void pageClosedWhileSending() {
    openLoaded();
    // Created after the first load, so that the only finished reply it should count is the
    // comment's.
    QSignalSpy replies(api->client(), &QNetworkAccessManager::finished);
    startSending("Bye");
    // Becomes null when the page item is destroyed, which lets the test wait for the real end of
    // the page and not just its removal from the stack.
    QPointer<QQuickItem> closing = page();
    nav::close(closing);
    QTRY_VERIFY(!closing);
    QTRY_COMPARE(replies.size(), 1); // the comment's reply has come
    // Lets work queued by the reply run now, so that a wrong reload or toast would show up in the
    // checks below.
    QCoreApplication::processEvents();
    QCOMPARE(requestsTo("POST", threadPath + "/comment").size(), 1);
    QCOMPARE(requestsTo("GET", threadPath).size(), 1); // no reload for a gone page
    QVERIFY(toasts.isEmpty());
  }

  void inputIsCut_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kept");
    QTest::newRow("short") << QString("hello") << 5;
    QTest::newRow("ascii over") << QString(2005, 'a') << 2000;
    const QString family = QString::fromUtf8("👨‍👩‍👧");
    // Each family is 8 UTF-16 units (three emoji of 2 units and two joiners) but counts as one
    // character, so 2000 of them keep 16000 units.
    QTest::newRow("emoji sequences count as one") << family.repeated(2001) << int(family.size()) * 2000;
    const QString conjunct = QString::fromUtf8("क्षि");
    // The conjunct is one user-perceived character of 4 code units: 2000 of them are kept.
    QTest::newRow("conjuncts") << conjunct.repeated(2001) << 8000;
  }
  void inputIsCut() {
    QFETCH(QString, text);
    QFETCH(int, kept);
    QCOMPARE(post_screen::cutText(text, post_screen::maxCommentLength).size(), kept);
    // The cut takes only from the end: the result is the exact start of the text.
    QCOMPARE(post_screen::cutText(text, post_screen::maxCommentLength), text.left(kept));
  }

  void fieldKeepsAtMostTheLimit() {
    openLoaded();
    type(QString(2100, 'x'));
    QCOMPARE(threadState()->input().size(), 2000);
    // The state's input is cut at once, while the field may follow a little later, hence the wait
    // here and not above.
    QTRY_COMPARE(field()->property("text").toString().size(), 2000);
  }

  // --- reactions

  void reactButton_data() {
    QTest::addColumn<qint64>("commentId");
    QTest::addColumn<QString>("kind");
    QTest::newRow("no reaction yet: like") << qint64(1) << "like";
    QTest::newRow("the viewer's kind") << qint64(2) << "love";
  }
  void reactButton() {
    QFETCH(qint64, commentId);
    QFETCH(QString, kind);
    loadMeta();
    openLoaded();
    const QByteArray path = "/api/v1/pelora/c/" + QByteArray::number(commentId) + "/react";
    // The answer differs from whatever is sent ("haha" and 9 against "like" or "love"), so the
    // values shown afterwards can only come from the reply.
    server->replyJson("POST", path, {{"reactions", reactions(9, {"haha"}, "haha")}});
    // Fetched before the tap, so the test proves that the existing record is updated, not replaced
    // by a new one.
    const CommentRef record = shared(commentId);
    QSignalSpy changed(RecordHub::instance(), &RecordHub::commentChanged);
    QTRY_VERIFY(row(commentId));
    QVERIFY(clickItem(inRow(commentId, "c-like-" + QString::number(commentId))));
    QTRY_COMPARE(requestsTo("POST", path).size(), 1);
    QCOMPARE(requestsTo("POST", path)[0].json().dump(), json({{"kind", kind.toStdString()}}).dump());
    // The returned reactions are written into the shared record; no reload.
    QTRY_COMPARE(record->reactions.total, qint64(9));
    QCOMPARE(record->reactions.mine, QString("haha"));
    QVERIFY(changed.count() >= 1);
    QTRY_COMPARE(inRow(commentId, "c-like-" + QString::number(commentId))->property("text").toString(),
                 QString("😆 Haha"));
    QVERIFY(shownTexts(row(commentId)).contains("😆 9"));
    QCOMPARE(requestsTo("GET", threadPath).size(), 1);
  }

  void eachTapSends() {
    openLoaded();
    server->replyJson("POST", "/api/v1/pelora/c/1/react", {{"reactions", reactions(4, {"like"}, "like")}});
    // Two calls without waiting in between. Unlike send(), a reaction still on its way does not
    // hold back the next.
    threadState()->reactButton(1);
    threadState()->reactButton(1);
    QTRY_COMPARE(requestsTo("POST", "/api/v1/pelora/c/1/react").size(), 2);
  }

  void reactFailure() {
    openLoaded();
    server->replyJson("POST", "/api/v1/pelora/c/1/react", {{"error", "Slow down"}}, 429);
    const CommentRef record = shared(1);
    // A copy, not a reference: it must keep the old values for the comparison after the failed
    // request.
    const Reactions before = record->reactions;
    QCoro::waitFor(threadState()->react(1, "love"));
    QTRY_COMPARE(toasts, QStringList{"Slow down"});
    QCOMPARE(record->reactions, before);
    QCOMPARE(inRow(1, "c-like-1")->property("text").toString(), QString("Like"));
  }

  void pickReaction() {
    loadMeta();
    openLoaded();
    server->replyJson("POST", "/api/v1/pelora/c/11/react", {{"reactions", reactions(2, {"love", "haha"}, "haha")}});
    QTRY_VERIFY(row(11));
    QVERIFY(clickItem(inRow(11, "pickReaction")));
    QQuickItem *haha = nullptr;
    QTRY_VERIFY((haha = shownItem(root(), "pick-haha")));
    // Every choice in server order, no title and no choice marked.
    QVERIFY(shownItem(root(), "pick-like") && shownItem(root(), "pick-love"));
    QVERIFY(!shownTexts(root()).contains("Choose a reaction"));
    const QVariantList choices = threadState()->reactionChoices();
    QCOMPARE(choices.size(), 3);
    QCOMPARE(choices[0].toMap()["key"].toString(), QString("like"));
    QCOMPARE(choices[2].toMap()["mine"].toBool(), false);
    // While the sheet is still rising, the choice may lie below the window's edge and a click
    // would miss it.
    QTRY_VERIFY(haha->mapToScene({0, 0}).y() + haha->height() <= view->height()); // the sheet has risen
    QVERIFY(clickItem(haha));
    QTRY_COMPARE(requestsTo("POST", "/api/v1/pelora/c/11/react").size(), 1);
    QCOMPARE(requestsTo("POST", "/api/v1/pelora/c/11/react")[0].json().dump(), json({{"kind", "haha"}}).dump());
    QTRY_COMPARE(shared(11)->reactions.mine, QString("haha"));
    QTRY_VERIFY(!shownItem(root(), "pick-haha"));
  }

  // --- deleting and reporting

  void deleteOwnComment() {
    openLoaded();
    server->replyJson("POST", "/api/v1/pelora/c/11/delete", {{"ok", true}});
    json updated = threadJson();
    updated["comments"][0]["replies"] = json::array();
    QTRY_VERIFY(row(11));
    QVERIFY(clickItem(inRow(11, "deleteButton")));
    // The thread without reply 11 is in place before the deletion is confirmed, since success
    // triggers a reload that must find it.
    server->replyJson("GET", threadPath, updated);
    answerConfirm(true, "Delete this comment?");
    QTRY_COMPARE(requestsTo("POST", "/api/v1/pelora/c/11/delete").size(), 1);
    QCOMPARE(requestsTo("POST", "/api/v1/pelora/c/11/delete")[0].json().dump(), json::object().dump());
    QTRY_COMPARE(requestsTo("GET", threadPath).size(), 2);
    QTRY_COMPARE(shownRows(), (QList<qint64>{1, 2}));
    QVERIFY(toasts.isEmpty());
  }

  void deleteAsksFirst() {
    openLoaded();
    QTRY_VERIFY(row(11));
    QVERIFY(clickItem(inRow(11, "deleteButton")));
    answerConfirm(false, "Delete this comment?");
    QTRY_VERIFY(!shownItem(root(), "confirmCancel"));
    // Time for a wrongly sent request to arrive before the test checks that there is none.
    QTest::qWait(50);
    QVERIFY(requestsTo("POST", "/api/v1/pelora/c/11/delete").isEmpty());
    QCOMPARE(shownRows(), (QList<qint64>{1, 11, 2}));
  }

  void deleteFailure() {
    openLoaded();
    // The delay keeps the request open long enough to see the delete button disabled.
    server->reply("POST", "/api/v1/pelora/c/11/delete", delayed(CannedReply::json({{"error", "Not yours"}}, 403)));
    QTRY_VERIFY(row(11));
    QVERIFY(clickItem(inRow(11, "deleteButton")));
    answerConfirm(true, "Delete this comment?");
    // The button waits while the deletion is on its way.
    QTRY_VERIFY(!inRow(11, "deleteButton")->isEnabled());
    QTRY_COMPARE(toasts, QStringList{"Not yours"});
    QCOMPARE(shownRows(), (QList<qint64>{1, 11, 2}));
    QVERIFY(inRow(11, "deleteButton")->isEnabled());
    // A refused deletion does not reload the thread; the only read is the first one.
    QCOMPARE(requestsTo("GET", threadPath).size(), 1);
  }

  void reportAnother() {
    // Offers one report reason and both terms as accepted, set before the report button is tapped.
    server->replyJson("GET", "/legal/api/status",
                      {{"platform", {{"accepted", true}}},
                       {"social", {{"accepted", true}}},
                       {"report_reasons", json::array({{{"key", "spam"}, {"label", "Spam"}}})}});
    openLoaded();
    QTRY_VERIFY(row(1));
    QVERIFY(clickItem(inRow(1, "reportButton")));
    ReportSheetState *sheet = nullptr;
    QTRY_VERIFY((sheet = reportSheet()));
    QCOMPARE(sheet->property("kind").toString(), QString("pelora_comment"));
    QCOMPARE(sheet->property("owner").toString(), QString("fatima"));
    QCOMPARE(sheet->property("targetId").toLongLong(), qint64(1));
    // The target is the comment's id, while `src` names the page of the post it stands under, so 1
    // and 7 differ on purpose.
    QCOMPARE(sheet->property("src").toString(), QString("/pelora/p/7"));
  }

  // --- the page and its card

  void avatarOpensProfile() {
    openLoaded();
    QTRY_VERIFY(row(2));
    QVERIFY(clickItem(inRow(2, "commentAvatar")));
    // page() would be null here, as the profile is now on top, so the stack is read directly.
    QTRY_COMPARE(stack()->property("currentItem").value<QQuickItem *>()->objectName(), QString("profileScreen"));
    QCOMPARE(stack()->property("currentItem").value<QQuickItem *>()->property("username"), QVariant("priya"));
  }

  void cardCommentFocusesField() {
    openLoaded();
    QVERIFY(!field()->hasActiveFocus());
    // Calls the card's `comment` directly, so the test covers the page's answer to it and not the
    // card's own button.
    QMetaObject::invokeMethod(shownItem(page(), "threadCard"), "comment");
    QTRY_VERIFY(field()->hasActiveFocus());
  }

  void goneCardClosesPageAsDeleted() {
    openLoaded();
    QPointer<QQuickItem> shown = page();
    QMetaObject::invokeMethod(shownItem(page(), "threadCard"), "gone");
    QTRY_VERIFY(closedDeleted.has_value());
    // The opener learns that the post is gone through this value; closing with the back button
    // gives false instead.
    QCOMPARE(*closedDeleted, true);
    QTRY_VERIFY(!shown);
  }

  void backClosesPageNotDeleted() {
    openLoaded();
    QVERIFY(clickItem(shownItem(page(), "back")));
    QTRY_VERIFY(closedDeleted.has_value());
    QCOMPARE(*closedDeleted, false);
  }
};

// Runs initTestCase() once, then init() and cleanup() around every test and every data row.
QTEST_MAIN(TestPostScreen)
#include "tst_post_screen.moc"
