/*
 * Formats a duration as clock text from its whole seconds, for C++ and QML alike.
 */
#include "vformat.h"

namespace {

QString twoDigits(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

namespace vformat {

QString clock(std::chrono::milliseconds duration) {
  const qint64 total = std::max<qint64>(0, std::chrono::duration_cast<std::chrono::seconds>(duration).count());
  // 3723000 ms is 3723 s, split into 1, 2 and 3; fractions of a second were dropped above.
  const qint64 h = total / 3600, m = total / 60 % 60, s = total % 60;
  if (h < 1)
    return QString::number(m) + u':' + twoDigits(s);
  return QString::number(h) + u':' + twoDigits(m) + u':' + twoDigits(s);
}

} // namespace vformat

QString VFormat::clock(qint64 milliseconds) const { return vformat::clock(std::chrono::milliseconds(milliseconds)); }
