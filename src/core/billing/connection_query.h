#pragma once

#include "connection.h"
#include "measured_consumption.h"

#include <QString>

namespace tarvelo::data {
class SqlQuery;
}

namespace tarvelo::billing {

// The connection query: one connection's `carga` row joined to its
// `descarga` row, by :grupo, :rota and :matricula.
QString sqlLigacao();

// Reads the current row of an executed connection query.
Ligacao lerLigacao(const data::SqlQuery& query);

// The same connection's measurement data alone: what a critique's preview
// needs, without the cost of reading the whole row.
QString sqlDadosMedicao();
DadosMedicao lerDadosMedicao(const data::SqlQuery& query);

} // namespace tarvelo::billing
