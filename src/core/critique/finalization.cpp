/*
 * Closes the routes of a group outside the usual critique, either many at once or one by request.
 * FinalizarRotas takes its candidates from RotasParaFinalizar and, in one transaction per route,
 * locks it, rewrites its rows in descarga through one of the two inTransaction functions and moves
 * it to its final status. The lists, the lock and the move take the same route operation from
 * operationFor, so they agree on which routes qualify. FinalizarRoteiro moves a single route and
 * leaves its connections as they are.
 */
#include "finalization.h"

#include "core/app/messages.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"
#include "core/lifecycle/route_lifecycle.h"
#include "core/lifecycle/route_statement.h"
#include "core/lifecycle/status_codes.h"

namespace tarvelo::critique {

using data::OperationResult;
using data::SqlQuery;

namespace {

// Finalized routes keep (or get) their return date and have no transmission date.
QString closingAssignments(data::Database& db)
{
    // The coalesce keeps the date of a route that did return; one that never returned is stamped
    // with the database's current time.
    return QStringLiteral("rt_data_descarga = coalesce(rt_data_descarga, %1), rt_data_transmissao = null")
        .arg(db.dialect().now());
}

// Runs a query of one integer column. `:g` is bound only when `grupo` is given, so the SQL must
// name `:g` in just that case.
std::vector<int> numbers(data::Database& db, const QString& sql, std::optional<int> grupo)
{
    SqlQuery q(db, sql);
    if (grupo)
        q.bind(QStringLiteral(":g"), *grupo);
    q.exec();
    std::vector<int> list;
    while (q.next())
        list.push_back(q.toInt(0));
    return list;
}

data::RouteOperation operationFor(bool semRetorno)
{
    return semRetorno ? data::RouteOperation::FinalizacaoSemRetorno
                      : data::RouteOperation::FinalizacaoEmCritica;
}

} // namespace

// Rebuilds the route's rows from carga instead of updating them. The delete has to come first:
// rows already in descarga for the route would otherwise stand beside the new ones. A connection
// missing from carga gets no row.
void inTransaction::FinalizarSemRetorno(data::Database& db, int grupo, int rota)
{
    using namespace data;
    runOnRoute(db, QStringLiteral("delete from descarga where dg_grupo = :g and dg_rota = :r"), grupo, rota);
    runOnRoute(db,
               QStringLiteral(
                   "insert into descarga (dg_grupo, dg_setor, dg_rota, dg_referencia, dg_matricula, "
                   "dg_situacao_consumo, dg_dias_consumo, dg_ocorrencia, dg_flag_calculada, dg_flag_emitida, "
                   "dg_flag_cortado, dg_flag_aviso, dg_forma_entrega, dg_data_leitura, dg_vias, "
                   "dg_motivo_nao_faturamento, dg_status, dg_agente, dg_flag_fraude) "
                   "select cg_grupo, cg_setor, cg_rota, cg_referencia, cg_matricula, :semLeitura, 0, 0, 'N', "
                   "'N', 'N', 'N', :naoExecutada, %1, :finalizada, :naoRealizada, :concluida, 0, 'N' "
                   "from carga where cg_grupo = :g and cg_rota = :r")
                   .arg(db.dialect().today()),
               grupo, rota,
               {{QStringLiteral(":semLeitura"), SituacaoConsumo::SemLeitura},
                {QStringLiteral(":naoExecutada"), FormaEntrega::NaoExecutada},
                {QStringLiteral(":finalizada"), Vias::FinalizadaSemRetorno},
                {QStringLiteral(":naoRealizada"), MotivoNaoFaturamento::LeituraNaoRealizada},
                {QStringLiteral(":concluida"), ConnectionStatus::Concluida}});
}

// Two updates whose order matters. The first concludes the connections in critique with
// dg_flag_faturado 'N'; the second copies the parent's values, that flag included, to its
// children. A parent concluded here thus passes its 'N' on, while in the reverse order the
// children would receive the flag it had before.
void inTransaction::FinalizarEmCritica(data::Database& db, int grupo, int rota)
{
    using namespace data::ConnectionStatus;
    // Only rows in critique change here; connections of the route in another status keep their
    // flags and status.
    data::runOnRoute(
        db,
        QStringLiteral("update descarga set dg_status = %1, dg_flag_faturado = 'N', dg_flag_calculada = 'N', "
                       "dg_flag_emitida = 'N' where dg_grupo = :g and dg_rota = :r and dg_status = %2")
            .arg(Concluida)
            .arg(EmCritica),
        grupo, rota);
    // Children of a set of type 2 without an occurrence of their own read through their parent.
    const QString parent =
        QStringLiteral("(select P.%1 from descarga P, carga C where C.cg_grupo = :g and C.cg_rota = :r "
                       "and C.cg_matricula = descarga.dg_matricula and P.dg_grupo = :g "
                       "and P.dg_rota = :r and P.dg_matricula = C.cg_matricula_pai)");
    // Each column gets a scalar subquery of its own, made by putting the column name into
    // `parent`: "dg_ocorrencia = (select P.dg_ocorrencia from ...)".
    QStringList assignments;
    for (const char* column :
         {"dg_leitura_real", "dg_leitura_ajustada", "dg_ocorrencia", "dg_flag_lido", "dg_flag_faturado"})
        assignments << QStringLiteral("%1 = %2").arg(QLatin1String(column),
                                                     parent.arg(QLatin1String(column)));
    // No status is checked, so a child concluded earlier follows its parent too. The `<>` leaves
    // out a connection that is its own parent. The exists clause skips children whose parent has
    // no row in this route, for which the subqueries would yield null and wipe the reading.
    data::runOnRoute(
        db,
        QStringLiteral(
            "update descarga set %1 where dg_grupo = :g and dg_rota = :r and dg_ocorrencia = 0 "
            "and dg_matricula in (select cg_matricula from carga where cg_grupo = :g and cg_rota = :r "
            "and cg_matricula <> cg_matricula_pai and cg_ident_consumidor = 2) "
            "and exists (select 1 from descarga P, carga C where C.cg_grupo = :g and C.cg_rota = :r "
            "and C.cg_matricula = descarga.dg_matricula and P.dg_grupo = :g and P.dg_rota = :r "
            "and P.dg_matricula = C.cg_matricula_pai)")
            .arg(assignments.join(QStringLiteral(", "))),
        grupo, rota);
}

// With `rota` given, the other candidates are passed over: of routes 3, 5 and 8 with `rota` 5,
// only 5 is finalized. A database error ends the loop with a failure, but the routes committed
// before it stay finalized.
OperationResult FinalizarRotas(data::Database& db, int grupo, std::optional<int> rota, bool semRetorno)
{
    const data::RouteOperation operation = operationFor(semRetorno);
    try {
        int finalized = 0;
        // The list is read before any route is locked, so a route on it may have moved on by its
        // turn; lockRoute checks it again.
        for (int r : RotasParaFinalizar(db, grupo, semRetorno)) {
            if (rota && r != *rota)
                continue;
            data::Transaction transaction(db);
            const auto locked = data::lockRoute(db, grupo, r, operation);
            if (!locked)
                continue; // another workstation got there first
            if (semRetorno)
                inTransaction::FinalizarSemRetorno(db, grupo, r);
            else
                inTransaction::FinalizarEmCritica(db, grupo, r);
            // The move shares the transaction with the rewritten rows, so a route is not committed
            // as finalized without them. The status found under the lock is the one it moves from.
            data::moveRoute(db, grupo, r, operation, locked->status, data::RouteStatus::Finalizado,
                            closingAssignments(db));
            transaction.commit();
            ++finalized;
        }
        // Reached also when every candidate was taken by another workstation, not just when the
        // list was empty.
        if (finalized == 0)
            return OperationResult::failure(msgNenhumaRotaParaFinalizar(grupo, rota));
        return OperationResult::success(kMsgFinalizado);
    } catch (const data::DatabaseError& e) {
        return OperationResult::failure(app::unexpectedError(kOndeFinalizar, e));
    }
}

// Grouping gives each group once however many of its routes qualify. The query has no `:g`, hence
// the nullopt.
std::vector<int> GruposParaFinalizar(data::Database& db, bool semRetorno)
{
    return numbers(
        db,
        QStringLiteral("select rt_grupo from roteiros where %1 group by rt_grupo order by rt_grupo")
            .arg(data::statusCondition(operationFor(semRetorno))),
        std::nullopt);
}

// Feeds both the window's choice and the loop of FinalizarRotas, so what is offered and what is
// processed follow one condition.
std::vector<int> RotasParaFinalizar(data::Database& db, int grupo, bool semRetorno)
{
    return numbers(db,
                   QStringLiteral("select rt_rota from roteiros where rt_grupo = :g and %1 "
                                  "group by rt_rota order by rt_rota")
                       .arg(data::statusCondition(operationFor(semRetorno))),
                   grupo);
}

// Unlike FinalizarRotas, this asks for one route directly and writes nothing to descarga.
OperationResult FinalizarRoteiro(data::Database& db, int grupo, int rota)
{
    using data::RouteOperation;
    try {
        data::Transaction transaction(db);
        // The returned route of the group's open reading cycle.
        const auto locked = data::lockRoute(
            db, grupo, rota, RouteOperation::FinalizacaoExplicita,
            QStringLiteral("R.rt_data_descarga is not null and R.rt_data_transmissao is null "
                           "and R.rt_referencia = (select max(G.Referencia) from pentora.IDA_GRUPOS G "
                           "where G.Grupo = R.rt_grupo and G.Data_Leitura is null)"));
        // A route that does not meet the lock's condition and a move that does not take place get
        // the same message, and both leave before the commit. No closing assignments are passed:
        // the condition already demands a return date and no transmission date.
        if (!locked || !data::moveRoute(db, grupo, rota, RouteOperation::FinalizacaoExplicita, locked->status,
                                        data::RouteStatus::Finalizado))
            return OperationResult::failure(kMsgRoteiroNaoLiberadoFinalizar);
        transaction.commit();
        return OperationResult::success();
    } catch (const data::DatabaseError& e) {
        return OperationResult::failure(app::unexpectedError(kOndeFinalizar, e));
    }
}

} // namespace tarvelo::critique
