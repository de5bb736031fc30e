#include "hud.h"

#include "theme.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace {

QList<qreal> gridLines(qreal extent) {
  QList<qreal> lines;
  for (qreal at = 0; at < extent; at += hudGridStep)
    lines.append(at);
  return lines;
}

void paintGlow(QPainter &painter, const HudGlow &glow) {
  QRadialGradient gradient(glow.centre, glow.radius);
  gradient.setColorAt(0, glow.color);
  gradient.setColorAt(1, hudAlpha(glow.color, 0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(gradient);
  painter.drawEllipse(glow.centre, glow.radius, glow.radius);
}

} // namespace

HudBackgroundLayout hudBackgroundLayout(const QSizeF &size, const HudBackgroundColors &c) {
  const qreal w = size.width(), h = size.height();
  const qreal r = 0.55 * std::max(w, h);
  HudBackgroundLayout layout;
  layout.top = c.page;
  layout.bottom = hudOver(c.page, c.primary, c.dark ? 0.05 : 0.04);
  layout.glows = {{{0.08 * w, 0.02 * h}, r, hudAlpha(c.primary, c.dark ? 0.16 : 0.07)},
                  {{0.95 * w, 0.92 * h}, 0.9 * r, hudAlpha(c.secondary, c.dark ? 0.12 : 0.05)}};
  layout.columns = gridLines(w);
  layout.rows = gridLines(h);
  layout.gridColor = c.dark ? hudAlpha(Qt::white, 0.035) : hudAlpha(c.primary, 0.05);
  return layout;
}

void paintHudBackground(QPainter &painter, const QSizeF &size, const HudBackgroundLayout &layout) {
  const QRectF area(QPointF(0, 0), size);
  QLinearGradient fill(area.topLeft(), area.bottomLeft());
  fill.setColorAt(0, layout.top);
  fill.setColorAt(1, layout.bottom);
  painter.fillRect(area, fill);
  painter.setRenderHint(QPainter::Antialiasing);
  for (const auto &glow : layout.glows)
    paintGlow(painter, glow);
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (qreal x : layout.columns)
    painter.fillRect(QRectF(x, 0, 1, size.height()), layout.gridColor);
  for (qreal y : layout.rows)
    painter.fillRect(QRectF(0, y, size.width(), 1), layout.gridColor);
}

HudPainter::HudPainter(QQuickItem *parent) : QQuickPaintedItem(parent) {
  const HudColors dark = buildHudTheme(true);
  colors_ = {dark.primary, dark.secondary, dark.pageBackground, true};
  setOpaquePainting(true);
}

void HudPainter::paint(QPainter *painter) {
  const QSizeF area = size();
  paintHudBackground(*painter, area, hudBackgroundLayout(area, colors_));
}

void HudPainter::setColors(const HudBackgroundColors &colors) {
  if (colors == colors_)
    return;
  colors_ = colors;
  emit colorsChanged();
  update();
}

HudPanelFrame::HudPanelFrame(QQuickItem *parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void HudPanelFrame::paint(QPainter *painter) {
  const QRectF box = QRectF(QPointF(0, 0), size()).adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient fill(box.topLeft(), box.bottomRight());
  fill.setColorAt(0, topColor_);
  fill.setColorAt(1, bottomColor_);
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(QPen(borderColor_, 1));
  painter->setBrush(fill);
  painter->drawRoundedRect(box, radius_, radius_);
}
