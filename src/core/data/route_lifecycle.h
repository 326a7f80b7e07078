#pragma once

#include <QString>

#include <vector>

namespace tarvelo::data {

class Database;

// Every operation that moves a route, with the statuses it accepts and the
// statuses it may leave behind. Operations test and set the status through
// this table, so the whole life cycle reads in one place.
enum class RouteOperation {
    Recepcao,
    DesfazRecepcao,
    Redimensionamento,
    InicioCarga,
    FimCarga,
    DesfazCarga,
    CargaOnLine,
    Retorno,
    DesfazRetorno,
    ConclusaoCritica,
    FinalizacaoSemRetorno,
    FinalizacaoEmCritica,
    Transmissao,
    DesfazTransmissao,
    FinalizacaoExplicita,
};

// `kSemRoteiro` stands for "no route row": before reception, after its undo.
inline constexpr int kSemRoteiro = 0;

struct RouteTransition {
    RouteOperation operation;
    std::vector<int> from;
    std::vector<int> to;
};

const std::vector<RouteTransition>& routeTransitions();
const RouteTransition& routeTransition(RouteOperation operation);
bool routeTransitionAllowed(RouteOperation operation, int fromStatus);

// Compare-and-set of one route's status: writes `to` only while the route is
// still at `from`. Returns false when another workstation moved it first.
bool setRouteStatus(Database& db, int group, int route, int from, int to);

// Status of a connection record read from the return, from its number of
// copies, its calculated and emitted flags and the connection's own
// calculate and emit flags (first matching rule wins).
int connectionStatusFromReturn(int vias, const QString& calculada, const QString& emitida,
                               const QString& calculaConta, const QString& emiteConta);

} // namespace tarvelo::data
