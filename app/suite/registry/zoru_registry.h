// The registry of the suite's apps: the copy cached in the settings store ("zoru.registry"),
// applied once per run, and the server's document "/static/zoru-apps.json", fetched in the
// background once per run (again only when forced).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

class QJSEngine;
class QQmlEngine;

// Completes once the cached registry has been read; the first call of the run reads it and
// starts the background refresh of the registry and of the downloaded content.
QCoro::Task<void> ensureZoruRegistry();

// Fetches and applies the registry; true when a new document was applied. Unforced calls share
// the first fetch of the run and then keep its outcome; a forced call always fetches again.
QCoro::Task<bool> refreshZoruRegistry(bool force = false);

// Applies a registry document: true when it is readable and lists at least two apps.
bool applyZoruRegistry(const QByteArray &text);

// Raised by one each time a registry document is applied.
int zoruRegistryVersion();

// Back to the state at start: catalogue, version 0, nothing loaded or fetched (tests only).
void resetZoruRegistry();

// The observable registry counter; the apps page redraws on it.
class ZoruRegistry : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(int version READ version NOTIFY versionChanged)
public:
  static ZoruRegistry *instance();
  static ZoruRegistry *create(QQmlEngine *, QJSEngine *);
  int version() const { return version_; }

signals:
  void versionChanged();

private:
  friend bool applyZoruRegistry(const QByteArray &);
  friend void resetZoruRegistry();
  using QObject::QObject;
  void setVersion(int version);
  int version_ = 0;
};
