/*
 * Tests how texts are translated, how the chosen language is kept and announced, how a damaged
 * catalogue is handled, and how playing times are written. Most translation tests go through
 * start(), which stores a language, writes a catalogue into a temporary folder and initialises
 * i18n from both, in that order. Settings, language and loaded catalogue are shared by the whole
 * process, so a test sets up the state it needs instead of relying on the one before. Other tests
 * check the real catalogue against the language table and against the texts found in the app's
 * sources.
 */
#include "i18n.h"
#include "settings_store.h"
#include "vformat.h"

#include "qml_warnings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QThread>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <set>

using namespace std::chrono_literals;

namespace {

// Small catalogue with one entry for each odd case: an English section that must be ignored, a key
// ending in a blank, and translations that are null, empty or a number. Languages other than these
// three are left out on purpose, so that tests can ask for one the catalogue lacks.
const QByteArray kFixture = R"({
  "en": {"Sign in": "WRONG"},
  "hi": {"Sign in": "साइन इन करें", "Cancel ": "रद्द करें ", "Saved": null, "Me": "", "Code": 7},
  "ta": {"Sign in": "உள்நுழைக"}
})";

// The languages the catalogue translates into: every code but English.
QStringList translatedCodes() {
  QStringList codes;
  for (const auto &language : i18n::languages())
    codes << QString::fromLatin1(language.code);
  codes.removeAll(QStringLiteral("en"));
  return codes;
}

// The letters of the script each language is written in.
std::pair<char16_t, char16_t> scriptRange(const QString &code) {
  // Several languages share a script, so these ranges tell scripts apart, not languages: Marathi
  // text filed under Hindi would pass. A code without an entry yields the pair 0, 0, which no
  // Indic letter fits, so a new language needs its range added here.
  static const QHash<QString, std::pair<char16_t, char16_t>> ranges{
      {"hi", {0x0900, 0x097F}}, {"mr", {0x0900, 0x097F}},  {"ne", {0x0900, 0x097F}},  {"sa", {0x0900, 0x097F}},
      {"mai", {0x0900, 0x097F}}, {"kok", {0x0900, 0x097F}}, {"doi", {0x0900, 0x097F}}, {"bn", {0x0980, 0x09FF}},
      {"as", {0x0980, 0x09FF}},  {"pa", {0x0A00, 0x0A7F}},  {"gu", {0x0A80, 0x0AFF}},  {"or", {0x0B00, 0x0B7F}},
      {"ta", {0x0B80, 0x0BFF}},  {"te", {0x0C00, 0x0C7F}},  {"kn", {0x0C80, 0x0CFF}},  {"ml", {0x0D00, 0x0D7F}},
  };
  return ranges.value(code);
}

// Letters and vowel signs only: the danda and double danda are shared by several scripts.
bool isIndicLetter(QChar c) {
  // The bounds span the blocks listed in scriptRange(). Vowel signs are combining marks, not
  // letters, hence isMark(); the dandas are punctuation and match neither test.
  return c.unicode() >= 0x0900 && c.unicode() <= 0x0D7F && (c.isLetter() || c.isMark());
}

// Placeholders, numbers and punctuation that a translation must carry over unchanged.
QStringList placeholders(const QString &text) {
  QStringList found;
  // The alternatives are tried from left to right, so "%1" is taken as one token and not as the
  // number 1. "{name} has 12 of %1" gives "{name}", "12" and "%1".
  static const QRegularExpression token(QStringLiteral(R"(%\d|\{\w+\}|\d+)"));
  for (const auto &match : token.globalMatch(text))
    found << match.captured();
  // Word order differs between languages, so the tokens are sorted and compared as a collection,
  // not by position.
  found.sort();
  return found;
}

// An unopened file gives a null value and bad JSON a discarded one, without an exception; callers
// catch both by checking is_object() first.
nlohmann::json shippedCatalogue() {
  QFile file(QStringLiteral(SHIPPED_CATALOG));
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
}

// The English texts that the app's source files matching `names` hand to translation as the
// first capture of `call`, with their escaped quotes undone.
QStringList translatedLiterals(const QStringList &names, const QRegularExpression &call) {
  QStringList found;
  QDirIterator files(QStringLiteral(APP_SOURCES), names, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    if (!file.open(QIODevice::ReadOnly))
      continue;
    const QString source = QString::fromUtf8(file.readAll());
    // Only \" is turned back into a plain quote. Other escapes, such as \n, stay as written in the
    // source, so a text using them would be looked up with its backslash.
    for (const auto &match : call.globalMatch(source))
      found << match.captured(1).replace(QStringLiteral("\\\""), QStringLiteral("\""));
  }
  // The same text may be used on several screens; one copy is enough and keeps the list of missing
  // entries short.
  found.removeDuplicates();
  return found;
}

} // namespace

// dir_ holds the settings file and the catalogue folder, and is removed with the object, so
// nothing written there outlives the run.
class TestI18n : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  // Returns the folder that initI18n() takes, with the catalogue under assets/i18n.json. The
  // folder is emptied first so that nothing from an earlier call remains, and the file is closed,
  // and so flushed, when the function returns.
  QString assetFolderWith(const QByteArray &catalog) {
    const QString folder = dir_.filePath(QStringLiteral("bundle"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + QStringLiteral("/assets"));
    QFile file(folder + QStringLiteral("/assets/i18n.json"));
    file.open(QIODevice::WriteOnly);
    file.write(catalog);
    return folder;
  }

  // An invalid QVariant removes the key, which stands for a user who has not chosen a language
  // yet.
  void keep(const QVariant &lang) {
    auto store = settingsStore();
    if (lang.isValid())
      store->setValue("app_lang", lang);
    else
      store->remove("app_lang");
  }

  QVariant kept() { return settingsStore()->value("app_lang"); }

  // The language must be stored before initI18n(), which reads it while starting. With no language
  // given, the start is in English.
  void start(const QByteArray &catalog, const QVariant &lang = {}) {
    keep(lang);
    i18n::initI18n(assetFolderWith(catalog));
  }

private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // Set before any test opens the store, so the tests read and write a temporary file instead of
    // the user's own settings.
    qputenv("PELORA_SETTINGS_FILE", dir_.filePath(QStringLiteral("settings.ini")).toUtf8());
  }

  void translates_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("english ignores its catalogue") << "en" << "Sign in" << "Sign in";
    QTest::newRow("hindi entry") << "hi" << "Sign in" << "साइन इन करें";
    QTest::newRow("tamil entry") << "ta" << "Sign in" << "உள்நுழைக";
    QTest::newRow("empty text") << "hi" << "" << "";
    QTest::newRow("missing entry") << "hi" << "Groups" << "Groups";
    QTest::newRow("case must match") << "hi" << "sign in" << "sign in";
    QTest::newRow("trailing blank must match") << "hi" << "Sign in " << "Sign in ";
    QTest::newRow("key with trailing blank") << "hi" << "Cancel " << "रद्द करें ";
    QTest::newRow("without trailing blank") << "hi" << "Cancel" << "Cancel";
    // Marathi is a known language without a section in the fixture: the choice stays "mr" while
    // its texts come out in English.
    QTest::newRow("language not in catalogue") << "mr" << "Sign in" << "Sign in";
    QTest::newRow("null translation") << "hi" << "Saved" << "Saved";
    QTest::newRow("empty translation") << "hi" << "Me" << "Me";
    // The entry is the JSON number 7, not a string; it is shown as text instead of being treated
    // as absent.
    QTest::newRow("number in text form") << "hi" << "Code" << "7";
  }
  void translates() {
    QFETCH(QString, lang);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    start(kFixture, lang);
    QCOMPARE(i18n::appLangCode(), lang);
    QCOMPARE(i18n::t(text), expected);
    // t() uses the current language and translate() the one passed in, so both must agree when the
    // two are the same.
    QCOMPARE(i18n::translate(lang, text), expected);
  }

  void everyLanguageFallsBackToEnglish() {
    start(kFixture);
    for (const auto &code : translatedCodes()) {
      i18n::setLang(code);
      QCOMPARE(i18n::t(QStringLiteral("Not in any catalogue")), QStringLiteral("Not in any catalogue"));
      QCOMPARE(i18n::t(QString()), QString());
    }
  }

  void setLangKeepsAndNotifies_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("notifications");
    QTest::newRow("switch") << "en" << "ta" << "ta" << 1;
    QTest::newRow("same again") << "ta" << "ta" << "ta" << 0;
    QTest::newRow("unknown code") << "ta" << "xx" << "en" << 1;
    // Codes are case-sensitive, so "HI" is unknown and falls back to English. English is already
    // current, hence no signal.
    QTest::newRow("unknown while english") << "en" << "HI" << "en" << 0;
    QTest::newRow("empty code") << "kok" << "" << "en" << 1;
  }
  void setLangKeepsAndNotifies() {
    QFETCH(QString, from);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QFETCH(int, notifications);
    start(kFixture, from);
    keep({}); // proves the choice is stored again even when it does not change
    // The spy is created after start(), so a signal sent during the start is not counted.
    QSignalSpy changed(i18n::appLang(), &AppLang::langChanged);
    i18n::setLang(code);
    QCOMPARE(i18n::appLangCode(), expected);
    QCOMPARE(changed.count(), notifications);
    QCOMPARE(kept().toString(), expected);
  }

  void keptLanguage_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tamil") << QVariant("ta") << "ta";
    QTest::newRow("dogri") << QVariant("doi") << "doi";
    QTest::newRow("unknown") << QVariant("xx") << "en";
    QTest::newRow("wrong case") << QVariant("TA") << "en";
    QTest::newRow("none") << QVariant() << "en";
  }
  void keptLanguage() {
    QFETCH(QVariant, stored);
    QFETCH(QString, expected);
    // Starting in Hindi first shows that the second start really decides again: a rejected or
    // absent code must lead to English, not leave Hindi in place.
    start(kFixture, "hi");
    keep(stored);
    i18n::initI18n(assetFolderWith(kFixture));
    QCOMPARE(i18n::appLangCode(), expected);
    QCOMPARE(i18n::appLang()->shortLabel().isEmpty(), false);
  }

  void unreadableStoreLeavesEnglish() {
    start(kFixture, "hi");
    const QByteArray settingsFile = qgetenv("PELORA_SETTINGS_FILE");
    QFile broken(dir_.filePath(QStringLiteral("broken.ini")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("app_lang=\"ta\n\xff\xfe[[[");
    broken.close();
    qputenv("PELORA_SETTINGS_FILE", broken.fileName().toUtf8());
    i18n::initI18n(assetFolderWith(kFixture));
    const QString lang = i18n::appLangCode();
    // The good settings path is put back before the check, since a failing QVERIFY returns at once
    // and later tests would then use the broken file.
    qputenv("PELORA_SETTINGS_FILE", settingsFile);
    QVERIFY(i18n::isLanguage(lang));
  }

  void brokenCatalogueGivesEnglish_data() {
    QTest::addColumn<QByteArray>("catalog");
    QTest::newRow("not json") << QByteArray("{\"hi\": {\"Sign in\": ");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("list at top") << QByteArray(R"([{"hi": {"Sign in": "x"}}])");
    QTest::newRow("text at top") << QByteArray(R"("hi")");
    // One malformed language spoils the whole document: the Hindi section is fine, yet it must not
    // be used.
    QTest::newRow("tamil is a list") << QByteArray(R"({"hi": {"Sign in": "x"}, "ta": ["y"]})");
    QTest::newRow("a number beside the languages") << QByteArray(R"({"_build": 1, "hi": {"Sign in": "x"}})");
    // The byte C3 opens a two-byte UTF-8 sequence, but 28 is not a continuation byte, so the text
    // cannot be decoded.
    QTest::newRow("invalid utf-8") << QByteArray("{\"hi\": {\"Sign in\": \"\xc3\x28\"}}");
  }
  void brokenCatalogueGivesEnglish() {
    QFETCH(QByteArray, catalog);
    start(kFixture, "hi");
    // Confirms that a working catalogue is loaded first, so the English seen after the second
    // start proves that its entries were dropped and not merely that none were ever read.
    QCOMPARE(i18n::t("Sign in"), QStringLiteral("साइन इन करें"));
    i18n::initI18n(assetFolderWith(catalog));
    QCOMPARE(i18n::appLangCode(), QStringLiteral("hi"));
    QCOMPARE(i18n::t("Sign in"), QStringLiteral("Sign in"));
  }

  // The start does not wait for the catalogue: it is read beside it, and the first text waits.
  void theCatalogueIsReadBesideTheStart() {
    keep("hi");
    QThread *readOn = nullptr;
    // The source replaces reading the downloaded copy and runs on another thread while writing a
    // local variable. Reading readOn further down is sound because t() has by then waited for the
    // catalogue.
    i18n::setCatalogSource([&](const QString &) {
      readOn = QThread::currentThread();
      return kFixture;
    });
    // This folder does not exist, so the Hindi text can only have come from the source above.
    i18n::initI18n(dir_.filePath(QStringLiteral("nowhere")));
    QCOMPARE(i18n::appLangCode(), QStringLiteral("hi"));
    QCOMPARE(i18n::t("Sign in"), QStringLiteral("साइन इन करें"));
    // The lambda refers to locals of this function, so it must be removed before they go out of
    // scope.
    i18n::setCatalogSource({});
    QVERIFY(readOn && readOn != QThread::currentThread());
  }

  // A start in English reads no language; the first other language asked for checks the
  // document then and makes the start's choice: a broken downloaded copy gives way to the
  // shipped file, and a broken shipped file leaves English.
  void englishStartChoosesTheCatalogueWhenAnotherLanguageIsAsked_data() {
    QTest::addColumn<QByteArray>("downloaded");
    QTest::addColumn<QByteArray>("shipped");
    QTest::addColumn<QString>("expected");
    const QByteArray other = R"({"hi": {"Sign in": "downloaded"}})";
    // Valid JSON with a usable Hindi entry, but the list under "ta" makes the document as a whole
    // unacceptable.
    const QByteArray broken = R"({"hi": {"Sign in": "x"}, "ta": ["y"]})";
    QTest::newRow("downloaded copy") << other << kFixture << "downloaded";
    QTest::newRow("broken downloaded copy") << broken << kFixture << "साइन इन करें";
    QTest::newRow("both broken") << broken << QByteArray("{") << "Sign in";
  }
  void englishStartChoosesTheCatalogueWhenAnotherLanguageIsAsked() {
    QFETCH(QByteArray, downloaded);
    QFETCH(QByteArray, shipped);
    QFETCH(QString, expected);
    keep("en");
    i18n::setCatalogSource([&](const QString &) { return downloaded; });
    i18n::initI18n(assetFolderWith(shipped));
    QCOMPARE(i18n::t("Sign in"), QStringLiteral("Sign in"));
    i18n::setLang("hi");
    QCOMPARE(i18n::t("Sign in"), expected);
    // Tamil shows which document was chosen: only the shipped fixture has it. The downloaded copy
    // holds Hindi alone, so there, as when both are broken, Tamil gives English.
    QCOMPARE(i18n::translate("ta", "Sign in"), expected == "साइन इन करें" ? QStringLiteral("உள்நுழைக") : QStringLiteral("Sign in"));
    i18n::setCatalogSource({});
  }

  void missingCatalogueGivesEnglish() {
    start(kFixture, "hi");
    i18n::initI18n(dir_.filePath(QStringLiteral("nowhere")));
    QCOMPARE(i18n::t("Sign in"), QStringLiteral("Sign in"));
  }

  void qmlBindingsFollowTheLanguage() {
    failOnAnyWarning();
    start(kFixture, "en");
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(R"(
      import QtQuick
      import Pelora
      Item {
        property alias title: title.text
        property string label: AppLang.shortLabel
        property string clock: VFormat.clock(65000)
        Text { id: title; text: I18n.t("Sign in") }
      })",
                      QUrl(QStringLiteral("qrc:/Pelora/test.qml")));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("title").toString(), QStringLiteral("Sign in"));
    QCOMPARE(object->property("label").toString(), QStringLiteral("EN"));
    QCOMPARE(object->property("clock").toString(), QStringLiteral("1:05"));
    // Nothing is set on the QML object itself: the bindings must re-evaluate on the language
    // change alone.
    i18n::setLang(QStringLiteral("ta"));
    QCOMPARE(object->property("title").toString(), QStringLiteral("உள்நுழைக"));
    QCOMPARE(object->property("label").toString(), QStringLiteral("தமி"));
    // Calls setLang by name through the meta-object, which works only while it stays a slot or is
    // marked invokable, as QML needs.
    QMetaObject::invokeMethod(i18n::appLang(), "setLang", Q_ARG(QString, QStringLiteral("hi")));
    QCOMPARE(object->property("title").toString(), QStringLiteral("साइन इन करें"));
  }

  void languageTable() {
    const auto languages = i18n::languages();
    // English and the 16 languages in scriptRange(). The positions checked below pin the table's
    // order, which the menu list follows, so inserting a language shifts them.
    QCOMPARE(languages.size(), size_t(17));
    QCOMPARE(QString::fromUtf8(languages[0].nativeName), QStringLiteral("English"));
    QCOMPARE(QString::fromUtf8(languages[13].nativeName), QStringLiteral("संस्कृतम्"));
    QCOMPARE(QString::fromLatin1(languages[16].code), QStringLiteral("doi"));
    const QVariantList menu = i18n::appLang()->languages();
    QCOMPARE(menu.size(), 17);
    QCOMPARE(menu[10].toMap().value("code").toString(), QStringLiteral("or"));
    QCOMPARE(menu[10].toMap().value("name").toString(), QStringLiteral("ଓଡ଼ିଆ"));
    QCOMPARE(menu[10].toMap().value("short").toString(), QStringLiteral("ଓଡ଼ି"));
  }

  void shippedCatalogueIsComplete() {
    const auto doc = shippedCatalogue();
    QVERIFY(doc.is_object());
    QStringList codes;
    for (const auto &[code, entries] : doc.items()) {
      codes << QString::fromStdString(code);
      QVERIFY2(entries.is_object(), code.c_str());
    }
    codes.sort();
    QStringList expected = translatedCodes();
    expected.sort();
    QCOMPARE(codes, expected);
    // The union of the texts from all languages is what each one must contain, so a text added to
    // a single language fails for the other fifteen.
    std::set<std::string> english;
    for (const auto &entries : doc)
      for (const auto &[text, translated] : entries.items())
        english.insert(text);
    // A floor against a nearly empty catalogue, which would otherwise pass the loops below with
    // little to check.
    QVERIFY(english.size() >= 40);
    for (const auto &code : translatedCodes()) {
      // On a const json, operator[] requires the key to exist. The comparison of codes above
      // guarantees it here, and contains() does so for each text below.
      const auto &entries = doc[code.toStdString()];
      const auto [low, high] = scriptRange(code);
      for (const auto &text : english) {
        // The byte array must stay a named variable: where points into it and is used until the
        // end of this round.
        const QByteArray whereText = (code + ": " + QString::fromStdString(text)).toUtf8();
        const char *where = whereText.constData();
        QVERIFY2(entries.contains(text), where);
        QVERIFY2(entries[text].is_string(), where);
        const QString translated = QString::fromStdString(entries[text].get<std::string>());
        QVERIFY2(!translated.trimmed().isEmpty(), where);
        QCOMPARE(placeholders(translated), placeholders(QString::fromStdString(text)));
        bool ownScript = false;
        for (QChar c : translated) {
          // Latin letters, digits and punctuation pass, but an Indic letter has to be from the
          // language's own script: a Tamil letter such as U+0B89 in a Hindi entry is outside 0900
          // to 097F and fails.
          QVERIFY2(!isIndicLetter(c) || (c.unicode() >= low && c.unicode() <= high), where);
          ownScript = ownScript || isIndicLetter(c);
        }
        // At least one letter of the script is required, so an English text copied over
        // untranslated does not count as a translation.
        QVERIFY2(ownScript, where);
      }
    }
  }

  // \x22 is the double quote: moc misreads a raw string that holds one right after a ')'.
  void sourceTextsAreInTheCatalogue_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("call");
    // Matches calls whose only argument is a literal, even across line breaks; a call given a
    // variable is not seen. Inside the quotes a backslash takes the next character with it, so an
    // escaped quote does not end the text.
    QTest::newRow("qml") << QStringList{"*.qml"} << R"(\bI18n\.t\(\s*\x22((?:[^\x22\\]|\\.)*)\x22\s*\))";
    QTest::newRow("c++") << QStringList{"*.cpp", "*.h"}
                         << R"(\bi18n::t\(\s*QStringLiteral\(\s*\x22((?:[^\x22\\]|\\.)*)\x22\s*\)\s*\))";
  }
  void sourceTextsAreInTheCatalogue() {
    QFETCH(QStringList, names);
    QFETCH(QString, call);
    const auto doc = shippedCatalogue();
    QVERIFY(doc.is_object());
    const QStringList texts = translatedLiterals(names, QRegularExpression(call));
    // With no texts the loops below would find nothing missing and pass, so a wrong folder or
    // pattern has to fail here.
    QVERIFY2(!texts.isEmpty(), "no translated text found in the sources");
    QStringList missing;
    for (const auto &code : translatedCodes()) {
      // A language absent from the catalogue becomes an empty object, so all its texts are listed
      // as missing and reported together.
      const auto entries = doc.value(code.toStdString(), nlohmann::json::object());
      for (const auto &text : texts)
        if (!entries.contains(text.toStdString()) || !entries[text.toStdString()].is_string())
          missing << code + QStringLiteral(": ") + text;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the catalogue:\n") + missing.join('\n')));
  }

  void shippedCatalogueIsInstalled() {
    const QString bundle = qEnvironmentVariable("PELORA_DATA_DIR") + QStringLiteral("/bundle");
    start(kFixture, "hi");
    i18n::initI18n(bundle);
    QCOMPARE(i18n::appLangCode(), QStringLiteral("hi"));
    // The wording is not fixed here, only that it differs from English, so the translation can be
    // improved without changing the test.
    QVERIFY(i18n::t("Sign in") != QStringLiteral("Sign in"));
    QCOMPARE(i18n::t("VELUNA Pelora"), QStringLiteral("VELUNA Pelora"));
  }

  void clock_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << qint64(0) << "0:00";
    QTest::newRow("under a second") << qint64(999) << "0:00";
    QTest::newRow("seconds padded") << qint64(247'000) << "4:07";
    QTest::newRow("minutes not padded") << qint64(65'000) << "1:05";
    // 59 * 60 + 59 = 3599 seconds plus 999 ms: the part of a second is cut, since rounding up
    // would already show 1:00:00.
    QTest::newRow("last before an hour") << qint64((59 * 60 + 59) * 1000 + 999) << "59:59";
    QTest::newRow("one hour") << qint64(3'600'000) << "1:00:00";
    QTest::newRow("hours") << qint64((3600 + 2 * 60 + 3) * 1000) << "1:02:03";
    QTest::newRow("ten hours") << qint64((10 * 3600 + 5 * 60 + 9) * 1000) << "10:05:09";
    // Hours are not wrapped into days or limited to two digits.
    QTest::newRow("a hundred hours") << qint64(100LL * 3600 * 1000) << "100:00:00";
    QTest::newRow("negative") << qint64(-3'700'000) << "0:00";
  }
  void clock() {
    QFETCH(qint64, ms);
    QFETCH(QString, expected);
    QCOMPARE(vformat::clock(std::chrono::milliseconds(ms)), expected);
    // VFormat is what QML calls, so it must give the same text as the C++ function.
    QCOMPARE(VFormat().clock(ms), expected);
  }
};

QTEST_MAIN(TestI18n)
#include "tst_i18n.moc"
