// Rounded pictures are cut once when decoded, at the size they are shown: no layer, no mask.
#include "picture_cache.h"
#include "pictures.h"
#include "qml_warnings.h"
#include "rounded_pictures.h"
#include "test_server.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRegularExpression>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Checks the rounded picture loader, from cropping and address building up to QML Image items fed
// by a local test server. initTestCase() sets up the cache directory, the engine and the canned
// replies once, and the tests share them. image() wraps a server path in a rounded address and
// starts an asynchronous load, so the tests poll the item's status until it is ready or failed.
// Requests the server leaves open play the slow host, both when items go away and when all fetches
// are stopped. The other tests call the crop and address functions directly, without the network.
class TestRoundedPictures : public QObject {
  Q_OBJECT

  QTemporaryDir cacheHome;
  // Members are destroyed in reverse order, so the engine goes first, while the server and the
  // cache directory still exist.
  TestServer server;
  std::unique_ptr<QQmlEngine> engine;

  // Returns while the picture is still loading. The caller owns the item, and destroying it gives
  // up the load; the result is null if the QML does not compile.
  std::unique_ptr<QObject> image(const QString &path, QSize size) {
    QQmlComponent component(engine.get());
    // The address is put in last, because a later arg() would take an escape in it, such as %2F,
    // for the place marker %2. The file name given here is what the expected warnings are matched
    // by.
    component.setData(QStringLiteral("import QtQuick\nImage { asynchronous: true; sourceSize: Qt.size(%1, %2); "
                                     "source: \"%3\" }")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(rounded_pictures::source(QUrl(server.base() + path), 0.5).toString())
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/tests/Rounded.qml")));
    return std::unique_ptr<QObject>(component.create());
  }

private slots:
  void initTestCase() {
    QVERIFY(cacheHome.isValid());
    // Has to come before the engine and the caches are set up, so that they find the temporary
    // directory and not the user's own cache.
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    engine = std::make_unique<QQmlEngine>();
    picture_cache::install(engine.get());
    rounded_pictures::install(engine.get());
    server.reply("GET", "/media/wide.png", CannedReply::raw(pictureBytes({400, 200}, Qt::red), 200, "image/png"));
    server.reply("GET", "/media/missing.png", CannedReply::raw("not found", 404, "text/plain"));
    server.reply("GET", "/media/garbage.png", CannedReply::raw("not a picture", 200, "image/png"));
    CannedReply never;
    never.never = true;
    // The first three paths serve one test and the last three another, so each test counts the
    // requests to its own paths from zero.
    for (const char *path : {"/media/slow1.png", "/media/slow2.png", "/media/slow3.png", "/media/slow4.png",
                             "/media/slow5.png", "/media/slow6.png"})
      server.reply("GET", path, never);
  }

  // Runs before each test and each data row; a test that expects a warning has to announce it with
  // ignoreMessage().
  void init() { failOnAnyWarning(); }

  void cutToSizeWithRoundCorners_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("radius");
    QTest::addColumn<QSize>("made");
    QTest::addColumn<bool>("cornerCut");
    // The radius is a fraction of the size, not a number of pixels: 0.5 of 40 is 20, which makes
    // the square a circle.
    QTest::newRow("wide into a circle") << QSize(400, 200) << QSize(40, 40) << 0.5 << QSize(40, 40) << true;
    QTest::newRow("tall into a strip") << QSize(100, 300) << QSize(300, 160) << 0.04 << QSize(300, 160) << true;
    QTest::newRow("small picture grown") << QSize(10, 10) << QSize(64, 64) << 0.5 << QSize(64, 64) << true;
    QTest::newRow("square corners") << QSize(50, 50) << QSize(20, 20) << 0.0 << QSize(20, 20) << false;
    // A default QSize is invalid (-1 x -1), and the picture then keeps its own 30 x 20.
    QTest::newRow("no size asked") << QSize(30, 20) << QSize() << 0.5 << QSize(30, 20) << true;
  }

  void cutToSizeWithRoundCorners() {
    QFETCH(QSize, picture);
    QFETCH(QSize, size);
    QFETCH(qreal, radius);
    QFETCH(QSize, made);
    QFETCH(bool, cornerCut);
    QImage source(picture, QImage::Format_ARGB32);
    // One flat colour, so the middle pixel stays blue whichever part is cropped and however it is
    // scaled.
    source.fill(Qt::blue);
    const QImage out = rounded_pictures::cropAndRound(source, size, radius);
    QCOMPARE(out.size(), made);
    QCOMPARE(QColor(out.pixel(made.width() / 2, made.height() / 2)), QColor(Qt::blue));
    QCOMPARE(qAlpha(out.pixel(0, 0)) == 0, cornerCut);
    QCOMPARE(qAlpha(out.pixel(made.width() - 1, made.height() - 1)) == 0, cornerCut);
  }

  void decodedAtTheSizeShown() {
    std::unique_ptr<QObject> shown = image("/media/wide.png", {48, 48});
    QVERIFY(shown);
    QTRY_COMPARE(shown->property("status").toInt(), 1); // Ready
    // A 400 x 200 picture is kept in memory at 48 x 48, not at its own size.
    QCOMPARE(shown->property("implicitWidth").toReal(), 48.0);
    // Both sides have to be 48: scaling without cropping would give 48 x 24.
    QCOMPARE(shown->property("implicitHeight").toReal(), 48.0);
  }

  // Pictures scrolled away while the server is slow let their fetching threads go at once:
  // they do not keep the next pictures waiting until the server answers.
  void aPictureNoLongerShownFreesItsThread() {
    std::vector<std::unique_ptr<QObject>> slow;
    for (const char *path : {"/media/slow1.png", "/media/slow2.png", "/media/slow3.png"})
      slow.push_back(image(path, {48, 48}));
    // Waits until the server has the request, so that clear() drops a fetch that is under way and
    // not one still queued.
    QTRY_COMPARE(server.requestsTo("/media/slow3.png").size(), 1);
    slow.clear();
    std::unique_ptr<QObject> shown = image("/media/wide.png", {48, 48});
    QTRY_COMPARE_WITH_TIMEOUT(shown->property("status").toInt(), 1, 3000); // Ready
  }

  // As the application ends: fetches whose server never answers end at once, and fail.
  void stoppingEndsTheFetchesUnderWay() {
    std::vector<std::unique_ptr<QObject>> shown;
    for (const char *path : {"/media/slow4.png", "/media/slow5.png", "/media/slow6.png"})
      shown.push_back(image(path, {48, 48}));
    QTRY_COMPARE(server.requestsTo("/media/slow6.png").size(), 1);
    // Each call swallows one warning, and one left unmet fails the test, so there must be as many
    // calls as pictures above.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Rounded.qml"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Rounded.qml"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Rounded.qml"));
    QElapsedTimer stopping;
    stopping.start();
    rounded_pictures::stopFetches();
    QVERIFY2(stopping.elapsed() < 2000, qPrintable(QString::number(stopping.elapsed())));
    for (const auto &picture : shown)
      QTRY_COMPARE(picture->property("status").toInt(), 3); // Error
    // Later pictures load as before.
    std::unique_ptr<QObject> next = image("/media/wide.png", {40, 40});
    // The size differs from the 48 x 48 used elsewhere, so QML's own pixmap cache, which goes by
    // size too, holds no ready copy.
    QTRY_COMPARE(next->property("status").toInt(), 1);
  }

  void aPictureThatFailsIsAnError_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("not found") << "/media/missing.png";
    // Answered with status 200 and an image type, so the failure comes from decoding and not from
    // the reply.
    QTest::newRow("not a picture") << "/media/garbage.png";
  }

  void aPictureThatFailsIsAnError() {
    QFETCH(QString, path);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Rounded.qml"));
    std::unique_ptr<QObject> shown = image(path, {48, 48});
    QVERIFY(shown);
    QTRY_COMPARE(shown->property("status").toInt(), 3); // Error
  }

  void anAddressSurvivesTheRoundTrip_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<qreal>("radius");
    QTest::newRow("plain") << "http://127.0.0.1:8080/media/a.png" << 0.5;
    // The escaped slash, the query and the fragment would be unescaped or cut off if the inner
    // address were not escaped again inside the outer one.
    QTest::newRow("query and escapes") << "https://h.example/media/a%20b.png?size=2&x=%2F#top" << 0.04;
    QTest::newRow("non-latin path") << "https://h.example/media/%E5%9B%BE.jpg" << 0.0;
  }

  void anAddressSurvivesTheRoundTrip() {
    QFETCH(QString, picture);
    QFETCH(qreal, radius);
    const QUrl rounded = rounded_pictures::source(QUrl(picture), radius);
    // QML picks the image provider by the host part of an image: address, so this has to be the
    // name it is installed under.
    QCOMPARE(rounded.scheme(), QStringLiteral("image"));
    QCOMPARE(rounded.host(), QStringLiteral("rounded"));
    // The id the picture loader hands the provider.
    const auto asked = rounded_pictures::parse(rounded.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1));
    QCOMPARE(asked.picture, QUrl(picture));
    QCOMPARE(asked.radius, radius);
  }

  void anAddressNotMadeHereIsRefused_data() {
    QTest::addColumn<QString>("id");
    QTest::newRow("no radius") << "http%3A%2F%2Fh%2Fa.png";
    QTest::newRow("relative") << "0.5/a.png";
    QTest::newRow("empty") << "";
  }

  void anAddressNotMadeHereIsRefused() {
    QFETCH(QString, id);
    // A refusal shows as an empty picture address, not as an exception or a warning.
    QVERIFY(rounded_pictures::parse(id).picture.isEmpty());
    QVERIFY(rounded_pictures::source(QUrl(), 0.5).isEmpty());
  }
};

QTEST_MAIN(TestRoundedPictures)
#include "tst_rounded_pictures.moc"
