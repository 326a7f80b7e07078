/*
 * Prices a hypothetical bill for a group and prints it as a table with its totals. runSimulate
 * gathers the options into one input record, mostly as text, completes the discount from the
 * database, and calls the simulation only after ValidarSimulacao has accepted the record.
 */
#include "commands.h"

#include "core/billing/number_format.h"
#include "core/billing/simulation.h"
#include "core/data/database_error.h"

#include <QDate>

namespace tarvelo::cli {

namespace {

// "res=2,com=1": the economies per category, as the window's edits hold them.
bool lerEconomias(const QString& texto, std::array<QString, billing::kCategorias>& economias)
{
    // The position of a key here is its index in economias, so the order must match the billing
    // categories. "res=2,com=1" stores "2" at index 0 and "1" at index 1.
    static const QStringList kChaves = {"res", "com", "ind", "pub", "soc", "ea"};
    // Empty parts are skipped, so an empty text or a trailing comma is accepted and sets nothing.
    // A repeated key overwrites the earlier value.
    for (const QString& par : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype igual = par.indexOf(QLatin1Char('='));
        const qsizetype c = kChaves.indexOf(par.left(igual).trimmed().toLower());
        // Without an equals sign, left(-1) returns the whole part, so a bare "res" would match a
        // key; the test on igual is what rejects it.
        if (igual < 0 || c < 0)
            return false;
        // The value stays as text and is not checked here; it reaches ValidarSimulacao with the
        // rest of the input.
        economias[static_cast<std::size_t>(c)] = par.mid(igual + 1).trimmed();
    }
    return true;
}

// A line of the result table: the row name, then the five columns.
QString linha(const QString& nome, const std::array<QString, 5>& colunas)
{
    // The negative width aligns the name to the left and the positive ones align the figures to
    // the right. With the five spaces a row is 93 characters wide; longer texts are not cut and
    // push the rest along.
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(nome, -24)
        .arg(colunas[0], 10)
        .arg(colunas[1], 12)
        .arg(colunas[2], 14)
        .arg(colunas[3], 14)
        .arg(colunas[4], 14);
}

} // namespace

int runSimulate(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("group"), QStringLiteral("group number"),
                                 QStringLiteral("G"));
    parser.addOptions({
        {QStringLiteral("volume"), QStringLiteral("measured volume in m3"), QStringLiteral("V")},
        {QStringLiteral("economies"), QStringLiteral("economies per category"),
         QStringLiteral("res=N,com=N,...")},
        {QStringLiteral("days"), QStringLiteral("days of consumption (30)"), QStringLiteral("D")},
        {QStringLiteral("date"), QStringLiteral("reading date (today)"), QStringLiteral("dd/MM/yyyy")},
        {QStringLiteral("nature"), QStringLiteral("1 water, 2 water and sewer (default), 3 sewer"),
         QStringLiteral("N")},
        {QStringLiteral("discount"), QStringLiteral("discount code (the first one)"), QStringLiteral("C")},
        {QStringLiteral("large"), QStringLiteral("price as a large consumer (category 7)")},
    });
    if (!context.parse(parser, QStringLiteral("simulate")))
        return kExitUsage;
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1)
        return context.usage(QStringLiteral("simulate takes one group"));
    const std::optional<int> grupo = toNumber(args.first());
    if (!grupo)
        return context.usage(QStringLiteral("simulate: '%1' is not a group number").arg(args.first()));

    billing::EntradaSimulacao entrada;
    entrada.grupo = grupo;
    entrada.volume = parser.value(QStringLiteral("volume"));
    // Assigned only when given, so that the record's own default is not overwritten with an empty
    // text.
    if (parser.isSet(QStringLiteral("days")))
        entrada.diasConsumo = parser.value(QStringLiteral("days"));
    entrada.dataLeitura = parser.isSet(QStringLiteral("date"))
                              ? parser.value(QStringLiteral("date"))
                              : QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    entrada.grandeConsumidor = parser.isSet(QStringLiteral("large"));
    if (!lerEconomias(parser.value(QStringLiteral("economies")), entrada.economias))
        return context.usage(QStringLiteral("--economies: expected res=N,com=N,ind=N,pub=N,soc=N,ea=N"));
    if (!readIntOption(context, parser, QStringLiteral("nature"), entrada.natureza))
        return kExitUsage;
    if (entrada.natureza < 1 || entrada.natureza > 3)
        return context.usage(QStringLiteral("--nature: expected 1, 2 or 3"));
    // Kept apart from the record because isSet, not the value, decides below whether it is used; a
    // typed 0 therefore still counts as a code.
    int desconto = 0;
    if (!readIntOption(context, parser, QStringLiteral("discount"), desconto))
        return kExitUsage;

    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    try {
        // A typed code wins. Otherwise the first code in the database is used, which is why this
        // step needs the open session; with no codes at all the record keeps its initial value.
        if (parser.isSet(QStringLiteral("discount"))) {
            entrada.desconto = desconto;
        } else if (const std::vector<int> codigos = billing::CodigosDeDesconto(session->db());
                   !codigos.empty()) {
            entrada.desconto = codigos.front();
        }
        const billing::ValidacaoSimulacao validacao = billing::ValidarSimulacao(entrada);
        // parametros is used only once erro is known to be empty.
        if (validacao.erro)
            return context.fail(validacao.erro->mensagem);
        const billing::ResultadoSimulacao r = billing::SimularFatura(session->db(), validacao.parametros);

        // The heading goes through the same function with an empty name, which keeps it aligned
        // with the rows.
        context.out << linha(QString(), billing::kColunasSimulacao) << '\n';
        const auto textos = billing::TextosSimulacao(r);
        // Names and figures are paired by index, so kLinhasSimulacao must follow the row order of
        // TextosSimulacao and have at least as many entries.
        for (std::size_t l = 0; l < textos.size(); ++l)
            context.out << linha(billing::kLinhasSimulacao[l], textos[l]) << '\n';
        context.out << "Redução: " << billing::FormatarValor(r.reducao) << '\n'
                    << "Valor Total: " << billing::FormatarValor(r.valorTotal) << '\n';
    } catch (const data::DatabaseError& e) {
        return context.fail(e);
    }
    context.out.flush();
    return kExitOk;
}

} // namespace tarvelo::cli
