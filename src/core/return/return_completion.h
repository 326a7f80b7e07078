#pragma once

#include "core/data/operation.h"

#include <QDate>

#include <memory>
#include <optional>

namespace tarvelo::data {
class Database;
}
namespace tarvelo::billing {
class DadosFaturamento;
}

// The office's part of a route's return once the field's results are stored
// as `descarga` rows, whichever way they came back (a return file or the
// field-movement database). Each runs inside the caller's transaction and
// throws DatabaseError.
namespace tarvelo::retorno {

// Sectors the field does not carry come from the connections.
void CompletarSetores(data::Database& db, int grupo, int rota);

// The agent the non-executed connections are put down to when no result
// named one: the operator chooses among the group's agents (0 when the
// group has none). Nothing when the choice was cancelled.
std::optional<int> EscolherAgente(data::Database& db, int grupo, const QDate& referencia,
                                  data::Prompter* prompter);

// Connections with no result get their non-executed rows.
void InserirNaoExecutados(data::Database& db, int grupo, int rota, int agente);

// Copies and delivery of the bills emitted in the field, empty cadastral
// changes dropped, the connections nobody read sent on, the office's
// calculation and emission, and the route from `status` to 4 when every
// connection is concluded, else to 3. A failure of the non-executed step is
// returned with its own message; other failures throw. `dados`: the group
// data the caller's other routes share, if any.
data::OperationResult ConcluirRetorno(data::Database& db, int grupo, int rota, int status,
                                      std::shared_ptr<billing::DadosFaturamento> dados = nullptr);

} // namespace tarvelo::retorno
