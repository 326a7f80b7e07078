/*
 * Checks the report windows that print lists or write them to files, along with the place of one
 * of them in the menu. The save dialog is replaced by a chooser that hands back a prepared path,
 * so the written files can be opened and their header lines compared. The other tests look at
 * which buttons each mode offers, the starting choices and the refusals given when a selection is
 * incomplete.
 */
#include "gui/app/opening_combo_box.h"
#include "gui/reports/list_report_window.h"
#include "gui_fixture.h"
#include "support/demo_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>

namespace tarvelo::gui {
namespace {

class ListWindowsTest : public GuiTest {
protected:
    // Files the operator "names" in the save dialog, in order.
    void answerSaveDialogsWith(QString file)
    {
        // The path is captured by value, so it outlives this call, and a later call replaces the
        // answer for the dialogs that follow. Titles pile up in saveTitles across those calls.
        workstation->setSaveFileChooser([this, file](QWidget*, const QString& title, const QString&) {
            saveTitles << title;
            return file;
        });
    }

    QStringList saveTitles;
};

TEST_F(ListWindowsTest, TheDeliveryListWritesItsFileAndItsCsv)
{
    const int group = test::cycleDemoGroup(db(), environment().settings(), 2, 120);
    ASSERT_GT(group, 0);
    QWidget* window = openEntry("frmRelatorioApoio4");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(qobject_cast<TfrmRelatorioApoio*>(window)->captionPanelTop(), "Rol de Entrega Conta");
    EXPECT_EQ(qobject_cast<TfrmRelatorioApoio*>(window)->captionLabelVersion(), "Versão 8.0");

    // The same button is pressed three times: without a group, with a group but no routes, and
    // with both. Only the last press gets as far as asking for a file, so the chooser is set just
    // before it.
    click(window, "btnArquivo");
    chooseGroup(window, group);
    click(window, "btnArquivo");
    window->findChild<QCheckBox*>("chkTodasRotas")->setChecked(true);
    const QString text = QDir(environment().dataFolder()).filePath("entrega.txt");
    answerSaveDialogsWith(text);
    click(window, "btnArquivo");
    // This is compared before the CSV export, which goes through the same chooser and could add a
    // title of its own.
    EXPECT_EQ(saveTitles, QStringList{"Arquivo Texto"});
    EXPECT_EQ(prompter.messages(), (QStringList{"Informar o grupo.", "Selecionar a(s) rota(s).",
                                                "Arquivo: " + text + "\ngerado com sucesso."}));
    QFile written(text);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readLine().startsWith("Grupo;Rota;Referencia;Sequencia;CDC;"));

    const QString csv = QDir(environment().dataFolder()).filePath("entrega.csv");
    answerSaveDialogsWith(csv);
    click(window, "btnCsv");
    QFile exported(csv);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so the carriage return and line feed are compared as
    // written. This export separates its columns with commas, while the text file above uses
    // semicolons.
    EXPECT_EQ(exported.readLine(),
              "Rota,Sequência,CDC,Nome,Endereço,Nº Imóvel,Complemento,Entrega Alternativa\r\n");
}

TEST_F(ListWindowsTest, OnlyTheDeliveryListHasAFileButton)
{
    // Mode 4 is left out because it is the delivery list, whose file button the test above
    // presses.
    for (int mode : {1, 2, 3, 5, 6, 7}) {
        QWidget* window = openEntry(QString("frmRelatorioApoio%1").arg(mode));
        ASSERT_NE(window, nullptr) << mode;
        EXPECT_EQ(window->findChild<QPushButton*>("btnArquivo"), nullptr) << mode;
        EXPECT_NE(window->findChild<QPushButton*>("btnCsv"), nullptr) << mode;
        // Each window is closed before the next opens, so the modes do not pile up in the main
        // window's area.
        mainWindow().mdiArea()->closeAllSubWindows();
        settle();
    }
}

TEST_F(ListWindowsTest, OccurrencesStartAtAllAndTheMeasurementNeedsAMonth)
{
    QWidget* occurrences = openEntry("frmRelatorioOcorrencia");
    ASSERT_NE(occurrences, nullptr);
    auto* choice = occurrences->findChild<QComboBox*>("cmbOcorrencia");
    // itemText gives an empty string for an index past the end, so the count is checked first to
    // make a short list fail with a clear cause.
    ASSERT_GE(choice->count(), 3);
    EXPECT_EQ(choice->currentText(), "TODOS");
    EXPECT_EQ(choice->itemText(1), "Não Faturado · 0");
    EXPECT_EQ(choice->itemText(2), "Exceto Leitura Normal (71)");

    QWidget* measurement = openEntry("frmRelatorioMedicao");
    ASSERT_NE(measurement, nullptr);
    click(measurement, "btnImprimir");
    EXPECT_EQ(prompter.messages(), QStringList{"Selecionar a referência."});
}

TEST_F(ListWindowsTest, TheReconciliationIsOnTheReportsMenuAfterTheBillingSummary)
{
    QAction* action = menuAction("frmConciliacao");
    ASSERT_NE(action, nullptr);
    // The menu is reached through the action's parent, which requires that the entry be created as
    // a child of the menu it sits in.
    QMenu* reports = qobject_cast<QMenu*>(action->parent());
    ASSERT_NE(reports, nullptr);
    const QList<QAction*> items = reports->actions();
    const auto at = items.indexOf(action);
    // An absent action would give -1 and a first one 0; both are refused here because the next
    // line reads the item before it.
    ASSERT_GT(at, 0);
    EXPECT_EQ(items[at - 1]->objectName(), "frmRelatorioResFat");

    QWidget* window = openEntry("frmConciliacao");
    ASSERT_NE(window, nullptr);
    click(window, "btnImprimir");
    EXPECT_EQ(prompter.messages(), QStringList{"Informar o grupo."});
}

} // namespace
} // namespace tarvelo::gui
