#pragma once

#include <QDate>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::exchange {

// Checks the group's offer in the exchange tables and records one finding per
// fault in `report_ocorrencia` (the group's earlier findings are replaced). Returns the number of findings.
// Runs in its own transaction so the findings stay whatever the reception does next.
int ValidarOferta(data::Database& db, int grupo, const QDate& referencia);

} // namespace tarvelo::exchange
