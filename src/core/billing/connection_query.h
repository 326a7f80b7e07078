#pragma once

#include "connection.h"

#include <QString>

namespace tarvelo::data {
class SqlQuery;
}

namespace tarvelo::billing {

// The connection query: one connection's `carga` row joined to its
// `descarga` row, by :grupo, :rota and :matricula.
QString sqlLigacao();
// The same for a connection's set: the connection (:matricula) and the
// route's connections whose parent is it or its parent (:pai, 0 for none).
QString sqlConjunto();
// The same for a route's connections at :calcular and the members of its sets.
QString sqlRota();

// The consumption history of sqlRota's connections, by connection
// (hc_matricula first) and sequence.
QString sqlHistoricoRota();
// Reads the current row of an executed connection query.
Ligacao lerLigacao(const data::SqlQuery& query);

} // namespace tarvelo::billing
