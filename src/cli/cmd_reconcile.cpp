/*
 * Reconciles the field bills of a group, or of one route in it, prints the list and can also save
 * it as CSV. The exit code tells a script whether differences were found.
 */
#include "commands.h"

#include "core/data/database_error.h"
#include "core/reports/field_bill_reconciliation.h"
#include "report_options.h"

namespace tarvelo::cli {

int runReconcile(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("group"), QStringLiteral("group"), QStringLiteral("G"));
    parser.addPositionalArgument(QStringLiteral("route"), QStringLiteral("one route"), QStringLiteral("[R]"));
    parser.addOption({QStringLiteral("csv"), QStringLiteral("CSV file to write"), QStringLiteral("FILE")});
    if (!context.parse(parser, QStringLiteral("reconcile")))
        return kExitUsage;
    int group = 0;
    std::optional<int> route;
    // The final false makes the route optional, so route may still be empty below.
    if (!groupAndRoute(context, parser, QStringLiteral("reconcile"), group, route, false))
        return kExitUsage;
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    try {
        // A single route becomes a range that starts and ends on it: route 7 gives {7, 7}. Without
        // a route the default range is used.
        const auto routes = reports::ConciliarContasDeCampo(
            session->db(), group, route ? reports::FaixaRotas{*route, *route} : reports::FaixaRotas{});
        const reports::FonteLista list = reports::ListaConciliacao(routes, group);
        const QString csv = parser.value(QStringLiteral("csv"));
        QString error;
        // The CSV is written before printing, so a failed write ends the command with no list on
        // the output.
        if (!csv.isEmpty() && !reports::EscreverCsv(list, csv, &error))
            return context.fail(error);
        printList(context.out, list);
        for (const reports::RotaConciliada& r : routes)
            if (!r.divergentes.empty())
                return kExitFailed; // the differences are the report: stdout has them
        return kExitOk;
    } catch (const data::DatabaseError& e) {
        return context.fail(e);
    }
}

} // namespace tarvelo::cli
