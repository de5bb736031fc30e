// The updates folder and the checks on an update archive before anything installs it.
#pragma once

#include <QString>

#include <optional>

// "zoru_updates" in the user's temporary folder (not created here).
QString zoruUpdatesDir();

// The archive's file name from its address: the last path segment, decoded; absent unless it
// is a plain Windows file name ending in ".zip" (no separators, "..", reserved characters or
// device names).
std::optional<QString> archiveNameOf(const QString &address);

// A plain Windows file name ending in ".zip".
bool isPlainArchiveName(const QString &name);

// True when `path` names a ".zip" file directly inside the updates folder.
bool isUpdateArchivePath(const QString &path);

// SHA-256 of the file as lower-case hexadecimal; empty when it cannot be read.
QString sha256Of(const QString &path);
// The file matches `digest` (hexadecimal, any case) and, when `size` is above 0, has that many
// bytes. A missing or malformed digest never matches.
bool verifyArchive(const QString &path, const QString &digest, qint64 size = 0);
