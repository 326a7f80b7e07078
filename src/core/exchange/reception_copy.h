#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace tarvelo::data {
class Database;
class Dialect;
} // namespace tarvelo::data

namespace tarvelo::exchange {

// One INSERT ... SELECT of the reception, from the exchange tables into one
// local table of the group. :g is the group; :r the pending reference.
struct CopyStatement {
    QString table;
    QString sql;
};

// In the order the reception runs them.
std::vector<CopyStatement> copyStatements(const data::Dialect& dialect);

namespace inTransaction {
// Runs every copy statement for the group, calling `afterEach` after each.
void CopiarGrupo(data::Database& db, int grupo, const QDate& referencia,
                 const std::function<void()>& afterEach);
} // namespace inTransaction

// The exchange tables whose row count for the group differs from what the
// local tables received (named as the findings name them).
QStringList ConferirQuantidades(data::Database& db, int grupo);

} // namespace tarvelo::exchange
