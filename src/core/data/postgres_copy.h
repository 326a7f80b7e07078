#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace tarvelo::data {

class Database;

// Writes rows into a PostgreSQL table through COPY ... FROM STDIN, one round
// trip for the whole batch and no per-value work in the Qt driver. Returns
// false, having written nothing, when the rows hold a value COPY's text form
// is not given here (binary data) or the connection is in the middle of
// another command; the caller then inserts them the ordinary way.
// Throws DatabaseError when the server refuses the rows.
bool copyRows(Database& db, const QString& table, const QStringList& columns,
              const std::vector<std::vector<QVariant>>& rows);

} // namespace tarvelo::data
