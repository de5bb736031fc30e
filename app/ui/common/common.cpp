/*
 * Turns the date field's texts into dates and back. The DatePick methods parse with parseIsoDate
 * and leave the display text and the picker's opening day to the free functions; a text that does
 * not parse counts as no date.
 */
#include "common.h"

#include <algorithm>

std::optional<QDate> parseIsoDate(const QString &text) {
  const QDate date = QDate::fromString(text, Qt::ISODate);
  return date.isValid() ? std::optional(date) : std::nullopt;
}

QString datePickText(const std::optional<QDate> &value) {
  if (!value)
    return QStringLiteral("Select…");
  return QStringLiteral("%1/%2/%3")
      .arg(value->day(), 2, 10, QChar('0'))
      .arg(value->month(), 2, 10, QChar('0'))
      .arg(value->year());
}

QDate datePickInitial(const std::optional<QDate> &value, QDate first, QDate last, QDate today) {
  const QDate wanted = value ? *value : (last < today ? last : today);
  // std::clamp needs ordered bounds, so a missing or reversed range leaves the date as it is.
  if (!first.isValid() || !last.isValid() || last < first)
    return wanted;
  return std::clamp(wanted, first, last);
}

QString DatePick::text(const QString &value) const { return datePickText(parseIsoDate(value)); }

QString DatePick::initial(const QString &value, const QString &first, const QString &last) const {
  const QDate from = parseIsoDate(first).value_or(QDate());
  const QDate to = parseIsoDate(last).value_or(QDate());
  return datePickInitial(parseIsoDate(value), from, to, QDate::currentDate()).toString(Qt::ISODate);
}

int DatePick::year(const QString &date) const { return parseIsoDate(date).value_or(QDate()).year(); }

// No date gives -1, since an invalid QDate has month 0.
int DatePick::month(const QString &date) const { return parseIsoDate(date).value_or(QDate()).month() - 1; }

QString DatePick::iso(int year, int month, int day) const {
  // A day the month lacks, as in iso(2023, 1, 30), gives an empty text.
  return QDate(year, month + 1, day).toString(Qt::ISODate);
}

bool DatePick::inRange(const QString &date, const QString &first, const QString &last) const {
  const auto d = parseIsoDate(date);
  const auto from = parseIsoDate(first), to = parseIsoDate(last);
  // Both ends count as inside, and an absent bound leaves its side open.
  return d && (!from || *from <= *d) && (!to || *d <= *to);
}
