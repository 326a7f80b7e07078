/*
 * Takes a received group forward and back through the load, return and undo windows, checking
 * messages, files and route status at each step. Loading puts the routes at 2 and writes the
 * collector files, a returned file takes its route to 3 or more, and each undo steps back. The
 * files join the stages: the simulator turns a load file into the return file that the return
 * window looks for. The agent dialog is tested by itself.
 */
#include "core/exchange/reception.h"
#include "core/load/collector_file_names.h"
#include "demo/demo_seed.h"
#include "gui/app/list_operation_window.h"
#include "gui/load/load_windows.h"
#include "gui/return/agent_selection_window.h"
#include "gui/return/return_windows.h"
#include "gui_fixture.h"
#include "simulator/field_simulator.h"
#include "support/demo_group.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace tarvelo::gui {
namespace {

// A received demo group of two routes, moved through the load and return windows.
class CycleWindowsTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (IsSkipped())
            return;
        test::receiveDemoGroup(db(), environment().settings(), 6, 2, 40);
    }

    // Opens the window by its name through the main window. The Window type has to be the one that
    // belongs to the name, and callers check the result for null.
    template <typename Window> Window* open(const QString& name)
    {
        mainWindow().show();
        mainWindow().despachar(name);
        settle();
        return openWindow<Window>(name);
    }

    static void chooseFirstAndAct(QListWidget* list, QPushButton* action)
    {
        list->setCurrentRow(0);
        action->click();
        settle();
    }

    // The parameters keep folders in their stored form, so they go through toLocal before any file
    // is looked up.
    QString folder(const QString& stored) { return workstation->paths().toLocal(stored); }
    QString loadFolder() { return folder(workstation->session().parameters().loadFolder()); }
    QString returnFolder() { return folder(workstation->session().parameters().returnFolder()); }
    int routesAt(int status)
    {
        return scalar(QString("select count(*) from roteiros where rt_ind_leitura = %1").arg(status)).toInt();
    }
};

TEST_F(CycleWindowsTest, LoadAndUndoLoadFromTheWindows)
{
    auto* load = open<TfrmCarga>("frmCarga");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->captionLabelVersion(), "Versão 8.0.3");
    load->collectionOnly()->setChecked(true);
    // The answer is no, so choosing collection only must leave every route where it was.
    prompter.confirmations = {false};
    chooseFirstAndAct(load->list(), load->actionButton());
    EXPECT_TRUE(prompter.questions.value(0).startsWith(
        "Foi selecionada opção para gerar apenas dados para coleta !"));
    EXPECT_EQ(routesAt(2), 0);

    load->collectionOnly()->setChecked(false);
    chooseFirstAndAct(load->list(), load->actionButton());
    // The prompter was not cleared after the refusal, so this exact list also shows that the
    // refused attempt raised no message. The second text appears because the only group has left
    // the list.
    EXPECT_EQ(prompter.messages(),
              QStringList({"Grupo 6 Processado.", "Não Existe Mais Nenhum Grupo Para Gerar Carga."}));
    EXPECT_EQ(routesAt(2), 2);
    EXPECT_TRUE(QFileInfo::exists(QDir(loadFolder()).filePath(load::NomeArquivoCarga(6, 2))));

    prompter.clear();
    auto* undo = open<TfrmDesfazCarga>("frmDesfazCarga");
    ASSERT_NE(undo, nullptr);
    chooseFirstAndAct(undo->list(), undo->actionButton());
    EXPECT_EQ(prompter.messages(),
              QStringList({"Grupo 6 Processado.", "Não Existe Mais Nenhum Grupo Para Desfazer Carga."}));
    EXPECT_EQ(routesAt(1), 2);
}

TEST_F(CycleWindowsTest, TheReturnWindowImportsThePresentFilesAndListsTheMissingOnes)
{
    auto* load = open<TfrmCarga>("frmCarga");
    // The load has to run first, as its file is what the simulator reads.
    chooseFirstAndAct(load->list(), load->actionButton());
    prompter.clear();

    // Only route 1's file has come back.
    QDir().mkpath(returnFolder());
    simulator::simulateFieldWork(QDir(loadFolder()).filePath(load::NomeArquivoCarga(6, 1)),
                                 QDir(returnFolder()).filePath(load::NomeArquivoRetorno(6, 1)));
    auto* window = open<TfrmRetorno>("frmRetorno");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->list()->count(), 1);
    // Copied before the click, because the list is filled again after the run and the final
    // message repeats this line.
    const QString line = window->list()->item(0)->text();
    EXPECT_TRUE(line.startsWith("Grupo 06   -   Rota 001   -   "));
    window->actionButton()->click();
    settle();
    // The run ends by saying what it returned.
    EXPECT_EQ(prompter.messages(), QStringList{"Retorno concluído: 1 roteiro(s) retornado(s).\r" + line});
    // The status depends on the simulated readings: 3 when some connection needs critique, 4 when
    // none does.
    EXPECT_EQ(scalar("select rt_ind_leitura from roteiros where rt_rota = 1").toInt() >= 3, true);

    // Now only route 2 waits, without its file.
    EXPECT_EQ(window->caption()->text(), "Relação das rotas faltantes.");
    // Two lines for one missing route: the heading and the route itself.
    ASSERT_EQ(window->list()->count(), 2);
    EXPECT_EQ(window->list()->item(0)->text(), "Arquivos Pendentes para Retorno:");
    EXPECT_FALSE(window->actionButton()->isEnabled());

    prompter.clear();
    auto* undo = open<TfrmDesfazRetorno>("frmDesfazRetorno");
    ASSERT_NE(undo, nullptr);
    chooseFirstAndAct(undo->list(), undo->actionButton());
    EXPECT_EQ(prompter.messages().value(0), "Retorno Desfeito para Rota 001 do Grupo 06.");
    // Back to 2, the status after loading, so the route can be returned again.
    EXPECT_EQ(scalar("select rt_ind_leitura from roteiros where rt_rota = 1").toInt(), 2);
}

TEST_F(CycleWindowsTest, TheAgentWindowRefusesAnEmptyChoice)
{
    TfrmSelAgente dialog(prompter, {"012   -   JOSE", "013   -   MARIA"});
    EXPECT_EQ(dialog.windowTitle(), "Selecionar Agente");
    // Called directly instead of through exec(), so no modal loop waits for input. With nothing
    // selected the dialog only warns, and chosen() stays at -1.
    dialog.selecionar();
    EXPECT_EQ(prompter.messages(), QStringList{"Selecione um Agente !"});
    EXPECT_EQ(dialog.chosen(), -1);
    dialog.list()->setCurrentRow(1);
    dialog.selecionar();
    // The result is the row in the list, counted from 0, and not the agent's code, which is 013
    // here.
    EXPECT_EQ(dialog.chosen(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
} // namespace tarvelo::gui
