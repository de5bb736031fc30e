/*
 * Paints an icon by drawing its name as text in an icon font, whose ligatures turn the name into a
 * glyph.
 */
#include "gradient_icon.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

HudGradientIcon::HudGradientIcon(QQuickItem *parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void HudGradientIcon::paint(QPainter *painter) {
  QFont font(QStringLiteral("Material Icons"));
  font.setPixelSize(std::max(1, qRound(size_)));
  // The gradient spans the item, not the glyph, so a narrow glyph in a wide item shows only the
  // middle colours.
  QLinearGradient fill(QPointF(0, 0), QPointF(width(), 0));
  fill.setColorAt(0, from_);
  fill.setColorAt(1, to_);
  painter->setRenderHint(QPainter::TextAntialiasing);
  painter->setFont(font);
  painter->setPen(QPen(QBrush(fill), 1));
  painter->drawText(QRectF(QPointF(0, 0), size()), Qt::AlignCenter, name_);
}
