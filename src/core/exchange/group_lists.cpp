#include "group_lists.h"

#include "core/data/database.h"
#include "core/data/sql_query.h"

namespace tarvelo::exchange {

std::vector<OfferedGroup> GruposParaRecepcao(data::Database& db)
{
    data::SqlQuery q(db, QStringLiteral("select grupo, referencia from pentora.IDA_GRUPOS "
                                        "where data_processamento is null and data_retorno is null "
                                        "order by referencia, grupo"));
    q.exec();
    std::vector<OfferedGroup> groups;
    while (q.next())
        groups.push_back({q.toInt(0), q.toDate(1)});
    return groups;
}

} // namespace tarvelo::exchange
