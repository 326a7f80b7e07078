/*
 * Builds selects over `roteiros` from a condition given as SQL text and hands each to Inteiros,
 * which executes it and collects the numbers of the first column.
 */
#include "route_lists.h"

#include "core/data/database.h"
#include "core/data/sql_query.h"
#include "core/lifecycle/status_codes.h"

namespace tarvelo::online {

QList<int> Inteiros(data::SqlQuery& q)
{
    q.exec();
    QList<int> lista;
    while (q.next())
        lista << q.toInt(0);
    return lista;
}

QList<int> GruposOnde(data::Database& db, const QString& condicao)
{
    data::SqlQuery q(
        db,
        QStringLiteral("select distinct rt_grupo from roteiros where %1 order by rt_grupo").arg(condicao));
    return Inteiros(q);
}

QList<int> RotasOnde(data::Database& db, int grupo, const QString& condicao)
{
    // The condition joins the group test by a bare `and`, so one holding an `or` needs its own
    // parentheses; otherwise routes of other groups would match.
    data::SqlQuery q(
        db, QStringLiteral("select rt_rota from roteiros where rt_grupo = :g and %1 order by rt_rota")
                .arg(condicao));
    q.bind(QStringLiteral(":g"), grupo);
    return Inteiros(q);
}

QList<int> GruposComIndicadores(data::Database& db)
{
    using namespace data::RouteStatus;
    return GruposOnde(
        db, QStringLiteral("rt_ind_leitura in (%1, %2, %3)").arg(Carregado).arg(Retornado).arg(Finalizado));
}

} // namespace tarvelo::online
