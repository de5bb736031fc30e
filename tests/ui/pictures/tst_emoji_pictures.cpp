// Colour emoji drawn once into a shared picture: the same picture for the same emoji and font,
// at the size and place a Text of it would have, on a transparent ground; what is no colour
// emoji gets no picture and is shown as a Text.
#include "emoji_pictures.h"
#include "qml_items.h"
#include "qml_load.h"
#include "qml_warnings.h"
#include "theme.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGTexture>
#include <QSGTextureProvider>
#include <QTest>

#include <cmath>
#include <memory>

using emoji_pictures::Style;
Q_DECLARE_METATYPE(emoji_pictures::Style)

namespace {

// A QML font of the style, as a Text's font property would be written.
QByteArray fontQml(const Style &style) {
  return QStringLiteral("font.pixelSize: %1; font.weight: %2; font.letterSpacing: %3")
      .arg(style.pixelSize)
      .arg(style.weight)
      .arg(style.letterSpacing)
      .toUtf8();
}

int colouredPixels(const QImage &image) {
  int coloured = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      coloured += qAlpha(image.pixel(x, y)) > 200 && QColor(image.pixel(x, y)).hsvSaturation() > 100 ? 1 : 0;
  return coloured;
}

// Over the same ground, how far apart two drawings are at most, per channel.
int largestDifference(const QImage &a, const QImage &b) {
  int largest = 0;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))});
    }
  return largest;
}

} // namespace

class TestEmojiPictures : public QObject {
  Q_OBJECT

  std::unique_ptr<QQuickView> view;

  QQuickView *freshView(int width, int height) {
    view.reset(newModuleView(width, height));
    view->setColor(Qt::black);
    return QTest::qWaitForWindowExposed(view.get()) ? view.get() : nullptr;
  }

  QImage requested(const QString &id, QSize requestedSize, QSize *size) {
    EmojiPictureProvider provider;
    return provider.requestImage(id, size, requestedSize);
  }

  QString idOf(const QString &emoji, const Style &style) {
    return emoji_pictures::source(emoji, style).toString().mid(QStringLiteral("image://emoji/").size());
  }

private slots:
  void initTestCase() {
    useColourEmoji(); // as the program does
  }

  void init() { failOnAnyWarning(); }

  void cleanup() { view.reset(); }

  void samePictureForTheSameEmojiAndStyle() {
    const Style style{18};
    const QString id = idOf("💬", style);
    QVERIFY(!id.isEmpty());
    QSize size;
    const QImage first = requested(id, QSize(), &size);
    QVERIFY(!first.isNull());
    QCOMPARE(size, first.size());
    QCOMPARE(requested(id, QSize(), &size).cacheKey(), first.cacheKey());
    QCOMPARE(emoji_pictures::picture("💬", style, QSize()).cacheKey(), first.cacheKey());
    // Another emoji, style or size is another picture.
    QVERIFY(emoji_pictures::picture("😊", style, QSize()).cacheKey() != first.cacheKey());
    QVERIFY(emoji_pictures::picture("💬", Style{34}, QSize()).cacheKey() != first.cacheKey());
    QVERIFY(emoji_pictures::picture("💬", style, first.size() * 2).cacheKey() != first.cacheKey());
  }

  // The box, baseline and advance are a Text's; the picture is the box at the device's pixels.
  void pictureHasTheSizeOfTheText_data() {
    QTest::addColumn<QString>("emoji");
    QTest::addColumn<Style>("style");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("action, 18 px") << "💬" << Style{18} << 1.0;
    QTest::newRow("with its presentation selector") << "↗️" << Style{18} << 1.0;
    QTest::newRow("life event, 34 px") << "💼" << Style{34} << 1.0;
    QTest::newRow("reactions, small type with spacing") << "👍❤️😂" << Style{12, 400, 0.4} << 1.0;
    QTest::newRow("skin tone, bold") << "👍🏽" << Style{20, 700, 0} << 1.0;
    QTest::newRow("twice the pixels") << "😊" << Style{18} << 2.0;
    QTest::newRow("one and a half") << "🏪" << Style{20} << 1.5;
  }

  void pictureHasTheSizeOfTheText() {
    QFETCH(QString, emoji);
    QFETCH(Style, style);
    QFETCH(qreal, ratio);
    QVERIFY(freshView(200, 100));
    QQuickItem *text = loadQmlItem(view.get(), "Text { text: \"" + emoji.toUtf8() + "\"; " + fontQml(style) + " }");
    QVERIFY(text);
    const emoji_pictures::Look look = emoji_pictures::look(emoji, style);
    QVERIFY(look.colour);
    QCOMPARE(look.box, QSize(int(std::ceil(text->implicitWidth())), int(std::ceil(text->implicitHeight()))));
    QCOMPARE(look.baseline, text->baselineOffset());
    QCOMPARE(look.advance, text->property("contentWidth").toReal());

    const QSize device(int(std::lround(look.box.width() * ratio)), int(std::lround(look.box.height() * ratio)));
    const QImage picture = emoji_pictures::picture(emoji, style, device);
    QCOMPARE(picture.size(), device);
    QCOMPARE(picture.devicePixelRatio(), qreal(device.width()) / look.box.width());
  }

  void groundIsTransparent_data() {
    QTest::addColumn<QString>("emoji");
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("small") << "👍" << 12;
    QTest::newRow("large") << "⭐" << 34;
  }

  void groundIsTransparent() {
    QFETCH(QString, emoji);
    QFETCH(int, pixelSize);
    const QImage picture = emoji_pictures::picture(emoji, Style{pixelSize}, QSize());
    QVERIFY(!picture.isNull());
    QVERIFY(picture.hasAlphaChannel());
    for (const QPoint corner : {QPoint(0, 0), QPoint(picture.width() - 1, 0), QPoint(0, picture.height() - 1),
                                QPoint(picture.width() - 1, picture.height() - 1)})
      QCOMPARE(qAlpha(picture.pixel(corner)), 0);
    QVERIFY(colouredPixels(picture) > pixelSize); // the emoji itself, in colour
  }

  // Laid over the same ground, the picture looks as the Text does.
  void pictureLooksAsTheTextDoes_data() {
    QTest::addColumn<QString>("emoji");
    QTest::addColumn<Style>("style");
    QTest::newRow("18 px") << "😊" << Style{18};
    QTest::newRow("34 px") << "💼" << Style{34};
    QTest::newRow("small type with spacing") << "👍❤️" << Style{12, 400, 0.4};
  }

  void pictureLooksAsTheTextDoes() {
    QFETCH(QString, emoji);
    QFETCH(Style, style);
    QVERIFY(freshView(200, 100));
    QQuickItem *text = loadQmlItem(view.get(), "Text { x: 10; y: 10; text: \"" + emoji.toUtf8() + "\"; " +
                                                   fontQml(style) + " }");
    QQuickItem *glyph = loadQmlItem(view.get(), "EmojiGlyph { x: 100; y: 10; emoji: \"" + emoji.toUtf8() + "\"; " +
                                                    fontQml(style) + " }");
    QVERIFY(text && glyph);
    QTRY_VERIFY(glyph->property("pictured").toBool());
    QCOMPARE(glyph->size(), QSizeF(std::ceil(text->implicitWidth()), std::ceil(text->implicitHeight())));
    QTest::qWait(50);
    const QImage shot = view->grabWindow();
    const QSize box = glyph->size().toSize();
    const QImage drawnAsText = shot.copy(QRect(QPoint(10, 10), box));
    const QImage drawnAsPicture = shot.copy(QRect(QPoint(100, 10), box));
    QVERIFY(colouredPixels(drawnAsText) > 0);
    QVERIFY2(largestDifference(drawnAsText, drawnAsPicture) <= 4,
             qPrintable(QString::number(largestDifference(drawnAsText, drawnAsPicture))));
  }

  // No picture for what is not a colour emoji, nor for an id that is not one of ours.
  void nothingToPicture_data() {
    QTest::addColumn<QString>("emoji");
    QTest::addColumn<Style>("style");
    QTest::newRow("empty") << "" << Style{18};
    QTest::newRow("plain text") << "Like" << Style{18};
    QTest::newRow("emoji with text") << "👍 12" << Style{18};
    QTest::newRow("too long") << QString("👍").repeated(20) << Style{18};
    QTest::newRow("no size") << "👍" << Style{0};
    QTest::newRow("far too large") << "👍" << Style{5000};
    QTest::newRow("no weight") << "👍" << Style{18, 0, 0};
  }

  void nothingToPicture() {
    QFETCH(QString, emoji);
    QFETCH(Style, style);
    QVERIFY(!emoji_pictures::look(emoji, style).colour);
    QVERIFY(emoji_pictures::source(emoji, style).isEmpty());
    QVERIFY(emoji_pictures::picture(emoji, style, QSize(40, 40)).isNull());
  }

  void badIdsGiveNoPicture_data() {
    QTest::addColumn<QString>("id");
    QTest::newRow("empty") << "";
    QTest::newRow("no emoji") << "18/400/0/";
    QTest::newRow("too few parts") << "18/%F0%9F%91%8D";
    QTest::newRow("not a number") << "big/400/0/%F0%9F%91%8D";
    QTest::newRow("too many parts") << "18/400/0/%F0%9F%91%8D/more";
    QTest::newRow("plain text") << "18/400/0/Like";
  }

  void badIdsGiveNoPicture() {
    QFETCH(QString, id);
    QSize size(7, 7);
    QVERIFY(requested(id, QSize(20, 20), &size).isNull());
    QCOMPARE(size, QSize(0, 0));
  }

  void aSizeFarFromTheBoxGivesNoPicture() {
    const QSize box = emoji_pictures::look("👍", Style{18}).box;
    QVERIFY(emoji_pictures::picture("👍", Style{18}, box * 20).isNull());
    QVERIFY(emoji_pictures::picture("👍", Style{18}, QSize(1, box.height())).isNull());
  }

  // The id Qt hands the provider, whatever it decoded of the address, reads back to the emoji.
  void theSourceReadsBack_data() {
    QTest::addColumn<QString>("emoji");
    QTest::newRow("one") << "😊";
    QTest::newRow("joined") << "👩‍👩‍👧";
    QTest::newRow("selector") << "↗️";
  }

  void theSourceReadsBack() {
    QFETCH(QString, emoji);
    const Style style{12, 500, 0.4};
    const QUrl source = emoji_pictures::source(emoji, style);
    QVERIFY(source.isValid());
    const int head = QStringLiteral("image://emoji/").size();
    // Qt hands over the address as shown (PrettyDecoded), less "image://emoji/".
    for (const QString &id : {source.toString(QUrl::FullyEncoded).mid(head), source.toString().mid(head),
                              source.path(QUrl::FullyDecoded).mid(1)}) {
      const emoji_pictures::Asked asked = emoji_pictures::parse(id);
      QCOMPARE(asked.emoji, emoji);
      QCOMPARE(asked.style.pixelSize, style.pixelSize);
      QCOMPARE(asked.style.weight, style.weight);
      QCOMPARE(asked.style.letterSpacing, style.letterSpacing);
    }
  }

  // Every glyph of one emoji and font shows the one pixmap the engine keeps for its source;
  // what is no colour emoji is a Text in the glyph's colour.
  void glyphsShareOnePicture() {
    QVERIFY(freshView(300, 100));
    QQuickItem *row = loadQmlItem(view.get(), "Row { EmojiGlyph { emoji: \"💬\"; font.pixelSize: 18 }\n"
                                              "EmojiGlyph { emoji: \"💬\"; font.pixelSize: 18 }\n"
                                              "EmojiGlyph { emoji: \"A\"; font.pixelSize: 18; color: \"red\" } }");
    QVERIFY(row);
    const QList<QQuickItem *> glyphs = row->childItems();
    QCOMPARE(glyphs.size(), 3);
    QList<QQuickItem *> pictures;
    for (QQuickItem *glyph : glyphs.mid(0, 2)) {
      QVERIFY(glyph->property("pictured").toBool());
      pictures << itemsNamed(glyph, "emojiPicture").value(0);
      QVERIFY(pictures.last());
      QTRY_COMPARE(pictures.last()->property("status").toInt(), 1 /* Image.Ready */);
      QCOMPARE(pictures.last()->property("sourceSize").toSize(), glyph->size().toSize());
    }
    QCOMPARE(pictures[0]->property("source"), pictures[1]->property("source"));
    // The scene graph draws both from one texture (this loop renders on the test's thread).
    const auto textureOf = [](QQuickItem *image) {
      QSGTextureProvider *provider = image->textureProvider();
      return provider ? provider->texture() : nullptr;
    };
    QTRY_VERIFY(textureOf(pictures[0]));
    QCOMPARE(textureOf(pictures[0]), textureOf(pictures[1]));

    QQuickItem *plain = glyphs[2];
    QVERIFY(!plain->property("pictured").toBool());
    QVERIFY(!isShownItem(itemsNamed(plain, "emojiPicture").value(0)));
    QCOMPARE(shownTexts(plain), QStringList{"A"});
    QVERIFY(plain->width() > 0);
  }
};

QTEST_MAIN(TestEmojiPictures)
#include "tst_emoji_pictures.moc"
