// Downloaded content: which manifest entries are fetched, which names may be stored, the checks
// a file passes before it replaces the stored copy, the one refresh per run, and the catalogue
// chosen at start.
#include "i18n.h"
#include "settings_store.h"
#include "zoru_content.h"

#include "test_server.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// One language with one text is enough for the catalogue checks. Its bytes have to differ from the
// shipped catalogue, or choosesTheCatalogueAtStart could not tell which of the two came back.
const QByteArray kCatalog = R"({"hi":{"Sign in":"साइन इन"}})";

// Without minBuild the key is left out altogether, so rows can tell a missing min_build from one
// that is set.
Json entry(qint64 v, std::optional<qint64> minBuild = std::nullopt) {
  Json e = {{"path", "i18n.json"}, {"bytes", 10}, {"v", v}};
  if (minBuild)
    e["min_build"] = *minBuild;
  return e;
}

// A file that cannot be opened reads the same as an empty one. A caller that needs the file to
// exist has to check for empty bytes itself.
QByteArray readAll(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// init gives each test, and each data row, empty settings, an empty data folder and a new server.
// The refresh tests set canned replies, run the refresh to its end with QCoro::waitFor, then
// compare three traces: the file on disk, the recorded version and the requests the server saw.
// The rest call the choosing and naming functions directly or write the stored copy by hand.
class TestContent : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  // Replaced in init, so request counts never include those of an earlier test.
  std::unique_ptr<TestServer> server;

  QString target(const QString &name = "i18n.json") const { return QDir(zoruContentDir()).filePath(name); }

  // The manifest lists one catalogue file whose server copy is `body`, said to be `bytes` long.
  void serveCatalog(const QByteArray &body, qint64 bytes, qint64 v = zoruBuild + 1) {
    // The key is the name the file is stored under, while "path" is where it is downloaded from,
    // so the two differ on purpose: lang/i18n.json on the server ends up as i18n.json on disk. The
    // default v is one above the build, the lowest that gets fetched.
    const Json manifest = {{"files", {{"i18n.json", {{"path", "lang/i18n.json"}, {"bytes", bytes}, {"v", v}}}}}};
    server->reply("GET", "/static/app-content/pelora/manifest.json", CannedReply::raw(QByteArray::fromStdString(manifest.dump())));
    server->reply("GET", "/static/app-content/pelora/lang/i18n.json", CannedReply::raw(body));
  }

private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    // Both variables are set before the first init, so settings and downloads stay inside the
    // temporary folder and the user's own are left alone.
    qputenv("PELORA_SETTINGS_FILE", dir.filePath("settings.ini").toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
  }

  void init() {
    QFile::remove(dir.filePath("settings.ini"));
    QDir(dir.filePath("data")).removeRecursively();
    // A finished refresh answers later calls with its old result. Without this reset the next test
    // would get that count and send no request.
    resetZoruContent();
    i18n::setCatalogSource({});
    server = std::make_unique<TestServer>();
    // Has to follow the creation of the server, because the base address belongs to the new one.
    qputenv("PELORA_SERVER", server->base().toUtf8());
  }

  // An entry is fetched when v is above both the build and the stored version, and min_build, if
  // given, is not above the build. The rows step by one around 501817, so they hold only while
  // that is the build number and must move with it.
  void choosesWhatToFetch_data() {
    QTest::addColumn<QByteArray>("files");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<bool>("fetched");
    // Wraps the entry as the value of "files" under the name f, in text form because the column
    // holds a QByteArray.
    const auto files = [](const Json &e) { return QByteArray::fromStdString(Json{{"f", e}}.dump()); };
    QTest::newRow("v is the build") << files(entry(501817)) << qint64(0) << false;
    QTest::newRow("v one above the build") << files(entry(501818)) << qint64(0) << true;
    QTest::newRow("min_build above the build") << files(entry(501900, 501818)) << qint64(0) << false;
    QTest::newRow("min_build is the build") << files(entry(501900, 501817)) << qint64(0) << true;
    QTest::newRow("stored copy is that version") << files(entry(501900)) << qint64(501900) << false;
    QTest::newRow("stored copy is older") << files(entry(501900)) << qint64(501899) << true;
    QTest::newRow("no v") << files(Json{{"path", "x"}}) << qint64(0) << false;
    QTest::newRow("entry not an object") << files(Json(3)) << qint64(0) << false;
  }
  void choosesWhatToFetch() {
    QFETCH(QByteArray, files);
    QFETCH(qint64, stored);
    QFETCH(bool, fetched);
    const Json manifest = {{"files", Json::parse(files.toStdString())}};
    // A stored value of 0 goes in as a recorded version 0, not as a missing record.
    const auto names = zoruContentToFetch(manifest, {{"f", stored}});
    // No result means the whole manifest was refused; an empty list means nothing needs fetching.
    // Even the rows with a malformed entry must give a list.
    QVERIFY(names);
    QCOMPARE(*names, fetched ? QStringList{"f"} : QStringList{});
  }

  void keepsManifestOrderAndRefusesOddNumbers() {
    // z.json stands before a.json because a type that sorts its keys would swap them.
    const Json ordered = Json::parse(R"({"files":{"z.json":{"v":501900},"a.json":{"v":501900}}})");
    QCOMPARE(*zoruContentToFetch(ordered, {}), (QStringList{"z.json", "a.json"}));
    // "files" in the wrong shape just yields nothing to fetch. A v or min_build of the wrong type
    // refuses the whole manifest, unlike a missing v, which only skips its entry.
    QVERIFY(zoruContentToFetch(Json::parse(R"({"files":[{"v":501900}]})"), {})->isEmpty());
    QVERIFY(!zoruContentToFetch(Json::parse(R"({"files":{"a":{"v":"501900"}}})"), {}));
    QVERIFY(!zoruContentToFetch(Json::parse(R"({"files":{"a":{"v":501900,"min_build":true}}})"), {}));
  }

  // Refused are names that leave the folder, absolute and drive paths, empty parts, Windows device
  // names in any case and with any ending, a trailing dot or space, and characters Windows does
  // not allow. A backslash between folders is accepted but comes out as a slash.
  void acceptsOnlyPlainNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::newRow("plain") << "i18n.json" << "i18n.json";
    QTest::newRow("sub-folder") << "lang/hi.json" << "lang/hi.json";
    QTest::newRow("backslash") << "lang\\hi.json" << "lang/hi.json";
    for (const char *bad : {"../i18n.json", "a/../../x", "/etc/x", "\\x", "C:x.json", "c:\\x", "a//b", "", ".",
                            "con", "NUL.json", "Com1.txt", "lpt9", "x.json.", "x.json ", "a<b", "a|b", "a?b", "a*b",
                            "a\"b", "a\tb"})
      QTest::newRow(qPrintable(QStringLiteral("refused: [%1]").arg(QString::fromUtf8(bad)))) << QString::fromUtf8(bad)
                                                                                             << QString();
    // A test on the first letters alone would take this for "con".
    QTest::newRow("a device name inside a longer one") << "console.json" << "console.json";
  }
  void acceptsOnlyPlainNames() {
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QCOMPARE(zoruContentName(name).value_or(QString()), stored);
  }

  void storesACheckedFile() {
    serveCatalog(kCatalog, kCatalog.size());
    // The result is the number of files stored, not the number listed.
    QCOMPARE(QCoro::waitFor(refreshZoruContent()), 1);
    QCOMPARE(readAll(target()), kCatalog);
    QVERIFY(!QFile::exists(target() + ".part"));
    QCOMPARE(zoruContentVersions().value("i18n.json"), zoruBuild + 1);
    const auto manifest = server->requestsTo("/static/app-content/pelora/manifest.json");
    QCOMPARE(manifest.size(), 1);
    QVERIFY(manifest[0].query.startsWith("t=") && !manifest[0].hasHeader("Cookie"));
  }

  void refusesAFileThatFailsItsChecks_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("sizeError"); // what the manifest's "bytes" adds to the real size
    // A positive sizeError makes the manifest promise more than the server sends. These two rows
    // use a good catalogue, so only the size can fail them; the later rows state the true size, so
    // only the content can.
    QTest::newRow("one byte short") << kCatalog << qint64(1);
    QTest::newRow("one byte long") << kCatalog << qint64(-1);
    QTest::newRow("not JSON") << QByteArray("hello") << qint64(0);
    // The byte c3 opens a two-byte character, but 28 cannot continue one.
    QTest::newRow("not UTF-8") << QByteArray("{\"hi\":{\"a\":\"\xc3\x28\"}}") << qint64(0);
    QTest::newRow("JSON but not a catalogue") << QByteArray("{\"hi\":[1]}") << qint64(0);
    QTest::newRow("a JSON list") << QByteArray("[]") << qint64(0);
  }
  void refusesAFileThatFailsItsChecks() {
    QFETCH(QByteArray, body);
    QFETCH(qint64, sizeError);
    QDir().mkpath(zoruContentDir());
    QFile old(target());
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(kCatalog);
    old.close();
    saveZoruContentVersions({{"i18n.json", zoruBuild + 1}});
    // The offered version, build + 5, is above the stored build + 1, so the file really is fetched
    // and the refusal comes from the checks, not from the version comparison.
    serveCatalog(body, body.size() + sizeError, zoruBuild + 5);
    QCOMPARE(QCoro::waitFor(refreshZoruContent()), 0);
    QCOMPARE(readAll(target()), kCatalog); // the stored copy and its version stay
    QCOMPARE(zoruContentVersions().value("i18n.json"), zoruBuild + 1);
  }

  void oneRefreshPerRun() {
    serveCatalog(kCatalog, kCatalog.size());
    // The second call is made before the first is awaited, and a third follows after both are
    // done. All three report 1, though only the first causes any download.
    auto first = refreshZoruContent();
    auto second = refreshZoruContent();
    QCOMPARE(QCoro::waitFor(std::move(first)), 1);
    QCOMPARE(QCoro::waitFor(std::move(second)), 1);
    QCOMPARE(QCoro::waitFor(refreshZoruContent()), 1);
    QCOMPARE(server->requestsTo("/static/app-content/pelora/manifest.json").size(), 1);
    QCOMPARE(server->requestsTo("/static/app-content/pelora/lang/i18n.json").size(), 1);
  }

  void failedManifestStoresNothing_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("500") << 500 << QByteArray(R"({"files":{}})");
    QTest::newRow("not an object") << 200 << QByteArray("[]");
    QTest::newRow("a v in text") << 200 << QByteArray(R"({"files":{"i18n.json":{"path":"i18n.json","bytes":2,"v":"9"}}})");
  }
  void failedManifestStoresNothing() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    server->reply("GET", "/static/app-content/pelora/manifest.json", CannedReply::raw(body, status));
    QCOMPARE(QCoro::waitFor(refreshZoruContent()), 0);
    // This is the address the "a v in text" row would lead to, so that row shows that a bad number
    // stops the download too.
    QVERIFY(server->requestsTo("/static/app-content/pelora/i18n.json").isEmpty());
    QVERIFY(!settingsStore()->contains("zoru.content.versions"));
  }

  void choosesTheCatalogueAtStart_data() {
    QTest::addColumn<qint64>("version");
    QTest::addColumn<bool>("downloaded");
    QTest::newRow("newer than the build") << zoruBuild + 1 << true;
    QTest::newRow("the build itself") << zoruBuild << false;
    QTest::newRow("older than the build") << zoruBuild - 10 << false;
  }
  void choosesTheCatalogueAtStart() {
    QFETCH(qint64, version);
    QFETCH(bool, downloaded);
    const QString assets = qEnvironmentVariable("PELORA_DATA_DIR") + "/bundle";
    const QByteArray shipped = readAll(i18n::shippedCatalogPath(assets));
    // A wrong data folder would make readAll return nothing, and the comparisons below would then
    // prove nothing.
    QVERIFY(!shipped.isEmpty());
    QDir().mkpath(zoruContentDir());
    QFile file(target());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kCatalog);
    file.close();
    saveZoruContentVersions({{"i18n.json", version}});
    QCOMPARE(zoruContent(assets), downloaded ? kCatalog : shipped);
    QFile::remove(target());
    QCOMPARE(zoruContent(assets), shipped); // recorded but gone: the asset
  }

  void aBrokenDownloadedCatalogueGivesWayToTheShippedOne() {
    const QString assets = qEnvironmentVariable("PELORA_DATA_DIR") + "/bundle";
    settingsStore()->setValue("app_lang", "hi");
    i18n::setCatalogSource([](const QString &) { return QByteArray(R"({"hi":"not a map"})"); });
    i18n::initI18n(assets);
    // Only a difference is checked, so the shipped wording may change. It needs a Hindi text for
    // "Sign in", since the untranslated key is what would show otherwise.
    QVERIFY(i18n::t("Sign in") != QStringLiteral("Sign in"));
    // The same source with a good catalogue is used, which shows that the fallback above came from
    // the broken content.
    i18n::setCatalogSource([](const QString &) { return kCatalog; });
    i18n::initI18n(assets);
    QCOMPARE(i18n::t("Sign in"), QStringLiteral("साइन इन"));
    i18n::setCatalogSource({});
    // init clears the source but does not set the language, so Hindi has to be undone here.
    i18n::setLang("en");
  }
};

QTEST_MAIN(TestContent)
#include "tst_content.moc"
