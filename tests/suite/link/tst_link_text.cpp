// The suite text table behind rt: complete rows in the twelve languages, the fallback to the
// application's catalogue, zoruAbout, and ZoruText.rt in QML following the language.
#include "i18n.h"
#include "zoru_link_text.h"
#include "qml_warnings.h"

#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The texts the suite layer passes to rt, exactly as it writes them.
const QStringList kSuiteTexts{
    "General purpose apps", "Everyday apps for everyone.", "Social & communication",
    "Chat, mail, photos and videos with the people you know.", "Business apps",
    "Run a shop or a trade — credit, stock, sales and books.", "Specialised: Astrology & occult",
    "Expert tools for astrologers, numerologists and readers — and for their clients.", "Specialised: Halvik & home",
    "Expert tools for Halvik consultants, architects and home owners.", "VELUNA apps", "Connect my VELUNA apps",
    "Shares these details with every VELUNA app on this device, so you enter them once.",
    "Nothing to share yet — fill in your details in this app first.", "Connect",
    "Connected — your other VELUNA apps now have these details.", "No other VELUNA app to connect yet.",
    "Open on web", "Could not open it.", "Name", "Date of birth", "Mobile", "Business", "Vehicle no.",
    "Plot length (ft)", "Plot breadth (ft)", "Bearing (°)", "Facing", "Updates", "Update", "Update available",
    "Up to date", "This app", "Released", "Install", "Downloading…",
    "Could not download — check your internet connection.", "Update downloaded — it installs when you close the app.",
    "Restart now", "Check again", "All your VELUNA apps are up to date.", "Updating to the new version…",
    "Friends, posts, groups, birthdays and memories.", "Help & support", "Ask a question about this app", "Ask",
    "Search help", "Steps", "How it works", "Tips", "Contact support", "Your name", "Phone or email", "Your message",
    "Send", "Cancel", "Thank you — we will reply on your phone or email. Ticket no.",
    "No internet — showing the help saved on this device.", "Open the full Help Center",
    "Please write your message and a phone number or email.", "Could not send — please try again.",
    "Too many requests — please try again later."};

// First letter of each table language's script.
const char16_t kScriptStart[12] = {0x0900, 0x0900, 0x0980, 0x0C00, 0x0B80, 0x0A80,
                                   0x0C80, 0x0D00, 0x0A00, 0x0B00, 0x0980, 0x0900};

// True as soon as one letter falls in the 0x80 code points from start, so Latin names and digits
// may stand beside it. For Tamil, 0x0B80, that is 0x0B80 to 0x0BFF. The isLetter test keeps marks
// that merely live in the block from counting: a danda, U+0964, does not make a text Devanagari.
bool hasLetterOf(const QString &text, char16_t start) {
  for (QChar c : text)
    if (c.unicode() >= start && c.unicode() < start + 0x80 && c.isLetter())
      return true;
  return false;
}

} // namespace

// Qt Test runs the private slots in the order declared, each with the rows of its _data slot, and
// init and cleanup around every row. The current language is shared by the whole process, so a
// test that needs one sets it first and cleanup puts English back.
class TestLinkText : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // Set before initI18n, so the tests work with a settings file in the temporary directory
    // instead of the user's own.
    qputenv("PELORA_SETTINGS_FILE", dir_.filePath("settings.ini").toUtf8());
    // The shipped catalogue, so the fallback is a real translation and not the English text.
    QVERIFY(QFileInfo::exists(SHIPPED_CATALOG));
    // QFile::copy creates no directories, so without this the copy below fails.
    QDir().mkpath(dir_.filePath("bundle/assets"));
    QVERIFY(QFile::copy(SHIPPED_CATALOG, dir_.filePath("bundle/assets/i18n.json")));
    // Takes the bundle directory, not the JSON file; the catalogue was laid under assets/ in it
    // for that reason.
    i18n::initI18n(dir_.filePath("bundle"));
  }

  void init() { failOnAnyWarning(); }
  // Runs after failed rows too. Without it a row that left "hi" behind would change the next test:
  // qmlFollowsTheLanguage expects English at its start and does not set it.
  void cleanup() { i18n::setLang("en"); }

  // Checks one direction only: a text in kSuiteTexts without a row fails, while a table row that
  // the list does not name passes. Keys are compared whole, so an altered dash or full stop counts
  // as a missing row.
  void everySuiteTextHasARow() {
    QSet<QString> keys;
    for (const auto &row : zoruTextTable())
      keys.insert(QString::fromUtf8(row.english));
    for (const QString &text : kSuiteTexts)
      QVERIFY2(keys.contains(text), qPrintable(text));
  }

  void rowsAreCompleteAndInTheirScripts() {
    QSet<QString> keys;
    // Position i means the same language in row.translations, zoruTextLanguages and kScriptStart.
    // A language added or moved in one must be added or moved in all three, or the script check
    // below judges the wrong column.
    for (const auto &row : zoruTextTable()) {
      const QString english = QString::fromUtf8(row.english);
      // A second row with the same English text would vanish silently in the set, so it is caught
      // before the insert.
      QVERIFY2(!keys.contains(english), qPrintable("twice: " + english));
      keys.insert(english);
      for (size_t i = 0; i < row.translations.size(); ++i) {
        const QString translated = QString::fromUtf8(row.translations[i]);
        const QString where = english + " / " + zoruTextLanguages[i];
        QVERIFY2(!translated.trimmed().isEmpty(), qPrintable(where));
        // An English text copied into a column as a placeholder fails here.
        QVERIFY2(translated != english, qPrintable(where));
        // Catches columns swapped between scripts, such as Tamil in the Telugu place. It cannot
        // tell apart languages that share a block: columns 0, 1 and 11 all use 0x0900, and columns
        // 2 and 10 both use 0x0980.
        QVERIFY2(hasLetterOf(translated, kScriptStart[i]), qPrintable(where + ": " + translated));
        // fromUtf8 puts U+FFFD where the bytes are not valid UTF-8, so this finds text damaged in
        // the source.
        QVERIFY2(!translated.contains(QChar::ReplacementCharacter), qPrintable(where));
      }
    }
  }

  void keepsWhatMustStay_data() {
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("kept");
    QTest::newRow("brand") << "Connect my VELUNA apps" << "VELUNA";
    QTest::newRow("degree sign") << "Bearing (°)" << "(°)";
    QTest::newRow("ellipsis") << "Downloading…" << "…";
    QTest::newRow("ellipsis at the end") << "Updating to the new version…" << "…";
  }

  // Each row is tried in every table language. rtIn takes the language as an argument, so the
  // current language need not change, and the language code is the message when a check fails.
  void keepsWhatMustStay() {
    QFETCH(QString, english);
    QFETCH(QString, kept);
    for (const char *lang : zoruTextLanguages)
      QVERIFY2(rtIn(lang, english).contains(kept), lang);
  }

  void translates_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tamil") << "ta" << "Connect" << "இணை";
    QTest::newRow("hindi") << "hi" << "Update available" << "अपडेट उपलब्ध है";
    // A wrong offset between the languages and the translations shows up at the end of a row,
    // which the earlier columns might not reveal.
    QTest::newRow("nepali, last column") << "ne" << "Send" << "पठाउनुहोस्";
    QTest::newRow("assamese") << "as" << "Updates" << "আপডেট";
    QTest::newRow("punctuation is part of the key") << "hi" << "Everyday apps for everyone." << "सबके लिए रोज़मर्रा के ऐप्स।";
  }

  // The same translation must come by both ways: rt reads the language that setLang made current,
  // rtIn gets it passed in.
  void translates() {
    QFETCH(QString, lang);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    i18n::setLang(lang);
    QCOMPARE(rt(text), expected);
    QCOMPARE(rtIn(lang, text), expected);
  }

  // Three ways to miss the table: a language without a column (en, sa, kok), a text without a row,
  // and a key that is nearly right. Lookup is exact, so "connect" does not find "Connect".
  void fallsBackToTheCatalogue_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("text");
    QTest::newRow("english") << "en" << "Connect";
    QTest::newRow("sanskrit") << "sa" << "Connect";
    QTest::newRow("sanskrit, catalogue text") << "sa" << "Cancel";
    QTest::newRow("konkani") << "kok" << "Could not open it.";
    QTest::newRow("no row, hindi") << "hi" << "Sign in";
    QTest::newRow("no row, tamil") << "ta" << "Sign in";
    QTest::newRow("key differs by a full stop") << "hi" << "Everyday apps for everyone";
    QTest::newRow("key differs by case") << "ta" << "connect";
  }

  // The expected value is asked of the catalogue and not written out, so the rows survive changes
  // to its translations. Equality alone would also hold if both sides gave English; the next test
  // rules that out for Sanskrit.
  void fallsBackToTheCatalogue() {
    QFETCH(QString, lang);
    QFETCH(QString, text);
    i18n::setLang(lang);
    QCOMPARE(rt(text), i18n::t(text));
  }

  void fallbackIsTheCatalogueNotEnglish() {
    // Needed for the next line to mean something: were the Sanskrit entry to come back as English,
    // comparing the two calls would no longer show that the catalogue was used.
    QVERIFY(i18n::translate("sa", "Cancel") != "Cancel"); // the catalogue has it
    QCOMPARE(rtIn("sa", "Cancel"), i18n::translate("sa", "Cancel"));
    QCOMPARE(rtIn("en", "Connect"), QString("Connect"));
  }

  void about_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("ownTranslation");
    QTest::addColumn<QString>("expected");
    QTest::newRow("own translation wins") << "hi" << "मित्र और पोस्ट" << "मित्र और पोस्ट";
    // The map does hold an entry for Hindi here, but an empty one, which must count as none; the
    // expected text is then the translation of the English one.
    QTest::newRow("empty own translation") << "hi" << "" << "दोस्त, पोस्ट, समूह, जन्मदिन और यादें।";
    QTest::newRow("english") << "en" << "" << "Friends, posts, groups, birthdays and memories.";
  }

  void about() {
    QFETCH(QString, lang);
    QFETCH(QString, ownTranslation);
    QFETCH(QString, expected);
    i18n::setLang(lang);
    // The Tamil entry is a decoy: another language's text must not be picked when the current one
    // is empty. No row may use "ta" as its language, since the later entry would replace the first
    // in the map.
    const QMap<QString, QString> aboutT{{lang, ownTranslation}, {"ta", "நண்பர்கள்"}};
    QCOMPARE(zoruAbout(aboutT, "Friends, posts, groups, birthdays and memories."), expected);
  }

  // The component is created once and its text is never assigned again, so each later value can
  // only come from the binding being evaluated anew after setLang. The event loop does not run in
  // between, so the change must arrive within the setLang call.
  void qmlFollowsTheLanguage() {
    QQmlEngine engine;
    // Lets the engine find the Pelora module among the compiled-in resources.
    engine.addImportPath("qrc:/");
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Pelora\nText { text: ZoruText.rt(\"Connect\") }", QUrl("qrc:/t/T.qml"));
    // Declared after the engine, so it is destroyed before it; a QML object should not outlive its
    // engine.
    std::unique_ptr<QObject> text(component.create());
    QVERIFY2(text, qPrintable(component.errorString()));
    QCOMPARE(text->property("text").toString(), QString("Connect"));
    i18n::setLang("ml");
    QCOMPARE(text->property("text").toString(), QString("ബന്ധിപ്പിക്കുക"));
    // Outside the suite table: the catalogue's own translation.
    i18n::setLang("sa");
    QCOMPARE(text->property("text").toString(), i18n::translate("sa", "Connect"));
  }
};

// Supplies main with the application object that the QML Text needs. The .moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestLinkText)
#include "tst_link_text.moc"
