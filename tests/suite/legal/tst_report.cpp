// The report sheet against the test server: the request for every kind of report, the send
// button's conditions and busy flag, the note's limit, failures inside the sheet, the snack bars
// and when no sheet opens at all.
#include "zoru_legal_report.h"
#include "legal_fixture.h"

#include <QTemporaryDir>

using namespace legal_test;

namespace {

// Runs the report from the status request to the snack bar. A canned status supplies the reasons,
// `showReportSheet` opens the sheet, and the tests press its items or set its state object, then
// look at the requests the server recorded, the toasts asked for and whether the task has ended.
// The fixture, the `finished` flag and the toast spy are shared members that `init` sets up again
// for each test and row. Replies have to be registered before the step that asks for them.
Json statusWithReasons(Json reasons) {
  return {{"platform", {{"accepted", true}}}, {"social", {{"accepted", true}}}, {"report_reasons", std::move(reasons)}};
}

// The list order gives the item names: `reason_0` is spam, `reason_1` is hate. The markup in the
// second label shows whether labels are drawn as plain text.
Json twoReasons() {
  return Json::array({{{"key", "spam"}, {"label", "Spam or scam"}}, {{"key", "hate"}, {"label", "Hate <i>speech</i>"}}});
}

} // namespace

class TestReport : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  Fixture f;
  // Set by `keep` once the `showReportSheet` task ends, be it after a sent report, a closed sheet
  // or a lost screen. The task holds this address, so it is a member and not a local.
  bool finished = false;
  std::unique_ptr<QSignalSpy> toasts;

  ReportSheetState *sheet() const { return f.state<ReportSheetState>(); }
  // The sheet itself, a popup over the window.
  QObject *sheetView() const {
    // Goes through the QObject children, since a popup is not among the visual items; the one
    // whose `report` property holds a state is the sheet.
    for (QObject *o : f.view->contentItem()->children())
      if (o->property("report").value<ReportSheetState *>())
        return o;
    return nullptr;
  }

  // Starts the report and waits for its sheet.
  ReportSheetState *openSheet(const QString &kind, const QString &owner, qint64 targetId, const QString &src,
                              const Json &reasons = twoReasons()) {
    f.server->replyJson("GET", "/legal/api/status", statusWithReasons(reasons));
    // The task returned here is dropped, yet the coroutine runs on from the event loop that the
    // wait below keeps turning.
    keep(showReportSheet(f.screen, f.api.get(), kind, owner, targetId, src), &finished);
    // Opened: the sheet has slid all the way up.
    const bool shown = QTest::qWaitFor([this] { return sheetView() && sheetView()->property("opened").toBool(); });
    // Null when the sheet has not opened within the wait's default five seconds; the callers check
    // for it.
    return shown ? sheet() : nullptr;
  }

  QStringList toastTexts() const {
    QStringList out;
    for (const QList<QVariant> &args : *toasts)
      out << args.at(0).toString();
    return out;
  }

  // Sets the whole text in one step, like a paste, and replaces what was there.
  void typeNote(const QString &text) {
    QQuickItem *field = f.item("noteField");
    QVERIFY(field);
    field->setProperty("text", text);
  }

private slots:
  void initTestCase() { Fixture::initTestCase(dir); }
  void init() {
    f.init();
    finished = false;
    // Nav is one object for the whole process; a new spy starts with an empty list, so toasts of
    // earlier tests are not counted.
    toasts = std::make_unique<QSignalSpy>(Nav::instance(), &Nav::toastRequested);
  }
  void cleanup() { f.cleanup(); }

  void requestForEveryKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<qint64>("targetId");
    QTest::addColumn<QString>("src");
    QTest::newRow("post") << "pelora_post" << "asha" << qint64(42) << "/pelora/p/42";
    QTest::newRow("comment") << "pelora_comment" << "ravi" << qint64(901) << "/pelora/p/42";
    QTest::newRow("group") << "pelora_group" << "meera" << qint64(7) << "/pelora/g/7";
    // A profile has neither id nor path and an ad has no path; 0 and the empty text are still
    // sent, not left out.
    QTest::newRow("profile") << "profile" << "kiran" << qint64(0) << "";
    QTest::newRow("ad") << "ad" << "shop_owner" << qint64(55) << "";
  }
  void requestForEveryKind() {
    QFETCH(QString, kind);
    QFETCH(QString, owner);
    QFETCH(qint64, targetId);
    QFETCH(QString, src);
    f.server->replyJson("POST", "/legal/api/report", {{"ok", true}});
    ReportSheetState *state = openSheet(kind, owner, targetId, src);
    QVERIFY(state);
    QVERIFY(f.textItem("What is wrong with it?"));
    QVERIFY(f.textItem("Hate <i>speech</i>")); // the server's label as it came
    QVERIFY(!f.enabled("sendButton"));
    f.click(f.item("reason_1"));
    QCOMPARE(state->reason(), QString("hate"));
    typeNote("  It keeps happening.\n ");
    QVERIFY(f.enabled("sendButton"));
    f.click(f.item("sendButton"));
    QTRY_VERIFY(finished);
    const QList<RecordedRequest> sent = f.server->requestsTo("/legal/api/report");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].method, QByteArray("POST"));
    const JsonBody expected{{"kind", kind.toStdString()},   {"target_id", targetId},
                            {"src", src.toStdString()},     {"owner", owner.toStdString()},
                            {"reason", "hate"},             {"note", "It keeps happening."}};
    // Compared as bytes, so the number type of `target_id` and the trimmed note count as well.
    QCOMPARE(sent[0].body, QByteArray::fromStdString(expected.dump())); // keys in this order
    QCOMPARE(toastTexts(), QStringList{"Thank you. Your report was sent and will be reviewed."});
    QTRY_VERIFY(!sheet());
  }

  void aNoteAloneNeverSends() {
    ReportSheetState *state = openSheet("profile", "kiran", 0, "");
    QVERIFY(state);
    typeNote("Something is off.");
    QVERIFY(!state->canSend());
    QVERIFY(!f.enabled("sendButton"));
    // Goes past the disabled button, so the state itself has to refuse; the short wait gives a
    // wrong request time to arrive.
    state->send();
    QTest::qWait(100);
    QVERIFY(f.server->requestsTo("/legal/api/report").isEmpty());
  }

  void noteOfBlanksIsSentEmpty() {
    f.server->replyJson("POST", "/legal/api/report", {{"ok", true}});
    ReportSheetState *state = openSheet("ad", "shop_owner", 55, "");
    QVERIFY(state);
    state->setReason("spam");
    typeNote(" \t\n  ");
    f.click(f.item("sendButton"));
    QTRY_VERIFY(finished);
    QVERIFY(f.server->requestsTo("/legal/api/report").first().json()["note"] == "");
  }

  void noteKeepsAThousandCharacters_data() {
    QTest::addColumn<QString>("unit");
    QTest::newRow("latin") << "a";
    // One written character of four UTF-16 units, as is the emoji below: a thousand of them are
    // 4000 units, so a limit counted by `QString` length would cut after 250.
    QTest::newRow("devanagari syllable") << "क्षि";
    QTest::newRow("emoji with skin tone") << "👍🏽";
  }
  void noteKeepsAThousandCharacters() {
    QFETCH(QString, unit);
    ReportSheetState *state = openSheet("profile", "kiran", 0, "");
    QVERIFY(state);
    typeNote(unit.repeated(1000));
    QCOMPARE(state->noteLength(), 1000);
    QCOMPARE(state->note(), unit.repeated(1000));
    typeNote(unit.repeated(1000) + "b");
    QCOMPARE(state->note(), unit.repeated(1000)); // the 1001st is refused
    // The field is cut back along with the state, so the user sees what will be sent.
    QCOMPARE(f.item("noteField")->property("text").toString(), unit.repeated(1000));
    QCOMPARE(f.text("noteCounter"), QString("1000/1000"));
    typeNote(unit.repeated(1500)); // a long paste keeps its first thousand
    QCOMPARE(state->note(), unit.repeated(1000));
  }

  void numericReasonKeySentAsText() {
    f.server->replyJson("POST", "/legal/api/report", {{"ok", true}});
    const Json reasons = Json::array({"not an object", {{"key", 5}, {"label", "Violence"}}, 7});
    ReportSheetState *state = openSheet("pelora_post", "asha", 42, "/pelora/p/42", reasons);
    QVERIFY(state);
    QCOMPARE(state->reasonList().size(), 1); // elements that are not objects are left out
    // Numbering follows the filtered list: the one object sits second in the reply but is
    // `reason_0`.
    f.click(f.item("reason_0"));
    f.click(f.item("sendButton"));
    QTRY_VERIFY(finished);
    QVERIFY(f.server->requestsTo("/legal/api/report").first().json()["reason"] == "5");
  }

  void busyWhileSending() {
    auto slow = CannedReply::json({{"ok", true}});
    slow.delayMs = 300;
    f.server->reply("POST", "/legal/api/report", slow);
    ReportSheetState *state = openSheet("pelora_group", "meera", 7, "/pelora/g/7");
    QVERIFY(state);
    f.click(f.item("reason_0"));
    f.click(f.item("sendButton"));
    QVERIFY(state->sending());
    QVERIFY(!f.enabled("sendButton"));
    QCOMPARE(f.text("sendButton"), QString("Sending…"));
    state->send(); // ignored while sending
    QTRY_VERIFY(finished);
    QCOMPARE(f.server->requestsTo("/legal/api/report").size(), 1);
  }

  void failedSendKeepsTheSheet_data() { sendFailureRows(); }
  void failedSendKeepsTheSheet() {
    QFETCH(QString, lang);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    i18n::setLang(lang);
    ReportSheetState *state = openSheet("pelora_comment", "ravi", 901, "/pelora/p/42");
    QVERIFY(state);
    // After the sheet is open: for status 0 this removes the server, which `openSheet` still
    // needs.
    f.failSends("/legal/api/report", status, message);
    f.click(f.item("reason_0"));
    typeNote("My note");
    f.click(f.item("sendButton"));
    QTRY_VERIFY(!state->sending());
    QCOMPARE(f.text("errorText"), shown);
    QVERIFY(f.item("errorText")->isVisible());
    QCOMPARE(state->reason(), QString("spam"));
    QCOMPARE(state->note(), QString("My note"));
    QVERIFY(f.enabled("sendButton"));
    QVERIFY(sheet());
    // The task waits on while the sheet is open, so a failed send does not end it.
    QVERIFY(!finished);
    QVERIFY(toasts->isEmpty());
  }

  void noReasonsNoSheet_data() {
    unreadableStatusRows();
    QTest::newRow("reasons not a list") << 200 << QByteArray(R"({"report_reasons":{"key":"spam"}})");
    QTest::newRow("empty list") << 200 << QByteArray(R"({"report_reasons":[]})");
    QTest::newRow("no objects") << 200 << QByteArray(R"({"report_reasons":["spam", 3]})");
  }
  void noReasonsNoSheet() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    f.replyStatus(status, body);
    // The Api is read after `replyStatus`, which may have replaced it. Blocking here works because
    // no sheet opens; with one open the task would wait for the user.
    QCoro::waitFor(showReportSheet(f.screen, f.api.get(), "profile", "kiran", 0));
    QVERIFY(!sheet());
    QCOMPARE(toastTexts(), QStringList{"Something went wrong — try again."});
  }

  void withoutAnApiNoSheet() {
    QCoro::waitFor(showReportSheet(f.screen, nullptr, "profile", "kiran", 0));
    QVERIFY(!sheet());
    QCOMPARE(toastTexts(), QStringList{"Something went wrong — try again."});
  }

  void closingWithoutSendingSaysNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("escape") << "escape";
    QTest::newRow("tap outside") << "outside";
  }
  void closingWithoutSendingSaysNothing() {
    QFETCH(QString, how);
    ReportSheetState *state = openSheet("profile", "kiran", 0, "");
    QVERIFY(state);
    // A reason is chosen so that sending would be possible; closing still has to send nothing.
    f.click(f.item("reason_0"));
    if (how == "escape")
      QTest::keyClick(f.view.get(), Qt::Key_Escape);
    else
      QTest::mouseClick(f.view.get(), Qt::LeftButton, {}, QPoint(f.view->width() / 2, 10));
    QTRY_VERIFY(finished);
    QVERIFY(!sheet());
    QVERIFY(toasts->isEmpty());
    QVERIFY(f.server->requestsTo("/legal/api/report").isEmpty());
  }

  void screenGoneWhileLoading() {
    auto slow = CannedReply::json(statusWithReasons(twoReasons()));
    slow.delayMs = 200;
    f.server->reply("GET", "/legal/api/status", slow);
    keep(showReportSheet(f.screen, f.api.get(), "profile", "kiran", 0), &finished);
    // Deleted while the reply is held back, so the task comes back from the request to a screen
    // that is gone; the fixture's QPointer turns null by itself.
    delete f.screen.data();
    QTRY_VERIFY(finished);
    QVERIFY(!sheet());
    QVERIFY(toasts->isEmpty());
  }

  void screenGoneWhileSheetOpen() {
    f.server->replyJson("POST", "/legal/api/report", {{"ok", true}});
    ReportSheetState *state = openSheet("profile", "kiran", 0, "");
    QVERIFY(state);
    // The sheet outlives the calling screen and still sends.
    delete f.screen.data();
    state->setReason("spam");
    state->send();
    QTRY_VERIFY(finished);
    QCOMPARE(f.server->requestsTo("/legal/api/report").size(), 1);
    QVERIFY(toasts->isEmpty()); // the caller is gone: no snack bar
  }
};

QTEST_MAIN(TestReport)
#include "tst_report.moc"
