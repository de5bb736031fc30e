// The per-user application-support folder: on Windows the roaming application-data folder, then
// the host program's company and product names from its version block; on Linux the XDG data
// folder, then "VELUNA/VELUNA Pelora" (the same names).
#pragma once

#include <QString>

QString supportFolder();

// A company or product name as one folder name: <>:"/\|?* become "_", trailing dots go, and
// the name is cut to 255 characters.
QString supportFolderPart(const QString &name);
