/*
 * Runs the generation and the undoing of collector load files, for a whole group and for single
 * routes, against a test database holding a demo group. A test first receives group 4 with the
 * routes and connections it needs, may bend some rows with SQL, then generates. It judges the run
 * by its messages, by rt_ind_leitura in roteiros and by the files in a temporary folder. Here 1 is
 * the state of a received route and 2 that of a loaded one, so a group run that is refused or
 * fails has to leave 1 behind.
 */
#include "core/app/installation_data.h"
#include "core/data/sql_query.h"
#include "core/exchange/reception.h"
#include "core/load/collector_file_names.h"
#include "core/load/load_generation.h"
#include "core/load/load_lists.h"
#include "demo/demo_seed.h"
#include "support/demo_group.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvelo::load {
namespace {

class LoadGenerationTest : public test::DatabaseTest {
protected:
    // A received demo group of `routes` routes.
    void receiveGroup(int routes, int connections)
    {
        test::receiveDemoGroup(db(), environment().settings(), 4, routes, connections);
    }

    // The Carga subfolder is not created by this helper, so a run that writes files has to make it
    // when it is missing.
    GroupLoadResult load(bool collectionOnly = false)
    {
        GroupLoadRequest request;
        request.grupo = 4;
        request.pastaCarga = folder.filePath("Carga");
        request.apenasColeta = collectionOnly;
        return GerarCargaGrupo(db(), request);
    }

    QString file(int route) const { return folder.filePath("Carga/" + NomeArquivoCarga(4, route)); }
    QList<int> statuses()
    {
        // Ordered by route, so the position in the list tells the route: the first value is route
        // 1.
        data::SqlQuery q(db(), "select rt_ind_leitura from roteiros where rt_grupo = 4 order by rt_rota");
        q.exec();
        QList<int> list;
        while (q.next())
            list << q.toInt(0);
        return list;
    }

    QTemporaryDir folder;
};

TEST_F(LoadGenerationTest, EveryReceivedRouteGetsItsFileAndIsLoaded)
{
    receiveGroup(3, 60);
    const GroupLoadResult result = load();
    ASSERT_TRUE(result.resultado.ok) << result.resultado.message.toStdString();
    EXPECT_EQ(result.rotas, 3);
    EXPECT_EQ(statuses(), QList<int>({2, 2, 2}));
    EXPECT_EQ(scalar("select count(*) from roteiros where rt_data_carga is not null and rt_carga_coleta = 0")
                  .toInt(),
              3);
    // size() is 0 for a missing file too, so this check catches both a file that was not written
    // and an empty one.
    for (int route : {1, 2, 3})
        EXPECT_GT(QFileInfo(file(route)).size(), 0) << route;
    // Loading moves the group from the list offered for loading to the one offered for undoing.
    EXPECT_TRUE(GruposParaCarga(db()).empty());
    ASSERT_EQ(GruposParaDesfazerCarga(db()).size(), 1u);

    const GroupLoadResult undone = DesfazerCargaGrupo(db(), 4);
    ASSERT_TRUE(undone.resultado.ok);
    EXPECT_EQ(statuses(), QList<int>({1, 1, 1}));
    EXPECT_EQ(scalar("select count(*) from roteiros where rt_data_carga is not null").toInt(), 0);
    EXPECT_TRUE(QFileInfo::exists(file(1))) << "files stay after an undo";
}

TEST_F(LoadGenerationTest, WhenTheThirdRouteFailsTheRunIsPutBack)
{
    receiveGroup(3, 60);
    // A folder where route 3's file should go: the file cannot be written.
    ASSERT_TRUE(QDir().mkpath(file(3)));
    const GroupLoadResult result = load();
    EXPECT_FALSE(result.resultado.ok);
    EXPECT_EQ(result.segundaMensagem, "Não Foi Possível Gerar a Carga para este Grupo.\rTentar Novamente.");
    EXPECT_EQ(statuses(), QList<int>({1, 1, 1}));
    // Only route 3 is blocked, yet no file of routes 1 and 2 may remain: the group is loaded whole
    // or not at all.
    EXPECT_FALSE(QFileInfo::exists(file(1)));
    EXPECT_FALSE(QFileInfo::exists(file(2)));
    EXPECT_EQ(scalar("select count(*) from roteiros where rt_data_carga is not null").toInt(), 0);
}

TEST_F(LoadGenerationTest, RoutesAbove350ConnectionsAreRefusedBeforeAnyFile)
{
    // One connection above the limit of 350.
    receiveGroup(1, 351);
    GroupLoadResult result = load();
    EXPECT_EQ(result.resultado.message, "Este grupo possui rota(s) com mais de 350 ligações. Redimensionar.");
    // The second message belongs to a run that broke off while generating; a refusal up front
    // leaves it empty.
    EXPECT_TRUE(result.segundaMensagem.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file(1)));

    // Takes away a connection with no parent number, so that no child is pulled out of a set. That
    // leaves 350, which must pass: the limit itself is allowed.
    exec("delete from carga where cg_matricula = (select max(cg_matricula) from carga where cg_matricula_pai "
         "= 0)");
    result = load();
    EXPECT_TRUE(result.resultado.ok) << result.resultado.message.toStdString();
}

TEST_F(LoadGenerationTest, ASetSplitOverRoutesRefusesTheGroup)
{
    receiveGroup(2, 60);
    // Picks a row whose parent number is neither 0 nor its own, that is a child, and moves it from
    // route 1 to route 2, away from its set.
    exec("update carga set cg_rota = 2 where cg_matricula = (select max(cg_matricula) from carga "
         "where cg_matricula_pai <> 0 and cg_matricula_pai <> cg_matricula and cg_rota = 1)");
    EXPECT_EQ(load().resultado.message,
              "Este grupo possui conjunto(s) com CDCs filhos em rotas distintas. Redimensionar.");
    EXPECT_EQ(statuses(), QList<int>({1, 1}));
}

// Only passwords from a later date: none is in force, so neither the group
// nor a single route is loaded, and the message says why.
TEST_F(LoadGenerationTest, WithoutACollectionPasswordInForceNothingIsLoaded)
{
    receiveGroup(2, 40);
    exec("delete from senha_coleta");
    exec("insert into senha_coleta (sc_data_vigencia, sc_senha) values ('2999-01-01 00:00:00', 'FUTURA')");
    const QString expected =
        "Não existe senha de coleta vigente para hoje. Cadastre-a em Senha para liberar a COLETA.";
    const GroupLoadResult result = load();
    EXPECT_EQ(result.resultado.message, expected);
    EXPECT_TRUE(result.segundaMensagem.isEmpty());
    EXPECT_EQ(GerarRota(db(), 4, 1, file(1), false).message, expected);
    EXPECT_EQ(statuses(), QList<int>({1, 1}));
    EXPECT_FALSE(QFileInfo::exists(file(1)));
    EXPECT_FALSE(QFileInfo::exists(file(2)));
}

TEST_F(LoadGenerationTest, CollectionOnlyFilesCarryNoSecondCopiesNorNotices)
{
    receiveGroup(2, 80);
    ASSERT_TRUE(load(true).resultado.ok);
    EXPECT_EQ(scalar("select count(*) from roteiros where rt_carga_coleta = 1").toInt(), 2);
    for (int route : {1, 2}) {
        QFile f(file(route));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The split leaves an empty piece after a final line feed; startsWith is simply false for
        // it, whereas reading its first character would be invalid. D marks a second copy and 5 a
        // debt notice.
        for (const QByteArray& line : f.readAll().split('\n'))
            EXPECT_FALSE(line.startsWith('D') || line.startsWith('5')) << line.left(20).toStdString();
    }
}

TEST_F(LoadGenerationTest, RoutesOfTwoReferenceMonthsAreAllLoaded)
{
    receiveGroup(2, 40);
    // With route 1 in another month the group is listed once per month, hence two entries. The
    // request names only the group, so one run has to load both routes.
    exec("update roteiros set rt_referencia = '2001-01-01 00:00:00' where rt_rota = 1");
    EXPECT_EQ(GruposParaCarga(db()).size(), 2u);
    ASSERT_TRUE(load().resultado.ok);
    EXPECT_EQ(statuses(), QList<int>({2, 2}));
}

TEST_F(LoadGenerationTest, ARouteIsLoadedOnlyFromOneAndUndoneOnlyFromTwoOrSix)
{
    receiveGroup(1, 20);
    const QString path = folder.filePath(NomeArquivoCarga(4, 1));
    ASSERT_TRUE(GerarRota(db(), 4, 1, path, false).ok);
    // The first call took the route from 1 to 2, so the same call again is refused. The undo puts
    // it back to 1, which is why a second undo is refused as well.
    EXPECT_EQ(GerarRota(db(), 4, 1, path, false).message,
              "Grupo 4 e Rota 1 Não Estão Liberados Para Gerar Carga.");
    ASSERT_TRUE(DesfazerRota(db(), 4, 1).ok);
    EXPECT_EQ(DesfazerRota(db(), 4, 1).message, "Grupo 4 e Rota 1 Não Estão Liberados Para Desfazer Carga.");
    // Set by hand, as no call in this test leads to 6; the undo accepts it just as it accepts 2.
    exec("update roteiros set rt_ind_leitura = 6");
    EXPECT_TRUE(DesfazerRota(db(), 4, 1).ok);
}

} // namespace
} // namespace tarvelo::load
