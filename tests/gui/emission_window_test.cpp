/*
 * Exercises one window class opened under three menu names, for bills, second copies and debt
 * letters. The tests fill in the selection step by step, press the print button and read what the
 * scripted prompter collected. Printing opens a modal preview, so a helper closes it from a timer
 * to let the test go on.
 */
#include "core/data/sql_query.h"
#include "gui/app/opening_combo_box.h"
#include "gui/reports/emite_conta_window.h"
#include "gui_fixture.h"
#include "support/demo_group.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QRadioButton>
#include <QTimer>

namespace tarvelo::gui {
namespace {

class EmissionWindowTest : public GuiTest {
protected:
    // Presses "Imprimir" and closes the print preview once it has laid the pages out.
    bool printThroughPreview(QWidget* window)
    {
        // The preview blocks the click until it closes, so the timer is set first and fires inside
        // the preview's own event loop. When a refusal or an empty result opens no preview, the
        // timer finds no such dialog and the result stays false.
        bool previewed = false;
        QTimer::singleShot(0, [&previewed] {
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
                previewed = true;
                preview->reject();
            }
        });
        click(window, "btnImprimir");
        return previewed;
    }
};

TEST_F(EmissionWindowTest, ChecksTheSelectionInOrderBeforeAnythingPrints)
{
    const int group = test::cycleDemoGroup(db(), environment().settings(), 3, 150);
    ASSERT_GT(group, 0);
    QWidget* window = openEntry("frmEmiteConta1");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(qobject_cast<TfrmEmiteConta*>(window)->captionPanelTop(), "Emissão de Contas");
    EXPECT_EQ(qobject_cast<TfrmEmiteConta*>(window)->captionLabelVersion(), "Versão 8.1");
    EXPECT_TRUE(window->findChild<QRadioButton*>("rbTodas")->isChecked());

    // Messages are not cleared between clicks, so the single comparison at the end checks both the
    // texts and their order. Each step below cures the previous refusal and runs into the next
    // one: no group, no routes, a range from 3 down to 2, then CDC 0.
    click(window, "btnImprimir");
    chooseGroup(window, group);
    click(window, "btnImprimir");
    window->findChild<QComboBox*>("cmbRotaInicial")->setEditText("3");
    window->findChild<QComboBox*>("cmbRotaFinal")->setEditText("2");
    click(window, "btnImprimir");
    // Ticking all routes also has to discard the bad range typed above, otherwise the next click
    // would stop at the routes again and never reach the CDC check.
    window->findChild<QCheckBox*>("chkTodasRotas")->setChecked(true);
    EXPECT_FALSE(window->findChild<QComboBox*>("cmbRotaInicial")->isEnabled());
    EXPECT_TRUE(window->findChild<QComboBox*>("cmbRotaFinal")->currentText().isEmpty());
    window->findChild<QLineEdit*>("edtCDC")->setText("0");
    click(window, "btnImprimir");
    EXPECT_EQ(prompter.messages(), (QStringList{"Informar o grupo e/ou o CDC.", "Selecionar a(s) rota(s).",
                                                "Intervalo de Rotas inválido.", "CDC informado inválido."}));
}

TEST_F(EmissionWindowTest, SecondCopiesLeftOutAreListedWhenThePreviewCloses)
{
    const int group = test::cycleDemoGroup(db(), environment().settings(), 3, 150);
    ASSERT_GT(group, 0);
    // The update picks a client, not a row, so it spoils every second copy of the lowest
    // sv_matricula. That is why the number of spoiled rows is counted afterwards rather than taken
    // as one.
    exec("update segundas_vias set sv_codigo_barras = '00000000000000000000000000000000000000000000' "
         "where sv_matricula = (select min(sv_matricula) from segundas_vias)");
    const int leftOut = scalar("select count(*) from segundas_vias where sv_codigo_barras = "
                               "'00000000000000000000000000000000000000000000'")
                            .toInt();
    QWidget* window = openEntry("frmEmiteConta2");
    ASSERT_NE(window, nullptr);
    chooseGroup(window, group);
    window->findChild<QCheckBox*>("chkTodasRotas")->setChecked(true);
    EXPECT_TRUE(printThroughPreview(window));
    // All the copies left out share one message, shown although the preview was dismissed. The
    // text on the company code appears once for each spoiled copy, which makes its count
    // comparable with the query.
    ASSERT_EQ(prompter.messages().size(), 1);
    const QString listed = prompter.messages().first();
    EXPECT_TRUE(listed.contains("Deixado(s) de fora por código de barras inválido:")) << listed.toStdString();
    EXPECT_EQ(listed.count("código da empresa 0000"), leftOut) << listed.toStdString();
}

TEST_F(EmissionWindowTest, DebtLettersOfferNoticesOrNotificationsAndStartAtNotifications)
{
    QWidget* window = openEntry("frmEmiteConta3");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(qobject_cast<TfrmEmiteConta*>(window)->captionPanelTop(), "Emissão de Avisos / Notificações");
    EXPECT_TRUE(window->findChild<QRadioButton*>("rbNotificacoes")->isChecked());
    EXPECT_FALSE(window->findChild<QRadioButton*>("rbAvisos")->isChecked());
    // The bill choices are not merely hidden in this mode: the button does not exist, so code
    // shared by the modes has to allow for a null lookup.
    EXPECT_EQ(window->findChild<QRadioButton*>("rbTodas"), nullptr);
}

} // namespace
} // namespace tarvelo::gui
