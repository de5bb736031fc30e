// Self-update: the apply script's text, archive names and checks, offers, the pending-update
// rules at start, starting the script, the install on exit and the download.
#include "suite_stand_in.h"
#include "settings_store.h"
#include "test_server.h"
#include "update_archive.h"
#include "update_download.h"
#include "update_script.h"
#include "zoru_registry.h"
#include "zoru_update.h"
#include "nav.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

namespace {

// Gives 64 hex digits in lower case, the form the tests put into offers and markers.
QString digestOf(const QByteArray &bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The arguments are taken by value because a coroutine keeps its parameters in its own frame,
// whereas references could outlive what they point to once it suspends.
QCoro::Task<std::optional<QString>> downloadOrNothing(ZoruUpdate offer, DownloadProgress progress, DownloadLimits limits) {
  try {
    co_return co_await downloadZoruUpdate(std::move(offer), std::move(progress), limits);
  } catch (const DownloadError &) {
    co_return std::nullopt;
  }
}

// The archive's path, or nothing when the download failed. The failure is caught inside a
// coroutine: an exception that reaches waitFor never ends its event loop.
std::optional<QString> fetchArchive(ZoruUpdate offer, DownloadProgress progress = {}, DownloadLimits limits = {}) {
  return QCoro::waitFor(downloadOrNothing(std::move(offer), std::move(progress), limits));
}

// The length of 26 takes in the 25 characters and their closing zero, so the whole is 10,400
// bytes. It begins with the signature of a zip entry but cannot be unpacked, which is enough here,
// since the tests check size and digest and no script is really run.
const QByteArray kArchive = QByteArray("PK\x03\x04 pelora build 501900 ", 26).repeated(400);

} // namespace

class TestUpdate : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<StandInSystem> system_;

  QString updates() const { return dir_.filePath("temp/zoru_updates"); }
  // Returns the path of the written file, ready to be passed on as an archive. An existing file of
  // that name is overwritten.
  QString putArchive(const QString &name, const QByteArray &bytes = kArchive) {
    QDir().mkpath(updates());
    QFile file(updates() + "/" + name);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
  }
  // Builds the same JSON that a finished download leaves under zoru.update.ready, so a test can
  // begin with an update already pending.
  QString marker(int build, const QString &path, const QString &digest) {
    return QString::fromStdString(
        nlohmann::json{{"build", build}, {"path", path.toStdString()}, {"sha256", digest.toStdString()}}.dump());
  }

  // A registry offering this app at build 501900, its archive served by `server`.
  void offerFrom(TestServer &server) {
    const nlohmann::json own{{"id", "pelora"},
                             {"name", "VELUNA Pelora"},
                             {"emoji", "🗣️"},
                             {"web", "pelora-app"},
                             {"windows",
                              {{"build", 501900},
                               {"zip", (server.base() + "/u/pelora-501900.zip").toStdString()},
                               {"size", kArchive.size()},
                               {"sha256", digestOf(kArchive).toStdString()}}}};
    // A registry with a single app is rejected as broken, so a second app is needed for the offer
    // to be read at all.
    const nlohmann::json chat{{"id", "tavrek"}, {"name", "VELUNA Tavrek"}, {"web", "tavrek-app"}};
    server.replyJson("GET", "/static/zoru-apps.json", {{"apps", {own, chat}}});
    server.reply("GET", "/u/pelora-501900.zip", CannedReply::raw(kArchive, 200, "application/zip"));
  }
  // The apps button's stand-in: an item in a window, as the check and the exit hook need.
  struct Button {
    // The window is declared before the item so that it is destroyed after it, as members go in
    // reverse order.
    QQuickWindow window;
    QQuickItem item;
    // Parenting the item to the content item is what gives it a window.
    Button() { item.setParentItem(window.contentItem()); }
  };

private slots:
  void initTestCase() { qputenv("PELORA_SETTINGS_FILE", dir_.filePath("settings.ini").toUtf8()); }
  void init() {
    // A registry fetched by an earlier test would otherwise be reused, and its offer with it.
    resetZoruRegistry();
    system_ = std::make_unique<StandInSystem>();
    system_->temp = dir_.filePath("temp");
    QDir(dir_.filePath("temp")).removeRecursively();
    settingsStore()->clear();
    // The check works once per run, so without this reset every start-up test after the first
    // would find nothing happening.
    ZoruUpdates::instance()->resetRun();
  }
  void cleanup() { system_.reset(); }

  void quoting_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("spaces") << "C:\\Program Files\\VELUNA" << "'C:\\Program Files\\VELUNA'";
    QTest::newRow("apostrophe") << "C:\\Users\\O'Neil" << "'C:\\Users\\O''Neil'";
    // PowerShell accepts the typographic single quotes as string delimiters too, so each of them
    // has to be doubled just like the plain apostrophe.
    QTest::newRow("left single mark") << QString::fromUtf8("C:\\a‘b") << QString::fromUtf8("'C:\\a‘‘b'");
    QTest::newRow("right single mark") << QString::fromUtf8("C:\\a’b") << QString::fromUtf8("'C:\\a’’b'");
    QTest::newRow("low-9 mark") << QString::fromUtf8("C:\\a‚b") << QString::fromUtf8("'C:\\a‚‚b'");
    QTest::newRow("reversed-9 mark") << QString::fromUtf8("C:\\a‛b") << QString::fromUtf8("'C:\\a‛‛b'");
    // Five marks become ten, and the enclosing pair makes twelve characters.
    QTest::newRow("all five") << QString::fromUtf8("'‘’‚‛") << QString::fromUtf8("'''‘‘’’‚‚‛‛'");
    // Dollar and backtick have no meaning inside single quotes, so they must stay as they are.
    QTest::newRow("non-ASCII, dollar, backtick") << QString::fromUtf8("C:\\उपयोगकर्ता\\$env:x`y")
                                                 << QString::fromUtf8("'C:\\उपयोगकर्ता\\$env:x`y'");
    QTest::newRow("double quote stays") << "C:\\a\"b" << "'C:\\a\"b'";
  }
  void quoting() {
    QFETCH(QString, path);
    QFETCH(QString, quoted);
    QCOMPARE(powerShellQuoted(path), quoted);
  }

  void scriptText() {
    const QString text = zoruApplyScript("C:\\Program Files\\VELUNA Pelora", "C:\\Program Files\\VELUNA Pelora\\pelora_desktop.exe",
                                         4242, true, "C:\\Temp\\zoru_updates\\unpacked_pelora",
                                         QString::fromUtf8("C:\\Temp\\O’Neil\\zoru_updates\\pelora-501900.zip"));
    QVERIFY(text.endsWith("\r\n"));
    // Finds a line feed with no carriage return before it, so one line ended the Unix way would be
    // noticed.
    QVERIFY(!text.contains(QRegularExpression("[^\r]\n")));
    const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
    // All paths are assigned on this first line. The mark in O’Neil is doubled, which shows that
    // paths are quoted here and not pasted in raw.
    QCOMPARE(lines[0], QString::fromUtf8("$zip = 'C:\\Temp\\O’’Neil\\zoru_updates\\pelora-501900.zip'; "
                                         "$work = 'C:\\Temp\\zoru_updates\\unpacked_pelora'; "
                                         "$dest = 'C:\\Program Files\\VELUNA Pelora'; "
                                         "$exe = 'C:\\Program Files\\VELUNA Pelora\\pelora_desktop.exe'"));
    // The running program has to end before its files can be replaced. The process may be gone
    // already, so an error from the wait is ignored.
    QCOMPARE(lines[1], "Wait-Process -Id 4242 -Timeout 120 -ErrorAction SilentlyContinue");
    QCOMPARE(lines[2], "Start-Sleep -Milliseconds 700");
    QCOMPARE(lines[3], "try {");
    // With -LiteralPath, brackets in a path are not read as wildcards. Stop turns a failed
    // unpacking into an error that reaches the catch block.
    QVERIFY(lines.contains("  Expand-Archive -LiteralPath $zip -DestinationPath $work -Force -ErrorAction Stop"));
    QVERIFY(lines.contains("  robocopy $src.FullName $dest /E /R:5 /W:1 /NFL /NDL /NJH /NJS /NP | Out-Null"));
    // Robocopy uses exit codes below 8 for success, for example 1 when files were copied, so a
    // test for non-zero would report good copies as failed.
    QVERIFY(lines.contains("  if ($LASTEXITCODE -ge 8) { throw \"copy failed (robocopy $LASTEXITCODE)\" }"));
    QVERIFY(lines.contains("  if (-not $src) { throw 'empty update' }"));
    QVERIFY(lines.contains("} catch {"));
    // The restart stands after the catch block, so the program comes back even when the update
    // failed.
    QCOMPARE(lines.last(), "Start-Process -FilePath $exe");
    // Each path is used only through its variable after the first line.
    for (int i = 1; i < lines.size(); ++i)
      QVERIFY2(!lines[i].contains("C:\\"), qPrintable(lines[i]));
    // Without a restart the script ends with the brace that closes the catch block.
    const QString quiet = zoruApplyScript("D", "E", 1, false, "W", "Z");
    QVERIFY(!quiet.contains("Start-Process"));
    QCOMPARE(quiet.split("\r\n", Qt::SkipEmptyParts).last(), "}");
  }

  void archiveNames_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name"); // empty: refused
    QTest::newRow("plain") << "https://cdn.example/u/pelora-501900.zip" << "pelora-501900.zip";
    // Only the path of the address gives the name, so a signature in the query does not end up in
    // it.
    QTest::newRow("query ignored") << "https://cdn.example/u/pelora-501900.zip?sig=1" << "pelora-501900.zip";
    QTest::newRow("encoded blank") << "https://cdn.example/u/pelora%20new.zip" << "pelora new.zip";
    QTest::newRow("capital extension") << "https://cdn.example/u/PELORA.ZIP" << "PELORA.ZIP";
    QTest::newRow("not a zip") << "https://cdn.example/u/pelora-501900.exe" << "";
    // The name is judged after decoding: %5C is a backslash, which Windows takes as a folder
    // separator, so this name would lead out of the updates folder.
    QTest::newRow("encoded backslash") << "https://cdn.example/u/a%5C..%5Cpelora.zip" << "";
    QTest::newRow("encoded slash") << "https://cdn.example/u/..%2F..%2Fpelora.zip" << "";
    QTest::newRow("dot dot") << "https://cdn.example/u/.." << "";
    QTest::newRow("ends in slash") << "https://cdn.example/u/" << "";
    QTest::newRow("colon") << "https://cdn.example/u/c%3Apelora.zip" << "";
    // Windows reserves CON as a device name even when an extension follows.
    QTest::newRow("device name") << "https://cdn.example/u/CON.zip" << "";
    QTest::newRow("only the extension") << "https://cdn.example/u/.zip" << "";
  }
  void archiveNames() {
    QFETCH(QString, address);
    QFETCH(QString, name);
    QCOMPARE(archiveNameOf(address).value_or(QString()), name);
  }

  void verification_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("digest");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("good");
    QTest::newRow("good") << kArchive << digestOf(kArchive) << qint64(kArchive.size()) << true;
    // Hex digits match in either case. A size of 0 means that none was given, so the length is not
    // compared.
    QTest::newRow("good, digest in capitals") << kArchive << digestOf(kArchive).toUpper() << qint64(0) << true;
    QTest::newRow("wrong digest") << kArchive << digestOf("other") << qint64(0) << false;
    QTest::newRow("wrong size") << kArchive << digestOf(kArchive) << qint64(kArchive.size() + 1) << false;
    // No size is given, so the digest alone has to notice the missing byte.
    QTest::newRow("truncated") << kArchive.left(kArchive.size() - 1) << digestOf(kArchive) << qint64(0) << false;
    // Without a digest nothing can be verified, and the archive is refused instead of let through.
    QTest::newRow("no digest") << kArchive << QString() << qint64(0) << false;
    QTest::newRow("short digest") << kArchive << digestOf(kArchive).left(63) << qint64(0) << false;
  }
  void verification() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, digest);
    QFETCH(qint64, size);
    QFETCH(bool, good);
    QCOMPARE(verifyArchive(putArchive("pelora-1.zip", bytes), digest, size), good);
  }

  void offers_data() {
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<int>("build"); // 0: no offer
    // Together with the next row this fixes the limit: an equal build is no offer, and one higher
    // is.
    QTest::newRow("same build") << QByteArray(R"({"build": 501817, "zip": "cdn.example/p.zip"})") << 0;
    QTest::newRow("one newer") << QByteArray(R"({"build": 501818, "zip": "cdn.example/p.zip"})") << 501818;
    QTest::newRow("no zip") << QByteArray(R"({"build": 501900})") << 0;
    QTest::newRow("empty zip") << QByteArray(R"({"build": 501900, "zip": ""})") << 0;
    // The build has to be a whole JSON number. Text is not converted, and a fraction is not
    // rounded down.
    QTest::newRow("build as text") << QByteArray(R"({"build": "501900", "zip": "cdn.example/p.zip"})") << 0;
    QTest::newRow("build with a fraction") << QByteArray(R"({"build": 501900.5, "zip": "cdn.example/p.zip"})") << 0;
    QTest::newRow("no build") << QByteArray(R"({"zip": "cdn.example/p.zip"})") << 0;
  }
  void offers() {
    QFETCH(QByteArray, entry);
    QFETCH(int, build);
    ZoruApp app = ZoruApp::fromJson({{"id", "pelora"}, {"name", "VELUNA Pelora"}});
    app.windows = nlohmann::json::parse(entry.toStdString());
    const auto offer = zoruOffer(app, zoruBuild);
    // No offer is turned into 0 so that one column can describe both outcomes.
    QCOMPARE(offer ? offer->build : 0, build);
    if (offer) {
      QVERIFY(offer->isSelf());
      // The entries name no size, which reads as 0, the value that skips the length check in
      // verifyArchive().
      QCOMPARE(offer->size, qint64(0));
      QVERIFY(!offer->install);
    }
  }

  void buildDate() {
    // Builds count minutes from the start of 2026 in UTC. 501817 minutes are 348 days and 697
    // minutes, which is 11:37 UTC on 15 December and 17:07 the same day in India.
    QCOMPARE(zoruBuildDate(501817), QStringLiteral("15-12-2026"));
    QCOMPARE(zoruBuildDate(0), QStringLiteral("01-01-2026"));
    // 1110 minutes are 18 hours 30. India is 5 hours 30 ahead, so the date moves on to the next
    // day.
    QCOMPARE(zoruBuildDate(1110), QStringLiteral("02-01-2026")); // 18:30 UTC is midnight in India
  }

  void pendingRules_data() {
    QTest::addColumn<int>("build");
    QTest::addColumn<QString>("where"); // "ours", "missing", "outside", "not zip"
    QTest::addColumn<bool>("rightDigest");
    QTest::addColumn<int>("tried");
    QTest::addColumn<int>("step");
    QTest::newRow("newer, verified") << 501900 << "ours" << true << 0 << int(PendingStep::Apply);
    // Keep means that the start does not try this build a second time but leaves the update
    // pending.
    QTest::newRow("tried already") << 501900 << "ours" << true << 501900 << int(PendingStep::Keep);
    // Only a try of the same build holds it back. 501850 was another build, so 501900 gets its own
    // attempt.
    QTest::newRow("an older try") << 501900 << "ours" << true << 501850 << int(PendingStep::Apply);
    QTest::newRow("not newer") << 501817 << "ours" << true << 0 << int(PendingStep::Drop);
    QTest::newRow("file gone") << 501900 << "missing" << true << 0 << int(PendingStep::Drop);
    QTest::newRow("wrong digest") << 501900 << "ours" << false << 0 << int(PendingStep::Drop);
    QTest::newRow("outside the updates folder") << 501900 << "outside" << true << 0 << int(PendingStep::Drop);
    QTest::newRow("climbs out with ..") << 501900 << "climbs" << true << 0 << int(PendingStep::Drop);
    QTest::newRow("not an archive") << 501900 << "not zip" << true << 0 << int(PendingStep::Drop);
  }
  void pendingRules() {
    QFETCH(int, build);
    QFETCH(QString, where);
    QFETCH(bool, rightDigest);
    QFETCH(int, tried);
    QFETCH(int, step);
    // A good archive is always in place, so the "missing" case fails because of the path in the
    // marker and not because the folder is empty.
    QString path = putArchive("pelora-501900.zip");
    if (where == "missing")
      path = updates() + "/pelora-501800.zip";
    // The copy has the right bytes and digest, which leaves its place outside the folder as the
    // reason to drop it.
    if (where == "outside") {
      path = dir_.filePath("temp/pelora-501900.zip");
      QFile::copy(updates() + "/pelora-501900.zip", path);
    }
    // As text this path begins with the updates folder, yet it resolves to one level above, so
    // comparing beginnings would not be enough.
    if (where == "climbs")
      path = updates() + "/../pelora-501900.zip";
    if (where == "not zip")
      path = putArchive("pelora-501900.exe");
    const PendingUpdate pending = pendingZoruUpdate(marker(build, path, rightDigest ? digestOf(kArchive) : digestOf("x")), tried);
    QCOMPARE(int(pending.step), step);
  }

  void unreadableMarkerIsDropped() {
    QCOMPARE(int(pendingZoruUpdate("not json", 0).step), int(PendingStep::Drop));
    // This marker parses but has no build, path or digest.
    QCOMPARE(int(pendingZoruUpdate("{}", 0).step), int(PendingStep::Drop));
  }

  void applyWritesTheScriptAndStartsPowerShell() {
    const QString archive = putArchive("pelora-501900.zip");
    QVERIFY(applyZoruUpdate(archive, 501900, digestOf(kArchive), true));
    QCOMPARE(system_->started.size(), 1);
    const StartedProcess &run = system_->started.first();
    // The separators go through the same conversion as in the other expected paths, because
    // toNativeSeparators() changes them only on Windows.
    QCOMPARE(run.program, QDir::toNativeSeparators("C:\\Windows\\System32/WindowsPowerShell/v1.0/powershell.exe"));
    QCOMPARE(run.workingFolder, QStringLiteral("C:\\Windows\\System32"));
    const QString script = QDir::toNativeSeparators(updates() + "/pelora_apply.ps1");
    QCOMPARE(run.arguments, (QStringList{"-NoProfile", "-ExecutionPolicy", "Bypass", "-WindowStyle", "Hidden", "-File", script}));
    QFile file(updates() + "/pelora_apply.ps1");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Windows PowerShell reads a script without a byte order mark in the system's code page, which
    // would spoil paths with non-ASCII letters.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF$zip = '"));
    QVERIFY(bytes.contains("Wait-Process -Id 4242 "));
    QVERIFY(bytes.contains("Start-Process -FilePath $exe"));
    // The try is recorded under its build number, which later makes the pending rules answer Keep
    // for this build.
    QCOMPARE(settingsStore()->value("zoru.update.tried").toInt(), 501900);
    QCOMPARE(system_->exits, QList<int>{0});
  }

  void applyWithoutRelaunchDoesNotEnd() {
    const QString archive = putArchive("pelora-501900.zip");
    QVERIFY(applyZoruUpdate(archive, 501900, digestOf(kArchive), false));
    QCOMPARE(system_->started.size(), 1);
    // Without a restart the caller is left running, as the update waits for the program to close
    // by itself.
    QVERIFY(system_->exits.isEmpty());
  }

  void aProcessThatDidNotStartDoesNotEndTheProgram() {
    system_->starts = false;
    QVERIFY(!applyZoruUpdate(putArchive("pelora-501900.zip"), 501900, digestOf(kArchive), true));
    QVERIFY(system_->exits.isEmpty());
  }

  void aMismatchStartsNothingAndDeletesTheArchive() {
    const QString archive = putArchive("pelora-501900.zip");
    // The marker is stored first so that its removal can be seen. Had it stayed, it would point to
    // a deleted archive.
    settingsStore()->setValue("zoru.update.ready", marker(501900, archive, digestOf("x")));
    QVERIFY(!applyZoruUpdate(archive, 501900, digestOf("x"), true));
    QVERIFY(system_->started.isEmpty());
    QVERIFY(system_->exits.isEmpty());
    QVERIFY(!QFile::exists(archive));
    QVERIFY(!settingsStore()->contains("zoru.update.ready"));
    // No script was started, so the build does not count as tried and a correct download of it can
    // still be installed.
    QVERIFY(!settingsStore()->contains("zoru.update.tried"));
  }

  void closingTheWindowInstallsWithoutRestart() {
    const QString archive = putArchive("pelora-501900.zip");
    // A plain QObject is enough as the window, because the install is set off by its destruction.
    auto *window = new QObject;
    ZoruUpdates::instance()->installOnExit(window, archive, 501900, digestOf(kArchive));
    // Armed again for the same window: still one install.
    ZoruUpdates::instance()->installOnExit(window, archive, 501900, digestOf(kArchive));
    // Arming the hook must not start anything by itself.
    QVERIFY(system_->started.isEmpty());
    delete window;
    QCOMPARE(system_->started.size(), 1);
    QVERIFY(system_->exits.isEmpty());
    QFile file(updates() + "/pelora_apply.ps1");
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The user closed the program, so the script must not open it again.
    QVERIFY(!file.readAll().contains("Start-Process"));
  }

  void theStartUpCheckDownloadsAndOffersARestart() {
    TestServer server;
    offerFrom(server);
    qputenv("PELORA_SERVER", server.base().toUtf8());
    auto button = std::make_unique<Button>();
    QSignalSpy snacks(Nav::instance(), &Nav::snackActionRequested);
    QCoro::waitFor(zoruCheckForUpdates(&button->item));
    QCOMPARE(ZoruUpdates::instance()->count(), 1);
    const QString archive = updates() + "/pelora-501900.zip";
    // Checks the file on disk itself, because the marker tested next only repeats what the offer
    // said.
    QVERIFY(verifyArchive(archive, digestOf(kArchive), kArchive.size()));
    const auto marker = nlohmann::json::parse(settingsStore()->value("zoru.update.ready").toString().toStdString());
    QCOMPARE(marker["build"].get<int>(), 501900);
    QCOMPARE(QString::fromStdString(marker["path"].get<std::string>()), archive);
    QCOMPARE(QString::fromStdString(marker["sha256"].get<std::string>()), digestOf(kArchive));
    QVERIFY(ZoruUpdates::instance()->exitHookArmed());
    QCOMPARE(snacks.size(), 1);
    QCOMPARE(snacks[0][1].toString(), QStringLiteral("Update downloaded — it installs when you close the app."));
    QCOMPARE(snacks[0][2].toString(), QStringLiteral("Restart now"));
    QCOMPARE(snacks[0][3].toInt(), 12000);
    // Downloading and offering the restart must not install anything yet.
    QVERIFY(system_->started.isEmpty());

    // A second check in the same run does nothing.
    server.clearRequests();
    // The requests were cleared just before, so an empty list proves that not even the registry
    // was fetched again.
    QCoro::waitFor(zoruCheckForUpdates(&button->item));
    QVERIFY(server.requests().isEmpty());
    QCOMPARE(snacks.size(), 1);

    // "Restart now" starts the script with a restart and ends the program.
    Nav::instance()->snackActionTaken(snacks[0][0].toInt());
    // The first signal argument is the id of the message. Handing it back plays the part of the
    // user pressing the button.
    QCOMPARE(system_->started.size(), 1);
    QCOMPARE(system_->exits, QList<int>{0});
    QFile script(updates() + "/pelora_apply.ps1");
    QVERIFY(script.open(QIODevice::ReadOnly));
    QVERIFY(script.readAll().contains("Start-Process -FilePath $exe"));
  }

  void aPendingUpdateInstallsAtStart_data() {
    QTest::addColumn<int>("tried");
    QTest::addColumn<bool>("installs");
    QTest::newRow("not tried yet") << 0 << true;
    QTest::newRow("tried for this build") << 501900 << false;
  }
  void aPendingUpdateInstallsAtStart() {
    QFETCH(int, tried);
    QFETCH(bool, installs);
    // With no offer to be had from the server, whatever starts below comes from the stored marker.
    TestServer server; // no registry: no offer
    qputenv("PELORA_SERVER", server.base().toUtf8());
    const QString archive = putArchive("pelora-501900.zip");
    settingsStore()->setValue("zoru.update.ready", marker(501900, archive, digestOf(kArchive)));
    // With 0 the pending build 501900 counts as untried and is installed. With 501900 it was tried
    // before, so the start leaves it for the exit.
    settingsStore()->setValue("zoru.update.tried", tried);
    auto button = std::make_unique<Button>();
    QSignalSpy toasts(Nav::instance(), &Nav::toastRequested);
    QCoro::waitFor(zoruCheckForUpdates(&button->item));
    QCOMPARE(system_->started.size(), installs ? 1 : 0);
    QCOMPARE(system_->exits, installs ? QList<int>{0} : QList<int>{});
    QCOMPARE(toasts.size(), installs ? 1 : 0);
    if (installs)
      QCOMPARE(toasts[0][0].toString(), QStringLiteral("Updating to the new version…"));
    // The marker stays either way: a failed install is tried again on exit.
    QVERIFY(settingsStore()->contains("zoru.update.ready"));
    // Installing records the build, while the other row keeps the value it began with.
    QCOMPARE(settingsStore()->value("zoru.update.tried").toInt(), installs ? 501900 : tried);
  }

  void download() {
    TestServer server;
    server.reply("GET", "/u/pelora-501900.zip", CannedReply::raw(kArchive, 200, "application/zip"));
    // These are leftovers of an earlier update. A new download clears the old archive and its log
    // but must leave the script alone.
    putArchive("pelora-501000.zip");
    putArchive("pelora-501000.zip.log");
    putArchive("pelora_apply.ps1");
    ZoruUpdate offer{.app = {}, .build = 501900, .size = kArchive.size(), .zip = server.base() + "/u/pelora-501900.zip",
                     .install = false, .sha256 = digestOf(kArchive)};
    QList<double> progress;
    const QString path = fetchArchive(offer, [&progress](double p) { progress << p; }).value_or(QString());
    QCOMPARE(path, updates() + "/pelora-501900.zip");
    QVERIFY(verifyArchive(path, offer.sha256, offer.size));
    QVERIFY(!progress.isEmpty());
    // The last report has to be exactly 1.0, so that a progress display ends full.
    QCOMPARE(progress.last(), 1.0);
    QVERIFY(!QFile::exists(updates() + "/pelora-501000.zip"));
    QVERIFY(!QFile::exists(updates() + "/pelora-501000.zip.log"));
    QVERIFY(QFile::exists(updates() + "/pelora_apply.ps1"));
    // No partial file may remain beside the finished archive.
    QVERIFY(!QFile::exists(path + ".part"));
    // Present with the right size and digest: no second request.
    server.clearRequests();
    // The existing file is accepted by size and digest, so the same path comes back although the
    // server is not asked.
    QCOMPARE(fetchArchive(offer).value_or(QString()), path);
    QVERIFY(server.requests().isEmpty());
  }

  void downloadFailures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<qint64>("size");
    // The body is the right archive, so only the status can make this row fail.
    QTest::newRow("not found") << 404 << kArchive << qint64(0);
    // The size is 0 and not compared, which leaves the digest to find the wrong content.
    QTest::newRow("wrong digest") << 200 << QByteArray("something else") << qint64(0);
    // The first 100 bytes are served while the offer states the full size.
    QTest::newRow("short") << 200 << kArchive.left(100) << qint64(kArchive.size());
  }
  void downloadFailures() {
    QFETCH(int, status);
    QFETCH(QByteArray, served);
    QFETCH(qint64, size);
    TestServer server;
    server.reply("GET", "/u/pelora-501900.zip", CannedReply::raw(served, status, "application/zip"));
    ZoruUpdate offer{.app = {}, .build = 501900, .size = size, .zip = server.base() + "/u/pelora-501900.zip",
                     .install = false, .sha256 = digestOf(kArchive)};
    QVERIFY(!fetchArchive(offer));
    // A failed download must leave nothing under the final name, where a later run would look for
    // a finished archive.
    QVERIFY(!QFile::exists(updates() + "/pelora-501900.zip"));
  }

  void aSilentServerFailsTheDownload() {
    TestServer server;
    CannedReply never;
    // The request is accepted but never answered, so only a time limit can end the download.
    never.never = true;
    server.reply("GET", "/u/pelora-501900.zip", never);
    ZoruUpdate offer{.app = {}, .build = 501900, .size = 0, .zip = server.base() + "/u/pelora-501900.zip",
                     .install = false, .sha256 = digestOf(kArchive)};
    // Both limits are cut to 300 milliseconds to keep the test short.
    QVERIFY(!fetchArchive(offer, {}, DownloadLimits{std::chrono::milliseconds(300), std::chrono::milliseconds(300)}));
  }

  void anUnsafeNameIsNeverFetched() {
    TestServer server;
    // %5C decodes to a backslash, so the name would be ..\pelora.zip. It is refused before a
    // request goes out, which the empty request list confirms.
    ZoruUpdate offer{.app = {}, .build = 501900, .size = 0, .zip = server.base() + "/u/..%5Cpelora.zip",
                     .install = false, .sha256 = digestOf(kArchive)};
    QVERIFY(!fetchArchive(offer));
    QVERIFY(server.requests().isEmpty());
  }
};

// The generated file included below holds the meta-object code for the class above. A Q_OBJECT
// class defined in a .cpp file needs it there, or the program does not link.
QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
