#include "commands.h"

#include "core/data/database_error.h"
#include "core/reports/reception_findings.h"
#include "core/reports/route_summary.h"
#include "print/emission_run.h"
#include "print/reception_findings_report.h"
#include "print/route_summary_report.h"

#include <algorithm>
#include <functional>
#include <map>

namespace tarvelo::cli {

namespace {

// The options every report may take; a report uses those it needs.
struct PrintOptions {
    std::optional<int> group;
    QString pdf;
    reports::RotasEscolhidas routes; // every route unless --routes
    QString connection;
    reports::TipoVia copies = reports::TipoVia::Todas;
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

// Bills, second copies and debt letters: checked as the emission window
// checks them; documents left out for a bad barcode are listed and exit 1.
Report emission(reports::Documento documento)
{
    return [documento](CliContext& context, CliSession& session, const PrintOptions& options) {
        reports::EmissaoEscolhida escolha;
        escolha.grupo = options.group ? QString::number(*options.group) : QString();
        escolha.rotas = options.routes;
        escolha.matricula = options.connection;
        escolha.via = options.copies;
        const auto selecao = reports::ValidarEmissao(escolha);
        if (const QString* mensagem = std::get_if<QString>(&selecao))
            return context.fail(*mensagem);
        const app::Settings& settings = session.settings();
        print::ResultadoEmissao resultado;
        QString error;
        if (!print::EmitirDocumentosPdf(session.db(), documento, std::get<reports::SelecaoEmissao>(selecao),
                                        {settings.utilityName, settings.serviceCounterAddress}, options.pdf,
                                        resultado, &error))
            return context.fail(error);
        if (resultado.selecionados == 0)
            context.err << "Nenhum documento selecionado: o arquivo tem uma página em branco.\n";
        if (!resultado.deixados.empty())
            return context.fail(resultado.resumo());
        context.out << resultado.resumo() << '\n';
        return kExitOk;
    };
}

const std::map<QString, Report>& reportsByKind()
{
    static const std::map<QString, Report> kinds = {
        {QStringLiteral("reception-findings"), receptionFindings},
        {QStringLiteral("route-summary"), routeSummary},
        {QStringLiteral("bills"), emission(reports::Documento::Contas)},
        {QStringLiteral("second-copies"), emission(reports::Documento::SegundasVias)},
        {QStringLiteral("notices"), emission(reports::Documento::Avisos)},
        {QStringLiteral("notifications"), emission(reports::Documento::Notificacoes)},
    };
    return kinds;
}

// "A-B", "A-", "-B" or "A"; absent means every route.
bool readRoutes(const CliContext& context, const QCommandLineParser& parser, reports::RotasEscolhidas& routes)
{
    routes.todas = !parser.isSet(QStringLiteral("routes"));
    if (routes.todas)
        return true;
    const QString text = parser.value(QStringLiteral("routes"));
    const QStringList parts = text.split(QLatin1Char('-'));
    const bool numbers = std::all_of(parts.begin(), parts.end(),
                                     [](const QString& p) { return p.isEmpty() || toNumber(p).has_value(); });
    if (parts.size() > 2 || !numbers) {
        context.usage(QStringLiteral("--routes takes A-B, A- or -B, not %1").arg(text));
        return false;
    }
    routes.inicial = parts.first();
    routes.final = parts.last();
    return true;
}

bool readCopies(const CliContext& context, const QCommandLineParser& parser, reports::TipoVia& copies)
{
    static const std::map<QString, reports::TipoVia> kinds = {
        {QStringLiteral("all"), reports::TipoVia::Todas},
        {QStringLiteral("collected"), reports::TipoVia::Coletadas},
        {QStringLiteral("retained"), reports::TipoVia::Retidas}};
    if (!parser.isSet(QStringLiteral("copies")))
        return true;
    const auto found = kinds.find(parser.value(QStringLiteral("copies")));
    if (found == kinds.end()) {
        context.usage(QStringLiteral("--copies takes all, collected or retained"));
        return false;
    }
    copies = found->second;
    return true;
}

} // namespace

int runPrint(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("kind"), QStringLiteral("report"), QStringLiteral("KIND"));
    parser.addOptions({{QStringLiteral("pdf"), QStringLiteral("PDF file to write"), QStringLiteral("FILE")},
                       {QStringLiteral("group"), QStringLiteral("group number"), QStringLiteral("G")},
                       {QStringLiteral("routes"), QStringLiteral("route range (every route if absent)"),
                        QStringLiteral("A-B")},
                       {QStringLiteral("connection"), QStringLiteral("one connection"), QStringLiteral("M")},
                       {QStringLiteral("copies"), QStringLiteral("bills: all, collected or retained"),
                        QStringLiteral("TYPE")}});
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
    if (!readRoutes(context, parser, options.routes) || !readCopies(context, parser, options.copies))
        return kExitUsage;
    options.connection = parser.value(QStringLiteral("connection"));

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
