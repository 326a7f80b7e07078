#pragma once

#include <QString>

namespace tarvelo::load {

// The statements of the load file, one per record type, over the local
// tables. Each takes :grupo (and :rota where the records are the route's).
// The statements of the connection records ("2", "4", "D", "5") return their
// rows in one order, that of the connections in the route, so the writer
// can walk them side by side.
namespace LoadQueries {
QString cabecalho();    // "1"
QString tarifas();      // "T": one row per tier; the writer joins a table's tiers
QString logradouros();  // "R"
QString agentes();      // "L"
QString impostos();     // "I"
QString qualidade();    // "Q"
QString ligacoes();     // "2"
QString servicos();     // "4": one row per service slot 1-10 of each connection with services
QString segundasVias(); // "D"
QString debitos();      // "5"
QString ocorrencias();  // "7"
QString mensagens();    // "9"
} // namespace LoadQueries

} // namespace tarvelo::load
