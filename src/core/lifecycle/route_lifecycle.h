#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <optional>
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

// "rt_ind_leitura in (2, 6)": the statuses `operation` accepts, as a condition
// for the statements that list routes (the column may carry an alias).
QString statusCondition(RouteOperation operation, const QString& column = QStringLiteral("rt_ind_leitura"));

// The route (as R) has come back, has not gone to the commercial system, and
// belongs to its group's commercial cycle still open: what transmitting it
// and concluding it after the critique require beyond its status.
inline const QString kRotaDoCicloAberto =
    QStringLiteral("R.rt_data_descarga is not null and R.rt_data_transmissao is null "
                   "and R.rt_referencia = (select max(G.Referencia) from pentora.IDA_GRUPOS G "
                   "where G.Grupo = R.rt_grupo and G.Data_Retorno is null)");

// A route as an operation found it, its row locked for the rest of the
// caller's transaction.
struct LockedRoute {
    int status = kSemRoteiro;
    QDate referencia;
};

// Locks the route's row (select ... for update on PostgreSQL; SQLite's writer
// lock serializes workstations) when it is in a status `operation` accepts
// and meets `condition` (SQL over the row as alias R, with `values` bound).
// Nothing when there is no such route. Runs in the caller's transaction.
std::optional<LockedRoute> lockRoute(Database& db, int group, int route, RouteOperation operation,
                                     const QString& condition = {}, const QVariantMap& values = {});

// Moves a route the caller locked from `from` to `to`, a move the table must
// allow for `operation` (else std::logic_error: a programming fault), as a
// compare-and-set; `assignments` are further "column = value" of the same
// update (with `values` bound). False when the route was no longer at `from`.
bool moveRoute(Database& db, int group, int route, RouteOperation operation, int from, int to,
               const QString& assignments = {}, const QVariantMap& values = {});

} // namespace tarvelo::data
