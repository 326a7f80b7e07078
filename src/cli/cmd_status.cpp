/*
 * Prints two plain listings from the database, one line per item with fields parted by spaces: the
 * routes with their status, and the groups on offer. Both check their arguments before opening a
 * session, so a mistyped command never reaches the database. Database errors end in context.fail,
 * and output is flushed only after the whole list is written.
 */
#include "commands.h"

#include "core/data/database_error.h"
#include "core/data/route_summary.h"
#include "core/exchange/group_lists.h"

namespace tarvelo::cli {

namespace {
QString monthYear(const QDate& date)
{
    return date.toString(QStringLiteral("MM/yyyy"));
}
} // namespace

int runStatus(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("group"), QStringLiteral("group number"),
                                 QStringLiteral("[G]"));
    if (!context.parse(parser, QStringLiteral("status")))
        return kExitUsage;
    const QStringList args = parser.positionalArguments();
    if (args.size() > 1)
        return context.usage(QStringLiteral("status takes at most one group"));
    std::optional<int> group;
    // The assignment sits inside the test: group takes toNumber's result and the branch is entered
    // when that result is empty. With no argument, group stays empty and the query gets no group
    // to filter by.
    if (!args.isEmpty() && !(group = toNumber(args.first())))
        return context.usage(QStringLiteral("status: '%1' is not a group number").arg(args.first()));

    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    try {
        const auto routes = data::listarRoteiros(session->db(), group);
        // An empty result is a failure only when a group was named; without one, an empty list
        // prints nothing and still exits with kExitOk.
        if (group && routes.empty())
            return context.fail(QStringLiteral("O grupo %1 não tem roteiros.").arg(*group));
        for (const data::RouteSummary& r : routes)
            context.out << r.group << ' ' << r.route << ' ' << monthYear(r.reference) << ' ' << r.status
                        << ' ' << r.connections << '\n';
    } catch (const data::DatabaseError& e) {
        return context.fail(e);
    }
    context.out.flush();
    return kExitOk;
}

int runGroups(CliContext& context)
{
    QCommandLineParser parser;
    if (!context.parse(parser, QStringLiteral("groups")))
        return kExitUsage;
    if (!parser.positionalArguments().isEmpty())
        return context.usage(QStringLiteral("groups takes no arguments"));
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    try {
        for (const exchange::OfferedGroup& g : exchange::GruposParaRecepcao(session->db()))
            context.out << g.group << ' ' << monthYear(g.reference) << '\n';
    } catch (const data::DatabaseError& e) {
        return context.fail(e);
    }
    context.out.flush();
    return kExitOk;
}

} // namespace tarvelo::cli
