// Pictures with rounded corners (avatars, a post's media): fetched through the picture cache,
// decoded at their display size, cropped to it and rounded once, off the UI thread. Drawn as a
// plain picture, so neither renderer needs a layer and a mask per item to round them.
//
//   Image { source: RoundedPictures.source(api.abs(url), 0.5)   // 0.5: a circle on a square
//           sourceSize: Qt.size(width * dpr, height * dpr) }
#pragma once

#include <QImage>
#include <QObject>
#include <QQuickAsyncImageProvider>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace rounded_pictures {

inline const QString providerId = QStringLiteral("rounded");

// radius is a share of the picture's width: 0.5 rounds a square into a circle.
QUrl source(const QUrl &picture, qreal radius);
// The picture scaled to cover `size` (kept as it is when size is empty), cut to it centred,
// with its corners cut at radius * width.
QImage cropAndRound(const QImage &picture, QSize size, qreal radius);
struct Asked {
  qreal radius = 0;
  QUrl picture; // empty when the address is not one of source()'s
};
// Reads back a provider id: the part of a source() address after "image://rounded/".
Asked parse(const QString &id);
// Ends every fetch under way (their pictures fail) and waits for them; done as the
// application ends.
void stopFetches();
// Adds the provider to the engine, once.
void install(QQmlEngine *engine);

} // namespace rounded_pictures

class RoundedPictureProvider : public QQuickAsyncImageProvider {
public:
  QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;
};

// The engine that uses it gets the provider with it.
class RoundedPictures : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  using QObject::QObject;
  Q_INVOKABLE QUrl source(const QUrl &picture, qreal radius) const;
};
