// Keeps a layered item's picture up to date under Qt's software renderer.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// There a layer is drawn from a copy of its picture, taken only when the layer's own item is
// synced, which happens before the layer is drawn again in the same frame. So the last change
// inside a layered item (a picture that arrives, say) stayed unseen until something else
// changed. Once followed, the layer's item is synced once more after each such frame.
class Layers : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  using QObject::QObject;
  // From now on, whenever its layer is on.
  Q_INVOKABLE void follow(QQuickItem *layered);
};

// Hooks the layer's item each time the layer is turned on (turning it off drops that item).
class LayerFollower : public QObject {
  Q_OBJECT

public:
  explicit LayerFollower(QQuickItem *layered);

private slots:
  void layerEnabled(bool on);

private:
  QQuickItem *layered_;
};
