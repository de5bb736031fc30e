// The suite's apps: reading registry objects, the built-in catalogue, sections, applying a
// registry document, and the cached copy and the shared, memoised fetch against the test server.
#include "settings_store.h"
#include "zoru_apps.h"
#include "zoru_content.h"
#include "zoru_registry.h"

#include "closed_port.h"
#include "test_server.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <set>

using Json = nlohmann::json;

namespace {

// The id doubles as the name, which keeps expected lists short.
Json app(const char *id, const char *section = "social") { return {{"id", id}, {"name", id}, {"section", section}}; }

// Json sorts its keys, so equal apps give equal bytes. The check of the stored copy compares
// against a second call and relies on that.
QByteArray registryOf(const Json &apps) { return QByteArray::fromStdString(Json{{"apps", apps}}.dump()); }

// The order is kept, since the tests check the position of the app's own row as well as its
// presence.
QStringList idsOf(const ZoruApps &apps) {
  QStringList ids;
  for (const ZoruApp &a : apps)
    ids << a.id;
  return ids;
}

QString storedRegistry() { return settingsStore()->value(QStringLiteral("zoru.registry")).toString(); }

} // namespace

// The registry's state is shared by the whole process: the applied list, its version and the
// remembered fetch outcome. init() resets it and starts a new local server for each test. Tests
// then feed documents straight to applyZoruRegistry() or let a refresh fetch them, and compare the
// list in force with the built-in catalogue that serves as the fallback.
class TestRegistry : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  std::unique_ptr<TestServer> server;

  void useServer(const QString &base) { qputenv("PELORA_SERVER", base.toUtf8()); }

  // Calling this again replaces the earlier answer for the same path, which the forced refresh
  // test uses to turn a failing server into a working one.
  void serveRegistry(const Json &apps, int status = 200) {
    server->reply("GET", "/static/zoru-apps.json", CannedReply::raw(registryOf(apps), status));
  }

private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    // Settings and data both go to the temporary folder, so a run leaves the user's own files
    // alone.
    qputenv("PELORA_SETTINGS_FILE", dir.filePath("settings.ini").toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
  }

  void init() {
    QFile::remove(dir.filePath("settings.ini"));
    // Without this reset a later test would be handed the outcome remembered from an earlier one,
    // and versions would not start from 0.
    resetZoruRegistry();
    resetZoruContent();
    server = std::make_unique<TestServer>();
    useServer(server->base());
  }

  void readsAnAppObject_data() {
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QStringList>("expected"); // id, name, emoji, web, about, section
    QTest::newRow("full") << QByteArray(R"({"id":"kalmo","name":"Kalmo","emoji":"📅","web":"kal","about":"A",
                                         "section":"business"})")
                          << QStringList{"kalmo", "Kalmo", "📅", "kal", "A", "business"};
    // A missing id turns into the text "null" and web follows it, while a missing emoji stays
    // empty.
    QTest::newRow("no id") << QByteArray(R"({"name":"X"})") << QStringList{"null", "X", "", "null", "", "general"};
    QTest::newRow("no web: the id") << QByteArray(R"({"id":"x1","name":"X"})")
                                    << QStringList{"x1", "X", "", "x1", "", "general"};
    // Section names match by exact case, so "Occult" is unknown and the catalogue's section for
    // this id is used.
    QTest::newRow("unknown section: the catalogue's") << QByteArray(R"({"id":"jyotrik","name":"J","section":"Occult"})")
                                                      << QStringList{"jyotrik", "J", "", "jyotrik", "", "occult"};
    QTest::newRow("no section: the catalogue's") << QByteArray(R"({"id":"tavrek","name":"T"})")
                                                 << QStringList{"tavrek", "T", "", "tavrek", "", "social"};
    // Numbers become their text form. A null web falls back to the id, here "7", and a null emoji
    // becomes empty.
    QTest::newRow("numbers in text form") << QByteArray(R"({"id":7,"name":1.5,"web":null,"emoji":null})")
                                          << QStringList{"7", "1.5", "", "7", "", "general"};
  }
  void readsAnAppObject() {
    QFETCH(QByteArray, object);
    QFETCH(QStringList, expected);
    const ZoruApp a = ZoruApp::fromJson(Json::parse(object.toStdString()));
    QCOMPARE((QStringList{a.id, a.name, a.emoji, a.web, a.about, a.section}), expected);
  }

  void readsTranslationsAndPlatformEntries() {
    const ZoruApp a = ZoruApp::fromJson(Json::parse(
        R"({"id":"a","about_t":{"hi":"हिंदी","ta":3},"windows":{"build":501900,"zip":"a.zip"}})"));
    QCOMPARE(a.aboutT.value("hi"), QStringLiteral("हिंदी"));
    QCOMPARE(a.aboutT.value("ta"), QStringLiteral("3"));
    QVERIFY(a.windows && (*a.windows)["build"] == 501900);
    QVERIFY(!a.android);
    // Each of these keys must hold an object when it is present. Leaving one out is fine, as the
    // absent android entry above shows.
    for (const char *key : {"about_t", "android", "windows"}) {
      Json object = {{"id", "a"}, {key, "not an object"}};
      QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ZoruApp::fromJson(object));
    }
  }

  void catalogueHoldsTheSuite() {
    const ZoruApps &rows = zoruCatalogue();
    QCOMPARE(rows.size(), 22);
    // Ids are gathered in a set so that a repeated id would bring the count below 22.
    std::set<QString> ids, sections;
    for (const ZoruApp &row : rows) {
      ids.insert(row.id);
      sections.insert(row.section);
      QCOMPARE(row.scheme, QStringLiteral("zoru") + row.id);
      QVERIFY(!row.name.isEmpty() && !row.emoji.isEmpty() && !row.web.isEmpty() && !row.about.isEmpty());
      // Built-in rows carry neither update entries nor translations.
      QVERIFY(!row.windows && !row.android && row.aboutT.isEmpty());
    }
    QCOMPARE(ids.size(), size_t(22));
    QCOMPARE(sections, (std::set<QString>{"general", "social", "business", "occult", "halvik"}));
    const auto own = zoruAppById("pelora");
    QVERIFY(own);
    QCOMPARE((QStringList{own->name, own->emoji, own->scheme, own->web, own->about, own->section}),
             (QStringList{"VELUNA Pelora", "🗣️", "zorupelora", "pelora-app",
                          "Friends, posts, groups, birthdays and memories.", "social"}));
    const auto chat = zoruAppById("tavrek");
    QVERIFY(chat && chat->web == "tavrek-app" && chat->section == "social");
    // The address starts with the server set in init(), so it follows the environment variable and
    // is not fixed in the catalogue.
    QCOMPARE(chat->webUrl(), server->base() + "/static/tavrek-app/");
  }

  void groupsBySection() {
    ZoruApps apps;
    for (const auto &[id, section] : std::vector<std::pair<const char *, const char *>>{
             {"s1", "social"}, {"g1", "general"}, {"o1", "occult"}, {"s2", "social"}})
      apps << ZoruApp::fromJson(app(id, section));
    // Groups come in the order of the sections, not of the input: social is given first but
    // general leads. Members keep their input order, and business, which has none, gives no group.
    const auto groups = zoruBySection(apps);
    QStringList seen;
    for (const auto &[section, members] : groups)
      seen << QString::fromUtf8(section.id) + ":" + idsOf(members).join(',');
    QCOMPARE(seen, (QStringList{"general:g1", "social:s1,s2", "occult:o1"}));
    QVERIFY(zoruBySection({}).isEmpty());
  }

  void appliesARegistry_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QStringList>("ids");
    const QStringList catalogue = idsOf(zoruCatalogue());
    // When a document leaves out the app's own row, that row is added at the end.
    QTest::newRow("two apps, no pelora: own row added") << registryOf({app("a"), app("b")}) << true
                                                         << QStringList{"a", "b", "pelora"};
    QTest::newRow("pelora listed: kept as sent") << registryOf({app("pelora"), app("b")}) << true
                                                 << QStringList{"pelora", "b"};
    QTest::newRow("an app without id stays") << registryOf({Json{{"name", "n"}}, app("b")}) << true
                                             << QStringList{"null", "b", "pelora"};
    // A list with a single app is taken as broken and the catalogue stays in force.
    QTest::newRow("one app: broken") << registryOf({app("a")}) << false << catalogue;
    // One bad entry rejects the whole document, so the two good apps before it are not applied
    // either.
    QTest::newRow("a non-object entry") << registryOf({app("a"), app("b"), 3}) << false << catalogue;
    QTest::newRow("apps is not a list") << QByteArray(R"({"apps":{"a":{}}})") << false << catalogue;
    QTest::newRow("not JSON") << QByteArray("{\"apps\": [") << false << catalogue;
    QTest::newRow("a list document") << QByteArray("[]") << false << catalogue;
    QTest::newRow("about_t not an object") << registryOf({app("a"), Json{{"id", "b"}, {"about_t", 1}}}) << false
                                           << catalogue;
  }
  void appliesARegistry() {
    QFETCH(QByteArray, document);
    QFETCH(bool, applied);
    QFETCH(QStringList, ids);
    // The spy has to exist before the document is applied, or the signal would be missed.
    QSignalSpy version(ZoruRegistry::instance(), &ZoruRegistry::versionChanged);
    QCOMPARE(applyZoruRegistry(document), applied);
    QCOMPARE(idsOf(zoruApps()), ids);
    QCOMPARE(zoruRegistryVersion(), applied ? 1 : 0);
    QCOMPARE(version.size(), applied ? 1 : 0);
  }

  void refreshFetchesAppliesAndKeeps() {
    serveRegistry({app("a"), app("b")});
    // The request carries the time in whole minutes. The minute can change while the fetch runs,
    // so it is bounded by readings from before and after.
    const qint64 before = QDateTime::currentMSecsSinceEpoch() / 60000;
    QVERIFY(QCoro::waitFor(refreshZoruRegistry()));
    const qint64 after = QDateTime::currentMSecsSinceEpoch() / 60000;
    const auto sent = server->requestsTo("/static/zoru-apps.json");
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent[0].query.startsWith("t="));
    const qint64 minute = sent[0].query.mid(2).toLongLong();
    QVERIFY(minute >= before && minute <= after);
    QVERIFY(!sent[0].hasHeader("Cookie"));
    QCOMPARE(idsOf(zoruApps()), (QStringList{"a", "b", "pelora"}));
    // The copy is stored as received, without the pelora row that was added to the list in use.
    QCOMPARE(storedRegistry().toUtf8(), registryOf({app("a"), app("b")}));
  }

  void unforcedRefreshesShareOneFetch() {
    server->route("GET", "/static/zoru-apps.json", [](const RecordedRequest &) {
      CannedReply reply = CannedReply::raw(registryOf({app("a"), app("b")}));
      // The delay keeps the first fetch running while the second refresh is requested.
      reply.delayMs = 200;
      return reply;
    });
    // Both are started before either is awaited. QCoro tasks run as soon as they are called, so
    // the second call finds the first one under way.
    auto first = refreshZoruRegistry();
    auto second = refreshZoruRegistry();
    QVERIFY(QCoro::waitFor(std::move(first)));
    QVERIFY(QCoro::waitFor(std::move(second)));
    QVERIFY(QCoro::waitFor(refreshZoruRegistry())); // the first outcome, kept
    QCOMPARE(server->requestsTo("/static/zoru-apps.json").size(), 1);
    QCOMPARE(zoruRegistryVersion(), 1);
  }

  void failedRefreshStaysFailedUntilForced_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("500") << 500 << registryOf({app("a"), app("b")});
    // Only status 200 counts: the body here is good and the refresh still fails.
    QTest::newRow("201") << 201 << registryOf({app("a"), app("b")});
    QTest::newRow("one app") << 200 << registryOf({app("a")});
    QTest::newRow("not UTF-8") << 200 << QByteArray("{\"apps\":[{\"id\":\"\xff\"},{\"id\":\"b\"}]}");
  }
  void failedRefreshStaysFailedUntilForced() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    server->reply("GET", "/static/zoru-apps.json", CannedReply::raw(body, status));
    QVERIFY(!QCoro::waitFor(refreshZoruRegistry()));
    // The failure is remembered as well, so the second call gets the same answer without a new
    // request.
    QVERIFY(!QCoro::waitFor(refreshZoruRegistry()));
    QCOMPARE(server->requestsTo("/static/zoru-apps.json").size(), 1);
    QVERIFY(storedRegistry().isEmpty()); // what is not applied is not kept
    QCOMPARE(zoruApps().size(), 22);

    serveRegistry({app("a"), app("b")});
    // Forcing skips the remembered failure and sends the second request.
    QVERIFY(QCoro::waitFor(refreshZoruRegistry(true)));
    QCOMPARE(server->requestsTo("/static/zoru-apps.json").size(), 2);
    QVERIFY(QCoro::waitFor(refreshZoruRegistry())); // a finished forced fetch is the new answer
  }

  void cachedCopyIsAppliedOnceThenRefreshed() {
    // Stored before the first ensure call, as a copy left by an earlier run would be.
    settingsStore()->setValue("zoru.registry", QString::fromUtf8(registryOf({app("c1"), app("c2")})));
    server->route("GET", "/static/zoru-apps.json", [](const RecordedRequest &) {
      CannedReply reply = CannedReply::raw(registryOf({app("s1"), app("s2"), app("pelora")}));
      // The delay leaves time to see the cached apps before the server's list replaces them.
      reply.delayMs = 300;
      return reply;
    });
    QCoro::waitFor(ensureZoruRegistry());
    QCOMPARE(idsOf(zoruApps()), (QStringList{"c1", "c2", "pelora"})); // the cache, before the fetch lands
    // A repeated call must neither apply the cache again nor fetch again. The version shows it:
    // one step for the cache and one for the fetched list make 2.
    QCoro::waitFor(ensureZoruRegistry());
    QVERIFY(server->waitForRequests(2)); // the registry and the content manifest
    QTRY_COMPARE(idsOf(zoruApps()), (QStringList{"s1", "s2", "pelora"}));
    QCOMPARE(zoruRegistryVersion(), 2);
    QCOMPARE(server->requestsTo("/static/zoru-apps.json").size(), 1);
    QCOMPARE(server->requestsTo("/static/app-content/pelora/manifest.json").size(), 1);
  }

  void noCacheAndNoNetworkKeepTheCatalogue() {
    useServer(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    settingsStore()->setValue("zoru.registry", "{broken");
    QCoro::waitFor(ensureZoruRegistry());
    // Waiting for the refresh outcome makes sure the failed fetch is over before the list and
    // version are checked.
    QVERIFY(!QCoro::waitFor(refreshZoruRegistry()));
    QCOMPARE(idsOf(zoruApps()), idsOf(zoruCatalogue()));
    QCOMPARE(zoruRegistryVersion(), 0);
  }
};

QTEST_MAIN(TestRegistry)
#include "tst_registry.moc"
