// A soft glow behind a text or icon glyph, blurred once on the CPU when it changes, so that no
// shader is generated and compiled at run time (the cost of a blur effect on the first frame).
//   HudTextGlow { anchors.fill: icon; anchors.margins: -radius; text: icon.text; font: icon.font
//                 color: glowColour; radius: 16 }
// The text is laid out in the item's box less `radius` on each side, centred, wrapped at words.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

class HudTextGlow : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
  Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY changed)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
  Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)

public:
  explicit HudTextGlow(QQuickItem *parent = nullptr);
  void paint(QPainter *painter) override;

  QString text() const { return text_; }
  QFont font() const { return font_; }
  QColor color() const { return color_; }
  qreal radius() const { return radius_; }
  void setText(const QString &text);
  void setFont(const QFont &font);
  void setColor(const QColor &color);
  void setRadius(qreal radius);

signals:
  void changed();

protected:
  QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;
  void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
  void invalidate();

  QString text_;
  QFont font_;
  QColor color_{Qt::white};
  qreal radius_ = 8;
  QImage glow_; // the blurred picture at the last painted size; null when out of date
};

namespace text_glow {
// Three box blurs in place over a premultiplied ARGB image: close to a Gaussian of `radius`.
void blur(QImage &image, qreal radius);
} // namespace text_glow
