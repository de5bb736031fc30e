/*
 * Reads and writes a JSON profile shared between apps. Saving is a merge: the current file is
 * read, this app's keys are rebuilt from the given details, other keys are carried over, and the
 * result replaces the file. Loading turns each value into text and treats an unreadable file like
 * an absent one.
 */
#include "zoru_profile.h"

#include "suite_system.h"
#include "zoru_apps.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <nlohmann/json.hpp>

namespace {

using Ordered = nlohmann::ordered_json;

// Strings come back without quotes and null as empty; other values become their JSON text, so 12
// gives "12".
QString textOf(const Ordered &value) {
  if (value.is_string())
    return QString::fromStdString(value.get<std::string>());
  if (value.is_null())
    return {};
  return QString::fromStdString(value.dump());
}

// Keys this app writes itself; zoruProfileText must not carry their old values over.
bool isOwnKey(const std::string &key) {
  if (key == "_at" || key == "_by")
    return true;
  for (const char *shared : zoruProfileKeys())
    if (key == shared)
      return true;
  return false;
}

Ordered parseObject(const QByteArray &text) {
  // With exceptions off, broken input gives a discarded value, which is not an object, so the
  // result is an empty object.
  Ordered value = Ordered::parse(text.constData(), text.constData() + text.size(), nullptr, false);
  return value.is_object() ? value : Ordered::object();
}

QByteArray readFile(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

const std::vector<const char *> &zoruProfileKeys() {
  static const std::vector<const char *> keys{"name",    "dob",    "mobile",  "business", "vehicle",
                                              "plot_l", "plot_b", "bearing", "facing"};
  return keys;
}

std::optional<QString> zoruProfilePath() {
  const std::optional<QString> appData = suiteSystem().environment(QStringLiteral("APPDATA"));
  if (!appData || appData->isEmpty())
    return std::nullopt;
  return QDir::cleanPath(QDir(*appData).filePath(QStringLiteral("VELUNA/profile.json")));
}

ProfileDetails loadZoruProfile() {
  ProfileDetails details;
  const std::optional<QString> path = zoruProfilePath();
  if (!path || !QFileInfo::exists(*path))
    return details;
  const QByteArray text = readFile(*path);
  if (text.trimmed().isEmpty())
    return details;
  const Ordered object = Ordered::parse(text.constData(), text.constData() + text.size(), nullptr, false);
  if (!object.is_object())
    return details;
  for (const auto &[key, value] : object.items())
    details.emplace_back(QString::fromStdString(key), textOf(value));
  return details;
}

QByteArray zoruProfileText(const ProfileDetails &details, qint64 atMs, const QByteArray &previous) {
  Ordered object = Ordered::object();
  for (const char *key : zoruProfileKeys()) {
    for (const auto &[name, value] : details) {
      if (name != QLatin1String(key))
        continue;
      const QString trimmed = value.trimmed();
      if (!trimmed.isEmpty())
        object[key] = trimmed.toStdString();
      // The first entry with this name decides, even when it is blank; later duplicates are
      // ignored.
      break;
    }
  }
  // Written as a string, not a number, in keeping with a file of texts.
  object["_at"] = std::to_string(atMs);
  object["_by"] = "pelora";
  const Ordered before = parseObject(previous);
  // Own keys are skipped here, so a detail the user has blanked disappears instead of returning
  // from the old file.
  for (const auto &[key, value] : before.items())
    if (!isOwnKey(key))
      object[key] = value;
  // Invalid UTF-8 is replaced; the default handler would throw.
  return QByteArray::fromStdString(object.dump(-1, ' ', false, Ordered::error_handler_t::replace));
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes) {
  QSaveFile file(path);
  // Without this, a folder that refuses the temporary file could lead to writing straight over the
  // old one.
  file.setDirectWriteFallback(false);
  // Returning before commit() discards the temporary file.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    return false;
  return file.commit();
}

int shareZoruProfile(const ProfileDetails &details) {
  const std::optional<QString> path = zoruProfilePath();
  if (!path)
    return 0; // nowhere to share: not a connection
  if (!QDir().mkpath(QFileInfo(*path).absolutePath()))
    return 0;
  const QByteArray text = zoruProfileText(details, QDateTime::currentMSecsSinceEpoch(), readFile(*path));
  if (!writeFileAtomically(*path, text))
    return 0;
  // This app is itself in the list, hence minus one: the built-in 22 apps give 21.
  return int(zoruApps().size()) - 1;
}
