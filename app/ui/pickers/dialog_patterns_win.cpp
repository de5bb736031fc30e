#include "dialog_patterns.h"

// The shell's dialog matches names without regard to case and knows no letter classes.
QString dialogPatterns(const QString &patterns) {
  QString blank = patterns;
  return blank.replace(QLatin1Char(';'), QLatin1Char(' '));
}
