/*
 * Updates rows through prepared statements whose set list follows the column names carried by the
 * values; checkColumns separately holds later rows to the column list taken from an earlier one.
 */
#include "row_update.h"

#include "sql_query.h"

#include <stdexcept>

namespace tarvelo::data {

void checkColumns(QStringList& columns, const std::vector<NamedValue>& values, const QString& table)
{
    if (columns.isEmpty()) {
        for (const NamedValue& value : values)
            columns << QString::fromLatin1(value.column);
        return;
    }
    bool same = values.size() == static_cast<std::size_t>(columns.size());
    for (std::size_t i = 0; same && i < values.size(); ++i)
        same = columns[static_cast<qsizetype>(i)] == QLatin1StringView(values[i].column);
    if (!same)
        throw std::logic_error("row names other columns than the statement: " + table.toStdString());
}

RowUpdate::RowUpdate(Database& db, const QString& table, const QString& key)
    : m_db(db)
    , m_table(table)
    , m_key(key)
{
}

RowUpdate::~RowUpdate() = default;

void RowUpdate::run(const std::vector<NamedValue>& values, const std::vector<QVariant>& key)
{
    std::string names;
    for (const NamedValue& value : values)
        names.append(value.column).push_back(',');
    // A new list of names leaves an empty pointer here, which is filled below. Order is part of
    // the key: names a then b give "a,b,", while b then a gets a statement of its own.
    std::unique_ptr<SqlQuery>& query = m_queries[names];
    if (!query) {
        QStringList sets;
        for (const NamedValue& value : values)
            sets << QString::fromLatin1(value.column) + QStringLiteral(" = ?");
        query = std::make_unique<SqlQuery>(
            m_db,
            QStringLiteral("update %1 set %2 where %3").arg(m_table, sets.join(QStringLiteral(", ")), m_key));
    }
    // Positions start at 0 and run on from the set list into the condition, so two values and one
    // key value use 0, 1 and 2.
    int position = 0;
    for (const NamedValue& value : values)
        query->bind(position++, value.value);
    for (const QVariant& v : key)
        query->bind(position++, v);
    query->exec();
}

} // namespace tarvelo::data
