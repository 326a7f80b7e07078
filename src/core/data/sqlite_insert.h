#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace tarvelo::data {

class Database;

// Writes rows into a SQLite table through SQLite's own interface: one
// single-row insert prepared once and run for every row. Through the Qt
// driver each value was bound by a generated name and each "?" of a
// multi-row statement looked up by a linear scan, which cost more than the
// writing. Values are stored as the Qt driver would store them.
// Returns false, having written nothing, when the database is not SQLite.
// Throws DatabaseError when SQLite refuses a row.
bool insertRowsSqlite(Database& db, const QString& table, const QStringList& columns,
                      const std::vector<std::vector<QVariant>>& rows);

} // namespace tarvelo::data
