#include "core/data/sql_query.h"
#include "core/load/load_generation.h"
#include "core/online/movement_keys.h"
#include "core/online/online_folders.h"
#include "core/online/online_load.h"
#include "online_test_support.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvelo::online {
namespace {

// Some expected values below are written out for group 4, such as the padded 004 and the number
// 1004001, so changing this constant means changing them as well.
constexpr int kGrupo = 4;

// A received demo group of three routes, each with its agent.
class OnlineLoadTest : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        // Returning from the base set-up does not end this one, so a skipped test has to be left
        // here before the database is used.
        if (IsSkipped())
            return;
        test::receiveDemoGroup(db(), environment().settings(), kGrupo, 3, 45);
        // A route without an agent is refused, so each one gets an agent before a test starts.
        exec("update roteiros set rt_agente = 7");
        pedido.grupo = kGrupo;
        pedido.usuario = "ADMIN";
        pedido.estado = "SP";
        pedido.pastaOnLine = folder.filePath("On-line");
        // Here and in the next line the values go by position, and several neighbours are plain
        // strings: a swapped pair would still compile.
        pedido.loader = {test::scriptLoader(folder.path()), folder.path(), environment().dataFolder(), 10000};
        pedido.conexao = {"", "movimento", "user", "secret"};
    }

    QList<int> statuses()
    {
        data::SqlQuery q(db(), "select rt_ind_leitura from roteiros order by rt_rota");
        q.exec();
        QList<int> list;
        while (q.next())
            list << q.toInt(0);
        return list;
    }
    // One entry per start of the loader. Before the first start there is no runs.txt; the open
    // then fails, readAll gives nothing and the list is empty, which the tests read as no run.
    QStringList loaderRuns() const
    {
        QFile runs(folder.filePath("runs.txt"));
        runs.open(QIODevice::ReadOnly);
        return QString::fromUtf8(runs.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir folder;
    PedidoCargaOnLine pedido;
};

TEST_F(OnlineLoadTest, ARefusedRequestChangesNothing)
{
    const QMap<QString, int> before = test::movementCounts(db());
    struct Case {
        const char* name;
        std::function<void(PedidoCargaOnLine&)> change;
        QString message;
    };
    // The last case changes the database and not the request, and nothing puts the agent back. It
    // has to stay last, or the cases after it would run with a route lacking its agent.
    const std::vector<Case> cases{
        {"no group", [](PedidoCargaOnLine& p) { p.grupo.reset(); }, kMsgSelecionarGrupo},
        {"no route", [](PedidoCargaOnLine& p) { p.todasAsRotas = false; }, kMsgSelecionarRota},
        {"loader missing", [](PedidoCargaOnLine& p) { p.loader.programa += ".gone"; }, kMsgLoaderAusente},
        {"route without agent",
         [this](PedidoCargaOnLine&) { exec("update roteiros set rt_agente = null where rt_rota = 2"); },
         kMsgRotasSemAgente},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one broken field does not carry over into the next
        // case.
        PedidoCargaOnLine p = pedido;
        c.change(p);
        const ResultadoCargaOnLine result = CarregarOnLine(db(), p);
        EXPECT_FALSE(result.resultado.ok) << c.name;
        EXPECT_EQ(result.resultado.message, c.message) << c.name;
    }
    EXPECT_EQ(statuses(), QList<int>({1, 1, 1}));
    EXPECT_EQ(test::movementCounts(db()), before);
    EXPECT_TRUE(loaderRuns().isEmpty());
}

TEST_F(OnlineLoadTest, TheGroupGoesToTheMovementDatabaseAndEachRouteToTheLoader)
{
    // An old log has to be on disk before the run for its removal to mean anything; the folder is
    // made first because opening a file does not create it.
    QFile log(QDir(pedido.pastaOnLine).filePath("loader01.log"));
    QDir().mkpath(pedido.pastaOnLine);
    log.open(QIODevice::WriteOnly);
    log.close();

    const ResultadoCargaOnLine result = CarregarOnLine(db(), pedido);
    ASSERT_TRUE(result.resultado.ok) << result.resultado.message.toStdString();
    EXPECT_EQ(result.resultado.message, kStatusTermino);
    EXPECT_EQ(result.rotasGeradas, 3);
    EXPECT_EQ(statuses(), QList<int>({2, 2, 2}));
    EXPECT_FALSE(log.exists()) << "the loader's old logs are cleared";

    const int connections = scalar("select count(*) from carga where cg_grupo = 4").toInt();
    EXPECT_EQ(scalar("select count(*) from movimento.ACQ_MOVIMENTO").toInt(), connections);
    EXPECT_EQ(scalar("select count(*) from movimento.ACQ_GRUPO_FATURA_CRONOGRAMA where ind_gerado = 'S' "
                     "and ind_enviado = 'N' and ind_obtido = 'N'")
                  .toInt(),
              3);
    // The lowest route number in the movement database is that of route 1; the same 1004001 is
    // expected as its /roteiro argument below.
    EXPECT_EQ(scalar("select min(seq_roteiro) from movimento.ACQ_GRUPO_REFERENCIA").toInt(), 1004001);

    // The folders depend on the reference month as well as on group and route, so the month is
    // read back to build the expected paths.
    const QDate referencia = data::dateFromSql(scalar("select max(rt_referencia) from roteiros"));
    const PastasOnLine pastas(pedido.pastaOnLine);
    QFile info(QDir(pastas.baseDaRota(kGrupo, 2, referencia)).filePath("TarveloInfo.xml"));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    // The group is padded to three digits and the route is not, and each line ends in CR LF.
    EXPECT_EQ(info.readAll(), QByteArray("<grupo>004</grupo>\r\n<rota>2</rota>\r\n"));
    EXPECT_TRUE(QDir(pastas.retornoDaRota(kGrupo, 3, referencia)).exists());

    const QStringList runs = loaderRuns();
    ASSERT_EQ(runs.size(), 3);
    // The first run is expected to be route 1, so this fixes the order of the routes as well as
    // the exact text and order of the arguments.
    EXPECT_EQ(runs[0], "/server: /database:movimento /username:user /password:secret /cliente:Pentora "
                       "/referencia:" +
                           CodigoReferencia(referencia) + " /roteiro:1004001 /target:" +
                           QDir(pastas.baseDaRota(kGrupo, 1, referencia)).filePath("Tarvelo.sdf"));

    // Loaded again with only the files of this machine: the movement rows stay as they were.
    const QMap<QString, int> loaded = test::movementCounts(db());
    // The routes already stand at 2 here, and a files-only request still takes them. The loader
    // starts once more per route, 3 + 3 = 6 runs in total, while the movement row counts must not
    // move.
    PedidoCargaOnLine files = pedido;
    files.apenasArquivos = true;
    const ResultadoCargaOnLine again = CarregarOnLine(db(), files);
    ASSERT_TRUE(again.resultado.ok) << again.resultado.message.toStdString();
    EXPECT_FALSE(again.movimentoCarregado);
    EXPECT_EQ(loaderRuns().size(), 6);
    EXPECT_EQ(test::movementCounts(db()), loaded);
}

TEST_F(OnlineLoadTest, UndoingTheLoadLeavesTheMovementDatabaseAsBefore)
{
    const QMap<QString, int> before = test::movementCounts(db());
    ASSERT_TRUE(CarregarOnLine(db(), pedido).resultado.ok);
    // Makes sure the load did add rows; otherwise the comparison after the undo would pass without
    // proving anything.
    EXPECT_NE(test::movementCounts(db()), before);

    const load::GroupLoadResult undone = load::DesfazerCargaGrupo(db(), kGrupo);
    ASSERT_TRUE(undone.resultado.ok) << undone.resultado.message.toStdString();
    EXPECT_EQ(statuses(), QList<int>({1, 1, 1}));
    // Reference data every group's load shares stays for the next one.
    const QStringList shared{
        "ACQ_AGENTE",         "ACQ_LOGRADOURO",  "ACQ_MENSAGEM_MOVIMENTO", "ACQ_OCORRENCIA",
        "ACQ_SERVICO_FATURA", "ACQ_TAXA_TARIFA", "ACQ_TAXA_TARIFA_FAIXA",  "ACQ_ZONA_ABASTECIMENTO",
        "TRV_PARAMETRO"};
    const QMap<QString, int> after = test::movementCounts(db());
    // Goes by the tables counted before the load; one that is absent afterwards reads as 0 and so
    // fails if it had rows.
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!shared.contains(it.key())) {
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        }
}

TEST_F(OnlineLoadTest, ALoaderPastItsTimeLimitIsStoppedAndTheNextRouteGoesOn)
{
    // The script is replaced by one that outlasts the 300 ms limit, so each of the three routes
    // runs into it.
    pedido.loader.programa = test::scriptLoader(folder.path(), 60);
    pedido.loader.limiteMs = 300;
    const ResultadoCargaOnLine result = CarregarOnLine(db(), pedido);
    ASSERT_TRUE(result.resultado.ok) << result.resultado.message.toStdString();
    // A loader that is stopped is counted, not treated as a failure: the result stays ok and the
    // routes still end at 2.
    EXPECT_EQ(result.loaderEsgotado, 3);
    EXPECT_EQ(loaderRuns().size(), 3);
    EXPECT_EQ(statuses(), QList<int>({2, 2, 2}));
}

TEST_F(OnlineLoadTest, TheSpecialUserMayRebuildTheFilesOfRoutesFurtherOn)
{
    ASSERT_TRUE(CarregarOnLine(db(), pedido).resultado.ok);
    exec("update roteiros set rt_ind_leitura = 4 where rt_rota = 3");
    // After the load no route stands at 1, so nothing is offered without extra rights. The first
    // flag adds the routes at 2, and the second also brings in route 3 at 4.
    EXPECT_EQ(RotasCargaOnLine(db(), kGrupo, {}), QList<int>());
    EXPECT_EQ(RotasCargaOnLine(db(), kGrupo, {true, false}), QList<int>({1, 2}));
    EXPECT_EQ(RotasCargaOnLine(db(), kGrupo, {true, true}), QList<int>({1, 2, 3}));
    EXPECT_EQ(GruposCargaOnLine(db(), {true, true}), QList<int>({kGrupo}));
}

} // namespace
} // namespace tarvelo::online
