// The picture of a video player: the latest frame of its engine texture, fitted into the item
// at the picture's own aspect ratio.
//
// QML:  VideoView { anchors.fill: parent; texture: state.texture }
#pragma once

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class VideoView : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qint64 texture READ texture WRITE setTexture NOTIFY textureChanged)
  Q_PROPERTY(bool hasFrame READ hasFrame NOTIFY frameChanged)

public:
  explicit VideoView(QQuickItem *parent = nullptr);
  ~VideoView() override;

  qint64 texture() const { return texture_; }
  void setTexture(qint64 texture);
  bool hasFrame() const { return !frame_.isNull(); }

signals:
  void textureChanged();
  void frameChanged();

protected:
  QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
  static void frameArrived(void *user);
  void takeFrame();

  qint64 texture_ = 0;
  QImage frame_;
  bool newFrame_ = false;
};
