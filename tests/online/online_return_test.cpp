/*
 * Checks the on-line path of a field group: loading it into the movement database, taking results
 * back from there, undoing that, clearing a route, importing collector files and inquiring into
 * what is stored. The fixture prepares two loaded routes for each test, but only route 1 gets
 * played results, and these sit in a return file until a test imports that file or copies it into
 * the movement tables. Route 2 therefore stands for a route without results.
 */
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "core/load/collector_file_names.h"
#include "core/load/load_generation.h"
#include "core/online/movement_flags.h"
#include "core/online/movement_inquiry.h"
#include "core/online/movement_keys.h"
#include "core/online/online_folders.h"
#include "core/online/online_load.h"
#include "core/online/online_return.h"
#include "core/return/return_folder.h"
#include "core/return/return_import.h"
#include "online_test_support.h"
#include "simulator/field_simulator.h"
#include "support/scripted_prompter.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvelo::online {
namespace {

constexpr int kGrupo = 5;

// A received demo group of two routes, written to load files and loaded
// into the field-movement database: both routes at 2, route 1 played in
// the field into a return file.
class OnlineReturnTest : public test::DatabaseTest {
protected:
    // The order matters: the load files are written first, the status is set to 1 for the on-line
    // load, and then route 1 is played from its load file. A failed ASSERT here ends the set-up,
    // and GoogleTest then does not run the test body.
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        // A skip raised in the base set-up only returns from that function, so this one has to
        // stop by itself before it touches the database.
        if (IsSkipped())
            return;
        test::receiveDemoGroup(db(), environment().settings(), kGrupo, 2, 40);
        exec("update roteiros set rt_agente = 7");
        const QString carga = folder.filePath("Carga");
        QDir().mkpath(carga);
        for (int rota : {1, 2})
            ASSERT_TRUE(load::GerarRota(db(), kGrupo, rota,
                                        QDir(carga).filePath(load::NomeArquivoCarga(kGrupo, rota)), false)
                            .ok);
        exec("update roteiros set rt_ind_leitura = 1");
        PedidoCargaOnLine pedido;
        pedido.grupo = kGrupo;
        pedido.usuario = "ADMIN";
        pedido.estado = "SP";
        pedido.pastaOnLine = pastaOnLine();
        pedido.loader = loader();
        const ResultadoCargaOnLine loaded = CarregarOnLine(db(), pedido);
        ASSERT_TRUE(loaded.resultado.ok) << loaded.resultado.message.toStdString();
        referencia = data::dateFromSql(scalar("select max(rt_referencia) from roteiros"));
        returnFile = folder.filePath("DES.mcp");
        simulator::simulateFieldWork(QDir(carga).filePath(load::NomeArquivoCarga(kGrupo, 1)), returnFile);
    }

    QString pastaOnLine() const { return folder.filePath("On-line"); }
    Loader loader()
    {
        return {test::scriptLoader(folder.path()), folder.path(), environment().dataFolder(), 10000};
    }

    // The route's results as the collection system would leave them.
    void fieldResultsIntoMovement()
    {
        QFile file(returnFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        test::ReturnFileToMovement writer(db(), kGrupo, 1, referencia);
        ASSERT_TRUE(retorno::LerArquivoRetorno(file, {kGrupo, 1, referencia}, writer).resultado.ok);
        // The indicators follow the rows, so a route marked this way already has its results in
        // place.
        AlterarIndicadores(db(), ChaveRoteiro(kGrupo, 1), CodigoReferencia(referencia),
                           {true, true, false, false});
    }

    // Every row the return left for route 1, as text, in a stable order.
    QStringList returnedRows()
    {
        // Each entry reads like column=value|column=value, so a failed comparison shows which
        // column differs. The order by clauses are needed because the lists are compared position
        // by position.
        QStringList rows;
        for (const char* sql :
             {"select * from descarga where dg_rota = 1 order by dg_matricula",
              "select * from descarga_seg_vias where ds_rota = 1 order by ds_matricula, "
              "ds_referencia_seg_via",
              "select * from descarga_alteracoes where al_rota = 1 order by al_matricula, al_tipo",
              "select * from report_conta where rc_rota = 1 order by rc_matricula"}) {
            data::SqlQuery q(db(), sql);
            q.exec();
            const QSqlRecord record = q.record();
            while (q.next()) {
                QStringList values;
                // Columns with data_proc in their name are left out, so two returns that differ in
                // them can still compare equal.
                for (int i = 0; i < record.count(); ++i)
                    if (!record.fieldName(i).contains("data_proc"))
                        values << record.fieldName(i) + "=" + q.toText(i);
                rows << values.join('|');
            }
        }
        return rows;
    }

    // Searches the group's indicators for the route; a route that is not there gives a
    // default-constructed value, not an error.
    IndicadoresRoteiro flags(int rota)
    {
        for (const IndicadoresRoteiro& i : IndicadoresDoGrupo(db(), kGrupo))
            if (i.rota() == rota)
                return i;
        return {};
    }
    int routeStatus(int rota)
    {
        data::SqlQuery q(db(), "select rt_ind_leitura from roteiros where rt_rota = :r");
        return q.bind(":r", rota).scalar().toInt();
    }

    QTemporaryDir folder;
    QDate referencia;
    QString returnFile;
    test::ScriptedPrompter prompter;
};

// The same route is returned twice, by file and then from the movement database, with an undo
// between. The first pass supplies the expected status and rows, so the test needs no fixed list
// of values.
TEST_F(OnlineReturnTest, TheMovementDatabaseGivesTheSameRowsAsTheReturnFile)
{
    const retorno::ReturnImportResult byFile =
        retorno::ImportarRetorno(db(), {kGrupo, 1, returnFile, false}, nullptr, &prompter);
    ASSERT_TRUE(byFile.resultado.ok) << byFile.resultado.message.toStdString();
    const int statusByFile = routeStatus(1);
    const QStringList fileRows = returnedRows();
    ASSERT_FALSE(fileRows.isEmpty());
    // Without this undo the route would still hold the rows of the file, and the second return
    // would not start from the same state.
    ASSERT_TRUE(retorno::DesfazerRetorno(db(), kGrupo, 1).ok);

    fieldResultsIntoMovement();
    EXPECT_EQ(RotasObtidas(db(), kGrupo, CodigoReferencia(referencia)).size(), 1);
    const data::OperationResult online = RetornarOnLine(db(), kGrupo, 1, referencia, &prompter);
    ASSERT_TRUE(online.ok) << online.message.toStdString();
    EXPECT_EQ(routeStatus(1), statusByFile);
    EXPECT_EQ(returnedRows(), fileRows);
    const IndicadoresRoteiro after = flags(1);
    EXPECT_EQ(QStringList({after.obtido, after.validado, after.processado}), QStringList({"S", "S", "S"}));
    EXPECT_TRUE(RotasObtidas(db(), kGrupo, CodigoReferencia(referencia)).isEmpty());
    EXPECT_EQ(RetornarOnLine(db(), kGrupo, 1, referencia, &prompter).message,
              retorno::kMsgRoteiroNaoLiberado);

    // Undone, the route is offered to the on-line return again.
    ASSERT_TRUE(retorno::DesfazerRetorno(db(), kGrupo, 1).ok);
    // The undo resets validated and processed but keeps obtained at S: the results are still in
    // the movement tables, so they can be returned again without being written anew.
    const IndicadoresRoteiro undone = flags(1);
    EXPECT_EQ(QStringList({undone.obtido, undone.validado, undone.processado}), QStringList({"S", "N", "N"}));
    EXPECT_EQ(RotasObtidas(db(), kGrupo, CodigoReferencia(referencia)).size(), 1);
    EXPECT_EQ(scalar("select count(*) from descarga").toInt(), 0);
}

TEST_F(OnlineReturnTest, WithNoResultTheOperatorNamesTheAgentOrTheRouteStays)
{
    // The -1 plays an operator who leaves the agent list without choosing. The return then ends
    // with a message, and status, rows and flags stay as the load left them.
    prompter.choices = {-1};
    const data::OperationResult cancelled = RetornarOnLine(db(), kGrupo, 2, referencia, &prompter);
    EXPECT_EQ(cancelled.message, retorno::kMsgSelecioneAgente);
    EXPECT_EQ(routeStatus(2), 2);
    EXPECT_EQ(scalar("select count(*) from descarga").toInt(), 0);
    EXPECT_EQ(flags(2).validado, "N");

    prompter.choices = {0};
    ASSERT_TRUE(RetornarOnLine(db(), kGrupo, 2, referencia, &prompter).ok);
    EXPECT_TRUE(prompter.messages().contains(retorno::kMsgSelecionarAgente));
    // Every connection loaded for the route gets a return row even though no result came from the
    // field, hence the equal counts.
    EXPECT_EQ(scalar("select count(*) from descarga where dg_rota = 2").toInt(),
              scalar("select count(*) from carga where cg_rota = 2").toInt());
    EXPECT_EQ(flags(2).processado, "S");
}

TEST_F(OnlineReturnTest, ClearingARouteTakesItsConnectionsRowsUnderAnyRouteKey)
{
    fieldResultsIntoMovement();
    const int connection = scalar("select min(cg_matricula) from carga where cg_rota = 1").toInt();
    // This row belongs to a connection of route 1 but carries another route key, so a delete by
    // key alone would leave it behind.
    test::writeMovementRow(
        db(), "TRV_MOVIMENTO",
        {{"seq_roteiro", 1999999}, {"seq_matricula", connection}, {"cod_referencia", "x"}});
    // The counterpart that must survive: it has route 2's key and a connection number outside
    // route 1. It is the one row counted below.
    test::writeMovementRow(db(), "TRV_MOVIMENTO",
                           {{"seq_roteiro", ChaveRoteiro(kGrupo, 2)}, {"seq_matricula", 1}});
    ApagarMovimentoRoteiro(db(), kGrupo, 1);
    EXPECT_EQ(scalar("select count(*) from movimento.TRV_MOVIMENTO").toInt(), 1);
    // The results written above are route 1's only, so clearing that route has to empty these
    // tables.
    for (const char* table : {"TRV_MOVIMENTO_OCORRENCIA", "TRV_FATURA", "TRV_MATRICULA_ALTERACAO"})
        EXPECT_EQ(scalar(QString("select count(*) from movimento.%1").arg(table)).toInt(), 0) << table;
}

TEST_F(OnlineReturnTest, CollectorFilesAreImportedFromTheirFoldersWithABackupKept)
{
    const PastasOnLine pastas(pastaOnLine());
    // Both folders exist but only route 1's gets a file, so route 2 reports a missing file until
    // its folder is removed at the end.
    QDir().mkpath(pastas.retornoDaRota(kGrupo, 1, referencia));
    QDir().mkpath(pastas.retornoDaRota(kGrupo, 2, referencia));
    const auto write = [](const QString& path, const QByteArray& content) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
    };
    const QString named = pastas.arquivoColetorNomeado(kGrupo, 1, referencia);
    write(named, "first");
    EXPECT_TRUE(named.endsWith(QString("Tarvelo-005-001-%1.sdf").arg(CodigoReferencia(referencia))));

    const ArquivosColetor found = LocalizarArquivos(db(), kGrupo, pastaOnLine());
    EXPECT_TRUE(found.algumLocalizado);
    EXPECT_EQ(found.linhas,
              QStringList({"001 - " + QDir::toNativeSeparators(named), "002 - Arquivo Não Localizado."}));

    // No route is set in this first request, and the answer has a line for each of the two routes;
    // setting rota later narrows it to one.
    PedidoImportacao pedido;
    pedido.grupo = kGrupo;
    pedido.processar = false;
    pedido.pastaOnLine = pastaOnLine();
    pedido.loader = loader();
    const ResultadoImportacao first = ImportarColetores(db(), pedido);
    EXPECT_EQ(first.importadas, 1);
    EXPECT_EQ(first.linhas, QStringList({"001 - " + QDir::toNativeSeparators(named) + " - Importado.",
                                         "002 - Arquivo Não Localizado."}));
    const QString backup = pastas.copiaDeSeguranca(kGrupo, 1, referencia);
    EXPECT_TRUE(backup.endsWith("Descarga_1005001.sdf"));

    // A second file of the same route: the first backup stays; the plain name is removed once read.
    QFile::remove(named);
    const QString plain = pastas.arquivoColetorSimples(kGrupo, 1, referencia);
    write(plain, "second");
    pedido.rota = 1;
    EXPECT_EQ(ImportarColetores(db(), pedido).importadas, 1);
    QFile copy(backup);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("first"));
    EXPECT_FALSE(QFile::exists(plain));

    // Earlier runs may be logged here as well, so only the last line is checked, and it has to
    // name the plain file as target.
    QFile runs(folder.filePath("runs.txt"));
    ASSERT_TRUE(runs.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(runs.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.last().endsWith("/cliente:Pentora /descarga /target:" + plain))
        << lines.last().toStdString();

    QDir(pastas.retornoDaRota(kGrupo, 2, referencia)).removeRecursively();
    pedido.rota = 2;
    EXPECT_EQ(
        ImportarColetores(db(), pedido).linhas,
        QStringList({"002 - Pasta: " + pastas.retornoDaRota(kGrupo, 2, referencia) + " Não Localizada."}));
}

TEST_F(OnlineReturnTest, TheInquiryShowsWhatWasLoadedAndWhatCameBack)
{
    fieldResultsIntoMovement();
    const QString ref = CodigoReferencia(referencia);
    EXPECT_EQ(ReferenciasMovimento(db()), QStringList({ref}));
    EXPECT_EQ(GruposMovimento(db(), ref), QList<int>({kGrupo}));
    EXPECT_EQ(RotasMovimento(db(), ref, kGrupo), QList<int>({1, 2}));

    // Number 0 and no street: every connection of the route, in reading order.
    const FiltroMovimento route{ref, kGrupo, 1, 0, 0};
    const TabelaMovimento loaded = DadosCarga(db(), route);
    EXPECT_EQ(loaded.linhas.size(), scalar("select count(*) from carga where cg_rota = 1").toInt());
    const TabelaMovimento returned = DadosRetorno(db(), route);
    // All rows of TRV_MOVIMENTO are route 1's here, so the count needs no route filter.
    EXPECT_EQ(returned.linhas.size(), scalar("select count(*) from movimento.TRV_MOVIMENTO").toInt());
    ASSERT_FALSE(returned.linhas.isEmpty());
    const int connection = returned.valor(0, "matricula").toInt();
    EXPECT_EQ(DadosCarga(db(), {ref, kGrupo, 1, connection, 0}).linhas.size(), 1);
    EXPECT_FALSE(returned.texto(0, returned.coluna("dat_leitura")).isEmpty());

    const QStringList streets = LogradourosMovimento(db());
    ASSERT_FALSE(streets.isEmpty());
    const int street = CodigoAposSeparador(streets.front());
    EXPECT_GT(street, 0);
    // Empty text gives 0, the same value the filter takes as no street, so an empty choice shows
    // the whole route.
    EXPECT_EQ(CodigoAposSeparador(""), 0);
    for (int row = 0; row < DadosCarga(db(), {ref, kGrupo, 1, 0, street}).linhas.size(); ++row)
        EXPECT_EQ(DadosCarga(db(), {ref, kGrupo, 1, 0, street}).valor(row, "codlogradouro").toInt(), street);

    // A service credited in the field counts against the bill.
    const int key = ChaveRoteiro(kGrupo, 1);
    for (const auto& [service, credit] : {std::pair{"RELIGACAO", "N"}, std::pair{"DEVOLUCAO", "S"}})
        test::writeMovementRow(db(), "TRV_FATURA_SERVICO",
                               {{"seq_roteiro", key},
                                {"seq_matricula", connection},
                                {"cod_referencia", ref},
                                {"des_servico", service},
                                {"ind_credito", credit},
                                {"val_parcela", 1234.5}});
    const TabelaMovimento services = ServicosFaturados(db(), key, connection, ref);
    ASSERT_EQ(services.linhas.size(), 2);
    // The credit comes first in the list although it was written second, and 1234.5 is shown as
    // -1.234,50, with a point for thousands and a comma for decimals. The plain charge stays
    // positive.
    EXPECT_EQ(services.texto(0, services.coluna("valor")), "-1.234,50");
    EXPECT_EQ(services.texto(1, services.coluna("valor")), "1.234,50");

    // The picture starts with bytes that are not valid UTF-8, so the equality below holds only if
    // it is stored and read as binary, not as text.
    test::writeMovementRow(db(), "TRV_MOVIMENTO_FOTO",
                           {{"seq_roteiro", key},
                            {"seq_matricula", connection},
                            {"cod_referencia", ref},
                            {"seq_foto", 2},
                            {"arq_foto", QByteArray("\xff\xd8jpeg")},
                            {"des_caminho", "\\foto2.jpg"}});
    const QList<FotoMovimento> photos = FotosDoMovimento(db(), connection, ref, key);
    ASSERT_EQ(photos.size(), 1);
    EXPECT_EQ(photos[0].imagem, QByteArray("\xff\xd8jpeg"));
    EXPECT_EQ(photos[0].seqFoto, 2);
}

} // namespace
} // namespace tarvelo::online
