#pragma once

namespace tarvelo::data {
class Database;
}

namespace tarvelo::exchange {

// Deletes the group from every local per-group table. The findings, the
// history copies and the productivity rows are kept. Throws DatabaseError.
void LimparGrupo(data::Database& db, int grupo);

} // namespace tarvelo::exchange
