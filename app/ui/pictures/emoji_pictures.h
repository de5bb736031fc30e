// Colour emoji shown on their own (a card's reaction and action emoji, a life event's emoji):
// each one is drawn once per font into a shared picture. Every Image with the same source then
// shares one pixmap and texture, so a card that scrolls in neither shapes the emoji nor has the
// emoji font decode its bitmap again. EmojiGlyph.qml is the item to use.
//
// The picture has the size a Text of the same emoji and font would have, with the glyph where
// that Text draws it. A glyph that takes the text colour (an emoji the fonts only have in black
// and white, or plain text) is no colour emoji: EmojiGlyph shows it as a Text.
#pragma once

#include <QFont>
#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace emoji_pictures {

inline const QString providerId = QStringLiteral("emoji");
// Longer texts are not emoji: a family of four with its joiners and skin tones is 25 units.
inline constexpr int maxLength = 32;
inline constexpr int maxPixelSize = 256;

// What sets an emoji's look: a Text's font.pixelSize, font.weight and font.letterSpacing;
// the families are the application's.
struct Style {
  int pixelSize = 0;
  int weight = QFont::Normal;
  qreal letterSpacing = 0;
  static Style of(const QFont &font);
  QFont font() const;
};

// What a Text of the emoji in that style would be.
struct Look {
  QSize box;          // its implicit size, in logical pixels; empty when there is nothing to draw
  qreal advance = 0;  // where text after it on the same line would start
  qreal baseline = 0; // from its top
  bool colour = false;
};

// Measured once per emoji, style and application font, then kept.
Look look(const QString &emoji, const Style &style);
// "image://emoji/<pixel size>/<weight>/<letter spacing>/<percent-encoded emoji>", empty for
// what is not a colour emoji.
QUrl source(const QString &emoji, const Style &style);
struct Asked {
  QString emoji; // empty when the id is not one of source()'s
  Style style;
};
// Reads back a provider id: the part of a source() address after "image://emoji/".
Asked parse(const QString &id);
// The emoji drawn on a transparent picture of its box at `deviceSize` (the box times the
// device pixel ratio; the box itself when empty). The same picture for the same emoji, style
// and size while it is kept; null for what is not a colour emoji.
QImage picture(const QString &emoji, const Style &style, QSize deviceSize);
// Adds the provider to the engine, once.
void install(QQmlEngine *engine);

} // namespace emoji_pictures

class EmojiPictureProvider : public QQuickImageProvider {
public:
  EmojiPictureProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
  QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

// The engine that uses it gets the provider with it.
class EmojiPictures : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  using QObject::QObject;
  // {source, width, height, advance, baseline} of the emoji in a Text with this font; the
  // source is empty for what is not a colour emoji, which a Text then shows.
  Q_INVOKABLE QVariantMap look(const QString &emoji, const QFont &font) const;
};
