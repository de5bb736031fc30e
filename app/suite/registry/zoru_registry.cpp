// Until the registry loader lands: the built-in catalogue stays the list, nothing is fetched.
#include "zoru_registry.h"

#include "zoru_apps.h"

#include <QJSEngine>

QCoro::Task<void> ensureZoruRegistry() { co_return; }

QCoro::Task<bool> refreshZoruRegistry(bool) { co_return false; }

bool applyZoruRegistry(const QByteArray &) { return false; }

int zoruRegistryVersion() { return ZoruRegistry::instance()->version(); }

void resetZoruRegistry() {
  clearZoruApps();
  ZoruRegistry::instance()->setVersion(0);
}

ZoruRegistry *ZoruRegistry::instance() {
  static auto *registry = new ZoruRegistry;
  return registry;
}

ZoruRegistry *ZoruRegistry::create(QQmlEngine *, QJSEngine *) {
  QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
  return instance();
}

void ZoruRegistry::setVersion(int version) {
  if (version_ == version)
    return;
  version_ = version;
  emit versionChanged();
}
