/*
 * Runs the billing summary and the readers' performance report, each following the same path:
 * options choose a query mode, the reports code validates the typed texts, and the result goes to
 * a file or to stdout. Validation returns either a usable selection or a message for the operator,
 * and the message ends the command. The summary validates before opening a session, whereas
 * performance opens one first because it may look up an agent. Both hand their table to deliver.
 */
#include "commands.h"

#include "core/data/database_error.h"
#include "core/reports/billing_summary.h"
#include "core/reports/performance.h"
#include "print/list_report.h"
#include "report_options.h"

namespace tarvelo::cli {

namespace {

// The list on stdout, tab separated under its captions, or into a CSV or PDF file.
int deliver(CliContext& context, const reports::FonteLista& list, const QString& csv, const QString& pdf)
{
    QString error;
    // The path is tested first, so the writer runs only when a file was asked for. A CSV failure
    // returns before the PDF is attempted.
    if (!csv.isEmpty() && !reports::EscreverCsv(list, csv, &error))
        return context.fail(error);
    if (!pdf.isEmpty() && !print::writePdf(list, pdf, &error))
        return context.fail(error);
    // Stdout is used only when neither file was requested, so a command writing files prints no
    // rows.
    if (csv.isEmpty() && pdf.isEmpty())
        printList(context.out, list);
    return kExitOk;
}

} // namespace

int runSummary(CliContext& context)
{
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("group"), QStringLiteral("one group"), QStringLiteral("G")},
                       {QStringLiteral("reference"), QStringLiteral("with --group: its routes in one month"),
                        QStringLiteral("MM/YYYY")},
                       {QStringLiteral("csv"), QStringLiteral("CSV file to write"), QStringLiteral("FILE")}});
    if (!context.parse(parser, QStringLiteral("summary")))
        return kExitUsage;
    // Refusing this pair here lets the choice below treat a missing --group as the summary of all
    // groups without silently dropping a month.
    if (parser.isSet(QStringLiteral("reference")) && !parser.isSet(QStringLiteral("group")))
        return context.usage(QStringLiteral("summary: --reference needs --group"));
    // No --group gives Geral, --group 5 gives Grupo, and --group 5 --reference 03/2024 gives
    // RotasNaReferencia.
    const reports::OpcaoResumo opcao = !parser.isSet(QStringLiteral("group")) ? reports::OpcaoResumo::Geral
                                       : parser.isSet(QStringLiteral("reference"))
                                           ? reports::OpcaoResumo::RotasNaReferencia
                                           : reports::OpcaoResumo::Grupo;
    const auto selecao = reports::ValidarResumo(opcao, parser.value(QStringLiteral("group")),
                                                parser.value(QStringLiteral("reference")));
    // Past this test the variant can only hold the selection, which is what the std::get below
    // relies on.
    if (const QString* mensagem = std::get_if<QString>(&selecao))
        return context.fail(*mensagem);
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    try {
        const auto& s = std::get<reports::SelecaoResumo>(selecao);
        return deliver(context, reports::ListaResumo(reports::ResumirFaturamento(session->db(), s), s),
                       parser.value(QStringLiteral("csv")), QString());
    } catch (const data::DatabaseError& e) {
        return context.fail(e);
    }
}

int runPerformance(CliContext& context)
{
    QCommandLineParser parser;
    parser.addOptions(
        {{QStringLiteral("reference"), QStringLiteral("the month"), QStringLiteral("MM/YYYY")},
         {QStringLiteral("group"), QStringLiteral("group"), QStringLiteral("G")},
         {QStringLiteral("route"), QStringLiteral("route"), QStringLiteral("R")},
         {QStringLiteral("agent"), QStringLiteral("agent code"), QStringLiteral("A")},
         {QStringLiteral("times"), QStringLiteral("a route's reading times")},
         {QStringLiteral("reception"), QStringLiteral("the cycle in progress, from the readings")},
         {QStringLiteral("csv"), QStringLiteral("CSV file to write"), QStringLiteral("FILE")},
         {QStringLiteral("pdf"), QStringLiteral("PDF file to write"), QStringLiteral("FILE")}});
    if (!context.parse(parser, QStringLiteral("performance")))
        return kExitUsage;
    using reports::OpcaoPerformance;
    // The order of the tests is the priority when several options are given. For example, --times
    // --group 5 --route 2 gives Horarios although --route is set, and --reference with --route
    // gives Referencia. With none of them set the choice is also Referencia, and validation
    // receives an empty month.
    const OpcaoPerformance opcao = parser.isSet(QStringLiteral("times"))       ? OpcaoPerformance::Horarios
                                   : parser.isSet(QStringLiteral("reception")) ? OpcaoPerformance::Recepcao
                                   : parser.isSet(QStringLiteral("agent"))     ? OpcaoPerformance::Agente
                                   : parser.isSet(QStringLiteral("reference")) ? OpcaoPerformance::Referencia
                                   : parser.isSet(QStringLiteral("route"))     ? OpcaoPerformance::Rota
                                                                               : OpcaoPerformance::Referencia;
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    try {
        // The agent as the window's combo shows it: its code, " · " and its name.
        QString agente;
        // The lookup needs the database, which is why the session is already open and why this
        // stands inside the try block.
        if (opcao == OpcaoPerformance::Agente) {
            const auto code = toNumber(parser.value(QStringLiteral("agent")));
            if (!code)
                return context.usage(QStringLiteral("performance: --agent takes an agent code"));
            // Compares the number before the separator, so code 12 matches an entry beginning "12
            // · ". When no entry matches, agente stays empty and goes to the validation like that.
            for (const QString& a : reports::AgentesPerformance(session->db()))
                if (a.section(QStringLiteral(" · "), 0, 0).toInt() == *code)
                    agente = a;
        }
        const auto selecao = reports::ValidarPerformance(opcao, parser.value(QStringLiteral("reference")),
                                                         parser.value(QStringLiteral("group")),
                                                         parser.value(QStringLiteral("route")), agente);
        if (const QString* mensagem = std::get_if<QString>(&selecao))
            return context.fail(*mensagem);
        const auto& s = std::get<reports::SelecaoPerformance>(selecao);
        const reports::ResultadoPerformance r = reports::PesquisarPerformance(session->db(), s);
        const QString csv = parser.value(QStringLiteral("csv")), pdf = parser.value(QStringLiteral("pdf"));
        // The PDF is built from RelatorioPerformance, while CSV and stdout use GradePerformance.
        // That is why it is written here and deliver gets an empty PDF path.
        if (!pdf.isEmpty()) {
            QString error;
            if (!print::writePdf(reports::RelatorioPerformance(r, s), pdf, &error))
                return context.fail(error);
        }
        // With --pdf alone nothing is printed. With both files the PDF comes first and then the
        // CSV, and with neither the grid goes to stdout.
        if (!csv.isEmpty() || pdf.isEmpty())
            return deliver(context, reports::GradePerformance(r, s), csv, QString());
        return kExitOk;
    } catch (const data::DatabaseError& e) {
        return context.fail(e);
    }
}

} // namespace tarvelo::cli
