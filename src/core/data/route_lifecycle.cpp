/*
 * Holds the route life cycle as a table, answers from it whether an operation accepts a status,
 * and writes the status with a guarded update. The write does not consult the table: a caller
 * tests the transition first, then passes the status it tested as `from`. A separate rule list
 * derives a connection's status from the flags of its return.
 */
#include "route_lifecycle.h"

#include "database.h"
#include "sql_query.h"
#include "status_codes.h"

#include <stdexcept>

namespace tarvelo::data {

using namespace RouteStatus;

const std::vector<RouteTransition>& routeTransitions()
{
    // One row per operation, found by a linear search; a new RouteOperation needs its row here or
    // the lookup throws.
    static const std::vector<RouteTransition> table = {
        {RouteOperation::Recepcao, {kSemRoteiro}, {Recebido}},
        {RouteOperation::DesfazRecepcao, {Recebido}, {kSemRoteiro}},
        {RouteOperation::Redimensionamento, {Recebido}, {Recebido}},
        {RouteOperation::InicioCarga, {Recebido}, {CargaEmAndamento}},
        {RouteOperation::FimCarga, {CargaEmAndamento}, {Carregado}},
        {RouteOperation::DesfazCarga, {Carregado, CargaEmAndamento}, {Recebido}},
        {RouteOperation::CargaOnLine, {Recebido}, {Carregado}},
        {RouteOperation::Retorno, {Carregado}, {Retornado, Finalizado}},
        {RouteOperation::DesfazRetorno, {Retornado, Finalizado}, {Carregado}},
        {RouteOperation::ConclusaoCritica, {Retornado, Finalizado}, {Finalizado}},
        {RouteOperation::FinalizacaoSemRetorno, {Carregado}, {Finalizado}},
        {RouteOperation::FinalizacaoEmCritica, {Retornado}, {Finalizado}},
        {RouteOperation::Transmissao, {Finalizado}, {Transmitido}},
        {RouteOperation::DesfazTransmissao, {Transmitido}, {Finalizado}},
        {RouteOperation::FinalizacaoExplicita, {Retornado, Finalizado}, {Finalizado}},
    };
    return table;
}

const RouteTransition& routeTransition(RouteOperation operation)
{
    for (const RouteTransition& t : routeTransitions())
        if (t.operation == operation)
            return t;
    throw std::logic_error("route operation missing from the transition table");
}

bool routeTransitionAllowed(RouteOperation operation, int fromStatus)
{
    // kSemRoteiro is compared like any other status, so Recepcao is allowed only for 0, a route
    // without a row.
    for (int s : routeTransition(operation).from)
        if (s == fromStatus)
            return true;
    return false;
}

bool setRouteStatus(Database& db, int group, int route, int from, int to)
{
    // The expected status is part of the where clause, so test and write are one statement: when
    // two stations move the same route, the second matches no row and gets false.
    SqlQuery q(db, QStringLiteral("update roteiros set rt_ind_leitura = :to "
                                  "where rt_grupo = :grupo and rt_rota = :rota and rt_ind_leitura = :de"));
    q.bind(QStringLiteral(":to"), to)
        .bind(QStringLiteral(":grupo"), group)
        .bind(QStringLiteral(":rota"), route)
        .bind(QStringLiteral(":de"), from)
        .exec();
    return q.rowsAffected() == 1;
}

int connectionStatusFromReturn(int vias, const QString& calculada, const QString& emitida,
                               const QString& calculaConta, const QString& emiteConta)
{
    using namespace ConnectionStatus;
    const bool calc = calculada == QLatin1String(kSim);
    const bool emit = emitida == QLatin1String(kSim);
    // These two values of `vias` decide before any flag is read: EnviadaParaAnalise gives
    // EmCritica even when both flags are kSim.
    if (vias == Vias::EnviadaParaAnalise)
        return EmCritica;
    if (vias == Vias::CalcularNoEscritorio)
        return ACalcular;
    if (emit && calc)
        return Concluida;
    // Not calculated and not meant to be, so nothing is left to do.
    if (calculada == QLatin1String(kNao) && calculaConta == QLatin1String(kNao))
        return Concluida;
    if (calc && emitida == QLatin1String(kNao) && emiteConta == QLatin1String(kNao))
        return Concluida;
    // With calculada kSim and emitida kNao, emiteConta settles it: kNao was concluded just above,
    // kSim still has to be emitted.
    if (calc && emitida == QLatin1String(kNao) && emiteConta == QLatin1String(kSim))
        return AEmitir;
    // Reached when the flags settle nothing, such as calculada kNao with calculaConta kSim.
    if (vias == Vias::EmitirNoEscritorio)
        return AEmitir;
    return ACalcular;
}

} // namespace tarvelo::data
