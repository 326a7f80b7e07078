/*
 * Measures what a benchmark stage has to beat: how many rows a session has changed, and how long
 * the bare insertion of a given number of rows takes. The floor looks up a table definition,
 * builds an empty mirror of it, fills it with made-up rows through the bulk inserter and drops it
 * again. It works on the caller's own connection, so on SQLite its inserts also raise the count of
 * rowsWritten, and a pair of readings should not span it.
 */
#include "stage_meter.h"

#include "core/data/bulk_insert.h"
#include "core/data/database.h"
#include "core/data/schema/schema_tables.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"

#include <QElapsedTimer>
#include <QTimeZone>

#include <stdexcept>

namespace tarvelo::bench {

namespace {

// `table` must be the qualified name, in any letter case; an unknown name throws, so no floor is
// measured for it.
data::TableDefinition definitionOf(const QString& table)
{
    for (const auto& family : {data::routeTables(), data::referenceTables(), data::commercialTables(),
                               data::installationTables(), data::auditTables(), data::movementTables()})
        for (const data::TableDefinition& t : family)
            if (t.qualifiedName().compare(table, Qt::CaseInsensitive) == 0)
                return t;
    throw std::invalid_argument("no such table: " + table.toStdString());
}

// A plausible value of the column's kind for row `i`.
QVariant sampleValue(const data::ColumnDefinition& column, qint64 i)
{
    static const QString letters = QStringLiteral("RUA DAS FLORES DO CAMPO VERDE 1234567890");
    switch (column.kind) {
    case data::ColumnKind::Integer:
        // Stays within 0 to 1000002 for a row number from zero up: row 1000003 starts again at 0.
        return i % 1000003;
    case data::ColumnKind::Date:
        return data::dateTimeToSql(QDateTime(QDate(2026, 12, 1), QTime(0, 0), Qt::UTC));
    case data::ColumnKind::Money:
        // Row 1500 gives 512.34.
        return 12.34 + static_cast<double>(i % 1000);
    case data::ColumnKind::Text:
        // A width of 5 gives "RUA D"; a wider column, or one without a width, gets 20 characters.
        return letters.left(column.width > 0 ? std::min<int>(column.width, 20) : 20);
    case data::ColumnKind::Flag:
        return QStringLiteral("S");
    case data::ColumnKind::Boolean:
        return true;
    case data::ColumnKind::Binary:
        return QByteArray(64, '\x5a');
    }
    return {};
}

} // namespace

qint64 rowsWritten(data::Database& db)
{
    if (db.backend() == data::Backend::Sqlite)
        return data::SqlQuery(db, QStringLiteral("select total_changes()")).scalar().toLongLong();
    // A session sends its counters to the server when it goes idle, at most
    // once a second unless asked; the next statement then reads them fresh.
    db.execute(QStringLiteral("select pg_stat_force_next_flush()"));
    db.execute(QStringLiteral("select pg_stat_clear_snapshot()"));
    // A sum over no tables is null, which coalesce turns into 0.
    return data::SqlQuery(db, QStringLiteral("select coalesce(sum(n_tup_ins + n_tup_upd + n_tup_del), 0) "
                                             "from pg_stat_user_tables"))
        .scalar()
        .toLongLong();
}

double floorSeconds(data::Database& db, const QString& table, qint64 rows)
{
    const data::TableDefinition floor = data::mirrorTable(definitionOf(table), QStringLiteral("chao"));
    // A mirror left by an interrupted run would make the creation below fail.
    db.execute(QStringLiteral("drop table if exists %1").arg(floor.qualifiedName()));
    db.execute(data::createTableSql(floor, db.dialect()));
    std::vector<QVariant> row(floor.columns.size());
    QElapsedTimer timer;
    timer.start();
    {
        data::Transaction transaction(db);
        data::BulkInsert bulk(db, floor.qualifiedName(), floor.columnNames());
        for (qint64 i = 0; i < rows; ++i) {
            // The column number shifts the value, so integer columns side by side differ: row 0
            // has 2 in its third column.
            for (std::size_t c = 0; c < row.size(); ++c)
                row[c] = sampleValue(floor.columns[c], i + static_cast<qint64>(c));
            bulk.add(row);
        }
        bulk.finish();
        transaction.commit();
    }
    // Read after the commit and before the drop, so the time covers the commit but neither the
    // creation nor the removal of the table.
    const double seconds = timer.elapsed() / 1000.0;
    db.execute(QStringLiteral("drop table %1").arg(floor.qualifiedName()));
    return seconds;
}

} // namespace tarvelo::bench
