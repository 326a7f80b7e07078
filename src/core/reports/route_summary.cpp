/*
 * Summarises a group's routes in a single grouped query, leaving the database to count each
 * route's connections and find its lowest and highest sequence.
 */
#include "route_summary.h"

#include "core/data/sql_query.h"

namespace tarvelo::reports {

std::vector<LinhaResumoRota> ResumoRotas(data::Database& db, int grupo)
{
    // The inner join leaves out routes with no connection in `carga`, so the count is at least 1.
    // The left join keeps a route whose agent is not registered. A column added to the select
    // without an aggregate must also join the `group by`.
    data::SqlQuery q(
        db, QStringLiteral(
                "select pri.rt_grupo, pri.rt_rota, pri.rt_maleta, pri.rt_referencia, pri.rt_agente, "
                "A.ag_nome, pri.rt_ind_chuva, count(*) as qtde_lig, min(C.cg_sequencia) as seq_inicial, "
                "max(C.cg_sequencia) as seq_final from carga C join roteiros pri "
                "on pri.rt_grupo = C.cg_grupo and pri.rt_rota = C.cg_rota "
                "left join agentes A on A.ag_codigo = pri.rt_agente and A.ag_grupo = pri.rt_grupo "
                "where pri.rt_grupo = :g group by pri.rt_grupo, pri.rt_rota, pri.rt_maleta, "
                "pri.rt_referencia, pri.rt_agente, A.ag_nome, pri.rt_ind_chuva "
                "order by pri.rt_grupo, pri.rt_rota"));
    q.bind(QStringLiteral(":g"), grupo).exec();
    std::vector<LinhaResumoRota> linhas;
    // The values fill `LinhaResumoRota` by field order; two swapped integers would still compile.
    while (q.next())
        linhas.push_back({q.toInt("rt_rota"), q.toInt("rt_maleta"), q.toDate("rt_referencia"),
                          q.toInt("rt_agente"), q.toText("ag_nome"), q.toText("rt_ind_chuva"),
                          q.toInt("qtde_lig"), q.toInt("seq_inicial"), q.toInt("seq_final")});
    return linhas;
}

} // namespace tarvelo::reports
