// Rules of the date field: what it shows and where its picker opens.
// Dates travel as "yyyy-MM-dd" texts; the empty text is no date.
#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Day/month/year, the year with as many digits as it has ("05/03/998"); "Select…" for none.
QString datePickText(const std::optional<QDate> &value);
// The value when given, else `last` when it lies before today, else today; kept within the range.
QDate datePickInitial(const std::optional<QDate> &value, QDate first, QDate last, QDate today);
std::optional<QDate> parseIsoDate(const QString &text);

class DatePick : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  using QObject::QObject;
  Q_INVOKABLE QString text(const QString &value) const;
  Q_INVOKABLE QString initial(const QString &value, const QString &first, const QString &last) const;
  // Helpers for the month grid, which speaks in years and months (month 0 = January).
  Q_INVOKABLE int year(const QString &date) const;
  Q_INVOKABLE int month(const QString &date) const;
  Q_INVOKABLE QString iso(int year, int month, int day) const;
  Q_INVOKABLE bool inRange(const QString &date, const QString &first, const QString &last) const;
};
