#pragma once

namespace tarvelo::data {
class Database;
}

namespace tarvelo::exchange {

namespace inTransaction {
// Removes every row of the group from the commercial return tables, whatever
// its route and reference (the service-log rows through the group's local
// results). Used when a group is received again. Throws DatabaseError.
void RemoverTransmissaoGrupo(data::Database& db, int grupo);
} // namespace inTransaction

} // namespace tarvelo::exchange
