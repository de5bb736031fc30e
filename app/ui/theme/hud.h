// The painted parts of the look: the page background and the panel frame.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QPainter;
class QSGGeometryNode;

// A soft disc: `color` at its own opacity in the middle, fading to nothing at the rim.
struct HudGlow {
  QPointF centre;
  qreal radius;
  QColor color;
};

// What the background paints for one size: gradient, glows, then the grid.
struct HudBackgroundLayout {
  QColor top, bottom;
  QList<HudGlow> glows;
  QList<qreal> columns, rows; // x of each vertical and y of each horizontal 1 px line
  QColor gridColor;
};

struct HudBackgroundColors {
  QColor primary, secondary, page;
  bool dark = true;
  bool operator==(const HudBackgroundColors &) const = default;
};

inline constexpr qreal hudGridStep = 36;

HudBackgroundLayout hudBackgroundLayout(const QSizeF &size, const HudBackgroundColors &colors);
// The gradient and the glows, without the grid.
void paintHudGlows(QPainter &painter, const QSizeF &size, const HudBackgroundLayout &layout);
// The 1 px grid lines of a layout, columns first.
QList<QRectF> hudGridRects(const QSizeF &size, const HudBackgroundLayout &layout);

// How many times fewer rows than the item the software renderer's picture of the background has.
inline constexpr qreal hudPictureScale = 4;

// One corner of a coloured triangle; the colour is not premultiplied.
struct HudVertex {
  float x, y;
  QColor color;
};

// The background as a list of triangles, three vertices each, drawn in order: the gradient, the
// glows (fans whose rims fade to nothing) and the grid lines.
QList<HudVertex> hudBackgroundTriangles(const QSizeF &size, const HudBackgroundLayout &layout);

// Draws the page background behind its children. QML wraps it as HudBackground, which binds
// the four colours to the theme. It is coloured geometry rather than a painted picture, so a
// window-sized background costs no image memory and no texture upload.
class HudPainter : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor primary READ primary WRITE setPrimary NOTIFY colorsChanged)
  Q_PROPERTY(QColor secondary READ secondary WRITE setSecondary NOTIFY colorsChanged)
  Q_PROPERTY(QColor page READ page WRITE setPage NOTIFY colorsChanged)
  Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY colorsChanged)

public:
  explicit HudPainter(QQuickItem *parent = nullptr);

  QColor primary() const { return colors_.primary; }
  QColor secondary() const { return colors_.secondary; }
  QColor page() const { return colors_.page; }
  bool dark() const { return colors_.dark; }
  void setPrimary(const QColor &c) { setField(&HudBackgroundColors::primary, c); }
  void setSecondary(const QColor &c) { setField(&HudBackgroundColors::secondary, c); }
  void setPage(const QColor &c) { setField(&HudBackgroundColors::page, c); }
  void setDark(bool dark) { setField(&HudBackgroundColors::dark, dark); }

signals:
  void colorsChanged();

protected:
  QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
  void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
  QSGNode *trianglesNode(QSGGeometryNode *node, const HudBackgroundLayout &layout);
  QSGNode *softwareNode(QSGNode *old, const HudBackgroundLayout &layout);
  // Repaints only when one of the four actually changed.
  void setColors(const HudBackgroundColors &colors);
  template <typename T> void setField(T HudBackgroundColors::*field, const T &value) {
    HudBackgroundColors next = colors_;
    next.*field = value;
    setColors(next);
  }
  HudBackgroundColors colors_;
};

// A rounded box with a diagonal gradient (top-left to bottom-right) and a thin border.
class HudPanelFrame : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor topColor MEMBER topColor_ WRITE setTopColor NOTIFY changed)
  Q_PROPERTY(QColor bottomColor MEMBER bottomColor_ WRITE setBottomColor NOTIFY changed)
  Q_PROPERTY(QColor borderColor MEMBER borderColor_ WRITE setBorderColor NOTIFY changed)
  Q_PROPERTY(qreal radius MEMBER radius_ WRITE setRadius NOTIFY changed)

public:
  explicit HudPanelFrame(QQuickItem *parent = nullptr);
  void paint(QPainter *painter) override;

  void setTopColor(const QColor &c) { change(topColor_, c); }
  void setBottomColor(const QColor &c) { change(bottomColor_, c); }
  void setBorderColor(const QColor &c) { change(borderColor_, c); }
  void setRadius(qreal r) { change(radius_, r); }

signals:
  void changed();

private:
  template <typename T> void change(T &field, const T &value) {
    if (field == value)
      return;
    field = value;
    emit changed();
    update();
  }
  QColor topColor_, bottomColor_, borderColor_;
  qreal radius_ = 16;
};
