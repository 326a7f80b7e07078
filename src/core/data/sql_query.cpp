/*
 * Runs one SQL statement through whichever of three engines holds it, SQLite's own interface,
 * libpq or the Qt driver, and gives callers the same calls for all of them. The constructor
 * borrows a prepared statement from the session's pool and the destructor returns it. In between,
 * values are bound, exec() runs the statement, next() moves along the rows and the readers take
 * columns from the current one. Each method tests m_sqlite, then m_postgres, and otherwise uses
 * m_query, so a statement that leaves libpq for the driver must leave m_postgres null.
 */
#include "sql_query.h"

#include "database.h"
#include "database_error.h"
#include "postgres_statement.h"
#include "sql_date.h"
#include "sqlite_statement.h"
#include "statement_pool.h"

#include <QSqlError>
#include <QSqlRecord>

#include <cctype>
#include <limits>
#include <stdexcept>

namespace tarvelo::data {

// The column index is shared with other uses of the same text; holding it by shared_ptr keeps it
// alive when the pool empties its own table.
SqlQuery::SqlQuery(Database& db, const QString& sql)
    : m_db(db)
    , m_sql(sql)
    , m_columns(db.statements().columns(sql))
{
    if (db.backend() == Backend::Sqlite)
        m_sqlite = db.statements().takeSqlite(sql);
    else
        m_postgres = db.statements().takePostgres(sql);
    // Still null here means the backend's own interface offered no statement for this text, so the
    // driver prepares it.
    if (!m_sqlite && !m_postgres)
        m_query = db.statements().take(sql);
}

SqlQuery::~SqlQuery()
{
    if (m_sqlite) {
        m_db.statements().giveBack(m_sql, std::move(m_sqlite));
        return;
    }
    if (m_postgres) {
        m_db.statements().giveBack(m_sql, std::move(m_postgres));
        return;
    }
    // The pool only finishes a driver query when it comes back, whereas it clears the other two
    // kinds itself, so the named values are reset here.
    for (const QString& name : m_boundNames)
        m_query->bindValue(name, QVariant());
    m_db.statements().giveBack(m_sql, std::move(*m_query));
}

namespace {
// Dates never go through the driver's own conversion.
QVariant sqlValue(const QVariant& value)
{
    // 5 March 2024 leaves as the text '2024-03-05 00:00:00'; an invalid date leaves as a null
    // string.
    if (value.typeId() == QMetaType::QDate)
        return dateToSql(value.toDate());
    if (value.typeId() == QMetaType::QDateTime)
        return dateTimeToSql(value.toDateTime());
    return value;
}
} // namespace

SqlQuery& SqlQuery::bind(const QString& placeholder, const QVariant& value)
{
    if (m_sqlite) {
        m_sqlite->bind(placeholder, sqlValue(value));
        return *this;
    }
    if (m_postgres) {
        m_postgres->bind(placeholder, sqlValue(value));
        // Kept already converted, so useDriver() can bind it as it stands; binding a name again
        // replaces the earlier value.
        m_boundByName.insert(placeholder, sqlValue(value));
        return *this;
    }
    if (!m_boundNames.contains(placeholder))
        m_boundNames << placeholder;
    m_query->bindValue(placeholder, sqlValue(value));
    return *this;
}

SqlQuery& SqlQuery::bind(int position, const QVariant& value)
{
    if (m_sqlite) {
        m_sqlite->bind(position, value);
    } else if (m_postgres) {
        m_postgres->bind(position, value);
        m_boundByPosition.insert(position, value);
    } else {
        m_query->bindValue(position, value);
    }
    return *this;
}

// The driver query is taken first: if preparing it throws, m_postgres and the remembered values
// are still in place and the destructor returns the statement as usual. Handing m_postgres back at
// the end moves it out, and that null pointer sends every later call to m_query.
void SqlQuery::useDriver()
{
    m_query = m_db.statements().take(m_sql);
    for (auto it = m_boundByName.cbegin(); it != m_boundByName.cend(); ++it) {
        m_boundNames << it.key();
        m_query->bindValue(it.key(), it.value());
    }
    for (auto it = m_boundByPosition.cbegin(); it != m_boundByPosition.cend(); ++it)
        m_query->bindValue(it.key(), it.value());
    m_boundByName.clear();
    m_boundByPosition.clear();
    m_db.statements().giveBack(m_sql, std::move(m_postgres));
}

SqlQuery& SqlQuery::streamRows()
{
    // libpq's results are read whole; the driver streams them.
    if (m_postgres)
        useDriver();
    // Lasts for this use only, since the pool sets the mode anew whenever it hands a query out.
    if (m_query) // SQLite's own statements always step row by row
        m_query->setForwardOnly(true);
    return *this;
}

SqlQuery& SqlQuery::bind(const QString& placeholder, const QDate& value)
{
    return bind(placeholder, QVariant(value));
}

SqlQuery& SqlQuery::bind(const QString& placeholder, const QDateTime& value)
{
    return bind(placeholder, QVariant(value));
}

SqlQuery& SqlQuery::exec()
{
    if (m_sqlite) {
        m_sqlite->exec();
        return *this;
    }
    if (m_postgres) {
        // On false the driver runs the same statement with the remembered values, and any further
        // exec() goes straight to it.
        if (m_postgres->exec())
            return *this;
        useDriver();
    }
    if (!m_query->exec())
        throw m_db.error(m_query->lastError());
    return *this;
}

bool SqlQuery::next()
{
    if (m_sqlite)
        return m_sqlite->next();
    return m_postgres ? m_postgres->next() : m_query->next();
}

QVariant SqlQuery::value(int column) const
{
    if (m_sqlite)
        return m_sqlite->value(column);
    return m_postgres ? m_postgres->value(column) : m_query->value(column);
}

// An integer the backend holds, taken as it is: through the QVariant it
// would read as the same number.
std::optional<qint64> SqlQuery::nativeInteger(int column) const
{
    if (m_sqlite)
        return m_sqlite->integer(column);
    return m_postgres ? m_postgres->integer(column) : std::nullopt;
}

int SqlQuery::toInt(int column) const
{
    const std::optional<qint64> i = nativeInteger(column);
    // 3000000000 fits qint64 but not int, so it takes the QVariant route below instead of being
    // cut by the cast.
    if (i && *i >= std::numeric_limits<int>::min() && *i <= std::numeric_limits<int>::max())
        return int(*i);
    return value(column).toInt();
}

qint64 SqlQuery::toInt64(int column) const
{
    const std::optional<qint64> i = nativeInteger(column);
    return i ? *i : value(column).toLongLong();
}

double SqlQuery::toDouble(int column) const
{
    const std::optional<qint64> i = nativeInteger(column);
    return i ? double(*i) : value(column).toDouble();
}

bool SqlQuery::isNull(int column) const
{
    if (m_sqlite)
        return m_sqlite->isNull(column);
    return m_postgres ? m_postgres->isNull(column) : m_query->isNull(column);
}

int SqlQuery::rowsAffected() const
{
    if (m_sqlite)
        return m_sqlite->rowsAffected();
    return m_postgres ? m_postgres->rowsAffected() : m_query->numRowsAffected();
}

QSqlRecord SqlQuery::record() const
{
    if (m_sqlite)
        return m_sqlite->record();
    return m_postgres ? m_postgres->record() : m_query->record();
}

void SqlQuery::finish()
{
    if (m_sqlite)
        m_sqlite->finish();
    else if (m_postgres)
        m_postgres->finish();
    else
        m_query->finish();
}

int SqlQuery::column(const char* name) const
{
    if (!m_columns->learnt) {
        const QSqlRecord record = this->record();
        // For columns id, name, id the loop stores id as 2, then name as 1, then overwrites id
        // with 0.
        for (int i = record.count() - 1; i >= 0; --i) // the first of two equal names wins
            m_columns->byName[record.fieldName(i).toLower().toStdString()] = i;
        m_columns->learnt = record.count() > 0; // none before the statement has run
    }
    // The index's hash accepts a string_view, so a lower-case name is found without building a
    // std::string.
    auto found = m_columns->byName.find(std::string_view(name));
    if (found == m_columns->byName.end()) { // names are written in lower case; a caller may not
        std::string lower(name);
        // The cast to unsigned char matters because std::tolower is undefined for negative values
        // other than EOF.
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        found = m_columns->byName.find(lower);
    }
    if (found == m_columns->byName.end())
        throw std::logic_error(std::string("the statement has no column ") + name);
    return found->second;
}

QDateTime SqlQuery::toDateTime(int column) const
{
    return dateTimeFromSql(value(column));
}

QDate SqlQuery::toDate(int column) const
{
    return dateFromSql(value(column));
}

QVariant SqlQuery::scalar()
{
    exec();
    // Read before finish(), which gives up the row the value comes from.
    const QVariant result = next() ? value(0) : QVariant();
    // An unfinished statement would keep SQLite's read snapshot open, and a
    // later write on this connection would then fail as "database is locked".
    finish();
    return result;
}

} // namespace tarvelo::data
