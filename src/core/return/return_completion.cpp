/*
 * Finishes a route's return in SQL over `descarga` and `carga`, then recalculates and emits in the
 * office whatever the field left open. Rows move by status: waiting rows go to critique or
 * calculation, calculated ones to emission, emitted ones to concluded, and the route's own status
 * is decided last from what remains. The steps share no state but the database, so their order
 * matters: missing rows must be inserted before the conclusion runs, because the conclusion only
 * changes rows that already exist. Nothing here commits or rolls back.
 */
#include "return_completion.h"

#include "core/billing/billing_engine.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/planner_statistics.h"
#include "core/data/sql_query.h"
#include "core/lifecycle/route_lifecycle.h"
#include "core/lifecycle/route_statement.h"
#include "core/lifecycle/status_codes.h"
#include "return_import.h"

namespace tarvelo::retorno {

using data::OperationResult;
using data::SqlQuery;

namespace {

// The condition is spliced into the SQL text, so it must be built from constants in code, and one
// containing "or" needs its own parentheses because "and" binds tighter. The whole result is read
// into a list before returning, so callers can update the same rows while looping over it.
std::vector<int> connectionsWhere(data::Database& db, const QString& condition, int grupo, int rota)
{
    SqlQuery q(db, QStringLiteral("select dg_matricula from carga, descarga where cg_grupo = dg_grupo "
                                  "and cg_rota = dg_rota and cg_matricula = dg_matricula and dg_grupo = :g "
                                  "and dg_rota = :r and %1 order by cg_sequencia, dg_matricula")
                       .arg(condition));
    q.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":r"), rota).exec();
    std::vector<int> list;
    while (q.next())
        list.push_back(q.toInt(0));
    return list;
}

// Every connection of the route has a concluded result.
bool allConcluded(data::Database& db, int grupo, int rota)
{
    // Compares counts instead of looking for open rows, so a connection with no `descarga` row
    // also holds the route back. With 120 connections and 119 concluded the difference is 1 and
    // the answer is false; a route with no connections gives 0 and counts as concluded.
    SqlQuery pending(
        db, QStringLiteral("select (select count(*) from carga where cg_grupo = :g and cg_rota = :r) - "
                           "(select count(*) from descarga where dg_grupo = :g and dg_rota = :r "
                           "and dg_status = :concluida)"));
    return pending.bind(QStringLiteral(":g"), grupo)
               .bind(QStringLiteral(":r"), rota)
               .bind(QStringLiteral(":concluida"), data::ConnectionStatus::Concluida)
               .scalar()
               .toInt() < 1;
}

// Recalculates, writes, emits and closes the route's connections in that order, each step choosing
// its rows by the status they hold at that point. The closing statement can send concluded rows
// back to calculation, which keeps the route from counting as fully concluded.
void officeWork(data::Database& db, int grupo, int rota, std::shared_ptr<billing::DadosFaturamento> dados)
{
    using namespace data::ConnectionStatus;
    billing::BillingEngine engine(db, std::move(dados));
    engine.LerRota(grupo, rota);
    for (int matricula : connectionsWhere(db, QStringLiteral("dg_status = %1").arg(ACalcular), grupo, rota))
        engine.RecalcularLigacao(matricula, grupo, rota);
    // The bills are written before the connections to emit are chosen by status.
    engine.GravarRota();
    // The parentheses make the emit flag and the route filter apply to both alternatives. A row
    // asking for office emission by its copies is chosen whatever its status.
    const std::vector<int> toEmit =
        connectionsWhere(db,
                         QStringLiteral("(dg_status = %1 or dg_vias = %2) and cg_flag_emite_conta = 'S'")
                             .arg(AEmitir)
                             .arg(data::Vias::EmitirNoEscritorio),
                         grupo, rota);
    for (int matricula : toEmit) {
        engine.GerarDadosConta(matricula, grupo, rota);
        // The mark 'O' keeps bills emitted here apart from those the field emitted, which carry
        // 'S'.
        data::runOnRoute(
            db,
            QStringLiteral("update descarga set dg_flag_emitida = 'O' where dg_grupo = :g and dg_rota = :r "
                           "and dg_matricula = :m"),
            grupo, rota, {{QStringLiteral(":m"), matricula}});
    }
    // Must follow the selection above, which looks for the status replaced here. It also concludes
    // rows waiting for emission that were skipped because their connection does not emit a bill.
    // Rows emitted only because of their copies keep the status they had.
    data::runOnRoute(
        db,
        QStringLiteral(
            "update descarga set dg_status = %1 where dg_grupo = :g and dg_rota = :r and dg_status = %2")
            .arg(Concluida)
            .arg(AEmitir),
        grupo, rota);
    // A concluded member of a set of type 2, 3, 8 or 9 waits while its set is in critique.
    data::runOnRoute(
        db,
        QStringLiteral(
            "update descarga set dg_status = %1 where dg_grupo = :g and dg_rota = :r and dg_status = %2 "
            "and dg_matricula in (select C.cg_matricula from carga C where C.cg_grupo = :g "
            "and C.cg_rota = :r and C.cg_ident_consumidor in (2, 3, 8, 9) and C.cg_matricula_pai in "
            "(select distinct C2.cg_matricula_pai from descarga D2, carga C2 where D2.dg_grupo = :g "
            "and D2.dg_rota = :r and D2.dg_status = %3 and C2.cg_matricula_pai > 0 "
            "and C2.cg_grupo = D2.dg_grupo and C2.cg_rota = D2.dg_rota "
            "and C2.cg_matricula = D2.dg_matricula))")
            .arg(ACalcular)
            .arg(Concluida)
            .arg(EmCritica),
        grupo, rota);
}

} // namespace

// The max() makes each subquery yield exactly one value; when no connection matches, that value is
// null and the sector stays empty.
void CompletarSetores(data::Database& db, int g, int r)
{
    // The stores write each result with its connection's sector; this finds
    // only rows stored without one.
    data::runOnRoute(
        db,
        QStringLiteral("update descarga set dg_setor = (select max(cg_setor) from carga where cg_grupo = :g "
                       "and cg_rota = :r and cg_matricula = dg_matricula) where dg_grupo = :g "
                       "and dg_rota = :r and dg_setor is null"),
        g, r);
    data::runOnRoute(
        db,
        QStringLiteral("update descarga_seg_vias set ds_setor = (select max(cg_setor) from carga "
                       "where cg_grupo = :g and cg_rota = :r and cg_matricula = ds_matricula) "
                       "where ds_grupo = :g and ds_rota = :r and ds_setor is null"),
        g, r);
}

// Three outcomes must be kept apart: an agent's code, 0 when the group has no agents for the
// reference, and nothing when no choice was made. Without a prompter, a group that has agents
// always gives nothing.
std::optional<int> EscolherAgente(data::Database& db, int grupo, const QDate& referencia,
                                  data::Prompter* prompter)
{
    if (prompter)
        prompter->information(kMsgSelecionarAgente);
    SqlQuery q(db, QStringLiteral(
                       "select ag_codigo, ag_nome from agentes where ag_grupo = :g and ag_referencia = %1 "
                       "order by ag_codigo")
                       .arg(db.dialect().timestampParameter(QStringLiteral(":ref"))));
    q.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":ref"), referencia).exec();
    QStringList items;
    std::vector<int> codes;
    while (q.next()) {
        // The text is for display only, so code 7 shows as "007"; the number itself goes into a
        // parallel list at the same index.
        items << QString::number(q.toInt(0)).rightJustified(3, QLatin1Char('0'), true) +
                     QStringLiteral("   -   ") + q.toText(1);
        codes.push_back(q.toInt(0));
    }
    if (codes.empty()) {
        if (prompter)
            prompter->information(kMsgSemAgentes);
        return 0;
    }
    const int chosen = prompter ? prompter->choose(QStringLiteral("Selecionar Agente"), items) : -1;
    // Also catches the -1 used when there is no prompter, before the index is converted to an
    // unsigned type.
    if (chosen < 0 || chosen >= static_cast<int>(codes.size()))
        return std::nullopt;
    return codes[static_cast<std::size_t>(chosen)];
}

// Run it after the field's results are stored, since a connection is taken as not executed simply
// because it has no row yet. The rows start as awaiting reading, the status ConcluirRetorno looks
// for to send them on.
void InserirNaoExecutados(data::Database& db, int grupo, int rota, int agente)
{
    const data::Dialect& d = db.dialect();
    // The route's earliest reading, or its planned reading date.
    const QString firstReading = QStringLiteral(
        "coalesce((select min(dg_data_leitura) from descarga where dg_grupo = :g and dg_rota = :r), "
        "(select rt_leitura_prev from roteiros where rt_grupo = :g and rt_rota = :r))");
    // The same date expression fills the reading date and feeds the count of consumption days, so
    // the two agree. It is spliced in as SQL, while the codes and the agent are bound as values.
    data::runOnRoute(
        db,
        QStringLiteral(
            "insert into descarga (dg_grupo, dg_setor, dg_rota, dg_referencia, dg_matricula, "
            "dg_situacao_consumo, dg_dias_consumo, dg_flag_calculada, dg_flag_emitida, dg_flag_cortado, "
            "dg_flag_aviso, dg_forma_entrega, dg_data_leitura, dg_vias, dg_motivo_nao_faturamento, "
            "dg_status, dg_agente, dg_flag_fraude) "
            "select C.cg_grupo, C.cg_setor, C.cg_rota, C.cg_referencia, C.cg_matricula, :semLeitura, %1, "
            "'N', 'N', 'N', 'N', :naoExecutada, %2, :analise, :naoRealizada, :aguardando, :agente, 'N' "
            "from carga C where C.cg_grupo = :g and C.cg_rota = :r and C.cg_matricula not in "
            "(select dg_matricula from descarga where dg_grupo = :g and dg_rota = :r)")
            .arg(d.dayDiff(QStringLiteral("C.cg_data_leit_ant"), firstReading), firstReading),
        grupo, rota,
        {{QStringLiteral(":agente"), agente},
         {QStringLiteral(":semLeitura"), data::SituacaoConsumo::SemLeitura},
         {QStringLiteral(":naoExecutada"), data::FormaEntrega::NaoExecutada},
         {QStringLiteral(":analise"), data::Vias::EnviadaParaAnalise},
         {QStringLiteral(":naoRealizada"), data::MotivoNaoFaturamento::LeituraNaoRealizada},
         {QStringLiteral(":aguardando"), data::ConnectionStatus::AguardandoLeitura}});
}

// A returned failure leaves the earlier updates pending in the caller's transaction, so the caller
// must check the result before committing.
OperationResult ConcluirRetorno(data::Database& db, int g, int r, int status,
                                std::shared_ptr<billing::DadosFaturamento> dados)
{
    using namespace data::ConnectionStatus;
    // Emitted in the field without a copy count: one copy. Emitted in the
    // field, or with copies (counting that one): handed over at emission.
    // One statement: each assignment sees the row as it was.
    const QString emitidaNoCampo = QStringLiteral("dg_flag_emitida = 'S' and dg_flag_calculada = 'S'");
    const QString semCopias =
        QStringLiteral("dg_vias = %1 and %2").arg(data::Vias::Nenhuma).arg(emitidaNoCampo);
    // Only rows with no delivery form yet qualify, so one reported by the field is never
    // overwritten.
    const QString entregue = QStringLiteral("dg_forma_entrega = %1 and (%2 or dg_vias in (%3, %4))")
                                 .arg(data::FormaEntrega::NaoInformada)
                                 .arg(emitidaNoCampo)
                                 .arg(data::Vias::EmitidaUmaVez)
                                 .arg(data::Vias::EmitidaDuasVezes);
    // A row with no copies, both flags 'S' and no delivery form meets both conditions, so it gets
    // one copy and its delivery together. A row with two copies and flags 'N' gets only the
    // delivery. The where clause repeats the conditions to leave other rows untouched.
    data::runOnRoute(db,
                     QStringLiteral("update descarga set dg_vias = case when %1 then %3 else dg_vias end, "
                                    "dg_forma_entrega = case when %2 then %4 else dg_forma_entrega end "
                                    "where dg_grupo = :g and dg_rota = :r and ((%1) or (%2))")
                         .arg(semCopias, entregue)
                         .arg(data::Vias::EmitidaUmaVez)
                         .arg(data::FormaEntrega::EntregueNaEmissao),
                     g, r);
    data::runOnRoute(db,
                     QStringLiteral("delete from descarga_alteracoes where al_grupo = :g and al_rota = :r "
                                    "and trim(coalesce(al_descricao, '')) = ''"),
                     g, r);

    // Must precede the office work, which picks up the rows set to calculate here. The final
    // filter keeps connections whose `cg_virtual` is neither 'N' nor 'S' out of the else branch;
    // they go on awaiting reading, so the route cannot be concluded.
    try {
        // Connections nobody read: to critique with a meter of their own, else
        // calculated from their set.
        data::runOnRoute(
            db,
            QStringLiteral("update descarga set dg_status = case when exists (select 1 from carga "
                           "where cg_grupo = :g and cg_rota = :r and cg_matricula = dg_matricula "
                           "and cg_virtual = 'N') then %1 else %2 end where dg_grupo = :g "
                           "and dg_rota = :r and dg_status = %3 and dg_matricula in "
                           "(select cg_matricula from carga where cg_grupo = :g "
                           "and cg_rota = :r and cg_virtual in ('N', 'S'))")
                .arg(EmCritica)
                .arg(ACalcular)
                .arg(AguardandoLeitura),
            g, r);
    } catch (const data::DatabaseError& e) {
        return OperationResult::failure(erroNaoExecutados(e));
    }

    officeWork(db, g, r, std::move(dados));
    // The route goes to 4 when every connection is concluded, else to 3.
    data::moveRoute(db, g, r, data::RouteOperation::Retorno, status,
                    allConcluded(db, g, r) ? data::RouteStatus::Finalizado : data::RouteStatus::Retornado,
                    QStringLiteral("rt_data_descarga = %1").arg(db.dialect().now()));
    // Comes after the last change made here to these tables, still inside the caller's
    // transaction.
    data::refreshStatistics(db, {"descarga", "descarga_seg_vias", "descarga_alteracoes"},
                            data::StatisticsRefresh::WhenGrown);
    // Success means the steps ran, not that the route is finished: connections may still be in
    // critique.
    return OperationResult::success();
}

} // namespace tarvelo::retorno
