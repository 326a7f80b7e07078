#include "finalization.h"

#include "core/app/messages.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"

namespace tarvelo::critique {

using data::OperationResult;
using data::SqlQuery;

namespace {

void onRoute(data::Database& db, const QString& sql, int grupo, int rota)
{
    SqlQuery q(db, sql);
    q.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":r"), rota).exec();
}

// 4, with the return date kept (or set) and no transmission date.
void closeRoute(data::Database& db, int grupo, int rota)
{
    onRoute(db,
            QStringLiteral(
                "update roteiros set rt_ind_leitura = 4, rt_data_descarga = coalesce(rt_data_descarga, %1), "
                "rt_data_transmissao = null where rt_grupo = :g and rt_rota = :r")
                .arg(db.dialect().now()),
            grupo, rota);
}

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

} // namespace

void FinalizarSemRetorno(data::Database& db, int grupo, int rota)
{
    onRoute(db, QStringLiteral("delete from descarga where dg_grupo = :g and dg_rota = :r"), grupo, rota);
    onRoute(
        db,
        QStringLiteral(
            "insert into descarga (dg_grupo, dg_setor, dg_rota, dg_referencia, dg_matricula, "
            "dg_situacao_consumo, dg_dias_consumo, dg_ocorrencia, dg_flag_calculada, dg_flag_emitida, "
            "dg_flag_cortado, dg_flag_aviso, dg_forma_entrega, dg_data_leitura, dg_vias, "
            "dg_motivo_nao_faturamento, dg_status, dg_agente, dg_flag_fraude) "
            "select cg_grupo, cg_setor, cg_rota, cg_referencia, cg_matricula, 13, 0, 0, 'N', 'N', 'N', 'N', "
            "7, %1, 6, 6, 5, 0, 'N' from carga where cg_grupo = :g and cg_rota = :r")
            .arg(db.dialect().today()),
        grupo, rota);
    closeRoute(db, grupo, rota);
}

void FinalizarEmCritica(data::Database& db, int grupo, int rota)
{
    onRoute(
        db,
        QStringLiteral("update descarga set dg_status = 5, dg_flag_faturado = 'N', dg_flag_calculada = 'N', "
                       "dg_flag_emitida = 'N' where dg_grupo = :g and dg_rota = :r and dg_status = 4"),
        grupo, rota);
    // Children of a set of type 2 without an occurrence of their own read through their parent.
    const QString parent =
        QStringLiteral("(select P.%1 from descarga P, carga C where C.cg_grupo = :g and C.cg_rota = :r "
                       "and C.cg_matricula = descarga.dg_matricula and P.dg_grupo = :g "
                       "and P.dg_rota = :r and P.dg_matricula = C.cg_matricula_pai)");
    QStringList assignments;
    for (const char* column :
         {"dg_leitura_real", "dg_leitura_ajustada", "dg_ocorrencia", "dg_flag_lido", "dg_flag_faturado"})
        assignments << QStringLiteral("%1 = %2").arg(QLatin1String(column),
                                                     parent.arg(QLatin1String(column)));
    onRoute(db,
            QStringLiteral(
                "update descarga set %1 where dg_grupo = :g and dg_rota = :r and dg_ocorrencia = 0 "
                "and dg_matricula in (select cg_matricula from carga where cg_grupo = :g and cg_rota = :r "
                "and cg_matricula <> cg_matricula_pai and cg_ident_consumidor = 2) "
                "and exists (select 1 from descarga P, carga C where C.cg_grupo = :g and C.cg_rota = :r "
                "and C.cg_matricula = descarga.dg_matricula and P.dg_grupo = :g and P.dg_rota = :r "
                "and P.dg_matricula = C.cg_matricula_pai)")
                .arg(assignments.join(QStringLiteral(", "))),
            grupo, rota);
    closeRoute(db, grupo, rota);
}

OperationResult FinalizarRotas(data::Database& db, int grupo, std::optional<int> rota, bool semRetorno)
{
    const int status = semRetorno ? 2 : 3;
    try {
        int finalized = 0;
        std::vector<int> routes = RotasParaFinalizar(db, grupo, semRetorno);
        for (int r : routes) {
            if (rota && r != *rota)
                continue;
            data::Transaction transaction(db);
            SqlQuery lock(db,
                          QStringLiteral("select rt_rota from roteiros where rt_grupo = :g and rt_rota = :r "
                                         "and rt_ind_leitura = :s%1")
                              .arg(db.dialect().forUpdate()));
            lock.bind(QStringLiteral(":g"), grupo)
                .bind(QStringLiteral(":r"), r)
                .bind(QStringLiteral(":s"), status)
                .exec();
            if (!lock.next())
                continue; // another workstation got there first
            lock.raw().finish();
            if (semRetorno)
                FinalizarSemRetorno(db, grupo, r);
            else
                FinalizarEmCritica(db, grupo, r);
            transaction.commit();
            ++finalized;
        }
        if (finalized == 0)
            return OperationResult::failure(msgNenhumaRotaParaFinalizar(grupo, rota));
        return OperationResult::success(kMsgFinalizado);
    } catch (const data::DatabaseError& e) {
        return OperationResult::failure(app::unexpectedError(kOndeFinalizar, e));
    }
}

std::vector<int> GruposParaFinalizar(data::Database& db, bool semRetorno)
{
    return numbers(db,
                   QStringLiteral("select rt_grupo from roteiros where rt_ind_leitura = %1 group by rt_grupo "
                                  "order by rt_grupo")
                       .arg(semRetorno ? 2 : 3),
                   std::nullopt);
}

std::vector<int> RotasParaFinalizar(data::Database& db, int grupo, bool semRetorno)
{
    return numbers(db,
                   QStringLiteral("select rt_rota from roteiros where rt_grupo = :g and rt_ind_leitura = %1 "
                                  "group by rt_rota order by rt_rota")
                       .arg(semRetorno ? 2 : 3),
                   grupo);
}

bool FinalizarRoteiro(data::Database& db, int grupo, int rota, QString* mensagem)
{
    try {
        data::Transaction transaction(db);
        SqlQuery q(
            db, QStringLiteral("update roteiros set rt_ind_leitura = 4 where rt_grupo = :g and rt_rota = :r "
                               "and rt_data_descarga is not null and rt_data_transmissao is null "
                               "and rt_ind_leitura in (3, 4) and rt_referencia = (select max(G.Referencia) "
                               "from pentora.IDA_GRUPOS G where G.Grupo = :g and G.Data_Leitura is null)"));
        q.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":r"), rota).exec();
        if (q.rowsAffected() != 1) {
            if (mensagem)
                *mensagem = kMsgRoteiroNaoLiberadoFinalizar;
            return false;
        }
        transaction.commit();
        return true;
    } catch (const data::DatabaseError& e) {
        if (mensagem)
            *mensagem = app::unexpectedError(kOndeFinalizar, e);
        return false;
    }
}

} // namespace tarvelo::critique
