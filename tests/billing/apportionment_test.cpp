/*
 * Runs the apportionment of consumption within a set of linked connections against a database. The
 * tests insert rows through the fixture, build a BillingEngine on db(), call CalcularRateio or
 * ValidarConjunto, and check the returned answer or the stored columns. One parameterized suite
 * covers the arithmetic code by code; the tests after it cover set membership, readiness, copied
 * readings and errors.
 */
#include "billing_fixture.h"
#include "case_name.h"
#include "core/billing/billing_engine.h"
#include "core/billing/billing_error.h"

#include <gtest/gtest.h>

namespace tarvelo::billing {
namespace {

// Filled by position in the case table. A member whose pai equals its own matricula is the parent
// of the set, and pai 0 stands outside any set. ident is the code that selects the rule.
struct Membro {
    int matricula;
    int pai;
    int ident;
    int economias;
    qint64 ajustado;
    qint64 medido;
};

// A rateado of 7 means the row was left alone, because that is what inserirMembros stores; 0 means
// it was reset.
struct Esperado {
    int matricula;
    qint64 ajustado;
    qint64 rateado;
    qint64 medido;
};

struct RateioCase {
    const char* nome;
    std::vector<Membro> membros;
    int chamada; // the member the apportionment is asked for
    std::vector<Esperado> esperados;
};

class RateioTest : public test::BillingDatabaseTest, public ::testing::WithParamInterface<RateioCase> {
protected:
    void inserirMembros(const std::vector<Membro>& membros)
    {
        for (const Membro& m : membros) {
            test::NovaLigacao l;
            l.matricula = m.matricula, l.pai = m.pai, l.ident = m.ident;
            l.economias = {m.economias, 0, 0, 0, 0, 0};
            l.ajustado = m.ajustado, l.medido = m.medido;
            l.rateado = 7; // left over from an earlier apportionment
            inserir(l);
        }
    }
    qint64 valor(const char* coluna, int matricula) { return coluna_(coluna, matricula).toLongLong(); }
    QVariant coluna_(const char* coluna, int matricula)
    {
        // The parameter hides the fixture method of the same name, so the call needs this-> to
        // reach it.
        return this->coluna(QString::fromLatin1(coluna), matricula);
    }
};

TEST_P(RateioTest, WritesTheSetsApportionedAndAdjustedConsumption)
{
    const RateioCase& c = GetParam();
    inserirMembros(c.membros);
    BillingEngine engine(db());
    // The member asked for may be the parent or a child. Code 9 is asked for child 13, and members
    // 11 and 12 get their share too.
    engine.CalcularRateio(c.chamada, 1, 1, true);
    for (const Esperado& e : c.esperados) {
        EXPECT_EQ(valor("dg_consumo_ajustado", e.matricula), e.ajustado) << e.matricula;
        EXPECT_EQ(valor("dg_consumo_ajustado_esg", e.matricula), e.ajustado) << e.matricula;
        EXPECT_EQ(valor("dg_consumo_rateado", e.matricula), e.rateado) << e.matricula;
        EXPECT_EQ(valor("dg_consumo_rateado_esg", e.matricula), e.rateado) << e.matricula;
        EXPECT_EQ(valor("dg_consumo_medido", e.matricula), e.medido) << e.matricula;
    }
}

// Under code 2 a child's adjusted consumption is replaced by the quota times its own economies: 30
// / 3 = 10 gives 10 to member 11 and 20 to member 12. Under code 9 the children keep theirs and
// each gets the same share in rateado, so member 13 receives 5 with two economies just as member
// 11 does with one.
INSTANTIATE_TEST_SUITE_P(
    Cases, RateioTest,
    ::testing::Values(
        // 30 m3 over 3 economies: 10 per economy.
        RateioCase{"code 2 shares the parent per economy",
                   {{10, 10, 2, 3, 30, 30}, {11, 10, 2, 1, 4, 4}, {12, 10, 2, 2, 5, 5}},
                   10,
                   {{10, 30, 0, 30}, {11, 10, 0, 4}, {12, 20, 0, 5}}},
        // 31 / 3 rounds to 10: the children add up to 30.
        RateioCase{"code 2 rounds the quota",
                   {{10, 10, 2, 3, 31, 31}, {11, 10, 2, 1, 40, 40}, {12, 10, 2, 2, 50, 50}},
                   12,
                   {{10, 31, 0, 31}, {11, 10, 0, 40}, {12, 20, 0, 50}}},
        RateioCase{"code 3 sums the children into the parent",
                   {{10, 10, 3, 1, 99, 99}, {11, 10, 3, 1, 12, 12}, {12, 10, 3, 1, 8, 9}},
                   11,
                   {{10, 20, 0, 21}, {11, 12, 0, 12}, {12, 8, 0, 9}}},
        RateioCase{"code 8 sums the children into the parent",
                   {{10, 10, 8, 1, 5, 5}, {11, 10, 8, 1, 12, 12}, {12, 10, 8, 1, 8, 9}},
                   10,
                   {{10, 20, 0, 21}, {11, 12, 0, 12}, {12, 8, 0, 9}}},
        // (50 - 30) / 4 economies of the parent.
        RateioCase{
            "code 9 shares the difference",
            {{10, 10, 9, 4, 50, 50}, {11, 10, 9, 1, 10, 10}, {12, 10, 9, 1, 10, 10}, {13, 10, 9, 2, 10, 10}},
            13,
            {{10, 50, 0, 50}, {11, 10, 5, 10}, {12, 10, 5, 10}, {13, 10, 5, 10}}},
        // (20 - 30) / 4 = -2.5, rounded half up.
        RateioCase{
            "code 9 with children above the parent",
            {{10, 10, 9, 4, 20, 20}, {11, 10, 9, 1, 10, 10}, {12, 10, 9, 1, 10, 10}, {13, 10, 9, 1, 10, 10}},
            10,
            {{10, 20, 0, 20}, {11, 10, -2, 10}, {12, 10, -2, 10}, {13, 10, -2, 10}}},
        RateioCase{"code 1 outside any set resets only its own",
                   {{1, 0, 1, 1, 15, 15}, {2, 0, 1, 1, 16, 16}},
                   1,
                   {{1, 15, 0, 15}, {2, 16, 7, 16}}},
        RateioCase{"code 4 resets only the parent",
                   {{10, 10, 4, 2, 30, 30}, {11, 10, 4, 1, 12, 12}},
                   11,
                   {{10, 30, 0, 30}, {11, 12, 7, 12}}}),
    test::NomeDoCaso());

class ConjuntoTest : public test::BillingDatabaseTest {
protected:
    test::NovaLigacao membro(int matricula, int pai, int ident, int status = 1)
    {
        test::NovaLigacao l;
        l.matricula = matricula, l.pai = pai, l.ident = ident, l.status = status;
        return l;
    }
};

// Member 12 names the same parent but would spoil both checks if it counted: its status 4 would
// make the set not ready, and its 100 would raise the parent's sum from 12 to 112.
TEST_F(ConjuntoTest, MembersOfTheSameParentInAnotherRouteAreNotPartOfTheSet)
{
    inserir(membro(10, 10, 3));
    test::NovaLigacao c = membro(11, 10, 3);
    c.ajustado = 12;
    inserir(c);
    test::NovaLigacao outraRota = membro(12, 10, 3, 4);
    outraRota.rota = 2, outraRota.ajustado = 100;
    inserir(outraRota);
    BillingEngine engine(db());
    EXPECT_TRUE(engine.ValidarConjunto(10, 1, 1));
    engine.CalcularRateio(10, 1, 1, true);
    EXPECT_EQ(coluna("dg_consumo_ajustado", 10).toInt(), 12);
}

TEST_F(ConjuntoTest, ASetIsReadyOnlyWhenEveryMemberIsToCalculateOrConcluded)
{
    inserir(membro(10, 10, 2, 1));
    inserir(membro(11, 10, 2, 5));
    inserir(membro(12, 10, 2, 1));
    inserir(membro(20, 0, 1, 4)); // another connection in critique
    BillingEngine engine(db());
    // Asked here for child 11 and below for parent 10: either one stands for the whole set.
    EXPECT_TRUE(engine.ValidarConjunto(11, 1, 1));
    exec("update descarga set dg_status = 4 where dg_matricula = 12");
    EXPECT_FALSE(BillingEngine(db()).ValidarConjunto(10, 1, 1));
}

TEST_F(ConjuntoTest, CopiesTheParentsReadingsAndOnRequestItsFlags)
{
    test::NovaLigacao pai = membro(10, 10, 2);
    pai.economias = {2, 0, 0, 0, 0, 0}, pai.ajustado = 20, pai.leituraReal = 2000, pai.ocorrencia = 10;
    pai.lido = "S", pai.faturado = "N";
    inserir(pai);
    test::NovaLigacao filho = membro(11, 10, 2);
    filho.lido = "N", filho.faturado = "S";
    inserir(filho);

    // The call with false has to come first. The one with true overwrites the child's N and S with
    // the parent's S and N, and both work on the same row.
    BillingEngine(db()).CalcularRateio(11, 1, 1, false);
    EXPECT_EQ(coluna("dg_leitura_real", 11).toInt(), 2000);
    EXPECT_EQ(coluna("dg_leitura_ajustada", 11).toInt(), 2000);
    EXPECT_EQ(coluna("dg_ocorrencia", 11).toInt(), 10);
    EXPECT_EQ(coluna("dg_flag_lido", 11).toString(), "N");
    EXPECT_EQ(coluna("dg_flag_faturado", 11).toString(), "S");

    BillingEngine(db()).CalcularRateio(11, 1, 1, true);
    EXPECT_EQ(coluna("dg_flag_lido", 11).toString(), "S");
    EXPECT_EQ(coluna("dg_flag_faturado", 11).toString(), "N");
}

// The error text carries what stopped the calculation: the code itself when it has no rule, -1
// when the parent is absent, and a division message when the parent has no economies.
TEST_F(ConjuntoTest, CodesWithoutARuleAndParentsWithoutEconomiesRaiseAndWriteNothing)
{
    struct {
        std::vector<test::NovaLigacao> membros;
        const char* erro;
    } casos[] = {
        {{membro(10, 10, 5), membro(11, 10, 5)}, "ERRO FUNÇÃO: CalcularRateio - VALOR: 5"},
        {{membro(11, 10, 2), membro(12, 10, 2)},
         "ERRO FUNÇÃO: CalcularRateio - VALOR: -1"}, // no parent in the route
        {{[&] {
              test::NovaLigacao p = membro(10, 10, 9);
              p.economias = {};
              return p;
          }(),
          membro(11, 10, 9)},
         "ERRO FUNÇÃO: CalcularRateio - VALOR: Divisão por zero"},
    };
    for (const auto& caso : casos) {
        // Both tables are emptied because the cases reuse the numbers 10 to 12 and the final count
        // covers all of descarga.
        exec("delete from carga");
        exec("delete from descarga");
        for (const test::NovaLigacao& m : caso.membros)
            inserir(m);
        BillingEngine engine(db());
        try {
            engine.CalcularRateio(11, 1, 1, true);
            // Reached only when nothing was thrown. ADD_FAILURE doesn't end the test, so the check
            // for unchanged rows still runs.
            ADD_FAILURE() << caso.erro;
        } catch (const ErroFuncao& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(caso.erro));
        }
        EXPECT_EQ(
            scalar("select count(*) from descarga where dg_consumo_rateado <> 0 or dg_consumo_ajustado <> 15")
                .toInt(),
            0)
            << caso.erro;
    }
}

} // namespace
} // namespace tarvelo::billing
