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
// The same for several connections of a route at once, by :grupo, :rota and
// the parameters parametroLigacao(0) to parametroLigacao(quantidade - 1).
QString sqlLigacoes(int quantidade);
QString parametroLigacao(int i);

// Reads the current row of an executed connection query.
Ligacao lerLigacao(const data::SqlQuery& query);

} // namespace tarvelo::billing
