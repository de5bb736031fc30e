// Pictures are kept in memory for the whole run. Qt Quick's own pixmap cache lets a
// picture go soon after it scrolls away, so without this every scroll back asks the
// server again. The store keeps the encoded bytes (small) and the Image decodes them at
// its display size.
//
// PeloraApp::prepareEngine installs it on every QML engine; each network access the
// engine makes (the picture loader runs its own, on its own thread) shares one store.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QNetworkCacheMetaData>
#include <QUrl>

#include <optional>

class QQmlEngine;

class PictureStore {
public:
  struct Entry {
    QNetworkCacheMetaData meta;
    QByteArray bytes;
  };

  static PictureStore &instance();

  // Only a complete 200 reply of an image type is worth keeping.
  static bool worthKeeping(const QNetworkCacheMetaData &meta);

  std::optional<Entry> find(const QUrl &url);
  bool contains(const QUrl &url) const;
  void put(const Entry &entry);
  void updateMeta(const QNetworkCacheMetaData &meta);
  void remove(const QUrl &url);
  void clear();
  qint64 size() const;

  // Past the limit the pictures used longest ago go first.
  void setLimit(qint64 bytes);

private:
  struct Slot {
    Entry entry;
    quint64 used = 0;
  };
  void evict();

  mutable QMutex mutex_;
  QHash<QUrl, Slot> slots_;
  qint64 size_ = 0;
  qint64 limit_ = 32 * 1024 * 1024;
  quint64 clock_ = 0;
};

namespace picture_cache {
void install(QQmlEngine *engine);
} // namespace picture_cache
