/*
 * Reads values of a query's current row by column name. The constructor indexes the field names
 * once, and each lookup only turns a name into a position before asking the query, so one object
 * serves row after row.
 */
#include "query_columns.h"

#include <QSqlRecord>

#include <stdexcept>

namespace tarvelo::load {

QueryColumns::QueryColumns(data::SqlQuery& query)
    : m_query(query)
{
    const QSqlRecord record = query.record();
    // A name returned twice keeps its later position, because insert replaces.
    for (int i = 0; i < record.count(); ++i)
        m_index.insert(record.fieldName(i).toLower(), i);
}

QVariant QueryColumns::operator()(const QString& name) const
{
    if (const auto kept = m_byPlace.find(name.constData());
        kept != m_byPlace.end() && kept->second.first == name)
        return m_query.value(kept->second.second);
    const int index = indexOf(name);
    m_byPlace.insert_or_assign(name.constData(), std::pair{name, index});
    return m_query.value(index);
}

int QueryColumns::indexOf(const QString& name) const
{
    auto it = m_index.constFind(name);
    if (it == m_index.constEnd())
        it = m_index.constFind(name.toLower());
    if (it == m_index.constEnd())
        throw std::logic_error("query has no column " + name.toStdString());
    return *it;
}

} // namespace tarvelo::load
