// Plug-in tests: the desktop's URL handlers caught, so the real URL-launching plug-in runs
// without opening anything. A target using it lists this header among its sources (for moc).
#pragma once

#include "pelora_engine.h"
#include "pelora_plugins.h"

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

class UrlSink : public QObject {
  Q_OBJECT
public:
  QList<QUrl> opened;
public slots:
  void open(const QUrl &url) { opened.append(url); }
};

// The real URL-launching plug-in registered on an engine of its own, as the host does, with
// the addresses of `schemes` caught by `sink`.
struct CaughtUrlLauncher {
  UrlSink sink;
  PeloraEngineRef engine = nullptr;
  QStringList schemes;

  void start(const QStringList &caught) {
    PeloraEngineSettings settings{};
    settings.struct_size = sizeof settings;
    engine = pelora_engine_create(&settings);
    pelora_url_launcher_register(pelora_engine_registrar(engine, PELORA_URL_LAUNCHER_REGISTRAR));
    schemes = caught;
    for (const QString &scheme : schemes)
      QDesktopServices::setUrlHandler(scheme, &sink, "open");
  }

  void stop() {
    for (const QString &scheme : schemes)
      QDesktopServices::unsetUrlHandler(scheme);
    pelora_engine_destroy(engine);
    engine = nullptr;
  }
};
