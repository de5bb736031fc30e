// The ads manager page offscreen against the test server, opened through nav::openAds inside
// the root's NavHost: what each kind of business sees, the wallet rows, top-ups with their
// payment dialog and reference, receipts, the ad-state actions, saving the business, a reload
// while the business form is open, and a boost reference that opens the ad form.
#include "ads_screen.h"

#include "ads_fixture.h"
#include "channels.h"
#include "qml_items.h"
#include "screen_fixture.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

using nlohmann::json;

namespace {

// Clicks through the ads page in a loaded view and checks the items shown, the requests recorded,
// the toasts and the links launched. init() serves the default record before each test; a test
// that changes the record must call serve() again before openLoaded(), or before the reload that
// should see it. Reloads are proved by counting GET requests to this path, as a difference from a
// count taken earlier. Items on the page are looked up under page(), dialogs under root(), and the
// launch hook set in init() records links instead of opening them.
const QByteArray mePath = "/api/v1/ads/me";

// Holds a reply back long enough for a test to see the state in between, such as the spinner or
// the disabled save button.
CannedReply delayed(CannedReply reply, int ms = 400) {
  reply.delayMs = ms;
  return reply;
}

} // namespace

// ScreenFixture is inherited privately and brings the server, the view, the toasts and the launch
// record.
class TestAdsScreen : public QObject, ScreenFixture {
  Q_OBJECT

  QTemporaryDir dir;
  // Changing this does not change what the server answers until it is passed to serve().
  json record;

  // The window's content item, which takes in the dialogs as well as the page.
  QQuickItem *root() const { return view->contentItem(); }
  QQuickItem *stack() const { return view->rootObject()->findChild<QQuickItem *>("navStack"); }
  QQuickItem *top() const { return stack()->property("currentItem").value<QQuickItem *>(); }
  // The ads page, also while the form covers it.
  QQuickItem *page() const {
    // Null until the page has been created, so open() can poll it.
    const QList<QQuickItem *> found = itemsNamed(qobject_cast<QQuickItem *>(view->rootObject()), "adsScreen");
    return found.isEmpty() ? nullptr : found.first();
  }
  // Needs an open page: page() is used without a null check.
  AdsScreenState *ads() const { return page()->property("adsState").value<AdsScreenState *>(); }
  bool shown(const char *name) const { return shownItem(page(), name) != nullptr; }

  void serve(const json &value) { server->replyJson("GET", mePath, value); }

  // Waits for the page and the end of its transition, not for its data, so that a test can look at
  // the page while it is still loading.
  void open(const QString &boost = {}) {
    nav::openAds(view->rootObject(), boost);
    QTRY_VERIFY(page() && !stack()->property("busy").toBool());
  }
  void openLoaded() {
    open();
    // A failed wait inside open() returns from open() only; this check stops here before ads()
    // would use a null page.
    QVERIFY(page());
    QTRY_VERIFY(ads()->loaded());
  }
  // Counts the loads since the server was last reset, the first one included. Tests compare it
  // with an earlier count.
  int loads() const { return int(requestsTo("GET", mePath).size()); }

  // A dialog appears some time after the click, so this polls for its item. The wait sits in a
  // lambda because the QTRY macros return without a value on failure; the result is then null.
  QQuickItem *dialogItem(const char *name) {
    QQuickItem *item = nullptr;
    [&] { QTRY_VERIFY((item = shownItem(root(), name))); }();
    return item;
  }
  // Does not wait: the item must already be shown. Without the second argument the search covers
  // the whole window, which is what dialog buttons need.
  void click(const char *name, QQuickItem *in = nullptr) { QVERIFY(clickItem(shownItem(in ? in : root(), name))); }
  // The index counts the rows shown, so the skipped string in the record takes no number.
  QQuickItem *moneyRow(int index) { return shownItem(page(), "money-" + QString::number(index)); }
  QQuickItem *adCard(int index) { return shownItem(page(), "ad-" + QString::number(index)); }

private slots:
  void initTestCase() {
    prepareScreenRun(dir);
    QVERIFY(writeNavHost(dir.filePath("Host.qml")));
  }

  void init() {
    reset();
    record = ads_fixture::record();
    // Served before any test body runs, so a test that is content with the default record can open
    // the page straight away.
    serve(record);
    QVERIFY(loadScreen(QUrl::fromLocalFile(dir.filePath("Host.qml")), 760, 1600));
    launched.clear();
    launches = true;
    // From here on a launch lands in launched, which lets tests check links without starting
    // another program.
    setChannelSend(&recordLaunch);
  }

  void cleanup() {
    // The hook is taken out before the fixture is cleared, so that it does not outlive the test it
    // serves.
    setChannelSend(nullptr);
    clear();
  }

  void firstLoadShowsASpinnerAndAFailedOneKeepsIt() {
    // Without the delay the failure could arrive before the first spinner check.
    server->reply("GET", mePath, delayed(CannedReply::json({{"error", "Ads are resting."}}, 500)));
    open();
    QVERIFY(shown("loadSpinner"));
    QTRY_COMPARE(toasts, QStringList{"Ads are resting."});
    // A failed first load leaves nothing to show, so loaded() stays false and the spinner stays
    // with it.
    QVERIFY(shown("loadSpinner"));
    QVERIFY(!ads()->loaded());
  }

  // --- what each business sees

  void visibility_data() {
    // A byte array, because business() takes a plain C string.
    QTest::addColumn<QByteArray>("status"); // "" for no business
    QTest::addColumn<bool>("verified");
    QTest::addColumn<bool>("form");
    QTest::addColumn<bool>("askInView");
    QTest::addColumn<bool>("verifyNote");
    QTest::addColumn<bool>("tipAndMakeAd");
    QTest::newRow("no business") << QByteArray() << false << true << false << false << false;
    QTest::newRow("pending") << QByteArray("pending") << false << false << false << true << false;
    // Being active is not enough: the tip and the make button follow verification, so this
    // business still sees the note and may ask.
    QTest::newRow("active, not verified yet") << QByteArray("active") << false << false << true << true << false;
    QTest::newRow("verified") << QByteArray("verified") << true << false << false << false << true;
    QTest::newRow("rejected") << QByteArray("refused") << false << false << true << true << false;
  }
  void visibility() {
    QFETCH(QByteArray, status);
    QFETCH(bool, verified);
    QFETCH(bool, form);
    QFETCH(bool, askInView);
    QFETCH(bool, verifyNote);
    QFETCH(bool, tipAndMakeAd);
    // The null is wrapped in json so that both branches have one type. A null "biz" stands for
    // having no business.
    record["biz"] = status.isEmpty() ? json(nullptr) : ads_fixture::business(status.constData(), verified);
    serve(record);
    openLoaded();
    // The form and the shown business exclude each other, which is why bizShownName is expected to
    // be the opposite of form below.
    QCOMPARE(shown("bizName"), form);
    QCOMPARE(shown("bizSaveAsk"), form);
    QCOMPARE(shown("bizCancel"), false); // a new business has nothing to go back to; a shown one no form
    QCOMPARE(shown("bizShownName"), !form);
    QCOMPARE(shown("bizAsk"), askInView);
    QCOMPARE(shown("verifyNote"), verifyNote);
    QCOMPARE(shown("boostTip"), tipAndMakeAd);
    QCOMPARE(shown("makeAd"), tipAndMakeAd);
    QCOMPARE(shown("needBusiness"), status.isEmpty());
    QCOMPARE(shown("addMoney"), !status.isEmpty());
    // With no business the name starts from suggest_name, "Asha Verma". Otherwise the chip carries
    // the label, as in "✔ verified" or plain "pending".
    if (form)
      QCOMPARE(shownItem(page(), "bizName")->property("text").toString(), QString("Asha Verma"));
    else
      QCOMPARE(shownItem(page(), "bizChip")->property("label").toString(),
               QString(verified ? "✔ " : "") + QString::fromLatin1(status));
  }

  void adsSwitchedOffKeepTheAdsButtons() {
    record["rules"]["on"] = false;
    serve(record);
    openLoaded();
    QVERIFY(shown("adsOff"));
    QVERIFY(!shown("makeAd"));
    // The record allows all four actions, and switching ads off must not take them from an ad that
    // exists.
    for (const char *button : {"adChange", "adPause", "adResume", "adStop"})
      QVERIFY2(shownItem(adCard(0), button), button);
  }

  void changingTheBusinessOffersCancelWhichRefills() {
    openLoaded();
    click("bizChange", page());
    QTRY_VERIFY(shown("bizCancel"));
    QCOMPARE(shownItem(page(), "bizName")->property("text").toString(), QString("Asha Bakes"));
    // Set through the state object, not typed; it stands for an edit that cancelling has to throw
    // away.
    ads()->setField("name", "Someone else");
    click("bizCancel", page());
    QTRY_VERIFY(!ads()->showForm());
    // Cancelling fills the fields from the record again, so the next opening does not start with
    // the dropped edit.
    QCOMPARE(ads()->field("name"), QString("Asha Bakes"));
  }

  // The drop-down shows the chosen category when the form opens, after a reload and after a
  // choice, although every change of the page hands it its list again.
  void theCategoryDropDownShowsTheChoice() {
    openLoaded();
    click("bizChange", page());
    QTRY_VERIFY(shown("bizCategory"));
    QQuickItem *box = shownItem(page(), "bizCategory");
    QTRY_COMPARE(box->property("displayText").toString(), QString("Food and drink"));
    // Nothing was chosen yet, so after this reload the box must still show the record's category.
    ads()->refresh();
    QTRY_VERIFY(!ads()->reloading());
    QTRY_COMPARE(box->property("displayText").toString(), QString("Food and drink"));
    // The record still says food, so this reload also proves that the user's choice wins over the
    // served value while the form is open.
    ads()->setCategory("shop");
    ads()->refresh();
    QTRY_VERIFY(!ads()->reloading());
    QTRY_COMPARE(box->property("displayText").toString(), QString("Shop"));
    QCOMPARE(ads()->category(), QString("shop"));
  }

  // --- the wallet

  void walletRows() {
    record["balance_label"] = "1,037.50"; // without its sign
    serve(record);
    openLoaded();
    // The sign is added when missing; balanceHasOneRupeeSign() covers the label that already has
    // one.
    QCOMPARE(shownItem(page(), "balance")->property("text").toString(), QString("₹1,037.50"));
    const QVariantList rows = ads()->money();
    QCOMPARE(rows.size(), 3); // the text among the entries is skipped
    // Reads one text of a shown row; a missing key gives an empty string.
    const auto at = [&](int i, const char *key) { return rows[i].toMap().value(key).toString(); };
    QCOMPARE(at(0, "title"), QString("₹1,000.00"));
    // The reference is left out when empty, as here; the paid top-up in row 2 has one and gets the
    // extra "UTR" part.
    QCOMPARE(at(0, "subtitle"), QString("18 Dec · TOP-3"));
    // A charge is marked as taken by the platform, which a top-up is not.
    QCOMPARE(at(1, "title"), QString("₹842.50 (by VELUNA)"));
    QCOMPARE(at(2, "subtitle"), QString("28 Oct · TOP-1 · UTR 430912345678"));
    QVERIFY(shownItem(moneyRow(0), "payButton"));
    QVERIFY(shownItem(moneyRow(1), "moneyChip"));
    QVERIFY(!shownItem(moneyRow(1), "receiptButton")); // a paid charge is not a top-up
    QVERIFY(shownItem(moneyRow(2), "receiptButton"));
  }

  void balanceHasOneRupeeSign() {
    openLoaded();
    QCOMPARE(ads()->balance(), QString("₹1,037.50"));
  }

  // The field starts at the larger of 500 and the served minimum, in whole rupees: 300 and 499.5
  // give 500, while 1200.5 gives 1200.
  void topUpMinimum_data() {
    QTest::addColumn<QByteArray>("least");
    QTest::addColumn<QString>("start");
    QTest::newRow("below 500") << QByteArray("300") << "500";
    QTest::newRow("above 500") << QByteArray("1200") << "1200";
    QTest::newRow("just below 500") << QByteArray("499.5") << "500";
    QTest::newRow("a decimal minimum") << QByteArray("1200.5") << "1200";
    // The raw string keeps the quotes, so it parses as a JSON string, and the start falls back to
    // 500.
    QTest::newRow("not a number") << QByteArray(R"("soon")") << "500";
  }
  void topUpMinimum() {
    QFETCH(QByteArray, least);
    QFETCH(QString, start);
    // Parsed from text so that one column can hold an integer, a decimal or a string.
    record["rules"]["topup_min"] = json::parse(least.toStdString());
    serve(record);
    openLoaded();
    click("addMoney", page());
    QCOMPARE(dialogItem("amountField")->property("text").toString(), start);
    click("topupCancel");
    QTRY_VERIFY(!shownItem(root(), "amountField"));
    // Closing the dialog with cancel must not create a top-up.
    QVERIFY(requestsTo("POST", "/api/v1/ads/money").isEmpty());
  }

  void topUpWithoutPaymentSetUpSendsNothing() {
    record["rules"]["upi_ready"] = false;
    serve(record);
    openLoaded();
    click("addMoney", page());
    // The check comes before the dialog, so the user is not asked for an amount that cannot be
    // paid.
    QTRY_COMPARE(toasts, QStringList{"Payment is not set up yet. Please ask the VELUNA team."});
    QVERIFY(!shownItem(root(), "amountField"));
    QVERIFY(requestsTo("POST", "/api/v1/ads/money").isEmpty());
  }

  // A top-up, its payment dialog closed without paying, and the same payment paid from its row.
  void topUpCanBePaidAgainAfterCancelling() {
    const QString link = "upi://pay?pa=veluna.ads@upi&am=1500";
    json made = {{"id", 204}, {"no", "TOP-4"}, {"when", "19 Dec"}, {"kind", "topup"}, {"amount_label", "₹1,500.00"},
                 {"can_utr", true}, {"status", "pending"}, {"status_label", "Waiting"}};
    // The reply carries the new entry and its payment link; the link is not part of the entry
    // itself.
    server->replyJson("POST", "/api/v1/ads/money", {{"money", made}, {"upi", link.toStdString()}});
    server->replyJson("POST", "/api/v1/ads/money/204/utr", {{"ok", true}});
    openLoaded();
    click("addMoney", page());
    dialogItem("amountField")->setProperty("text", "1500");
    click("topupAdd");
    QTRY_COMPARE(requestsTo("POST", "/api/v1/ads/money").size(), 1);
    // The amount goes out as the text typed, not as a number.
    QVERIFY(requestsTo("POST", "/api/v1/ads/money")[0].json() == json({{"amount", "1500"}}));

    QVERIFY(dialogItem("utrField"));
    QVERIFY(shownTexts(root()).contains("TOP-4 · ₹1,500.00"));
    click("openUpi");
    QTRY_COMPARE(launched, QStringList{link});
    // Put first, so that the new top-up is row 0 after the reload that cancelling causes. It must
    // be served before payCancel is clicked.
    record["money"].insert(record["money"].begin(), made);
    serve(record);
    const int before = loads();
    click("payCancel");
    QTRY_COMPARE(loads(), before + 1); // cancelling still reloads
    QVERIFY(requestsTo("POST", "/api/v1/ads/money/204/utr").isEmpty());
    QTRY_VERIFY(!shownItem(root(), "utrField")); // the closed dialog is gone before the next one

    // The count of requests rises before the reply is shown, so the row itself has to be waited
    // for.
    QTRY_VERIFY(moneyRow(0) && shownItem(moneyRow(0), "payButton"));
    click("payButton", moneyRow(0));
    QVERIFY(dialogItem("utrField"));
    // The served record has no link for entry 204, so the page must have kept the one from the
    // top-up reply.
    QVERIFY(shownItem(root(), "openUpi")); // the link is offered again
    shownItem(root(), "utrField")->setProperty("text", "  UTR4309123  ");
    click("paySend");
    QTRY_COMPARE(requestsTo("POST", "/api/v1/ads/money/204/utr").size(), 1);
    // The spaces typed around the reference are trimmed before sending.
    QVERIFY(requestsTo("POST", "/api/v1/ads/money/204/utr")[0].json() == json({{"utr", "UTR4309123"}}));
    QTRY_VERIFY(toasts.contains("Thank you. We will check the payment and add the money. You will get a notice."));
    // One reload came from cancelling and one from sending the reference.
    QTRY_COMPARE(loads(), before + 2);
  }

  void aFailedTopUpIsShownWithoutReload() {
    server->replyJson("POST", "/api/v1/ads/money", {{"error", "The smallest top-up is ₹500."}}, 400);
    openLoaded();
    const int before = loads();
    click("addMoney", page());
    dialogItem("amountField")->setProperty("text", "20");
    click("topupAdd");
    QTRY_COMPARE(toasts, QStringList{"The smallest top-up is ₹500."});
    // Without an entry from the server there is nothing to pay, so the payment dialog stays away.
    QVERIFY(!shownItem(root(), "utrField"));
    QCOMPARE(loads(), before);
  }

  void onlyPaymentSchemesOpen_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("offered");
    // A link is offered when its scheme is upi or https; the other rows must not reach the
    // system's launcher.
    QTest::newRow("upi") << "upi://pay?pa=x@upi" << true;
    QTest::newRow("https") << "https://pay.veluna.example/9" << true;
    QTest::newRow("a program") << "file:///C:/Windows/System32/calc.exe" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("another app") << "intent://pay#Intent;end" << false;
  }
  void onlyPaymentSchemesOpen() {
    QFETCH(QString, link);
    QFETCH(bool, offered);
    json made = record["money"][0];
    // A new id keeps this entry apart from the fixture's pending one, 203.
    made["id"] = 205;
    server->replyJson("POST", "/api/v1/ads/money", {{"money", made}, {"upi", link.toStdString()}});
    openLoaded();
    click("addMoney", page());
    // The amount is left as it starts; the link in the reply is what matters here.
    click("topupAdd");
    QVERIFY(dialogItem("utrField"));
    QCOMPARE(shownItem(root(), "openUpi") != nullptr, offered);
    ads()->openPaymentLink(link); // even when asked for directly
    // That nothing was launched can only be seen by giving it time to happen.
    QTest::qWait(50);
    // The button is not clicked, so an accepted link appears once, from the direct call.
    QCOMPARE(launched, offered ? QStringList{link} : QStringList{});
    click("payCancel");
  }

  void anEmptyReferenceSendsNothingButReloads() {
    openLoaded();
    const int before = loads();
    click("payButton", moneyRow(0));
    QVERIFY(dialogItem("utrField"));
    QVERIFY(!shownItem(root(), "openUpi")); // no link was given for this entry
    // Spaces alone trim to an empty reference, which is not sent.
    shownItem(root(), "utrField")->setProperty("text", "   ");
    click("paySend");
    QTRY_COMPARE(loads(), before + 1);
    // Checked after the reload has been seen, when a request for the reference would already have
    // gone out.
    QCOMPARE(server->requestsTo("/api/v1/ads/money/203/utr").size(), 0);
  }

  void receipt() {
    openLoaded();
    // Row 2 is the paid top-up, the one row in the record with a receipt button.
    click("receiptButton", moneyRow(2));
    QVERIFY(dialogItem("receiptTotal"));
    QVERIFY(shownTexts(root()).contains("🧾 Receipt TOP-1"));
    // Each part is rounded by itself: 1694.915 becomes 1694.92 and 305.085 becomes 305.09. The
    // total shows 2000.00, not the 2000.01 that adding the rounded parts would give.
    QCOMPARE(shownItem(root(), "receiptTaxable")->property("text").toString(), QString("Taxable value: ₹1694.92"));
    QCOMPARE(shownItem(root(), "receiptGst")->property("text").toString(), QString("GST 18%: ₹305.09"));
    QCOMPARE(shownItem(root(), "receiptTotal")->property("text").toString(), QString("Total paid: ₹2000.00"));
    QVERIFY(shownTexts(root()).contains("UTR 430912345678"));
    click("receiptOk");
    QTRY_VERIFY(!shownItem(root(), "receiptOk"));
  }

  // --- the ads

  void adLines() {
    json ad = record["ads"][0];
    // status_label is left as it was, so the review line has to follow the status and not its
    // label.
    ad.update({{"status", "review"}, {"remark", "Show the price"}, {"boost", "pelora::9"}});
    record["ads"] = {ad};
    serve(record);
    openLoaded();
    QQuickItem *card = adCard(0);
    // The money spent has two decimals, so 842.5 shows as 842.50, while the whole daily budget has
    // none.
    QCOMPARE(shownItem(card, "adNumbers")->property("text").toString(),
             QString("👁 4210 · 👆 163 · ₹842.50 spent · ₹150/day"));
    QVERIFY(shownItem(card, "reviewLine"));
    QVERIFY(shownItem(card, "boostMark"));
    const QStringList texts = shownTexts(card);
    QVERIFY(texts.contains("Runs: 01 Nov → 14 Nov"));
    QVERIFY(texts.contains("💬 Our team asked: Show the price"));
  }

  void adStates_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("said");
    // Each row names the button, the action word sent to the server and the toast that follows.
    QTest::newRow("pause") << "adPause" << "pause" << "Paused.";
    QTest::newRow("resume") << "adResume" << "resume" << "Running again.";
    QTest::newRow("stop") << "adStop" << "stop" << "Stopped.";
  }
  void adStates() {
    QFETCH(QString, button);
    QFETCH(QString, action);
    QFETCH(QString, said);
    server->replyJson("POST", "/api/v1/ads/301/state", {{"ok", true}});
    openLoaded();
    const int before = loads();
    QVERIFY(clickItem(shownItem(adCard(0), button)));
    if (action == "stop") {
      QVERIFY(dialogItem("stopMessage"));
      click("stopConfirm");
    } else {
      // Time for a dialog to appear, if one were going to.
      QTest::qWait(50);
      QVERIFY(!shownItem(root(), "stopMessage")); // only stopping asks first
    }
    QTRY_COMPARE(requestsTo("POST", "/api/v1/ads/301/state").size(), 1);
    // The three actions share one address and differ only in this body.
    QVERIFY(requestsTo("POST", "/api/v1/ads/301/state")[0].json() == json({{"action", action.toStdString()}}));
    QTRY_COMPARE(toasts, QStringList{said});
    // The new state is fetched from the server, not assumed from the reply.
    QTRY_COMPARE(loads(), before + 1);
  }

  void stopCancelledSendsNothing() {
    openLoaded();
    const int before = loads();
    QVERIFY(clickItem(shownItem(adCard(0), "adStop")));
    QCOMPARE(dialogItem("stopMessage")->property("text").toString(), QString("Stop this ad for good?"));
    click("stopCancel");
    QTRY_VERIFY(!shownItem(root(), "stopMessage"));
    // Leaves time for a request that should not come, so that the two checks below mean something.
    QTest::qWait(100);
    QVERIFY(server->requestsTo("/api/v1/ads/301/state").isEmpty());
    QCOMPARE(loads(), before);
  }

  void aFailedStateChangeStillReloads() {
    // A refusal can mean that the card is out of date, so the page reloads after an error too,
    // unlike after a failed top-up.
    server->replyJson("POST", "/api/v1/ads/301/state", {{"error", "This ad has ended."}}, 409);
    openLoaded();
    const int before = loads();
    QVERIFY(clickItem(shownItem(adCard(0), "adPause")));
    QTRY_COMPARE(toasts, QStringList{"This ad has ended."});
    QTRY_COMPARE(loads(), before + 1);
  }

  // --- the business

  void saveBusiness_data() {
    QTest::addColumn<bool>("ask");
    QTest::addColumn<QString>("said");
    QTest::newRow("save") << false << "Saved.";
    QTest::newRow("ask for verification") << true
                                          << "Sent. Our team will check your business and send you a notice.";
  }
  void saveBusiness() {
    QFETCH(bool, ask);
    QFETCH(QString, said);
    // With no business the form is open from the start, so no click on bizChange is needed.
    record["biz"] = nullptr;
    serve(record);
    // The reply to a save is a complete record, here with a pending business, and the page takes
    // it over without another load.
    json saved = ads_fixture::record();
    saved["biz"] = ads_fixture::business("pending", false);
    // The delay keeps saving() true long enough to be seen.
    server->reply("POST", "/api/v1/ads/biz", delayed(CannedReply::json(saved)));
    openLoaded();
    // Given in another order than the one expected in the request, so the order sent cannot come
    // from the order of typing. The spaces around the name and in udyam test the trimming.
    const std::pair<const char *, const char *> typed[] = {
        {"name", " Asha Bakes "}, {"city", "Gurugram"},          {"about", "Breads"}, {"phone", "98123"},
        {"website", "https://a.example"}, {"gstin", "06ABCDE1234F1Z5"}, {"udyam", " "}};
    for (const auto &[key, value] : typed)
      ads()->setField(key, value);
    ads()->setCategory("food");
    click(ask ? "bizSaveAsk" : "bizSave", page());
    QTRY_VERIFY(ads()->saving());
    // Disabled while a save is running, so a second click cannot send the business twice.
    QVERIFY(!shownItem(page(), "bizSave")->isEnabled());
    QTRY_VERIFY(!ads()->saving());
    const QList<RecordedRequest> sent = requestsTo("POST", "/api/v1/ads/biz");
    QCOMPARE(sent.size(), 1);
    // The bodies are compared as text, so the order of the keys counts as well as their values.
    JsonBody body = JsonBody::parse(sent[0].body.toStdString());
    JsonBody expected{{"name", "Asha Bakes"}, {"about", "Breads"}, {"phone", "98123"}, {"city", "Gurugram"},
                      {"website", "https://a.example"}, {"gstin", "06ABCDE1234F1Z5"}, {"udyam", ""},
                      {"category", "food"}};
    if (ask)
      expected["ask"] = true;
    QCOMPARE(body.dump(), expected.dump()); // in this order, "ask" only when asking
    QCOMPARE(toasts, QStringList{said});
    QVERIFY(!ads()->showForm()); // the reply is the new record
    QCOMPARE(shownItem(page(), "bizChip")->property("label").toString(), QString("pending"));
  }

  // A reload while the form is open keeps the form and what was typed; what the view sends
  // later is the business as shown.
  void reloadWhileEditingKeepsTheForm() {
    record["biz"] = ads_fixture::business("refused", false);
    serve(record);
    // The reply to the later request is the same record, so the page ends with the business it
    // had.
    server->replyJson("POST", "/api/v1/ads/biz", record);
    openLoaded();
    click("bizChange", page());
    QTRY_VERIFY(ads()->showForm());
    ads()->setField("name", "Half typed");
    const int before = loads();
    ads()->refresh();
    QTRY_COMPARE(loads(), before + 1);
    // The request is counted before its reply is applied; the checks below need the reload to be
    // over.
    QTRY_VERIFY(!ads()->reloading());
    QVERIFY(ads()->showForm());
    QCOMPARE(ads()->field("name"), QString("Half typed"));
    click("bizCancel", page());
    QTRY_VERIFY(!ads()->showForm());
    // Asked from the view, not the form: the name sent must be the record's, with nothing left of
    // "Half typed".
    click("bizAsk", page());
    QTRY_COMPARE(requestsTo("POST", "/api/v1/ads/biz").size(), 1);
    // The empty default turns a missing name into a failed comparison instead of an exception.
    QCOMPARE(QString::fromStdString(requestsTo("POST", "/api/v1/ads/biz")[0].json().value("name", std::string())),
             QString("Asha Bakes"));
  }

  // --- outside

  void helpOpensOutside() {
    openLoaded();
    QVERIFY(clickItem(shownItem(top(), "helpButton")));
    // The address is built on the server in use, so it is compared through the same api object.
    QTRY_COMPARE(launched, QStringList{api->abs("/help/veluna-ads")});
  }

  void aBoostReferenceOpensTheFormOnceLoaded() {
    open("pelora::42");
    // The form replaces the page as top only after the load, so both the item and its name are
    // polled.
    QTRY_VERIFY(top() && top()->objectName() == QLatin1String("adFormScreen"));
    QCOMPARE(top()->property("boost").toString(), QString("pelora::42"));
  }

  void aBoostReferenceWithAFailedLoadOpensNothing() {
    // Replaces the reply set in init() before the page opens, so the very first load fails.
    server->replyJson("GET", mePath, {{"error", "Try later."}}, 503);
    open("pelora::42");
    QTRY_COMPARE(toasts, QStringList{"Try later."});
    // Gives the form time to open, since the last check would otherwise pass too early.
    QTest::qWait(100);
    QCOMPARE(top()->objectName(), QString("adsScreen"));
  }
};

// Creates the GUI application the view needs and runs the private slots as tests, with init() and
// cleanup() around each data row as well.
QTEST_MAIN(TestAdsScreen)
#include "tst_ads_screen.moc"
