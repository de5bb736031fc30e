// The apps button and the apps page: the update badge, the connect card from the shared profile
// file, the update row, the other apps by section, and opening an app's web page.
#include "apps_screen.h"
#include "screen_fixture.h"
#include "suite_stand_in.h"
#include "zoru_registry.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlExpression>
#include "qml_items.h"
#include "qml_load.h"
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Opens the apps page or the apps button on a test server and checks both the C++ state and the
// QML items drawn from it. init gives a test its own APPDATA and temp folder and clears what
// outlives a test: the registry, the profile source, the update singleton and the launch record. A
// test then writes a profile or changes the catalogue, and calls openPage, which returns once the
// page is ready and no update check runs. What the page reads while loading has to be in place
// before that call.
void writeProfile(const QString &path, const QByteArray &text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(text);
}

} // namespace

class TestApps : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  ScreenFixture fx_;
  std::unique_ptr<StandInSystem> system_;

  // Has to match the APPDATA folder set in init, since the page finds the file through that
  // variable.
  QString profile() const { return dir_.filePath("roaming/VELUNA/profile.json"); }

  ZoruAppsScreenState *openPage() {
    // Returns null when the screen does not load, has no state of this type or does not settle in
    // time, so callers check the result before using it.
    if (!fx_.loadScreen(QUrl("qrc:/Pelora/suite/apps/ZoruAppsScreen.qml"), 800, 1000))
      return nullptr;
    auto *apps = fx_.view->rootObject()->property("appsState").value<ZoruAppsScreenState *>();
    // Waits for the update check as well, because the offer and the up-to-date line depend on its
    // result.
    if (apps && !QTest::qWaitFor([apps] { return apps->ready() && !apps->checking(); }))
      return nullptr;
    return apps;
  }
  // Through the item tree: a Repeater's items are visual children only.
  QQuickItem *item(const char *name) const { return itemsNamed(fx_.view->rootObject(), name).value(0); }

private slots:
  void initTestCase() { prepareScreenRun(dir_); }
  void init() {
    // Comes first, because the address set on the next line is taken from the fixture's server.
    fx_.reset();
    qputenv("PELORA_SERVER", fx_.server->base().toUtf8());
    system_ = std::make_unique<StandInSystem>();
    system_->variables["APPDATA"] = dir_.filePath("roaming");
    system_->temp = dir_.filePath("temp");
    // Removes a profile file left by the test before; writeProfile creates the folder again when a
    // test needs one.
    QDir(dir_.filePath("roaming")).removeRecursively();
    resetZoruRegistry();
    // Starts without details of the app's own, so chips come from the file unless a test sets a
    // source.
    setZoruProfileOf({});
    ZoruUpdates::instance()->resetRun();
    setChannelSend(&recordLaunch);
    launched.clear();
    // Launches succeed unless a test says otherwise; openingAnApp sets this from its row.
    launches = true;
  }
  void cleanup() {
    fx_.clear();
    system_.reset();
    resetZoruRegistry();
  }

  void oneDetailMakesOneChipAndEnablesConnect() {
    // The mobile is a JSON number and has to show as plain digits, and "_by" must not become a
    // chip, so exactly one chip is expected.
    writeProfile(profile(), R"({"mobile": 9845012345, "_by": "kavro"})");
    ZoruAppsScreenState *apps = openPage();
    QVERIFY(apps);
    QCOMPARE(apps->chips().size(), 1);
    QCOMPARE(apps->chips().first().toMap().value("label").toString(), QStringLiteral("Mobile"));
    // The chip's item may be created after the state is ready, so it is waited for before its text
    // is read.
    QTRY_VERIFY(item("chip-mobile"));
    QCOMPARE(item("chip-mobile")->property("text").toString(), QStringLiteral("Mobile: 9845012345"));
    QVERIFY(item("connectButton")->property("enabled").toBool());
    QVERIFY(!item("nothingToShare")->isVisible());
  }

  void anEmptyProfileDisablesConnect() {
    // init has removed the profile folder, so the page opens with no file at all.
    ZoruAppsScreenState *apps = openPage();
    QVERIFY(apps);
    QVERIFY(apps->chips().isEmpty());
    QVERIFY(!item("connectButton")->property("enabled").toBool());
    QVERIFY(item("nothingToShare")->isVisible());
  }

  void aBlankOwnDetailKeepsTheFilesValue() {
    writeProfile(profile(), R"({"name": "Asha"})");
    // The own name is two spaces and counts as blank, so "Asha" from the file stays. The dob is
    // only in the own details and becomes the second chip.
    setZoruProfileOf([] { return ProfileDetails{{"name", "  "}, {"dob", "1990-04-12"}}; });
    ZoruAppsScreenState *apps = openPage();
    QVERIFY(apps);
    const QVariantList chips = apps->chips();
    QCOMPARE(chips.size(), 2);
    QCOMPARE(chips[0].toMap().value("value").toString(), QStringLiteral("Asha"));
    QCOMPARE(chips[1].toMap().value("key").toString(), QStringLiteral("dob"));
  }

  void connectWritesTheFileAndSays_data() {
    QTest::addColumn<bool>("appData");
    QTest::addColumn<QString>("snack");
    QTest::newRow("written") << true << "Connected — your other VELUNA apps now have these details.";
    QTest::newRow("no APPDATA") << false << "No other VELUNA app to connect yet.";
  }
  void connectWritesTheFileAndSays() {
    QFETCH(bool, appData);
    QFETCH(QString, snack);
    writeProfile(profile(), R"({"name": "Asha", "email": "asha@mail.in"})");
    ZoruAppsScreenState *apps = openPage();
    QVERIFY(apps);
    // Taken away only after the page has loaded, so there are details to share but no folder to
    // write them to.
    if (!appData)
      system_->variables.remove("APPDATA");
    QVERIFY(QTest::qWaitFor([&] { return !apps->connecting(); }));
    // Awaits the whole action, so its message is already in the list when the toasts are compared.
    QCoro::waitFor(apps->connected());
    QCOMPARE(fx_.toasts, QStringList{snack});
  }

  void thisAppIsNeverListedAndEmptySectionsHaveNoHeader() {
    ZoruAppsScreenState *apps = openPage();
    QVERIFY(apps);
    for (const QVariant &section : apps->sections()) {
      const QVariantList cards = section.toMap().value("apps").toList();
      QVERIFY(!cards.isEmpty());
      QCOMPARE(section.toMap().value("count").toInt(), cards.size());
      for (const QVariant &card : cards)
        QVERIFY(card.toMap().value("id").toString() != QStringLiteral("pelora"));
    }
    // Without this check an empty section list would pass, as the loop above would have nothing to
    // look at.
    QVERIFY(!apps->sections().isEmpty());
  }

  void anOfferShowsItsReleaseDate() {
    ZoruApps list = zoruCatalogue();
    for (ZoruApp &app : list)
      if (app.id == "pelora")
        app.windows = nlohmann::json{{"build", 501818 + 1440}, {"zip", "https://cdn.example/pelora-501900.zip"}};
    // Has to come before openPage, whose update check compares against this catalogue.
    setZoruApps(list);
    ZoruAppsScreenState *apps = openPage();
    QVERIFY(apps);
    QVERIFY(apps->own().value("offer").toBool());
    QCOMPARE(apps->own().value("date").toString(), QStringLiteral("16-12-2026"));
    QVERIFY(!apps->upToDate());
    // Only this app's entry was changed, so the count behind the button's badge is exactly one.
    QCOMPARE(ZoruUpdates::instance()->count(), 1);
    QTRY_VERIFY(item("updateButton") && item("updateButton")->isVisible());
    QVERIFY(!item("allUpToDate")->isVisible());
  }

  void withNoOfferAllIsUpToDate() {
    ZoruAppsScreenState *apps = openPage();
    QVERIFY(apps);
    // A missing "offer" entry reads as false too, so this holds whether the key is absent or set
    // to false.
    QVERIFY(!apps->own().value("offer").toBool());
    QVERIFY(apps->upToDate());
    QCOMPARE(item("ownStatus")->property("text").toString(), QStringLiteral("Up to date"));
    QVERIFY(item("checkAgain")->isVisible());
  }

  void openingAnApp_data() {
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QStringList>("snacks");
    QTest::newRow("opens") << true << QStringList{};
    QTest::newRow("cannot open") << false << QStringList{"Could not open it."};
  }
  void openingAnApp() {
    QFETCH(bool, opens);
    QFETCH(QStringList, snacks);
    launches = opens;
    ZoruAppsScreenState *apps = openPage();
    QVERIFY(apps);
    QCoro::waitFor(apps->opened("tavrek"));
    // The address is expected in both rows: a launch that fails must still have been tried, and
    // only the message differs.
    QCOMPARE(launched, QStringList{fx_.server->base() + "/static/tavrek-app/?do=home&from=pelora"});
    QCOMPARE(fx_.toasts, snacks);
  }

  void theButtonsBadgeCountsUpdates() {
    QQuickView *view = fx_.openView(400, 120);
    QVERIFY(view);
    auto *buttons = loadQmlItem(view, "import Pelora\nZoruAppsButton {}");
    QVERIFY(buttons);
    auto *badge = buttons->findChild<QQuickItem *>("updateBadge");
    auto *appsButton = buttons->findChild<QQuickItem *>("appsButton");
    QVERIFY(badge && appsButton);
    // The first check has to be over before the count is set by hand, or its result could replace
    // the 2 below.
    QTRY_VERIFY(ZoruUpdates::instance()->checked());
    QTRY_VERIFY(!ZoruUpdates::instance()->checkRunning());
    QVERIFY(!badge->isVisible());
    ZoruUpdates::instance()->setCount(2);
    QVERIFY(badge->isVisible());
    QCOMPARE(buttons->findChild<QQuickItem *>("updateBadgeText")->property("text").toString(), QStringLiteral("2"));
    // ToolTip.text is an attached property, so it is read by an expression in the button's own
    // context. Each evaluate call reads the present text, which lets the same object serve after
    // the count is back to 0.
    QQmlExpression tip(qmlContext(appsButton), appsButton, QStringLiteral("ToolTip.text"));
    QCOMPARE(tip.evaluate().toString(), QStringLiteral("VELUNA apps · Update available"));
    ZoruUpdates::instance()->setCount(0);
    QVERIFY(!badge->isVisible());
    QCOMPARE(tip.evaluate().toString(), QStringLiteral("VELUNA apps"));
    QVERIFY(buttons->findChild<QQuickItem *>("helpButton"));
  }
};

QTEST_MAIN(TestApps)
#include "tst_apps.moc"
