#pragma once

#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace tarvelo::data {

// Dates cross the driver as text 'YYYY-MM-DD HH:MM:SS' in both directions,
// so neither driver's own time-zone handling can shift them. In memory a date
// is a wall-clock value held as Qt::UTC: no zone, no daylight-saving gaps.
QVariant dateTimeToSql(const QDateTime& value);
QVariant dateToSql(const QDate& value);

// Reads a date column: text 'YYYY-MM-DD HH:MM:SS' or 'YYYY-MM-DD' (SQLite),
// or the driver's QDateTime / QDate (PostgreSQL). Null or unreadable gives an
// invalid QDateTime.
QDateTime dateTimeFromSql(const QVariant& value);
QDate dateFromSql(const QVariant& value);

// The text form, for SQL literals in scripts and for tests.
QString dateTimeText(const QDateTime& value);

} // namespace tarvelo::data
