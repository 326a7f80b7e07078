/*
 * Checks the price calculation below the simulation: the charge of one category, the minimum bill,
 * the split of a volume among economies and the discount. versao() and duasVersoes() make
 * residential tiers with one or two starting dates, and maio() gives the 30-day period they are
 * priced over. The central case is a tariff change inside that period, where both versions are
 * charged by their share of days. The later tests price through tarifasPadrao(), which adds
 * commercial and large consumer tiers.
 */
#include "core/billing/bill_calculation.h"
#include "core/billing/tariff.h"

#include "case_name.h"

#include <gtest/gtest.h>

namespace tarvelo::billing {
namespace {

// The two starting dates both precede the period of maio(), so a case about a version starting
// during or after it passes its own date to duasVersoes().
const QDate kNova(2007, 1, 1);
const QDate kAntiga(2006, 1, 1);

// Residential tiers: 0-10 flat, 11-20 and 21 up per cubic metre.
std::vector<FaixaTarifa> versao(const QDate& inicio, double minimo, double faixa2, double faixa3)
{
    // Sewer prices are 80 % of water throughout, so an expected sewer amount is the water amount
    // times 0.8 when both volumes are equal.
    return {{inicio, 0, 10, minimo, minimo * 0.8, 1},
            {inicio, 11, 20, faixa2, faixa2 * 0.8, 2},
            {inicio, 21, 999999, faixa3, faixa3 * 0.8, 3}};
}

// Newest version first, as the tariff query orders them.
std::vector<FaixaTarifa> duasVersoes(const QDate& inicioNova)
{
    // The older version has other prices in each tier, which makes its share visible: 15 m3 cost
    // 30.00 by the new one and 10 + 5 x 1 = 15.00 by the old one.
    std::vector<FaixaTarifa> faixas = versao(inicioNova, 20, 2, 4);
    for (const FaixaTarifa& f : versao(kAntiga, 10, 1, 3))
        faixas.push_back(f);
    return faixas;
}

PeriodoConsumo maio(int bloqueioAnterior = 0, int bloqueioAtual = 0)
{
    // 20 April to 20 May is exactly the 30 days given as the consumption period.
    return {30, bloqueioAnterior, bloqueioAtual, QDate(2007, 4, 20), QDate(2007, 5, 20)};
}

// valorAgua and valorEsgoto are what the call must add, not the final amounts; resultado is its
// return value, false when there are no economies.
struct TarifaCase {
    const char* nome;
    std::vector<FaixaTarifa> faixas;
    int economias;
    qint64 agua;
    qint64 esgoto;
    PeriodoConsumo periodo;
    bool resultado;
    double valorAgua;
    double valorEsgoto;
};

class CalcularTarifaTest : public ::testing::TestWithParam<TarifaCase> {};

TEST_P(CalcularTarifaTest, AddsTheCategoryChargeToTheRunningAmounts)
{
    const TarifaCase& c = GetParam();
    // Starting from 1 and 2 instead of zero shows a callee that overwrites the amounts where it
    // should add to them. The comparison needs a tolerance because subtracting the start again
    // leaves a rounding error.
    double agua = 1.0, esgoto = 2.0; // running amounts from an earlier category
    EXPECT_EQ(CalcularTarifa(c.faixas, c.economias, c.agua, c.esgoto, c.periodo, agua, esgoto), c.resultado);
    EXPECT_NEAR(agua - 1.0, c.valorAgua, 1e-9) << c.nome;
    EXPECT_NEAR(esgoto - 2.0, c.valorEsgoto, 1e-9) << c.nome;
}

// A starting date counts as a day of the new version, so 10 to 20 May gives 11 days and not 10.
// Each share is rounded to cents before the two are added: with 9 and 14 days of 23, water is 30 x
// 9/23 = 11.74 plus 15 x 14/23 = 9.13. In the last two cases the divisor falls to 1 - 1 = 0 and 1
// - 6 = -5; both charge nothing but still return true, as does an empty tariff list.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalcularTarifaTest,
    ::testing::Values(
        // 15 m3 per economy: 20.00 + 5 x 2.00, times 3 economies.
        TarifaCase{"three economies", versao(kNova, 20, 2, 4), 3, 45, 45, maio(), true, 90.0, 72.0},
        TarifaCase{"last cubic metre of a tier", versao(kNova, 20, 2, 4), 1, 20, 20, maio(), true, 40.0,
                   32.0},
        TarifaCase{"first cubic metre of the next", versao(kNova, 20, 2, 4), 1, 21, 21, maio(), true, 44.0,
                   35.2},
        TarifaCase{"zero consumption charges the minimum", versao(kNova, 20, 2, 4), 1, 0, 0, maio(), true,
                   20.0, 16.0},
        // 21 / 2 = 10.5 rounds up to 11 per economy.
        TarifaCase{"per-economy quota rounds half up", versao(kNova, 20, 2, 4), 2, 21, 21, maio(), true, 44.0,
                   35.2},
        TarifaCase{"water and sewer quotas apart", versao(kNova, 20, 2, 4), 1, 15, 0, maio(), true, 30.0,
                   16.0},
        TarifaCase{
            "minimum tier only", {versao(kNova, 20, 2, 4).front()}, 1, 50, 50, maio(), true, 20.0, 16.0},
        TarifaCase{"no economy", versao(kNova, 20, 2, 4), 0, 15, 15, maio(), false, 0.0, 0.0},
        TarifaCase{"no tariff rows", {}, 1, 15, 15, maio(), true, 0.0, 0.0},
        // Newest version after the reading: the older one alone, unprorated.
        TarifaCase{"new version not yet in force", duasVersoes(QDate(2007, 6, 1)), 1, 15, 15, maio(), true,
                   15.0, 12.0},
        // Newest version from the previous reading on: it alone.
        TarifaCase{"new version for the whole period", duasVersoes(QDate(2007, 4, 20)), 1, 15, 15, maio(),
                   true, 30.0, 24.0},
        // 10 days before the reading: 30.00 x 11/30 + 15.00 x 19/30.
        TarifaCase{"two versions prorated", duasVersoes(QDate(2007, 5, 10)), 1, 15, 15, maio(), true, 20.5,
                   16.4},
        TarifaCase{"two versions for three economies", duasVersoes(QDate(2007, 5, 10)), 3, 45, 45, maio(),
                   true, 61.5, 49.2},
        // Current days 11 - 2 = 9, previous 30 - 11 - 5 = 14, divisor 23.
        TarifaCase{"blocked days in both versions", duasVersoes(QDate(2007, 5, 10)), 1, 15, 15, maio(5, 2),
                   true, 11.74 + 9.13, 9.39 + 7.30},
        TarifaCase{"blocked days leave no divisor", duasVersoes(QDate(2007, 5, 10)), 1, 15, 15, maio(20, 10),
                   true, 0.0, 0.0},
        TarifaCase{"blocked days beyond the period", duasVersoes(QDate(2007, 5, 10)), 1, 15, 15, maio(25, 10),
                   true, 0.0, 0.0}),
    test::NomeDoCaso());

TarifasVigentes tarifasPadrao(const QDate& inicioNova = kNova)
{
    TarifasVigentes t;
    // Another starting date puts two versions in category 1 alone; categories 2 and 7 keep a
    // single version from kNova.
    for (const FaixaTarifa& f : inicioNova == kNova ? versao(kNova, 20, 2, 4) : duasVersoes(inicioNova))
        t.adicionar(1, f);
    t.adicionar(2, {kNova, 0, 10, 40, 32, 1});
    t.adicionar(2, {kNova, 11, 99999, 5, 4, 2});
    t.adicionar(7, {kNova, 0, 10, 100, 80, 1});
    t.adicionar(7, {kNova, 11, 999999, 6, 4.8, 2});
    return t;
}

TEST(CalcularValorMinimo, ChargesEveryCategoryWithEconomiesForNoConsumptionByNature)
{
    const TarifasVigentes t = tarifasPadrao();
    // The position in the list is the category number less one: two residential economies and one
    // commercial.
    const Economias mista{2, 1, 0, 0, 0, 0};
    const QDate ant(2007, 4, 20), leitura(2007, 5, 20);
    // The second argument is the nature: 1 water, 2 water and sewer, 3 sewer, while 0 charges
    // nothing.
    EXPECT_DOUBLE_EQ(CalcularValorMinimo(t, 1, mista, 1, ant, leitura), 80.0);  // 2 x 20 + 40
    EXPECT_DOUBLE_EQ(CalcularValorMinimo(t, 2, mista, 1, ant, leitura), 144.0); // + 2 x 16 + 32
    EXPECT_DOUBLE_EQ(CalcularValorMinimo(t, 3, mista, 1, ant, leitura), 64.0);
    EXPECT_DOUBLE_EQ(CalcularValorMinimo(t, 0, mista, 1, ant, leitura), 0.0);
    // A large consumer: one charge for all three economies.
    EXPECT_DOUBLE_EQ(CalcularValorMinimo(t, 2, mista, 7, ant, leitura), 540.0);
    // A tariff change inside the period is prorated over 30 days: 20 x 11/30 + 10 x 19/30.
    EXPECT_DOUBLE_EQ(
        CalcularValorMinimo(tarifasPadrao(QDate(2007, 5, 10)), 1, {1, 0, 0, 0, 0, 0}, 1, ant, leitura),
        7.33 + 6.33);
}

TEST(RepartirPorEconomia, GivesEachCategoryTheRoundedQuotaTimesItsEconomies)
{
    // The quota is rounded before it is multiplied, so the parts needn't add up to the volume: 31
    // / 3 gives 10 each and 30 in all, 35 / 4 gives 9 each and 36 in all. No economies yields
    // zeros instead of a division by zero.
    EXPECT_EQ(RepartirPorEconomia(31, {2, 1, 0, 0, 0, 0}), (ConsumoPorCategoria{20, 10, 0, 0, 0, 0}));
    EXPECT_EQ(RepartirPorEconomia(35, {2, 0, 0, 0, 0, 2}), (ConsumoPorCategoria{18, 0, 0, 0, 0, 18}));
    EXPECT_EQ(RepartirPorEconomia(35, {0, 0, 0, 0, 0, 0}), ConsumoPorCategoria{});
}

struct DescontoCase {
    const char* nome;
    Desconto desconto;
    qint64 consumo;
    double esperado;
};

class CalcularDescontoTest : public ::testing::TestWithParam<DescontoCase> {};

TEST_P(CalcularDescontoTest, AppliesThePercentageOnTheTotalOrOnTheExcess)
{
    const DescontoCase& c = GetParam();
    const TarifasVigentes t = tarifasPadrao();
    double agua = 0, esgoto = 0;
    // The bill to be discounted is priced by the function tested above, so an error in
    // CalcularTarifa fails these cases too.
    CalcularTarifa(t.faixas(1), 1, c.consumo, c.consumo, maio(), agua, esgoto);
    EXPECT_DOUBLE_EQ(
        CalcularDesconto(t, c.desconto, false, {1, 0, 0, 0, 0, 0}, 2, c.consumo, agua + esgoto, maio()),
        c.esperado)
        << c.nome;
}

// Type 1 reduces the excess and type 2 the whole bill: 21 m3 cost 44.00 + 35.20, so "at the limit"
// gives 7.92. Another type gives no reduction.
INSTANTIATE_TEST_SUITE_P(Cases, CalcularDescontoTest,
                         ::testing::Values(
                             // 20 m3: water 40.00 + sewer 32.00.
                             DescontoCase{"on the total", {10, 0, 2}, 20, 7.2},
                             // 25 m3 cost 60.00 + 48.00; 20 m3 cost 40.00 + 32.00; 10 % of the 36.00 above.
                             DescontoCase{"on the excess", {10, 21, 1}, 25, 3.6},
                             DescontoCase{"below the limit", {10, 21, 1}, 20, 0.0},
                             DescontoCase{"at the limit", {10, 21, 2}, 21, 7.92},
                             DescontoCase{"no percentage", {0, 0, 2}, 20, 0.0},
                             DescontoCase{"no type", {10, 0, 0}, 20, 0.0},
                             DescontoCase{"unknown type", {10, 0, 3}, 20, 0.0}),
                         test::NomeDoCaso());

// The limit must be priced by the large consumer tariff like the bill itself. Priced by category
// it would be 2 x 36.00 + 72.00 = 144.00, and the reduction 72.00 instead of 32.40.
TEST(CalcularDesconto, OnTheExcessOfALargeConsumerPricesTheLimitAsAWhole)
{
    const TarifasVigentes t = tarifasPadrao();
    // 3 economies, 60 m3: 20 m3 each, 3 x (100 + 10 x 6) water and 3 x (80 + 10 x 4.80) sewer = 864.00.
    // The limit of 21 - 1 = 20 m3 over 3 economies: 7 m3 each, 3 x (100 + 80) = 540.00.
    EXPECT_DOUBLE_EQ(CalcularDesconto(t, {10, 21, 1}, true, {2, 1, 0, 0, 0, 0}, 2, 60, 864.0, maio()), 32.4);
    // Sewer only: the limit's water part does not count, 10 % of 384.00 - 240.00.
    EXPECT_DOUBLE_EQ(CalcularDesconto(t, {10, 21, 1}, true, {2, 1, 0, 0, 0, 0}, 3, 60, 384.0, maio()), 14.4);
}

} // namespace
} // namespace tarvelo::billing
