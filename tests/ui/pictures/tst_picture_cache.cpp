// Pictures are fetched once: a picture shown again (another card, another size, after scrolling
// away, after a restart) comes from the cache folder, and only whole 200 picture replies are kept.
#include "picture_cache.h"
#include "pictures.h"
#include "qml_warnings.h"
#include "test_server.h"

#include <QBuffer>
#include <QDir>
#include <QNetworkDiskCache>
#include <QTemporaryDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <memory>

namespace {

// Builds metadata that carries only the address. The caller adds the status, headers and save flag
// its case needs.
QNetworkCacheMetaData metaFor(const QString &url) {
  QNetworkCacheMetaData meta;
  meta.setUrl(QUrl(url));
  return meta;
}

} // namespace

// Each network test shows a picture through a real Image, then counts what reached the local
// server: a second show that adds no request was answered from the cache folder. Tests share the
// server and folder, so init() clears both the folder and the request log before each one.
class TestPictureCache : public QObject {
  Q_OBJECT

  QTemporaryDir cacheHome;
  TestServer server;
  // Replacing the engine stands in for a restart, as only what is on disk carries over to the next
  // one.
  std::unique_ptr<QQmlEngine> engine;

  // Loads the picture in a fresh Image (Qt's own pixmap cache off) and gives its status.
  int show(const QString &path, int width = 16) {
    QQmlComponent component(engine.get());
    component.setData(QStringLiteral("import QtQuick\nImage { cache: false; asynchronous: true; "
                                     "sourceSize.width: %1; source: \"%2\" }")
                          .arg(width)
                          .arg(server.base() + path)
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/tests/Picture.qml")));
    // The Image dies when this method returns, so each call to show() loads afresh.
    std::unique_ptr<QObject> image(component.create());
    // -1 lies outside Image's status values (0 to 3), so a component that fails to build cannot
    // pass for a load result.
    if (!image)
      return -1;
    const auto status = [&] { return image->property("status").toInt(); };
    const int loading = 2;
    // On a timeout the macro leaves with a bare return, which a method returning int does not
    // allow, hence the lambda. The failure is recorded, and show() still goes on to return 2.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(status() != loading, 5000); }();
    return status();
  }

private slots:
  void initTestCase() {
    QVERIFY(cacheHome.isValid());
    // Must come before anything asks for the cache folder, as the path is derived from this
    // variable.
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    // init() deletes this folder with all it holds, so it has to lie inside the temporary
    // directory, not in the user's own cache.
    QVERIFY(picture_cache::folder().startsWith(cacheHome.path()));
    engine = std::make_unique<QQmlEngine>();
    picture_cache::install(engine.get());
    CannedReply picture = CannedReply::raw(pictureBytes(), 200, "image/png");
    server.reply("GET", "/media/a.png", picture);
    server.reply("GET", "/media/missing.png", CannedReply::raw("not found", 404, "text/plain"));
    // Real picture bytes under another type: the Image still decodes them, so this case turns on
    // the declared type alone.
    server.reply("GET", "/media/typed-json.png", CannedReply::raw(pictureBytes(), 200, "application/json"));
    CannedReply unkept = picture;
    unkept.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("no-store")));
    server.reply("GET", "/media/no-store.png", unkept);
  }

  void init() {
    failOnAnyWarning();
    // A fresh folder, and fresh accesses that have not seen the old one.
    engine = std::make_unique<QQmlEngine>();
    picture_cache::install(engine.get());
    QDir(picture_cache::folder()).removeRecursively();
    // Forgets the requests of earlier tests, so the counts below start at zero.
    server.clearRequests();
  }

  void askedOnceOnlyWhenKept_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    // Requests after two shows: 1 means the second came from the folder, 2 means it was fetched
    // again.
    QTest::addColumn<int>("asked");
    const int ready = 1, error = 3;
    QTest::newRow("picture") << "/media/a.png" << ready << 1;
    QTest::newRow("failed picture") << "/media/missing.png" << error << 2;
    QTest::newRow("not a picture type") << "/media/typed-json.png" << ready << 2;
    QTest::newRow("server says do not keep") << "/media/no-store.png" << ready << 2;
  }
  void askedOnceOnlyWhenKept() {
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(int, asked);
    if (status == 3)
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*missing\\.png.*"));
    QCOMPARE(show(path), status);
    // An ignored message covers one warning only, so the second failing load needs its own.
    if (status == 3)
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*missing\\.png.*"));
    QCOMPARE(show(path), status);
    QCOMPARE(server.requestsTo(path.toUtf8()).size(), asked);
  }

  void anotherDisplaySizeUsesTheKeptBytes() {
    QCOMPARE(show("/media/a.png", 16), 1);
    // Another source size means decoding again, yet the count stays at 1 because the encoded bytes
    // are what is kept.
    QCOMPARE(show("/media/a.png", 4), 1);
    QCOMPARE(server.requestsTo("/media/a.png").size(), 1);
  }

  // A restart (a new engine, its own accesses) finds the pictures of the last run.
  void keptAcrossARestart() {
    QCOMPARE(show("/media/a.png"), 1);
    engine = std::make_unique<QQmlEngine>();
    picture_cache::install(engine.get());
    QCOMPARE(show("/media/a.png"), 1);
    QCOMPARE(server.requestsTo("/media/a.png").size(), 1);
  }

  void theFolderIsBounded() {
    // Made without a parent, so the unique_ptr is its sole owner.
    std::unique_ptr<QAbstractNetworkCache> cache(picture_cache::makeCache(nullptr));
    auto *disk = qobject_cast<QNetworkDiskCache *>(cache.get());
    QVERIFY(disk);
    QCOMPARE(disk->maximumCacheSize(), picture_cache::diskLimit);
    // Compared as QDir, so a trailing slash in one of the paths makes no difference.
    QCOMPARE(QDir(disk->cacheDirectory()), QDir(picture_cache::folder()));
  }

  void onlyWholePictureRepliesAreWorthKeeping_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("storable");
    QTest::addColumn<bool>("kept");
    QTest::newRow("picture") << 200 << QByteArray("image/webp") << true << true;
    // The type has to match despite the leading space and the capitals.
    QTest::newRow("capital type") << 200 << QByteArray(" Image/PNG") << true << true;
    // A 206 holds part of a picture, so it is refused though its type and save flag would both
    // pass.
    QTest::newRow("partial") << 206 << QByteArray("image/png") << true << false;
    QTest::newRow("not a picture") << 200 << QByteArray("text/html") << true << false;
    QTest::newRow("not to be stored") << 200 << QByteArray("image/png") << false << false;
  }
  void onlyWholePictureRepliesAreWorthKeeping() {
    QFETCH(int, status);
    QFETCH(QByteArray, type);
    QFETCH(bool, storable);
    QFETCH(bool, kept);
    QNetworkCacheMetaData meta = metaFor("http://h/p");
    meta.setSaveToDisk(storable);
    meta.setAttributes({{QNetworkRequest::HttpStatusCodeAttribute, status}});
    meta.setRawHeaders({{QByteArray("Content-Type"), type}});
    QCOMPARE(picture_cache::worthKeeping(meta), kept);
  }
};

QTEST_MAIN(TestPictureCache)
#include "tst_picture_cache.moc"
