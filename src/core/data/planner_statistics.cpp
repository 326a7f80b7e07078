#include "planner_statistics.h"

#include "database.h"
#include "sql_query.h"

namespace tarvelo::data {

namespace {

// Never measured, or its pages grew past twice what the last ANALYZE saw:
// refreshing on doubling costs a logarithmic number of ANALYZEs per cycle
// however many routes add rows one after another.
bool grownSinceMeasured(Database& db, const QString& table)
{
    SqlQuery q(db, QStringLiteral("select reltuples, relpages, pg_relation_size(oid) / "
                                  "current_setting('block_size')::integer as pages "
                                  "from pg_class where oid = to_regclass(:table)"));
    q.bind(QStringLiteral(":table"), table).exec();
    if (!q.next())
        return false;
    return q.toDouble("reltuples") < 0 || q.toInt64("pages") > 2 * q.toInt64("relpages") + 8;
}

// A table measured as it grows needs its size and the spread of its keys,
// which a sample of 3,000 rows gives; the server's default of 30,000 costs
// ten times as much on the wide result tables, measured at every doubling.
constexpr int kGrownStatisticsTarget = 10;

} // namespace

void refreshStatistics(Database& db, const QStringList& tables, StatisticsRefresh when)
{
    if (db.backend() != Backend::Postgres || tables.isEmpty())
        return;
    QStringList stale;
    for (const QString& table : tables)
        if (when == StatisticsRefresh::Always || grownSinceMeasured(db, table))
            stale << table;
    if (stale.isEmpty())
        return;
    const QString analyze = QStringLiteral("analyze ") + stale.join(QStringLiteral(", "));
    if (when == StatisticsRefresh::Always) {
        db.execute(analyze);
        return;
    }
    // Local to the transaction, and put back at once for what follows in it.
    db.execute(QStringLiteral("set local default_statistics_target = %1").arg(kGrownStatisticsTarget));
    db.execute(analyze);
    db.execute(QStringLiteral("set local default_statistics_target to default"));
}

} // namespace tarvelo::data
