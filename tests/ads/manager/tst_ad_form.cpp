// The ad form offscreen against the test server, opened from the ads page: the starting values
// and sent fields of a new ad, a change and a boost, the media limit, the estimate following the
// typing, the words' length, and a failed send that keeps the form.
#include "ad_form_screen.h"
#include "ads_screen.h"

#include "ads_fixture.h"
#include "qml_items.h"
#include "screen_fixture.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

using nlohmann::json;

namespace {

// Drives the ad form through its state object and checks what reaches the test server. init()
// builds a fresh record and view; a test may alter the record, but only before openForm(), which
// serves it, opens the ads page and waits until the form is on top. openForm() also swaps the
// media picker for one that returns toPick. sendAndWait() then sends the form and returns the
// recorded request, which textParts() splits into text fields, their order and the attached files.
QMap<QString, QString> textParts(const RecordedRequest &request, QStringList *order = nullptr,
                                 QStringList *files = nullptr) {
  QMap<QString, QString> fields;
  for (const MultipartPart &part : request.parts()) {
    // A part with a file name is an attachment: it goes to files as "name=filename" and stays out
    // of both the fields and the order.
    if (!part.fileName.isEmpty()) {
      if (files)
        *files << QString::fromUtf8(part.name + "=" + part.fileName);
      continue;
    }
    // A repeated name would keep its last value here but appear twice in order.
    fields.insert(QString::fromUtf8(part.name), QString::fromUtf8(part.data));
    if (order)
      *order << QString::fromUtf8(part.name);
  }
  return fields;
}

// The bytes are held in memory, so no file has to exist on disk.
UploadFile picture(const char *name) { return {QString::fromLatin1(name), std::nullopt, QByteArray("GIF89a")}; }

} // namespace

// QObject comes first among the bases because moc requires it; ScreenFixture is inherited
// privately and supplies the server, the view and the toasts.
class TestAdForm : public QObject, ScreenFixture {
  Q_OBJECT

  QTemporaryDir dir;
  json record;
  // Read when the picker runs, not when it is installed, so a test can change it between two
  // picks.
  std::vector<UploadFile> toPick;

  QQuickItem *stack() const { return view->rootObject()->findChild<QQuickItem *>("navStack"); }
  QQuickItem *top() const { return stack()->property("currentItem").value<QQuickItem *>(); }
  // Searches the whole view by name instead of asking for the top page, and gives null until the
  // page exists, so a QTRY macro can poll it.
  AdsScreenState *ads() const {
    const QList<QQuickItem *> found = itemsNamed(qobject_cast<QQuickItem *>(view->rootObject()), "adsScreen");
    return found.isEmpty() ? nullptr : found.first()->property("adsState").value<AdsScreenState *>();
  }
  // Null unless the form is the current page, which makes it usable as the wait condition for the
  // form having opened.
  AdFormScreenState *form() const {
    QQuickItem *page = top();
    return page && page->objectName() == QLatin1String("adFormScreen")
               ? page->property("formState").value<AdFormScreenState *>()
               : nullptr;
  }

  void openPage(const QString &boost = {}) {
    // The reply is set before the page opens, because opening it starts the load.
    server->replyJson("GET", "/api/v1/ads/me", record);
    nav::openAds(view->rootObject(), boost);
    QTRY_VERIFY(ads() && ads()->loaded());
  }
  // The form for a new ad (-1), a change of that ad, or the boost given to the page.
  void openForm(int ad = -1, const QString &boost = {}) {
    openPage(boost);
    // With a boost the page opens the form by itself once loaded, so calling newAd() as well would
    // ask for a second one.
    if (boost.isEmpty())
      ads()->newAd(ad);
    // The stack stays busy during its transition; waiting for the end keeps later item lookups and
    // key presses off a page that is still moving.
    QTRY_VERIFY(form() && !stack()->property("busy").toBool());
    // The file dialog cannot run here: the picks come from the test.
    AdsCalls calls = nav::adsCalls(form());
    // Only this call is replaced; the others keep what nav::adsCalls() gave them.
    calls.pickMedia = [this](QObject *) -> QCoro::Task<std::vector<UploadFile>> { co_return toPick; };
    form()->setAdsCalls(calls);
  }
  RecordedRequest sendAndWait(const QByteArray &path) {
    server->replyJson("POST", path, {{"ok", true}});
    form()->send();
    // QTRY_COMPARE leaves its function with a bare return on failure, which does not compile in
    // one that returns a value, hence the lambda. After a failure value(0) yields an empty request
    // instead of reading past the list.
    [&] { QTRY_COMPARE(requestsTo("POST", path).size(), 1); }();
    return requestsTo("POST", path).value(0);
  }

private slots:
  void initTestCase() {
    prepareScreenRun(dir);
    QVERIFY(writeNavHost(dir.filePath("Host.qml")));
  }

  void init() {
    reset();
    // Rebuilt for each test, since tests change it in place.
    record = ads_fixture::record();
    toPick.clear();
    QVERIFY(loadScreen(QUrl::fromLocalFile(dir.filePath("Host.qml")), 760, 1600));
  }

  void cleanup() { clear(); }

  void aNewAdStartsFromTheBusinessAndSendsItsFields() {
    record["rules"]["min_day"] = 149.5; // a field of digits only starts in whole rupees
    openForm();
    QCOMPARE(form()->title(), QString("Make an ad"));
    QCOMPARE(form()->url(), QString("https://ashabakes.example"));
    QCOMPARE(form()->budget(), QString("149"));
    QCOMPARE(form()->days(), QString("7"));
    QCOMPARE(form()->category(), QString("food"));
    QCOMPARE(form()->cta(), QString("visit"));
    QVERIFY(shownItem(top(), "urlField"));
    QStringList ctaKeys;
    for (const QVariant &c : form()->ctas())
      ctaKeys << c.toMap().value("key").toString();
    QCOMPARE(ctaKeys, (QStringList{"visit", "call"})); // no "post" without a boost

    // The spaces around the headline and the city are there to be trimmed: the fields sent are
    // checked without them.
    form()->setHead("  Diwali box  ");
    form()->setText("Sweets");
    form()->setCity(" Gurugram, Delhi ");
    form()->tickLang("hi", true);
    // Unticking pelora leaves "glimvo" to be sent, so a new ad starts with both apps ticked.
    // Ticking hi sends "hi" alone, so en does not start ticked.
    form()->tickApp("pelora", false);
    form()->setBudget("100");
    const RecordedRequest sent = sendAndWait("/api/v1/ads/new");
    QStringList order;
    const QMap<QString, QString> fields = textParts(sent, &order);
    // The whole list is compared, so an extra field such as boost or media_form would fail here
    // too.
    QCOMPARE(order, (QStringList{"headline", "text", "category", "cta", "cta_url", "apps", "city", "langs",
                                 "budget_day", "days"}));
    QCOMPARE(fields["headline"], QString("Diwali box"));
    QCOMPARE(fields["cta_url"], QString("https://ashabakes.example"));
    QCOMPARE(fields["apps"], QString("glimvo"));
    QCOMPARE(fields["city"], QString("Gurugram, Delhi"));
    QCOMPARE(fields["langs"], QString("hi"));
    QCOMPARE(fields["budget_day"], QString("100"));
    QCOMPARE(fields["days"], QString("7"));
    // Closed with true: the page says so and loads again.
    QTRY_COMPARE(top()->objectName(), QString("adsScreen"));
    QTRY_VERIFY(toasts.contains("Sent. Our team checks your ad before it runs. You will get a notice."));
    // One load from opening the page and one after the form closed.
    QTRY_COMPARE(requestsTo("GET", "/api/v1/ads/me").size(), 2);
  }

  void aChangeStartsFromTheAdAndSendsWhatIsKept() {
    json ad = record["ads"][0];
    // 7.0 must show as "7" and 150.75 as "150": the digit fields take the whole part and do not
    // round up.
    ad.update({{"boost", "pelora::9"}, {"remark", "Show the price"}, {"days", 7.0}, {"budget_day", 150.75}});
    record["ads"] = {ad};
    openForm(0);
    QCOMPARE(form()->title(), QString("Change ad"));
    QCOMPARE(form()->remarkLine(), QString("💬 Our team asked: Show the price"));
    QVERIFY(shownItem(top(), "activeNote"));
    QCOMPARE(form()->head(), QString("Sweets box"));
    QCOMPARE(form()->budget(), QString("150"));
    QCOMPARE(form()->days(), QString("7"));
    // The names are the last path segments of the media addresses in the record.
    QCOMPARE(form()->keptNames(), (QStringList{"a.jpg", "b.mp4"}));
    bool offersPost = false;
    for (const QVariant &c : form()->ctas())
      offersPost = offersPost || c.toMap().value("key").toString() == QLatin1String("post");
    QVERIFY(offersPost); // the ad is a boost
    // Index 0 is a.jpg, so b.mp4 is the one left in keep, sent with its full path.
    form()->removeKept(0);
    const QMap<QString, QString> fields = textParts(sendAndWait("/api/v1/ads/301/edit"));
    QVERIFY(!fields.contains("boost"));
    QCOMPARE(fields["media_form"], QString("1"));
    QCOMPARE(fields["keep"], QString("/media/ads/b.mp4"));
    QCOMPARE(fields["apps"], QString("pelora"));
    // The order is the ad's own, hi before en, although the record lists en first.
    QCOMPARE(fields["langs"], QString("hi,en"));
  }

  void removingEveryKeptMediumSendsKeepEmpty() {
    openForm(0);
    // Removed from the end, because taking out index 0 first would move the second medium down to
    // 0.
    form()->removeKept(1);
    form()->removeKept(0);
    const QMap<QString, QString> fields = textParts(sendAndWait("/api/v1/ads/301/edit"));
    // Checked apart from the value: reading a missing key from a const QMap gives an empty string,
    // so the comparison below would pass without the field.
    QVERIFY(fields.contains("keep"));
    QCOMPARE(fields["keep"], QString());
  }

  void aBoostOpensWithItsButtonAndSendsTheReference() {
    openForm(-1, "pelora::42");
    QCOMPARE(form()->title(), QString("🚀 Boost"));
    QCOMPARE(form()->cta(), QString("post"));
    QVERIFY(shownItem(top(), "boostNote"));
    // The "post" button leads to the boosted post, so no address is asked for.
    QVERIFY(!shownItem(top(), "urlField"));
    form()->setHead("My post");
    toPick = {picture("one.gif")};
    // pickFiles() is a coroutine; waitFor runs the event loop until it has finished, so the file
    // is in the form before sending.
    QCoro::waitFor(form()->pickFiles());
    QStringList files;
    const QMap<QString, QString> fields = textParts(sendAndWait("/api/v1/ads/new"), nullptr, &files);
    QCOMPARE(fields["boost"], QString("pelora::42"));
    QCOMPARE(fields["cta"], QString("post"));
    // media_form goes with a change, not with a new ad, even when files are attached.
    QVERIFY(!fields.contains("media_form"));
    QCOMPARE(files, QStringList{"files=one.gif"});
  }

  void atMostFourMedia() {
    openForm(0); // two kept
    toPick = {picture("1.gif")};
    QCoro::waitFor(form()->pickFiles());
    // Two kept and one new make three, so one place is left.
    QVERIFY(form()->canAddMedia());
    toPick = {picture("2.gif"), picture("3.gif"), picture("4.gif"), picture("5.gif"), picture("6.gif")};
    QCoro::waitFor(form()->pickFiles());
    // Of the five picked only the first fits; the rest are dropped and the earlier pick stays.
    QCOMPARE(form()->fileNames(), (QStringList{"1.gif", "2.gif"}));
    QVERIFY(!form()->canAddMedia());
    QTRY_VERIFY(!shownItem(top(), "addMedia"));
    form()->removeFile(0);
    QTRY_VERIFY(shownItem(top(), "addMedia"));
  }

  void theEstimateFollowsTheTyping() {
    openForm();
    form()->setBudget("100");
    form()->setDays("7");
    // With rate_1000 at 40 in the record, 100 / 40 × 1000 = 2500 views, and 100 × 7 = 700 rupees.
    QTRY_COMPARE(shownItem(top(), "estimate")->property("text").toString(),
                 QString("About 2500 views a day, at most ₹700 in all."));
    // Empty days count as zero in the total, while the views depend on the budget alone.
    form()->setDays("");
    QTRY_COMPARE(shownItem(top(), "estimate")->property("text").toString(),
                 QString("About 2500 views a day, at most ₹0 in all."));
    // Index 9 is the tenth field, days. It is sent empty, not as the zero used for the estimate.
    QVERIFY(form()->sentFields().at(9) == (std::pair<QString, QString>{"days", ""}));
  }

  // Typed or pasted past 600 characters, the words are cut in the field itself, so that what
  // the user sees is what is sent.
  void theWordsAreCutWhereTheyAreShown() {
    openForm();
    auto *words = top()->findChild<QQuickItem *>("wordsFieldInput");
    QVERIFY(words);
    // Key events go to the item with focus, so the typing below would be lost without it.
    words->forceActiveFocus();
    QTRY_VERIFY(words->hasActiveFocus());
    // 598 + 3 = 601 characters, so the last one, "d", must not get in.
    for (const QChar c : QString(598, 'a') + "bcd")
      QTest::keyClick(view.get(), c.toLatin1());
    QTRY_COMPARE(words->property("text").toString(), QString(598, 'a') + "bc");
    QCOMPARE(form()->text(), QString(598, 'a') + "bc");
    // The paste makes 603 characters, and the cut is taken from the end: "bc" and one "a" go,
    // leaving 3 + 597 = 600.
    QMetaObject::invokeMethod(words, "insert", Q_ARG(int, 0), Q_ARG(QString, "XYZ")); // a paste
    QCOMPARE(words->property("text").toString(), "XYZ" + QString(597, 'a'));
    QCOMPARE(form()->text(), "XYZ" + QString(597, 'a'));
  }

  void aFailedSendKeepsTheForm() {
    openForm();
    form()->setHead("Kept");
    server->replyJson("POST", "/api/v1/ads/new", {{"error", "Please add a photo."}}, 400);
    form()->send();
    QTRY_COMPARE(toasts, QStringList{"Please add a photo."});
    // The flag must drop after a failure too, or the form would stay in its sending state.
    QTRY_VERIFY(!form()->sending());
    QCOMPARE(form()->head(), QString("Kept"));
    QCOMPARE(top()->objectName(), QString("adFormScreen"));
  }
};

// The tests need the GUI application object this macro creates. The include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestAdForm)
#include "tst_ad_form.moc"
