/*
 * Builds a web address for another suite app and hands it to the browser, reporting failure as
 * false rather than as an exception. The share listener is a single slot guarded by its owner's
 * pointer, while the link and push entry points return empty results.
 */
#include "zoru_link.h"

#include "open_external.h"
#include "zoru_registry.h"

namespace {

void setParam(LinkParams &items, const QString &key, const QString &value) {
  for (auto &entry : items)
    if (entry.first == key) {
      // Replaced in place, so a repeated key keeps its first position and occurs once.
      entry.second = value;
      return;
    }
  items.emplace_back(key, value);
}

QString extensionOf(const QString &name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // A name without a dot is returned whole in lower case; "Trip.JPG" gives "jpg".
  return (dot < 0 ? name : name.mid(dot + 1)).toLower();
}

struct ShareListener {
  const void *owner = nullptr;
  ZoruShareListener listener;
};

ShareListener &shareListener() {
  static ShareListener kept;
  return kept;
}

} // namespace

QUrl zoruAppAddress(const ZoruApp &app, const QString &action, const LinkParams &params) {
  LinkParams query{{QStringLiteral("do"), action}};
  for (const auto &[key, value] : params)
    setParam(query, key, value);
  // Set last, so it also overrides a "from" among the parameters. Action "home" with id=7 and
  // do=chat gives do=chat&id=7&from=pelora.
  setParam(query, QStringLiteral("from"), QStringLiteral("pelora"));
  QByteArray encoded;
  // Encoding each part separately keeps a "&" or "=" inside a value from splitting the pair.
  for (const auto &[key, value] : query)
    encoded += (encoded.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
  QUrl url(app.webUrl());
  url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
  return url;
}

// Parameters are taken by value so the coroutine owns them while it is suspended.
QCoro::Task<bool> openZoruApp(ZoruApp app, QString action, LinkParams params) {
  const QUrl address = zoruAppAddress(app, action, params);
  try {
    co_return co_await openExternal(address.toString(QUrl::FullyEncoded));
  } catch (...) {
    co_return false;
  }
}

QCoro::Task<bool> openZoruAppById(QString id, QString action, LinkParams params) {
  for (const ZoruApp &app : zoruCatalogue())
    if (app.id == id)
      co_return co_await openZoruApp(app, action, params);
  co_return false;
}

QCoro::Task<QSet<QString>> installedZoruApps() {
  // Awaited before zoruApps() is read, so the ids come from the list in force afterwards.
  co_await ensureZoruRegistry();
  QSet<QString> ids;
  for (const ZoruApp &app : zoruApps())
    ids.insert(app.id);
  co_return ids;
}

ZoruLinkIn initialZoruLink() { return {}; }

bool ZoruSharedFile::isImage() const {
  static const QStringList kinds{"jpg", "jpeg", "png", "gif", "webp", "heic"};
  return mime.startsWith(QLatin1String("image/")) || kinds.contains(extensionOf(name));
}

bool ZoruSharedFile::isVideo() const {
  static const QStringList kinds{"mp4", "mov", "mkv", "webm", "3gp", "m4v"};
  return mime.startsWith(QLatin1String("video/")) || kinds.contains(extensionOf(name));
}

void listenZoruShares(const void *owner, ZoruShareListener listener) { shareListener() = {owner, std::move(listener)}; }

void stopZoruShares(const void *owner) {
  // Only the current owner can clear the slot, so a late stop from a replaced owner leaves the
  // newer listener alone.
  if (shareListener().owner == owner)
    shareListener() = {};
}

bool hasZoruShareListener(const void *owner) { return owner && shareListener().owner == owner; }

QCoro::Task<std::optional<QString>> ZoruPush::start() { co_return std::nullopt; }
