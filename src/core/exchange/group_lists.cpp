/*
 * Lists the groups a user may receive and those whose reception may be undone, both read from
 * pentora.IDA_GRUPOS. Each function builds its query and groupsOf runs it and collects the rows in
 * query order.
 */
#include "group_lists.h"

#include "core/data/database.h"
#include "core/data/sql_query.h"
#include "core/lifecycle/route_lifecycle.h"

namespace tarvelo::exchange {

namespace {
// Reads by position: column 0 must be the group and column 1 its reference. No rows give an empty
// vector.
std::vector<OfferedGroup> groupsOf(data::SqlQuery& q)
{
    q.exec();
    std::vector<OfferedGroup> groups;
    while (q.next())
        groups.push_back({q.toInt(0), q.toDate(1)});
    return groups;
}
} // namespace

std::vector<OfferedGroup> GruposParaRecepcao(data::Database& db)
{
    data::SqlQuery q(db, QStringLiteral("select grupo, referencia from pentora.IDA_GRUPOS "
                                        "where data_processamento is null and data_retorno is null "
                                        "order by referencia, grupo"));
    return groupsOf(q);
}

// The inner query looks for a route that fails the status condition. With three routes and one
// failing, the group is left out; with no routes it is listed.
std::vector<OfferedGroup> GruposParaDesfazerRecepcao(data::Database& db)
{
    // Only groups whose every route can still be taken back.
    data::SqlQuery q(db, QStringLiteral("select G.grupo, G.referencia from pentora.IDA_GRUPOS G "
                                        "where G.data_processamento is not null and G.data_retorno is null "
                                        "and not exists (select 1 from roteiros where rt_grupo = G.grupo "
                                        "and not %1) order by G.referencia, G.grupo")
                             .arg(data::statusCondition(data::RouteOperation::DesfazRecepcao)));
    return groupsOf(q);
}

} // namespace tarvelo::exchange
