// Pictures are fetched once per run: a picture shown again (another card, another size, after
// scrolling away) comes from memory, and only whole 200 picture replies are kept.
#include "picture_cache.h"
#include "pictures.h"
#include "qml_warnings.h"
#include "test_server.h"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <memory>

namespace {

QNetworkCacheMetaData metaFor(const QString &url) {
  QNetworkCacheMetaData meta;
  meta.setUrl(QUrl(url));
  return meta;
}

} // namespace

class TestPictureCache : public QObject {
  Q_OBJECT

  TestServer server;
  QQmlEngine engine;

  // Loads the picture in a fresh Image (Qt's own pixmap cache off) and gives its status.
  int show(const QString &path, int width = 16) {
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import QtQuick\nImage { cache: false; asynchronous: true; "
                                     "sourceSize.width: %1; source: \"%2\" }")
                          .arg(width)
                          .arg(server.base() + path)
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/tests/Picture.qml")));
    std::unique_ptr<QObject> image(component.create());
    if (!image)
      return -1;
    const auto status = [&] { return image->property("status").toInt(); };
    const int loading = 2;
    [&] { QTRY_VERIFY_WITH_TIMEOUT(status() != loading, 5000); }();
    return status();
  }

private slots:
  void initTestCase() {
    picture_cache::install(&engine);
    CannedReply picture = CannedReply::raw(pictureBytes(), 200, "image/png");
    server.reply("GET", "/media/a.png", picture);
    server.reply("GET", "/media/missing.png", CannedReply::raw("not found", 404, "text/plain"));
    server.reply("GET", "/media/typed-json.png", CannedReply::raw(pictureBytes(), 200, "application/json"));
    CannedReply unkept = picture;
    unkept.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("no-store")));
    server.reply("GET", "/media/no-store.png", unkept);
  }

  void init() {
    failOnAnyWarning();
    PictureStore::instance().clear();
    server.clearRequests();
  }

  void askedOnceOnlyWhenKept_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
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
    if (status == 3)
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*missing\\.png.*"));
    QCOMPARE(show(path), status);
    QCOMPARE(server.requestsTo(path.toUtf8()).size(), asked);
  }

  void anotherDisplaySizeUsesTheKeptBytes() {
    QCOMPARE(show("/media/a.png", 16), 1);
    QCOMPARE(show("/media/a.png", 4), 1);
    QCOMPARE(server.requestsTo("/media/a.png").size(), 1);
  }

  void pastTheLimitTheLeastRecentlyUsedGoes() {
    PictureStore store;
    store.setLimit(25);
    store.put({metaFor("http://h/a"), QByteArray(10, 'a')});
    store.put({metaFor("http://h/b"), QByteArray(10, 'b')});
    QVERIFY(store.find(QUrl("http://h/a"))); // a is now the newer use
    store.put({metaFor("http://h/c"), QByteArray(10, 'c')});
    QVERIFY(store.find(QUrl("http://h/a")));
    QVERIFY(!store.find(QUrl("http://h/b")));
    QVERIFY(store.find(QUrl("http://h/c")));
    QCOMPARE(store.size(), 20);
    store.put({metaFor("http://h/c"), QByteArray(4, 'c')}); // the same address again replaces it
    QCOMPARE(store.size(), 14);
  }
};

QTEST_MAIN(TestPictureCache)
#include "tst_picture_cache.moc"
