/*
 * Finds the groups, and then the routes of one group, whose `rt_ind_leitura` has reached a given
 * status. Called with the same status, the two agree: a group the first returns has at least one
 * route in the second.
 */
#include "selection_lists.h"

#include "core/data/database.h"
#include "core/data/sql_query.h"
#include "list_parts.h"

namespace tarvelo::reports {

std::vector<int> GruposComRotasAPartirDe(data::Database& db, int statusMinimo)
{
    data::SqlQuery q(db, QStringLiteral("select distinct rt_grupo from roteiros where rt_ind_leitura >= :s "
                                        "order by rt_grupo"));
    // Only bound here, not executed: the query is handed to `lista::inteiros` as it stands.
    q.bind(QStringLiteral(":s"), statusMinimo);
    return lista::inteiros(q);
}

std::vector<int> RotasAPartirDe(data::Database& db, int grupo, int statusMinimo)
{
    data::SqlQuery q(db, QStringLiteral("select distinct rt_rota from roteiros where rt_grupo = :g "
                                        "and rt_ind_leitura >= :s order by rt_rota"));
    q.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":s"), statusMinimo);
    return lista::inteiros(q);
}

} // namespace tarvelo::reports
