#include "picture_cache.h"

#include <QAbstractNetworkCache>
#include <QBuffer>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>

#include <algorithm>

PictureStore &PictureStore::instance() {
  static PictureStore store;
  return store;
}

bool PictureStore::worthKeeping(const QNetworkCacheMetaData &meta) {
  if (!meta.isValid() || !meta.saveToDisk())
    return false;
  if (meta.attributes().value(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
    return false;
  for (const auto &[name, value] : meta.rawHeaders())
    if (name.compare("content-type", Qt::CaseInsensitive) == 0)
      return value.trimmed().toLower().startsWith("image/");
  return false;
}

std::optional<PictureStore::Entry> PictureStore::find(const QUrl &url) {
  QMutexLocker lock(&mutex_);
  const auto it = slots_.find(url);
  if (it == slots_.end())
    return std::nullopt;
  it->used = ++clock_;
  return it->entry;
}

bool PictureStore::contains(const QUrl &url) const {
  QMutexLocker lock(&mutex_);
  return slots_.contains(url);
}

void PictureStore::put(const Entry &entry) {
  QMutexLocker lock(&mutex_);
  const QUrl url = entry.meta.url();
  if (const auto it = slots_.constFind(url); it != slots_.constEnd())
    size_ -= it->entry.bytes.size();
  slots_.insert(url, Slot{entry, ++clock_});
  size_ += entry.bytes.size();
  evict();
}

void PictureStore::updateMeta(const QNetworkCacheMetaData &meta) {
  QMutexLocker lock(&mutex_);
  const auto it = slots_.find(meta.url());
  if (it != slots_.end())
    it->entry.meta = meta;
}

void PictureStore::remove(const QUrl &url) {
  QMutexLocker lock(&mutex_);
  const auto it = slots_.constFind(url);
  if (it == slots_.constEnd())
    return;
  size_ -= it->entry.bytes.size();
  slots_.erase(it);
}

void PictureStore::clear() {
  QMutexLocker lock(&mutex_);
  slots_.clear();
  size_ = 0;
}

qint64 PictureStore::size() const {
  QMutexLocker lock(&mutex_);
  return size_;
}

void PictureStore::setLimit(qint64 bytes) {
  QMutexLocker lock(&mutex_);
  limit_ = bytes;
  evict();
}

// Called with the lock held.
void PictureStore::evict() {
  while (size_ > limit_ && !slots_.isEmpty()) {
    const auto oldest = std::min_element(slots_.cbegin(), slots_.cend(),
                                         [](const Slot &a, const Slot &b) { return a.used < b.used; });
    size_ -= oldest->entry.bytes.size();
    slots_.erase(oldest);
  }
}

namespace {

// One per network access (so it lives on that access's thread); the store behind it is shared.
class StoreCache : public QAbstractNetworkCache {
public:
  explicit StoreCache(QObject *parent) : QAbstractNetworkCache(parent) {}

  QNetworkCacheMetaData metaData(const QUrl &url) override {
    const auto entry = PictureStore::instance().find(url);
    return entry ? entry->meta : QNetworkCacheMetaData();
  }

  void updateMetaData(const QNetworkCacheMetaData &meta) override { PictureStore::instance().updateMeta(meta); }

  QIODevice *data(const QUrl &url) override {
    const auto entry = PictureStore::instance().find(url);
    if (!entry)
      return nullptr;
    auto *buffer = new QBuffer; // the caller owns it
    buffer->setData(entry->bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
  }

  // Also called instead of insert() when a reply being kept fails half-way. The call does not
  // say which reply, so every buffer of that address is closed: closing is what tells a reply
  // still writing into one to stop, after which it is safe to delete.
  bool remove(const QUrl &url) override {
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (it.value().url() != url) {
        ++it;
        continue;
      }
      it.key()->close();
      it.key()->deleteLater();
      it = pending_.erase(it);
    }
    PictureStore::instance().remove(url);
    return true;
  }

  qint64 cacheSize() const override { return PictureStore::instance().size(); }

  QIODevice *prepare(const QNetworkCacheMetaData &meta) override {
    if (!PictureStore::worthKeeping(meta))
      return nullptr;
    auto *buffer = new QBuffer(this);
    buffer->open(QIODevice::WriteOnly);
    pending_.insert(buffer, meta);
    return buffer;
  }

  void insert(QIODevice *device) override {
    auto *buffer = static_cast<QBuffer *>(device);
    if (const auto meta = pending_.constFind(buffer); meta != pending_.constEnd())
      PictureStore::instance().put({*meta, buffer->data()});
    pending_.remove(buffer);
    buffer->deleteLater();
  }

  void clear() override { PictureStore::instance().clear(); }

private:
  QHash<QIODevice *, QNetworkCacheMetaData> pending_;
};

class PictureAccess : public QNetworkAccessManager {
public:
  explicit PictureAccess(QObject *parent) : QNetworkAccessManager(parent) { setCache(new StoreCache(this)); }

protected:
  QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoing) override {
    if (op != GetOperation || !PictureStore::instance().contains(request.url()))
      return QNetworkAccessManager::createRequest(op, request, outgoing);
    // A kept picture is used as it is, fresh or not: a picture's address never shows other content.
    QNetworkRequest kept(request);
    kept.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysCache);
    return QNetworkAccessManager::createRequest(op, kept, outgoing);
  }
};

class PictureAccessFactory : public QQmlNetworkAccessManagerFactory {
public:
  QNetworkAccessManager *create(QObject *parent) override { return new PictureAccess(parent); }
};

} // namespace

namespace picture_cache {

void install(QQmlEngine *engine) {
  static PictureAccessFactory factory; // engines do not own their factory
  engine->setNetworkAccessManagerFactory(&factory);
}

} // namespace picture_cache
