// The per-user settings store (INI file), shared by every part that keeps a setting.
#pragma once

#include <QSettings>

#include <memory>

// The settings file: PELORA_SETTINGS_FILE when set (tests), otherwise
// "VELUNA/VELUNA Pelora/settings.ini" in the per-user configuration folder.
QString settingsFilePath();

std::unique_ptr<QSettings> settingsStore();
