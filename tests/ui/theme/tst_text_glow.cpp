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
};

QTEST_GUILESS_MAIN(TextGlowTest)
#include "tst_text_glow.moc"
