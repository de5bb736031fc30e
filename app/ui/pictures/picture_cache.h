// Pictures are kept on disk, in the user's cache folder, bounded in size. Qt Quick's own pixmap
// cache lets a picture go soon after it scrolls away, so without this every scroll back (and
// every start) asks the server again. Kept on disk rather than in memory, a long scroll costs
// no memory for them, and a restart does not fetch them again. The Image decodes the kept bytes
// at its display size.
//
// PeloraApp::prepareEngine installs it on every QML engine; each network access the engine
// makes (the picture loader runs its own, on its own thread) opens the same folder.
#pragma once

#include <QNetworkCacheMetaData>
#include <QString>

class QAbstractNetworkCache;
class QNetworkAccessManager;
class QObject;
class QQmlEngine;

namespace picture_cache {

// Past this many bytes on disk the pictures kept longest ago go first.
inline constexpr qint64 diskLimit = 200LL * 1024 * 1024;

// Only a complete 200 reply of an image type, that the server lets be stored, is worth keeping.
bool worthKeeping(const QNetworkCacheMetaData &meta);
QString folder();
QAbstractNetworkCache *makeCache(QObject *parent);
// An access that keeps and reuses pictures in the folder above.
QNetworkAccessManager *makeAccess(QObject *parent);
void install(QQmlEngine *engine);

} // namespace picture_cache
