/*
 * Lists, in ascending order and without repeats, the groups in roteiros that have at least one
 * route whose reading status is loaded, returned or finished; with no such route the list is
 * empty.
 */
#include "movement_flag_groups.h"

#include "core/data/database.h"
#include "core/data/sql_query.h"
#include "core/lifecycle/status_codes.h"

namespace tarvelo::online {

QList<int> GruposComIndicadores(data::Database& db)
{
    using namespace data::RouteStatus;
    data::SqlQuery q(db, QStringLiteral("select distinct rt_grupo from roteiros where rt_ind_leitura in "
                                        "(%1, %2, %3) order by rt_grupo")
                             .arg(Carregado)
                             .arg(Retornado)
                             .arg(Finalizado));
    q.exec();
    QList<int> grupos;
    while (q.next())
        grupos << q.toInt(0);
    return grupos;
}

} // namespace tarvelo::online
