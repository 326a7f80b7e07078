/*
 * Tests the main window's status bar, its dispatch of menu names to windows and the life of the
 * windows it holds. An open window keeps its menu entry disabled, and closing it or failing to
 * prepare it must enable the entry again. Two small window classes defined here stand in for real
 * ones: one to watch how buttons are locked and unlocked, the other to fail during preparation.
 */
#include "gui/app/base_client.h"
#include "gui_fixture.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tarvelo::gui {
namespace {

class MainWindowTest : public GuiTest {};

TEST_F(MainWindowTest, TheStatusBarFollowsTheWindowWidth)
{
    TfrmMain& main = mainWindow();
    // The size is fixed because the panel widths follow from it: at 800 wide, the first panel
    // takes 280 and the last one checked takes 200.
    main.resize(800, 580);
    // Called directly, so the changing panels are filled without waiting for a timer. Panel 4 is
    // only required to hold something.
    main.tick();
    EXPECT_EQ(main.panelWidth(0), 280);
    EXPECT_EQ(main.panelWidth(6), 200);
    EXPECT_EQ(main.panelText(0), "Selecione a opção");
    EXPECT_EQ(main.panelText(6), "Versão 8.9.45 de 01/12/2009");
    EXPECT_FALSE(main.panelText(4).isEmpty());
}

TEST_F(MainWindowTest, AnOpenWindowGreysItsEntryUntilItCloses)
{
    TfrmMain& main = mainWindow();
    main.show();
    QAction* entry = menuAction("frmTabAgentes");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());

    main.despachar("frmTabAgentes");
    settle();
    QWidget* agentes = openWindow("frmTabAgentes");
    ASSERT_NE(agentes, nullptr);
    EXPECT_FALSE(entry->isEnabled());

    // Leaves by the window's own button, as an operator would, and then lets the events run so
    // that the closing and the release of the entry are finished before they are checked.
    agentes->findChild<QPushButton*>("btnSair")->click();
    settle();
    EXPECT_EQ(openWindow("frmTabAgentes"), nullptr);
    EXPECT_TRUE(entry->isEnabled());
}

TEST_F(MainWindowTest, NamesWithoutAWindowYetSayItIsInDevelopment)
{
    mainWindow().despachar("frmRelatorioEspecial");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].first, data::Prompter::Box::Plain);
    EXPECT_EQ(prompter.shown[0].second, "Formulário em Desenvolvimento.");
}

TEST_F(MainWindowTest, ANewerDatabaseAtAClickEndsTheProgram)
{
    TfrmMain& main = mainWindow();
    // The version is raised after the main window exists, so the mismatch can only be noticed at
    // the click, not at the start.
    exec("update sysversao set sv_versao = 38");
    main.despachar("frmTabAgentes");
    EXPECT_EQ(
        prompter.messages(),
        QStringList{
            "Atenção!\rEsta versão do Sistema Tarvelo está desatualizada.\rAtualize o Sistema Tarvelo."});
    EXPECT_EQ(openWindow("frmTabAgentes"), nullptr);
    // The window records the wish to close instead of ending the process, which lets the test read
    // it after despachar returns.
    EXPECT_TRUE(main.closeRequested());
}

TEST_F(MainWindowTest, TheMissingLoaderIsReported)
{
    mainWindow().despachar("loader");
    EXPECT_EQ(prompter.messages(), QStringList{"Arquivo do Loader não encontrado."});
}

// An operation window with one button that starts disabled.
class LockTestWindow : public TfrmBaseClient {
public:
    explicit LockTestWindow(Workstation& w)
        : TfrmBaseClient(w, "frmLockTest")
    {
        action = new QPushButton("&Processar", this);
        disabled = new QPushButton("&Outro", this);
        // Disabled before any lock is applied, so that locking has an earlier state to remember.
        disabled->setEnabled(false);
        clientLayout()->addWidget(action);
        clientLayout()->addWidget(disabled);
    }
    QPushButton* action;
    QPushButton* disabled;
};

// A window whose preparation fails, named like a menu entry.
class FailingWindow : public TfrmBaseClient {
public:
    explicit FailingWindow(Workstation& w)
        : TfrmBaseClient(w, "frmSobre")
    {
    }

protected:
    // Returning false is how a window refuses to open. It gives its own reason first, and the base
    // class then closes it without adding another message, as the test below requires.
    bool Prepara() override
    {
        workstation().prompter().information("Não Existem Grupos Para Fazer Recepção.");
        return false;
    }
};

TEST_F(MainWindowTest, AWindowWhosePreparationFailsSaysSoOnceAndClosesReleasingItsEntry)
{
    TfrmMain& main = mainWindow();
    main.show();
    QAction* entry = menuAction("frmSobre");
    // With the entry already disabled, finding it enabled at the end proves that the failed window
    // released it.
    main.HabilitarMenu("frmSobre", false); // as an earlier preparation step might have done
    (new FailingWindow(*workstation))->openIn(main.mdiArea());
    settle();
    EXPECT_EQ(prompter.messages(), QStringList{"Não Existem Grupos Para Fazer Recepção."});
    EXPECT_EQ(openWindow("frmSobre"), nullptr);
    EXPECT_TRUE(entry->isEnabled());
}

TEST_F(MainWindowTest, LockingTheButtonsRemembersWhichWereDisabled)
{
    // The window is built directly on the workstation and never shown, so isEnabled reflects only
    // the flags set by the lock. The btnSair button is not added by this class; it comes with the
    // base window.
    LockTestWindow window(*workstation);
    window.HabilitaBotoes(false);
    EXPECT_FALSE(window.action->isEnabled());
    EXPECT_FALSE(window.disabled->isEnabled());
    EXPECT_FALSE(window.findChild<QPushButton*>("btnSair")->isEnabled());
    // Unlocking is a restore, not a general enable: the first button comes back, while the one
    // disabled in the constructor stays disabled.
    window.HabilitaBotoes(true);
    EXPECT_TRUE(window.action->isEnabled());
    EXPECT_FALSE(window.disabled->isEnabled());
    EXPECT_TRUE(window.findChild<QPushButton*>("btnSair")->isEnabled());
}

} // namespace
} // namespace tarvelo::gui
