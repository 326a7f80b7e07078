#include "sql_query.h"

#include "database.h"
#include "database_error.h"
#include "sql_date.h"
#include "statement_pool.h"

#include <QSqlError>
#include <QSqlRecord>

#include <cctype>
#include <stdexcept>

namespace tarvelo::data {

SqlQuery::SqlQuery(Database& db, const QString& sql)
    : m_db(db)
    , m_sql(sql)
    , m_query(db.statements().take(sql))
    , m_columns(db.statements().columns(sql))
{
}

SqlQuery::~SqlQuery()
{
    for (const QString& name : m_boundNames)
        m_query.bindValue(name, QVariant());
    m_db.statements().giveBack(m_sql, std::move(m_query));
}

SqlQuery& SqlQuery::bind(const QString& placeholder, const QVariant& value)
{
    if (!m_boundNames.contains(placeholder))
        m_boundNames << placeholder;
    // Dates never go through the driver's own conversion.
    if (value.typeId() == QMetaType::QDate)
        m_query.bindValue(placeholder, dateToSql(value.toDate()));
    else if (value.typeId() == QMetaType::QDateTime)
        m_query.bindValue(placeholder, dateTimeToSql(value.toDateTime()));
    else
        m_query.bindValue(placeholder, value);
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
    if (!m_query.exec())
        throw m_db.error(m_query.lastError());
    return *this;
}

int SqlQuery::column(const char* name) const
{
    if (!m_columns->learnt) {
        const QSqlRecord record = m_query.record();
        for (int i = record.count() - 1; i >= 0; --i) // the first of two equal names wins
            m_columns->byName[record.fieldName(i).toLower().toStdString()] = i;
        m_columns->learnt = record.count() > 0; // none before the statement has run
    }
    auto found = m_columns->byName.find(std::string_view(name));
    if (found == m_columns->byName.end()) { // names are written in lower case; a caller may not
        std::string lower(name);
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
    return dateTimeFromSql(m_query.value(column));
}

QDate SqlQuery::toDate(int column) const
{
    return dateFromSql(m_query.value(column));
}

QVariant SqlQuery::scalar()
{
    exec();
    const QVariant result = next() ? value(0) : QVariant();
    // An unfinished statement would keep SQLite's read snapshot open, and a
    // later write on this connection would then fail as "database is locked".
    m_query.finish();
    return result;
}

} // namespace tarvelo::data
