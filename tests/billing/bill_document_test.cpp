/*
 * Checks what a printed bill shows: the list of charges, the tariff table, and the assembled data
 * with barcode, messages and history. LinhasConta and MontarQuadroTarifario are tested alone
 * first, and MontarDadosConta then with a full connection and its source data. The helpers build
 * one tariff and one connection, and the tests change single fields. Amounts in l.valores are set
 * by hand, so nothing here depends on the bill calculation having run.
 */
#include "core/billing/bill_document.h"

#include <gtest/gtest.h>

namespace tarvelo::billing {
namespace {

const QLocale kC = QLocale::c();

TEST(LinhasConta, ListsChargesThenDeductionsWithTheirPositiveAmounts)
{
    ValoresConta v;
    v.agua = 30.0, v.esgoto = 24.0, v.devolucao = 5.40;
    const auto linhas = LinhasConta(v, {});
    EXPECT_EQ(linhas[0].texto, "ÁGUA");
    EXPECT_DOUBLE_EQ(linhas[0].valor, 30.0);
    EXPECT_EQ(linhas[1].texto, "ESGOTO");
    EXPECT_EQ(linhas[2].texto, "REDUÇÃO");
    EXPECT_DOUBLE_EQ(linhas[2].valor, 5.40);
    // The result has a fixed number of lines. Those not needed stay empty with amount 0, so the
    // used ones are found from the top without gaps.
    for (std::size_t i = 3; i < linhas.size(); ++i)
        EXPECT_TRUE(linhas[i].texto.isEmpty() && linhas[i].valor == 0.0) << i;
    // The deduction is stored and listed as a positive amount and subtracted only here: 30.00 +
    // 24.00 - 5.40 = 48.60.
    EXPECT_NEAR(v.liquido(), 48.60, 1e-9);
}

// An amount of zero takes no line, which is why the credit follows the water directly. The four
// taxes share one line: 0.60 + 0.50 + 0.33 + 1.50 = 2.93.
TEST(LinhasConta, SumsTheFourTaxesAndListsServicesOnlyWhenTheBillHasThem)
{
    ValoresConta v;
    v.agua = 50.0, v.credito = 3.0, v.ir = 0.60, v.csll = 0.50, v.pis = 0.33, v.cofins = 1.50;
    const std::vector<ServicoCobrado> servicos = {{"RELIGAÇÃO", 12.0}};
    auto linhas = LinhasConta(v, servicos);
    EXPECT_EQ(linhas[1].texto, "CRÉDITO");
    EXPECT_EQ(linhas[2].texto, "RETENÇÃO DE IMPOSTOS");
    EXPECT_NEAR(linhas[2].valor, 2.93, 1e-9);
    EXPECT_TRUE(linhas[3].texto.isEmpty()) << "no service total, no service line";
    v.servico = 12.0;
    linhas = LinhasConta(v, servicos);
    EXPECT_EQ(linhas[3].texto, "RELIGAÇÃO");
    EXPECT_DOUBLE_EQ(linhas[3].valor, 12.0);
}

// Two charges and twelve services need 14 lines. Services 1 to 6 fill indexes 2 to 7, and the last
// six are added up at index 8 as 57.00, so the printed lines still add up to the bill.
TEST(LinhasConta, FoldsTheNinthLineAndBeyondIntoServicosDiversos)
{
    ValoresConta v;
    v.agua = 30.0, v.esgoto = 24.0;
    std::vector<ServicoCobrado> servicos;
    for (int i = 1; i <= 12; ++i) {
        servicos.push_back({QStringLiteral("SERVIÇO %1").arg(i), i * 1.0});
        v.servico += i;
    }
    const auto linhas = LinhasConta(v, servicos);
    EXPECT_EQ(linhas[7].texto, "SERVIÇO 6");
    EXPECT_EQ(linhas[8].texto, "SERVIÇOS DIVERSOS");
    EXPECT_DOUBLE_EQ(linhas[8].valor, 7 + 8 + 9 + 10 + 11 + 12);
}

// Residential tariff from 1 January 2007 and, where asked, an older version from 2006.
TarifasVigentes tarifas(const QDate& novaVersao = QDate(2007, 1, 1))
{
    TarifasVigentes t;
    const QDate antiga(2006, 1, 1);
    for (int categoria : {1, 8}) {
        t.adicionar(categoria, {novaVersao, 0, 10, 20, 16, 1});
        t.adicionar(categoria, {novaVersao, 11, 20, 2, 1.6, 2});
        t.adicionar(categoria, {novaVersao, 21, 999999, 4, 3.2, 3});
        if (novaVersao != QDate(2007, 1, 1)) {
            t.adicionar(categoria, {antiga, 0, 10, 10, 8, 1});
            t.adicionar(categoria, {antiga, 11, 20, 1, 0.8, 2});
            t.adicionar(categoria, {antiga, 21, 999999, 3, 2.4, 3});
        }
    }
    t.adicionar(2, {QDate(2007, 1, 1), 0, 10, 40, 32, 1});
    t.adicionar(2, {QDate(2007, 1, 1), 11, 99999, 5, 4, 2});
    return t;
}

// Sets water and sewer to the same consumption and leaves 30 days between the readings, which the
// proration below relies on.
Ligacao residencial(qint64 consumo, Economias economias = {1, 0, 0, 0, 0, 0})
{
    Ligacao l;
    l.matricula = 12345;
    l.categoria = 1;
    l.natureza = 2;
    l.economias = economias;
    l.consumoAjustado = l.consumoAjustadoEsg = consumo;
    l.diasConsumo = 30;
    l.dataLeituraAnterior = QDate(2007, 4, 20);
    l.dataLeitura = QDateTime(QDate(2007, 5, 20), QTime(10, 30), Qt::UTC);
    l.referencia = QDate(2007, 5, 1);
    l.dataVencimento = QDate(2007, 6, 20);
    return l;
}

struct Linha {
    const char* faixa;
    const char* consumo;
    std::optional<double> tarifa;
    std::optional<double> valor;
};

// Rows past the expected ones must be empty, so a tier shown by mistake fails the test.
void esperarLinhas(const QuadroTarifario& q, const std::vector<Linha>& esperadas)
{
    for (std::size_t i = 0; i < q.linhas.size(); ++i) {
        const LinhaQuadro& l = q.linhas[i];
        if (i >= esperadas.size()) {
            EXPECT_TRUE(l.faixa.isEmpty() && l.consumo.isEmpty() && !l.tarifa && !l.valor) << "row " << i + 1;
            continue;
        }
        EXPECT_EQ(l.faixa, QString::fromUtf8(esperadas[i].faixa)) << "row " << i + 1;
        EXPECT_EQ(l.consumo, QString::fromUtf8(esperadas[i].consumo)) << "row " << i + 1;
        // Has to come before the two lines that read the optionals. ASSERT_TRUE leaves only this
        // helper; the test that called it goes on.
        ASSERT_TRUE(l.tarifa && l.valor) << "row " << i + 1;
        EXPECT_NEAR(*l.tarifa, *esperadas[i].tarifa, 1e-9) << "row " << i + 1;
        EXPECT_NEAR(*l.valor, *esperadas[i].valor, 1e-9) << "row " << i + 1;
    }
}

TEST(QuadroTarifario, OneCategoryShowsTheTiersReachedUpToTheTopOne)
{
    const QuadroTarifario q = MontarQuadroTarifario(residencial(25), tarifas(), kC);
    EXPECT_EQ(q.titulos, (std::array<QString, 4>{"FAIXA", "CONSUMO", "TARIFA", "VALOR"}));
    esperarLinhas(q, {{"MÍNIMO", "10", 20.0, 20.0}, {"11-20", "10", 2.0, 20.0}, {">=21", "5", 4.0, 20.0}});
}

// The rate column is multiplied by the economies while the amount isn't worked out from it: 5 m3
// each are 15 m3, shown at 3 x 2.00 = 6.00, but costing 15 x 2.00 = 30.00.
TEST(QuadroTarifario, ShowsTiersForAllEconomiesAndLeavesOutTiersNotReached)
{
    // 45 m3 over 3 economies: 15 each.
    esperarLinhas(MontarQuadroTarifario(residencial(45, {3, 0, 0, 0, 0, 0}), tarifas(), kC),
                  {{"MÍNIMO", "30", 60.0, 60.0}, {"11-20", "15", 6.0, 30.0}});
}

// With natureza 3 both consumption and rates come from the sewer side; the water consumption of 0
// would leave the table without its second row. 30 m3 over 2 economies are 15 each, so the minimum
// is 2 x 16.00 = 32.00.
TEST(QuadroTarifario, SewerOnlyShowsSewerRatesAndTheSingleCategoryIsPricedByItsOwnTariff)
{
    Ligacao l = residencial(15, {0, 0, 0, 0, 0, 2});
    l.natureza = 3;
    l.consumoAjustado = 0;
    l.consumoAjustadoEsg = 30;
    esperarLinhas(MontarQuadroTarifario(l, tarifas(), kC),
                  {{"MÍNIMO", "20", 32.0, 32.0}, {"11-20", "10", 3.2, 16.0}});
}

TEST(QuadroTarifario, ProratesATierBetweenTheTwoVersionsThatApply)
{
    // New version 10 days before the reading. The older rate shows only when
    // the previous reading is before that older version's own start.
    Ligacao l = residencial(15);
    esperarLinhas(MontarQuadroTarifario(l, tarifas(QDate(2007, 5, 10)), kC),
                  {{"MÍNIMO", "10", 20.0, 20.0}, {"11-20", "5", 2.0, 10.0}});
    // This date is before 1 January 2006, so the older version now takes part. Each share is
    // rounded to cents before adding: 6.67 + 6.67 = 13.34, where rounding the sum of 13.333 would
    // give 13.33. The rate column still shows the current rate.
    l.dataLeituraAnterior = QDate(2005, 12, 20);
    // Current 10 days, previous 30 - 10 = 20: 20.00 x 10/30 + 10.00 x 20/30; 10.00 x 10/30 + 5.00 x 20/30.
    esperarLinhas(MontarQuadroTarifario(l, tarifas(QDate(2007, 5, 10)), kC),
                  {{"MÍNIMO", "10", 20.0, 6.67 + 6.67}, {"11-20", "5", 2.0, 3.33 + 3.33}});
}

TEST(QuadroTarifario, MixedEconomiesShowEachCategoryCharge)
{
    Ligacao l = residencial(31, {2, 1, 0, 0, 0, 0});
    // The table by category reads the billed consumption, not the 31 m3 of the connection. Water
    // and sewer differ widely here, so a table built from the sewer values would not match.
    l.faturado.agua = {2000, 1000, 0, 0, 0, 0};
    l.faturado.esgoto = {20, 10, 0, 0, 0, 0};
    const QuadroTarifario q = MontarQuadroTarifario(l, tarifas(), kC);
    EXPECT_EQ(q.titulos, (std::array<QString, 4>{"Categoria", "Consumo", "", "Valor"}));
    // Residential: 2 economies of 1000 m3: 2 x (20 + 10 x 2 + 980 x 4); commercial 40 + 990 x 5.
    esperarLinhas(q, {{"Res", "2,000", 0.0, 7920.0}, {"Com", "1,000", 0.0, 4990.0}});
    EXPECT_EQ(
        MontarQuadroTarifario(l, tarifas(), QLocale(QLocale::Portuguese, QLocale::Brazil)).linhas[0].consumo,
        "2.000");

    l.categoria = 7; // a large consumer is never shown by category
    EXPECT_EQ(MontarQuadroTarifario(l, tarifas(), kC).titulos[0], "FAIXA");
}

FonteDadosConta fonte()
{
    FonteDadosConta f;
    f.natureza = "826";
    f.empresa = "0122";
    return f;
}

// 20.00 + 16.00 - 36.00 = 0, so there is nothing to pay. The three messages have fixed places: the
// reason, the debit balance and the credit balance. The delivery address is kept although bank
// data for automatic debit is present.
TEST(MontarDadosConta, AZeroBillHasNoBarcodeAndSaysWhy)
{
    Ligacao l = residencial(0);
    l.codigoBanco = 1, l.agencia = 1234;
    l.entregaAlternativa = "RUA B, 10";
    l.valores.agua = 20.0, l.valores.esgoto = 16.0;
    l.valores.credito = 36.0, l.valores.saldoCredito = 1234.5;
    const DadosConta d = MontarDadosConta(l, tarifas(), fonte(), kC);
    EXPECT_TRUE(d.codigo.barra.isEmpty());
    EXPECT_TRUE(d.codigo.linhaDigitavel.isEmpty());
    EXPECT_EQ(d.mensagensBarra[0], "Conta com valor zero. Devido a crédito.");
    EXPECT_EQ(d.mensagensBarra[1], "");
    EXPECT_EQ(d.mensagensBarra[2], "Saldo crédito de 1,234.50");
    EXPECT_EQ(d.entregaAlternativa, "RUA B, 10");

    // Clears the credit as well, so the bill is zero without one and the reason loses its second
    // sentence. The debit balance is only announced and doesn't count toward the total.
    l.valores = {};
    l.valores.saldoDebito = 12.0;
    const DadosConta semCredito =
        MontarDadosConta(l, tarifas(), fonte(), QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(semCredito.mensagensBarra[0], "Conta com valor zero.");
    EXPECT_EQ(semCredito.mensagensBarra[1], "Saldo devedor de 12,00");
}

// Without a delivery address its field carries the automatic debit text. The total of 123.45, the
// connection number and the dates together determine the barcode expected here.
TEST(MontarDadosConta, ABillToPayHasItsBarcodeAndTheAutomaticDebitText)
{
    Ligacao l = residencial(15);
    l.codigoBanco = 1, l.agencia = 1234;
    l.valores.agua = 100.0, l.valores.esgoto = 23.45;
    const DadosConta d = MontarDadosConta(l, tarifas(), fonte(), kC);
    EXPECT_EQ(d.entregaAlternativa, "Débito Automático - Banco: 1 - Agência: 1234");
    EXPECT_EQ(d.codigo.barra, "82680000001234501220180123450520072006200790");
    EXPECT_TRUE(d.mensagensBarra[0].isEmpty());
    EXPECT_NEAR(d.valorTotal, 123.45, 1e-9);
}

// The group's messages come in only when the connection's first message is blank, and then replace
// all three: SEGUNDA is lost although it isn't blank. Once the first has text, the connection's
// own three are used, with no mixing.
TEST(MontarDadosConta, TakesTheGroupMessagesWhenTheConnectionHasNone)
{
    Ligacao l = residencial(15);
    l.mensagem1 = "  ";
    l.mensagem2 = "SEGUNDA";
    FonteDadosConta f = fonte();
    EXPECT_EQ(MontarDadosConta(l, tarifas(), f, kC).mensagens, (std::array<QString, 3>{"  ", "SEGUNDA", ""}));
    f.mensagens = MensagensGrupo{{"UM", "DOIS", "TRÊS"}};
    EXPECT_EQ(MontarDadosConta(l, tarifas(), f, kC).mensagens,
              (std::array<QString, 3>{"UM", "DOIS", "TRÊS"}));
    l.mensagem1 = "PRÓPRIA";
    EXPECT_EQ(MontarDadosConta(l, tarifas(), f, kC).mensagens,
              (std::array<QString, 3>{"PRÓPRIA", "SEGUNDA", ""}));
}

// Entry number n goes to index n - 1, so number 3 is read at index 2, and number 7 must not turn
// up in a later slot. Consumption is 22 rather than 15 because natureza 3 takes the sewer value.
TEST(MontarDadosConta, FillsHistorySlotsByTheirNumberAndShowsTheSewerConsumptionOfSewerOnly)
{
    Ligacao l = residencial(15);
    l.natureza = 3;
    l.consumoAjustadoEsg = 22;
    FonteDadosConta f = fonte();
    f.historico = {{1, QDate(2007, 4, 1), 14, "71"},
                   {2, QDate(2007, 3, 1), 13, "71"},
                   {3, QDate(2007, 2, 1), 12, "10"},
                   {7, QDate(2006, 10, 1), 9, "71"}};
    f.ocorrencia = Ocorrencia{"VAZAMENTO", "6", "S"};
    const DadosConta d = MontarDadosConta(l, tarifas(), f, kC);
    EXPECT_EQ(d.historico[2]->consumo, 12);
    for (int slot = 3; slot < kMesesHistorico; ++slot)
        EXPECT_FALSE(d.historico[slot].has_value()) << slot + 1;
    EXPECT_EQ(d.consumo, 22);
    EXPECT_EQ(d.descNatureza, "E");
    EXPECT_EQ(d.descOcorrencia, "VAZAMENTO");
    // The description of the occurrence is printed only when its mensagem flag allows it; with "N"
    // it stays empty.
    f.ocorrencia->mensagem = "N";
    EXPECT_EQ(MontarDadosConta(l, tarifas(), f, kC).descOcorrencia, "");
}

} // namespace
} // namespace tarvelo::billing
