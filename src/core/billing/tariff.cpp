/*
 * Prices a connection's water and sewer consumption with the tiered tariff of its category.
 * PrecificarLigacao runs CalcularTarifa once for a large consumer, or once for each category with
 * economies, and CalcularValorMinimo goes the same way with zero consumption. CalcularTarifa works
 * out the charge of a single economy and multiplies it by the economies at the end. It takes the
 * first row's start date as the newest version, so the rows must arrive newest version first, as
 * TarifasVigentes hands them out when they were added in that order.
 */
#include "tariff.h"

#include "rounding.h"

#include <algorithm>
#include <limits>

namespace tarvelo::billing {

namespace {

// Day number of a date; an unknown date is the earliest day of all.
qint64 dia(const QDate& date)
{
    // Half the lowest value leaves room to subtract one day number from another without overflow.
    return date.isValid() ? date.toJulianDay() : std::numeric_limits<qint64>::min() / 2;
}

// Units of a tier above the minimum that a per-economy consumption reaches.
qint64 unidadesNaFaixa(const FaixaTarifa& faixa, qint64 consumo)
{
    // For a tier of 11 to 20, a consumption of 25 gives all 10 units, 15 gives 5 and 8 gives 0.
    // Both ends belong to the tier, hence the + 1.
    if (faixa.faixaFinal < consumo)
        return faixa.faixaFinal - faixa.faixaInicial + 1;
    if (consumo >= faixa.faixaInicial)
        return consumo - faixa.faixaInicial + 1;
    return 0;
}

} // namespace

void AplicarNatureza(int natureza, Valor& valor)
{
    // Any other nature keeps both amounts, whereas CalcularValorMinimo returns 0 for a nature
    // outside 1 to 3.
    if (natureza == 1)
        valor.esgoto = 0;
    else if (natureza == 3)
        valor.agua = 0;
}

std::span<const FaixaTarifa> TarifasVigentes::faixas(int categoria) const
{
    // The span points into the stored vector, so a later adicionar to the same category can
    // reallocate it and leave the span dangling.
    const auto it = m_porCategoria.find(categoria);
    return it == m_porCategoria.end() ? std::span<const FaixaTarifa>()
                                      : std::span<const FaixaTarifa>(it->second);
}

std::vector<FaixaTarifa> TarifasVigentes::faixasPorSequencia(int categoria) const
{
    const std::span<const FaixaTarifa> rows = faixas(categoria);
    std::vector<FaixaTarifa> sorted(rows.begin(), rows.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const FaixaTarifa& a, const FaixaTarifa& b) {
        if (a.sequencia != b.sequencia)
            return a.sequencia < b.sequencia;
        // Compared through dia, so a row without a valid start date sorts after the dated rows of
        // its tier.
        if (a.dataInicial != b.dataInicial)
            return dia(a.dataInicial) > dia(b.dataInicial);
        return a.faixaInicial < b.faixaInicial;
    });
    return sorted;
}

bool CalcularTarifa(std::span<const FaixaTarifa> faixas, int economias, qint64 consumoAgua,
                    qint64 consumoEsgoto, const PeriodoConsumo& periodo, double& agua, double& esgoto)
{
    if (economias < 1)
        return false;
    const qint64 t = Arredondar(static_cast<double>(consumoAgua) / economias);
    const qint64 u = Arredondar(static_cast<double>(consumoEsgoto) / economias);
    // A category without rows is not a failure: the running amounts stay as they were and the
    // result is still true.
    if (faixas.empty())
        return true;

    const QDate& novaVersao = faixas.front().dataInicial;
    // The newest version applies if it started by the reading day, the older rows if the previous
    // reading came before that start. Both can hold at once, and the period is then split below.
    const bool novaVigente = dia(novaVersao) <= dia(periodo.dataLeitura);
    const bool anteriorVigente = dia(periodo.dataLeituraAnterior) < dia(novaVersao);
    Valor atual, anterior;
    for (const FaixaTarifa& faixa : faixas) {
        // A tier is skipped only when neither service reaches it. Above the minimum tier, a
        // service that falls short gets 0 units from unidadesNaFaixa.
        if (t < faixa.faixaInicial && u < faixa.faixaInicial)
            continue;
        Valor v;
        if (faixa.sequencia == 1) {
            v = {faixa.agua, faixa.esgoto};
        } else {
            v.agua = static_cast<double>(unidadesNaFaixa(faixa, t)) * faixa.agua;
            v.esgoto = static_cast<double>(unidadesNaFaixa(faixa, u)) * faixa.esgoto;
        }
        Valor* destino = faixa.dataInicial == novaVersao ? (novaVigente ? &atual : nullptr)
                                                         : (anteriorVigente ? &anterior : nullptr);
        if (destino) {
            destino->agua += v.agua;
            destino->esgoto += v.esgoto;
        }
    }

    // A version change inside the period: each version is charged for its days.
    if (atual.total() > 0 && anterior.total() > 0) {
        // With 30 days and a version that started 10 days before the reading, m is 10: 11 days go
        // to the new version and 19 to the older one, over a divisor of 30. Water amounts of 30.00
        // and 20.00 become 11.00 and 12.67.
        const qint64 m = Arredondar(static_cast<double>(dia(periodo.dataLeitura) - dia(novaVersao)));
        const double diasAtual = static_cast<double>(m + 1 - periodo.diasBloqueioAtual);
        const double diasAnterior =
            static_cast<double>(periodo.diasConsumo - m - 1 - periodo.diasBloqueioAnterior);
        const double divisor = static_cast<double>(periodo.diasConsumo - periodo.diasBloqueioAnterior -
                                                   periodo.diasBloqueioAtual);
        // Blocked days can use up the whole period, which leaves nothing to divide by; both
        // amounts then drop to zero.
        if (divisor <= 0) {
            atual = anterior = {};
        } else {
            atual.agua = ArredondarDecimais(2, atual.agua * diasAtual / divisor);
            atual.esgoto = ArredondarDecimais(2, atual.esgoto * diasAtual / divisor);
            anterior.agua = ArredondarDecimais(2, anterior.agua * diasAnterior / divisor);
            anterior.esgoto = ArredondarDecimais(2, anterior.esgoto * diasAnterior / divisor);
        }
    }

    // Split amounts were rounded for one economy, so the multiplication comes after the rounding;
    // swapping the two could change the cents.
    agua += economias * (atual.agua + anterior.agua);
    esgoto += economias * (atual.esgoto + anterior.esgoto);
    return true;
}

ConsumoPorCategoria RepartirPorEconomia(qint64 consumo, const Economias& economias)
{
    ConsumoPorCategoria porCategoria{};
    const int total = totalEconomias(economias);
    if (total <= 0)
        return porCategoria;
    // The quota is rounded before it is shared out, so the shares need not add up to the
    // consumption: 10 over 2 and 1 economies gives a quota of 3, hence 6 and 3.
    const qint64 cota = Arredondar(static_cast<double>(consumo) / total);
    for (int c = 0; c < kCategorias; ++c)
        porCategoria[c] = cota * economias[c];
    return porCategoria;
}

PrecoLigacao PrecificarLigacao(const TarifasVigentes& tarifas, bool grandeConsumidor,
                               const Economias& economias, qint64 consumoAgua, qint64 consumoEsgoto,
                               const ConsumoPorCategoria& aguaPorCategoria,
                               const ConsumoPorCategoria& esgotoPorCategoria, const PeriodoConsumo& periodo)
{
    PrecoLigacao preco;
    if (grandeConsumidor) {
        // The undivided consumptions are used here; the per-category arrays are not read on this
        // path.
        CalcularTarifa(tarifas.faixas(kGrandeConsumidor), totalEconomias(economias), consumoAgua,
                       consumoEsgoto, periodo, preco.grandeConsumidor.agua, preco.grandeConsumidor.esgoto);
        preco.total = preco.grandeConsumidor;
        return preco;
    }
    for (int c = 0; c < kCategorias; ++c) {
        if (economias[c] <= 0)
            continue;
        Valor& v = preco.categorias[c];
        CalcularTarifa(tarifas.faixas(kCodigoTarifa[c]), economias[c], aguaPorCategoria[c],
                       esgotoPorCategoria[c], periodo, v.agua, v.esgoto);
        preco.total.agua += v.agua;
        preco.total.esgoto += v.esgoto;
    }
    return preco;
}

double CalcularValorMinimo(const TarifasVigentes& tarifas, int natureza, const Economias& economias,
                           int categoria, const QDate& dataLeituraAnterior, const QDate& dataLeitura)
{
    const PeriodoConsumo periodo{30, 0, 0, dataLeituraAnterior, dataLeitura};
    // Without consumption only tiers that start at 0 or below are reached. `categoria` just tells
    // a large consumer apart; otherwise the economies decide which tariffs are charged.
    const PrecoLigacao preco =
        PrecificarLigacao(tarifas, categoria == kGrandeConsumidor, economias, 0, 0, {}, {}, periodo);
    switch (natureza) {
    case 1:
        return preco.total.agua;
    case 2:
        return preco.total.agua + preco.total.esgoto;
    case 3:
        return preco.total.esgoto;
    default:
        return 0;
    }
}

} // namespace tarvelo::billing
