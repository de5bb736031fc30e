// Reaching the suite's other apps: on this desktop build another app is its web page on the
// suite's server, opened in the browser with an action and parameters. Inbound links, shared
// content and push messages never arrive here; their entry points answer at once with nothing.
#pragma once

#include "zoru_apps.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

using LinkParams = std::vector<std::pair<QString, QString>>; // in order

// The app's web page with the query "do" = action, then the parameters (one named "do"
// replaces the action), then "from" = "pelora"; keys and values percent-encoded.
QUrl zoruAppAddress(const ZoruApp &app, const QString &action, const LinkParams &params);
// Opens zoruAppAddress in the browser; false when it did not open.
QCoro::Task<bool> openZoruApp(ZoruApp app, QString action = QStringLiteral("home"), LinkParams params = {});
// The same for an app of the built-in catalogue by id (nav's chat shortcut); false without one.
QCoro::Task<bool> openZoruAppById(QString id, QString action, LinkParams params);

// Every app of the suite counts as installed on this desktop build.
QCoro::Task<QSet<QString>> installedZoruApps();

struct ZoruLinkIn {
  QString action; // empty: nothing to do
  std::vector<std::pair<QString, QString>> params;
};
ZoruLinkIn initialZoruLink();

struct ZoruSharedFile {
  QString path, name, mime;
  bool isImage() const;
  bool isVideo() const;
};

struct ZoruShare {
  QString text;
  std::vector<ZoruSharedFile> files;
};

using ZoruShareListener = std::function<void(const ZoruShare &)>;
// Registering keeps the listener but nothing is ever shared into this build.
void listenZoruShares(const void *owner, ZoruShareListener listener);
void stopZoruShares(const void *owner);
bool hasZoruShareListener(const void *owner);

namespace ZoruPush {
// Push messages do not exist on this build: completes at once with nothing.
QCoro::Task<std::optional<QString>> start();
} // namespace ZoruPush
