// Self-update on Windows: the registry offers a newer build of this app; its archive is
// downloaded into the updates folder, verified against the registry's digest, and installed by a
// detached PowerShell script when the program closes, or at once with a restart.
#pragma once

#include "zoru_apps.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

class QJSEngine;
class QQmlEngine;

// This build's number (minutes since 2026-01-01 00:00 UTC).
inline constexpr int zoruBuild = PELORA_BUILD_NUMBER;

struct ZoruUpdate {
  ZoruApp app;
  int build = 0;
  qint64 size = 0; // 0: unknown
  QString zip;
  bool install = false;
  QString sha256; // the archive's digest, hexadecimal
  bool isSelf() const { return app.id == QLatin1String("pelora"); }
};

// The offer of an app's Windows entry for a program at `currentBuild`; absent without an entry,
// without a newer whole-number "build" or without an archive address.
std::optional<ZoruUpdate> zoruOffer(const ZoruApp &app, int currentBuild);
// "dd-mm-yyyy" of a build in India time.
QString zoruBuildDate(int build);

// The offer for this app, after the registry was loaded (fetched again when `force`).
QCoro::Task<std::optional<ZoruUpdate>> zoruSelfUpdate(bool force = false);
// Offers for the suite's other apps: none on this desktop build.
QCoro::Task<std::vector<ZoruUpdate>> zoruOtherUpdates();

// The once-per-run check after the apps button's first frame; `context` is the button.
QCoro::Task<> zoruCheckForUpdates(QObject *context);
// The apps page's "Update": downloads with a progress dialog and installs at once (the program
// then ends); false for another app's offer or a failed download.
QCoro::Task<bool> runZoruUpdate(QObject *context, ZoruUpdate offer);

// Writes the apply script beside the archive and starts it; ends the program when `relaunch`.
// Nothing starts, and the archive and the marker go, when the archive does not match `sha256`.
bool applyZoruUpdate(const QString &archive, int build, const QString &sha256, bool relaunch);

// What a pending-update marker asks for at start.
enum class PendingStep { Apply, Keep, Drop };
struct PendingUpdate {
  PendingStep step = PendingStep::Drop;
  int build = 0;
  QString path;
  QString sha256;
};
// The marker's JSON text and the build whose script last started ("zoru.update.tried").
PendingUpdate pendingZoruUpdate(const QString &markerText, int tried);

// The run's update state: the number of offers found by the last check (the apps button's
// badge), and, for the progress dialog, the download under way.
class ZoruUpdates : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(int count READ count NOTIFY countChanged)
  Q_PROPERTY(bool downloading READ downloading NOTIFY downloadChanged)
  Q_PROPERTY(double progress READ progress NOTIFY downloadChanged) // -1 until known
  Q_PROPERTY(QString downloadTitle READ downloadTitle NOTIFY downloadChanged)

public:
  static ZoruUpdates *instance();
  static ZoruUpdates *create(QQmlEngine *, QJSEngine *);

  int count() const { return count_; }
  void setCount(int count);
  bool downloading() const { return downloading_; }
  double progress() const { return progress_; }
  QString downloadTitle() const { return downloadTitle_; }
  void setDownload(bool downloading, double progress, const QString &title = {});

  // Called after the apps button's first frame.
  Q_INVOKABLE void checkOnce(QObject *context);

  // For tests: the run's start-up check may run again, and no exit hook stays armed.
  void resetRun();
  bool checked() const { return checked_; }
  // The start-up check has begun and not yet ended.
  bool checkRunning() const { return checkRunning_; }
  void setCheckRunning(bool running) { checkRunning_ = running; }
  bool markChecked();
  // Arms the install on exit: when `window` goes, the script starts without relaunch.
  void installOnExit(QObject *window, const QString &archive, int build, const QString &sha256);
  bool exitHookArmed() const { return bool(exitHook_); }

signals:
  void countChanged();
  void downloadChanged();

private:
  explicit ZoruUpdates(QObject *parent = nullptr) : QObject(parent) {}
  int count_ = 0;
  bool checked_ = false;
  bool checkRunning_ = false;
  bool downloading_ = false;
  double progress_ = -1;
  QString downloadTitle_;
  QMetaObject::Connection exitHook_;
};
