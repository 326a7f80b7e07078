/*
 * Lists the local routes and looks up the wording of a route's status, with a single query for
 * each call.
 */
#include "route_summary.h"

#include "database.h"
#include "sql_query.h"

namespace tarvelo::data {

std::vector<RouteSummary> listarRoteiros(Database& db, std::optional<int> group)
{
    // Counting in a subquery keeps a route without carga rows in the list, with 0 connections.
    SqlQuery q(db,
               QStringLiteral("select rt_grupo, rt_rota, rt_referencia, rt_ind_leitura, "
                              "(select count(*) from carga where cg_grupo = rt_grupo and cg_rota = rt_rota) "
                              "from roteiros where (:todos = 1 or rt_grupo = :grupo) "
                              "order by rt_grupo, rt_rota"));
    q.bind(QStringLiteral(":todos"), group ? 0 : 1).bind(QStringLiteral(":grupo"), group.value_or(0)).exec();
    std::vector<RouteSummary> routes;
    while (q.next())
        routes.push_back({q.toInt(0), q.toInt(1), q.toDate(2), q.toInt(3), q.toInt(4)});
    return routes;
}

std::optional<QString> DescricaoStatusRoteiro(Database& db, int group, int route)
{
    SqlQuery q(
        db, QStringLiteral(
                "select tb_descricao from tabelas, roteiros where rt_grupo = :grupo and rt_rota = :rota "
                "and tb_valor = rt_ind_leitura and tb_tabela = 'roteiros' and tb_campo = 'rt_ind_leitura'"));
    const QString description =
        q.bind(QStringLiteral(":grupo"), group).bind(QStringLiteral(":rota"), route).scalar().toString();
    // A description of blanks alone counts as missing; any other is returned untrimmed.
    if (description.trimmed().isEmpty())
        return std::nullopt;
    return description;
}

} // namespace tarvelo::data
