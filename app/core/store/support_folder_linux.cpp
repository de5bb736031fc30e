/*
 * Builds the path under the generic data location, passing both fixed names through the same
 * clean-up as on Windows.
 */
#if !defined(_WIN32)
#include "support_folder.h"

#include <QStandardPaths>

QString supportFolder() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return base + QLatin1Char('/') + supportFolderPart(QStringLiteral("VELUNA")) + QLatin1Char('/') +
         supportFolderPart(QStringLiteral("VELUNA Pelora"));
}
#endif
