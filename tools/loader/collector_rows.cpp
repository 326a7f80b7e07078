#include "collector_rows.h"

#include "loader_sql.h"

#include "core/data/sql_date.h"

#include <QSqlError>

#include <algorithm>

namespace tarvelo::loader {

namespace {

// Few enough values per statement that parsing it stays cheap: SQLite looks
// each placeholder up among those before it, so a statement's preparation
// grows with the square of its values. A server parses them in one pass, and
// each statement is a round trip there: it takes a route's rows in a few.
int valuesPerStatement(const QSqlDatabase& db)
{
    return db.driverName() == QLatin1String("QPSQL") ? 1000 : 120;
}

QVariant storable(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return data::dateTimeToSql(data::dateTimeFromSql(value));
    default:
        return value;
    }
}

} // namespace

RowBatch::RowBatch(const QSqlDatabase& db, const QString& table, const QStringList& columns)
    : m_db(db)
    , m_table(table)
    , m_columns(columns)
    , m_rowsPerStatement(std::max(1, valuesPerStatement(db) / std::max(1, int(columns.size()))))
{
}

RowBatch::~RowBatch() = default;

void RowBatch::add(QVariantList values)
{
    for (QVariant& v : values)
        m_pending << storable(v);
    if (m_pending.size() >= qsizetype(m_rowsPerStatement) * m_columns.size())
        flush(m_rowsPerStatement);
}

void RowBatch::add(const QVariantMap& row)
{
    QVariantList values(m_columns.size());
    for (auto v = row.cbegin(); v != row.cend(); ++v) {
        const auto column = std::find_if(m_columns.cbegin(), m_columns.cend(), [&](const QString& c) {
            return c.compare(v.key(), Qt::CaseInsensitive) == 0;
        });
        if (column == m_columns.cend())
            throw LoaderError(QStringLiteral("%1 has no column %2").arg(m_table, v.key()));
        values[column - m_columns.cbegin()] = v.value();
    }
    add(std::move(values));
}

void RowBatch::finish()
{
    const int rows = int(m_pending.size() / std::max<qsizetype>(1, m_columns.size()));
    if (rows > 0)
        flush(rows);
}

void RowBatch::flush(int rows)
{
    const QString row =
        QLatin1Char('(') + QStringList(m_columns.size(), QStringLiteral("?")).join(u',') + QLatin1Char(')');
    const auto statement = [&](int count) {
        return QStringLiteral("insert into %1 (%2) values %3")
            .arg(m_table, m_columns.join(QStringLiteral(", ")), QStringList(count, row).join(u','));
    };
    QSqlQuery partial(m_db);
    QSqlQuery* q = &partial;
    if (rows == m_rowsPerStatement) {
        if (!m_full) {
            m_full = std::make_unique<QSqlQuery>(m_db);
            if (!m_full->prepare(statement(rows)))
                throw LoaderError(m_full->lastError().text());
        }
        q = m_full.get();
    } else if (!partial.prepare(statement(rows))) {
        throw LoaderError(partial.lastError().text());
    }
    for (int i = 0; i < m_pending.size(); ++i)
        q->bindValue(i, m_pending[i]);
    if (!q->exec())
        throw LoaderError(q->lastError().text());
    m_rows += rows;
    m_pending.clear();
}

} // namespace tarvelo::loader
