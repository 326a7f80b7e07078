/*
 * Checks the pure calculation of a bill, from consumption to amounts, without a database. Each
 * case starts from one base connection, changes what matters through a small function, and passes
 * it with tariffs, services, discount and tax rates to CalcularValoresConta. The expected side is
 * built the same way, from water and sewer amounts plus adjustments. A separate test covers
 * DeveCalcular, which decides whether a connection is to be calculated at all.
 */
#include "case_name.h"
#include "core/billing/bill_calculation.h"
#include "standard_tariffs.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvelo::billing {
namespace {

// One residential economy, 15 m3 of water and sewer in May 2007.
Ligacao ligacao(const std::function<void(Ligacao&)>& ajuste = {})
{
    // With the standard tariff this connection costs 20.00 + 5 x 2.00 = 30.00 of water and 16.00 +
    // 5 x 1.60 = 24.00 of sewer, the amounts that many cases start from.
    Ligacao l;
    l.categoria = 1;
    l.natureza = 2;
    l.economias = {1, 0, 0, 0, 0, 0};
    l.consumoAjustado = l.consumoAjustadoEsg = 15;
    l.diasConsumo = 30;
    l.dataLeituraAnterior = QDate(2007, 4, 20);
    l.dataLeitura = QDateTime(QDate(2007, 5, 20), QTime(10, 30), Qt::UTC);
    l.flagCalculaImposto = "N";
    // Runs last, so a case can override any of the values above. An empty function is skipped,
    // because calling one would throw.
    if (ajuste)
        ajuste(l);
    return l;
}

// Returns a function that can be passed to ligacao() directly, or called inside a larger
// adjustment as in consumo(31)(l). It sets water and sewer together, so they stay equal.
const auto consumo = [](qint64 m3) {
    return [m3](Ligacao& l) { l.consumoAjustado = l.consumoAjustadoEsg = m3; };
};

// An empty desconto means no discount, and empty aliquotas mean that no tax rates were found. The
// second differs from a connection that doesn't ask for taxes, and there is a case for each.
struct ContaCase {
    const char* nome;
    Ligacao ligacao;
    ServicosLigacao servicos;
    std::optional<Desconto> desconto;
    std::optional<AliquotasImposto> aliquotas;
    ValoresConta esperado;
    ConsumoFaturado faturado;
};

class CalcularValoresContaTest : public ::testing::TestWithParam<ContaCase> {};

TEST_P(CalcularValoresContaTest, PricesDiscountsTaxesAndBalances)
{
    const ContaCase& c = GetParam();
    const ContaCalculada conta =
        CalcularValoresConta(c.ligacao, test::tarifasPadrao(), c.servicos, c.desconto, c.aliquotas);
    const ValoresConta& v = conta.valores;
    const ValoresConta& e = c.esperado;
    // Pairs each amount with its name so that a failure says which one is off; EXPECT_NEAR goes on
    // to the next, and one run shows all the wrong amounts.
    const struct {
        const char* coluna;
        double obtido, esperado;
    } valores[] = {{"agua", v.agua, e.agua},
                   {"esgoto", v.esgoto, e.esgoto},
                   {"servico", v.servico, e.servico},
                   {"credito", v.credito, e.credito},
                   {"devolucao", v.devolucao, e.devolucao},
                   {"saldo debito", v.saldoDebito, e.saldoDebito},
                   {"saldo credito", v.saldoCredito, e.saldoCredito},
                   {"ir", v.ir, e.ir},
                   {"csll", v.csll, e.csll},
                   {"pis", v.pis, e.pis},
                   {"cofins", v.cofins, e.cofins}};
    for (const auto& valor : valores)
        EXPECT_NEAR(valor.obtido, valor.esperado, 1e-9) << valor.coluna;
    // The billed consumption is compared exactly, and per category. It can be less than what was
    // measured: 31 m3 over 3 economies bills 20 + 10 = 30.
    EXPECT_EQ(conta.faturado.agua, c.faturado.agua);
    EXPECT_EQ(conta.faturado.esgoto, c.faturado.esgoto);
}

ValoresConta valores(double agua, double esgoto)
{
    ValoresConta v;
    v.agua = agua;
    v.esgoto = esgoto;
    return v;
}

// Works on its own copy of v and returns it, so an expected value can be written as a base with a
// few amounts changed, inside a single expression.
template <typename Ajuste> ValoresConta com(ValoresConta v, Ajuste ajuste)
{
    ajuste(v);
    return v;
}

ConsumoFaturado faturado(ConsumoPorCategoria agua, ConsumoPorCategoria esgoto)
{
    return {agua, esgoto};
}

const ConsumoFaturado kResidencial15 = faturado({15, 0, 0, 0, 0, 0}, {15, 0, 0, 0, 0, 0});
const ServicosLigacao kSemServicos{};
// In the order ir, csll, pis, cofins, in percent. On the base of 100.00 used below they yield
// 1.20, 1.00, 0.65 and 3.00.
const AliquotasImposto kAliquotas{1.2, 1.0, 0.65, 3.0};

// Desconto takes a percentage, a limit in m3 and a type. Type 2 applies to the whole charge: 10 %
// of 54.00 is 5.40. Type 1 applies only to what goes beyond the limit, where 21 is the first m3
// that counts, so 20 m3 get nothing. The lowercase "s" in the tax case shows that the flag is read
// without regard to case. Credits are used up to the amount of the bill and the rest goes to
// saldoCredito.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalcularValoresContaTest,
    ::testing::Values(
        ContaCase{"one economy", ligacao(), kSemServicos, {}, {}, valores(30, 24), kResidencial15},
        ContaCase{"no economies is one residential economy",
                  ligacao([](Ligacao& l) { l.economias = {}; }),
                  kSemServicos,
                  {},
                  {},
                  valores(30, 24),
                  kResidencial15},
        // 31 m3 over 3 economies: 10 each; residential priced for 2 economies of 10 m3, commercial for 1.
        ContaCase{"mixed economies",
                  ligacao([](Ligacao& l) { l.economias = {2, 1, 0, 0, 0, 0}, consumo(31)(l); }),
                  kSemServicos,
                  {},
                  {},
                  valores(80, 64),
                  faturado({20, 10, 0, 0, 0, 0}, {20, 10, 0, 0, 0, 0})},
        ContaCase{
            "large consumer priced as a whole",
            ligacao([](Ligacao& l) { l.categoria = 7, l.economias = {2, 1, 0, 0, 0, 0}, consumo(31)(l); }),
            kSemServicos,
            {},
            {},
            valores(300, 240),
            faturado({20, 10, 0, 0, 0, 0}, {20, 10, 0, 0, 0, 0})},
        ContaCase{"apportioned consumption is billed too",
                  ligacao([](Ligacao& l) {
                      // Adjusted and apportioned consumption are added before pricing: 10 + 5 = 15
                      // m3, hence the same bill as for one economy.
                      l.consumoAjustado = l.consumoAjustadoEsg = 10,
                      l.consumoRateado = l.consumoRateadoEsg = 5;
                  }),
                  kSemServicos,
                  {},
                  {},
                  valores(30, 24),
                  kResidencial15},
        ContaCase{"water only",
                  ligacao([](Ligacao& l) { l.natureza = 1; }),
                  kSemServicos,
                  {},
                  {},
                  valores(30, 0),
                  faturado({15, 0, 0, 0, 0, 0}, {})},
        ContaCase{"sewer only",
                  ligacao([](Ligacao& l) { l.natureza = 3; }),
                  kSemServicos,
                  {},
                  {},
                  valores(0, 24),
                  faturado({}, {15, 0, 0, 0, 0, 0})},
        ContaCase{"discount on the total",
                  ligacao(),
                  kSemServicos,
                  Desconto{10, 0, 2},
                  {},
                  com(valores(30, 24), [](ValoresConta& v) { v.devolucao = 5.4; }),
                  kResidencial15},
        // 25 m3 cost 60.00 + 48.00, 20 m3 cost 40.00 + 32.00: 10 % of 36.00.
        ContaCase{"discount on the excess",
                  ligacao(consumo(25)),
                  kSemServicos,
                  Desconto{10, 21, 1},
                  {},
                  com(valores(60, 48), [](ValoresConta& v) { v.devolucao = 3.6; }),
                  faturado({25, 0, 0, 0, 0, 0}, {25, 0, 0, 0, 0, 0})},
        ContaCase{"discount below its limit",
                  ligacao(consumo(20)),
                  kSemServicos,
                  Desconto{10, 21, 1},
                  {},
                  valores(40, 32),
                  faturado({20, 0, 0, 0, 0, 0}, {20, 0, 0, 0, 0, 0})},
        // Base 30.00 + 24.00 + 46.00 = 100.00.
        ContaCase{
            "withheld taxes",
            ligacao([](Ligacao& l) { l.flagCalculaImposto = "s"; }),
            ServicosLigacao{46, 0, {}},
            {},
            kAliquotas,
            com(valores(30, 24),
                [](ValoresConta& v) { v.servico = 46, v.ir = 1.2, v.csll = 1, v.pis = 0.65, v.cofins = 3; }),
            kResidencial15},
        ContaCase{"taxes without a rate row",
                  ligacao([](Ligacao& l) { l.flagCalculaImposto = "S"; }),
                  ServicosLigacao{46, 0, {}},
                  {},
                  {},
                  com(valores(30, 24), [](ValoresConta& v) { v.servico = 46; }),
                  kResidencial15},
        ContaCase{"taxes not asked",
                  ligacao(),
                  ServicosLigacao{46, 0, {}},
                  {},
                  kAliquotas,
                  com(valores(30, 24), [](ValoresConta& v) { v.servico = 46; }),
                  kResidencial15},
        ContaCase{"services and credits above the minimum",
                  ligacao(),
                  ServicosLigacao{10, 5, {}},
                  {},
                  {},
                  com(valores(30, 24), [](ValoresConta& v) { v.servico = 10, v.credito = 5; }),
                  kResidencial15},
        // No consumption: 36.00, the minimum. 50.00 of credits pay it all; 14.00 stay.
        ContaCase{"credits covering a bill below the minimum",
                  ligacao(consumo(0)),
                  ServicosLigacao{0, 50, {}},
                  {},
                  {},
                  com(valores(20, 16), [](ValoresConta& v) { v.credito = 36, v.saldoCredito = 14; }),
                  faturado({}, {})},
        // 36.00 - 10.00 = 26.00 is below the minimum of 36.00: it becomes the debit balance.
        ContaCase{"credits leaving a bill below the minimum",
                  ligacao(consumo(0)),
                  ServicosLigacao{0, 10, {}},
                  {},
                  {},
                  com(valores(20, 16), [](ValoresConta& v) { v.credito = 10, v.saldoDebito = 26; }),
                  faturado({}, {})}),
    test::NomeDoCaso());

// A pai equal to matricula makes the connection the parent of its set. The flags are the "S" and
// "N" texts that DeveCalcular reads.
Ligacao membro(int matricula, int pai, const char* calculada, const char* faturado, const char* calcula = "S")
{
    Ligacao l;
    l.matricula = matricula;
    l.matriculaPai = pai;
    l.flagCalculada = calculada;
    l.flagFaturado = faturado;
    l.flagCalculaConta = calcula;
    return l;
}

TEST(DeveCalcular, FollowsTheSetRuleOfTheParentCode)
{
    const Ligacao pai = membro(10, 10, "N", "S");
    const Ligacao filho = membro(11, 10, "N", "S");
    const Ligacao filhoJaCalculado = membro(12, 10, "S", "S");
    // Codes 1 and 4 treat the members independently: parent and children are calculated alike,
    // even one that already was.
    for (int codigo : {1, 4})
        for (const Ligacao* l : {&pai, &filho, &filhoJaCalculado})
            EXPECT_TRUE(DeveCalcular(codigo, *l)) << codigo;
    // Under codes 2 and 9 the bills belong to the children. The parent is refused, and so is a
    // child that has been calculated before.
    for (int codigo : {2, 9}) {
        EXPECT_FALSE(DeveCalcular(codigo, pai)) << codigo;
        EXPECT_TRUE(DeveCalcular(codigo, filho)) << codigo;
        EXPECT_FALSE(DeveCalcular(codigo, filhoJaCalculado)) << codigo;
    }
    // Under codes 3 and 8 the bill belongs to the parent, which must be marked as billed and not
    // yet calculated. The last two checks break one of these conditions each.
    for (int codigo : {3, 8}) {
        EXPECT_TRUE(DeveCalcular(codigo, pai)) << codigo;
        EXPECT_FALSE(DeveCalcular(codigo, filho)) << codigo;
        EXPECT_FALSE(DeveCalcular(codigo, membro(10, 10, "N", "N"))) << codigo;
        EXPECT_FALSE(DeveCalcular(codigo, membro(10, 10, "S", "S"))) << codigo;
    }
    // A flagCalculaConta other than "S" overrules the code: without it, code 1 would accept this
    // connection.
    EXPECT_FALSE(DeveCalcular(1, membro(1, 0, "N", "S", "N")));
}

} // namespace
} // namespace tarvelo::billing
