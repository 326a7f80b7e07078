/*
 * Follows routes through reception, load, return, finalization and transmission, and back through
 * the undo steps, using the test console and the separate finalization and transmission windows.
 * Demo groups are seeded as offers, and the later windows get their starting state from direct
 * calls to the core and updates of rt_ind_leitura, so they need no collector files. Progress is
 * read from that column (4 finalized, 5 transmitted), from the group's dates in pentora.IDA_GRUPOS
 * and from the prompter's messages.
 */
#include "core/critique/finalization.h"
#include "core/exchange/reception.h"
#include "core/load/collector_file_names.h"
#include "demo/demo_seed.h"
#include "gui/critique/finaliza_rota_window.h"
#include "gui/exchange/transmission_windows.h"
#include "gui/tables/test_console_window.h"
#include "gui_fixture.h"
#include "simulator/field_simulator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace tarvelo::gui {
namespace {

class RouteWindowsTest : public GuiTest {
protected:
    // Twenty connections per route, so the default of two routes seeds 40.
    void offer(int group, int routes = 2)
    {
        demo::DemoOptions options;
        options.group = group;
        options.routes = routes;
        options.connections = 20 * routes;
        demo::seedDemoGroup(db(), options);
    }

    // The window comes back as its own class, so tests can use its accessors; null means it is not
    // open.
    template <typename Window> Window* open(const QString& name)
    {
        mainWindow().show();
        mainWindow().despachar(name);
        settle();
        return openWindow<Window>(name);
    }
};

TEST_F(RouteWindowsTest, TheTestConsoleDrivesOneRouteThroughEveryStep)
{
    auto* console = open<TfrmTeste>("frmTeste");
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->captionPanelTop(), "Acesso Rápido");
    EXPECT_EQ(console->groupField()->text(), "19");
    EXPECT_EQ(console->routeField()->text(), "244");
    EXPECT_EQ(console->fileField()->text(), "C_VOREL.mcp");
    // Nothing has been offered yet, so the preset group and route get the status of a route that
    // was not received.
    EXPECT_EQ(console->statusLabel()->text(), "Roteiro inexistente ou Aguardando Recepção");

    // Pressed before any offer exists, to see the failure message; the offer for group 9 is made
    // only afterwards.
    console->press("btnRecepcao");
    EXPECT_EQ(prompter.messages(), QStringList{"Problemas na Recepção!"});
    EXPECT_EQ(prompter.shown[0].first, data::Prompter::Box::Plain);

    offer(9, 1);
    console->groupField()->setText("9");
    console->routeField()->setText("1");
    // Clears the prompter first, so that the single message compared belongs to this button, then
    // checks the status the route has reached. The steps build on one another and cannot be
    // reordered.
    const auto step = [&](const char* button, const QString& expectedStatus) {
        prompter.clear();
        console->press(button);
        EXPECT_EQ(prompter.messages(), QStringList{"Pronto!"}) << button;
        EXPECT_EQ(console->statusLabel()->text(), expectedStatus) << button;
    };
    step("btnRecepcao", "Recebido");
    // The console works on the file named in this field: the load file now, the return file before
    // btnDescarga.
    console->fileField()->setText(load::NomeArquivoCarga(9, 1));
    step("btnGerarCarga", "Carregado");
    const QString folder = console->pathField()->text();
    // Stands in for the reader's day: the load file just generated is the input, and the return
    // file that btnDescarga needs is the output.
    simulator::simulateFieldWork(QDir(folder).filePath(load::NomeArquivoCarga(9, 1)),
                                 QDir(folder).filePath(load::NomeArquivoRetorno(9, 1)));
    console->fileField()->setText(load::NomeArquivoRetorno(9, 1));
    prompter.clear();
    // Pressed directly and not through step, because the status after a return is not asserted
    // here, only the message.
    console->press("btnDescarga");
    ASSERT_EQ(prompter.messages(), QStringList{"Pronto!"});
    step("btnDesfazDescarga", "Carregado");
    // The undo put the route back to loaded, so the same return file is taken in a second time
    // before finalizing.
    console->press("btnDescarga");
    // Whatever the critique left, the explicit finalization closes the route
    // while the group's reading cycle is open.
    exec("update pentora.IDA_GRUPOS set Data_Leitura = null");
    step("btnFinalizar", "Finalizado");
    step("btnTransmissao", "Transmitido");
    step("btnDesfazTransmissao", "Finalizado");
    prompter.clear();
    // Clearing the database gives no message; the status falls back to the one seen before any
    // reception.
    console->press("btnLimparBanco");
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(console->statusLabel()->text(), "Roteiro inexistente ou Aguardando Recepção");
}

TEST_F(RouteWindowsTest, FinalizationAsksFirstAndClosesTheChosenRoutes)
{
    offer(8);
    ASSERT_TRUE(exchange::Recepcao(db(), 8).ok);
    // Moves both received routes on from state 1 directly, without generating a load.
    exec("update roteiros set rt_ind_leitura = 2");
    auto* window = open<TfrmFinalizaRota>("frmFinalizaRota");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->captionPanelTop(), "Finaliza Rota");

    // The missing choices are reported one at a time, the group before the route.
    window->processar();
    EXPECT_EQ(prompter.messages(), QStringList{"Selecionar um grupo."});
    // These routes have had no return, so this option is set before the group list is expected to
    // hold group 8.
    window->notReturned()->setChecked(true);
    ASSERT_EQ(window->groups()->count(), 1);
    window->groups()->setCurrentIndex(0);
    prompter.clear();
    window->processar();
    EXPECT_EQ(prompter.messages(), QStringList{"Selecionar a rota."});

    window->allRoutes()->setChecked(true);
    // With all routes taken, choosing a single one has no meaning, so the list is disabled.
    EXPECT_FALSE(window->routes()->isEnabled());
    prompter.clear();
    prompter.confirmations = {false};
    window->processar();
    // value(0) gives an empty text when nothing was asked, so a missing question fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(prompter.questions.value(0), critique::confirmacaoSemRetorno(8));
    EXPECT_EQ(scalar("select count(*) from roteiros where rt_ind_leitura = 4").toInt(), 0);

    // The group and the all-routes option are set again, so the second run does not depend on what
    // the declined one left selected.
    window->groups()->setCurrentIndex(0);
    window->allRoutes()->setChecked(true);
    prompter.confirmations = {true};
    window->processar();
    // The prompter was last cleared before the declined run, so finding this message first also
    // shows that declining produced none.
    EXPECT_EQ(prompter.messages().value(0), "Finalizado Rota(s) selecionadas.");
    EXPECT_EQ(scalar("select count(*) from roteiros where rt_ind_leitura = 4").toInt(), 2);
}

TEST_F(RouteWindowsTest, TransmissionTakesEveryRouteAndItsUndoOneByOne)
{
    offer(7);
    ASSERT_TRUE(exchange::Recepcao(db(), 7).ok);
    exec("update roteiros set rt_ind_leitura = 2");
    // No route number is given, so both routes of group 7 are finalized, ready for the
    // transmission window to list.
    ASSERT_TRUE(critique::FinalizarRotas(db(), 7, std::nullopt, true).ok);

    auto* window = open<TfrmTransmissao>("frmTransmissao");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->captionLabelVersion(), "Versão 8.2");
    ASSERT_EQ(window->list()->count(), 2);
    EXPECT_TRUE(window->list()->item(0)->text().startsWith("Grupo 07   -   Rota 001   -   "));
    // No row is selected: transmission takes the whole list, and both routes reach state 5.
    window->actionButton()->click();
    settle();
    EXPECT_EQ(prompter.messages(), QStringList{"Não Existe Mais Nenhum Roteiro Para Fazer Transmissão."});
    EXPECT_EQ(scalar("select count(*) from roteiros where rt_ind_leitura = 5").toInt(), 2);
    // With both routes transmitted, the group's return date is filled.
    EXPECT_FALSE(scalar("select Data_Retorno from pentora.IDA_GRUPOS").isNull());

    prompter.clear();
    auto* undo = open<TFrmDesfazTransmissao>("frmDesfazTransmissao");
    ASSERT_NE(undo, nullptr);
    // The undo works on the selected row: index 1 is the second entry, route 002.
    undo->list()->setCurrentRow(1);
    undo->actionButton()->click();
    settle();
    EXPECT_EQ(prompter.messages().value(0), "Desfeita Transmissão para Rota 002 do Grupo 07");
    // Undoing one of the two routes is enough to clear the return date of the whole group.
    EXPECT_TRUE(scalar("select Data_Retorno from pentora.IDA_GRUPOS").isNull());
}

} // namespace
} // namespace tarvelo::gui
