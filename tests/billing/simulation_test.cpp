/*
 * Checks the bill simulation from the raw form input to the priced result. entrada() builds an
 * input that passes validation and lets a test spoil or change single fields; ValidarSimulacao
 * turns it into either one error or the parameters that Simular prices. The Simular tests use
 * tariffs held in memory, while SimularFaturaTest fills database tables and lets SimularFatura
 * find the reference, tariff and discount itself. With the standard tariffs the unchanged input
 * costs 30.00 water plus 24.00 sewer, the 54.00 that several expectations start from.
 */
#include "billing_fixture.h"
#include "case_name.h"
#include "core/billing/simulation.h"
#include "standard_tariffs.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvelo::billing {
namespace {

// Everything valid: group 1, 15 m3, one residential economy.
EntradaSimulacao entrada(const std::function<void(EntradaSimulacao&)>& ajuste = {})
{
    // Fields not set here keep the defaults of EntradaSimulacao. The adjustment runs last so that
    // it can override anything above, and it is tested first because calling an empty
    // std::function throws; parametros({}) relies on that to get the plain input.
    EntradaSimulacao e;
    e.grupo = 1;
    e.volume = "15";
    e.economias[kResidencial] = "1";
    e.dataLeitura = "20/05/2007";
    e.desconto = 0;
    if (ajuste)
        ajuste(e);
    return e;
}

// One spoiled input with the field and the exact message it must be refused with. The input is
// built when the suite is instantiated, not when the case runs.
struct ValidacaoCase {
    const char* nome;
    EntradaSimulacao entrada;
    CampoSimulacao campo;
    const char* mensagem;
};

class ValidarSimulacaoTest : public ::testing::TestWithParam<ValidacaoCase> {};

// Several cases carry a second mistake on purpose, which fixes the order of the checks: "no group"
// also has the volume "x", yet the group must be the one reported. A reordering in
// ValidarSimulacao shows up here even when each check still works alone.
TEST_P(ValidarSimulacaoTest, StopsAtTheFirstFailingCheck)
{
    const ValidacaoCase& c = GetParam();
    const ValidacaoSimulacao v = ValidarSimulacao(c.entrada);
    // ASSERT ends the test here, since the next lines dereference the optional.
    ASSERT_TRUE(v.erro.has_value());
    EXPECT_EQ(v.erro->campo, c.campo);
    EXPECT_EQ(v.erro->mensagem, QString::fromUtf8(c.mensagem));
}

using C = CampoSimulacao;
// Text that is not a number, or is empty, gets the same message as a value out of range. A total
// of zero economies is reported on the residential field, and just after the discount code has
// been checked: "no discount code" also has zero economies and must name the discount.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidarSimulacaoTest,
    ::testing::Values(
        ValidacaoCase{"no group", entrada([](auto& e) { e.grupo.reset(), e.volume = "x"; }), C::Grupo,
                      "Selecionar grupo."},
        ValidacaoCase{"zero days", entrada([](auto& e) { e.diasConsumo = "0", e.volume = "x"; }),
                      C::DiasConsumo, "Dias de consumo devem ser superior a ZERO."},
        ValidacaoCase{"days not a number", entrada([](auto& e) { e.diasConsumo = "trinta"; }), C::DiasConsumo,
                      "Dias de consumo devem ser superior a ZERO."},
        ValidacaoCase{"no volume", entrada([](auto& e) { e.volume = ""; }), C::Volume,
                      "Volume medido deve ser superior ou igual a ZERO."},
        ValidacaoCase{"negative volume",
                      entrada([](auto& e) { e.volume = "-1", e.economias[kSocial] = "-1"; }), C::Volume,
                      "Volume medido deve ser superior ou igual a ZERO."},
        ValidacaoCase{"residential",
                      entrada([](auto& e) { e.economias[kResidencial] = "-1", e.economias[kSocial] = "x"; }),
                      C::EconomiaRes, "Economias Residenciais devem ser superior ou igual a ZERO."},
        ValidacaoCase{"social before industrial",
                      entrada([](auto& e) { e.economias[kSocial] = "-1", e.economias[kIndustrial] = "-1"; }),
                      C::EconomiaSoc, "Economias Sociais devem ser superior ou igual a ZERO."},
        ValidacaoCase{"industrial", entrada([](auto& e) { e.economias[kIndustrial] = ""; }), C::EconomiaInd,
                      "Economias Industriais devem ser superior ou igual a ZERO."},
        ValidacaoCase{"commercial", entrada([](auto& e) { e.economias[kComercial] = "-2"; }), C::EconomiaCom,
                      "Economias Comerciais devem ser superior ou igual a ZERO."},
        ValidacaoCase{"public", entrada([](auto& e) { e.economias[kPublica] = "-2"; }), C::EconomiaPub,
                      "Economias Públicas devem ser superior ou igual a ZERO."},
        ValidacaoCase{"assistance", entrada([](auto& e) { e.economias[kEntidadeAssistencial] = "-2"; }),
                      C::EconomiaEa, "Economias Entidades Assistenciais devem ser superior ou igual a ZERO."},
        ValidacaoCase{"blocked previous", entrada([](auto& e) { e.diasBloqueioAnterior = "-1"; }),
                      C::BloqueioAnterior,
                      "Dias de Bloqueio na tarifa anterior devem ser superior ou igual a ZERO."},
        ValidacaoCase{"blocked current", entrada([](auto& e) { e.diasBloqueioAtual = "-1"; }),
                      C::BloqueioAtual,
                      "Dias de Bloqueio na tarifa atual devem ser superior ou igual a ZERO."},
        ValidacaoCase{"no discount code",
                      entrada([](auto& e) { e.desconto.reset(), e.economias[kResidencial] = "0"; }),
                      C::Desconto, "Selecionar a sita."},
        ValidacaoCase{"no economies after every other check",
                      entrada([](auto& e) { e.economias[kResidencial] = "0"; }), C::EconomiaRes,
                      "Total de Economias deve ser superior a ZERO."},
        ValidacaoCase{"reading date", entrada([](auto& e) { e.dataLeitura = "31/02/2007"; }), C::DataLeitura,
                      "'31/02/2007' não é uma data válida."}),
    test::NomeDoCaso());

ParametrosSimulacao parametros(const std::function<void(EntradaSimulacao&)>& ajuste)
{
    const ValidacaoSimulacao v = ValidarSimulacao(entrada(ajuste));
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
    // After a failure the caller still goes on with v.parametros.
    EXPECT_FALSE(v.erro.has_value());
    return v.parametros;
}

TEST(Simular, NormalisesLongPeriodsAndSharesTheVolumePerEconomy)
{
    const TarifasVigentes t = test::tarifasPadrao();
    // 45 m3 over 45 days is priced as 30 m3.
    const ResultadoSimulacao longo =
        Simular(t, {}, parametros([](auto& e) { e.volume = "45", e.diasConsumo = "45"; }));
    // 45 x 30 / 45 = 30 m3 cost 20.00 + 10 x 2.00 + 10 x 4.00 = 80.00.
    EXPECT_EQ(longo.categorias[kResidencial].volumeAgua, 30);
    EXPECT_DOUBLE_EQ(longo.categorias[kResidencial].valorAgua, 80.0);

    // 31 m3 over three economies is 10.33, rounded to 10 each. The billed total is therefore 30
    // and not the 31 measured, and both categories stay inside their flat tier.
    const ResultadoSimulacao misto = Simular(t, {}, parametros([](auto& e) {
                                                 e.volume = "31", e.economias[kResidencial] = "2",
                                                 e.economias[kComercial] = "1";
                                             }));
    EXPECT_EQ(misto.categorias[kResidencial].volumeAgua, 20);
    EXPECT_EQ(misto.categorias[kComercial].volumeAgua, 10);
    EXPECT_EQ(misto.total.volumeAgua, 30);
    EXPECT_DOUBLE_EQ(misto.categorias[kResidencial].valorAgua, 40.0);
    EXPECT_DOUBLE_EQ(misto.categorias[kComercial].total(), 72.0);
    // Residential 40.00 + 32.00 and commercial 40.00 + 32.00 make 144.00.
    EXPECT_DOUBLE_EQ(misto.total.total(), 144.0);
    EXPECT_DOUBLE_EQ(misto.valorTotal, 144.0);
}

TEST(Simular, SewerOnlyAndLargeConsumer)
{
    const TarifasVigentes t = test::tarifasPadrao();
    // Nature 3 bills sewer alone: 16.00 + 5 x 1.60 = 24.00, with the water volume and amount left
    // at zero.
    const ResultadoSimulacao esgoto = Simular(t, {}, parametros([](auto& e) { e.natureza = 3; }));
    EXPECT_EQ(esgoto.total.volumeAgua, 0);
    EXPECT_DOUBLE_EQ(esgoto.total.valorAgua, 0.0);
    EXPECT_EQ(esgoto.total.volumeEsgoto, 15);
    EXPECT_DOUBLE_EQ(esgoto.total.valorEsgoto, 24.0);

    const ResultadoSimulacao grande = Simular(t, {}, parametros([](auto& e) {
                                                  e.grandeConsumidor = true, e.volume = "31",
                                                  e.economias[kResidencial] = "2",
                                                  e.economias[kComercial] = "1";
                                              }));
    // The large consumer line keeps the measured 31 m3, although the price uses 10 m3 for each of
    // three economies: 3 x 100.00 water and 3 x 80.00 sewer. The category lines must stay at zero,
    // or the same water would be charged twice.
    EXPECT_EQ(grande.grandeConsumidor.volumeAgua, 31);
    EXPECT_DOUBLE_EQ(grande.grandeConsumidor.valorAgua, 300.0);
    EXPECT_DOUBLE_EQ(grande.grandeConsumidor.valorEsgoto, 240.0);
    for (const LinhaSimulacao& linha : grande.categorias)
        EXPECT_EQ(linha.total(), 0.0);
}

TEST(Simular, DiscountsTheTotalOrTheExcessOverTheLimit)
{
    const TarifasVigentes t = test::tarifasPadrao();
    // Type 2 takes 10 % of the whole 54.00. Type 1 below takes it on the part above the limit: 25
    // m3 cost 108.00 and 20 m3 cost 72.00, so the reduction is 10 % of 36.00.
    const ResultadoSimulacao total = Simular(t, Desconto{10, 0, 2}, parametros({}));
    EXPECT_DOUBLE_EQ(total.reducao, 5.4);
    EXPECT_DOUBLE_EQ(total.valorTotal, 48.6);
    EXPECT_DOUBLE_EQ(Simular(t, Desconto{10, 21, 1}, parametros([](auto& e) { e.volume = "20"; })).reducao,
                     0.0);
    EXPECT_DOUBLE_EQ(Simular(t, Desconto{10, 21, 1}, parametros([](auto& e) { e.volume = "25"; })).reducao,
                     3.6);
}

class SimularFaturaTest : public test::BillingDatabaseTest {};

TEST_F(SimularFaturaTest, PricesWithTheGroupsLatestReferenceAndListsWhatTheWindowOffers)
{
    tarifasPadrao();
    // Group 1 has two references and two routes, yet it must be offered once. The discount codes
    // are inserted as 4 and 2 and expected in ascending order, taken from more than one group.
    exec("insert into roteiros (rt_grupo, rt_rota, rt_referencia) values (1, 1, '2007-04-01 00:00:00'), "
         "(1, 2, '2007-05-01 00:00:00'), (3, 1, '2007-05-01 00:00:00')");
    exec("insert into descontos (de_grupo, de_codigo, de_percentual, de_limite_inicial, de_tipo_desconto) "
         "values (1, 4, 10, 0, 2), (2, 2, 50, 0, 2)");
    EXPECT_EQ(GruposComRoteiros(db()), (std::vector<int>{1, 3}));
    EXPECT_EQ(CodigosDeDesconto(db()), (std::vector<int>{2, 4}));

    // Code 4 exists for group 1 as 10 % on the total, which gives 5.40 on 54.00.
    ParametrosSimulacao p = parametros([](auto& e) { e.desconto = 4; });
    const ResultadoSimulacao r = SimularFatura(db(), p);
    EXPECT_DOUBLE_EQ(r.total.total(), 54.0);
    EXPECT_DOUBLE_EQ(r.reducao, 5.4);
    p.grupo = 9; // no routes: no reference, no tariff
    EXPECT_DOUBLE_EQ(SimularFatura(db(), p).valorTotal, 0.0);
}

} // namespace
} // namespace tarvelo::billing
