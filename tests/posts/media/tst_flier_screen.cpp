// The flier maker against the test server, opened from the media tools as a user does: what
// "Make it" sends for each set of server choices, the empty main words, the photo part, the
// field limits, a failed make, and "Done" (or leaving) reaching the post's controller.
#include "flier_screen.h"
#include "media_tools.h"

#include "qml_items.h"
#include "qml_warnings.h"
#include "screen_fixture.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using nlohmann::json;

namespace {

const QByteArray metaPath = "/api/v1/pelora/meta";
const QByteArray flierPath = "/api/v1/pelora/flier";

// Turns key and label pairs into the server's form of a choice list: {"none", "None"} becomes
// {"key": "none", "label": "None", "emoji": ""}. Starting from an explicit array keeps an empty
// list an array instead of null.
json choices(std::initializer_list<std::pair<const char *, const char *>> list) {
  json out = json::array();
  for (const auto &[key, label] : list)
    out.push_back({{"key", key}, {"label", label}, {"emoji", ""}});
  return out;
}

// The order of the themes counts: "sunset" comes first and is therefore the one expected to be
// marked and sent before any tap. The two colour lists differ in form, one parted by a comma and
// one by a space.
json fullMeta() {
  return {{"flier_shapes", choices({{"flier", "Flier"}, {"banner", "Banner"}})},
          {"flier_decor", choices({{"none", "None"}, {"stars", "Stars"}})},
          {"flier_themes", json::array({{{"key", "sunset"}, {"label", "Sunset"}, {"css", "#ff7e5f,#feb47b"}},
                                        {{"key", "sea"}, {"label", "Sea"}, {"css", "#2193b0 #6dd5ed"}}})}};
}

// Maps each part's name to its data, or to "file:" and the file name for an upload, so a photo
// compares as "file:shop.png". The map sorts by name and keeps the last of two equal names, so the
// order of the parts has to be checked on the request itself.
QMap<QByteArray, QByteArray> fieldsOf(const RecordedRequest &request) {
  QMap<QByteArray, QByteArray> fields;
  for (const MultipartPart &part : request.parts())
    fields[part.name] = part.fileName.isEmpty() ? part.data : "file:" + part.fileName;
  return fields;
}

} // namespace

class TestFlierScreen : public QObject {
  Q_OBJECT
  ScreenFixture fixture;
  QTemporaryDir dir;

  QQuickItem *root() { return fixture.view->rootObject(); }
  // The controller belongs to the home page below the maker, so it can still be read after the
  // maker has closed.
  MediaToolsController *controller() {
    return shownItem(root(), "home")->property("controller").value<MediaToolsController *>();
  }
  // Null while no maker page is shown, which is how the tests see that it has closed. The helpers
  // that go through it need the page to be open.
  QQuickItem *screen() { return shownItem(root(), "flierScreen"); }
  FlierScreenState *flier() { return screen()->property("flier").value<FlierScreenState *>(); }

  // The toolbox on a page, signed in with `meta`; its "Flier / banner" pushes the maker.
  bool openMaker(const json &meta) {
    // The replies have to be registered before the load below, which is to find this test's
    // choices.
    fixture.server->replyJson("GET", metaPath, meta);
    fixture.server->replyJson("POST", flierPath, {{"url", "/media/fliers/made-1.png"}});
    // A 1x1 PNG for the made picture.
    fixture.server->reply("GET", "/media/fliers/made-1.png",
                          CannedReply::raw(QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg=="),
                                           200, "image/png"));
    QCoro::waitFor(fixture.pelora->load());
    QFile host(dir.filePath("FlierHost.qml"));
    if (!host.open(QIODevice::WriteOnly))
      return false;
    host.write(R"(import QtQuick
import Pelora
NavHost {
    home: Item {
        objectName: "home"
        property MediaToolsController controller: MediaToolsController {}
        MediaTools { width: 760; controller: parent.controller }
    }
}
)");
    // Closing writes the buffered text to disk; the screen is loaded from the file right after.
    host.close();
    if (!fixture.loadScreen(QUrl::fromLocalFile(host.fileName()), 800, 1100))
      return false;
    // Taps count once the page has slid in.
    return clickItem(shownItem(root(), "flierButton")) && QTest::qWaitFor([this] {
             QQuickItem *stack = shownItem(root(), "navStack");
             return screen() && stack && !stack->property("busy").toBool();
           });
  }

  // Types the headline into the maker's state, taps "Make it" and returns the request the server
  // received. The result is empty if the button cannot be clicked or nothing arrives in time, so
  // comparisons of its fields then fail.
  RecordedRequest make(const QString &headline) {
    flier()->setProperty("headline", headline);
    // Being idle is not enough to wait for, since the maker is also idle before the request
    // starts. The number of requests has to grow as well: on a second make it goes from 1 to 2.
    const int before = fixture.requestsTo("POST", flierPath).size();
    if (!clickItem(shownItem(screen(), "makeButton")))
      return {};
    (void)QTest::qWaitFor([&] { return !flier()->busy() && fixture.requestsTo("POST", flierPath).size() > before; });
    const auto sent = fixture.requestsTo("POST", flierPath);
    return sent.size() > before ? sent.last() : RecordedRequest{};
  }

private slots:
  void init() { fixture.reset(); }
  void cleanup() { fixture.clear(); }

  // Without server choices only the fields, the photo button and "Make it" show, and the
  // request falls back to shape "flier", decor "none" and theme "festival".
  void withoutChoicesTheDefaultsAreSent() {
    QVERIFY(openMaker(json::object()));
    for (const char *name : {"shapes", "decor", "themes"})
      QVERIFY2(!shownItem(screen(), name), name);
    QVERIFY(shownItem(screen(), "photoButton"));
    QVERIFY(!shownItem(screen(), "doneButton"));
    // The blanks around the words are there on purpose: the request is expected to carry them
    // trimmed.
    flier()->setProperty("sub", "  Big sale  ");
    const RecordedRequest sent = make("  Diwali offers ");
    const auto fields = fieldsOf(sent);
    // All seven text fields travel, even the badge and the footer that nobody filled in, and there
    // is no photo part. The keys come sorted from the map, so the sending order is compared
    // separately below.
    QCOMPARE(fields.keys(), (QList<QByteArray>{"badge", "decor", "footer", "headline", "shape", "sub", "theme"}));
    QCOMPARE(fields["shape"], "flier");
    QCOMPARE(fields["decor"], "none");
    QCOMPARE(fields["theme"], "festival");
    QCOMPARE(fields["headline"], "Diwali offers");
    QCOMPARE(fields["sub"], "Big sale");
    QList<QByteArray> order;
    for (const MultipartPart &part : sent.parts())
      order << part.name;
    QCOMPARE(order, (QList<QByteArray>{"shape", "headline", "sub", "footer", "theme", "badge", "decor"}));
  }

  // With themes listed and none tapped, the first is marked and sent; a tap changes both.
  void theShownThemeIsSent() {
    QVERIFY(openMaker(fullMeta()));
    QVERIFY(shownItem(screen(), "shapes"));
    QVERIFY(shownItem(screen(), "decor"));
    QVERIFY(shownItem(screen(), "theme-sunset")->property("shown").toBool());
    QVERIFY(!shownItem(screen(), "theme-sea")->property("shown").toBool());
    // Nothing has been tapped yet, so this proves that the theme marked on the page and the one
    // sent agree. The page stays open after a make, which lets the test go on with a second
    // request.
    QCOMPARE(fieldsOf(make("Sale"))["theme"], "sunset");
    QVERIFY(clickItem(shownItem(screen(), "theme-sea")));
    QTRY_VERIFY(shownItem(screen(), "theme-sea")->property("shown").toBool());
    flier()->setProperty("shape", "banner");
    flier()->setProperty("decor", "stars");
    const auto fields = fieldsOf(make("Sale"));
    QCOMPARE(fields["theme"], "sea");
    QCOMPARE(fields["shape"], "banner");
    QCOMPARE(fields["decor"], "stars");
  }

  void emptyMainWordsAreNotSent() {
    QVERIFY(openMaker(json::object()));
    flier()->setProperty("headline", "   ");
    QVERIFY(clickItem(shownItem(screen(), "makeButton")));
    // The toast is awaited before the requests are counted, so the zero is read after the tap has
    // been handled and not merely too early.
    QTRY_COMPARE(fixture.toasts, QStringList{"Write the main words of your flier."});
    QCOMPARE(fixture.requestsTo("POST", flierPath).size(), 0);
  }

  void thePhotoTravelsUntilItIsRemoved() {
    QVERIFY(openMaker(json::object()));
    // The photo is put straight into the state as bytes without a path, which spares the test a
    // file dialog.
    flier()->setPhoto(UploadFile{"shop.png", std::nullopt, QByteArray("png bytes")});
    QTRY_VERIFY(shownItem(screen(), "photoThumb"));
    QCOMPARE(fieldsOf(make("Sale"))["photo"], "file:shop.png");
    // The remove button is looked up inside the photo's thumb, so no other thumb's button can be
    // hit.
    QVERIFY(clickItem(shownItem(shownItem(screen(), "photoThumb"), "thumbRemove")));
    QTRY_VERIFY(!shownItem(screen(), "photoThumb"));
    QVERIFY(!fieldsOf(make("Sale")).contains("photo"));
  }

  void theFieldsHaveTheirLimits_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("limit");
    QTest::newRow("main words") << "headline" << 80;
    QTest::newRow("second line") << "sub" << 120;
    QTest::newRow("bottom line") << "footer" << 120;
    QTest::newRow("badge") << "badge" << 24;
  }
  void theFieldsHaveTheirLimits() {
    QFETCH(QString, field);
    QFETCH(int, limit);
    QVERIFY(openMaker(json::object()));
    QQuickItem *input = shownItem(screen(), field);
    // 200 letters exceed every limit in the table, the largest being 120, so the size can match
    // only if the field cuts the text.
    input->setProperty("text", QString(200, QLatin1Char('a')));
    QCOMPARE(input->property("text").toString().size(), limit);
  }

  // "Done" closes the page with the picture, which the toolbox adds to the post.
  void doneHandsThePictureToThePost() {
    QVERIFY(openMaker(json::object()));
    // The request itself is of no interest here; the make is needed because "Done" appears only
    // once there is a picture.
    make("Sale");
    QTRY_VERIFY(shownItem(screen(), "doneButton"));
    QVERIFY(shownItem(screen(), "madePicture"));
    QVERIFY(clickItem(shownItem(screen(), "doneButton")));
    QTRY_VERIFY(!screen());
    QTRY_COMPARE(controller()->made(), QStringList{"/media/fliers/made-1.png"});
  }

  void leavingAddsNothing() {
    QVERIFY(openMaker(json::object()));
    make("Sale");
    QVERIFY(clickItem(shownItem(screen(), "back")));
    QTRY_VERIFY(!screen());
    // A picture handed over late would arrive after the page has closed, so the test lets the
    // event loop run a little before it checks that the controller is empty.
    QTest::qWait(20);
    QCOMPARE(controller()->count(), 0);
  }

  // A failed make is reported; the fields and the last picture stay, "Make it" is back.
  void aFailedMakeIsReported() {
    QVERIFY(openMaker(json::object()));
    // This first make succeeds, so there is a picture that the failure must leave alone. The reply
    // for the same path is then replaced by a 503.
    make("Sale");
    fixture.server->replyJson("POST", flierPath, {{"error", "Flier service is busy"}}, 503);
    make("Sale again");
    QTRY_COMPARE(fixture.toasts, QStringList{"Flier service is busy"});
    QVERIFY(!flier()->busy());
    // Still the picture of the first make.
    QCOMPARE(flier()->made(), QStringLiteral("/media/fliers/made-1.png"));
    QVERIFY(shownItem(screen(), "makeButton")->isEnabled());
  }
};

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  // Declared before the test object, so the folder outlives the tests that run in it.
  QTemporaryDir dir;
  prepareScreenRun(dir);
  TestFlierScreen flier;
  return QTest::qExec(&flier, argc, argv);
}

#include "tst_flier_screen.moc"
