/*
 * Measures an emoji in a font, finds out whether its glyph brings its own colours, and serves the
 * drawn picture to QML through an image provider. QML first asks EmojiPictures::look, which
 * installs the provider and returns the measurements with a source address. An Image with that
 * source makes the provider parse the address back into emoji and style and draw or reuse the
 * picture. Measurements and pictures sit in two process-wide caches behind one mutex.
 */
#include "emoji_pictures.h"

#include <QCache>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QQmlEngine>
#include <QStringList>
#include <QTextLayout>

#include <climits>
#include <cmath>

namespace {

// Looks are a few numbers each; pictures are bounded by their bytes.
constexpr int maxLooks = 512;
constexpr qsizetype pictureBytes = 4 * 1024 * 1024;

// Covers both caches below and is not recursive, so look() must not be called while it is held.
QMutex guard; // pictures may be asked for on the picture loader's thread
QHash<QString, emoji_pictures::Look> looks;
QCache<QString, QImage> pictures(pictureBytes);

// Checks callers' styles and parsed addresses alike. A default Style has pixel size 0 and fails
// here, which is how a failed parse() ends as a null picture.
bool acceptable(const QString &emoji, const emoji_pictures::Style &style) {
  return !emoji.isEmpty() && emoji.size() <= emoji_pictures::maxLength && style.pixelSize > 0 &&
         style.pixelSize <= emoji_pictures::maxPixelSize && style.weight >= 1 && style.weight <= 1000 &&
         std::abs(style.letterSpacing) <= style.pixelSize;
}

// The font's own key also follows the application's font, which may change after a look was kept.
QString keyOf(const QString &emoji, const QFont &font) { return font.key() + QLatin1Char('\n') + emoji; }

// One line, laid out as a Text lays out its text.
struct Laid {
  QList<QGlyphRun> runs;
  qreal width = 0, height = 0, ascent = 0;
};

Laid layOut(const QString &emoji, const QFont &font) {
  QTextLayout layout(emoji, font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  Laid laid;
  if (line.isValid()) {
    // Wide enough (8388607) that the text does not wrap, so the natural width is that of the whole
    // emoji.
    line.setLineWidth(qreal(INT_MAX / 256));
    laid.width = line.naturalTextWidth();
    laid.height = line.height();
    laid.ascent = line.ascent();
  }
  layout.endLayout();
  // The runs' positions already include the baseline, so draw() paints them at (0, 0).
  laid.runs = layout.glyphRuns();
  return laid;
}

QImage draw(const Laid &laid, QSize deviceSize, qreal ratio, const QColor &pen) {
  QImage image(deviceSize, QImage::Format_ARGB32_Premultiplied);
  // Set before the painter is made, so that the runs' logical coordinates are scaled to device
  // pixels.
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setPen(pen);
  for (const QGlyphRun &run : laid.runs)
    painter.drawGlyphRun(QPointF(0, 0), run);
  return image;
}

// Reads each pixel as a 32-bit QRgb, which fits the format draw() makes.
bool anyInk(const QImage &image) {
  for (int y = 0; y < image.height(); ++y) {
    const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(row[x]) != 0)
        return true;
  }
  return false;
}

// A colour glyph keeps its own colours whatever the pen; a glyph the pen colours is not one.
bool drawnInColour(const Laid &laid, QSize box) {
  const QImage dark = draw(laid, box, 1, Qt::black);
  // A glyph that takes the pen differs between black and white. Two blank pictures would be equal
  // as well, hence the ink check first.
  return anyInk(dark) && dark == draw(laid, box, 1, Qt::white);
}

emoji_pictures::Look measure(const QString &emoji, const QFont &font) {
  const Laid laid = layOut(emoji, font);
  emoji_pictures::Look look;
  // Rounded up so that no part of a pixel is cut off: a width of 18.4 gives a box of 19, while the
  // advance stays 18.4.
  look.box = QSize(int(std::ceil(laid.width)), int(std::ceil(laid.height)));
  look.advance = laid.width;
  look.baseline = laid.ascent;
  look.colour = !look.box.isEmpty() && drawnInColour(laid, look.box);
  return look;
}

} // namespace

namespace emoji_pictures {

Style Style::of(const QFont &font) {
  // A font set in points reports a pixel size of -1 and is converted at 96 dpi: 12 points give 16
  // pixels. Spacing given as a percentage counts as 0.
  return {font.pixelSize() > 0 ? font.pixelSize() : int(std::lround(font.pointSizeF() * 96 / 72)), font.weight(),
          font.letterSpacingType() == QFont::AbsoluteSpacing ? font.letterSpacing() : 0};
}

QFont Style::font() const {
  QFont font = QGuiApplication::font();
  font.setPixelSize(pixelSize);
  font.setWeight(QFont::Weight(weight));
  font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  return font;
}

Look look(const QString &emoji, const Style &style) {
  if (!acceptable(emoji, style))
    return {};
  const QFont font = style.font();
  const QString key = keyOf(emoji, font);
  // Held while measuring too, so two threads never measure the same emoji at once. The result is
  // copied out before the lock goes.
  QMutexLocker lock(&guard);
  if (const auto found = looks.constFind(key); found != looks.cend())
    return *found;
  if (looks.size() >= maxLooks)
    looks.clear(); // emoji from records are few; past this, start again rather than grow
  return *looks.insert(key, measure(emoji, font));
}

QUrl source(const QString &emoji, const Style &style) {
  if (!look(emoji, style).colour)
    return {};
  return QUrl(QStringLiteral("image://%1/%2/%3/%4/%5")
                  .arg(providerId, QString::number(style.pixelSize), QString::number(style.weight),
                       QString::number(style.letterSpacing, 'g', 6),
                       QString::fromLatin1(QUrl::toPercentEncoding(emoji))));
}

Asked parse(const QString &id) {
  const QStringList parts = id.split(QLatin1Char('/'));
  if (parts.size() != 4)
    return {};
  bool sized = false, weighted = false, spaced = false;
  const Style style{parts[0].toInt(&sized), parts[1].toInt(&weighted), parts[2].toDouble(&spaced)};
  const QString emoji = QUrl::fromPercentEncoding(parts[3].toUtf8());
  if (!sized || !weighted || !spaced || !acceptable(emoji, style))
    return {};
  return {emoji, style};
}

QImage picture(const QString &emoji, const Style &style, QSize deviceSize) {
  // Takes and releases the mutex itself, so it has to come before the lock below. A coloured look
  // also has a non-empty box, so the division by its width is never by zero.
  const Look shape = look(emoji, style);
  if (!shape.colour)
    return {};
  if (deviceSize.isEmpty())
    deviceSize = shape.box;
  // A ratio far from any screen's is a bad request, not a picture to make.
  const qreal ratio = qreal(deviceSize.width()) / shape.box.width();
  if (ratio < 0.5 || ratio > 8)
    return {};
  const QFont font = style.font();
  // The device size is part of the key, so screens with different pixel ratios get their own
  // pictures.
  const QString key = keyOf(emoji, font) + QStringLiteral("\n%1x%2").arg(deviceSize.width()).arg(deviceSize.height());
  QMutexLocker lock(&guard);
  if (const QImage *kept = pictures.object(key))
    return *kept;
  auto *made = new QImage(draw(layOut(emoji, font), deviceSize, ratio, Qt::black));
  // Copied before the insert, because the cache owns the pointer and deletes it at once when its
  // cost is over the limit: 2048 by 2048 pixels take 16 MiB against 4 MiB. The copy shares the
  // pixels.
  const QImage result = *made;
  pictures.insert(key, made, std::max<qsizetype>(1, made->sizeInBytes()));
  return result;
}

void install(QQmlEngine *engine) {
  // The engine takes ownership of the provider.
  if (!engine->imageProvider(providerId))
    engine->addImageProvider(providerId, new EmojiPictureProvider);
}

} // namespace emoji_pictures

QImage EmojiPictureProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize) {
  const emoji_pictures::Asked asked = emoji_pictures::parse(id);
  const QImage image = emoji_pictures::picture(asked.emoji, asked.style, requestedSize);
  if (size)
    *size = image.size();
  return image;
}

QVariantMap EmojiPictures::look(const QString &emoji, const QFont &font) const {
  // Done before a source is handed out, so the provider exists when an Image asks for it.
  if (QQmlEngine *engine = qmlEngine(this))
    emoji_pictures::install(engine);
  const emoji_pictures::Style style = emoji_pictures::Style::of(font);
  const emoji_pictures::Look shape = emoji_pictures::look(emoji, style);
  if (!shape.colour)
    return {{QStringLiteral("source"), QUrl()}};
  return {{QStringLiteral("source"), emoji_pictures::source(emoji, style)},
          {QStringLiteral("width"), shape.box.width()},
          {QStringLiteral("height"), shape.box.height()},
          {QStringLiteral("advance"), shape.advance},
          {QStringLiteral("baseline"), shape.baseline}};
}
