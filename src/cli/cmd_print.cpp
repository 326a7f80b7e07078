#include "commands.h"

#include "core/data/database_error.h"
#include "core/reports/reception_findings.h"
#include "core/reports/route_summary.h"
#include "print/reception_findings_report.h"
#include "print/route_summary_report.h"

#include <functional>
#include <map>

namespace tarvelo::cli {

namespace {

// The options every report may take; a report uses those it needs.
struct PrintOptions {
    std::optional<int> group;
    QString pdf;
};

using Report = std::function<int(CliContext&, CliSession&, const PrintOptions&)>;

int receptionFindings(CliContext& context, CliSession& session, const PrintOptions& options)
{
    if (!options.group)
        return context.usage(QStringLiteral("print reception-findings needs --group G"));
    const auto findings = reports::OcorrenciasRecepcao(session.db(), *options.group);
    QString error;
    if (!print::writePdf(print::receptionFindingsReport(*options.group, findings), options.pdf, &error))
        return context.fail(error);
    return kExitOk;
}

int routeSummary(CliContext& context, CliSession& session, const PrintOptions& options)
{
    if (!options.group)
        return context.usage(QStringLiteral("print route-summary needs --group G"));
    const auto rotas = reports::ResumoRotas(session.db(), *options.group);
    if (rotas.empty())
        return context.fail(QStringLiteral("O grupo %1 não tem rotas.").arg(*options.group));
    QString error;
    if (!print::writePdf(print::routeSummaryReport(*options.group, rotas), options.pdf, &error))
        return context.fail(error);
    return kExitOk;
}

const std::map<QString, Report>& reportsByKind()
{
    static const std::map<QString, Report> kinds = {
        {QStringLiteral("reception-findings"), receptionFindings},
        {QStringLiteral("route-summary"), routeSummary},
    };
    return kinds;
}

} // namespace

int runPrint(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("kind"), QStringLiteral("report"), QStringLiteral("KIND"));
    parser.addOptions({{QStringLiteral("pdf"), QStringLiteral("PDF file to write"), QStringLiteral("FILE")},
                       {QStringLiteral("group"), QStringLiteral("group number"), QStringLiteral("G")}});
    if (!context.parse(parser, QStringLiteral("print")))
        return kExitUsage;
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1 || !reportsByKind().count(args.first())) {
        QStringList kinds;
        for (const auto& [kind, report] : reportsByKind())
            kinds << kind;
        return context.usage(
            QStringLiteral("print: KIND is one of %1").arg(kinds.join(QStringLiteral(", "))));
    }
    if (!parser.isSet(QStringLiteral("pdf")))
        return context.usage(QStringLiteral("print needs --pdf FILE"));
    PrintOptions options;
    options.pdf = parser.value(QStringLiteral("pdf"));
    int group = 0;
    if (parser.isSet(QStringLiteral("group"))) {
        if (!readIntOption(context, parser, QStringLiteral("group"), group))
            return kExitUsage;
        options.group = group;
    }

    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    try {
        return reportsByKind().at(args.first())(context, *session, options);
    } catch (const data::DatabaseError& e) {
        return context.fail(e);
    }
}

} // namespace tarvelo::cli
