#pragma once

#include <QString>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::bench {

// Rows inserted, updated and deleted on `db` so far, over every table of the
// three databases: SQLite's total_changes() of the session; on PostgreSQL the
// server's per-table counters, flushed first so committed work is in them.
// Only differences between two readings mean anything.
qint64 rowsWritten(data::Database& db);

// Seconds to bulk-insert `rows` rows into a table with the columns of
// `table` (without its indexes), in one transaction: the floor a stage that
// writes that many rows of that shape is measured against.
double floorSeconds(data::Database& db, const QString& table, qint64 rows);

} // namespace tarvelo::bench
