/*
 * Drives the client data window as an operator with a barcode scanner would. Two linked rows are
 * put into carga, the window is opened from the main window, and a bill's barcode is typed into
 * its search field. The tests then compare the grids, the detail tabs and the prompter's messages
 * for a bill of the loaded month and for one of the month before.
 */
#include "core/billing/barcode.h"
#include "core/data/sql_query.h"
#include "gui_fixture.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace tarvelo::gui {
namespace {

class DadosClienteWindowTest : public GuiTest {
protected:
    QWidget* open()
    {
        // Both rows name 100 as cg_matricula_pai, so they form one set. The bill scanned later is
        // for 101, the child, which lets a test tell a search that goes up to the parent from one
        // that stops at the scanned number.
        exec("insert into carga (cg_grupo, cg_rota, cg_matricula, cg_matricula_pai, cg_sequencia, "
             "cg_referencia, "
             "cg_nome) values (5, 1, 100, 100, 1, '2026-12-01 00:00:00', 'PAI'), "
             "(5, 1, 101, 100, 2, '2026-12-01 00:00:00', 'FILHO')");
        return openEntry("frmDadosCliente");
    }

    // A barcode scanner types the digits and Enter, as a keyboard would.
    void scan(QWidget* window, const QDate& month)
    {
        // Enter reaches the window's search only in the active window, as on a desk.
        mainWindow().activateWindow();
        // A failed assertion here leaves only scan, not the test that called it; the checks after
        // the call still run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
        auto* edit = window->findChild<QLineEdit*>("EdCodigoBarras");
        edit->setFocus();
        QTest::keyClicks(
            edit, billing::GerarCodigoBarras("826", "0122", 101, 10.0, QDate(2026, 12, 27), month).barra);
        QTest::keyClick(edit, Qt::Key_Return);
        settle();
    }
};

TEST_F(DadosClienteWindowTest, AScannedBillOfThisMonthShowsItsSetAndDetails)
{
    QWidget* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->findChild<QTableWidget*>("grdHistóricos")->isVisible());
    scan(window, QDate(2026, 12, 1));
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join('|').toStdString();
    auto* principal = window->findChild<QTableWidget*>("grdPrincipal");
    ASSERT_EQ(principal->rowCount(), 1);
    EXPECT_EQ(principal->item(0, 3)->text(), "100");
    auto* members = window->findChild<QTableWidget*>("grdCDC");
    EXPECT_EQ(members->rowCount(), 2);
    members->setCurrentCell(1, 0);
    settle();
    EXPECT_EQ(window->findChild<QTabWidget*>("pgcDetalhes")->count(), 6);
}

TEST_F(DadosClienteWindowTest, LastMonthsBillHidesTheDetails)
{
    QWidget* window = open();
    ASSERT_NE(window, nullptr);
    // The rows carry December as cg_referencia, so a November bill still finds the set, but it
    // brings the warning and leaves a single detail tab instead of the six seen for a December
    // bill.
    scan(window, QDate(2026, 11, 1));
    EXPECT_EQ(window->findChild<QTableWidget*>("grdPrincipal")->rowCount(), 1);
    ASSERT_FALSE(prompter.messages().isEmpty());
    EXPECT_TRUE(prompter.messages().first().startsWith("A referência do código de barras é diferente"));
    EXPECT_EQ(window->findChild<QTabWidget*>("pgcDetalhes")->count(), 1);
}

} // namespace
} // namespace tarvelo::gui
