#pragma once

#include "connection.h"

#include <QString>

namespace tarvelo::data {
class SqlQuery;
}

namespace tarvelo::billing {

// The connection query: `carga` rows joined to their `descarga` rows, by
// :grupo and :rota, and :matricula for one connection.
enum class Alcance { Ligacao, Rota };
QString sqlLigacao(Alcance alcance);

// Reads the current row of an executed connection query.
Ligacao lerLigacao(const data::SqlQuery& query);

} // namespace tarvelo::billing
