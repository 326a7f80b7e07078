/*
 * Builds a synthetic billing group in memory and writes it to the commercial exchange tables. The
 * options are checked first, then one DemoPlan is filled by the planners in turn and handed
 * read-only to a fixed list of writers. Old offer rows go only after planning is done, and the
 * commit comes after the last write. The date that anchors the plan is the database's own, read
 * inside the same transaction.
 */
#include "demo_seed.h"

#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/operation.h"
#include "core/data/schema/schema_tables.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"
#include "demo_accounts.h"
#include "demo_calendar.h"
#include "demo_connections.h"
#include "demo_history.h"
#include "demo_reference.h"

#include <iterator>
#include <stdexcept>
#include <string>

namespace tarvelo::demo {

namespace {

constexpr int kDefaultConnectionsPerRoute = 300;
// Connection numbers are group * 1,000,000 + a number of the group.
constexpr int kMaxConnections = 999'999;

using Writer = void (*)(data::Database&, const DemoPlan&);

// In the order the commercial system would fill them: the group row last, so
// a reader never sees an open offer without its data.
constexpr Writer kWriters[] = {
    writeStreets, writeConnections,  writeHistory,      writeDebts,         writeDebtItems, writeServices,
    writeCredits, writeSecondCopies, writeTariffs,      writeTaxes,         writeDiscounts, writeOccurrences,
    writeAgents,  writeMessages,     writeWaterQuality, writeConsumerRoles, writeGroupRow,
};

// Bad options surface as std::invalid_argument, which keeps them apart from the DatabaseError of a
// failed query.
void require(bool condition, const std::string& message)
{
    if (!condition)
        throw std::invalid_argument(message);
}

// Settles the number of connections before the database is touched. The range of routes is checked
// first, since the default count is computed from it.
int connectionCount(const DemoOptions& options)
{
    require(options.group >= 1 && options.group <= 99, "group must be between 1 and 99");
    require(options.routes >= 1 && options.routes <= 999, "routes must be between 1 and 999");
    require(!options.reference.isValid() || options.reference.day() == 1,
            "reference must be the first day of a month");
    // Only zero asks for the default: 8 routes give 8 * 300 = 2400. A negative count is taken as
    // given and then refused, being below the number of routes.
    const qint64 wanted = options.connections == 0 ? qint64(options.routes) * kDefaultConnectionsPerRoute
                                                   : qint64(options.connections);
    require(wanted >= options.routes, "connections must be at least the number of routes");
    require(wanted <= kMaxConnections, "connections must be at most 999999");
    return static_cast<int>(wanted);
}

// Asks the database rather than this machine, in the SQL of its dialect. The result can be an
// invalid date, which the caller has to check.
QDate serverToday(data::Database& db)
{
    data::SqlQuery query(db, QStringLiteral("select %1").arg(db.dialect().today()));
    return data::dateFromSql(query.scalar());
}

void clearOffer(data::Database& db, int group)
{
    for (const data::TableDefinition& table : data::commercialTables()) {
        // The list of commercial tables holds others too; the prefix test keeps the delete to the
        // offer side.
        if (!table.name.startsWith(QLatin1String("IDA_"), Qt::CaseInsensitive))
            continue;
        data::SqlQuery(db, QStringLiteral("delete from %1 where grupo = :grupo").arg(table.qualifiedName()))
            .bind(QStringLiteral(":grupo"), group)
            .exec();
    }
}

// Loads need a collection password in force; a demo installation gets one
// when it has none (a site keeps its own in the collection password window).
void ensureCollectionPassword(data::Database& db, const QDate& today)
{
    // A password dated after today does not count as in force, so one that starts next month does
    // not stop the insert.
    data::SqlQuery inForce(
        db, QStringLiteral("select count(*) from senha_coleta where sc_data_vigencia <= :hoje"));
    if (inForce.bind(QStringLiteral(":hoje"), today).scalar().toInt() > 0)
        return;
    data::SqlQuery insert(db,
                          QStringLiteral("insert into senha_coleta (sc_data_vigencia, sc_senha, sc_chave, "
                                         "sc_data_atualiz) values (:vigencia, 'DEMO2026', 'ADMIN', :hoje)"));
    // The first of January is never later than today, so the new row is in force at once and a
    // second seeding finds it and adds none.
    insert.bind(QStringLiteral(":vigencia"), QDate(today.year(), 1, 1))
        .bind(QStringLiteral(":hoje"), today)
        .exec();
}

} // namespace

DemoSummary seedDemoGroup(data::Database& db, const DemoOptions& options, data::ProgressSink* progress)
{
    const int connections = connectionCount(options);
    data::ProgressSink silent;
    // Stands in when the caller passes no sink, so the steps below report without testing for
    // null.
    data::ProgressSink& sink = progress ? *progress : silent;

    data::Transaction transaction(db);
    const QDate today = serverToday(db);
    if (!today.isValid())
        throw data::DatabaseError(QStringLiteral("the database did not give its current date"));

    // The two extra steps are the planning and the clearing: with 17 writers the sink is told 19
    // and advanced 19 times.
    sink.begin(static_cast<int>(std::size(kWriters)) + 2, QStringLiteral("Gerando grupo de demonstração"));
    DemoPlan plan;
    plan.group = options.group;
    plan.routes = options.routes;
    plan.seed = options.seed;
    const QDate reference =
        options.reference.isValid() ? options.reference : QDate(today.year(), today.month(), 1);
    // The planners share one plan and run in this order, the calendar first; the writers below see
    // it only when it is complete.
    plan.calendar = planCalendar(reference, today, options.routes, options.seed);
    planConnections(plan, connections);
    planConsumption(plan);
    planAccounts(plan);
    sink.advance();

    clearOffer(db, plan.group);
    sink.advance();
    for (const Writer write : kWriters) {
        write(db, plan);
        sink.advance();
    }
    ensureCollectionPassword(db, today);
    transaction.commit();
    // Returns the reference month and connection count actually used, with defaults resolved, not
    // the options as given.
    return {plan.group, reference, plan.routes, connections};
}

} // namespace tarvelo::demo
