// The ads screens' small functions: amounts, tolerant numbers, choice pairs, status tones,
// digits-only starting values, payment links and the cost estimate.
#include "ads_screen.h"

#include "i18n.h"
#include "screen_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using nlohmann::json;

// Qt Test calls a test slot once for every row its matching _data slot adds, and QFETCH reads that
// row's columns by name, so the column names and types must agree between the two slots.
class TestAdsValues : public QObject {
  Q_OBJECT

  QTemporaryDir dir;

private slots:
  void initTestCase() {
    prepareScreenRun(dir);
    // The estimate rows compare whole English sentences, so the language is fixed here; a test
    // that changes it has to put English back.
    i18n::setLang(QStringLiteral("en"));
  }

  void rupees_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << 450.0 << "450";
    QTest::newRow("half") << 450.5 << "450.50";
    QTest::newRow("paise") << 12.05 << "12.05";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("float error of a whole product") << 0.1 * 30 << "3";
    QTest::newRow("negative") << -842.5 << "-842.50";
    // The double nearest to 305.085 lies slightly below it, so plain rounding of the stored value
    // would give 305.08. The expected 305.09 demands rounding by the decimal digits a reader sees.
    QTest::newRow("half a paisa stored just below") << 305.085 << "305.09";
    QTest::newRow("half a paisa stored just above") << 1694.915 << "1694.92";
  }
  void rupees() {
    QFETCH(double, value);
    QFETCH(QString, shown);
    QCOMPARE(ads_screen::rs(value), shown);
  }

  // Receipt amounts: always two decimals, rounded half up as the amount reads.
  void twoDecimals_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << 2000.0 << "2000.00";
    QTest::newRow("half a paisa stored just below") << 305.085 << "305.09";
    QTest::newRow("half a paisa stored just above") << 1694.915 << "1694.92";
    // The counterpart of the half-paisa rows: 1.0049 is under 1.005 and must stay 1.00, so a
    // correction for binary error has to be far smaller than 0.0001.
    QTest::newRow("below half a paisa") << 1.0049 << "1.00";
    QTest::newRow("zero") << 0.0 << "0.00";
    // NaN must print as a plain zero amount, not as the text "nan".
    QTest::newRow("not a number") << std::nan("") << "0.00";
  }
  void twoDecimals() {
    QFETCH(double, value);
    QFETCH(QString, shown);
    QCOMPARE(ads_screen::twoDecimals(value), shown);
  }

  void numbers_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<double>("number");
    QTest::newRow("integer") << QByteArray("40") << 40.0;
    QTest::newRow("fraction") << QByteArray("499.5") << 499.5;
    // The JSON value is a string with blanks around its digits; the blanks must not turn it into
    // 0.
    QTest::newRow("text") << QByteArray(R"(" 1200 ")") << 1200.0;
    QTest::newRow("decimal text") << QByteArray(R"("12.75")") << 12.75;
    QTest::newRow("words") << QByteArray(R"("lots")") << 0.0;
    QTest::newRow("null") << QByteArray("null") << 0.0;
    // A JSON boolean does not count as 1, and a list is not opened to find the number in it: both
    // read as 0.
    QTest::newRow("true") << QByteArray("true") << 0.0;
    QTest::newRow("list") << QByteArray("[5]") << 0.0;
  }
  void numbers() {
    QFETCH(QByteArray, value);
    QFETCH(double, number);
    QCOMPARE(ads_screen::d(json::parse(value.toStdString())), number);
    // A default-constructed json is null, which is how an absent value reaches d().
    QCOMPARE(ads_screen::d(json()), 0.0); // missing
  }

  void pairsSkipWhatIsNotAnObject() {
    // Of the five entries the text and the bare number are dropped, and the three objects keep
    // their order. A numeric key becomes text, 7 giving "7", and an object without a key or label
    // still yields a pair with that part empty.
    const json list = json::parse(R"([{"key": "shop", "label": "Shop"}, "x", 3, {"key": 7}, {"label": "No key"}])");
    const QList<ads_screen::Pair> found = ads_screen::pairs(list);
    QCOMPARE(found.size(), 3);
    QCOMPARE(found[0].key, QString("shop"));
    QCOMPARE(found[0].label, QString("Shop"));
    QCOMPARE(found[1].key, QString("7"));
    QCOMPARE(found[1].label, QString());
    QCOMPARE(found[2].key, QString());
    QVERIFY(ads_screen::pairs(json()).isEmpty());
    QVERIFY(ads_screen::pairs(json::object()).isEmpty());
  }

  void tones_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QColor>("colour");
    for (const char *green : {"active", "verified", "paid"})
      QTest::newRow(green) << green << QColor(0xFF16A34A);
    for (const char *amber : {"review", "pending"})
      QTest::newRow(amber) << amber << QColor(0xFFD97706);
    QTest::newRow("changes") << "changes" << QColor(0xFF0284C7);
    QTest::newRow("refused") << "refused" << QColor(0xFFDC2626);
    // A status outside the known names falls back to grey instead of failing.
    QTest::newRow("other") << "paused" << QColor(0xFF6B7280);
    QTest::newRow("capitals are another status") << "Active" << QColor(0xFF6B7280);
  }
  void tones() {
    QFETCH(QString, status);
    QFETCH(QColor, colour);
    QCOMPARE(ads_screen::tone(status), colour);
  }

  // A field that takes digits only must not start from "1200.50": it would read 120050.
  void digitsOnlyStartingValues_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("start");
    QTest::newRow("whole") << QByteArray("1200") << "1200";
    QTest::newRow("decimal") << QByteArray("1200.5") << "1200";
    // The fraction is cut, not rounded: 149.99 starts as 149, where rounding would offer 150, more
    // than the stored amount.
    QTest::newRow("decimal text") << QByteArray(R"("149.99")") << "149";
    // Text made of digits alone is passed through as it stands, so its leading zero survives; a
    // number such as 7.0 is written out anew as 7.
    QTest::newRow("digits text") << QByteArray(R"("0150")") << "0150";
    QTest::newRow("float whole") << QByteArray("7.0") << "7";
    QTest::newRow("negative") << QByteArray("-5") << "0";
    QTest::newRow("null") << QByteArray("null") << "";
  }
  void digitsOnlyStartingValues() {
    QFETCH(QByteArray, value);
    QFETCH(QString, start);
    const QString shown = ads_screen::digitsOf(json::parse(value.toStdString()));
    QCOMPARE(shown, start);
    // The start may not exceed the value it came from, with negatives counted as 0. For 1200.5
    // this checks 1200 <= 1200.5, for -5 it checks 0 <= 0, and the empty text of null converts to
    // 0.
    QVERIFY(shown.toDouble() <= std::max(0.0, ads_screen::d(json::parse(value.toStdString()))));
  }

  void paymentLinks_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opens");
    QTest::newRow("upi") << "upi://pay?pa=veluna@upi&am=500" << true;
    // URL schemes ignore case, so capitals must not stop a valid link from opening.
    QTest::newRow("upi capitals") << "UPI://pay?pa=veluna@upi" << true;
    QTest::newRow("https") << "https://pay.veluna.example/t/9" << true;
    QTest::newRow("http") << "http://pay.veluna.example/t/9" << true;
    // Without "//" the word after the colon is a path, not a host, so an accepted web scheme alone
    // is not enough.
    QTest::newRow("web without host") << "https:pay" << false;
    QTest::newRow("file") << "file:///C:/Windows/System32/calc.exe" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("tel") << "tel:+919812345678" << false;
    QTest::newRow("no scheme") << "/pay/9" << false;
    QTest::newRow("empty") << "" << false;
  }
  void paymentLinks() {
    QFETCH(QString, link);
    QFETCH(bool, opens);
    QCOMPARE(ads_screen::isPaymentLink(link), opens);
  }

  void fillInGoesInOrder() {
    QCOMPARE(ads_screen::fillIn("About %s views, ₹%s.", {"2500", "700"}), QString("About 2500 views, ₹700."));
    // A value holding "%s" is not filled again; missing places stay as they are.
    QCOMPARE(ads_screen::fillIn("%s and %s", {"%s", "b"}), QString("%s and b"));
    QCOMPARE(ads_screen::fillIn("%s and %s", {"a"}), QString("a and %s"));
    // A value with no place left for it is dropped, not appended.
    QCOMPARE(ads_screen::fillIn("none", {"a"}), QString("none"));
  }

  void estimates_data() {
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("budget");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("line");
    // The rate is the price of 1000 views: 100 / 40 * 1000 = 2500 views a day. The total is budget
    // times days, 100 * 7 = 700.
    QTest::newRow("100 × 7 at 40") << 40.0 << "100" << "7" << "About 2500 views a day, at most ₹700 in all.";
    QTest::newRow("zero budget") << 40.0 << "0" << "7" << "About 0 views a day, at most ₹0 in all.";
    QTest::newRow("empty budget") << 40.0 << "" << "7" << "About 0 views a day, at most ₹0 in all.";
    // A zero rate must not be divided by: views become 0, while the total, which does not use the
    // rate, stays 700.
    QTest::newRow("zero rate") << 0.0 << "100" << "7" << "About 0 views a day, at most ₹700 in all.";
    QTest::newRow("empty days") << 40.0 << "100" << "" << "About 2500 views a day, at most ₹0 in all.";
    QTest::newRow("views rounded down") << 30.0 << "100" << "3" << "About 3333 views a day, at most ₹300 in all.";
    // 99.5 / 40 * 1000 = 2487.5 is cut to 2487, and 99.5 * 3 = 298.5 is shown with two decimals
    // because it is not whole.
    QTest::newRow("decimal budget") << 40.0 << "99.5" << "3" << "About 2487 views a day, at most ₹298.50 in all.";
    QTest::newRow("decimal rate") << 0.3 << "0.3" << "1" << "About 1000 views a day, at most ₹0.30 in all.";
    // Days must be a whole number; 2.5 counts as 0 instead of being cut to 2, so the total is 0
    // while the views a day are unaffected.
    QTest::newRow("days not whole") << 40.0 << "100" << "2.5" << "About 2500 views a day, at most ₹0 in all.";
  }
  void estimates() {
    QFETCH(double, rate);
    QFETCH(QString, budget);
    QFETCH(QString, days);
    QFETCH(QString, line);
    QCOMPARE(ads_screen::estimate(rate, budget, days), line);
  }

  void estimateInAnotherLanguageFillsItsOwnPlaces() {
    i18n::setLang(QStringLiteral("hi"));
    const QString line = ads_screen::estimate(40, "100", "7");
    // English returns before the checks, because a failing QVERIFY leaves the function at once and
    // would leave Hindi set for the tests that follow.
    i18n::setLang(QStringLiteral("en"));
    QVERIFY(!line.contains(QStringLiteral("%s")));
    QVERIFY(line.indexOf(QStringLiteral("2500")) < line.indexOf(QStringLiteral("700")));
  }
};

QTEST_MAIN(TestAdsValues)
#include "tst_ads_values.moc"
