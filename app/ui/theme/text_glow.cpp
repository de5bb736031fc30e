/*
 * Keeps a blurred picture of the text in glow_ until something it depends on changes. Setters and
 * size changes go through invalidate, which empties the picture and asks for a repaint; paint then
 * draws and blurs the text afresh, or reuses the kept picture. Hidden items skip this and ask
 * again once visible.
 */
#include "text_glow.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace text_glow {
namespace {

// One running-sum box pass over `count` pixels `stride` apart, each channel alike.
void boxLine(QRgb *line, int count, int stride, int half, std::vector<QRgb> &scratch) {
  // The pass writes into the line it averages, so it reads from this copy; the buffer is reused
  // between lines.
  scratch.resize(size_t(count));
  for (int i = 0; i < count; ++i)
    scratch[size_t(i)] = line[i * stride];
  const int width = 2 * half + 1;
  int sums[4] = {0, 0, 0, 0};
  const auto add = [&](int index, int sign) {
    if (index < 0 || index >= count)
      return; // outside is transparent
    const QRgb p = scratch[size_t(index)];
    sums[0] += sign * qAlpha(p), sums[1] += sign * qRed(p), sums[2] += sign * qGreen(p), sums[3] += sign * qBlue(p);
  };
  // Fills the window of pixel 0 except its right edge, which the loop below adds. With half = 1,
  // the values 0, 255, 0 sum to 255 at each of the three pixels and come out as 85, 85, 85.
  for (int i = -half; i < half; ++i)
    add(i, 1);
  for (int i = 0; i < count; ++i) {
    add(i + half, 1);
    const auto mean = [&](int sum) { return (sum + half) / width; }; // rounded, so no ink is lost
    line[i * stride] = qRgba(mean(sums[1]), mean(sums[2]), mean(sums[3]), mean(sums[0]));
    add(i - half, -1);
  }
}

} // namespace

void blur(QImage &image, qreal radius) {
  if (image.isNull() || radius <= 0)
    return;
  // Averaging premultiplied channels keeps the unseen colour of transparent pixels out of the
  // edges, and the QRgb cast below needs four bytes a pixel.
  image.convertTo(QImage::Format_ARGB32_Premultiplied);
  // Three passes of width w give a Gaussian of sigma^2 = (w^2 - 1) / 4; the sigma that a blur
  // radius stands for in the usual glow effects.
  const qreal sigma = (radius + 1) / 3.3333;
  // Radius 16 gives sigma 5.1 and half 5, so three passes spread 15 pixels; the minimum of 1 keeps
  // a tiny radius from leaving the picture sharp.
  const int half = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
  std::vector<QRgb> scratch;
  const int w = image.width(), h = image.height();
  auto *bits = reinterpret_cast<QRgb *>(image.bits());
  const int stride = int(image.bytesPerLine() / 4);
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y)
      boxLine(bits + y * stride, w, 1, half, scratch);
    for (int x = 0; x < w; ++x)
      boxLine(bits + x, h, stride, half, scratch);
  }
}

} // namespace text_glow

HudTextGlow::HudTextGlow(QQuickItem *parent) : QQuickPaintedItem(parent) {
  connect(this, &QQuickItem::widthChanged, this, &HudTextGlow::invalidate);
  connect(this, &QQuickItem::heightChanged, this, &HudTextGlow::invalidate);
}

void HudTextGlow::paint(QPainter *painter) {
  const QSize size(int(std::ceil(width())), int(std::ceil(height())));
  if (size.isEmpty() || text_.isEmpty())
    return;
  // An emptied glow_ has size 0 by 0, so this one test covers both a resize and a change of text
  // or style.
  if (glow_.size() != size) {
    glow_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    glow_.fill(Qt::transparent);
    QPainter text(&glow_);
    text.setFont(font_);
    text.setPen(color_);
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(radius_, radius_, -radius_, -radius_);
    text.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, text_);
    // The painter must let go of the image before blur rewrites its pixels.
    text.end();
    text_glow::blur(glow_, radius_);
  }
  painter->drawImage(0, 0, glow_);
}

QSGNode *HudTextGlow::updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) {
  // Hidden items are asked for their nodes too: the blur waits until the glow is shown.
  if (!isVisible())
    return old;
  return QQuickPaintedItem::updatePaintNode(old, data);
}

void HudTextGlow::itemChange(ItemChange change, const ItemChangeData &data) {
  QQuickPaintedItem::itemChange(change, data);
  if (change == ItemVisibleHasChanged && data.boolValue)
    update();
}

void HudTextGlow::invalidate() {
  glow_ = QImage();
  update();
}

void HudTextGlow::setText(const QString &text) {
  if (text == text_)
    return;
  text_ = text;
  invalidate();
  emit changed();
}

void HudTextGlow::setFont(const QFont &font) {
  if (font == font_)
    return;
  font_ = font;
  invalidate();
  emit changed();
}

void HudTextGlow::setColor(const QColor &color) {
  if (color == color_)
    return;
  color_ = color;
  invalidate();
  emit changed();
}

void HudTextGlow::setRadius(qreal radius) {
  if (qFuzzyCompare(radius, radius_))
    return;
  radius_ = radius;
  invalidate();
  emit changed();
}
