/*
 * Blurs a small rounded box and lets a nine-patch node stretch its middle over the item. The
 * setters and the size and visibility hooks do no drawing, they only ask for a repaint.
 * updatePaintNode then picks the box, fetches its picture through a mutex-guarded cache that the
 * items share, and gives the node a new texture only when a property or that box has changed.
 */
#include "box_glow.h"

#include "text_glow.h"

#include <QCache>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QSGNinePatchNode>

#include <algorithm>
#include <cmath>

namespace box_glow {

QSize pictureBox(const QSizeF &item, int blur, int cornerRadius) {
  // The straight part must be wider than the blur reaches, so its middle is a true edge.
  const int least = 2 * cornerRadius + 2 * blur + 1;
  // With blur 18 and corner radius 16, least is 69: a 300 by 40 item gets a 69 by 40 box, and so a
  // 105 by 76 picture.
  return {std::min(int(std::ceil(item.width())), least), std::min(int(std::ceil(item.height())), least)};
}

QImage picture(const QColor &color, int blur, int cornerRadius, const QSize &box) {
  QImage image(box + QSize(2 * blur, 2 * blur), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawRoundedRect(QRectF(blur, blur, box.width(), box.height()), cornerRadius, cornerRadius);
  // The painter has to let go of the image before its pixels are blurred in place.
  painter.end();
  text_glow::blur(image, blur);
  return image;
}

namespace {

struct PictureKey {
  quint64 color;
  int blur, cornerRadius;
  QSize box;
  bool operator==(const PictureKey &) const = default;
};

size_t qHash(const PictureKey &key, size_t seed = 0) {
  return qHashMulti(seed, key.color, key.blur, key.cornerRadius, key.box.width(), key.box.height());
}

} // namespace

QImage sharedPicture(const QColor &color, int blur, int cornerRadius, const QSize &box) {
  // Costs in KiB; render threads of several windows may ask at once.
  static QCache<PictureKey, QImage> pictures(2048);
  static QMutex guard;
  const PictureKey key{quint64(color.rgba64()), blur, cornerRadius, box};
  // Held while the picture is made as well, so two threads wanting the same key do not both blur
  // it.
  QMutexLocker lock(&guard);
  if (const QImage *known = pictures.object(key))
    return *known;
  QImage made = picture(color, blur, cornerRadius, box);
  // The cache owns this copy and may drop it at any insert, so callers get a QImage of their own
  // that shares the pixels. A 105 by 76 picture costs 31.
  pictures.insert(key, new QImage(made), std::max<qsizetype>(1, made.sizeInBytes() / 1024));
  return made;
}

} // namespace box_glow

HudBoxGlow::HudBoxGlow(QQuickItem *parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

template <typename T> void HudBoxGlow::set(T &field, const T &value) {
  if (field == value)
    return;
  field = value;
  // Colour can change while the box stays the same, so comparing boxes alone would leave a stale
  // texture in the node.
  pictureChanged_ = true;
  emit changed();
  update();
}

void HudBoxGlow::setColor(const QColor &color) { set(color_, color); }
void HudBoxGlow::setBlur(qreal blur) { set(blur_, std::max<qreal>(0, blur)); }
void HudBoxGlow::setCornerRadius(qreal radius) { set(cornerRadius_, std::max<qreal>(0, radius)); }

void HudBoxGlow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  update();
}

void HudBoxGlow::itemChange(ItemChange change, const ItemChangeData &data) {
  QQuickItem::itemChange(change, data);
  if (change == ItemVisibleHasChanged && data.boolValue)
    update();
}

QSGNode *HudBoxGlow::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
  // Hidden items are asked for their nodes too: the picture waits until the glow is shown.
  if (!isVisible())
    return old;
  if (width() < 1 || height() < 1 || color_.alpha() == 0) {
    delete old;
    pictureBox_ = {};
    return nullptr;
  }
  auto *node = static_cast<QSGNinePatchNode *>(old);
  if (!node)
    node = window()->createNinePatchNode();
  const int blur = int(std::lround(blur_));
  // A radius above half the shorter side is cut down to it: 16 on a 40 by 20 item becomes 10.
  const int corner = int(std::lround(std::min({cornerRadius_, width() / 2, height() / 2})));
  const QSize box = box_glow::pictureBox(size(), blur, corner);
  if (!old || pictureChanged_ || box != pictureBox_) {
    node->setTexture(window()->createTextureFromImage(box_glow::sharedPicture(color_, blur, corner, box)));
    pictureBox_ = box;
    pictureChanged_ = false;
  }
  // Half the picture each side, so only its middle row and column are ever stretched.
  const qreal across = (box.width() + 2 * blur) / 2, down = (box.height() + 2 * blur) / 2;
  node->setBounds(boundingRect().adjusted(-blur, -blur, blur, blur));
  node->setDevicePixelRatio(1);
  node->setPadding(across, down, across, down);
  // Comes last, since it applies the settings made above.
  node->update();
  return node;
}
