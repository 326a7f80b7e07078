/*
 * Builds SQL fragments in the wording of the current backend. The methods only put text together
 * and run nothing: expressions passed in are pasted as they are, so callers give SQL, not values.
 * Results can be nested, as today() does by passing now() to dateOnly(). Values travel apart as
 * bound parameters, for which integerListValue() makes the text that integerList() unpacks.
 */
#include "dialect.h"

namespace tarvelo::data {

QString Dialect::now() const
{
    // SQLite's 'now' is UTC until 'localtime' shifts it; PostgreSQL's localtimestamp has fractions
    // of a second, which are cut off.
    return isSqlite() ? QStringLiteral("datetime('now', 'localtime')")
                      : QStringLiteral("date_trunc('second', localtimestamp)");
}

QString Dialect::today() const
{
    return dateOnly(now());
}

QString Dialect::dateOnly(const QString& expr) const
{
    // date() alone would give '2024-05-07'; the outer datetime() adds ' 00:00:00' again, so the
    // text still compares correctly with other stored dates.
    return isSqlite() ? QStringLiteral("datetime(date(%1))").arg(expr)
                      : QStringLiteral("date_trunc('day', %1)").arg(expr);
}

QString Dialect::addDays(const QString& expr, const QString& days) const
{
    // The brackets keep an expression such as a + b whole, since || and * bind tighter than +.
    return isSqlite() ? QStringLiteral("datetime(%1, (%2) || ' days')").arg(expr, days)
                      : QStringLiteral("(%1 + (%2) * interval '1 day')").arg(expr, days);
}

QString Dialect::dayDiff(const QString& from, const QString& to) const
{
    // Both sides are cut to their date first, so the time of day cannot add or remove a day.
    return isSqlite()
               ? QStringLiteral("cast(julianday(date(%2)) - julianday(date(%1)) as integer)").arg(from, to)
               : QStringLiteral("(cast(%2 as date) - cast(%1 as date))").arg(from, to);
}

QString Dialect::monthStart(const QString& expr) const
{
    return isSqlite() ? QStringLiteral("datetime(date(%1, 'start of month'))").arg(expr)
                      : QStringLiteral("date_trunc('month', %1)").arg(expr);
}

QString Dialect::timestampParameter(const QString& placeholder) const
{
    return isSqlite() ? placeholder : QStringLiteral("cast(%1 as timestamp)").arg(placeholder);
}

QString Dialect::greatest(const QString& a, const QString& b) const
{
    // With two arguments SQLite's max() is scalar. The backends agree only for values that are not
    // null: SQLite then returns null, PostgreSQL the other value.
    return isSqlite() ? QStringLiteral("max(%1, %2)").arg(a, b)
                      : QStringLiteral("greatest(%1, %2)").arg(a, b);
}

QString Dialect::least(const QString& a, const QString& b) const
{
    return isSqlite() ? QStringLiteral("min(%1, %2)").arg(a, b) : QStringLiteral("least(%1, %2)").arg(a, b);
}

QString Dialect::roundToCents(const QString& expr) const
{
    return isSqlite() ? QStringLiteral("round(%1, 2)").arg(expr)
                      : QStringLiteral("round(cast(%1 as numeric), 2)").arg(expr);
}

QString Dialect::zeroPadded(const QString& expr, int width) const
{
    // Width 4 and value 37: '0000' || '37' is '000037', whose last four characters are '0037'. The
    // limit on digits matters: for 12345 SQLite would keep '2345' and lpad '1234'.
    return isSqlite() ? QStringLiteral("substr('%1' || cast(%2 as text), -%3)")
                            .arg(QString(width, QLatin1Char('0')), expr)
                            .arg(width)
                      : QStringLiteral("lpad(cast(%1 as text), %2, '0')").arg(expr).arg(width);
}

QString Dialect::dayOfMonth(const QString& expr) const
{
    // QString::arg replaces only % followed by a digit, so the %d meant for strftime survives.
    return isSqlite() ? QStringLiteral("cast(strftime('%d', %1) as integer)").arg(expr)
                      : QStringLiteral("cast(extract(day from %1) as integer)").arg(expr);
}

QString Dialect::yearDotMonth(const QString& expr) const
{
    return isSqlite() ? QStringLiteral("strftime('%Y.%m', %1)").arg(expr)
                      : QStringLiteral("to_char(%1, 'YYYY.MM')").arg(expr);
}

QString Dialect::integerList(const QString& placeholder) const
{
    return isSqlite() ? QStringLiteral("(select cast(value as integer) as n from json_each(%1)) as lista")
                            .arg(placeholder)
                      : QStringLiteral("unnest(cast(%1 as integer[])) as lista (n)").arg(placeholder);
}

QString Dialect::integerListValue(const std::vector<int>& values) const
{
    // The values 3 and 7 give the JSON text "[3,7]" or the array literal "{3,7}". An empty list
    // gives "[]" or "{}", which unpacks to no rows.
    QString text = isSqlite() ? QStringLiteral("[") : QStringLiteral("{");
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += QString::number(values[i]);
    }
    return text + (isSqlite() ? QStringLiteral("]") : QStringLiteral("}"));
}

QString Dialect::beginWrite() const
{
    return isSqlite() ? QStringLiteral("begin immediate") : QStringLiteral("begin");
}

// The lock has no unlock statement: PostgreSQL releases it when the transaction ends, so it must
// be taken inside the one that upgrades.
QString Dialect::schemaUpgradeLock() const
{
    // Any fixed key serves; it only has to be the same for every workstation.
    return isSqlite() ? QString() : QStringLiteral("select pg_advisory_xact_lock(2007153701)");
}

QString Dialect::integerType() const
{
    return QStringLiteral("integer");
}

QString Dialect::dateType() const
{
    // SQLite keeps dates as text; a declared "timestamp" would give the column
    // numeric affinity.
    return isSqlite() ? QStringLiteral("text") : QStringLiteral("timestamp");
}

QString Dialect::moneyType() const
{
    return isSqlite() ? QStringLiteral("real") : QStringLiteral("double precision");
}

QString Dialect::textType(int width) const
{
    // Zero or a negative width means text without a length limit.
    if (width <= 0)
        return QStringLiteral("text");
    return QStringLiteral("varchar(%1)").arg(width);
}

QString Dialect::booleanType() const
{
    return QStringLiteral("boolean");
}

QString Dialect::binaryType() const
{
    return isSqlite() ? QStringLiteral("blob") : QStringLiteral("bytea");
}

} // namespace tarvelo::data
