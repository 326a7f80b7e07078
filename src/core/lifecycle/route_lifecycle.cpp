/*
 * Keeps the table of status changes each route operation may make and applies it in SQL. lockRoute
 * finds the route only in a status the operation may start from, and moveRoute then writes the new
 * status, given the one the lock returned. Both, and the conditions used to list routes, read the
 * same table, so a change to a row affects them together. The two calls belong in one transaction,
 * since a row lock ends with it.
 */
#include "route_lifecycle.h"

#include "core/data/database.h"
#include "core/data/sql_query.h"
#include "status_codes.h"

#include <algorithm>
#include <stdexcept>

namespace tarvelo::data {

using namespace RouteStatus;

const std::vector<RouteTransition>& routeTransitions()
{
    // Each row holds the operation, the statuses it may start from and those it may end in.
    // Retorno, for instance, starts from Carregado and may end in Retornado or Finalizado.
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
    // Reached only when an operation has no row above, which is a programming error and not a
    // state of the data.
    throw std::logic_error("route operation missing from the transition table");
}

bool routeTransitionAllowed(RouteOperation operation, int fromStatus)
{
    for (int s : routeTransition(operation).from)
        if (s == fromStatus)
            return true;
    return false;
}

// Turns the starting statuses into SQL for the given column. kSemRoteiro is skipped, as it is not
// looked for in a stored row; DesfazCarga gives a list of two statuses, Transmissao just
// Finalizado.
QString statusCondition(RouteOperation operation, const QString& column)
{
    QStringList statuses;
    for (int s : routeTransition(operation).from)
        if (s != kSemRoteiro)
            statuses << QString::number(s);
    return QStringLiteral("%1 in (%2)").arg(column, statuses.join(QStringLiteral(", ")));
}

namespace {
void bindAll(SqlQuery& q, const QVariantMap& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.bind(it.key(), it.value());
}
} // namespace

std::optional<LockedRoute> lockRoute(Database& db, int group, int route, RouteOperation operation,
                                     const QString& condition, const QVariantMap& values)
{
    // The extra condition is added as it stands, so it must use the alias R, and its parameters
    // come in through values.
    SqlQuery q(db,
               QStringLiteral("select R.rt_ind_leitura, R.rt_referencia from roteiros R where R.rt_grupo = "
                              ":grupo and R.rt_rota = :rota and %1%2%3")
                   .arg(statusCondition(operation, QStringLiteral("R.rt_ind_leitura")),
                        condition.isEmpty() ? QString() : QStringLiteral(" and ") + condition,
                        db.dialect().forUpdate()));
    q.bind(QStringLiteral(":grupo"), group).bind(QStringLiteral(":rota"), route);
    bindAll(q, values);
    q.exec();
    std::optional<LockedRoute> locked;
    while (q.next()) // read to the end: a result left open would keep SQLite's snapshot
        locked = LockedRoute{q.toInt(0), q.toDate(1)};
    return locked;
}

bool moveRoute(Database& db, int group, int route, RouteOperation operation, int from, int to,
               const QString& assignments, const QVariantMap& values)
{
    // Checked before any SQL runs: Transmissao from Retornado throws, even if the row really has
    // that status.
    const RouteTransition& t = routeTransition(operation);
    if (std::find(t.from.begin(), t.from.end(), from) == t.from.end() ||
        std::find(t.to.begin(), t.to.end(), to) == t.to.end())
        throw std::logic_error("a route move the life cycle does not allow");
    // The old status in the where clause guards the write: if the row no longer has it, nothing is
    // updated and the result is false.
    SqlQuery q(db, QStringLiteral("update roteiros set rt_ind_leitura = :para%1 "
                                  "where rt_grupo = :grupo and rt_rota = :rota and rt_ind_leitura = :de")
                       .arg(assignments.isEmpty() ? QString() : QStringLiteral(", ") + assignments));
    q.bind(QStringLiteral(":para"), to)
        .bind(QStringLiteral(":grupo"), group)
        .bind(QStringLiteral(":rota"), route)
        .bind(QStringLiteral(":de"), from);
    bindAll(q, values);
    q.exec();
    return q.rowsAffected() == 1;
}

} // namespace tarvelo::data
