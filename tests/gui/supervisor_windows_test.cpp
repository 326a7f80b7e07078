/*
 * Checks the two report windows of the supervisor against a small set of readings: three months,
 * two routes, one group and one agent. Each test opens a window by its menu entry name, sets
 * options on widgets found by object name, searches, and reads the grid. Both tests also switch
 * the option afterwards, which must take the old result away and bring other checks into force.
 * Messages pile up in prompter in the order they were raised, so one comparison covers both the
 * texts and their order.
 */
#include "core/data/sql_query.h"
#include "gui/app/opening_combo_box.h"
#include "gui/reports/performance_window.h"
#include "gui/reports/resumo_faturamento_window.h"
#include "gui_fixture.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

namespace tarvelo::gui {
namespace {

// Stores six rows, one for each route and month from April to June 2009, all of group 7 and agent
// 3. The figures are the same in each row, so an expected total is the row's value times the
// number of rows merged.
class SupervisorWindowsTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (IsSkipped())
            return;
        // Steps by whole months from the first day; the reading date is 14 days later, the 15th.
        for (QDate month(2009, 4, 1); month <= QDate(2009, 6, 1); month = month.addMonths(1))
            for (int route : {1, 2}) {
                data::SqlQuery q(
                    db(), "insert into medicao (md_grupo, md_rota, md_referencia, md_agente, "
                          "md_data_leitura, md_ligacoes, md_leitura_campo, md_analise, md_leituras_real, "
                          "md_valor_agua, md_consumo_medido) values (7, :r, :m, 3, :d, 10, 8, 2, 7, "
                          "1000.5, 300)");
                q.bind(":r", route).bind(":m", month).bind(":d", month.addDays(14)).exec();
            }
    }
};

TEST_F(SupervisorWindowsTest, TheGeneralSummaryShowsItsGridAndChartsAndSavesAChart)
{
    QWidget* window = openEntry("frmRelatorioResFat");
    ASSERT_NE(window, nullptr);
    auto* tabs = window->findChild<QTabWidget*>("pgcResumo");
    EXPECT_EQ(tabs->count(), 1);
    // The result is nowhere before a search (not lying over the title either).
    EXPECT_FALSE(window->findChild<QTableWidget*>("grdResumo")->isVisible());
    click(window, "btnPesquisar");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), "Histórico de Faturamento Geral");
    auto* grid = window->findChild<QTableWidget*>("grdResumo");
    ASSERT_EQ(grid->rowCount(), 3);
    // The newest month comes first. Both routes are summed: 2 x 10 = 20 connections and 2 x 1000.5
    // = 2.001,00.
    EXPECT_EQ(grid->item(0, 0)->text(), "06/2009");
    EXPECT_EQ(grid->item(0, 1)->text(), "20");
    EXPECT_EQ(grid->item(0, 2)->text(), "2.001,00");

    window->findChild<QCheckBox*>("chkGrafico")->setChecked(true);
    window->findChild<QComboBox*>("cmbGrafico")->setCurrentIndex(2);
    settle();
    auto* chart = window->findChild<QChartView*>("chtResumo");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->chart()->title(), "Valores");
    const QString png = QDir(environment().dataFolder()).filePath("valores.png");
    // Answers the file dialog with a fixed path, so the test does not stop at a modal window.
    workstation->setSaveFileChooser([&png](QWidget*, const QString&, const QString&) { return png; });
    click(window, "btnSalvarGrafico");
    // QFileInfo gives size 0 for a file that does not exist, so this covers a missing file as well
    // as an empty one.
    EXPECT_GT(QFileInfo(png).size(), 0);

    // Another option hides the result; its checks come in order.
    window->findChild<QRadioButton*>("rbRota")->setChecked(true);
    EXPECT_EQ(tabs->count(), 1);
    // The first search has no group and stops there; the second has group 7 and gets as far as the
    // missing reference month.
    click(window, "btnPesquisar");
    chooseGroup(window, 7);
    click(window, "btnPesquisar");
    EXPECT_EQ(prompter.messages(), (QStringList{"Selecionar o grupo.", "Selecionar a referência."}));
}

TEST_F(SupervisorWindowsTest, PerformanceViewsHideColumnsAndPrintAppearsAfterASearch)
{
    QWidget* window = openEntry("frmRelatorioPerformance");
    ASSERT_NE(window, nullptr);
    auto* print = window->findChild<QPushButton*>("btnImprimir");
    // isVisibleTo asks whether the button would show if the window did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(print->isVisibleTo(window));
    window->findChild<QRadioButton*>("rbOpcao2")->setChecked(true);
    chooseGroup(window, 7);
    auto* rotas = window->findChild<OpeningComboBox*>("cmbRota");
    // The signal is raised by hand because the list is never dropped down here; the route must be
    // in the list before findText looks for it, since a miss gives -1 and selects nothing.
    Q_EMIT rotas->opening();
    rotas->setCurrentIndex(rotas->findText("2"));
    click(window, "btnPesquisar");
    EXPECT_TRUE(print->isVisibleTo(window));
    auto* grid = window->findChild<QTableWidget*>("grdPerformance");
    // One route is chosen, so each of the three months gives one row.
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(0, 0)->text(), "06/2009");

    // View 3 (bill calculation) shows its three counters besides the identifying columns.
    window->findChild<QComboBox*>("cmbVisao")->setCurrentIndex(2);
    // Counts the columns left showing: five that identify the row and the view's three counters.
    int shown = 0;
    for (int c = 0; c < grid->columnCount(); ++c)
        shown += grid->isColumnHidden(c) ? 0 : 1;
    EXPECT_EQ(shown, 5 + 3);

    window->findChild<QRadioButton*>("rbOpcao3")->setChecked(true);
    EXPECT_FALSE(print->isVisibleTo(window));
    click(window, "btnPesquisar");
    EXPECT_EQ(prompter.messages(), QStringList{"Selecionar o agente comercial."});
}

} // namespace
} // namespace tarvelo::gui
