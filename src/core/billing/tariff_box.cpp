/*
 * Builds the rows of a bill's tariff box in one of two layouts. A connection with economies in
 * more than one category gets one row per category, priced by CalcularTarifa from the billed
 * consumptions. Other connections, and large consumers, get one row per tier reached: the tariff
 * rows are walked in tier order, gathered into a Faixa and written out when the tier changes. Both
 * layouts stop at kLinhasQuadro rows and leave unused rows empty.
 */
#include "tariff_box.h"

#include "number_format.h"
#include "rounding.h"

namespace tarvelo::billing {

namespace {

// Indexed by the same position as `economias` and kCodigoTarifa, so the order here must follow
// theirs.
const std::array<const char*, kCategorias> kRotulos = {"Res", "Com", "Ind", "Púb", "Soc", "E.A."};
// Which category a connection of one category is priced by: the first with
// economies, in this order.
const std::array<Categoria, kCategorias> kPrioridade = {kEntidadeAssistencial, kSocial,    kPublica,
                                                        kIndustrial,           kComercial, kResidencial};

QuadroTarifario quadroPorCategoria(const Ligacao& ligacao, const TarifasVigentes& tarifas,
                                   const QLocale& locale)
{
    QuadroTarifario quadro;
    quadro.titulos = {QStringLiteral("Categoria"), QStringLiteral("Consumo"), QString(),
                      QStringLiteral("Valor")};
    const bool soEsgoto = ligacao.natureza == 3;
    const PeriodoConsumo periodo = ligacao.periodo();
    int linha = 0;
    for (int c = 0; c < kCategorias && linha < kLinhasQuadro; ++c) {
        if (ligacao.economias[c] <= 0)
            continue;
        Valor v;
        CalcularTarifa(tarifas.faixas(kCodigoTarifa[c]), ligacao.economias[c], ligacao.faturado.agua[c],
                       ligacao.faturado.esgoto[c], periodo, v.agua, v.esgoto);
        // The rate is 0.0 rather than null because the row is in use; its column has an empty
        // title in this layout.
        quadro.linhas[linha++] = {
            QString::fromUtf8(kRotulos[c]),
            FormatarVolume(soEsgoto ? ligacao.faturado.esgoto[c] : ligacao.faturado.agua[c], locale), 0.0,
            soEsgoto ? v.esgoto : v.agua};
    }
    return quadro;
}

// One tier of the box while its rows are read.
struct Faixa {
    int sequencia = 0;
    // Stays empty until a row of the tier is reached by the consumption; emitir drops a tier
    // without a label.
    QString rotulo;
    qint64 unidades = 0;
    // A rate of 0 means that no row of that version applied to the period.
    double tarifaAtual = 0;
    double tarifaAnterior = 0;
};

QuadroTarifario quadroPorFaixa(const Ligacao& ligacao, const TarifasVigentes& tarifas)
{
    QuadroTarifario quadro;
    quadro.titulos = {QStringLiteral("FAIXA"), QStringLiteral("CONSUMO"), QStringLiteral("TARIFA"),
                      QStringLiteral("VALOR")};
    // Without economies the connection is one economy, as its bill was calculated.
    const int economias = std::max(1, totalEconomias(ligacao.economias));
    // Both quotas are kept even though only one is shown, because a tier counts as reached when
    // either service gets there.
    const qint64 a = Arredondar(static_cast<double>(ligacao.consumoAgua()) / economias);
    const qint64 b = Arredondar(static_cast<double>(ligacao.consumoEsgoto()) / economias);
    const bool soEsgoto = ligacao.natureza == 3;
    const qint64 consumo = soEsgoto ? b : a;

    int categoria = ligacao.categoria;
    if (categoria != kGrandeConsumidor)
        for (Categoria c : kPrioridade)
            if (ligacao.economias[c] > 0) {
                // Without economies in any category the loop finds nothing, and the connection's
                // own category stays in use.
                categoria = kCodigoTarifa[c];
                break;
            }

    const std::vector<FaixaTarifa> faixas = tarifas.faixasPorSequencia(categoria);
    // No tariff for the category leaves a box with its titles and no rows.
    if (faixas.empty())
        return quadro;
    // Rows are sorted by tier and then newest version, so the first one carries the newest start
    // date of the lowest tier; the other rows are told apart by comparing with it.
    const QDate novaVersao = faixas.front().dataInicial;
    const QDate leitura = ligacao.dataLeitura.date();
    const int diasConsumo = static_cast<int>(ligacao.diasConsumo.value_or(0));

    int linha = 0;
    const auto emitir = [&](const Faixa& f) {
        if (f.rotulo.isEmpty() || linha >= kLinhasQuadro)
            return;
        // The minimum tier is a flat charge, so its rate counts once whatever number of units the
        // row shows.
        const double unidades = f.sequencia == 1 ? 1.0 : static_cast<double>(f.unidades);
        double atual = f.tarifaAtual * unidades;
        double anterior = f.tarifaAnterior * unidades;
        double valor = 0;
        double tarifa = 0;
        if (f.tarifaAtual > 0 && f.tarifaAnterior > 0) {
            const qint64 m = novaVersao.daysTo(leitura);
            const qint64 diasAnterior = diasConsumo - m - ligacao.diasBloqueioAnterior;
            const qint64 diasAtual = m - ligacao.diasBloqueioAtual;
            const qint64 soma = diasAnterior + diasAtual;
            if (soma > 0) {
                // Each part is rounded to cents before the two are added, so their sum can differ
                // by a cent from rounding once.
                atual =
                    ArredondarDecimais(2, atual * static_cast<double>(diasAtual) / static_cast<double>(soma));
                anterior = ArredondarDecimais(2, anterior * static_cast<double>(diasAnterior) /
                                                     static_cast<double>(soma));
            }
            valor = atual + anterior;
            // The value mixes both versions, but the rate column has room for one and shows the
            // newest.
            tarifa = f.tarifaAtual;
        } else if (f.tarifaAtual > 0) {
            valor = atual;
            tarifa = f.tarifaAtual;
        } else {
            valor = anterior;
            tarifa = f.tarifaAnterior;
        }
        // Units, rate and value are all scaled to the whole connection. With 3 economies, 5 units
        // each and a rate of 2.00, the row shows 15, 6.00 and 30.00.
        quadro.linhas[linha++] = {f.rotulo, QString::number(economias * f.unidades), economias * tarifa,
                                  economias * valor};
    };

    Faixa atual;
    // Starting from the first row's tier keeps the loop from closing a tier before any row was
    // read.
    atual.sequencia = faixas.front().sequencia;
    for (const FaixaTarifa& row : faixas) {
        // A new tier number closes the one before it, which works only because the rows of a tier
        // lie together.
        if (row.sequencia != atual.sequencia) {
            emitir(atual);
            atual = Faixa();
            atual.sequencia = row.sequencia;
        }
        if (row.faixaInicial > a && row.faixaInicial > b)
            continue;
        const double preco = soEsgoto ? row.esgoto : row.agua;
        if (row.dataInicial == novaVersao) {
            // Without a valid reading date the newest version's rate is left at 0.
            if (leitura.isValid() && leitura >= row.dataInicial)
                atual.tarifaAtual = preco;
        } else if (!ligacao.dataLeituraAnterior.isValid() || ligacao.dataLeituraAnterior < row.dataInicial) {
            atual.tarifaAnterior = preco;
        }
        if (row.sequencia == 1) {
            atual.rotulo = QStringLiteral("MÍNIMO");
            // The minimum tier shows its upper limit as the units, even when less was consumed.
            atual.unidades = row.faixaFinal;
        } else {
            // A limit above 99999 is treated as open: 11 to 20 reads "11-20", while a last tier
            // from 51 reads ">=51".
            atual.rotulo = row.faixaFinal <= 99999
                               ? QStringLiteral("%1-%2").arg(row.faixaInicial).arg(row.faixaFinal)
                               : QStringLiteral(">=%1").arg(row.faixaInicial);
            // A tier of 11 to 20 shows 10 units for a consumption of 25 and 5 for 15. It shows 0
            // when only the service not on display reached it.
            atual.unidades = row.faixaFinal < consumo     ? row.faixaFinal - row.faixaInicial + 1
                             : consumo < row.faixaInicial ? 0
                                                          : consumo - row.faixaInicial + 1;
        }
    }
    // No row follows the last tier to close it, so it is written out here.
    emitir(atual);
    return quadro;
}

} // namespace

QuadroTarifario MontarQuadroTarifario(const Ligacao& ligacao, const TarifasVigentes& tarifas,
                                      const QLocale& locale)
{
    // A large consumer keeps the tier layout even with several categories, since it is priced as a
    // whole.
    if (categoriasComEconomias(ligacao.economias) > 1 && ligacao.categoria != kGrandeConsumidor)
        return quadroPorCategoria(ligacao, tarifas, locale);
    return quadroPorFaixa(ligacao, tarifas);
}

} // namespace tarvelo::billing
