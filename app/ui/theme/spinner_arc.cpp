/*
 * Draws a turning arc whose length grows and shrinks, with every angle computed from the elapsed
 * time. While the item runs, is visible and has a window, follow() ties each frame to a request
 * for the next, and updatePaintNode turns the clock's reading into angles through spinnerAngles.
 * Those angles become a strip of coloured triangles or, under the software renderer, a freshly
 * painted picture.
 */
#include "spinner_arc.h"

#include "theme.h"

#include <QEasingCurve>
#include <QPainter>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGImageNode>
#include <QSGVertexColorMaterial>

#include <cmath>

namespace {

constexpr int phaseMs = 700;
// Six phases, 4200 ms, make two whole turns, so the rotation wraps back to 0 without a jump.
constexpr int turnMs = phaseMs * 6;
constexpr qreal minSpan = 10, maxSpan = 300;

// One ring of the arc's outline: radius and how opaque it is (the outer two fade out, for a
// smooth edge without multisampling).
struct Ring {
  qreal radius;
  float alpha;
};

QSGGeometry::ColoredPoint2D point(QPointF centre, qreal radius, qreal radians, QColor color, float alpha) {
  // Scaling the colour along with the alpha gives premultiplied values, so a ring of alpha 0 is
  // zero in all channels.
  const float a = float(color.alphaF()) * alpha;
  QSGGeometry::ColoredPoint2D p;
  p.set(float(centre.x() + radius * std::cos(radians)), float(centre.y() + radius * std::sin(radians)),
        uchar(color.red() * a), uchar(color.green() * a), uchar(color.blue() * a), uchar(255 * a));
  return p;
}

void fillArc(QSGGeometry *g, QRectF box, SpinnerAngles angles, QColor color) {
  const qreal size = std::min(box.width(), box.height());
  // A box of 48 gives a pen of 4 and a radius of 22, so the rings below lie at 24.5, 23.5, 20.5
  // and 19.5.
  const qreal pen = std::ceil(size / 12);
  const qreal radius = (size - pen) / 2;
  const QPointF centre = box.center();
  // Square ends, as a pen draws them: half the pen's width past either end.
  const qreal cap = radius > 0 ? qRadiansToDegrees(pen / 2 / radius) : 0;
  const qreal from = qDegreesToRadians(angles.start - cap);
  const qreal span = qDegreesToRadians(angles.span + 2 * cap);
  const Ring rings[] = {{radius + pen / 2 + 0.5, 0}, {radius + pen / 2 - 0.5, 1},
                        {radius - pen / 2 + 0.5, 1}, {radius - pen / 2 - 0.5, 0}};
  // No step covers more than 6 degrees. For the box of 48, a span of 300 grows to about 310.4 with
  // its caps and takes 52 steps: 212 vertices and 936 indices.
  const int steps = std::max(2, int(std::ceil(std::abs(span) / qDegreesToRadians(6.0))));
  // The data pointers are fetched after this call, since allocating replaces the old arrays.
  g->allocate((steps + 1) * 4, steps * 18);
  auto *v = g->vertexDataAsColoredPoint2D();
  for (int s = 0; s <= steps; ++s)
    for (const Ring &ring : rings)
      *v++ = point(centre, ring.radius, from + span * s / steps, color, ring.alpha);
  quint16 *i = g->indexDataAsUShort();
  for (int s = 0; s < steps; ++s)
    for (int r = 0; r < 3; ++r) {
      // a and b are neighbouring rings at this step, c and d the same rings at the next. Three
      // bands of two triangles make the 18 indices per step.
      const quint16 a = quint16(s * 4 + r), b = quint16(a + 1), c = quint16(a + 4), d = quint16(a + 5);
      for (quint16 index : {a, b, c, b, d, c})
        *i++ = index;
    }
}

} // namespace

// In even phases the head runs ahead from 10 to 300 degrees; in odd ones the tail catches up by
// 290, and the next pair starts from there. At 700 ms the result is start 120, span 300; at 1400
// ms the base is 290 and the turn 240, giving start 170, span 10.
SpinnerAngles spinnerAngles(qint64 ms) {
  const qint64 phase = ms / phaseMs;
  const qreal progress = qreal(ms % phaseMs) / phaseMs;
  const qreal base = std::fmod(qreal(phase / 2) * (maxSpan - minSpan), 360);
  qreal start = base, end = 0;
  if (phase % 2 == 0) {
    end = base + minSpan + QEasingCurve(QEasingCurve::OutQuad).valueForProgress(progress) * (maxSpan - minSpan);
  } else {
    start = base + QEasingCurve(QEasingCurve::InQuad).valueForProgress(progress) * (maxSpan - minSpan);
    end = base + maxSpan;
  }
  const qreal turn = 720.0 * qreal(ms % turnMs) / turnMs;
  return {std::fmod(start + turn, 360.0), end - start};
}

HudSpinnerArc::HudSpinnerArc(QQuickItem *parent) : QQuickItem(parent) {
  setFlag(ItemHasContents);
  // Angles follow this clock and not a frame count, so a dropped frame does not slow the arc.
  clock_.start();
  follow(window()); // made with a parent already in a window: no scene change comes
}

void HudSpinnerArc::setColor(const QColor &color) {
  if (color == color_)
    return;
  color_ = color;
  emit changed();
  update();
}

void HudSpinnerArc::setRunning(bool running) {
  if (running == running_)
    return;
  running_ = running;
  emit changed();
  follow(window());
  update();
}

void HudSpinnerArc::itemChange(ItemChange change, const ItemChangeData &data) {
  QQuickItem::itemChange(change, data);
  if (change == ItemSceneChange)
    follow(data.window);
  else if (change == ItemVisibleHasChanged)
    follow(window());
}

// While it turns, every frame asks for the next one.
void HudSpinnerArc::follow(QQuickWindow *window) {
  // Dropping the old link first keeps repeated calls from stacking connections and lets go of a
  // former window.
  disconnect(frames_);
  // afterAnimating is emitted on the GUI thread, where update() has to be called.
  if (running_ && isVisible() && window)
    frames_ = connect(window, &QQuickWindow::afterAnimating, this, &QQuickItem::update);
  update();
}

QSGNode *HudSpinnerArc::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
  if (!running_ || width() <= 0 || height() <= 0) {
    delete old;
    return nullptr;
  }
  const SpinnerAngles angles = spinnerAngles(clock_.elapsed());
  if (drawnBySoftware(window()))
    return pictureNode(static_cast<QSGImageNode *>(old), angles);
  auto *node = static_cast<QSGGeometryNode *>(old);
  if (!node) {
    node = new QSGGeometryNode;
    auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0,
                                     QSGGeometry::UnsignedShortType);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    node->setGeometry(geometry);
    node->setFlag(QSGNode::OwnsGeometry);
    node->setMaterial(new QSGVertexColorMaterial);
    node->setFlag(QSGNode::OwnsMaterial);
  }
  fillArc(node->geometry(), boundingRect(), angles, color_);
  node->markDirty(QSGNode::DirtyGeometry);
  return node;
}

// The software renderer draws no coloured geometry: there the arc is painted into a small picture.
QSGNode *HudSpinnerArc::pictureNode(QSGImageNode *node, SpinnerAngles angles) {
  if (!node) {
    node = window()->createImageNode();
    // Each frame sets a new texture, so the node must own them for the replaced ones to be freed.
    node->setOwnsTexture(true);
  }
  const qreal size = std::min(width(), height());
  const qreal ratio = window()->effectiveDevicePixelRatio();
  QImage picture(QSize(qCeil(size * ratio), qCeil(size * ratio)), QImage::Format_ARGB32_Premultiplied);
  // Lets the painter work in item units: a size of 48 at ratio 1.5 is 72 pixels but is still
  // painted as 48.
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal pen = std::ceil(size / 12);
  painter.setPen(QPen(color_, pen, Qt::SolidLine, Qt::SquareCap));
  // Inset by half the pen so the stroke stays inside the picture.
  const QRectF ring(pen / 2, pen / 2, size - pen, size - pen);
  // Qt counts in sixteenths of a degree: start 120 and span 300 become -1920 and -4800.
  painter.drawArc(ring, qRound(-angles.start * 16), qRound(-angles.span * 16)); // counted anticlockwise
  painter.end();
  node->setTexture(window()->createTextureFromImage(picture));
  node->setRect(QRectF((width() - size) / 2, (height() - size) / 2, size, size));
  return node;
}
