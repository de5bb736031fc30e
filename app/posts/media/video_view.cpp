/*
 * Shows the newest frame of one texture as a scene-graph image. setTexture moves the watch to the
 * new id and the callback leads to takeFrame, which stores the frame and asks for a repaint.
 * updatePaintNode then uploads it only while newFrame_ is set, so a repaint from resizing reuses
 * the last upload.
 */
#include "video_view.h"

#include "video_textures.h"

#include <QQuickWindow>
#include <QSGImageNode>

VideoView::VideoView(QQuickItem *parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

VideoView::~VideoView() { watchTexture(texture_, nullptr, this); }

void VideoView::setTexture(qint64 texture) {
  if (texture == texture_)
    return;
  watchTexture(texture_, nullptr, this);
  texture_ = texture;
  watchTexture(texture_, &VideoView::frameArrived, this);
  emit textureChanged();
  takeFrame();
}

void VideoView::frameArrived(void *user) { static_cast<VideoView *>(user)->takeFrame(); }

void VideoView::takeFrame() {
  const bool had = hasFrame();
  frame_ = textureFrame(texture_);
  newFrame_ = true;
  update();
  if (had != hasFrame())
    emit frameChanged();
}

QSGNode *VideoView::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
  auto *node = static_cast<QSGImageNode *>(old);
  if (frame_.isNull() || width() <= 0 || height() <= 0) {
    delete node;
    return nullptr;
  }
  if (!node) {
    node = window()->createImageNode();
    node->setOwnsTexture(true);
    // A new node has no texture, so the stored frame is uploaded again.
    newFrame_ = true;
  }
  if (newFrame_) {
    node->setTexture(window()->createTextureFromImage(frame_));
    newFrame_ = false;
  }
  node->setFiltering(QSGTexture::Linear);
  // Fit, centred, at the picture's own aspect ratio.
  const QSizeF size = QSizeF(frame_.size()).scaled(boundingRect().size(), Qt::KeepAspectRatio);
  // A 1920x1080 frame in a 400x400 item becomes 400x225 at y 87.5.
  node->setRect(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size));
  return node;
}
