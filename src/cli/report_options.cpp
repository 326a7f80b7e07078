/*
 * Turns report options typed on the command line into the values the reports code expects, and
 * prints a finished list as text. The options must be declared with addReportOptions before the
 * parser runs; readReportOptions then fills a ReportOptions, and listSelection passes it on for
 * validation. Readers that refuse a value report it through the context and return false, so a
 * caller only has to stop. Checks here concern the form of the text, while ValidarLista judges the
 * selection itself.
 */
#include "report_options.h"

#include <algorithm>

namespace tarvelo::cli {

namespace {

// "A-B", "A-", "-B" or "A"; absent means every route.
bool readRoutes(const CliContext& context, const QCommandLineParser& parser, reports::RotasEscolhidas& routes)
{
    // When all routes are wanted, the two limits are left untouched.
    routes.todas = !parser.isSet(QStringLiteral("routes"));
    if (routes.todas)
        return true;
    const QString text = parser.value(QStringLiteral("routes"));
    const QStringList parts = text.split(QLatin1Char('-'));
    // An empty piece passes because it stands for an open end of the range.
    const bool numbers = std::all_of(parts.begin(), parts.end(),
                                     [](const QString& p) { return p.isEmpty() || toNumber(p).has_value(); });
    if (parts.size() > 2 || !numbers) {
        context.usage(QStringLiteral("--routes takes A-B, A- or -B, not %1").arg(text));
        return false;
    }
    // "3-7" gives 3 and 7, "3-" gives 3 and an empty end, and "-7" an empty start and 7. A lone
    // "5" is a single piece, both first and last, so it becomes the range 5 to 5. "1-2-3" has
    // three pieces and was refused above.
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
    // Without the option, copies keeps the value the caller put there.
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

// all, not-billed, except-normal or an occurrence code, as the window's items.
bool readOccurrence(const CliContext& context, const QCommandLineParser& parser, QString& occurrence)
{
    // An absent option reads as empty text and so counts as "all". A code such as 71 becomes " ·
    // 71", with nothing before the separator where the window's item would have a description.
    const QString value = parser.value(QStringLiteral("occurrence"));
    if (value.isEmpty() || value == QLatin1String("all"))
        occurrence = QStringLiteral("TODOS");
    else if (value == QLatin1String("not-billed"))
        occurrence = QStringLiteral("Não Faturado · 0");
    else if (value == QLatin1String("except-normal"))
        occurrence = QStringLiteral("Exceto Leitura Normal (71)");
    else if (toNumber(value))
        occurrence = QStringLiteral(" · ") + value;
    else {
        context.usage(QStringLiteral("--occurrence takes all, not-billed, except-normal or a code"));
        return false;
    }
    return true;
}

} // namespace

void addReportOptions(QCommandLineParser& parser)
{
    parser.addOptions(
        {{QStringLiteral("group"), QStringLiteral("group number"), QStringLiteral("G")},
         {QStringLiteral("routes"), QStringLiteral("route range (every route if absent)"),
          QStringLiteral("A-B")},
         {QStringLiteral("connection"), QStringLiteral("one connection"), QStringLiteral("M")},
         {QStringLiteral("copies"), QStringLiteral("bills: all, collected or retained"),
          QStringLiteral("TYPE")},
         {QStringLiteral("occurrence"),
          QStringLiteral("occurrences: all, not-billed, except-normal or a code"), QStringLiteral("WHICH")},
         {QStringLiteral("reference"), QStringLiteral("measurement: the month"), QStringLiteral("MM/YYYY")}});
}

bool readReportOptions(const CliContext& context, const QCommandLineParser& parser, ReportOptions& options)
{
    // The number goes into a local first, so options.group stays as it was when reading fails.
    // Without the option it is not set here.
    if (parser.isSet(QStringLiteral("group"))) {
        int group = 0;
        if (!readIntOption(context, parser, QStringLiteral("group"), group))
            return false;
        options.group = group;
    }
    options.connection = parser.value(QStringLiteral("connection"));
    options.reference = parser.value(QStringLiteral("reference"));
    // Evaluation stops at the first refusal, so only one usage message appears. The options may
    // then be partly filled and should not be used.
    return readRoutes(context, parser, options.routes) && readCopies(context, parser, options.copies) &&
           readOccurrence(context, parser, options.occurrence);
}

void printList(QTextStream& out, const reports::FonteLista& list)
{
    QStringList captions;
    for (const reports::ColunaLista& c : list.colunas)
        captions << c.titulo;
    out << captions.join(QLatin1Char('\t')) << '\n';
    // Rows are written as the list hands them over, without being collected here first. The
    // closing line follows only when the list has one.
    list.linhas([&out](const QStringList& row) { out << row.join(QLatin1Char('\t')) << '\n'; });
    if (!list.fechamento.isEmpty())
        out << list.fechamento << '\n';
}

// The keys are the exact words the operator types. Iterating over the map yields them
// alphabetically, not in the order written below.
const std::map<QString, reports::Rol>& listKinds()
{
    static const std::map<QString, reports::Rol> kinds = {
        {QStringLiteral("critique-list"), reports::Rol::ContasParaCritica},
        {QStringLiteral("agent-sheet"), reports::Rol::ApoioAgente},
        {QStringLiteral("monitor-sheet"), reports::Rol::ApoioMonitor},
        {QStringLiteral("delivery-list"), reports::Rol::EntregaConta},
        {QStringLiteral("field-cuts"), reports::Rol::CortesCampo},
        {QStringLiteral("fraud"), reports::Rol::FraudesCampo},
        {QStringLiteral("occurrences"), reports::Rol::OcorrenciasCampo},
        {QStringLiteral("cadastral-changes"), reports::Rol::AlteracoesCadastrais},
        {QStringLiteral("measurement"), reports::Rol::Medicao},
    };
    return kinds;
}

std::variant<reports::SelecaoLista, QString> listSelection(reports::Rol rol, const ReportOptions& options)
{
    reports::ListaEscolhida escolha;
    // An absent group becomes empty text, not 0, so validation can tell it from a typed number.
    // The connection and copies options play no part in this selection.
    escolha.grupo = options.group ? QString::number(*options.group) : QString();
    escolha.rotas = options.routes;
    escolha.ocorrencia = options.occurrence;
    escolha.referencia = options.reference;
    return reports::ValidarLista(rol, escolha);
}

} // namespace tarvelo::cli
