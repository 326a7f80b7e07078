/*
 * Tests the windows that send routes to the on-line collection system, bring them back, show their
 * movement and edit their flags. Setup receives a demo group and installs a script in place of the
 * loader tool, so each run can be read back from a text file. Most tests first load the group and
 * let a simulator play route 1, which leaves its results in the movement tables. The windows are
 * then worked by clicks, and the outcome is checked in the grids, the database and the folders.
 */
#include "core/app/startup_folders.h"
#include "core/load/collector_file_names.h"
#include "core/load/load_generation.h"
#include "core/online/movement_inquiry.h"
#include "core/online/online_folders.h"
#include "core/online/online_return.h"
#include "core/return/return_file_reader.h"
#include "gui/online/altera_movimento_window.h"
#include "gui/online/carga_online_window.h"
#include "gui/online/consulta_movimento_window.h"
#include "gui/online/retorno_online_window.h"
#include "gui_fixture.h"
#include "online/online_test_support.h"
#include "simulator/field_simulator.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

namespace tarvelo::gui {
namespace {

constexpr int kGrupo = 6;

// A received demo group of two routes with their agents, and the
// installation's loader tool: a script that notes each run in the on-line folder.
class OnlineWindowsTest : public GuiTest {
protected:
    // The base setup must run first, since it creates the database and the workstation used here.
    // A skip there returns only from that method, so it is tested again before anything touches
    // them.
    void SetUp() override
    {
        GuiTest::SetUp();
        if (IsSkipped())
            return;
        test::receiveDemoGroup(db(), environment().settings(), kGrupo, 2, 40);
        // Every route gets an agent because a load is refused while one lacks it; the load test
        // takes the agent away again on purpose.
        exec("update roteiros set rt_agente = 7");
        onlineFolder = workstation->paths().toLocal(app::kPastaOnLine);
        // The folder is made before the script is installed in it, and the script's notes are
        // later read from the same place.
        QDir().mkpath(onlineFolder);
        test::scriptLoader(onlineFolder);
    }

    template <typename Window> Window* open(const QString& name)
    {
        // Gives null both when the window did not open and when it is of another class, so the
        // null check in each test covers both cases.
        return qobject_cast<Window*>(openEntry(name));
    }

    QStringList loaderRuns() const
    {
        QFile runs(QDir(onlineFolder).filePath("runs.txt"));
        // The notes file appears only once the loader has run, so a file that cannot be opened
        // counts as no runs rather than as an error.
        if (!runs.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(runs.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    int routeStatus(int rota)
    {
        return scalar(QString("select rt_ind_leitura from roteiros where rt_rota = %1").arg(rota)).toInt();
    }
    QString flag(const char* column, int rota)
    {
        // The column name goes into the text of the query, so it must be a real column of that
        // table. The row is found by the key computed from the group and the route.
        return scalar(QString("select %1 from movimento.ACQ_GRUPO_FATURA_CRONOGRAMA where seq_roteiro = %2")
                          .arg(column)
                          .arg(online::ChaveRoteiro(kGrupo, rota)))
            .toString();
    }

    // The group loaded on-line, with route 1 played in the field and its
    // results left in the movement database as the collection system would.
    void loadAndBringRouteOneBack()
    {
        // The file generated here is for the simulator only. The on-line load further down is a
        // separate step that fills the movement tables itself.
        const QString loadFile = scratch.filePath(load::NomeArquivoCarga(kGrupo, 1));
        ASSERT_TRUE(load::GerarRota(db(), kGrupo, 1, loadFile, false).ok);
        // Puts all routes back to status 1, the one they have before a load, so that generating
        // the file above does not keep route 1 out of the on-line load.
        exec("update roteiros set rt_ind_leitura = 1");
        online::PedidoCargaOnLine pedido;
        pedido.grupo = kGrupo;
        pedido.usuario = "ADMIN";
        pedido.estado = "SP";
        pedido.pastaOnLine = onlineFolder;
        pedido.loader = online::LoaderInstalado(workstation->paths(), environment().dataFolder(), 10000);
        // Without a stored connection, a default one is used instead of failing at this point.
        pedido.conexao = online::LerConexaoLoader(db()).value_or(online::ConexaoLoader{});
        const online::ResultadoCargaOnLine loaded = online::CarregarOnLine(db(), pedido);
        ASSERT_TRUE(loaded.resultado.ok) << loaded.resultado.message.toStdString();
        // Read once the load has succeeded and kept in the fixture, because the later steps and
        // the tests build their keys, file names and expected texts from it.
        referencia = data::dateFromSql(scalar("select max(rt_referencia) from roteiros"));

        const QString returnFile = scratch.filePath("DES.mcp");
        // The simulator reads the load file and writes the return file, so both paths lie in the
        // scratch folder, which is removed with the fixture.
        simulator::simulateFieldWork(loadFile, returnFile);
        QFile file(returnFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The return file is parsed by the normal reader, but its records go to a writer that
        // stores them in the movement tables. Route 1 thus looks as if the collection system had
        // delivered it.
        test::ReturnFileToMovement writer(db(), kGrupo, 1, referencia);
        ASSERT_TRUE(retorno::LerArquivoRetorno(file, {kGrupo, 1, referencia}, writer).resultado.ok);
        // Sets the first two flags and clears the last two for route 1 alone. In this state the
        // return window offers the route; route 2 does not get it and stays off that list.
        online::AlterarIndicadores(db(), online::ChaveRoteiro(kGrupo, 1),
                                   online::CodigoReferencia(referencia), {true, true, false, false});
    }

    static void chooseIn(QWidget* window, const char* combo, const QString& text)
    {
        auto* box = window->findChild<OpeningComboBox*>(combo);
        ASSERT_NE(box, nullptr) << combo;
        // The list is filled when it is about to open, so the signal must come before findText. A
        // text that is not there gives -1 and leaves nothing selected.
        Q_EMIT box->opening();
        box->setCurrentIndex(box->findText(text));
        settle();
    }

    QString onlineFolder;
    QTemporaryDir scratch;
    QDate referencia;
};

TEST_F(OnlineWindowsTest, TheLoadWindowRefusesARouteWithoutAgentThenLoadsTheGroup)
{
    auto* window = open<TfrmCargaOnLine>("frmCargaOnLine");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->captionPanelTop(), "Carga on-line");
    EXPECT_EQ(window->captionLabelVersion(), "Versão 8.0");
    EXPECT_FALSE(window->timePanel()->isVisibleTo(window));
    EXPECT_TRUE(window->allRoutes()->isChecked());
    EXPECT_FALSE(window->allRoutes()->isEnabled()) << "only the special user picks one route";
    EXPECT_FALSE(window->filesOnly()->isChecked());

    // Only route 2 loses its agent, yet the whole group must be refused: route 1 stays at status 1
    // and the loader is not run at all.
    exec("update roteiros set rt_agente = null where rt_rota = 2");
    chooseGroup(window, kGrupo);
    click(window, "btnProcessar");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0], std::pair(data::Prompter::Box::Information, online::kMsgRotasSemAgente));
    EXPECT_EQ(routeStatus(1), 1);
    EXPECT_TRUE(loaderRuns().isEmpty());

    prompter.clear();
    exec("update roteiros set rt_agente = 7");
    // The group is not chosen again, so this also shows that a refusal keeps the operator's
    // selection.
    click(window, "btnProcessar");
    EXPECT_TRUE(prompter.shown.empty()) << prompter.messages().join('|').toStdString();
    EXPECT_EQ(window->status()->text(), online::kStatusTermino);
    EXPECT_TRUE(window->timePanel()->isVisibleTo(window));
    EXPECT_EQ(routeStatus(1), 2);
    EXPECT_EQ(routeStatus(2), 2);
    // One run for each of the two routes in the group.
    EXPECT_EQ(loaderRuns().size(), 2);
    EXPECT_GT(scalar("select count(*) from movimento.ACQ_MOVIMENTO").toInt(), 0);
    EXPECT_EQ(window->findChild<QComboBox*>("cmbGrupo")->count(), 0) << "the lists start again";
}

TEST_F(OnlineWindowsTest, TheReturnWindowTakesTheObtainedRouteAndImportsACollectorFile)
{
    loadAndBringRouteOneBack();
    auto* window = open<TfrmRetornoOnLine>("frmRetornoOnLine");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->captionPanelTop(), "Retorno on-line");
    EXPECT_TRUE(window->processTogether()->isChecked());
    EXPECT_FALSE(window->processTogether()->isEnabled());
    EXPECT_EQ(window->pages()->tabText(0), "On-Line");
    EXPECT_EQ(window->pages()->tabText(1), "Arquivos Tarvelo.sdf");

    chooseGroup(window, kGrupo);
    EXPECT_EQ(window->reference()->text(), referencia.toString("MM/yyyy"));
    // Only route 1 was brought back, so the grid has one row, while the file list beside it has a
    // line for each route of the group, with route 2 reported as not found.
    ASSERT_EQ(window->routes()->rowCount(), 1);
    EXPECT_EQ(window->routes()->item(0, 0)->text(), "001");
    EXPECT_EQ(window->routes()->item(0, 1)->text(), "S");
    EXPECT_EQ(window->routes()->item(0, 2)->text(), "N");
    ASSERT_EQ(window->files()->count(), 2);
    EXPECT_EQ(window->files()->item(1)->text(), "002 - Arquivo Não Localizado.");

    click(window, "btnProcessar");
    EXPECT_TRUE(prompter.shown.empty()) << prompter.messages().join('|').toStdString();
    // Compared as a minimum because the import may take the route beyond status 3; what matters is
    // that it has left the loaded status 2.
    EXPECT_GE(routeStatus(1), 3);
    EXPECT_EQ(flag("ind_processado", 1), "S");
    EXPECT_EQ(window->routes()->rowCount(), 0);

    // Route 2's collector file, found in its folder; nobody read anything, so the operator names the agent.
    const online::PastasOnLine pastas(onlineFolder);
    // An empty file is enough to be found: the window looks it up by the name made from group,
    // route and reference, and the script does not read it.
    QFile sdf(pastas.arquivoColetorSimples(kGrupo, 2, referencia));
    ASSERT_TRUE(sdf.open(QIODevice::WriteOnly));
    sdf.close();
    window->pages()->setCurrentIndex(1);
    // Looks in the folder again. Route 1 is already processed, so route 2 is now the only line and
    // stands at index 0.
    click(window, "btnLocalizar");
    ASSERT_EQ(window->files()->count(), 1);
    EXPECT_EQ(window->files()->item(0)->text(), "002 - " + QDir::toNativeSeparators(sdf.fileName()));
    EXPECT_TRUE(window->processTogether()->isEnabled());
    // The answer must be queued before the click, because the prompter gives it while the import
    // is running. It picks the first agent offered.
    prompter.choices = {0};
    click(window, "btnImportar");
    EXPECT_EQ(window->files()->item(0)->text(),
              "002 - " + QDir::toNativeSeparators(sdf.fileName()) + " - Processado.");
    EXPECT_GE(routeStatus(2), 3);
    // The collector file is moved rather than copied: it has to be in the backup place and gone
    // from its own.
    EXPECT_TRUE(QFile::exists(pastas.copiaDeSeguranca(kGrupo, 2, referencia)));
    EXPECT_FALSE(sdf.exists());
    EXPECT_TRUE(loaderRuns().last().contains("/target:" + sdf.fileName()));
}

TEST_F(OnlineWindowsTest, TheInquiryCountsTheRouteAndShowsAPhotoThroughATemporaryFile)
{
    loadAndBringRouteOneBack();
    const QString photos = workstation->paths().toLocal(app::kPastaFotos);
    QDir().mkpath(photos);
    // A leftover from an earlier session, with its name in lower case, that no photo of this test
    // would overwrite. It is there for the cleanup checked at the end.
    QFile stale(QDir(photos).filePath("ft77.jpg"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    auto* window = open<TfrmConsultaMovimento>("frmConsultaMovimento");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->captionLabelVersion(), "Versão 8.0.0");
    EXPECT_EQ(window->references()->currentText(), online::CodigoReferencia(referencia));
    EXPECT_EQ(window->streets()->itemText(0), "");
    EXPECT_EQ(window->pages()->tabText(window->pages()->currentIndex()), "Dados Carga");

    // With no filter filled in, the search is refused, so an operator cannot list everything by
    // mistake.
    click(window, "btnPesquisar");
    EXPECT_EQ(prompter.shown.at(0), std::pair(data::Prompter::Box::Error, online::kMsgFiltroObrigatorio));

    chooseGroup(window, kGrupo);
    chooseIn(window, "cmbRota", "1");
    click(window, "btnPesquisar");
    const int loaded = scalar("select count(*) from carga where cg_rota = 1").toInt();
    const int returned = scalar("select count(*) from movimento.TRV_MOVIMENTO").toInt();
    // At least two rows are needed, because the photo step below moves from the second row to the
    // first.
    ASSERT_GT(returned, 1);
    EXPECT_EQ(window->loadedCount()->text(), QString("Carga: %1").arg(loaded));
    EXPECT_EQ(window->returnedCount()->text(), QString("Descarga: %1").arg(returned));

    // Two photos of the first returned connection: a picture, and a row without one.
    QTableWidget* grid = window->returnedGrid();
    // The column is found by its heading, so the test does not depend on the order of the columns.
    int column = -1;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->horizontalHeaderItem(c)->text() == "matricula")
            column = c;
    ASSERT_GE(column, 0);
    const int connection = grid->item(0, column)->text().toInt();
    // A small real JPEG is made in memory, so the window has something it can decode.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(&buffer, "JPG"));
    for (const auto& [number, picture] : {std::pair{1, jpeg}, std::pair{2, QByteArray()}})
        test::writeMovementRow(db(), "TRV_MOVIMENTO_FOTO",
                               {{"seq_roteiro", online::ChaveRoteiro(kGrupo, 1)},
                                {"seq_matricula", connection},
                                {"cod_referencia", online::CodigoReferencia(referencia)},
                                {"seq_foto", number},
                                {"arq_foto", picture}});
    // The photos were added after the search, with the first row possibly current already. Going
    // to the second row and back forces a change of row, which makes the window read them again.
    grid->setCurrentCell(1, 0);
    grid->setCurrentCell(0, 0);
    settle();

    ASSERT_EQ(window->photos()->count(), 2);
    // The name joins the connection and the photo number with nothing between them: connection 123
    // and photo 1 give FT1231.JPG.
    const QString first = QDir(photos).filePath(QString("FT%1%2.JPG").arg(connection).arg(1));
    EXPECT_TRUE(QFile::exists(first));
    // Visibility is asked relative to the parent, so the answer does not depend on whether the tab
    // holding the picture is in front.
    EXPECT_TRUE(window->picture()->isVisibleTo(window->picture()->parentWidget()));
    EXPECT_FALSE(window->picture()->pixmap().isNull());

    window->photos()->setCurrentRow(1);
    EXPECT_FALSE(QFile::exists(first)) << "the previous photo's file goes";
    // A row without a picture still counts as a photo in the list, but no file is written for it
    // and the picture area is hidden.
    EXPECT_FALSE(QFile::exists(QDir(photos).filePath(QString("FT%1%2.JPG").arg(connection).arg(2))));
    EXPECT_FALSE(window->picture()->isVisibleTo(window->picture()->parentWidget()));

    // Going back writes the file again, so there is one to remove when the window closes just
    // after.
    window->photos()->setCurrentRow(0);
    EXPECT_TRUE(QFile::exists(first));
    click(window, "btnSair");
    EXPECT_EQ(openWindow("frmConsultaMovimento"), nullptr);
    EXPECT_EQ(QDir(photos).entryList(QDir::Files), QStringList()) << "every FT*.jpg, in any case, is removed";
}

TEST_F(OnlineWindowsTest, TheFlagWindowChangesARouteFlagOrPutsItBack)
{
    loadAndBringRouteOneBack();
    auto* window = open<TfrmAlteraMovimento>("frmAlteraMovimento");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->captionPanelTop(), "Indicativos de Movimentação on-line");
    EXPECT_FALSE(window->findChild<QPushButton*>("btnAltera")->isVisibleTo(window));
    EXPECT_EQ(window->choice(0)->currentText(), "") << "no route, no flags";

    chooseGroup(window, kGrupo);
    QTableWidget* grid = window->routes();
    // Unlike the return window, this one lists both routes whatever their flags are.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Retorno");
    EXPECT_EQ(grid->item(1, 0)->text(), "002");
    grid->setCurrentCell(1, 0);
    settle();

    click(window, "btnAltera");
    // The grid is locked while editing, so the flags being changed cannot end up on another route.
    EXPECT_FALSE(grid->isEnabled());
    ASSERT_TRUE(window->choice(3)->isEnabled());
    EXPECT_EQ(window->choice(3)->currentText(), "Não");
    window->choice(3)->setCurrentText("Sim");
    click(window, "btnConfirma");
    EXPECT_EQ(flag("ind_processado", 2), "S");
    // The route's number takes column 0, so flag 3 is shown in column 4. The selected row must
    // also survive the refresh of the grid.
    EXPECT_EQ(grid->item(1, 4)->text(), "S");
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_FALSE(window->choice(3)->isEnabled());

    // The second edit is dropped: the choice returns to its stored value on screen and the
    // database keeps N, so nothing may be written before the confirmation.
    click(window, "btnAltera");
    window->choice(0)->setCurrentText("Sim");
    click(window, "btnCancela");
    EXPECT_EQ(window->choice(0)->currentText(), "Não");
    EXPECT_EQ(flag("ind_enviado", 2), "N");
}

} // namespace
} // namespace tarvelo::gui
