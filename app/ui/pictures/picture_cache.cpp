/*
 * Gives a QML engine network accesses that keep pictures on disk and answer later requests from
 * there. The engine asks the factory for an access, and each access owns a cache object on the
 * shared folder. Replies pass worthKeeping before they are stored, and createRequest prefers a
 * stored copy over the network.
 */
#include "picture_cache.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QStandardPaths>

namespace {

class PictureDiskCache : public QNetworkDiskCache {
public:
  explicit PictureDiskCache(QObject *parent) : QNetworkDiskCache(parent) {
    setCacheDirectory(picture_cache::folder());
    setMaximumCacheSize(picture_cache::diskLimit);
  }

  QIODevice *prepare(const QNetworkCacheMetaData &meta) override {
    // Returning null only keeps the reply from being stored; the requester still receives it.
    return picture_cache::worthKeeping(meta) ? QNetworkDiskCache::prepare(meta) : nullptr;
  }
};

class PictureAccess : public QNetworkAccessManager {
public:
  explicit PictureAccess(QObject *parent) : QNetworkAccessManager(parent) { setCache(picture_cache::makeCache(this)); }

protected:
  QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoing) override {
    // Without a stored entry, or for anything but a GET, the request goes out with its own cache
    // settings.
    if (op != GetOperation || !cache()->metaData(request.url()).isValid())
      return QNetworkAccessManager::createRequest(op, request, outgoing);
    // A kept picture is used as it is, fresh or not: a picture's address never shows other content.
    QNetworkRequest kept(request);
    kept.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysCache);
    return QNetworkAccessManager::createRequest(op, kept, outgoing);
  }
};

class PictureAccessFactory : public QQmlNetworkAccessManagerFactory {
public:
  QNetworkAccessManager *create(QObject *parent) override { return picture_cache::makeAccess(parent); }
};

} // namespace

namespace picture_cache {

bool worthKeeping(const QNetworkCacheMetaData &meta) {
  if (!meta.isValid() || !meta.saveToDisk())
    return false;
  if (meta.attributes().value(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
    return false;
  // Header names are matched in any case and the first content type decides: " Image/PNG" is kept,
  // a "text/html" page sent with status 200 is not. A reply without the header is not kept.
  for (const auto &[name, value] : meta.rawHeaders())
    if (name.compare("content-type", Qt::CaseInsensitive) == 0)
      return value.trimmed().toLower().startsWith("image/");
  return false;
}

QString folder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
         QStringLiteral("/VELUNA/VELUNA Pelora/pictures");
}

QAbstractNetworkCache *makeCache(QObject *parent) { return new PictureDiskCache(parent); }

QNetworkAccessManager *makeAccess(QObject *parent) { return new PictureAccess(parent); }

void install(QQmlEngine *engine) {
  // One factory serves every engine, and being static it outlives the function call that hands out
  // its address.
  static PictureAccessFactory factory; // engines do not own their factory
  engine->setNetworkAccessManagerFactory(&factory);
}

} // namespace picture_cache
