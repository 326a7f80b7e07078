/*
 * Computes one connection's bill from its consumption, tariffs, services, discount and tax rates.
 * CalcularValoresConta prices water and sewer, then takes the discount, then the withheld taxes,
 * and last compares the net value with the minimum; later steps read what earlier ones stored, so
 * the order matters. DeveCalcular decides whether a member gets a bill at all and is not consulted
 * by the calculation, so the caller has to ask it.
 */
#include "bill_calculation.h"

#include "rounding.h"

namespace tarvelo::billing {

namespace {

bool sim(const QString& flag)
{
    return flag.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

qint64 emCentavos(double valor)
{
    // Whole cents keep float remainders from deciding the comparison with the minimum.
    return Arredondar(valor * 100);
}

void zerar(ConsumoPorCategoria& consumo)
{
    consumo.fill(0);
}

} // namespace

double CalcularDesconto(const TarifasVigentes& tarifas, const Desconto& desconto, bool grandeConsumidor,
                        const Economias& economias, int natureza, qint64 consumoAgua, double valorFaturado,
                        const PeriodoConsumo& periodo)
{
    // A consumption equal to the limit already qualifies.
    if (!(desconto.percentual > 0) || desconto.tipo <= 0 || consumoAgua < desconto.limiteInicial)
        return 0;
    if (desconto.tipo == 2)
        return ArredondarDecimais(2, desconto.percentual * valorFaturado / 100);
    if (desconto.tipo != 1)
        return 0;
    // With a limit of 10 the charge for 9 cubic metres is subtracted: 50.00 billed, 30.00 for the
    // 9 and 10 percent give 2.00.
    const qint64 limite = desconto.limiteInicial - 1;
    const ConsumoPorCategoria cota = RepartirPorEconomia(limite, economias);
    Valor ateLimite =
        PrecificarLigacao(tarifas, grandeConsumidor, economias, limite, limite, cota, cota, periodo).total;
    // Brings this charge to the same nature as valorFaturado, so the two can be subtracted.
    AplicarNatureza(natureza, ateLimite);
    return ArredondarDecimais(2, desconto.percentual * (valorFaturado - ateLimite.total()) / 100);
}

bool DeveCalcular(int identConjunto, const Ligacao& membro)
{
    if (membro.flagCalculaConta == QLatin1String("N"))
        return false;
    const bool naoCalculada = membro.flagCalculada == QLatin1String("N");
    switch (identConjunto) {
    case 2:
    case 9:
        return !membro.principal() && naoCalculada;
    case 3:
    case 8:
        return membro.principal() && naoCalculada && membro.flagFaturado == QLatin1String("S");
    default:
        // flagCalculada has no say here, so a member already calculated is calculated again.
        return true;
    }
}

ContaCalculada CalcularValoresConta(const Ligacao& ligacao, const TarifasVigentes& tarifas,
                                    const ServicosLigacao& servicos, const std::optional<Desconto>& desconto,
                                    const std::optional<AliquotasImposto>& aliquotas)
{
    const int natureza = ligacao.natureza;
    qint64 agua = ligacao.consumoAgua();
    qint64 esgoto = ligacao.consumoEsgoto();

    // A connection without economies is billed as one residential economy.
    Economias economias = ligacao.economias;
    if (totalEconomias(economias) == 0)
        economias[kResidencial] = 1;
    // Done before the split and the pricing, so that the service not billed carries no consumption
    // into either.
    if (natureza == 1)
        esgoto = 0;
    else if (natureza == 3)
        agua = 0;

    ContaCalculada conta;
    conta.faturado.agua = RepartirPorEconomia(agua, economias);
    conta.faturado.esgoto = RepartirPorEconomia(esgoto, economias);
    const PeriodoConsumo periodo = ligacao.periodo();
    const double minimo = CalcularValorMinimo(tarifas, natureza, economias, ligacao.categoria,
                                              periodo.dataLeituraAnterior, periodo.dataLeitura);

    const bool grandeConsumidor = ligacao.categoria == kGrandeConsumidor;
    Valor preco = PrecificarLigacao(tarifas, grandeConsumidor, economias, agua, esgoto, conta.faturado.agua,
                                    conta.faturado.esgoto, periodo)
                      .total;
    // Clears the billed split too, whatever RepartirPorEconomia made of a consumption of 0.
    if (natureza == 1)
        zerar(conta.faturado.esgoto);
    else if (natureza == 3)
        zerar(conta.faturado.agua);
    AplicarNatureza(natureza, preco);

    ValoresConta& v = conta.valores;
    v.agua = preco.agua;
    v.esgoto = preco.esgoto;
    v.servico = servicos.servicos;
    v.credito = servicos.creditos;
    // agua is already 0 under natureza 3, so a discount with a positive limit does not apply
    // there.
    if (desconto)
        v.devolucao = CalcularDesconto(tarifas, *desconto, grandeConsumidor, economias, natureza, agua,
                                       v.agua + v.esgoto, periodo);

    if (sim(ligacao.flagCalculaImposto)) {
        const AliquotasImposto taxas = aliquotas.value_or(AliquotasImposto{});
        // Needs the discount in place: 60 water, 40 sewer and 10 services less 5 credit and 5
        // discount leave 100, and a rate of 1.5 takes 1.50.
        const double base = v.agua + v.esgoto + v.servico - v.credito - v.devolucao;
        v.ir = ArredondarDecimais(2, taxas.ir * base / 100);
        v.csll = ArredondarDecimais(2, taxas.csll * base / 100);
        v.pis = ArredondarDecimais(2, taxas.pis * base / 100);
        v.cofins = ArredondarDecimais(2, taxas.cofins * base / 100);
    }

    // Below the minimum: the credits pay what they can, the rest stays as balances.
    if (emCentavos(v.liquido()) < emCentavos(minimo)) {
        const double bruto = v.agua + v.esgoto + v.servico - (v.devolucao + v.ir + v.csll + v.pis + v.cofins);
        // Credit 30.00 against a gross of 8.00 pays 8.00 and leaves saldoCredito 22.00, which must
        // be taken before credito is overwritten.
        if (!(bruto > v.credito)) {
            v.saldoCredito = v.credito - bruto;
            v.credito = bruto;
        }
        // Uses the credit as just reduced, so it comes to 0 in that case; gross 8.00 with credit
        // 3.00 leaves 5.00 owed.
        v.saldoDebito =
            v.agua + v.esgoto + v.servico - (v.credito + v.devolucao + v.ir + v.csll + v.pis + v.cofins);
    }
    return conta;
}

} // namespace tarvelo::billing
