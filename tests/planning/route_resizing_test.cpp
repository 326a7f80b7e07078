/*
 * Runs the balancing, resizing, dividing and altering of a group's routes on a database and checks
 * that routes, connections and dependent rows still agree afterwards. Every test first receives a
 * demo group, then calls the operation under a user key, since the key's right decides whether
 * ranges may move. The outcome is read from the returned before and after lists, or straight from
 * roteiros and carga by SQL. The counts carry no group condition, so they rely on the received
 * group being the one in those tables.
 */
#include "core/app/user_keys.h"
#include "core/load/load_generation.h"
#include "core/planning/route_resizing.h"
#include "support/demo_group.h"
#include "support/test_database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvelo::planning {
namespace {

constexpr int kGrupo = 4;

class RouteResizingTest : public test::DatabaseTest {
protected:
    int count(const QString& sql) { return scalar(sql).toInt(); }

    // Rows hanging on a connection that did not follow it to its route.
    int strayDependents()
    {
        // Each entry is a table name and its column prefix: "debitos db" splits at the blank and
        // gives "from debitos" and db_grupo, db_matricula, db_rota. A row is stray when its
        // connection is found in carga under another route, so a route change has to update these
        // tables as well as carga.
        int stray = 0;
        for (const char* t : {"debitos db", "segundas_vias sv", "servicos sr"}) {
            const QStringList parts = QString::fromLatin1(t).split(' ');
            stray += count(QString("select count(*) from %1, carga where %2_grupo = cg_grupo "
                                   "and %2_matricula = cg_matricula and %2_rota <> cg_rota")
                               .arg(parts[0], parts[1]));
        }
        return stray;
    }

    int splitSets()
    {
        // Parent 0 means no set and is left out; otherwise the loose connections would count as
        // one huge set spread over the routes. A set with members in routes 1 and 2 adds one to
        // the count, however many members it has.
        return count("select count(*) from (select cg_matricula_pai from carga where cg_matricula_pai <> 0 "
                     "group by cg_matricula_pai having count(distinct cg_rota) > 1) s");
    }
};

// A group the load refuses (a route above 350) is balanced and then loads.
TEST_F(RouteResizingTest, ABalancedGroupLoads)
{
    test::receiveDemoGroup(db(), environment().settings(), kGrupo, 1, 400);
    // Read while there is a single route, so that both routes made from it can be compared with
    // its due date below.
    const QString vencimento = scalar("select rt_data_vencto from roteiros").toString();
    QTemporaryDir folder;
    load::GroupLoadRequest request;
    request.grupo = kGrupo;
    request.pastaCarga = folder.filePath("Carga");
    // The refusal has to come first: it shows that the balancing, and not the request, is what
    // lets the same request load further down.
    ASSERT_FALSE(load::GerarCargaGrupo(db(), request).resultado.ok);

    const ResultadoRedimensionamento r = EquilibrarGrupo(db(), "ADMIN", kGrupo);
    ASSERT_TRUE(r.resultado.ok) << r.resultado.message.toStdString();
    ASSERT_EQ(r.antes.size(), 1u);
    EXPECT_EQ(r.antes[0].ligacoes, 400);
    ASSERT_EQ(r.depois.size(), 2u);
    // 400 connections under a limit of 350 need two routes, evenly 200 and 200. The bound of 210
    // leaves room for a cut that moves aside because a set or a shared sequence may not be split.
    EXPECT_LE(std::max(r.depois[0].ligacoes, r.depois[1].ligacoes), 210);
    EXPECT_EQ(r.depois[0].ligacoes + r.depois[1].ligacoes, 400);

    EXPECT_EQ(count("select count(*) from roteiros where rt_ind_leitura = 1"), 2);
    // The range stored on each route must match the lowest and highest sequence of the connections
    // now in it; 2 means both routes do.
    EXPECT_EQ(count("select count(*) from roteiros R where rt_ordem_inicial = (select min(cg_sequencia) "
                    "from carga where cg_rota = R.rt_rota) and rt_ordem_final = (select max(cg_sequencia) "
                    "from carga where cg_rota = R.rt_rota)"),
              2);
    EXPECT_EQ(count(QString("select count(*) from roteiros where rt_data_vencto = '%1'").arg(vencimento)), 2);
    EXPECT_EQ(splitSets(), 0);
    EXPECT_EQ(strayDependents(), 0);

    const load::GroupLoadResult loaded = load::GerarCargaGrupo(db(), request);
    EXPECT_TRUE(loaded.resultado.ok) << loaded.resultado.message.toStdString();
    EXPECT_EQ(loaded.rotas, 2);
}

// Without the right, or with a route already loaded, nothing moves.
TEST_F(RouteResizingTest, RefusedWithoutTheRightOrPastReception)
{
    test::receiveDemoGroup(db(), environment().settings(), kGrupo, 2, 120);
    // A fingerprint of the assignment: a connection of sequence 30 going from route 1 to route 2
    // would raise the sum by 30.
    const int before = count("select sum(cg_rota * cg_sequencia) from carga");
    ASSERT_TRUE(app::CriarChave(db(), {"ANA", "Ana", true}, "SENHA").ok);
    // These two checks fix the precondition, so that the refusal of ANA below comes from the
    // missing right.
    EXPECT_TRUE(app::TemDireito(db(), "ADMIN", app::kDireitoRedimensionar));
    EXPECT_FALSE(app::TemDireito(db(), "ANA", app::kDireitoRedimensionar));
    EXPECT_EQ(EquilibrarGrupo(db(), "ANA", kGrupo, 50).resultado.message, "Redimensionamento não permitido.");

    // One route past reception is enough to refuse the whole group, though route 1 is untouched.
    exec("update roteiros set rt_ind_leitura = 2 where rt_rota = 2");
    EXPECT_EQ(EquilibrarGrupo(db(), "ADMIN", kGrupo, 50).resultado.message, msgGrupoAlemDaRecepcao(kGrupo));
    EXPECT_EQ(count("select sum(cg_rota * cg_sequencia) from carga"), before);
    EXPECT_EQ(count("select count(*) from roteiros"), 2);
}

// Ten connections: into 4 routes of round(2.5) = 3 (3, 3, 3, 1); into 6 of
// 2 (five routes, no sixth).
TEST_F(RouteResizingTest, ResizingTakesTheRoundedAverageAndTheLastTheRest)
{
    test::receiveDemoGroup(db(), environment().settings(), kGrupo, 2, 10);
    const auto tamanhos = [](const ResultadoRedimensionamento& r) {
        std::vector<int> lista;
        for (const RotaDoGrupo& rota : r.depois)
            lista.push_back(rota.ligacoes);
        return lista;
    };
    ResultadoRedimensionamento r = RedimensionarGrupo(db(), "ADMIN", kGrupo, 4);
    ASSERT_TRUE(r.resultado.ok) << r.resultado.message.toStdString();
    EXPECT_EQ(tamanhos(r), std::vector<int>({3, 3, 3, 1}));
    // Starts from the four routes just made. 10 / 6 rounds to 2, and five routes of 2 use up the
    // ten connections, so fewer routes than asked for come out.
    r = RedimensionarGrupo(db(), "ADMIN", kGrupo, 6);
    EXPECT_EQ(tamanhos(r), std::vector<int>({2, 2, 2, 2, 2}));
    EXPECT_EQ(count("select count(*) from roteiros where rt_ind_leitura = 1"), 5);
    EXPECT_EQ(strayDependents(), 0);
    EXPECT_EQ(RedimensionarGrupo(db(), "ADMIN", kGrupo, 11).resultado.message,
              "Existem mais rotas que quantidade de ligações.");
}

// A ten-connection route of a group whose highest route is 7, into 4:
// routes 8, 9 and 10 take 3 each and route 11 the last one.
TEST_F(RouteResizingTest, DividingARouteNumbersItsPiecesAfterTheHighest)
{
    test::receiveDemoGroup(db(), environment().settings(), kGrupo, 2, 20);
    // 20 connections into 2 gives exactly ten each, the size the division below counts on.
    ASSERT_TRUE(RedimensionarGrupo(db(), "ADMIN", kGrupo, 2).resultado.ok);
    // The number has to change in carga and roteiros alike, or route 7 would have connections
    // without a route row. The gap between 1 and 7 shows that new numbers follow the highest one
    // and do not fill holes.
    exec("update carga set cg_rota = 7 where cg_rota = 2");
    exec("update roteiros set rt_rota = 7 where rt_rota = 2");
    const ResultadoRedimensionamento r = DividirRota(db(), "ADMIN", kGrupo, 1, 4);
    ASSERT_TRUE(r.resultado.ok) << r.resultado.message.toStdString();
    std::vector<std::pair<int, int>> rotas;
    for (const RotaDoGrupo& rota : r.depois)
        rotas.push_back({rota.rota, rota.ligacoes});
    // Route 1 is gone and route 7 keeps its ten; 10 / 4 = 2.5 rounds to 3, which leaves one
    // connection for the fourth piece.
    EXPECT_EQ(rotas, (std::vector<std::pair<int, int>>{{7, 10}, {8, 3}, {9, 3}, {10, 3}, {11, 1}}));
    EXPECT_EQ(strayDependents(), 0);
    EXPECT_EQ(DividirRota(db(), "ADMIN", kGrupo, 8, 1).resultado.message,
              "A quantidade informada deverá ser superior a 1");
    // Route 8 has three connections, so three pieces would hold one each, and that is already
    // refused.
    EXPECT_EQ(DividirRota(db(), "ADMIN", kGrupo, 8, 3).resultado.message,
              "A quantidade de registros não poderá ser inferior a 1 registro.");
}

// Agent, collector and rain need no right; a new range moves the next
// route's start and the connections (with their dependents) between them.
TEST_F(RouteResizingTest, ChangingARouteMovesItsRangeAndTheConnectionsInIt)
{
    test::receiveDemoGroup(db(), environment().settings(), kGrupo, 2, 20);
    ASSERT_TRUE(RedimensionarGrupo(db(), "ADMIN", kGrupo, 2).resultado.ok);
    ASSERT_TRUE(app::CriarChave(db(), {"ANA", "Ana", true}, "SENHA").ok);
    AlteracaoRota alteracao;
    alteracao.agente = 101;
    alteracao.maleta = 7;
    alteracao.chuva = true;
    ASSERT_TRUE(AlterarRota(db(), "ANA", kGrupo, 1, alteracao).ok);
    // One number checks both columns: 101 * 100 + 7 = 10107.
    EXPECT_EQ(scalar("select rt_agente * 100 + rt_maleta from roteiros where rt_rota = 1").toInt(), 10107);
    EXPECT_EQ(scalar("select rt_ind_chuva from roteiros where rt_rota = 1").toString(), "S");

    const std::vector<RotaDoGrupo> antes = RotasDoGrupo(db(), kGrupo);
    ASSERT_EQ(antes.size(), 2u);
    // The second lowest sequence of route 2. Ending route 1 there takes two connections over,
    // which is the + 2 expected below.
    const int novoFinal =
        scalar(QString("select min(cg_sequencia) from carga where cg_rota = 2 and cg_sequencia > "
                       "(select min(cg_sequencia) from carga where cg_rota = 2)"))
            .toInt();
    AlteracaoRota faixa;
    faixa.ultimaSequencia = novoFinal;
    // The same key that could change the agent is refused as soon as the change carries a range.
    EXPECT_EQ(AlterarRota(db(), "ANA", kGrupo, 1, faixa).message, "Redimensionamento não permitido.");
    ASSERT_TRUE(AlterarRota(db(), "ADMIN", kGrupo, 1, faixa).ok);
    const std::vector<RotaDoGrupo> depois = RotasDoGrupo(db(), kGrupo);
    ASSERT_EQ(depois.size(), 2u);
    EXPECT_EQ(depois[0].ligacoes, antes[0].ligacoes + 2);
    EXPECT_EQ(depois[0].ultimaSequencia, novoFinal);
    EXPECT_EQ(scalar("select rt_ordem_inicial from roteiros where rt_rota = 2").toInt(),
              depois[1].primeiraSequencia);
    EXPECT_EQ(strayDependents(), 0);

    // The end is still novoFinal from the change above, so the start now lies one past it.
    faixa.primeiraSequencia = novoFinal + 1;
    EXPECT_EQ(AlterarRota(db(), "ADMIN", kGrupo, 1, faixa).message,
              "Sequência inicial da rota superior a final.");
    // The start is cleared so that the check of the end is the one that answers.
    faixa.primeiraSequencia.reset();
    faixa.ultimaSequencia = 999999; // past every connection, with a route after it
    EXPECT_EQ(AlterarRota(db(), "ADMIN", kGrupo, 1, faixa).message, "Sequência desejada inválida.");
    EXPECT_EQ(RotasDoGrupo(db(), kGrupo).size(), 2u);
}

} // namespace
} // namespace tarvelo::planning
