#pragma once

#include "core/data/operation.h"

#include <QStringList>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::exchange {

// The local tables that hold one group's cycle.
QStringList TabelasDoGrupo();

namespace inTransaction {
// Deletes the group from every local per-group table. The findings, the
// history copies, the productivity rows and the critique log are kept.
// Throws DatabaseError.
void LimparGrupo(data::Database& db, int grupo);
} // namespace inTransaction

// The test console's "Limpar Banco": the group's local tables emptied, in one transaction.
data::OperationResult LimparBanco(data::Database& db, int grupo);

} // namespace tarvelo::exchange
