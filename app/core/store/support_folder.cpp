/*
 * Makes a name fit to be one folder: "A/B Co." becomes "A_B Co".
 */
#include "support_folder.h"

QString supportFolderPart(const QString &name) {
  QString part = name;
  for (QChar &c : part)
    if (QStringView(u"<>:\"/\\|?*").contains(c))
      c = QLatin1Char('_');
  while (part.endsWith(QLatin1Char('.')))
    part.chop(1);
  return part.left(255);
}
