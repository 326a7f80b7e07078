/*
 * Checks the calculation of measured consumption as a plain function, without a database. Each
 * case starts from the same ordinary connection, changes the few fields it is about, and states
 * the expected occurrence, readings and consumptions. The cases cover the register turning over,
 * the scaling of long periods, exchanged meters and the occurrence rules that replace or keep the
 * reading. A single parameterised test runs them all.
 */
#include "core/billing/measured_consumption.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvelo::billing {
namespace {

// A 4-digit meter read at 1000 last month, average 18 m3, 30 days.
DadosMedicao ligacao(const std::function<void(DadosMedicao&)>& ajuste = {})
{
    // At 30 days the period needs no scaling, so a case that changes nothing gets the plain
    // difference of the readings: 1030 - 1000 = 30 m3 both measured and adjusted.
    DadosMedicao d;
    d.capacidade = 4;
    d.consumoMedio = 18;
    d.diasConsumo = 30;
    d.leituraAnterior = 1000;
    d.dataLeitura = QDate(2007, 5, 20);
    d.identConsumidor = 1;
    // Has to be non-blank: without a meter number a long period is not scaled, as one of the cases
    // shows.
    d.numeroHidrometro = QStringLiteral("A07B123456");
    // Calling an empty std::function would throw, so the default argument has to be tested first.
    if (ajuste)
        ajuste(d);
    return d;
}

// These references lie on either side of 1 March 2007, where the scaling of long periods changes.
// That day itself still belongs to the older rule: 70 m3 in 35 days give 60, not 62.
const QDate kMaio2007(2007, 5, 1);
const QDate kFevereiro2007(2007, 2, 1);

struct MedicaoCase {
    // Becomes the test's name with everything but letters and digits turned into underscores, so
    // two names must not differ in punctuation alone.
    const char* nome;
    DadosMedicao dados;
    bool ajustar;
    QDate referencia;
    int ocorrencia;
    // A value of -1 means that no reading was taken.
    qint64 leitura;
    // The occurrence's calculation rule, empty when the group has none. Rule 2 bills the average
    // of 18 m3 even with a reading, and rule 7 only without one. Rules 6 and 8 without a reading
    // give 0 m3 and keep the previous reading of 1000.
    std::optional<QString> calculo;
    ConsumoMedido esperado; // occurrence, adjusted reading, real reading, adjusted, measured
};

class CalcularConsumoMedidoTest : public ::testing::TestWithParam<MedicaoCase> {};

// Compares the fields one by one and adds the case's name, so a failure tells which figure of
// which case is wrong.
TEST_P(CalcularConsumoMedidoTest, GivesReadingsAndConsumptions)
{
    const MedicaoCase& c = GetParam();
    const ConsumoMedido r =
        CalcularConsumoMedido(c.dados, c.ajustar, c.referencia, c.ocorrencia, c.leitura, c.calculo);
    EXPECT_EQ(r.ocorrencia, c.esperado.ocorrencia) << c.nome;
    EXPECT_EQ(r.consumoMedido, c.esperado.consumoMedido) << c.nome;
    EXPECT_EQ(r.consumoAjustado, c.esperado.consumoAjustado) << c.nome;
    EXPECT_EQ(r.leituraReal, c.esperado.leituraReal) << c.nome;
    EXPECT_EQ(r.leituraAjustada, c.esperado.leituraAjustada) << c.nome;
}

// Returns a change for ligacao to apply. The number is captured by value because the returned
// function outlives the call to dias.
const auto dias = [](int n) { return [n](DadosMedicao& d) { d.diasConsumo = n; }; };

// Scaling moves the adjusted figures only: 70 m3 in 35 days become 62, the adjusted reading
// becomes 1000 + 62 = 1062, and the real reading and measured consumption stay at 1070 and 70.
// After the limit date 45 days are too long to scale, while before it they still give 90 / 45 x 30
// = 60. For the capacity out of range, six digits give 1000000 + 100 - 123456 = 876644. Occurrence
// 0 yields zeros throughout, even with a reading and a rule.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalcularConsumoMedidoTest,
    ::testing::Values(
        MedicaoCase{"normal reading", ligacao(), true, kMaio2007, 71, 1030, {}, {71, 1030, 1030, 30, 30}},
        MedicaoCase{"confirmed reading", ligacao(), true, kMaio2007, 72, 1030, {}, {72, 1030, 1030, 30, 30}},
        // 12 on a 4-digit register from 9990: 10000 + 12 - 9990.
        MedicaoCase{"register turned over",
                    ligacao([](DadosMedicao& d) { d.leituraAnterior = 9990; }),
                    true,
                    kMaio2007,
                    71,
                    12,
                    {},
                    {71, 12, 12, 22, 22}},
        // 35 days normalised to 31 from March 2007 on: 70 / 35 x 31.
        MedicaoCase{"normalised after the limit date",
                    ligacao(dias(35)),
                    true,
                    kMaio2007,
                    71,
                    1070,
                    {},
                    {71, 1062, 1070, 62, 70}},
        // ... and to 30 until then: 70 / 35 x 30.
        MedicaoCase{"normalised before the limit date",
                    ligacao(dias(35)),
                    true,
                    kFevereiro2007,
                    71,
                    1070,
                    {},
                    {71, 1060, 1070, 60, 70}},
        MedicaoCase{"normalised on the limit date",
                    ligacao(dias(35)),
                    true,
                    QDate(2007, 3, 1),
                    71,
                    1070,
                    {},
                    {71, 1060, 1070, 60, 70}},
        MedicaoCase{"no adjustment asked",
                    ligacao(dias(35)),
                    false,
                    kMaio2007,
                    71,
                    1070,
                    {},
                    {71, 1070, 1070, 70, 70}},
        MedicaoCase{"too long to normalise",
                    ligacao(dias(45)),
                    true,
                    kMaio2007,
                    71,
                    1090,
                    {},
                    {71, 1090, 1090, 90, 90}},
        MedicaoCase{"a long period before the limit date has no upper bound",
                    ligacao(dias(45)),
                    true,
                    kFevereiro2007,
                    71,
                    1090,
                    {},
                    {71, 1060, 1090, 60, 90}},
        MedicaoCase{"blocked days",
                    ligacao([](DadosMedicao& d) { d.diasConsumo = 35, d.diasBloqueioAtual = 2; }),
                    true,
                    kMaio2007,
                    71,
                    1070,
                    {},
                    {71, 1070, 1070, 70, 70}},
        MedicaoCase{"consumer without a meter of its own",
                    ligacao([](DadosMedicao& d) { d.diasConsumo = 35, d.identConsumidor = 6; }),
                    true,
                    kMaio2007,
                    71,
                    1070,
                    {},
                    {71, 1070, 1070, 70, 70}},
        MedicaoCase{"blank meter number",
                    ligacao([](DadosMedicao& d) { d.diasConsumo = 35, d.numeroHidrometro = "  "; }),
                    true,
                    kMaio2007,
                    71,
                    1070,
                    {},
                    {71, 1070, 1070, 70, 70}},
        // Installed 10 days before the reading with 14 m3 since: 14 / 10 x 30.
        MedicaoCase{"meter exchanged",
                    ligacao([](DadosMedicao& d) {
                        // Consumption counts from the new meter's initial reading of 0, not from
                        // the previous 1000. The 14 m3 of 10 days become 42, and the adjusted
                        // reading 0 + 42. This happens although the case asks for no adjustment.
                        d.trocaHidrometro = true, d.leituraInicial = 0, d.dataInstalacao = QDate(2007, 5, 10);
                    }),
                    false,
                    kMaio2007,
                    71,
                    14,
                    {},
                    {71, 42, 14, 42, 14}},
        MedicaoCase{"meter installed after the reading",
                    ligacao([](DadosMedicao& d) {
                        // An installation five days after the reading leaves no period to project
                        // from, so the 14 m3 are kept as they are.
                        d.trocaHidrometro = true, d.leituraInicial = 0, d.dataInstalacao = QDate(2007, 5, 25);
                    }),
                    false,
                    kMaio2007,
                    71,
                    14,
                    {},
                    {71, 14, 14, 14, 14}},
        // Capacity 9 is taken from the base reading: 6 digits.
        MedicaoCase{"capacity out of range",
                    ligacao([](DadosMedicao& d) { d.capacidade = 9, d.leituraAnterior = 123456; }),
                    true,
                    kMaio2007,
                    71,
                    100,
                    {},
                    {71, 100, 100, 876644, 876644}},
        MedicaoCase{
            "average, with a reading", ligacao(), true, kMaio2007, 10, 1030, "2", {10, 1030, 1030, 18, 18}},
        MedicaoCase{
            "average, without a reading", ligacao(), true, kMaio2007, 10, -1, "2", {10, 1018, 1018, 18, 18}},
        MedicaoCase{"average only without a reading",
                    ligacao(),
                    true,
                    kMaio2007,
                    20,
                    -1,
                    "7",
                    {20, 1018, 1018, 18, 18}},
        MedicaoCase{
            "code 7 with a reading", ligacao(), true, kMaio2007, 20, 1030, "7", {20, 1030, 1030, 30, 30}},
        // The normalised consumption stays, the readings are the one typed.
        MedicaoCase{"code 7 with a reading over a long period",
                    ligacao(dias(35)),
                    true,
                    kMaio2007,
                    20,
                    1070,
                    "7",
                    {20, 1070, 1070, 62, 70}},
        MedicaoCase{
            "minimum without a reading", ligacao(), true, kMaio2007, 30, -1, "8", {30, 1000, 1000, 0, 0}},
        MedicaoCase{
            "minimum with a reading", ligacao(), true, kMaio2007, 30, 1030, "8", {30, 1030, 1030, 30, 30}},
        MedicaoCase{
            "by the reading, without one", ligacao(), true, kMaio2007, 40, -1, "6", {40, 1000, 1000, 0, 0}},
        MedicaoCase{"occurrence the group lacks",
                    ligacao(),
                    true,
                    kMaio2007,
                    99,
                    1030,
                    std::nullopt,
                    {99, 1030, 1030, 30, 30}},
        MedicaoCase{"no occurrence", ligacao(), true, kMaio2007, 0, 1030, "2", {0, 0, 0, 0, 0}}),
    test::NomeDoCaso());

} // namespace
} // namespace tarvelo::billing
