// Server banners and pop-ups: India dates and closing for the day across midnight, colours and
// text colours, countdown texts, which items each edge shows, the fetch and its cache, allowed
// addresses, and the host's strips, pop-up and close buttons on screen, outside the zoom.
#include "channels.h"
#include "settings_store.h"
#include "theme.h"
#include "zoru_places.h"
#include "zoru_zoom.h"

#include "qml_items.h"
#include "qml_load.h"
#include "qml_warnings.h"
#include "test_server.h"

#include <QCoro/QCoroTask>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QTest>

using Json = nlohmann::json;

namespace {

// Drives the process's single ZoruPlaces instance with a clock, a settings file and a server that
// the tests control. init puts these back to a known start; startWith then serves items and waits
// until the instance holds them. Some tests read the item lists or the prepared maps, others load
// ZoruPageWrapper and measure what it draws. The instance outlives a test and fetches once until
// resetForTests is called, so a second start within a test needs that call first. Opened addresses
// end in recordLaunch, not in the system.
QDateTime utc(const char *text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); }

// The clock set in initTestCase reads this variable at each call, so assigning to it moves the
// time for the instance at once. 12:00 UTC is 17:30 in India.
QDateTime now = utc("2026-01-31T12:00:00Z");

QStringList launched;
// Notes the address in the message and answers with success straight away, before returning. A
// message without a url is noted as an empty text, so it would still show up in the list.
void recordLaunch(const char *, const char *message, PeloraReplyCallback onReply, void *user) {
  launched << QString::fromStdString(Json::parse(message)["args"].value("url", std::string()));
  onReply(R"({"result": true})", user);
}

QStringList idsOf(const QVariantList &items) {
  QStringList ids;
  for (const QVariant &item : items)
    ids << item.toMap().value("id").toString();
  return ids;
}

// The id and pos are written last and win over the same keys in extra.
Json item(const char *id, const char *pos, Json extra = Json::object()) {
  extra["id"] = id;
  extra["pos"] = pos;
  return extra;
}

} // namespace

class TestPlaces : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  std::unique_ptr<TestServer> server;
  std::unique_ptr<QQuickView> view;
  ZoruPlaces *places = ZoruPlaces::instance();

  void serveItems(const Json &items, bool ok = true, int status = 200) {
    server->replyJson("GET", "/api/v1/apps/placements", {{"ok", ok}, {"items", items}}, status);
  }

  // A start with the server's items, waited for until they arrive.
  void startWith(const Json &items) {
    serveItems(items);
    places->start();
    QTRY_COMPARE(places->items().size(), int(items.size()));
  }

private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    qputenv("PELORA_SETTINGS_FILE", dir.filePath("settings.ini").toUtf8());
    QQuickStyle::setStyle("Material");
    // A lambda without captures is enough, because now is a file-level variable.
    ZoruPlaces::setClock([] { return now; });
    setChannelSend(&recordLaunch);
  }

  void init() {
    failOnAnyWarning();
    // The closing days and the cached items are kept in this file, so leaving it would carry them
    // into the next test.
    QFile::remove(dir.filePath("settings.ini"));
    places->resetForTests();
    now = utc("2026-01-31T12:00:00Z");
    server = std::make_unique<TestServer>();
    qputenv("PELORA_SERVER", server->base().toUtf8());
    launched.clear();
  }
  // Only the view goes here; the server stays until init replaces it, so it is still there while
  // the view is taken down.
  void cleanup() { view.reset(); }

  void indiaDate_data() {
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QString>("date");
    // India is 5 hours 30 minutes ahead of UTC, so 18:20 UTC is still 23:50 on the 31st, and the
    // new day starts at 18:30 UTC.
    QTest::newRow("23:50 in India") << "2026-01-31T18:20:00Z" << "2026-01-31";
    QTest::newRow("00:10 in India") << "2026-01-31T18:40:00Z" << "2026-02-01";
    QTest::newRow("midnight exactly") << "2026-01-31T18:30:00Z" << "2026-02-01";
    // This moment is 19:30 UTC on 28 February. Taking the date from UTC would give the wrong day
    // here.
    QTest::newRow("another zone") << "2026-03-01T01:00:00+05:30" << "2026-03-01";
  }
  void indiaDate() {
    QFETCH(QString, moment);
    QFETCH(QString, date);
    QCOMPARE(ZoruPlaces::indiaDate(QDateTime::fromString(moment, Qt::ISODate)), date);
  }

  void closedItemStaysHiddenForTheIndiaDay_data() {
    QTest::addColumn<QString>("restart");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("23:55 the same day") << "2026-01-31T18:25:00Z" << true;
    QTest::newRow("00:10 the next day") << "2026-01-31T18:40:00Z" << false;
  }
  void closedItemStaysHiddenForTheIndiaDay() {
    QFETCH(QString, restart);
    QFETCH(bool, hidden);
    now = utc("2026-01-31T18:20:00Z"); // 23:50 in India
    startWith({item("a", "top"), item("b", "top")});
    places->close("a");
    QCOMPARE(idsOf(places->top()), QStringList{"b"});
    // The saved value is the India date of the closing, under the item's own id; after a restart
    // it decides whether the item is still hidden.
    QCOMPARE(settingsStore()->value("zoru.places.closed.a").toString(), QStringLiteral("2026-01-31"));
    now = utc("2026-01-31T18:45:00Z"); // past midnight, same run: still hidden
    QCOMPARE(idsOf(places->top()), QStringList{"b"});

    // Stands for a restart: what the instance remembers is dropped, the settings file stays. From
    // here the saved date counts, so five minutes before midnight the item is hidden, and ten
    // minutes after it is back.
    places->resetForTests();
    now = QDateTime::fromString(restart, Qt::ISODate);
    startWith({item("a", "top"), item("b", "top")});
    QCOMPARE(idsOf(places->top()), (hidden ? QStringList{"b"} : QStringList{"a", "b"}));
  }

  void edgesShowTheirItems() {
    // The position has to match exactly: "Top", " top", "side" and a missing pos appear at no
    // edge. startWith still waits for all nine, because items() holds those too.
    startWith({item("t1", "top"), item("p1", "popup"), item("t2", "top"), item("p2", "popup"), item("b1", "bottom"),
               item("x1", "Top"), item("x2", " top"), item("x3", "side"), Json{{"id", "x4"}}});
    QCOMPARE(idsOf(places->top()), (QStringList{"t1", "t2"}));
    QCOMPARE(idsOf(places->bottom()), QStringList{"b1"});
    QCOMPARE(idsOf(places->popups()), (QStringList{"p1", "p2"}));
    places->close("p1");
    QCOMPARE(idsOf(places->popups()), QStringList{"p2"});
  }

  void fetchAsksForTheLanguageAndCachesIt() {
    // Set before the start, because the language goes into both the query and the name of the
    // cache entry.
    settingsStore()->setValue("app_lang", "hi");
    startWith(Json::array({item("a", "top", Json::object({{"title", "नमस्ते"}}))}));
    const RecordedRequest sent = server->last();
    QCOMPARE(sent.path, QByteArray("/api/v1/apps/placements"));
    QCOMPARE(sent.query, QByteArray("app=pelora&lang=hi"));
    QVERIFY(!sent.hasHeader("Cookie"));
    // The cache holds the items array itself, not the whole reply, so the first element is the
    // first item. The Hindi title shows that text outside ASCII survives the round trip.
    const auto cached = Json::parse(settingsStore()->value("zoru.places.hi").toString().toStdString());
    QCOMPARE(cached[0]["title"].get<std::string>(), std::string("नमस्ते"));

    places->start(); // once per process
    // Time for a second request to arrive, if the repeated start were to send one.
    QTest::qWait(50);
    QCOMPARE(server->requests().size(), 1);
  }

  void failedFetchKeepsTheCachedItems_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // The body alone would be a valid empty list, so accepting it despite the status would wipe
    // the cached item.
    QTest::newRow("500") << 500 << QByteArray(R"({"ok":true,"items":[]})");
    QTest::newRow("ok false") << 200 << QByteArray(R"({"ok":false,"items":[]})");
    // The text "true" is not the boolean true and counts as a failure.
    QTest::newRow("ok as text") << 200 << QByteArray(R"({"ok":"true","items":[]})");
    QTest::newRow("not JSON") << 200 << QByteArray("<html>");
  }
  void failedFetchKeepsTheCachedItems() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    // The 3 is not an item and must not be shown, yet the entry has to stay exactly as it is,
    // which the last check compares as text.
    settingsStore()->setValue("zoru.places.en", R"([{"id":"c","pos":"bottom"},3])");
    server->reply("GET", "/api/v1/apps/placements", CannedReply::raw(body, status));
    places->start();
    QCOMPARE(idsOf(places->bottom()), QStringList{"c"}); // at once, from the cache
    QVERIFY(server->waitForRequests(1));
    // waitForRequests tells only that the server was asked; the reply still has to come back and
    // be handled before the second look means anything.
    QTest::qWait(50);
    QCOMPARE(idsOf(places->bottom()), QStringList{"c"});
    QCOMPARE(settingsStore()->value("zoru.places.en").toString(), QStringLiteral(R"([{"id":"c","pos":"bottom"},3])"));
  }

  void coloursAreSixHexDigits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colour"); // empty: none
    QTest::newRow("mixed case") << "#1a2B3c" << "#ff1a2b3c";
    // QColor itself would read eight digits, and also a name such as "red"; hexColour has to
    // refuse both.
    QTest::newRow("eight digits") << "#1a2b3c4d" << "";
    QTest::newRow("no number sign") << "1a2b3c" << "";
    QTest::newRow("five digits") << "#1a2b3" << "";
    QTest::newRow("a name") << "red" << "";
  }
  void coloursAreSixHexDigits() {
    QFETCH(QString, text);
    QFETCH(QString, colour);
    const QColor c = ZoruPlaces::hexColour(text);
    // An invalid colour would still give a name, that of black, so it is turned into an empty text
    // first.
    QCOMPARE(c.isValid() ? c.name(QColor::HexArgb) : QString(), colour);
  }

  void textColourFollowsTheBackground_data() {
    QTest::addColumn<QVariantMap>("raw");
    QTest::addColumn<bool>("coloured");
    QTest::addColumn<bool>("themeText");
    QTest::addColumn<QString>("ink");
    QTest::addColumn<QString>("secondStop");
    // Without a bg2 the second stop repeats bg1, and without a colour of its own the text is
    // white.
    QTest::newRow("bg1 without color: white") << QVariantMap{{"bg1", "#112233"}} << true << false << "#ffffff" << "#112233";
    QTest::newRow("bg1, bg2 and color") << QVariantMap{{"bg1", "#112233"}, {"bg2", "#445566"}, {"color", "#000000"}}
                                        << true << false << "#000000" << "#445566";
    // This bg1 has five digits and is refused, so the item counts as having no background. Its own
    // text colour is still used.
    QTest::newRow("color without bg1: theme") << QVariantMap{{"color", "#ff0000"}, {"bg1", "#12345"}} << false << true
                                              << "#ff0000" << "#000000";
  }
  void textColourFollowsTheBackground() {
    QFETCH(QVariantMap, raw);
    QFETCH(bool, coloured);
    QFETCH(bool, themeText);
    QFETCH(QString, ink);
    QFETCH(QString, secondStop);
    const QVariantMap v = places->view(raw);
    QCOMPARE(v["coloured"].toBool(), coloured);
    QCOMPARE(v["themeText"].toBool(), themeText);
    QCOMPARE(v["textColor"].value<QColor>().name(), ink);
    // Without a valid bg1 there is no gradient to check, so that row's second stop is only a
    // filler.
    if (coloured)
      QCOMPARE(v["bg2"].value<QColor>().name(), secondStop);
  }

  void itemPiecesAreTrimmedAndPrepared() {
    // The number 7 becomes the text "7", a slider is shown as cards, and the 3 in the list is
    // dropped, which leaves one card.
    const QVariantMap v = places->view({{"id", 7}, {"type", "slider"}, {"title", "  Hi  "},
                                        {"items", QVariantList{QVariantMap{{"title", "c1"}}, 3}}});
    QCOMPARE(v["id"].toString(), QStringLiteral("7"));
    QCOMPARE(v["kind"].toString(), QStringLiteral("cards"));
    QCOMPARE(v["title"].toString(), QStringLiteral("Hi"));
    QCOMPARE(v["cards"].toList().size(), 1);
    // The button without a label is left out, so "Go" moves to index 0 and "Buy" to index 1. "Buy"
    // stays although it has no address.
    const QVariantMap b = places->view({{"type", "buttons"},
                                        {"items", QVariantList{QVariantMap{{"url", "https://a"}},
                                                               QVariantMap{{"label", "Go"}, {"url", "https://b"}, {"kind", "ghost"}},
                                                               QVariantMap{{"label", "Buy"}}}}});
    const QVariantList buttons = b["buttons"].toList();
    QCOMPARE(buttons.size(), 2); // the one without a label gives no button
    QVERIFY(buttons[0].toMap()["ghost"].toBool());
    QVERIFY(!buttons[1].toMap()["ghost"].toBool());
    // A type that is not known falls back to the plain kind.
    QCOMPARE(places->view({{"type", "marquee"}})["kind"].toString(), QStringLiteral("plain"));
  }

  void countdownText_data() {
    QTest::addColumn<QString>("until");
    QTest::addColumn<QString>("text");
    // now: 2026-01-31 17:30 in India
    QTest::newRow("days, hours, minutes") << "2026-02-02 20:45" << "2d 3h 15m";
    QTest::newRow("with a T") << "2026-02-02T20:45" << "2d 3h 15m";
    QTest::newRow("under an hour") << "2026-01-31 18:15" << "0h 45m";
    // Zero minutes left still counts as running; one minute later, in the next row, the closing
    // text takes over.
    QTest::newRow("this very minute") << "2026-01-31 17:30" << "0h 0m";
    QTest::newRow("passed") << "2026-01-31 17:29" << "Sale over";
    // A time with its own zone is not read as India time: 13:00 UTC is one hour after the 12:00
    // UTC passed in.
    QTest::newRow("with its own zone") << "2026-01-31T13:00:00Z" << "1h 0m";
    QTest::newRow("not a date") << "soon" << "Sale over";
  }
  void countdownText() {
    QFETCH(QString, until);
    QFETCH(QString, text);
    // The moment is passed in, so this test does not depend on now.
    QCOMPARE(ZoruPlaces::countdownAt(until, "Sale over", utc("2026-01-31T12:00:00Z")), text);
  }

  void opensOnlyAllowedAddresses() {
    // Nine addresses are tried. Only the https, http, tel and mailto ones may pass, the first of
    // them with its outer spaces removed.
    for (const char *address : {" https://example.com/a ", "http://example.com", "tel:+911234567890",
                                "mailto:help@example.com", "javascript:alert(1)", "file:///etc/passwd", "ftp://x/y",
                                "not an address", ""})
      places->open(QString::fromUtf8(address));
    QTRY_COMPARE(launched.size(), 4);
    QCOMPARE(launched, (QStringList{"https://example.com/a", "http://example.com", "tel:+911234567890",
                                    "mailto:help@example.com"}));
  }

  void hostShowsStripsAndPopupOutsideTheZoom() {
    // Twelve banners of two lines are taller than the strip may be, so the height limit really
    // comes into play.
    Json many = Json::array();
    for (int i = 0; i < 12; ++i)
      many.push_back(item(qPrintable(QStringLiteral("t%1").arg(i)), "top", Json::object({{"title", "Banner"}, {"text", "Line"}})));
    many.push_back(item("p1", "popup", Json::object({{"type", "quote"}, {"text", "Be kind"}, {"by", "Someone"}})));
    many.push_back(item("p2", "popup", Json::object({{"title", "Second"}})));
    // Has to be set before the QML is loaded: the wrapper itself starts the fetch, and this test
    // never calls start.
    serveItems(many);
    view.reset(newModuleView(800, 600));
    QQuickItem *root = loadQmlItem(view.get(), "ZoruPageWrapper { anchors.fill: parent; Item { objectName: \"page\"; anchors.fill: parent } }");
    QVERIFY(root);
    QTRY_VERIFY(shownItem(root, "zoru-places-top"));
    QQuickItem *strip = shownItem(root, "zoru-places-top");
    // The limit is 30 % of the window, here 180 of 600 pixels, with half a pixel allowed for
    // rounding.
    QVERIFY(strip->height() <= 600 * 0.3 + 0.5);
    QQuickItem *page = shownItem(root, "page");
    QCOMPARE(page->mapToScene(QPointF(0, 0)).y(), strip->height()); // the page starts below the strip
    QVERIFY(shownItem(root, "zoru-places-popup"));
    QVERIFY(shownTexts(root).contains("“Be kind”"));

    // At double zoom, 100 units inside the zoomed page would cover 200 in the scene. The strip
    // still covers 100, so it lies outside.
    root->findChild<ZoruZoomState *>()->zoomBy(2, {0, 0});
    QCOMPARE(strip->mapToScene(QPointF(100, 0)).x() - strip->mapToScene(QPointF(0, 0)).x(), 100.0);

    // Pop-ups show one after the other: closing the first brings up "Second", and closing that one
    // removes the layer.
    QVERIFY(clickItem(shownItem(root, "zoru-place-close-p1")));
    QTRY_VERIFY(shownTexts(root).contains("Second"));
    QVERIFY(clickItem(shownItem(root, "zoru-place-close-p2")));
    QTRY_VERIFY(!shownItem(root, "zoru-places-popup"));
  }

  // The server is asked after the window's first frame, or half a second later at most.
  void askedAfterTheFirstFrame() {
    serveItems({item("t", "top")});
    // Never shown, so it draws no frame and only the half-second fallback can send the request.
    QQuickWindow hidden;
    places->start(&hidden);
    // Well below half a second, so a request seen by now would have been sent too early.
    QTest::qWait(150);
    QCOMPARE(server->requestsTo("/api/v1/apps/placements").size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(server->requestsTo("/api/v1/apps/placements").size(), 1, 2000);

    places->resetForTests();
    server->clearRequests();
    view.reset(newModuleView(400, 300));
    QTest::qWait(50); // the view's first frame is behind it
    places->start(view.get());
    QCOMPARE(server->requestsTo("/api/v1/apps/placements").size(), 0);
    // Asks for a new frame, since a view with nothing to redraw may not draw one by itself.
    view->update();
    // The limit of 400 ms is shorter than the fallback, so a request within it must come from the
    // frame.
    QVERIFY(server->waitForRequests(1, 400));
    QTest::qWait(700); // the late fallback asks nothing more
    QCOMPARE(server->requestsTo("/api/v1/apps/placements").size(), 1);
  }

  // Menus and sheets fit the page area between the banners, not the whole window.
  void popupsStayInsideThePageArea() {
    serveItems({item("t", "top", {{"title", "Top"}}), item("b", "bottom", {{"title", "Bottom"}})});
    view.reset(newModuleView(800, 600));
    QQuickItem *root = loadQmlItem(view.get(), R"(import QtQuick.Controls
      ZoruPageWrapper {
        anchors.fill: parent
        Item {
          objectName: "page"
          anchors.fill: parent
          HudMenu {
            objectName: "menu"
            MenuItem { text: "1" } MenuItem { text: "2" } MenuItem { text: "3" } MenuItem { text: "4" }
          }
          HudSheet {
            objectName: "sheet"
            Rectangle { implicitWidth: 100; implicitHeight: 120 }
          }
        }
      })");
    QVERIFY(root);
    QTRY_VERIFY(shownItem(root, "zoru-places-bottom"));
    QQuickItem *page = shownItem(root, "page");
    // The page gets shorter only once the strips have their height, so this is waited for before
    // the menu is placed against its lower end.
    QTRY_VERIFY(page->height() < 600 - shownItem(root, "zoru-places-bottom")->height() + 1);

    QObject *menu = root->findChild<QObject *>("menu");
    menu->setProperty("x", 10);
    // Only 20 pixels are left below this point, too few for four entries, so the menu has to move
    // up to stay within the page.
    menu->setProperty("y", page->height() - 20);
    QMetaObject::invokeMethod(menu, "open");
    QTRY_VERIFY(menu->property("opened").toBool());
    auto *menuBox = menu->property("background").value<QQuickItem *>();
    // Both ends are compared in scene coordinates, because the menu and the page have different
    // parents.
    QVERIFY(menuBox->mapToScene(QPointF(0, menuBox->height())).y() <= page->mapToScene(QPointF(0, page->height())).y() + 0.5);

    QMetaObject::invokeMethod(menu, "close");
    QObject *sheet = root->findChild<QObject *>("sheet");
    QMetaObject::invokeMethod(sheet, "open");
    QTRY_VERIFY(sheet->property("opened").toBool());
    // The sheet's background reaches this far below the page's end, so it is taken off before the
    // comparison. It must be above zero, or the check would not test the margin at all.
    qreal hidden = HudTheme::instance()->popupBottomMargin();
    QVERIFY(hidden > 0);
    // The drawn part of the sheet ends where the page ends.
    auto *drawn = sheet->property("background").value<QQuickItem *>();
    QCOMPARE(drawn->mapToScene(QPointF(0, drawn->height() - hidden)).y(), page->mapToScene(QPointF(0, page->height())).y());
  }
};

QTEST_MAIN(TestPlaces)
#include "tst_places.moc"
