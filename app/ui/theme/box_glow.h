// A soft glow around a rounded box, made once on the CPU as a small picture and stretched over
// the box (a nine-patch), so no shader is generated, compiled or run for it.
//   HudBoxGlow { anchors.fill: panel; color: glowColour; blur: 18; cornerRadius: 16 }
// The glow covers the item's box and reaches `blur` beyond it on every side.
#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class HudBoxGlow : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
  Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY changed)
  Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)

public:
  explicit HudBoxGlow(QQuickItem *parent = nullptr);

  QColor color() const { return color_; }
  qreal blur() const { return blur_; }
  qreal cornerRadius() const { return cornerRadius_; }
  void setColor(const QColor &color);
  void setBlur(qreal blur);
  void setCornerRadius(qreal radius);

signals:
  void changed();

protected:
  QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
  void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
  template <typename T> void set(T &field, const T &value);

  QColor color_{Qt::white};
  qreal blur_ = 0, cornerRadius_ = 0;
  bool pictureChanged_ = true;
  QSize pictureBox_; // the box the current picture was made for
};

namespace box_glow {
// The box a picture is made for: the item's own size when it is small, else just wide and tall
// enough that its middle row and column stand for any length of straight edge.
QSize pictureBox(const QSizeF &item, int blur, int cornerRadius);
// The blurred rounded box, `blur` transparent pixels around it before blurring.
QImage picture(const QColor &color, int blur, int cornerRadius, const QSize &box);
// The same picture, blurred once and shared by every glow that asks for it (each card of a
// list has the same glows).
QImage sharedPicture(const QColor &color, int blur, int cornerRadius, const QSize &box);
} // namespace box_glow
