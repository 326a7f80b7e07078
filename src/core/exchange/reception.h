#pragma once

#include "core/data/operation.h"

namespace tarvelo::data {
class Database;
}

namespace tarvelo::exchange {

// The progress range both operations announce.
inline constexpr int kPassosRecepcao = 17;

// Receives group `grupo` from the commercial exchange tables: checks the
// offer (findings in `report_ocorrencia`, kept whatever happens), then, in one
// transaction, empties the group's local tables, copies connections, routes
// and reference data, checks the counts, clears the group's earlier return
// rows and marks the offer processed. Any failure after the checks leaves the
// local tables and the offer exactly as they were.
data::OperationResult Recepcao(data::Database& db, int grupo, data::ProgressSink* progress = nullptr);

// Undoes the reception of a group whose routes are all still at 1: empties the
// group's local tables and offers it again, in one transaction.
data::OperationResult DesfazRecepcao(data::Database& db, int grupo, data::ProgressSink* progress = nullptr);

} // namespace tarvelo::exchange
