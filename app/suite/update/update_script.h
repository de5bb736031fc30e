// The PowerShell script that installs a downloaded update once the program has ended.
#pragma once

#include <QString>

// `text` between single quotes, every character that Windows PowerShell reads as a single
// quote (the apostrophe and U+2018 to U+201B) doubled, so a path can never end the quoting.
QString powerShellQuoted(const QString &text);

// The apply script, every line ending in CR LF: waits for process `processId` (120 s, then
// 700 ms more), unpacks `archive` into `work`, copies its first folder over `destination`,
// logs a failure to `archive` + ".log", and starts `program` again when `relaunch`.
QString zoruApplyScript(const QString &destination, const QString &program, qint64 processId, bool relaunch,
                        const QString &work, const QString &archive);
