#include "box_glow.h"
#include "text_glow.h"

#include <QImage>
#include <QtTest>

// The CPU blur behind text glows: it must spread a glyph's ink evenly around it, keep its
// colour, and keep roughly the ink it had (a glow that loses or gains ink looks wrong).
class TextGlowTest : public QObject {
  Q_OBJECT

  static QImage dot(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = size / 2 - 2; y <= size / 2 + 2; ++y)
      for (int x = size / 2 - 2; x <= size / 2 + 2; ++x)
        image.setPixel(x, y, qRgba(0, 200, 100, 255));
    return image;
  }

  static long ink(const QImage &image) {
    long sum = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        sum += qAlpha(image.pixel(x, y));
    return sum;
  }

private slots:
  void spreadsEvenlyAndKeepsInkAndColour() {
    QImage image = dot(61);
    const long before = ink(image);
    text_glow::blur(image, 16);
    const int c = 30;
    QVERIFY(qAlpha(image.pixel(c, c)) < 255);
    QVERIFY(qAlpha(image.pixel(c + 6, c)) > 0);
    QCOMPARE(qAlpha(image.pixel(c + 6, c)), qAlpha(image.pixel(c - 6, c)));
    QCOMPARE(qAlpha(image.pixel(c, c + 6)), qAlpha(image.pixel(c + 6, c)));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QVERIFY(std::abs(ink(image) - before) < before / 20); // integer rounding only
    const QColor centre = QColor::fromRgba(image.pixel(c, c)).toRgb();
    QVERIFY(centre.green() > centre.blue() && centre.red() == 0);
  }

  void noRadiusLeavesThePictureAlone() {
    QImage image = dot(21);
    const QImage before = image;
    text_glow::blur(image, 0);
    QCOMPARE(image, before);
  }

  // A box glow's picture: small boxes are drawn whole, big ones only up to where their edges
  // run straight (the middle row and column are then stretched).
  void boxGlowPictureSize_data() {
    QTest::addColumn<QSizeF>("item");
    QTest::addColumn<QSize>("box");
    QTest::newRow("big") << QSizeF(400, 300) << QSize(2 * 16 + 2 * 18 + 1, 2 * 16 + 2 * 18 + 1);
    QTest::newRow("small") << QSizeF(40, 30.2) << QSize(40, 31);
    QTest::newRow("wide and low") << QSizeF(400, 20) << QSize(69, 20);
  }
  void boxGlowPictureSize() {
    QFETCH(QSizeF, item);
    QFETCH(QSize, box);
    QCOMPARE(box_glow::pictureBox(item, 18, 16), box);
  }

  void boxGlowFadesOutwardsAndItsMiddleIsAStraightEdge() {
    const QSize box = box_glow::pictureBox(QSizeF(400, 300), 18, 16);
    const QImage picture = box_glow::picture(QColor(0, 255, 0, 120), 18, 16, box);
    QCOMPARE(picture.size(), box + QSize(36, 36));
    const int mid = picture.width() / 2;
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);                              // the far corner
    QVERIFY(qAlpha(picture.pixel(mid, 2)) < qAlpha(picture.pixel(mid, 18))); // fading outwards
    QVERIFY(qAlpha(picture.pixel(mid, mid)) >= 110);                       // full inside
    // Along the middle row the edge is straight: the column beside the middle is the same.
    for (int y = 0; y < picture.height(); ++y)
      QCOMPARE(qAlpha(picture.pixel(mid + 1, y)), qAlpha(picture.pixel(mid, y)));
  }

  // Glows of the same look share one picture; another colour gets its own.
  void boxGlowPicturesAreShared() {
    const QSize box = box_glow::pictureBox(QSizeF(400, 300), 18, 16);
    const QImage first = box_glow::sharedPicture(QColor(0, 255, 0, 120), 18, 16, box);
    QCOMPARE(first, box_glow::picture(QColor(0, 255, 0, 120), 18, 16, box));
    QCOMPARE(box_glow::sharedPicture(QColor(0, 255, 0, 120), 18, 16, box).cacheKey(), first.cacheKey());
    const QImage red = box_glow::sharedPicture(QColor(255, 0, 0, 120), 18, 16, box);
    QVERIFY(red.cacheKey() != first.cacheKey());
    QVERIFY(red != first);
  }
};

QTEST_GUILESS_MAIN(TextGlowTest)
#include "tst_text_glow.moc"
