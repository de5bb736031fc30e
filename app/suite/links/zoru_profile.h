// The profile file that every suite app on the machine shares: APPDATA\VELUNA\profile.json,
// one JSON object of texts, so the user enters their common details once.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

using ProfileDetails = std::vector<std::pair<QString, QString>>; // key → value, in order

// The details this app shares, in the order they are written and shown.
const std::vector<const char *> &zoruProfileKeys();

// The file's path; absent when APPDATA is not set.
std::optional<QString> zoruProfilePath();

// The file's contents, every value as text, in the file's order; empty on any failure
// (no APPDATA, no file, a half-written or broken file).
ProfileDetails loadZoruProfile();

// The JSON text to write: the shared keys with a value that is not blank, "_at" (`atMs`) and
// "_by", then every key another app wrote that this app does not share, as `previous` had it.
QByteArray zoruProfileText(const ProfileDetails &details, qint64 atMs, const QByteArray &previous);

// Writes the file from `details` (replacing it in one step, so a reader never meets half of
// it) and gives the number of the suite's other apps; 0 when it could not be written.
int shareZoruProfile(const ProfileDetails &details);

// Writes `bytes` to `path` through a temporary file renamed over it; false on any failure,
// the old file then left as it was.
bool writeFileAtomically(const QString &path, const QByteArray &bytes);
