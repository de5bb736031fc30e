/*
 * Works out the page background as a plain layout, draws that layout in one of two ways, and
 * paints the panel frame. HudPainter computes the layout anew in each updatePaintNode call that
 * has an area to fill. The software renderer then gets a node holding a low picture and a list of
 * row lines; otherwise the layout becomes one list of coloured triangles. Both ways read the same
 * layout, so a change of colour or position belongs in hudBackgroundLayout.
 */
#include "hud.h"

#include "theme.h"

#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGGeometryNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QSGVertexColorMaterial>

#include <algorithm>
#include <cmath>

namespace {

// The first line is at 0 and one that would fall exactly on the far edge is left out: 100 gives 0,
// 36 and 72, while 72 gives 0 and 36. An extent of 0 gives no lines.
QList<qreal> gridLines(qreal extent) {
  QList<qreal> lines;
  for (qreal at = 0; at < extent; at += hudGridStep)
    lines.append(at);
  return lines;
}

constexpr int glowSegments = 64;

void addTriangle(QList<HudVertex> &out, HudVertex a, HudVertex b, HudVertex c) { out << a << b << c; }

void addRect(QList<HudVertex> &out, const QRectF &r, const QColor &top, const QColor &bottom) {
  const HudVertex tl{float(r.left()), float(r.top()), top}, tr{float(r.right()), float(r.top()), top};
  const HudVertex bl{float(r.left()), float(r.bottom()), bottom}, br{float(r.right()), float(r.bottom()), bottom};
  // The two triangles share the diagonal from top right to bottom left. Each edge, top and bottom,
  // has a single colour, so blending between the corners gives a purely vertical gradient.
  addTriangle(out, tl, tr, bl);
  addTriangle(out, tr, br, bl);
}

// A disc fading linearly from its colour in the middle to nothing at the rim.
void addGlow(QList<HudVertex> &out, const HudGlow &glow) {
  const HudVertex centre{float(glow.centre.x()), float(glow.centre.y()), glow.color};
  // The rim keeps the glow's colour and loses only its opacity.
  const QColor rim = hudAlpha(glow.color, 0);
  // Index 64 is a full turn and lands on the point of index 0, which closes the disc.
  auto rimAt = [&](int i) {
    const qreal angle = 2 * M_PI * i / glowSegments;
    return HudVertex{float(glow.centre.x() + glow.radius * std::cos(angle)),
                     float(glow.centre.y() + glow.radius * std::sin(angle)), rim};
  };
  for (int i = 0; i < glowSegments; ++i)
    addTriangle(out, centre, rimAt(i), rimAt(i + 1));
}

} // namespace

HudBackgroundLayout hudBackgroundLayout(const QSizeF &size, const HudBackgroundColors &c) {
  const qreal w = size.width(), h = size.height();
  // At 1280 by 720 this is 704: the first glow is centred at (102.4, 14.4) with that radius, the
  // second at (1216, 662.4) with radius 633.6.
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

void paintHudGlows(QPainter &painter, const QSizeF &size, const HudBackgroundLayout &layout) {
  const QRectF area(QPointF(0, 0), size);
  QLinearGradient fill(area.topLeft(), area.bottomLeft());
  fill.setColorAt(0, layout.top);
  fill.setColorAt(1, layout.bottom);
  painter.fillRect(area, fill);
  painter.setRenderHint(QPainter::Antialiasing);
  for (const auto &glow : layout.glows) {
    QRadialGradient gradient(glow.centre, glow.radius);
    gradient.setColorAt(0, glow.color);
    // Fades from centre to rim as the triangles of addGlow do, so both renderers show the same
    // glow.
    gradient.setColorAt(1, hudAlpha(glow.color, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(glow.centre, glow.radius, glow.radius);
  }
  // The grid columns are painted with this same painter afterwards and need hard edges.
  painter.setRenderHint(QPainter::Antialiasing, false);
}

QList<QRectF> hudGridRects(const QSizeF &size, const HudBackgroundLayout &layout) {
  QList<QRectF> rects;
  for (qreal x : layout.columns)
    rects.append(QRectF(x, 0, 1, size.height()));
  for (qreal y : layout.rows)
    rects.append(QRectF(0, y, size.width(), 1));
  return rects;
}

// Later triangles blend over earlier ones, so the order matters. At 1280 by 720 the list holds 726
// vertices: 6 for the gradient, 384 for two glows of 64 triangles, and 336 for 36 columns and 20
// rows.
QList<HudVertex> hudBackgroundTriangles(const QSizeF &size, const HudBackgroundLayout &layout) {
  QList<HudVertex> out;
  addRect(out, QRectF(QPointF(0, 0), size), layout.top, layout.bottom);
  for (const auto &glow : layout.glows)
    addGlow(out, glow);
  for (const QRectF &line : hudGridRects(size, layout))
    addRect(out, line, layout.gridColor, layout.gridColor);
  return out;
}

HudPainter::HudPainter(QQuickItem *parent) : QQuickItem(parent) {
  // Starting from the dark theme gives the item colours to draw with before the four properties
  // are set.
  const HudColors dark = buildHudTheme(true);
  colors_ = {dark.primary, dark.secondary, dark.pageBackground, true};
  setFlag(ItemHasContents);
}

void HudPainter::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  // The layout depends on the size alone, so a mere move needs no new node content.
  if (newGeometry.size() != oldGeometry.size())
    update();
}

QSGNode *HudPainter::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
  if (size().isEmpty()) {
    delete old;
    return nullptr;
  }
  const HudBackgroundLayout layout = hudBackgroundLayout(size(), colors_);
  if (drawnBySoftware(window()))
    return softwareNode(old, layout);
  // The cast holds only because an earlier call took this same branch: the two branches make
  // unrelated node types.
  return trianglesNode(static_cast<QSGGeometryNode *>(old), layout);
}

QSGNode *HudPainter::trianglesNode(QSGGeometryNode *node, const HudBackgroundLayout &layout) {
  if (!node) {
    node = new QSGGeometryNode;
    // Starts with no vertices; the allocate call below sizes it on every update.
    node->setGeometry(new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0));
    node->geometry()->setDrawingMode(QSGGeometry::DrawTriangles);
    node->setMaterial(new QSGVertexColorMaterial);
    node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
  }
  const QList<HudVertex> triangles = hudBackgroundTriangles(size(), layout);
  QSGGeometry *geometry = node->geometry();
  geometry->allocate(int(triangles.size()));
  QSGGeometry::ColoredPoint2D *points = geometry->vertexDataAsColoredPoint2D();
  for (const HudVertex &v : triangles) {
    // The vertex colour material expects premultiplied colours, which HudVertex does not hold:
    // white at alpha 128 becomes 128 in all four channels.
    const QRgb c = qPremultiply(v.color.rgba());
    (points++)->set(v.x, v.y, uchar(qRed(c)), uchar(qGreen(c)), uchar(qBlue(c)), uchar(qAlpha(c)));
  }
  // The points were written in place, so the renderer has to be told that they changed.
  node->markDirty(QSGNode::DirtyGeometry);
  return node;
}

// The software renderer draws no coloured geometry. There the background is a picture as wide
// as the item and a quarter as tall, holding the gradient, the glows and the vertical grid lines
// (a whole picture would hold 3.5 MiB at 1280x720; the glows change by less than a colour step
// across four rows), and a rectangle for each horizontal line. The node repaints one rectangle
// of what needs it at a time, each picture row copied as it is: under a clip of several
// rectangles Qt's raster engine enlarges a picture pixel by pixel, and fills a 1 px column row
// by row, both many times slower (the whole column of cards is repainted behind translucent
// cards as they scroll).
class HudSoftwareBackgroundNode : public QSGRenderNode {
public:
  HudSoftwareBackgroundNode(QQuickWindow *window, const QSizeF &size, const HudBackgroundLayout &layout)
      : window_(window), size_(size), picture_(picture(size, layout)), rows_(rowLines(size, layout)),
        gridColor_(layout.gridColor) {}

  void render(const RenderState *state) override {
    auto *painter = static_cast<QPainter *>(
        window_->rendererInterface()->getResource(window_, QSGRendererInterface::PainterResource));
    if (!painter || !state->clipRegion())
      return;
    const QTransform toDevice = matrix()->toTransform();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setOpacity(inheritedOpacity());
    for (const QRect &dirty : *state->clipRegion()) {
      // The pass before leaves toDevice set, while setClipRect here and the copying in copyRows
      // count on untransformed coordinates.
      painter->resetTransform(); // the region is in device pixels
      painter->setClipRect(dirty);
      if (!copyRows(*painter, dirty, toDevice)) {
        painter->setTransform(toDevice);
        // The source height is the exact quarter, not the picture's rounded-up height: an item 722
        // high uses 180.5 of 181 rows, so the scale stays at 4.
        painter->drawImage(rect(), picture_, QRectF(0, 0, size_.width(), size_.height() / hudPictureScale));
      }
      painter->setTransform(toDevice);
      for (const QRectF &row : rows_)
        painter->fillRect(row, gridColor_);
    }
  }
  StateFlags changedStates() const override { return {}; }
  // These flags tell the renderer that drawing stays inside rect() and leaves nothing behind it
  // showing, so any change to render() has to respect both.
  RenderingFlags flags() const override { return BoundedRectRendering | OpaqueRendering; }
  QRectF rect() const override { return QRectF(QPointF(0, 0), size_); }

private:
  // Only where the item sits at whole device pixels, unscaled.
  bool copyRows(QPainter &painter, const QRect &dirty, const QTransform &toDevice) const {
    const QPoint at(qRound(toDevice.dx()), qRound(toDevice.dy()));
    // An offset of 10.5 rounds to 11, differs from the real one and is refused; so is any scaling
    // or rotation. The caller then draws the picture through the transform.
    if (toDevice.type() > QTransform::TxTranslate || QPointF(at) != QPointF(toDevice.dx(), toDevice.dy()))
      return false;
    // With no overlap the area is empty, the loop does not run, and the result is still true, as
    // there is nothing left to draw.
    const QRect area = dirty.intersected(QRect(at, QSize(picture_.width(), int(std::ceil(size_.height())))));
    for (int y = area.top(); y <= area.bottom(); ++y) {
      // Four device rows in turn copy the same picture row: rows 8 to 11 of the item all use row
      // 2.
      const int row = std::min(picture_.height() - 1, int((y - at.y()) / hudPictureScale));
      painter.drawImage(QPoint(area.left(), y), picture_, QRect(area.left() - at.x(), row, area.width(), 1));
    }
    return true;
  }
  static QImage picture(const QSizeF &size, const HudBackgroundLayout &layout) {
    // A 1280 by 720 item gets 1280 by 180 pixels, 900 KiB at four bytes each. Rounding up keeps a
    // row for a last, partial group of four.
    const QSize pixels(int(std::ceil(size.width())), int(std::ceil(size.height() / hudPictureScale)));
    QImage picture(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture.fill(layout.bottom); // the last rows may reach past the item's edge
    QPainter painter(&picture);
    // Squeezes only the height, so paintHudGlows can go on working in the item's coordinates.
    painter.scale(1, 1 / hudPictureScale);
    paintHudGlows(painter, size, layout);
    // The columns are measured in picture pixels. Row lines are left to render(), because a line
    // in this picture would come out four pixels thick.
    painter.resetTransform();
    for (qreal x : layout.columns)
      painter.fillRect(QRectF(x, 0, 1, pixels.height()), layout.gridColor);
    return picture;
  }
  static QList<QRectF> rowLines(const QSizeF &size, const HudBackgroundLayout &layout) {
    return hudGridRects(size, layout).mid(layout.columns.size()); // the columns come first
  }

  QQuickWindow *window_;
  QSizeF size_;
  QImage picture_;
  QList<QRectF> rows_;
  QColor gridColor_;
};

QSGNode *HudPainter::softwareNode(QSGNode *old, const HudBackgroundLayout &layout) {
  delete old; // rebuilt only when the size or the colours change
  return new HudSoftwareBackgroundNode(window(), size(), layout);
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
  // A 1 px pen is centred on the outline, so half a pixel of inset makes the border fill whole
  // pixels: at width 100 the outline runs from 0.5 to 99.5.
  const QRectF box = QRectF(QPointF(0, 0), size()).adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient fill(box.topLeft(), box.bottomRight());
  fill.setColorAt(0, topColor_);
  fill.setColorAt(1, bottomColor_);
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(QPen(borderColor_, 1));
  painter->setBrush(fill);
  painter->drawRoundedRect(box, radius_, radius_);
}
