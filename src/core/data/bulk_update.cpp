/*
 * Gathers row updates into groups that set the same columns, then writes each group. add() files a
 * row under a text made of its column names. write() goes through the groups, trying one array
 * statement on PostgreSQL and falling back to the one-row updater. The same text finds the cached
 * statement, and the column types its casts need are read from the PostgreSQL catalogue when the
 * first one is built.
 */
#include "bulk_update.h"

#include "database.h"
#include "database_error.h"
#include "postgres_text.h"
#include "sql_query.h"

#include <stdexcept>

namespace tarvelo::data {

namespace {
// Key columns a and b give "a = ? and b = ?". The markers are positional, so key values must come
// in the order of the columns.
QString keyCondition(const QStringList& keyColumns)
{
    QStringList parts;
    for (const QString& column : keyColumns)
        parts << column + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" and "));
}
} // namespace

BulkUpdate::BulkUpdate(Database& db, const QString& table, const QStringList& keyColumns)
    : m_db(db)
    , m_table(table)
    , m_keyColumns(keyColumns)
    , m_oneByOne(db, table, keyCondition(keyColumns))
{
}

BulkUpdate::~BulkUpdate() = default;

void BulkUpdate::add(std::vector<NamedValue> values, std::vector<QVariant> key)
{
    // Together with the grouping by column names, this gives the rows of a group equal width,
    // which keeps the array index in writeTogether() in bounds.
    if (key.size() != static_cast<std::size_t>(m_keyColumns.size()))
        throw std::logic_error("bulk update key does not match its columns: " + m_table.toStdString());
    std::string names;
    // The order counts: "a,b," and "b,a," are separate groups, because values are later matched to
    // columns by position alone.
    for (const NamedValue& value : values)
        names.append(value.column).push_back(',');
    m_pending[names].push_back({std::move(values), std::move(key)});
}

void BulkUpdate::write()
{
    for (const auto& [names, rows] : m_pending) {
        // When writeTogether() returns false, the whole group falls through to the loop below.
        if (m_db.backend() == Backend::Postgres && rows.size() > 1 && writeTogether(names, rows))
            continue;
        for (const Row& row : rows)
            m_oneByOne.run(row.values, row.key);
    }
    // Reached only when every group went through; after an exception the rows are still pending.
    m_pending.clear();
}

QString BulkUpdate::typeOf(const QString& column)
{
    // One query loads the types of the whole table. An unknown table makes to_regclass give null,
    // so nothing is loaded and the lookup below throws.
    if (m_types.isEmpty()) {
        // Without the type modifier: the assignment to the column checks lengths
        // and scales as a one-row update would, where a cast would cut them.
        SqlQuery q(m_db, QStringLiteral("select attname, format_type(atttypid, null) from pg_attribute "
                                        "where attrelid = to_regclass(:t) and attnum > 0 "
                                        "and not attisdropped"));
        q.bind(QStringLiteral(":t"), m_table).exec();
        while (q.next())
            m_types.insert(q.toText(0), q.toText(1));
    }
    const auto found = m_types.constFind(column);
    if (found == m_types.constEnd())
        throw std::logic_error("bulk update of an unknown column: " + column.toStdString());
    return *found;
}

const QString& BulkUpdate::statementTogether(const std::string& names, const Row& first)
{
    // The entry is created empty and filled last. If typeOf() throws, it stays empty and the next
    // call builds the text again.
    QString& sql = m_together[names];
    if (!sql.isEmpty())
        return sql;
    QStringList columns, arrays, sets, matches;
    for (const NamedValue& value : first.values) {
        columns << QString::fromLatin1(value.column);
        sets << QStringLiteral("%1 = v.%1").arg(QLatin1String(value.column));
    }
    columns << m_keyColumns;
    for (const QString& column : m_keyColumns)
        matches << QStringLiteral("t.%1 = v.%1").arg(column);
    // Setting a by key id gives unnest(cast(? as ...[]), cast(? as ...[])) as v (a, id): set
    // columns first, then keys, the order in which writeTogether() fills its arrays.
    for (const QString& column : columns)
        arrays << QStringLiteral("cast(? as %1[])").arg(typeOf(column));
    sql = QStringLiteral("update %1 as t set %2 from unnest(%3) as v (%4) where %5")
              .arg(m_table, sets.join(QStringLiteral(", ")), arrays.join(QStringLiteral(", ")),
                   columns.join(QStringLiteral(", ")), matches.join(QStringLiteral(" and ")));
    return sql;
}

bool BulkUpdate::writeTogether(const std::string& names, const std::vector<Row>& rows)
{
    // Each column's values go as one array literal: one statement, prepared
    // once, whatever the number of rows.
    const std::size_t width = rows.front().values.size() + rows.front().key.size();
    std::vector<PostgresArray> arrays(width);
    // Array i holds column i of all rows. The statement is sent only after this loop, so a refused
    // value leaves the group unwritten.
    for (const Row& row : rows) {
        std::size_t column = 0;
        for (const NamedValue& value : row.values)
            if (!arrays[column++].append(value.value))
                return false;
        for (const QVariant& key : row.key)
            if (!arrays[column++].append(key))
                return false;
    }
    SqlQuery query(m_db, statementTogether(names, rows.front()));
    for (std::size_t i = 0; i < width; ++i)
        query.bind(static_cast<int>(i), arrays[i].literal());
    query.exec();
    return true;
}

} // namespace tarvelo::data
