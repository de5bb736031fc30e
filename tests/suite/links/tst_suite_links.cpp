// The shared profile file (round trip, other apps' keys, atomic writes, no APPDATA), the web
// addresses of other suite apps, and the shared-file kinds.
#include "suite_stand_in.h"
#include "zoru_link.h"
#include "zoru_profile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {

// An unreadable file gives a null value. Broken text gives a discarded one, because the parse call
// has exceptions switched off. Neither is an object, so the is_object() check in the round trip
// test catches both. The ordered type keeps keys as the file has them, which the key order check
// there needs.
nlohmann::ordered_json readJson(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return nlohmann::ordered_json::parse(file.readAll().toStdString(), nullptr, false);
}

// Parent folders are made first because init() removes the whole roaming folder and QFile creates
// no folders itself.
void writeText(const QString &path, const QByteArray &text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text);
}

// A value of the written file as text; anything but a string shows as its JSON form.
QString textOf(const nlohmann::ordered_json &value) {
  // dump() would put quotes around a string, so "Asha" is taken as it is, while a number such as 7
  // goes through dump() and gives 7.
  return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// The marker for a missing key differs from an empty value, so a test can tell a key that was left
// out from one stored blank.
QString valueOf(const ProfileDetails &details, const QString &key) {
  for (const auto &[name, value] : details)
    if (name == key)
      return value;
  return QStringLiteral("<absent>");
}

} // namespace

class TestSuiteLinks : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // StandInSystem registers itself when built and unregisters when destroyed, so the lifetime of
  // this object decides which system the suite code sees.
  std::unique_ptr<StandInSystem> system_;
  QString profile() const { return dir_.filePath("roaming/VELUNA/profile.json"); }

private slots:
  void init() {
    system_ = std::make_unique<StandInSystem>();
    system_->variables["APPDATA"] = dir_.filePath("roaming");
    QDir(dir_.filePath("roaming")).removeRecursively();
  }
  void cleanup() { system_.reset(); }

  void profileFileIsUnderAppData() {
    QCOMPARE(zoruProfilePath().value_or(QString()), profile());
    system_->variables.remove("APPDATA");
    QVERIFY(!zoruProfilePath());
  }

  void shareThenLoadRoundTrip() {
    // Out of order on purpose, with a padded number, a blank name and an email. The email is left
    // out of the file even though it has a value.
    const ProfileDetails details{{"mobile", " 98450 12345 "}, {"name", "   "}, {"email", "a@b.in"},
                                 {"facing", "North-east"}, {"dob", "1990-04-12"}};
    const int others = shareZoruProfile(details);
    // The result counts the other apps, so this one is taken off: a list of 22 gives 21.
    QCOMPARE(others, int(zoruApps().size()) - 1);
    const auto written = readJson(profile());
    QVERIFY(written.is_object());
    QStringList keys;
    for (const auto &[key, value] : written.items())
      keys << QString::fromStdString(key);
    // Shared keys in their fixed order, blanks and unknown keys left out, then the stamp.
    QCOMPARE(keys, (QStringList{"dob", "mobile", "facing", "_at", "_by"}));
    // Blanks at both ends are trimmed, and the one inside the number stays.
    QCOMPARE(textOf(written["mobile"]), QStringLiteral("98450 12345"));
    QCOMPARE(textOf(written["_by"]), QStringLiteral("pelora"));
    QVERIFY(written["_at"].is_string());
    const ProfileDetails loaded = loadZoruProfile();
    QCOMPARE(valueOf(loaded, "mobile"), QStringLiteral("98450 12345"));
    QCOMPARE(valueOf(loaded, "name"), QStringLiteral("<absent>"));
  }

  void keepsKeysOtherAppsWrote() {
    // This share passes neither email nor gst, so both must survive from the file, while name, _by
    // and _at are replaced.
    writeText(profile(), R"({"name":"Asha","email":"asha@mail.in","gst":"29ABCDE","_by":"kavro","_at":"1"})");
    QVERIFY(shareZoruProfile({{"name", "Asha Rao"}, {"mobile", "9845012345"}}) >= 0);
    const auto written = readJson(profile());
    QCOMPARE(textOf(written["name"]), QStringLiteral("Asha Rao"));
    QCOMPARE(textOf(written["email"]), QStringLiteral("asha@mail.in"));
    QCOMPARE(textOf(written["gst"]), QStringLiteral("29ABCDE"));
    QCOMPARE(textOf(written["_by"]), QStringLiteral("pelora"));
    // The new stamp cannot be predicted, so the test asks only that the old one is gone.
    QVERIFY(written["_at"] != "1");
  }

  void numbersAndOrderAreReadAsTheFileHasThem() {
    // The mobile number has no quotes and is larger than a 32-bit integer can hold, so a narrow
    // conversion would show up as wrong digits.
    writeText(profile(), R"({"mobile": 9845012345, "name": "Ravi", "plot_l": 40.5, "vip": true})");
    const ProfileDetails loaded = loadZoruProfile();
    QCOMPARE(loaded.size(), size_t(4));
    QCOMPARE(loaded[0], std::make_pair(QStringLiteral("mobile"), QStringLiteral("9845012345")));
    QCOMPARE(loaded[1].first, QStringLiteral("name"));
    QCOMPARE(valueOf(loaded, "plot_l"), QStringLiteral("40.5"));
    QCOMPARE(valueOf(loaded, "vip"), QStringLiteral("true"));
  }

  void brokenFilesReadAsEmpty_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("half written") << QByteArray(R"({"name":"Asha","mob)");
    // This row is valid JSON but not an object, so a successful parse alone is not enough to
    // accept a file.
    QTest::newRow("a list") << QByteArray(R"(["name"])");
    QTest::newRow("not json") << QByteArray("name=Asha");
  }
  void brokenFilesReadAsEmpty() {
    QFETCH(QByteArray, text);
    writeText(profile(), text);
    QVERIFY(loadZoruProfile().empty());
    // Sharing still works over a broken file.
    QVERIFY(shareZoruProfile({{"name", "Asha"}}) >= 0);
    // readJson() parses the whole file, so any broken text left around the new object would fail
    // here.
    QCOMPARE(textOf(readJson(profile())["name"]), QStringLiteral("Asha"));
  }

  void noAppDataIsNoConnection() {
    system_->variables.remove("APPDATA");
    // Without APPDATA there is no path to write to, and the call answers 0 apps instead of
    // failing.
    QCOMPARE(shareZoruProfile({{"name", "Asha"}}), 0);
    QVERIFY(loadZoruProfile().empty());
  }

  void aCrashMidWriteLeavesTheOldFile() {
    shareZoruProfile({{"name", "Asha"}, {"mobile", "9845012345"}});
    // The exact bytes are kept, stamp included, so even a rewrite with the same details could be
    // noticed.
    const QByteArray before = [this] {
      QFile file(profile());
      file.open(QIODevice::ReadOnly);
      return file.readAll();
    }();
    {
      // The writer's own way: a temporary file that only a finished write renames over the file.
      QSaveFile interrupted(profile());
      QVERIFY(interrupted.open(QIODevice::WriteOnly));
      // Half an object: had it reached the profile, both checks below would fail. The block ends
      // before they run, so that the QSaveFile destructor has already dropped its uncommitted
      // temporary file.
      interrupted.write(R"({"name":"Ravi","mob)");
      // gone without commit, as when the program dies here
    }
    QFile after(profile());
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
    QCOMPARE(valueOf(loadZoruProfile(), "name"), QStringLiteral("Asha"));
  }

  void atomicWriteFailureKeepsTheOldFile() {
    // This creates the VELUNA folder but not the "missing" one below it, so the atomic write has
    // to report false.
    writeText(profile(), R"({"name":"Asha"})");
    // A folder where the temporary file cannot be made.
    QVERIFY(!writeFileAtomically(dir_.filePath("roaming/VELUNA/missing/profile.json"), "{}"));
    QCOMPARE(textOf(readJson(profile())["name"]), QStringLiteral("Asha"));
  }

  void appAddress_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("params"); // key, value, key, value …
    QTest::addColumn<QString>("query");
    QTest::newRow("home") << "home" << QStringList{} << "do=home&from=pelora";
    QTest::newRow("chat with a plain name") << "chat" << QStringList{"with", "asha"} << "do=chat&with=asha&from=pelora";
    // A blank must become %20 and the ampersand %26, or the name would be cut at the ampersand and
    // the rest read as another parameter.
    QTest::newRow("blank and ampersand") << "chat" << QStringList{"with", "asha rao&co"}
                                         << "do=chat&with=asha%20rao%26co&from=pelora";
    // A "do" among the parameters takes the action's place at the front instead of appearing
    // twice, and "from" still comes last.
    QTest::newRow("do replaces the action") << "home" << QStringList{"do", "open", "id", "7"}
                                            << "do=open&id=7&from=pelora";
    // Three code points of three UTF-8 bytes each give nine escapes.
    QTest::newRow("non-ASCII") << "chat" << QStringList{"with", "आशा"}
                               << "do=chat&with=%E0%A4%86%E0%A4%B6%E0%A4%BE&from=pelora";
  }
  void appAddress() {
    QFETCH(QString, action);
    QFETCH(QStringList, params);
    QFETCH(QString, query);
    qputenv("PELORA_SERVER", "https://suite.example");
    LinkParams pairs;
    for (int i = 0; i + 1 < params.size(); i += 2)
      pairs.emplace_back(params[i], params[i + 1]);
    // The web value differs from the id, so the expected path shows that the address is built from
    // web.
    ZoruApp chat = ZoruApp::fromJson({{"id", "tavrek"}, {"name", "Tavrek"}, {"web", "tavrek-app"}});
    const QUrl url = zoruAppAddress(chat, action, pairs);
    QCOMPARE(url.toString(QUrl::RemoveQuery), QStringLiteral("https://suite.example/static/tavrek-app/"));
    // The encoded form is compared because a decoded query would hide the difference between a
    // written %26 and a real separator.
    QCOMPARE(url.query(QUrl::FullyEncoded), query);
    qunsetenv("PELORA_SERVER");
  }

  void sharedFileKinds_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mime");
    QTest::addColumn<bool>("image");
    QTest::addColumn<bool>("video");
    // The extension decides here, whatever its case, since the type says nothing of use. In the
    // "video type" row it is the other way round.
    QTest::newRow("capital MP4, other type") << "clip.MP4" << "application/octet-stream" << false << true;
    QTest::newRow("photo by type") << "photo" << "image/png" << true << false;
    QTest::newRow("heic by name") << "IMG_1.heic" << "" << true << false;
    QTest::newRow("no dot, no type") << "readme" << "text/plain" << false << false;
    QTest::newRow("video type") << "x.bin" << "video/mp4" << false << true;
  }
  void sharedFileKinds() {
    QFETCH(QString, name);
    QFETCH(QString, mime);
    QFETCH(bool, image);
    QFETCH(bool, video);
    const ZoruSharedFile file{"/tmp/" + name, name, mime};
    QCOMPARE(file.isImage(), image);
    QCOMPARE(file.isVideo(), video);
  }

  void inboundEntryPointsDeliverNothing() {
    QVERIFY(initialZoruLink().action.isEmpty());
    // Only the addresses of these integers matter, as keys for the listener. Stopping with the
    // address of "other", which never registered, must leave the first listener in place.
    int owner = 0;
    listenZoruShares(&owner, [](const ZoruShare &) {});
    QVERIFY(hasZoruShareListener(&owner));
    int other = 0;
    stopZoruShares(&other);
    QVERIFY(hasZoruShareListener(&owner));
    stopZoruShares(&owner);
    QVERIFY(!hasZoruShareListener(&owner));
  }
};

QTEST_MAIN(TestSuiteLinks)
#include "tst_suite_links.moc"
