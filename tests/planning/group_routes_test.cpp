/*
 * Checks the planning of a group's routes: the size limit, parent and child connections split
 * between routes, the giving out of agents, and due dates per route. Each test builds its own
 * group with grupo, which spreads numbered connections over the routes, and most then alter rows
 * with SQL to create the case they need.
 */
#include "core/data/bulk_insert.h"
#include "core/data/transaction.h"
#include "core/planning/group_routes.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace tarvelo::planning {
namespace {

constexpr int kGrupo = 7;

class GroupRoutesTest : public test::DatabaseTest {
protected:
    // `ligacoes` connections on `rotas` routes, numbered from 1 with sequences
    // 10, 20, ...; route r holds the r-th run of ligacoes / rotas.
    void grupo(int rotas, int ligacoes)
    {
        // Both tables are emptied first, so a test can call this more than once, as the one for
        // 350 and 351 does.
        exec("delete from carga");
        exec("delete from roteiros");
        data::Transaction t(db());
        data::BulkInsert carga(db(), "carga",
                               {"cg_grupo", "cg_rota", "cg_matricula", "cg_matricula_pai", "cg_sequencia",
                                "cg_referencia", "cg_data_vencto"});
        // Integer division picks the route: with 2 routes and 60 connections, i = 29 gives 1 + 58
        // / 60 = 1 and i = 30 gives 1 + 60 / 60 = 2.
        for (int i = 0; i < ligacoes; ++i)
            carga.add({kGrupo, 1 + i * rotas / ligacoes, i + 1, 0, (i + 1) * 10, "2026-12-01 00:00:00",
                       "2026-12-20 00:00:00"});
        carga.finish();
        for (int r = 1; r <= rotas; ++r)
            exec(QString("insert into roteiros (rt_grupo, rt_rota, rt_ind_leitura) values (%1, %2, 1)")
                     .arg(kGrupo)
                     .arg(r));
        t.commit();
    }
};

TEST_F(GroupRoutesTest, ARouteOf350PassesAndOf351IsNamedInBothTexts)
{
    grupo(1, 350);
    EXPECT_FALSE(ValidarGrupo(db(), kGrupo).divergente());
    grupo(1, 351);
    const ValidacaoGrupo v = ValidarGrupo(db(), kGrupo);
    EXPECT_EQ(v.resumo, "\rRota 1 com mais de 350 ligações.");
    EXPECT_EQ(v.completo, "\rRota 1 com mais de 350 ligações.");
}

// Thirty parents each with a child in the next route: the full text lists
// them all, the summary the first 25; the grid counts each route's strays.
TEST_F(GroupRoutesTest, ThirtyDivergentParentsShowInFullAndTwentyFiveInTheSummary)
{
    grupo(2, 60);
    // Connections 1 to 30 lie on route 1 and 31 to 60 on route 2, so each pair, such as 1 and 31,
    // is split. The parent row names itself as parent too.
    for (int pai = 1; pai <= 30; ++pai)
        exec(QString("update carga set cg_matricula_pai = %1 where cg_matricula in (%1, %2)")
                 .arg(pai)
                 .arg(pai + 30));
    const ValidacaoGrupo v = ValidarGrupo(db(), kGrupo);
    EXPECT_EQ(v.completo.count("-> CDC PAI: "), 30);
    EXPECT_TRUE(
        v.completo.startsWith("Grupo com divergência!\rConjunto(s) de CDC em rotas distintas:\r"
                              "Rota  -  Sequência  -  CDC\r-> CDC PAI: 1\r1  -  10  -  1\r2  -  310  -  31"));
    EXPECT_TRUE(v.resumo.startsWith(
        "Grupo com divergência!\rCDC Pai  -  Seq. Inicial  -  Seq. Final\r1  -  10  -  310"));
    // One break before the column titles and one before each of the 25 parents listed.
    EXPECT_EQ(v.resumo.count('\r'), 26);

    const std::vector<RotaPlanejamento> rotas = RotasParaPlanejamento(db(), kGrupo);
    ASSERT_EQ(rotas.size(), 2u);
    EXPECT_EQ(rotas[0].ligacoes, 30);
    // The children lie on route 2, yet the count falls on route 1, where the parents are.
    EXPECT_EQ(rotas[0].divergencia, 30);
    EXPECT_EQ(rotas[1].divergencia, 0);
}

TEST_F(GroupRoutesTest, TwoFreeAgentsGoToTheFirstTwoRoutesWithoutOne)
{
    grupo(4, 40);
    exec(QString("update roteiros set rt_agente = 101 where rt_rota = 2"));
    for (int codigo : {101, 102, 103})
        exec(QString("insert into agentes (ag_grupo, ag_codigo, ag_nome) values (%1, %2, 'A%2')")
                 .arg(kGrupo)
                 .arg(codigo));
    // Agent 101 is already on route 2, so 102 and 103 go to routes 1 and 3, and route 4 stays at
    // 0.
    const ResultadoAgentes r = IncluirAgentes(db(), kGrupo);
    ASSERT_TRUE(r.resultado.ok);
    EXPECT_EQ(r.incluidos, 2);
    const std::vector<RotaPlanejamento> rotas = RotasParaPlanejamento(db(), kGrupo);
    EXPECT_EQ(rotas[0].agente, 102);
    EXPECT_EQ(rotas[0].nomeAgente, "A102");
    EXPECT_EQ(rotas[1].agente, 101);
    EXPECT_EQ(rotas[2].agente, 103);
    EXPECT_EQ(rotas[3].agente, 0);
}

TEST_F(GroupRoutesTest, TwoDueDatesOnOneRouteAreTwoRows)
{
    grupo(2, 20);
    exec("update carga set cg_data_vencto = '2026-12-27 00:00:00' where cg_matricula <= 3");
    const std::vector<VencimentoRota> v = VencimentosDoGrupo(db(), kGrupo);
    // With ten connections per route, moving 1 to 3 leaves seven of route 1 on the 20th and three
    // on the 27th; route 2 keeps a single date.
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].rota, 1);
    EXPECT_EQ(v[0].vencimento, QDate(2026, 12, 20));
    EXPECT_EQ(v[0].ligacoes, 7);
    EXPECT_EQ(v[1].vencimento, QDate(2026, 12, 27));
    EXPECT_EQ(v[1].ligacoes, 3);
    EXPECT_EQ(v[1].referencia, QDate(2026, 12, 1));
    EXPECT_EQ(v[2].rota, 2);
}

} // namespace
} // namespace tarvelo::planning
