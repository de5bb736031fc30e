// Downloaded content: the files of this app's content folder on the suite's server (today the
// translation catalogue "i18n.json") that are newer than the build, fetched once per run into
// "zoru_content" and used from the next start.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>
#include <nlohmann/json.hpp>

#include <optional>

// This build's number on the content-version scale (minutes since 2026-01-01 00:00 UTC).
inline constexpr qint64 zoruBuild = PELORA_BUILD_NUMBER;

using ZoruVersions = QMap<QString, qint64>; // stored file name -> version of the stored copy

// The number of files this run's refresh stored; every call of the run shares the one refresh.
QCoro::Task<int> refreshZoruContent();

// The manifest's file names to download, in manifest order; nothing when a "v" or "min_build"
// is present but not a number (the whole refresh then fails).
std::optional<QStringList> zoruContentToFetch(const nlohmann::ordered_json &manifest, const ZoruVersions &stored);

// The translation catalogue to load at start: the downloaded copy when its stored version is
// newer than the build and the file is there, else the shipped asset below `assetFolder`.
QByteArray zoruContent(const QString &assetFolder);

// A manifest name as a relative path of plain file names ("a/b.json"); nothing when it has a
// drive, a root, an empty, "." or ".." part, or a part Windows cannot hold as a file name.
std::optional<QString> zoruContentName(const QString &name);

// The content folder, "zoru_content" in the application-support folder.
QString zoruContentDir();

ZoruVersions zoruContentVersions();
void saveZoruContentVersions(const ZoruVersions &versions);

// Forgets this run's refresh (tests start each case afresh).
void resetZoruContent();
