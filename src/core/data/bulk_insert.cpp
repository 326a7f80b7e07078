/*
 * Collects rows in memory and writes them in batches, choosing the route by backend: SQLite's own
 * statement, a copy, or an INSERT of many rows. The columns must be known before a row is
 * buffered, from the constructor or from the first named row, since they set the statement and the
 * batch size. Both forms of add end in the same buffer, which write empties when it is full and
 * finish empties at the end.
 */
#include "bulk_insert.h"

#include "database.h"
#include "database_error.h"
#include "postgres_copy.h"
#include "row_update.h"
#include "sqlite_statement.h"
#include "statement_pool.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <stdexcept>

namespace tarvelo::data {

namespace {
constexpr int kMaxRows = 500;
} // namespace

BulkInsert::BulkInsert(Database& db, const QString& table, const QStringList& columns)
    : m_db(db)
    , m_table(table)
{
    setColumns(columns);
}

BulkInsert::BulkInsert(Database& db, const QString& table)
    : m_db(db)
    , m_table(table)
{
}

// The batch is as large as the bound values allow, up to kMaxRows. With 10 columns, a limit of 999
// values would give 99 rows, and one of 32766 would give 3276, cut to 500. The lower bound of 1
// keeps a very wide table going row by row, and the inner max avoids a division by zero.
void BulkInsert::setColumns(const QStringList& columns)
{
    m_columns = columns;
    m_sqlite = SqliteStatement::prepare(m_db, statementFor(1));
    m_rowsPerStatement =
        std::clamp(m_db.dialect().maxBoundValues() / std::max<int>(1, columns.size()), 1, kMaxRows);
    m_pending.reserve(static_cast<std::size_t>(m_rowsPerStatement));
}

BulkInsert::~BulkInsert() = default;

// For two columns and three rows the values read "(?,?),(?,?),(?,?)".
QString BulkInsert::statementFor(int rows) const
{
    QStringList marks;
    for (int i = 0; i < m_columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList values;
    for (int i = 0; i < rows; ++i)
        values << row;
    return QStringLiteral("insert into %1 (%2) values %3")
        .arg(m_table, m_columns.join(QStringLiteral(", ")), values.join(QLatin1Char(',')));
}

// A row of the wrong length is refused before it is buffered, as its values would shift those of
// the rows after it. With batches of 500, 1200 rows cause two writes here and leave 200 for
// finish.
void BulkInsert::add(std::vector<QVariant> row)
{
    if (row.size() != static_cast<std::size_t>(m_columns.size()))
        throw std::logic_error("bulk insert row does not match its columns: " + m_table.toStdString());
    m_pending.push_back(std::move(row));
    if (m_pending.size() == static_cast<std::size_t>(m_rowsPerStatement))
        write(m_pending.size());
}

void BulkInsert::add(const std::vector<NamedValue>& row)
{
    QStringList columns = m_columns;
    checkColumns(columns, row, m_table);
    if (m_columns.isEmpty())
        setColumns(columns);
    std::vector<QVariant> values;
    values.reserve(row.size());
    for (const NamedValue& value : row)
        values.push_back(value.value);
    add(std::move(values));
}

void BulkInsert::finish()
{
    if (!m_pending.empty())
        write(m_pending.size());
}

// The count and the buffer change only after the rows are written, so an exception leaves both as
// they were.
void BulkInsert::write(std::size_t rows)
{
    if (m_sqlite) {
        for (const std::vector<QVariant>& row : m_pending) {
            for (std::size_t c = 0; c < row.size(); ++c)
                m_sqlite->bind(static_cast<int>(c), row[c]);
            m_sqlite->exec();
        }
    } else if (rows == 1 || !copyRows(m_db, m_table, m_columns, m_pending)) {
        // A lone row goes as one prepared insert: a copy costs two round trips more.
        insertStatement(rows);
    }
    m_written += static_cast<qint64>(rows);
    m_pending.clear();
}

void BulkInsert::insertStatement(std::size_t rows)
{
    // The full batch and the single row recur and are kept prepared; a
    // remainder's size seldom does.
    const QString sql = statementFor(static_cast<int>(rows));
    const bool recurs = rows == 1 || rows == static_cast<std::size_t>(m_rowsPerStatement);
    QSqlQuery query = recurs ? m_db.statements().take(sql) : QSqlQuery(m_db.handle());
    if (!recurs && !query.prepare(sql))
        throw m_db.error(query.lastError());

    // Positions run on across rows: with three columns, the second row starts at 3.
    int position = 0;
    for (const std::vector<QVariant>& row : m_pending)
        for (const QVariant& value : row)
            query.bindValue(position++, value);
    if (!query.exec())
        throw m_db.error(query.lastError());
    // Reached only on success; a query that failed does not go back to the pool.
    if (recurs)
        m_db.statements().giveBack(sql, std::move(query));
}

} // namespace tarvelo::data
