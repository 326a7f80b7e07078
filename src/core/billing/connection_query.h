#pragma once

#include "connection.h"

#include <QString>

namespace tarvelo::data {
class Dialect;
class SqlQuery;
} // namespace tarvelo::data

namespace tarvelo::billing {

// The connection query: one connection's `carga` row joined to its
// `descarga` row, by :grupo, :rota and :matricula.
QString sqlLigacao();
// The same for a connection's set: the connection (:matricula) and the
// route's connections whose parent is it or its parent (:pai, 0 for none).
QString sqlConjunto();
// The same for a route's connections at :calcular and the members of its sets.
QString sqlRota();
// The same for a route's connections at :calcular or :emCritica and the
// members of their sets.
QString sqlRotaEmCritica();
// The `descarga` columns the connection queries read, for a write that
// returns the row it leaves.
QString colunasDescarga();

// The consumption history of a route's connections to calculate or in
// critique and of the members of its sets, by connection (cg_matricula) and
// sequence; a connection without history comes once, with hc_matricula null.
QString sqlHistoricoRota();
// The same for the connections listed in :lista (Dialect::integerListValue).
QString sqlHistoricoLista(const data::Dialect& dialect);
// Reads the current row of an executed connection query.
Ligacao lerLigacao(const data::SqlQuery& query);
// Reads the colunasDescarga() of the query's current row into the connection.
void lerDescarga(const data::SqlQuery& query, Ligacao& ligacao);

} // namespace tarvelo::billing
