#include "planner_statistics.h"

#include "database.h"
#include "postgres_text.h"
#include "sql_query.h"

namespace tarvelo::data {

namespace {

// Those of `tables` never measured, or whose pages grew past twice what the
// last ANALYZE saw, in their order: refreshing on doubling costs a
// logarithmic number of ANALYZEs per cycle however many routes add rows one
// after another. One statement for them all: it runs after every route.
QStringList grownSinceMeasured(Database& db, const QStringList& tables)
{
    PostgresArray names;
    for (const QString& table : tables)
        names.append(table);
    // Each table found by its own lookup: joined, PostgreSQL took the
    // catalogue a hundred times slower.
    SqlQuery q(db,
               QStringLiteral("select t.name from unnest(cast(:tables as text[])) with ordinality "
                              "as t (name, position) where exists (select from pg_class "
                              "where oid = to_regclass(t.name) and (reltuples < 0 or pg_relation_size(oid) / "
                              "current_setting('block_size')::integer > 2 * relpages + 8)) "
                              "order by t.position"));
    q.bind(QStringLiteral(":tables"), names.literal()).exec();
    QStringList grown;
    while (q.next())
        grown << q.toText(0);
    return grown;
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
    const QStringList stale = when == StatisticsRefresh::Always ? tables : grownSinceMeasured(db, tables);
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
