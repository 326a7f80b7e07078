/*
 * Runs the billing engine against a small test database and checks what it writes. A test inserts
 * connections of group 1, route 1 with inserir, changes group tables where needed, calls the
 * engine, then reads back the connection's row in descarga and its bill in report_conta. The
 * expected amounts follow from the standard tariffs laid in by the set-up, so a change to those
 * tariffs moves the figures here. Connections can stand alone or form a parent-and-children set,
 * whose ident selects how consumption and bills are shared out.
 */
#include "billing_fixture.h"
#include "core/billing/billing_engine.h"
#include "core/billing/billing_error.h"
#include "core/data/sql_query.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace tarvelo::billing {
namespace {

// Adds the standard tariffs and short column readers to the database fixture. The readers have a
// parameter named coluna that hides the inherited method, hence the this->coluna calls.
class CalcularContaTest : public test::BillingDatabaseTest {
protected:
    void SetUp() override
    {
        test::BillingDatabaseTest::SetUp();
        // A skip raised in the base set-up returns from that function alone, so without this check
        // the tariffs would be written with no database prepared.
        if (IsSkipped())
            return;
        tarifasPadrao();
        // The default locale is process-wide; fixing it to C keeps a decimal point in text
        // formatted through it, whatever the machine's settings.
        QLocale::setDefault(QLocale::c());
    }

    double valor(const char* coluna, int matricula)
    {
        // A null column converts to 0.0 here, so an expected zero does not tell a written zero
        // from a null. Tests that need the difference call isNull on the variant.
        return this->coluna(QString::fromLatin1(coluna), matricula).toDouble();
    }
    QString texto(const char* coluna, int matricula, const char* tabela = "descarga")
    {
        return this->coluna(QString::fromLatin1(coluna), matricula, QString::fromLatin1(tabela)).toString();
    }
    QVariant relatorio(const char* coluna, int matricula = 1)
    {
        return this->coluna(QString::fromLatin1(coluna), matricula, QStringLiteral("report_conta"));
    }
    // Counts the whole table, so it also catches a bill written for the wrong connection.
    int relatorios() { return scalar("select count(*) from report_conta").toInt(); }
    bool recalcular(int matricula)
    {
        // A new engine for each call: tariffs kept by an earlier one cannot influence the result.
        // Tests about reuse build their own engine instead.
        BillingEngine engine(db());
        return engine.RecalcularLigacao(matricula, 1, 1);
    }
};

TEST_F(CalcularContaTest, ABilledConnectionIsCalculatedEmittedAndConcluded)
{
    inserir({});
    ASSERT_TRUE(recalcular(1));
    // The default 15 m3 reach two residential tiers: water 20.00 flat + 5 x 2.00 = 30.00, sewage
    // 16.00 flat + 5 x 1.60 = 24.00.
    EXPECT_DOUBLE_EQ(valor("dg_valor_agua", 1), 30.0);
    EXPECT_DOUBLE_EQ(valor("dg_valor_esgoto", 1), 24.0);
    EXPECT_EQ(valor("dg_consumo_faturado_res", 1), 15);
    EXPECT_EQ(valor("dg_consumo_faturado_esg_res", 1), 15);
    EXPECT_EQ(valor("dg_consumo_faturado_com", 1), 0);
    EXPECT_EQ(valor("dg_status", 1), 5);
    EXPECT_EQ(texto("dg_flag_calculada", 1), "S");
    EXPECT_EQ(texto("dg_flag_emitida", 1), "O");

    ASSERT_EQ(relatorios(), 1);
    EXPECT_EQ(relatorio("rc_servico1").toString(), "ÁGUA");
    EXPECT_DOUBLE_EQ(relatorio("rc_valor2").toDouble(), 24.0);
    // Water and sewage take the first two slots; with no discount, credit, tax or service the
    // third stays null.
    EXPECT_TRUE(relatorio("rc_valor3").isNull());
    EXPECT_DOUBLE_EQ(relatorio("rc_valor_total").toDouble(), 54.0);
    EXPECT_EQ(relatorio("rc_barra").toString().size(), 44);
    EXPECT_EQ(relatorio("rc_controle_barra").toString().size(), 51);
    // The eleven digits after the first four carry the total in cents: 54.00 becomes 00000005400.
    EXPECT_EQ(relatorio("rc_barra").toString().mid(4, 11), "00000005400");
    EXPECT_EQ(relatorio("rc_desc_natureza_ligacao").toString(), "A/E");
    EXPECT_EQ(relatorio("rc_consumo").toInt(), 15);
    // The flat tier is printed by name and the next by its range; 15 m3 do not reach the tier from
    // 21 up, so its slot is null.
    EXPECT_EQ(relatorio("rc_tarif_faixa_1").toString(), "MÍNIMO");
    EXPECT_EQ(relatorio("rc_tarif_faixa_2").toString(), "11-20");
    EXPECT_TRUE(relatorio("rc_tarif_valor_3").isNull());
    EXPECT_EQ(relatorio("rc_mensagem1").toString(), "MENSAGEM DA LIGACAO");
    EXPECT_EQ(relatorio("rc_nome").toString(), "CLIENTE");
    EXPECT_EQ(relatorio("rc_leitura_ajustada").toInt(), 1015);
    EXPECT_EQ(relatorio("rc_entrega_alternativa").toString(), "ENTREGA");
}

TEST_F(CalcularContaTest, ConnectionsNotBilledOrNotEmittingAreConcludedWithoutBillData)
{
    test::NovaLigacao naoFaturada;
    naoFaturada.faturado = "N";
    inserir(naoFaturada);
    test::NovaLigacao naoEmite;
    naoEmite.matricula = 2, naoEmite.emiteConta = "N";
    inserir(naoEmite);
    test::NovaLigacao emiteMinusculo;
    // A lower-case "s" must count as yes, so connection 3 gives the single bill expected below.
    emiteMinusculo.matricula = 3, emiteMinusculo.emiteConta = "s";
    inserir(emiteMinusculo);
    for (int m : {1, 2, 3})
        recalcular(m);

    // Not billed is different from not calculated: the water is still priced at 30.00, while both
    // flags stay "N" and no bill row is written.
    EXPECT_DOUBLE_EQ(valor("dg_valor_agua", 1), 30.0);
    EXPECT_EQ(texto("dg_flag_calculada", 1), "N");
    EXPECT_EQ(texto("dg_flag_emitida", 1), "N");
    EXPECT_EQ(texto("dg_flag_calculada", 2), "S");
    EXPECT_EQ(texto("dg_flag_emitida", 2), "N");
    EXPECT_EQ(texto("dg_flag_emitida", 3), "O");
    for (int m : {1, 2, 3})
        EXPECT_EQ(valor("dg_status", m), 5) << m;
    EXPECT_EQ(relatorios(), 1);
}

TEST_F(CalcularContaTest, AConnectionNotToCalculateIsZeroedAndNotBilled)
{
    test::NovaLigacao l;
    l.calculaConta = "N";
    inserir(l);
    // Stale non-zero values are planted first; otherwise the zeros expected below could come from
    // columns the engine had not touched.
    exec("update descarga set dg_valor_agua = 99, dg_consumo_faturado_res = 9");
    recalcular(1);
    EXPECT_DOUBLE_EQ(valor("dg_valor_agua", 1), 0.0);
    EXPECT_EQ(valor("dg_consumo_faturado_res", 1), 0);
    EXPECT_EQ(valor("dg_status", 1), 5);
    for (const char* f : {"dg_flag_calculada", "dg_flag_emitida", "dg_flag_faturado"})
        EXPECT_EQ(texto(f, 1), "N") << f;
    EXPECT_EQ(relatorios(), 0);
}

// Builds a member of a set. The parent is the member whose pai is its own number, as in membro(10,
// 10, 3); ident must be the same across the set in these tests.
test::NovaLigacao membro(int matricula, int pai, int ident)
{
    test::NovaLigacao l;
    l.matricula = matricula, l.pai = pai, l.ident = ident;
    return l;
}

TEST_F(CalcularContaTest, ASummingSetBillsItsParentWithTheChildrensConsumption)
{
    inserir(membro(10, 10, 3));
    inserir(membro(11, 10, 3));
    inserir(membro(12, 10, 3));
    // Asking for a child calculates the whole set, and the bill goes to the parent.
    ASSERT_TRUE(recalcular(11));
    // The children's 15 + 15 make the 30 m3. The parent's own 15 are not added: 45 m3 would cost
    // 20 + 20 + 25 x 4 = 140.00 instead of 80.00.
    EXPECT_DOUBLE_EQ(valor("dg_valor_agua", 10), 20.0 + 10 * 2.0 + 10 * 4.0); // 30 m3
    for (int filho : {11, 12}) {
        EXPECT_DOUBLE_EQ(valor("dg_valor_agua", filho), 0.0);
        EXPECT_EQ(texto("dg_flag_faturado", filho), "N");
        EXPECT_EQ(valor("dg_status", filho), 5);
    }
    EXPECT_EQ(relatorios(), 1);
}

TEST_F(CalcularContaTest, ASummingSetWhoseParentIsNotBilledIsZeroedWhole)
{
    test::NovaLigacao pai = membro(10, 10, 3);
    // In a summing set this flag on the parent zeroes the amounts of parent and child, whereas a
    // connection standing alone keeps its calculated price.
    pai.faturado = "N";
    inserir(pai);
    inserir(membro(11, 10, 3));
    recalcular(10);
    for (int m : {10, 11}) {
        EXPECT_EQ(valor("dg_status", m), 5) << m;
        EXPECT_DOUBLE_EQ(valor("dg_valor_agua", m), 0.0) << m;
    }
    EXPECT_EQ(relatorios(), 0);
}

TEST_F(CalcularContaTest, ASharingSetBillsTheChildrenNotYetCalculated)
{
    test::NovaLigacao pai = membro(10, 10, 2);
    // The parent's 30 m3 over 2 units give a quota of 15 m3, priced 20 + 5 x 2 = 30.00. The parent
    // itself ends at zero and gets no bill.
    pai.economias = {2, 0, 0, 0, 0, 0}, pai.ajustado = 30;
    inserir(pai);
    inserir(membro(11, 10, 2));
    test::NovaLigacao calculado = membro(12, 10, 2);
    calculado.calculada = "S";
    inserir(calculado);
    recalcular(10);
    EXPECT_DOUBLE_EQ(valor("dg_valor_agua", 10), 0.0);
    EXPECT_DOUBLE_EQ(valor("dg_valor_agua", 11), 30.0); // the quota of 15 m3
    EXPECT_EQ(texto("dg_flag_faturado", 12), "N");      // already calculated: zeroed
    EXPECT_EQ(relatorios(), 1);
}

TEST_F(CalcularContaTest, RecalculatingEachMemberOfASharingSetInTurnKeepsTheChildrensBills)
{
    // The return's office calculation asks for every connection it found at 1.
    test::NovaLigacao pai = membro(10, 10, 9);
    pai.economias = {2, 0, 0, 0, 0, 0}, pai.ajustado = 40;
    inserir(pai);
    inserir(membro(11, 10, 9));
    inserir(membro(12, 10, 9));
    BillingEngine engine(db());
    EXPECT_TRUE(engine.RecalcularLigacao(10, 1, 1));
    // The call for the parent has already billed the children, so later calls must refuse.
    // Calculating the set again could zero children marked as calculated, as happens to connection
    // 12 in the test above.
    EXPECT_FALSE(engine.RecalcularLigacao(11, 1, 1));
    EXPECT_FALSE(engine.RecalcularLigacao(12, 1, 1));
    // (40 - 30) / 2 = 5 apportioned to each child of 15 m3: 20 m3, 40.00 of water.
    for (int filho : {11, 12}) {
        EXPECT_DOUBLE_EQ(valor("dg_valor_agua", filho), 40.0) << filho;
        EXPECT_EQ(texto("dg_flag_faturado", filho), "S") << filho;
    }
    EXPECT_EQ(relatorios(), 2);
}

TEST_F(CalcularContaTest, MembersWhoseCodesAreNotDescribedAreLeftAlone)
{
    test::NovaLigacao l;
    // A category without a description drops the connection from its set. With no member left
    // there is no code to choose a rule by, and the error reports 0.
    l.categoria = 99;
    inserir(l);
    test::NovaLigacao pai = membro(10, 10, 4);
    inserir(pai);
    test::NovaLigacao filho = membro(11, 10, 4);
    filho.natureza = 9;
    inserir(filho);

    BillingEngine engine(db());
    try {
        engine.CalcularConta(1, 1, 1);
        ADD_FAILURE() << "a connection with no described member has no code";
    } catch (const ErroFuncao& e) {
        EXPECT_EQ(e.text(), QStringLiteral("ERRO FUNÇÃO: CalcularConta - VALOR: 0"));
    }
    // The child's natureza has no description, so asking for it still concludes the parent but
    // leaves the child's row as it was.
    engine.CalcularConta(11, 1, 1);
    EXPECT_EQ(valor("dg_status", 10), 5);
    EXPECT_EQ(valor("dg_status", 11), 1);
    // Reads the variant directly, since valor would turn the expected null into 0.
    EXPECT_TRUE(coluna("dg_valor_agua", 11).isNull());
}

TEST_F(CalcularContaTest, ACodeWithoutABillingRuleRaisesAndWritesNothing)
{
    inserir(membro(10, 10, 5));
    BillingEngine engine(db());
    try {
        engine.CalcularConta(10, 1, 1);
        ADD_FAILURE();
    } catch (const ErroFuncao& e) {
        EXPECT_EQ(e.text(), QStringLiteral("ERRO FUNÇÃO: CalcularConta - VALOR: 5"));
    }
    EXPECT_EQ(valor("dg_status", 10), 1);
}

TEST_F(CalcularContaTest, ASetNotReadyIsNeitherApportionedNorCalculated)
{
    inserir(membro(10, 10, 3));
    test::NovaLigacao emCritica = membro(11, 10, 3);
    emCritica.status = 4;
    inserir(emCritica);
    EXPECT_FALSE(recalcular(10));
    // The unready child stops the set before any apportioning, so the parent's consumption is
    // still the inserted 15 and a later call starts from unaltered figures.
    EXPECT_EQ(valor("dg_consumo_ajustado", 10), 15);
    EXPECT_EQ(valor("dg_status", 10), 1);
}

TEST_F(CalcularContaTest, TakesDiscountTaxesServicesAndCreditsFromTheGroupTables)
{
    test::NovaLigacao l;
    l.desconto = 32, l.calculaImposto = "S";
    inserir(l);
    // Both rows share code 32 and differ in group; taking group 2's 50 % would show at once in the
    // 5.40 expected below.
    exec("insert into descontos (de_grupo, de_codigo, de_percentual, de_limite_inicial, de_tipo_desconto) "
         "values (1, 32, 10, 0, 2), (2, 32, 50, 0, 2)");
    // The rates in force on the reading date (20 May 2007).
    exec("insert into impostos (ip_grupo, ip_referencia, ip_data_inicial, ip_ir, ip_csll, ip_pis, ip_cofins) "
         "values "
         "(1, '2007-05-01 00:00:00', '2007-01-01 00:00:00', 1, 1, 1, 1), "
         "(1, '2007-05-01 00:00:00', '2007-05-20 00:00:00', 1.2, 1, 0.65, 3), "
         "(1, '2007-05-01 00:00:00', '2007-05-21 00:00:00', 9, 9, 9, 9)");
    servico(1, 1, "RELIGAÇÃO", 50.0, "N");
    // A null credit mark counts as a charge, so the services total 50.00 + 1.40, while the one
    // marked "S" goes to the credit.
    servico(1, 2, "VISTORIA", 1.40, QString());
    servico(1, 3, "DEVOLUÇÃO", 6.0, "S");
    recalcular(1);
    // Discount 10 % of 54.00; base 54.00 + 51.40 - 6.00 - 5.40 = 94.00.
    EXPECT_DOUBLE_EQ(valor("dg_valor_devolucao", 1), 5.40);
    EXPECT_DOUBLE_EQ(valor("dg_valor_servico", 1), 51.40);
    EXPECT_DOUBLE_EQ(valor("dg_valor_credito", 1), 6.0);
    // The row starting on the reading date itself applies, not the one from the day after. On the
    // base of 94.00, 1.2 % is 1.128, rounded to 1.13, and 0.65 % is 0.611, rounded to 0.61.
    EXPECT_DOUBLE_EQ(valor("dg_valor_ir", 1), 1.13);
    EXPECT_DOUBLE_EQ(valor("dg_valor_csll", 1), 0.94);
    EXPECT_DOUBLE_EQ(valor("dg_valor_pis", 1), 0.61);
    EXPECT_DOUBLE_EQ(valor("dg_valor_cofins", 1), 2.82);
    EXPECT_EQ(relatorio("rc_servico3").toString(), "REDUÇÃO");
    EXPECT_EQ(relatorio("rc_servico4").toString(), "CRÉDITO");
    EXPECT_EQ(relatorio("rc_servico5").toString(), "RETENÇÃO DE IMPOSTOS");
    EXPECT_EQ(relatorio("rc_servico6").toString(), "RELIGAÇÃO");
    EXPECT_EQ(relatorio("rc_servico7").toString(), "VISTORIA");
    // Service lines follow the reduction, credit and tax lines. The credited service gets no line
    // of its own, being already inside "CRÉDITO", so the eighth slot is empty.
    EXPECT_EQ(relatorio("rc_servico8").toString(), "");
}

TEST_F(CalcularContaTest, AZeroBillCarriesItsTextsInsteadOfABarcode)
{
    test::NovaLigacao l;
    l.ajustado = 0, l.bancoDebito = 1, l.agenciaDebito = 1234;
    inserir(l);
    servico(1, 1, "CRÉDITO ANTERIOR", 50.0, "S");
    recalcular(1);
    // Zero consumption still pays the flat tier, 20.00 + 16.00 = 36.00. The credit of 50.00 is
    // used up to that amount and the other 14.00 remain as balance.
    EXPECT_DOUBLE_EQ(valor("dg_valor_credito", 1), 36.0);
    EXPECT_DOUBLE_EQ(valor("dg_valor_saldo_credito", 1), 14.0);
    EXPECT_EQ(relatorio("rc_barra").toString(), "");
    EXPECT_EQ(relatorio("rc_mensagem_barra1").toString(), "Conta com valor zero. Devido a crédito.");
    EXPECT_EQ(relatorio("rc_mensagem_barra3").toString(), "Saldo crédito de 14.00");
    EXPECT_EQ(relatorio("rc_entrega_alternativa").toString(), "ENTREGA");
}

// The return reads a route at once and writes its bill documents together:
// the same rows as reading and writing connection by connection.
TEST_F(CalcularContaTest, ARouteCalculatedInBulkLeavesTheSameRowsAsOneByOne)
{
    const auto calcular = [this](bool emBloco) {
        // Both passes start from emptied tables, so rows of the first cannot pass for results of
        // the second.
        for (const char* tabela : {"carga", "descarga", "report_conta"})
            exec(QStringLiteral("delete from %1").arg(QLatin1String(tabela)));
        inserir({});
        test::NovaLigacao pai = membro(10, 10, 9);
        pai.economias = {2, 0, 0, 0, 0, 0}, pai.ajustado = 40;
        inserir(pai);
        inserir(membro(11, 10, 9));
        inserir(membro(12, 10, 9));
        test::NovaLigacao outra;
        outra.matricula = 20;
        inserir(outra);
        BillingEngine engine(db());
        if (emBloco)
            engine.LerRota(1, 1);
        for (int matricula : {1, 10, 11, 12, 20})
            engine.RecalcularLigacao(matricula, 1, 1);
        // Must come before the rows are read back, because a route read in bulk has its bill
        // documents written here.
        if (emBloco)
            engine.GravarRota();
        QStringList linhas;
        // Ordering by connection makes the comparison independent of the order in which rows were
        // written.
        for (const char* sql : {"select * from descarga order by dg_matricula",
                                "select * from report_conta order by rc_matricula"}) {
            data::SqlQuery q(db(), QString::fromLatin1(sql));
            q.exec();
            while (q.next()) {
                QStringList valores;
                for (int c = 0; c < q.record().count(); ++c)
                    valores << q.value(c).toString();
                linhas << valores.join(QLatin1Char('|'));
            }
        }
        return linhas;
    };
    const QStringList umAUm = calcular(false);
    EXPECT_EQ(umAUm.size(), 5 + 4); // every result, and the bills of 1, 11, 12 and 20
    EXPECT_EQ(calcular(true), umAUm);
}

TEST_F(CalcularContaTest, TariffsAreReadOncePerGroupAndReference)
{
    inserir({});
    test::NovaLigacao outra;
    outra.matricula = 2;
    inserir(outra);
    BillingEngine engine(db());
    engine.RecalcularLigacao(1, 1, 1);
    // With the table empty, the second connection can reach 30.00 only from tariffs the same
    // engine already holds.
    exec("delete from tarifas");
    engine.RecalcularLigacao(2, 1, 1);
    EXPECT_DOUBLE_EQ(valor("dg_valor_agua", 2), 30.0);
}

// A return of many files gives the engines of its routes one group data.
TEST_F(CalcularContaTest, EnginesSharingTheirGroupDataReadTheTariffsOnce)
{
    inserir({});
    test::NovaLigacao outra;
    outra.matricula = 2;
    inserir(outra);
    const auto dados = std::make_shared<DadosFaturamento>(db());
    // Each engine is a temporary gone at the end of its statement, so the shared group data alone
    // carries the tariffs over to the next.
    BillingEngine(db(), dados).RecalcularLigacao(1, 1, 1);
    exec("delete from tarifas");
    BillingEngine(db(), dados).RecalcularLigacao(2, 1, 1);
    EXPECT_DOUBLE_EQ(valor("dg_valor_agua", 2), 30.0);
}

class GerarDadosContaTest : public CalcularContaTest {};

TEST_F(GerarDadosContaTest, PreparesTheStoredBillAndConcludesTheConnection)
{
    test::NovaLigacao l;
    // The connection's own message is blank here, which lets the group's message "UM" take its
    // place on the bill.
    l.status = 2, l.mensagem1 = " ", l.ocorrencia = 40;
    inserir(l);
    // These amounts differ from what the tariff would give for 15 m3. The 123.45 inside the
    // barcode below therefore shows that the stored values were used and not recalculated.
    exec("update descarga set dg_valor_agua = 100, dg_valor_esgoto = 23.45, dg_flag_emitida = 'S'");
    // Of the three messages the latest already in force must win: neither the older one nor the
    // one starting in 2999.
    exec("insert into mensagens (mg_grupo, mg_referencia, mg_data_inicial, mg_descricao1, mg_descricao2, "
         "mg_descricao3) "
         "values (1, '2007-05-01 00:00:00', '2007-04-01 00:00:00', 'ANTIGA', '', ''), "
         "(1, '2007-05-01 00:00:00', '2007-05-01 00:00:00', 'UM', 'DOIS', 'TRÊS'), "
         "(1, '2007-05-01 00:00:00', '2999-01-01 00:00:00', 'FUTURA', '', '')");
    exec("insert into qualidades_agua (qa_grupo, qa_data, qa_turbidez, qa_cloro) values "
         "(1, '2007-03-15 00:00:00', '0,80 UT', '1,10'), (1, '2007-04-15 00:00:00', '0,50 UT', '1,20')");
    exec("insert into ocorrencias (oc_grupo, oc_codigo, oc_descricao, oc_calculo, oc_mensagem) "
         "values (1, 40, 'VAZAMENTO', '6', 'S')");
    // Three months belong to group 1 and fill the first three slots; the row of group 2 must not
    // appear, so the fourth slot stays null.
    exec("insert into historico_consumo (hc_matricula, hc_grupo, hc_consumo, hc_ocorrencia_leitura, "
         "hc_ref_historico, "
         "hc_sequencia) values (1, 1, 14, '71', '2007-04-01 00:00:00', 1), (1, 1, 13, '71', '2007-03-01 "
         "00:00:00', 2), "
         "(1, 1, 12, '40', '2007-02-01 00:00:00', 3), (1, 2, 99, '71', '2007-04-01 00:00:00', 4)");

    BillingEngine engine(db());
    ASSERT_TRUE(engine.GerarDadosConta(1, 1, 1));
    // An unknown connection returns false and adds no row, as the count that follows confirms.
    EXPECT_FALSE(engine.GerarDadosConta(99, 1, 1));
    EXPECT_EQ(relatorios(), 1);
    EXPECT_EQ(valor("dg_status", 1), 5);
    EXPECT_EQ(texto("dg_flag_emitida", 1), "S"); // the caller marks it
    EXPECT_EQ(relatorio("rc_barra").toString(), "82650000001234501220180000010520072006200793");
    EXPECT_EQ(relatorio("rc_mensagem1").toString(), "UM");
    EXPECT_EQ(relatorio("rc_mensagem3").toString(), "TRÊS");
    EXPECT_EQ(relatorio("rc_qa_turbidez").toString(), "0,50 UT");
    EXPECT_TRUE(relatorio("rc_qa_fluoreto").isNull());
    EXPECT_EQ(relatorio("rc_desc_ocorrencia").toString(), "VAZAMENTO");
    EXPECT_EQ(relatorio("rc_hist_cons_3").toInt(), 12);
    EXPECT_EQ(relatorio("rc_hist_ocor_3").toString(), "40");
    for (const char* slot : {"rc_hist_ref_4", "rc_hist_cons_4", "rc_hist_ocor_6"})
        EXPECT_TRUE(relatorio(slot).isNull()) << slot;
    EXPECT_EQ(relatorio("rc_vias").toInt(), 0);
}

TEST_F(GerarDadosContaTest, MeasuredConsumptionUsesTheGroupsOccurrenceRule)
{
    exec("insert into ocorrencias (oc_grupo, oc_codigo, oc_descricao, oc_calculo, oc_mensagem) "
         "values (1, 10, 'PARADO', '2', 'S'), (2, 11, 'OUTRO GRUPO', '2', 'S')");
    BillingEngine engine(db());
    DadosMedicao dados;
    dados.capacidade = 4;
    dados.consumoMedio = 18;
    dados.leituraAnterior = 1000;
    // The group's rule for occurrence 10 charges the average of 18, and the real reading becomes
    // 1000 + 18 = 1018, whatever the -1 passed as reading.
    const ConsumoMedido media = engine.CalcularConsumoMedido(dados, 1, true, test::kReferencia, 10, -1);
    EXPECT_EQ(media.consumoMedido, 18);
    EXPECT_EQ(media.leituraReal, 1018);
    // Occurrence 11 has the same rule, but under group 2, so group 1 falls back to the difference
    // of readings: 1030 - 1000 = 30.
    const ConsumoMedido semRegra = engine.CalcularConsumoMedido(dados, 1, true, test::kReferencia, 11, 1030);
    EXPECT_EQ(semRegra.consumoMedido, 30);
}

} // namespace
} // namespace tarvelo::billing
