/*
 * Asks for one more update of a layer's item whenever its texture changes under the software
 * renderer. Layers::follow attaches a LayerFollower to the layered item, and each time the layer
 * is on, hook finds the sibling that draws it and listens to its texture provider.
 */
#include "layer_sync.h"

#include "theme.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGTextureProvider>
#include <QTimer>

namespace {

// The layer's item sits beside the layered one and draws it.
QQuickItem *layerItem(QQuickItem *layered) {
  if (!layered->parentItem())
    return nullptr;
  for (QQuickItem *sibling : layered->parentItem()->childItems())
    if (sibling->inherits("QQuickShaderEffectSource") && sibling->property("sourceItem").value<QQuickItem *>() == layered)
      return sibling;
  return nullptr;
}

void hook(QQuickItem *layered) {
  QQuickItem *source = layerItem(layered);
  if (!source || !drawnBySoftware(source->window()))
    return;
  if (!source->window()->isSceneGraphInitialized()) {
    // The sibling is looked up afresh then, as the layer may have been switched off or replaced
    // meanwhile.
    QObject::connect(source->window(), &QQuickWindow::sceneGraphInitialized, source, [layered] { hook(layered); },
                     Qt::SingleShotConnection);
    return;
  }
  // The provider tells when the layer is to be drawn again; that happens in the coming frame.
  QSGTextureProvider *provider = source->textureProvider();
  QObject::connect(provider, &QSGTextureProvider::textureChanged, source, [source] {
    // The zero timer puts the update off until control is back in the event loop, outside the
    // signal's own frame.
    QTimer::singleShot(0, source, [source] { source->update(); });
  });
}

} // namespace

void Layers::follow(QQuickItem *layered) {
  if (layered && layered->property("layer").value<QObject *>())
    new LayerFollower(layered);
}

LayerFollower::LayerFollower(QQuickItem *layered) : QObject(layered), layered_(layered) {
  QObject *layer = layered->property("layer").value<QObject *>();
  connect(layer, SIGNAL(enabledChanged(bool)), this, SLOT(layerEnabled(bool)));
  // A layer that is already on sends no signal, so its present state is applied here.
  layerEnabled(layer->property("enabled").toBool());
}

void LayerFollower::layerEnabled(bool on) {
  if (on)
    hook(layered_);
}
