/*
 * Drives four planning windows and the right that guards one of them, checking both what the
 * widgets show and what the tables hold. The tests put their rows in the database first, then open
 * the window by name through despachar, let events settle and look the controls up by object name.
 * Group lists start empty, so a test emits opening before it picks an item, then emits activated
 * itself because Qt does not send that signal when code changes the index. Answers to questions go
 * into the prompter before the click that asks them.
 */
#include "core/app/user_keys.h"
#include "core/data/sql_date.h"
#include "gui/app/opening_combo_box.h"
#include "gui_fixture.h"
#include "support/demo_group.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace tarvelo::gui {
namespace {

class PlanningWindowsTest : public GuiTest {};

// The group list fills as it opens; a route with two due dates is two rows,
// and moving in the grid shows the row's reference month.
TEST_F(PlanningWindowsTest, DueDatesOfAGroupOneRowPerRouteAndDate)
{
    // Group 5 with two routes; the update below then moves the lowest cg_matricula of route 1 to
    // another due date. Route 1 now has two dates and route 2 has one, which makes the three rows
    // expected further down: 1, 1, 2.
    test::receiveDemoGroup(db(), environment().settings(), 5, 2, 20);
    exec("update carga set cg_data_vencto = '2027-01-15 00:00:00' where cg_rota = 1 "
         "and cg_matricula = (select min(cg_matricula) from carga where cg_rota = 1)");
    mainWindow().show();
    mainWindow().despachar("frmVencimentoGrupo");
    settle();
    auto* window = openWindow("frmVencimentoGrupo");
    ASSERT_NE(window, nullptr);
    auto* grupos = window->findChild<OpeningComboBox*>("cmbGrupo");
    auto* grade = window->findChild<QTableWidget*>("grdVencimentos");
    auto* referencia = window->findChild<QLineEdit*>("edtReferencia");
    // Nothing is loaded until the list is about to open, so the count has to be 0 here and 2 right
    // after the signal.
    EXPECT_EQ(grupos->count(), 0);
    Q_EMIT grupos->opening();
    ASSERT_EQ(grupos->count(), 2); // the empty item, then group 5
    grupos->setCurrentIndex(1);
    // setCurrentIndex alone would not send activated; without this line the window would not see
    // an operator's choice and the grid would not fill.
    Q_EMIT grupos->activated(1);
    settle();
    ASSERT_EQ(grade->rowCount(), 3);
    EXPECT_EQ(grade->item(0, 0)->text(), "1");
    EXPECT_EQ(grade->item(2, 0)->text(), "2");
    EXPECT_TRUE(referencia->isReadOnly());
    // The expected month is read back from carga, so the test does not depend on which month the
    // demo group was given.
    const QString mes = scalar("select max(cg_referencia) from carga").toDate().toString("MM/yyyy");
    EXPECT_EQ(referencia->text(), mes);

    // Back to the empty item: rows and month must both go. There is no settle here, so the
    // clearing has to be done by the time the signal returns.
    grupos->setCurrentIndex(0);
    Q_EMIT grupos->activated(0);
    EXPECT_EQ(grade->rowCount(), 0);
    EXPECT_TRUE(referencia->text().isEmpty());
}

// A new password starts in force today; saving records who and when; a
// change keeps the row and its date.
TEST_F(PlanningWindowsTest, ANewCollectionPasswordStartsTodayAndRecordsWhoSavedIt)
{
    // The queries below have no where clause, so they are exact only if the row saved here is the
    // single one in the table.
    exec("delete from senha_coleta");
    mainWindow().show();
    mainWindow().despachar("frmTabSenhaColeta");
    settle();
    auto* window = openWindow("frmTabSenhaColeta");
    ASSERT_NE(window, nullptr);
    auto* vigencia = window->findChild<QLineEdit*>("edtVigencia");
    auto* senha = window->findChild<QLineEdit*>("edtSenha");
    click(window, "btnIncluir");
    EXPECT_EQ(vigencia->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    senha->setText("campo1");
    click(window, "btnConfirma");
    // Typed in lower case, stored in upper case; the part after the slash is the user recorded as
    // having saved it.
    EXPECT_EQ(scalar("select sc_senha || '/' || sc_chave from senha_coleta").toString(), "CAMPO1/ADMIN");
    // Only the day is compared, because the time of saving is not known to the test.
    EXPECT_EQ(data::dateTimeFromSql(scalar("select sc_data_atualiz from senha_coleta")).date(),
              QDate::currentDate());

    click(window, "btnAlterar");
    EXPECT_EQ(vigencia->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    senha->setText("campo2");
    click(window, "btnConfirma");
    // A count of 1 shows that the change updated the existing row; an insert would have left 2.
    EXPECT_EQ(scalar("select count(*) from senha_coleta").toInt(), 1);
    EXPECT_EQ(scalar("select sc_senha from senha_coleta").toString(), "CAMPO2");
}

// Noted with an agent from the list, shown in the grid with the agent's
// name, deleted by its minute and collector after the operator confirms.
TEST_F(PlanningWindowsTest, ACollectorProblemIsNotedAndDeleted)
{
    exec("delete from problema_equipamento");
    // The agent has to exist before the window opens so that the list can offer it. The view
    // queried at the end gives this name back for the saved problem.
    exec("insert into agentes (ag_grupo, ag_codigo, ag_nome) values (3, 101, 'RITA')");
    mainWindow().show();
    mainWindow().despachar("frmColetores");
    settle();
    auto* window = openWindow("frmColetores");
    ASSERT_NE(window, nullptr);
    click(window, "btnIncluir");
    auto* agente = window->findChild<QComboBox*>("cmbAgente");
    // findData gives -1 for a missing entry, and setCurrentIndex(-1) would quietly clear the
    // choice, so the agent's presence is asserted first.
    ASSERT_GE(agente->findData(101), 0);
    EXPECT_EQ(agente->itemText(agente->findData(101)), "101 · RITA");
    agente->setCurrentIndex(agente->findData(101));
    window->findChild<QLineEdit*>("edtMaleta")->setText("12");
    window->findChild<QLineEdit*>("edtGrupo")->setText("3");
    window->findChild<QLineEdit*>("edtRota")->setText("4");
    window->findChild<QLineEdit*>("edtData")->setText("10/12/2026 09:41");
    click(window, "btnConfirma");
    // Two columns in one number: case 12 and agent 101 give 12 * 1000 + 101 = 12101.
    EXPECT_EQ(scalar("select pe_maleta * 1000 + pe_agente from problema_equipamento").toInt(), 12101);
    EXPECT_EQ(scalar("select pe_nome_agente from vw_problema_equipamento").toString(), "RITA");

    // The click asks its question before it returns, so the answer must already be waiting. No row
    // is picked first: the problem just saved is the one deleted.
    prompter.confirmations = {true};
    click(window, "btnExcluir");
    EXPECT_EQ(scalar("select count(*) from problema_equipamento").toInt(), 0);
}

// A group the load refuses: checked (the summary chosen), balanced, given
// agents; the grid follows each step.
TEST_F(PlanningWindowsTest, TheResizingWindowChecksBalancesAndGivesAgents)
{
    // One route of 400 connections, above the limit of 350 that the check reports.
    test::receiveDemoGroup(db(), environment().settings(), 5, 1, 400);
    mainWindow().show();
    mainWindow().despachar("frmRedimensionamento");
    settle();
    auto* window = openWindow("frmRedimensionamento");
    ASSERT_NE(window, nullptr);
    auto* grupos = window->findChild<OpeningComboBox*>("cmbGrupo");
    auto* grade = window->findChild<QTableWidget*>("grdRotas");
    Q_EMIT grupos->opening();
    ASSERT_EQ(grupos->count(), 2);
    grupos->setCurrentIndex(1);
    Q_EMIT grupos->activated(1);
    settle();
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(grade->item(0, 7)->text(), "400");

    // Answering yes picks the summary, which is why one line per route is expected below and not a
    // longer report.
    prompter.confirmations = {true};
    click(window, "btnValidar");
    EXPECT_EQ(prompter.messages().last(), "\rRota 1 com mais de 350 ligações.");

    EXPECT_FALSE(window->findChild<QPushButton*>("btnAlterar")->isEnabled()) << "nothing changed yet";
    // Balancing splits 400 into two routes of 200, both under 350, so the last check in this test
    // can come back without findings.
    click(window, "btnEquilibrar");
    EXPECT_EQ(prompter.messages().last(),
              "Antes: 1 rota(s), a maior com 400 ligações.\rDepois: 2 rota(s), a maior com 200 ligações.");
    ASSERT_EQ(grade->rowCount(), 2);
    // The two routes must still add up to 400: balancing moves connections between routes and may
    // not lose or repeat one.
    EXPECT_EQ(grade->item(0, 7)->text().toInt() + grade->item(1, 7)->text().toInt(), 400);
    click(window, "btnIncluirAgentes");
    // Column 2 holds the agent and is filled for both routes, including the one that balancing
    // created.
    EXPECT_FALSE(grade->item(0, 2)->text().isEmpty());
    EXPECT_FALSE(grade->item(1, 2)->text().isEmpty());
    click(window, "btnValidar");
    EXPECT_EQ(prompter.messages().last(), "Não há divergências para o grupo 5.");
}

// An operator without the right can still open the window and check a group, but the three buttons
// that would rebuild its routes stay disabled.
TEST_F(PlanningWindowsTest, WithoutTheRightTheRoutesCannotBeRebuilt)
{
    test::receiveDemoGroup(db(), environment().settings(), 5, 1, 40);
    ASSERT_TRUE(app::CriarChave(db(), {"ANA", "Ana", true}, "SENHA").ok);
    // The operator is changed before the main window is built, so that this window and its menu
    // are made for ANA and not for the fixture's user.
    workstation->setOperador({QStringLiteral("ANA")});
    TfrmMain main(*workstation, QString());
    main.montarMenu();
    main.show();
    main.despachar("frmRedimensionamento");
    settle();
    // The window was opened in this test's own main window, so its sub-windows are searched here
    // by object name.
    QWidget* window = nullptr;
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == "frmRedimensionamento")
            window = sub->widget();
    ASSERT_NE(window, nullptr);
    auto* grupos = window->findChild<OpeningComboBox*>("cmbGrupo");
    Q_EMIT grupos->opening();
    // A group is chosen before the buttons are examined; otherwise they might be disabled merely
    // because nothing is selected.
    grupos->setCurrentIndex(1);
    Q_EMIT grupos->activated(1);
    settle();
    for (const char* b : {"btnRedimensionar", "btnDividir", "btnEquilibrar"})
        EXPECT_FALSE(window->findChild<QPushButton*>(b)->isEnabled()) << b;
    // The check stays available, which shows that the disabled buttons come from the missing right
    // and not from a group that failed to load.
    EXPECT_TRUE(window->findChild<QPushButton*>("btnValidar")->isEnabled());
}

} // namespace
} // namespace tarvelo::gui
