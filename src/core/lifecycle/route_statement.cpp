/*
 * Runs a caller's statement on one route, binding the group and route first and then each extra
 * value under its own key.
 */
#include "route_statement.h"

#include "core/data/sql_query.h"

namespace tarvelo::data {

int runOnRoute(Database& db, const QString& sql, int group, int route, const QVariantMap& values)
{
    SqlQuery q(db, sql);
    q.bind(QStringLiteral(":g"), group).bind(QStringLiteral(":r"), route);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    return q.rowsAffected();
}

} // namespace tarvelo::data
