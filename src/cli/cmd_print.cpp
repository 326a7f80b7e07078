/*
 * Writes one report, chosen by its kind on the command line, to a PDF file. runPrint checks the
 * arguments, opens a session and looks the kind up in a table whose entries share one signature.
 * The entry found checks the options it depends on, queries the session's database, hands the
 * result to a PDF writer and returns the exit code. Database errors thrown along the way are
 * caught in one place, in runPrint.
 */
#include "commands.h"

#include "core/data/database_error.h"
#include "core/reports/field_bill_reconciliation.h"
#include "core/reports/performance.h"
#include "core/reports/reception_findings.h"
#include "core/reports/route_summary.h"
#include "print/emission_run.h"
#include "print/list_report.h"
#include "print/reception_findings_report.h"
#include "print/route_summary_report.h"
#include "report_options.h"

#include <functional>
#include <map>

namespace tarvelo::cli {

namespace {

using Report = std::function<int(CliContext&, CliSession&, const ReportOptions&, const QString& pdf)>;

// An empty result is not treated as an error here: a group without findings still goes to the PDF
// writer, unlike routeSummary, which refuses an empty group.
int receptionFindings(CliContext& context, CliSession& session, const ReportOptions& options,
                      const QString& pdf)
{
    if (!options.group)
        return context.usage(QStringLiteral("print reception-findings needs --group G"));
    const auto findings = reports::OcorrenciasRecepcao(session.db(), *options.group);
    QString error;
    if (!print::writePdf(print::receptionFindingsReport(*options.group, findings), pdf, &error))
        return context.fail(error);
    return kExitOk;
}

int routeSummary(CliContext& context, CliSession& session, const ReportOptions& options, const QString& pdf)
{
    // The group is optional in ReportOptions because not every kind insists on it, so this test
    // must come before *options.group is read.
    if (!options.group)
        return context.usage(QStringLiteral("print route-summary needs --group G"));
    const auto rotas = reports::ResumoRotas(session.db(), *options.group);
    // Checked before writePdf, so a group without routes ends with a message and this command
    // writes no file.
    if (rotas.empty())
        return context.fail(QStringLiteral("O grupo %1 não tem rotas.").arg(*options.group));
    QString error;
    if (!print::writePdf(print::routeSummaryReport(*options.group, rotas), pdf, &error))
        return context.fail(error);
    return kExitOk;
}

// Differences found do not change the exit code here: once the PDF is written the result is
// kExitOk, whereas the reconcile command returns kExitFailed for them.
int reconciliation(CliContext& context, CliSession& session, const ReportOptions& options, const QString& pdf)
{
    if (!options.group)
        return context.usage(QStringLiteral("print reconciliation needs --group G"));
    QString error;
    if (!print::writePdf(reports::ListaConciliacao(
                             reports::ConciliarContasDeCampo(session.db(), *options.group), *options.group),
                         pdf, &error))
        return context.fail(error);
    return kExitOk;
}

// The performance report: a group's month (--reference), a route's history
// (--routes R) or, with neither, the cycle in progress. The agent and the
// reading-times options are `performance --pdf`.
int performance(CliContext& context, CliSession& session, const ReportOptions& options, const QString& pdf)
{
    using reports::OpcaoPerformance;
    // The reference is tested first, so it wins when --reference and --routes are both given. A
    // route range other than "todas" comes next, and the current cycle is what remains.
    const OpcaoPerformance opcao = !options.reference.isEmpty() ? OpcaoPerformance::Referencia
                                   : !options.routes.todas      ? OpcaoPerformance::Rota
                                                                : OpcaoPerformance::Recepcao;
    // The validator takes text, so group 12 is passed as "12" and a missing group as an empty
    // string; whether that is acceptable is its decision. Only the first route of the range is
    // passed on.
    const auto selecao = reports::ValidarPerformance(
        opcao, options.reference, options.group ? QString::number(*options.group) : QString(),
        options.routes.inicial, QString());
    // The variant holds either an error message or the checked selection. Returning on the message
    // here is what makes the std::get below unable to throw.
    if (const QString* mensagem = std::get_if<QString>(&selecao))
        return context.fail(*mensagem);
    const auto& s = std::get<reports::SelecaoPerformance>(selecao);
    QString error;
    if (!print::writePdf(reports::RelatorioPerformance(reports::PesquisarPerformance(session.db(), s), s),
                         pdf, &error))
        return context.fail(error);
    return kExitOk;
}

// Bills, second copies and debt letters: checked as the emission window
// checks them; documents left out for a bad barcode are listed and exit 1.
Report emission(reports::Documento documento)
{
    // The document type is captured by value because the callable is stored in the static table
    // and outlives this call.
    return [documento](CliContext& context, CliSession& session, const ReportOptions& options,
                       const QString& pdf) {
        reports::EmissaoEscolhida escolha;
        // Options are copied into the text form that ValidarEmissao expects; a missing group
        // becomes an empty string rather than an error at this point.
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
                                        {settings.utilityName, settings.serviceCounterAddress}, pdf,
                                        resultado, &error))
            return context.fail(error);
        // Selecting nothing is only a warning: the file has been written by now, and the exit code
        // is still decided below.
        if (resultado.selecionados == 0)
            context.err << "Nenhum documento selecionado: o arquivo tem uma página em branco.\n";
        // The PDF already exists when this fails, so a failing exit does not mean there is no
        // file. The summary goes out once, through fail here or through context.out below.
        if (!resultado.deixados.empty())
            return context.fail(resultado.resumo());
        context.out << resultado.resumo() << '\n';
        return kExitOk;
    };
}

// A support list, checked as its window checks it.
Report list(reports::Rol rol)
{
    // Captures the list type by value, for the same lifetime reason as emission.
    return [rol](CliContext& context, CliSession& session, const ReportOptions& options, const QString& pdf) {
        const auto selecao = listSelection(rol, options);
        if (const QString* mensagem = std::get_if<QString>(&selecao))
            return context.fail(*mensagem);
        QString error;
        if (!print::writePdf(
                reports::MontarLista(session.db(), rol, std::get<reports::SelecaoLista>(selecao)), pdf,
                &error))
            return context.fail(error);
        return kExitOk;
    };
}

// The table is built on the first call and kept until the program ends, so the returned reference
// stays valid for every caller.
const std::map<QString, Report>& reportsByKind()
{
    // Filled inside a lambda that is called at once, so that the map can be const although it is
    // built in two steps.
    static const std::map<QString, Report> kinds = [] {
        std::map<QString, Report> k = {
            {QStringLiteral("reception-findings"), receptionFindings},
            {QStringLiteral("route-summary"), routeSummary},
            {QStringLiteral("reconciliation"), reconciliation},
            {QStringLiteral("performance"), performance},
            {QStringLiteral("bills"), emission(reports::Documento::Contas)},
            {QStringLiteral("second-copies"), emission(reports::Documento::SegundasVias)},
            {QStringLiteral("notices"), emission(reports::Documento::Avisos)},
            {QStringLiteral("notifications"), emission(reports::Documento::Notificacoes)},
        };
        // emplace keeps an existing entry, so a list kind that repeats one of the names above
        // would not replace that report.
        for (const auto& [kind, rol] : listKinds())
            k.emplace(kind, list(rol));
        return k;
    }();
    return kinds;
}

} // namespace

// Everything checked here comes before the session is opened. A missing --group is noticed later,
// by the chosen report, because the need for it depends on the kind.
int runPrint(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("kind"), QStringLiteral("report"), QStringLiteral("KIND"));
    parser.addOption({QStringLiteral("pdf"), QStringLiteral("PDF file to write"), QStringLiteral("FILE")});
    addReportOptions(parser);
    if (!context.parse(parser, QStringLiteral("print")))
        return kExitUsage;
    const QStringList args = parser.positionalArguments();
    // The size test comes first, so args.first() is read only when there is exactly one argument.
    // The message takes its names from the table, so a new entry appears in it without further
    // change.
    if (args.size() != 1 || !reportsByKind().count(args.first())) {
        QStringList kinds;
        for (const auto& [kind, report] : reportsByKind())
            kinds << kind;
        return context.usage(
            QStringLiteral("print: KIND is one of %1").arg(kinds.join(QStringLiteral(", "))));
    }
    if (!parser.isSet(QStringLiteral("pdf")))
        return context.usage(QStringLiteral("print needs --pdf FILE"));
    ReportOptions options;
    if (!readReportOptions(context, parser, options))
        return kExitUsage;

    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    try {
        // at() cannot miss, since the kind was looked up in the same unchanging table above.
        return reportsByKind().at(args.first())(context, *session, options,
                                                parser.value(QStringLiteral("pdf")));
    } catch (const data::DatabaseError& e) {
        return context.fail(e);
    }
}

} // namespace tarvelo::cli
