#include "dialog_patterns.h"

// Names are matched with regard to case here: each letter becomes a class of both cases
// ("*.jpg" -> "*.[jJ][pP][gG]"), so camera files such as IMG_1.JPG show too.
QString dialogPatterns(const QString &patterns) {
  QString out;
  for (const QChar c : patterns)
    out += c == QLatin1Char(';') ? QStringLiteral(" ")
           : c.isLetter()        ? QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper())
                                 : QString(c);
  return out;
}
