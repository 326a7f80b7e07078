#pragma once

#include "connection_settings.h"

#include <QString>

#include <limits>
#include <vector>

namespace tarvelo::data {

// The one place where SQL text differs between SQLite and PostgreSQL.
// Everything else is written once in the common subset of both.
//
// Dates are text 'YYYY-MM-DD HH:MM:SS' on SQLite and `timestamp` on
// PostgreSQL; the helpers below return expressions of that same kind.
class Dialect {
public:
    explicit Dialect(Backend backend)
        : m_backend(backend)
    {
    }
    Backend backend() const { return m_backend; }
    bool isSqlite() const { return m_backend == Backend::Sqlite; }
    // The most values one multi-row statement binds: PostgreSQL takes 65535
    // parameters per statement; SQLite has no limit that matters here.
    int maxBoundValues() const { return isSqlite() ? std::numeric_limits<int>::max() : 30000; }

    // The database server's current date and time, to the second.
    QString now() const;
    // The server's current date at midnight.
    QString today() const;
    // `expr` at midnight.
    QString dateOnly(const QString& expr) const;
    // `expr` plus `days` days (`days` is an SQL integer expression).
    QString addDays(const QString& expr, const QString& days) const;
    // Whole days from the date of `from` to the date of `to` (calendar days,
    // so 23:00 to 01:00 of the next day counts 1).
    QString dayDiff(const QString& from, const QString& to) const;
    // First day of the month of `expr`, at midnight.
    QString monthStart(const QString& expr) const;
    // A bound parameter used where PostgreSQL cannot infer its type from a
    // column (arithmetic, select lists, function arguments).
    QString timestampParameter(const QString& placeholder) const;
    // The larger and smaller of two values (scalar, not aggregate).
    QString greatest(const QString& a, const QString& b) const;
    QString least(const QString& a, const QString& b) const;
    // A money expression rounded to cents (PostgreSQL rounds only numerics).
    QString roundToCents(const QString& expr) const;
    // An integer expression of at most `width` digits as text, left-padded with '0'.
    QString zeroPadded(const QString& expr, int width) const;
    // The day of the month of a date expression, as an integer.
    QString dayOfMonth(const QString& expr) const;
    // The month of a date expression as the text "yyyy.MM".
    QString yearDotMonth(const QString& expr) const;

    // A list of integers bound to `placeholder` as a table `lista` of one
    // column `n`, one row per value: the list goes as one value, so the
    // statement is the same whatever its length. Bind integerListValue's text.
    QString integerList(const QString& placeholder) const;
    QString integerListValue(const std::vector<int>& values) const;

    // Appended to a select that reads rows the transaction will change, so a
    // second workstation waits for this one (SQLite's writer lock already does).
    QString forUpdate() const { return isSqlite() ? QString() : QStringLiteral(" for update"); }

    // Statement that starts a writing transaction: on SQLite it takes the
    // write lock at once so two writers cannot deadlock on an upgrade.
    QString beginWrite() const;
    // Statement, run inside a transaction, that makes schema upgrades of
    // several workstations take turns; empty where beginWrite() already does.
    QString schemaUpgradeLock() const;

    // Column types of the schema.
    QString integerType() const;
    QString dateType() const;
    QString moneyType() const;
    QString textType(int width) const;
    QString booleanType() const;
    QString binaryType() const;

private:
    Backend m_backend;
};

} // namespace tarvelo::data
