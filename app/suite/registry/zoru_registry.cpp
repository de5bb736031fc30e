/*
 * Keeps the suite's app list current from two sources: the copy saved in the settings store and
 * the document on the server. Both pass through applyZoruRegistry, which parses the text, swaps
 * the list and raises the counter that QML observes. A fetched document is saved after it has been
 * applied, so the next run starts from text that was readable.
 */
#include "zoru_registry.h"

#include "settings_store.h"
#include "zoru_apps.h"
#include "zoru_content.h"
#include "zoru_fetch.h"
#include "zoru_flight.h"

#include <QJSEngine>
#include <QNetworkAccessManager>

#include <nlohmann/json.hpp>

using namespace std::chrono_literals;

namespace {

const QString kRegistryKey = QStringLiteral("zoru.registry");
constexpr auto kFetchLimit = 20s;

ZoruFlight<bool> &cacheLoad() {
  static ZoruFlight<bool> flight;
  return flight;
}

ZoruFlight<bool> &refreshes() {
  static ZoruFlight<bool> flight;
  return flight;
}

QNetworkAccessManager *client() {
  static QNetworkAccessManager *only = newZoruClient(); // kept for the run
  return only;
}

// All or nothing: one entry that is not an object, or that fromJson rejects, voids the whole
// document, so a half-read list can't replace the current one. The parse runs with exceptions off;
// broken text gives a discarded value, which fails is_object.
std::optional<ZoruApps> readApps(const QByteArray &text) {
  const auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (!doc.is_object())
    return std::nullopt;
  const auto apps = doc.find("apps");
  if (apps == doc.end() || !apps->is_array())
    return std::nullopt;
  ZoruApps list;
  try {
    for (const auto &entry : *apps) {
      if (!entry.is_object())
        return std::nullopt;
      list.append(ZoruApp::fromJson(entry));
    }
  } catch (const std::exception &) {
    return std::nullopt;
  }
  return list;
}

// The catalogue must keep a row with the id "pelora", because the search result is dereferenced
// directly.
const ZoruApp &ownRow() {
  const ZoruApps &rows = zoruCatalogue();
  return *std::find_if(rows.begin(), rows.end(), [](const ZoruApp &app) { return app.id == QLatin1String("pelora"); });
}

QCoro::Task<bool> loadCached() {
  const auto store = settingsStore();
  if (store->status() == QSettings::NoError && store->contains(kRegistryKey))
    applyZoruRegistry(store->value(kRegistryKey).toString().toUtf8());
  refreshZoruRegistry(); // both run in the background
  refreshZoruContent();
  co_return true;
}

QCoro::Task<bool> fetchRegistry() {
  const auto reply = co_await zoruGet(client(), zoruStaticUrl(QStringLiteral("/static/zoru-apps.json")), kFetchLimit);
  if (!reply || reply->status != 200)
    co_return false;
  const auto text = strictUtf8(reply->body);
  if (!text || !applyZoruRegistry(text->toUtf8()))
    co_return false; // a document that is not applied is not kept
  const auto store = settingsStore();
  store->setValue(kRegistryKey, *text);
  store->sync();
  co_return true;
}

} // namespace

QCoro::Task<void> ensureZoruRegistry() { co_await cacheLoad().once(&loadCached); }

QCoro::Task<bool> refreshZoruRegistry(bool force) {
  if (force)
    co_return co_await refreshes().start(&fetchRegistry);
  co_return co_await refreshes().once(&fetchRegistry);
}

bool applyZoruRegistry(const QByteArray &text) {
  auto apps = readApps(text);
  if (!apps || apps->size() < 2)
    return false; // a registry of one app is taken as broken
  // The self-update looks its app up by this id. The built-in row has no "windows" entry, so
  // adding it gives a lookup result but no offer.
  if (!std::any_of(apps->begin(), apps->end(), [](const ZoruApp &app) { return app.id == QLatin1String("pelora"); }))
    apps->append(ownRow());
  // The list is swapped before the counter rises, so a versionChanged handler that calls
  // zoruApps() sees the new rows.
  setZoruApps(std::move(*apps));
  ZoruRegistry::instance()->setVersion(ZoruRegistry::instance()->version() + 1);
  return true;
}

int zoruRegistryVersion() { return ZoruRegistry::instance()->version(); }

void resetZoruRegistry() {
  cacheLoad().clear();
  refreshes().clear();
  clearZoruApps();
  ZoruRegistry::instance()->setVersion(0);
}

ZoruRegistry *ZoruRegistry::instance() {
  static ZoruRegistry *only = new ZoruRegistry;
  return only;
}

ZoruRegistry *ZoruRegistry::create(QQmlEngine *, QJSEngine *) {
  // Without this the QML engine could delete an object that C++ still holds in a static pointer.
  QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
  return instance();
}

void ZoruRegistry::setVersion(int version) {
  if (version == version_)
    return;
  version_ = version;
  emit versionChanged();
}
