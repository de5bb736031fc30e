/*
 * Picks the settings path, with an environment override first, and opens a new QSettings on it at
 * each call; the caller owns the object.
 */
#include "settings_store.h"

#include <QStandardPaths>

QString settingsFilePath() {
  const QString overridden = qEnvironmentVariable("PELORA_SETTINGS_FILE");
  if (!overridden.isEmpty())
    return overridden;
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return base + QStringLiteral("/VELUNA/VELUNA Pelora/settings.ini");
}

std::unique_ptr<QSettings> settingsStore() {
  return std::make_unique<QSettings>(settingsFilePath(), QSettings::IniFormat);
}
