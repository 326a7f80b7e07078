/*
 * Lists the groups and routes open to a load, an undo or a return, read from roteiros. The
 * functions name a lifecycle operation and statusCondition turns it into the SQL test on the
 * status, so the lists follow the lifecycle's own rules. Two helpers run the statements and read
 * the columns by position.
 */
#include "load_lists.h"

#include "core/data/database.h"
#include "core/data/sql_query.h"
#include "core/lifecycle/route_lifecycle.h"

namespace tarvelo::load {

namespace {

// Column 0 must be the group and column 1 the reference; the statement takes no parameters.
std::vector<exchange::OfferedGroup> groups(data::Database& db, const QString& sql)
{
    data::SqlQuery q(db, sql);
    q.exec();
    std::vector<exchange::OfferedGroup> list;
    while (q.next())
        list.push_back({q.toInt(0), q.toDate(1)});
    return list;
}

// Earlier references come first, and the group load and undo work in this order. The select list
// must keep group, route and reference in these positions.
std::vector<data::RouteKey> routes(data::Database& db, int grupo, data::RouteOperation operation)
{
    data::SqlQuery q(db,
                     QStringLiteral("select rt_grupo, rt_rota, rt_referencia from roteiros "
                                    "where %1 and rt_grupo = :g order by rt_referencia, rt_grupo, rt_rota")
                         .arg(data::statusCondition(operation)));
    q.bind(QStringLiteral(":g"), grupo).exec();
    std::vector<data::RouteKey> list;
    while (q.next())
        list.push_back({q.toInt(0), q.toInt(1), q.toDate(2)});
    return list;
}

} // namespace

// One route at the right status is enough to offer the group. A group with such routes in two
// references appears twice.
std::vector<exchange::OfferedGroup> GruposParaCarga(data::Database& db)
{
    return groups(db, QStringLiteral("select distinct rt_grupo, rt_referencia from roteiros where %1 "
                                     "order by rt_referencia, rt_grupo")
                          .arg(data::statusCondition(data::RouteOperation::InicioCarga)));
}

// With routes at 2, 6 and 1 in one reference the group is not offered, although
// RotasParaDesfazerCarga would still list the first two.
std::vector<exchange::OfferedGroup> GruposParaDesfazerCarga(data::Database& db)
{
    // Only groups whose every route can be taken back.
    return groups(
        db,
        QStringLiteral("select distinct R.rt_grupo, R.rt_referencia from roteiros R where %1 "
                       "and not exists (select 1 from roteiros R2 where R2.rt_grupo = R.rt_grupo "
                       "and R2.rt_referencia = R.rt_referencia and not %2) "
                       "order by R.rt_referencia, R.rt_grupo")
            .arg(data::statusCondition(data::RouteOperation::DesfazCarga, QStringLiteral("R.rt_ind_leitura")),
                 data::statusCondition(data::RouteOperation::DesfazCarga,
                                       QStringLiteral("R2.rt_ind_leitura"))));
}

std::vector<data::RouteKey> RotasParaCarga(data::Database& db, int grupo)
{
    return routes(db, grupo, data::RouteOperation::InicioCarga);
}

std::vector<data::RouteKey> RotasCarregadas(data::Database& db, int grupo)
{
    return routes(db, grupo, data::RouteOperation::Retorno); // in the field, waiting for their return
}

std::vector<data::RouteKey> RotasParaDesfazerCarga(data::Database& db, int grupo)
{
    return routes(db, grupo, data::RouteOperation::DesfazCarga);
}

} // namespace tarvelo::load
