#pragma once

#include <QList>
#include <QString>

namespace tarvelo::data {
class Database;
class SqlQuery;
} // namespace tarvelo::data

namespace tarvelo::online {

// Runs the query and gives its first column as numbers.
QList<int> Inteiros(data::SqlQuery& q);

// The groups with a route of `roteiros` where `condicao` holds, in order.
QList<int> GruposOnde(data::Database& db, const QString& condicao);
// The routes of a group where `condicao` holds, in order.
QList<int> RotasOnde(data::Database& db, int grupo, const QString& condicao);

// Groups with a route in the field or back from it (2, 3 or 4): those whose
// control flags in the movement database may still need a correction.
QList<int> GruposComIndicadores(data::Database& db);

} // namespace tarvelo::online
