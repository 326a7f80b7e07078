#include "bulk_update.h"

#include "database.h"
#include "database_error.h"
#include "sql_query.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <stdexcept>

namespace tarvelo::data {

namespace {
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
    if (key.size() != static_cast<std::size_t>(m_keyColumns.size()))
        throw std::logic_error("bulk update key does not match its columns: " + m_table.toStdString());
    std::string names;
    for (const NamedValue& value : values)
        names.append(value.column).push_back(',');
    m_pending[names].push_back({std::move(values), std::move(key)});
}

void BulkUpdate::write()
{
    for (const auto& [names, rows] : m_pending) {
        if (m_db.backend() == Backend::Postgres && rows.size() > 1) {
            writeTogether(rows);
            continue;
        }
        for (const Row& row : rows)
            m_oneByOne.run(row.values, row.key);
    }
    m_pending.clear();
}

QString BulkUpdate::typeOf(const QString& column)
{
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

void BulkUpdate::writeTogether(const std::vector<Row>& rows)
{
    QStringList columns;
    for (const NamedValue& value : rows.front().values)
        columns << QString::fromLatin1(value.column);
    columns << m_keyColumns;
    // The first row's values carry the columns' types; the other rows follow them.
    QStringList typed;
    for (const QString& column : columns)
        typed << QStringLiteral("cast(? as %1)").arg(typeOf(column));
    QStringList marks(columns.size(), QStringLiteral("?"));
    const QString firstRow = QLatin1Char('(') + typed.join(QLatin1Char(',')) + QLatin1Char(')');
    const QString otherRow = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList sets, matches;
    for (const NamedValue& value : rows.front().values)
        sets << QStringLiteral("%1 = v.%1").arg(QLatin1String(value.column));
    for (const QString& column : m_keyColumns)
        matches << QStringLiteral("t.%1 = v.%1").arg(column);

    const std::size_t perStatement =
        std::max<std::size_t>(1, static_cast<std::size_t>(m_db.dialect().maxBoundValues() / columns.size()));
    for (std::size_t first = 0; first < rows.size(); first += perStatement) {
        const std::size_t count = std::min(perStatement, rows.size() - first);
        QStringList values{firstRow};
        for (std::size_t i = 1; i < count; ++i)
            values << otherRow;
        QSqlQuery query(m_db.handle());
        if (!query.prepare(QStringLiteral("update %1 as t set %2 from (values %3) as v (%4) where %5")
                               .arg(m_table, sets.join(QStringLiteral(", ")), values.join(QLatin1Char(',')),
                                    columns.join(QStringLiteral(", ")),
                                    matches.join(QStringLiteral(" and ")))))
            throw m_db.error(query.lastError());
        int position = 0;
        for (std::size_t i = first; i < first + count; ++i) {
            for (const NamedValue& value : rows[i].values)
                query.bindValue(position++, value.value);
            for (const QVariant& key : rows[i].key)
                query.bindValue(position++, key);
        }
        if (!query.exec())
            throw m_db.error(query.lastError());
    }
}

} // namespace tarvelo::data
