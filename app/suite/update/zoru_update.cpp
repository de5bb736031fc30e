/*
 * Finds, downloads and installs newer builds of this program. The startup check first deals with a
 * marker saved by an earlier run, then asks the registry for an offer, downloads it, saves a new
 * marker and arranges the install for when the window closes. runZoruUpdate does the same on
 * request, with visible progress and an immediate install. Both end in applyZoruUpdate, which
 * verifies the archive again and hands over to a detached PowerShell script. ZoruUpdates holds the
 * state QML observes and the once-per-run flag.
 */
#include "zoru_update.h"

#include "nav.h"
#include "settings_store.h"
#include "suite_system.h"
#include "update_archive.h"
#include "update_download.h"
#include "update_script.h"
#include "zoru_link_text.h"
#include "zoru_profile.h"
#include "zoru_registry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimeZone>
#include <QTimer>

#include <cmath>
#include <memory>

#include <QCoro/QCoroTimer>

namespace {

// The first key holds the downloaded archive's marker as JSON, the second the build last handed to
// the script. pendingZoruUpdate compares the two.
const char *const readyKey = "zoru.update.ready";
const char *const triedKey = "zoru.update.tried";

// 12 and 12.0 both give 12; 12.5 and the string "12" give nothing.
std::optional<qint64> wholeNumber(const nlohmann::json &value) {
  if (value.is_number_integer())
    return value.get<qint64>();
  if (value.is_number_float() && std::isfinite(value.get<double>()) && value.get<double>() == std::floor(value.get<double>()))
    return qint64(value.get<double>());
  return std::nullopt;
}

QString textOf(const nlohmann::json &object, const char *key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The nearest QQuickItem at or above the context decides, even if it is in no window and the
// result is null.
QObject *windowOf(QObject *context) {
  for (QObject *object = context; object; object = object->parent())
    if (auto *item = qobject_cast<QQuickItem *>(object))
      return item->window();
  return nullptr;
}

void removeMarker() { settingsStore()->remove(QString::fromLatin1(readyKey)); }

void writeMarker(int build, const QString &path, const QString &sha256) {
  const nlohmann::json marker{{"build", build}, {"path", path.toStdString()}, {"sha256", sha256.toStdString()}};
  settingsStore()->setValue(QString::fromLatin1(readyKey), QString::fromStdString(marker.dump()));
}

// A full path under the system folder, so the program is not searched for through PATH.
QString powerShellPath() {
  return QDir::toNativeSeparators(suiteSystem().systemFolder() +
                                  QStringLiteral("/WindowsPowerShell/v1.0/powershell.exe"));
}

} // namespace

std::optional<ZoruUpdate> zoruOffer(const ZoruApp &app, int currentBuild) {
  if (!app.windows || !app.windows->is_object())
    return std::nullopt;
  const nlohmann::json &entry = *app.windows;
  // A build that is not a whole number is no offer, so a broken registry never stops the check.
  const std::optional<qint64> build = entry.contains("build") ? wholeNumber(entry["build"]) : qint64(0);
  // A missing build counts as 0. With currentBuild 100, build 100 is no offer and 101 is one. The
  // upper bound keeps the later conversion to int exact.
  if (!build || *build <= currentBuild || *build > std::numeric_limits<int>::max())
    return std::nullopt;
  const QString zip = textOf(entry, "zip");
  if (zip.isEmpty())
    return std::nullopt;
  // An unusable or negative size becomes 0, which the downloader treats as unknown.
  const qint64 size = entry.contains("size") ? wholeNumber(entry["size"]).value_or(0) : 0;
  return ZoruUpdate{.app = app, .build = int(*build), .size = std::max<qint64>(size, 0), .zip = zip,
                    .install = false, .sha256 = textOf(entry, "sha256")};
}

QString zoruBuildDate(int build) {
  const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
  // A build number counts minutes from the start of 2026 in UTC, moved on by 330. Build 1109 gives
  // minute 1439, still 01-01-2026; build 1110 gives 1440 and so 02-01-2026. The sum is widened to
  // 64 bits because the seconds can exceed an int.
  return start.addSecs((qint64(build) + 330) * 60).toString(QStringLiteral("dd-MM-yyyy"));
}

QCoro::Task<std::optional<ZoruUpdate>> zoruSelfUpdate(bool force) {
  co_await ensureZoruRegistry();
  // The outcome is not looked at: when the fetch fails, the cached list or the catalogue still
  // answers the lookup below.
  co_await refreshZoruRegistry(force);
  const std::optional<ZoruApp> own = zoruAppById(QStringLiteral("pelora"));
  co_return own ? zoruOffer(*own, zoruBuild) : std::nullopt;
}

QCoro::Task<std::vector<ZoruUpdate>> zoruOtherUpdates() { co_return std::vector<ZoruUpdate>{}; }

PendingUpdate pendingZoruUpdate(const QString &markerText, int tried) {
  const nlohmann::json marker = nlohmann::json::parse(markerText.toStdString(), nullptr, false);
  if (!marker.is_object())
    return {};
  // Drop is the starting step and stays unless the checks below change it. A marker for the build
  // now running is dropped this way too, which is how a finished update gets cleared.
  PendingUpdate pending{.step = PendingStep::Drop,
                        .build = int(marker.contains("build") ? wholeNumber(marker["build"]).value_or(0) : 0),
                        .path = textOf(marker, "path"),
                        .sha256 = textOf(marker, "sha256")};
  // Only an archive of our own folder is ever installed from a marker.
  if (pending.build <= zoruBuild || !isUpdateArchivePath(pending.path) || !QFileInfo(pending.path).isFile())
    return pending;
  // This build was already handed to the script and still isn't running. Keeping it without
  // another try avoids a restart at every start.
  if (pending.build == tried) {
    pending.step = PendingStep::Keep;
    return pending;
  }
  // The digest comes last because it reads the whole file.
  pending.step = verifyArchive(pending.path, pending.sha256) ? PendingStep::Apply : PendingStep::Drop;
  return pending;
}

bool applyZoruUpdate(const QString &archive, int build, const QString &sha256, bool relaunch) {
  // Checked again here because time passes between the download and the install, which may come
  // from a marker, a button or the window closing. A failing file is deleted only when it lies in
  // the updates folder, so a wrong path can't remove something else.
  if (!isUpdateArchivePath(archive) || !verifyArchive(archive, sha256)) {
    if (isUpdateArchivePath(archive))
      QFile::remove(archive);
    removeMarker();
    return false;
  }
  SuiteSystem &system = suiteSystem();
  const QString folder = QFileInfo(archive).absolutePath();
  const QString program = QDir::toNativeSeparators(system.programPath());
  const QString destination = QDir::toNativeSeparators(QFileInfo(system.programPath()).absolutePath());
  const QString script = QDir::toNativeSeparators(folder + QStringLiteral("/pelora_apply.ps1"));
  const QString work = QDir::toNativeSeparators(folder + QStringLiteral("/unpacked_pelora"));
  const QString text = zoruApplyScript(destination, program, system.processId(), relaunch, work,
                                       QDir::toNativeSeparators(archive));
  // The byte order mark makes Windows PowerShell read the script as UTF-8; without it, paths with
  // non-ASCII letters would be garbled.
  if (!writeFileAtomically(QDir::fromNativeSeparators(script), QByteArray("\xEF\xBB\xBF") + text.toUtf8()))
    return false;
  // Recorded before the script starts, so if the install fails the next run finds build equal to
  // tried and does not repeat it. The marker stays until that run judges it.
  settingsStore()->setValue(QString::fromLatin1(triedKey), build);
  const QStringList arguments{QStringLiteral("-NoProfile"), QStringLiteral("-ExecutionPolicy"),
                              QStringLiteral("Bypass"),     QStringLiteral("-WindowStyle"),
                              QStringLiteral("Hidden"),     QStringLiteral("-File"),
                              script};
  // A fixed working folder: nothing of the user's current folder is picked up.
  if (!system.startDetached(powerShellPath(), arguments, system.systemFolder()))
    return false;
  // The script waits for this process to end before copying. Without relaunch the caller is
  // already closing down.
  if (relaunch)
    system.exitProgram(0);
  return true;
}

QCoro::Task<> zoruCheckForUpdates(QObject *context) {
  // The context may be destroyed during any co_await below, so it is held weakly and tested again
  // after each wait.
  QPointer<QObject> button(context);
  ZoruUpdates *updates = ZoruUpdates::instance();
  if (!updates->markChecked())
    co_return;
  updates->setCheckRunning(true);
  // Used as a scope guard: the custom deleter clears the running flag on every way out, exceptions
  // included, and does not delete the object.
  const std::unique_ptr<ZoruUpdates, void (*)(ZoruUpdates *)> ended(updates, [](ZoruUpdates *u) {
    u->setCheckRunning(false);
  });
  if (!nav::isShown(button))
    co_return;
  const auto settings = settingsStore();
  const PendingUpdate pending = pendingZoruUpdate(settings->value(QString::fromLatin1(readyKey), QStringLiteral("{}")).toString(),
                                                  settings->value(QString::fromLatin1(triedKey), 0).toInt());
  if (pending.step == PendingStep::Drop)
    removeMarker();
  if (pending.step == PendingStep::Apply) {
    if (nav::isShown(button))
      nav::snack(button, rt(QStringLiteral("Updating to the new version…")));
    // Leaves the message on screen for 1.5 s before applyZoruUpdate ends the program.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1500));
    // If the install can't be started, the check carries on and looks for a fresh offer.
    if (applyZoruUpdate(pending.path, pending.build, pending.sha256, true))
      co_return;
  }
  const std::optional<ZoruUpdate> offer = co_await zoruSelfUpdate(false);
  const std::vector<ZoruUpdate> others = co_await zoruOtherUpdates();
  updates->setCount(int(std::count_if(others.begin(), others.end(), [](const ZoruUpdate &u) { return !u.install; })) +
                    (offer ? 1 : 0));
  if (!offer || !nav::isShown(button))
    co_return;
  QString archive;
  try {
    archive = co_await downloadZoruUpdate(*offer);
  } catch (...) {
    co_return; // silent: the badge keeps its count
  }
  // Saved before the context is tested, so even if the page has gone the next start can install
  // this archive.
  writeMarker(offer->build, archive, offer->sha256);
  if (button)
    updates->installOnExit(windowOf(button), archive, offer->build, offer->sha256);
  if (nav::isShown(button)) {
    const int build = offer->build;
    const QString sha256 = offer->sha256;
    // The action holds copies because the button can be pressed after this coroutine and its
    // locals have ended.
    nav::snackAction(button, rt(QStringLiteral("Update downloaded — it installs when you close the app.")),
                     rt(QStringLiteral("Restart now")), std::chrono::seconds(12),
                     [archive, build, sha256] { applyZoruUpdate(archive, build, sha256, true); });
  }
}

QCoro::Task<bool> runZoruUpdate(QObject *context, ZoruUpdate offer) {
  if (!offer.isSelf())
    co_return false;
  QPointer<QObject> page(context);
  ZoruUpdates *updates = ZoruUpdates::instance();
  const QString title = offer.app.emoji + QLatin1Char(' ') + offer.app.name;
  // The progress stays at -1 until the first fraction arrives.
  updates->setDownload(true, -1, title);
  QString archive;
  try {
    archive = co_await downloadZoruUpdate(offer, [updates, title](double fraction) {
      updates->setDownload(true, fraction, title);
    });
  } catch (...) {
    archive.clear();
  }
  updates->setDownload(false, -1);
  if (!archive.isEmpty() && applyZoruUpdate(archive, offer.build, offer.sha256, true))
    co_return true;
  // Reached by a failed download and by a failed install alike, if the page is still shown.
  if (nav::isShown(page))
    nav::snack(page, rt(QStringLiteral("Could not download — check your internet connection.")));
  co_return false;
}

ZoruUpdates *ZoruUpdates::instance() {
  static auto *updates = new ZoruUpdates;
  return updates;
}

ZoruUpdates *ZoruUpdates::create(QQmlEngine *, QJSEngine *) {
  QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
  return instance();
}

void ZoruUpdates::setCount(int count) {
  if (count_ == count)
    return;
  count_ = count;
  emit countChanged();
}

void ZoruUpdates::setDownload(bool downloading, double progress, const QString &title) {
  downloading_ = downloading;
  progress_ = progress;
  // An empty title keeps the previous one, so progress can change without losing the name.
  if (!title.isEmpty())
    downloadTitle_ = title;
  emit downloadChanged();
}

// The returned task is dropped; QCoro lets the coroutine run on to its end without it.
void ZoruUpdates::checkOnce(QObject *context) { zoruCheckForUpdates(context); }

bool ZoruUpdates::markChecked() {
  if (checked_)
    return false;
  checked_ = true;
  return true;
}

// Clears the run's flag, exit hook and count; the marker and the tried build in the settings store
// stay.
void ZoruUpdates::resetRun() {
  checked_ = false;
  QObject::disconnect(exitHook_);
  exitHook_ = {};
  setCount(0);
}

void ZoruUpdates::installOnExit(QObject *window, const QString &archive, int build, const QString &sha256) {
  // At most one hook exists, so a newer archive replaces an older one. With no window there is
  // none, and the saved marker leaves the install to the next start.
  QObject::disconnect(exitHook_);
  exitHook_ = {};
  if (!window)
    return;
  // Closing the window is the program's end: the script installs after it, with no restart.
  exitHook_ = connect(window, &QObject::destroyed, this, [archive, build, sha256] {
    // With relaunch false, exitProgram is not called from inside the window's destruction.
    applyZoruUpdate(archive, build, sha256, false);
  });
}
