/*
 * Drives the bill simulation window through its named widgets and compares the texts it shows. The
 * fixture stores routes, discounts and tariffs for group 1 before it opens the window, so the
 * lists and the calculation find their data. Tests fill fields through digitar, press the button
 * through calcular, then read resultado or the messages that prompter collected. The default
 * locale is process-wide state: SetUp makes it Brazilian and TearDown puts the C locale back.
 */
#include "gui/billing/simulacao_window.h"
#include "gui_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvelo::gui {
namespace {

// Types as an operator does, so the edits report the text as edited.
void teclar(QWidget* campo, const QString& texto)
{
    // Key code 0 leaves only the event's text to act on, which QLineEdit inserts at the cursor and
    // reports through textEdited; setText would emit textChanged alone. sendEvent delivers at
    // once, so the field is up to date when the loop ends.
    for (const QChar c : texto) {
        QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(campo, &tecla);
    }
}

class SimulacaoWindowTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A skip in the base SetUp ends only that function; without this check the inserts and the
        // window would still run.
        if (IsSkipped())
            return;
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // Two routes of one group, so the group list has to merge them into a single entry.
        exec("insert into roteiros (rt_grupo, rt_rota, rt_referencia, rt_ind_leitura) "
             "values (1, 1, '2007-05-01 00:00:00', 3), (1, 2, '2007-05-01 00:00:00', 3)");
        // Code 0 takes nothing off and code 32 takes 10 percent; they become entries 0 and 1 of
        // the discount list.
        exec(
            "insert into descontos (de_grupo, de_codigo, de_percentual, de_limite_inicial, de_tipo_desconto) "
            "values (1, 0, 0, 0, 0), (1, 32, 10, 0, 2)");
        // Residential: 0-10 flat 20.00 / 16.00, 11-20 at 2.00 / 1.60, then 4.00 / 3.20.
        exec("insert into tarifas (tr_grupo, tr_referencia, tr_categoria, tr_data_inicial, tr_faixa_inicial, "
             "tr_faixa_final, tr_agua, tr_esgoto, tr_sequencia) values "
             "(1, '2007-05-01 00:00:00', 1, '2007-01-01 00:00:00', 0, 10, 20, 16, 1), "
             "(1, '2007-05-01 00:00:00', 1, '2007-01-01 00:00:00', 11, 20, 2, 1.6, 2), "
             "(1, '2007-05-01 00:00:00', 1, '2007-01-01 00:00:00', 21, 999999, 4, 3.2, 3)");
        mainWindow().show();
        w = new TfrmSimulacao(*workstation);
        w->openIn(mainWindow().mdiArea());
        settle();
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        GuiTest::TearDown();
    }

    // Expects rather than asserts, because ASSERT_NE needs a void function; a wrong object name is
    // reported and null is returned.
    template <typename T = QLineEdit> T* campo(const char* nome)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    // Replaces the whole text. In a field with an input mask clear() keeps the separators, so the
    // cursor must return to 0 before the digits arrive.
    void digitar(const char* nome, const QString& texto)
    {
        QLineEdit* edit = campo(nome);
        edit->clear();
        edit->setCursorPosition(0);
        teclar(edit, texto);
    }
    void calcular()
    {
        campo<QPushButton>("btnCalcular")->click();
        settle();
    }

    TfrmSimulacao* w = nullptr;
};

TEST_F(SimulacaoWindowTest, OpensWithItsListsAndInitialValues)
{
    EXPECT_EQ(w->captionPanelTop(), "Simular Fatura");
    EXPECT_EQ(w->captionLabelVersion(), "Versão 8.0");
    EXPECT_EQ(campo<QComboBox>("cmbGrupo")->count(), 1);
    EXPECT_EQ(campo<QComboBox>("cmbGrupo")->currentIndex(), -1);
    EXPECT_EQ(campo<QComboBox>("cmbDesconto")->currentText(), "0");
    EXPECT_EQ(campo<QComboBox>("cmbLigacao")->currentText(), "2 · Água e Esgoto");
    EXPECT_EQ(campo("EdDiasConsumo")->text(), "30");
    EXPECT_EQ(campo("EdEcoRes")->text(), "0");
    EXPECT_EQ(campo("meDataLeitura")->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_FALSE(campo("EdBloqAnt")->isEnabled());
    EXPECT_FALSE(w->resultadoVisivel());
}

TEST_F(SimulacaoWindowTest, SaysWhatIsMissingAndFocusesIt)
{
    w->activateWindow();
    calcular();
    EXPECT_EQ(prompter.messages(), QStringList{"Selecionar grupo."});
    campo<QComboBox>("cmbGrupo")->setCurrentIndex(0);
    // The volume is given but the units field still holds its initial 0, so the next check reports
    // the sum of units.
    digitar("EdVolume", "15");
    prompter.clear();
    calcular();
    EXPECT_EQ(prompter.messages(), QStringList{"Total de Economias deve ser superior a ZERO."});
    EXPECT_FALSE(w->resultadoVisivel());
}

TEST_F(SimulacaoWindowTest, ShowsVolumesAndAmountsInTheWorkstationFormat)
{
    campo<QComboBox>("cmbGrupo")->setCurrentIndex(0);
    campo<QComboBox>("cmbDesconto")->setCurrentIndex(1);
    digitar("EdVolume", "1500");
    digitar("EdEcoRes", "1");
    // Only the digits are typed; as dd/MM/yyyy they give 20 May 2007, inside the tariffs'
    // reference month.
    digitar("meDataLeitura", "20052007");
    calcular();
    ASSERT_TRUE(w->resultadoVisivel()) << prompter.messages().join('|').toStdString();
    // 1,500 m3: 20.00 + 10 x 2.00 + 1,480 x 4.00 = 5,960.00 of water; sewer 4,768.00.
    EXPECT_EQ(w->resultado(TfrmSimulacao::Residencial, TfrmSimulacao::VolumeAgua), "1.500");
    EXPECT_EQ(w->resultado(TfrmSimulacao::Residencial, TfrmSimulacao::ValorAgua), "5.960,00");
    // Sewer is 16.00 + 10 x 1.60 + 1,480 x 3.20 = 4,768.00, so the line adds up to 10,728.00.
    // Discount 32 takes 1,072.80 of it and leaves 9,655.20.
    EXPECT_EQ(w->resultado(TfrmSimulacao::Total, TfrmSimulacao::ValorLinha), "10.728,00");
    EXPECT_EQ(w->resultado(TfrmSimulacao::GrandeConsumidor, TfrmSimulacao::ValorLinha), "0,00");
    EXPECT_EQ(campo<QLabel>("lblReducao")->text(), "1.072,80");
    EXPECT_EQ(campo<QLabel>("lblValorTotal")->text(), "9.655,20");

    // Typing again makes the result stale.
    teclar(campo("EdVolume"), "0");
    EXPECT_FALSE(w->resultadoVisivel());
}

TEST_F(SimulacaoWindowTest, BlockedAccountEnablesAndResetsTheBlockedDays)
{
    QCheckBox* bloqueada = campo<QCheckBox>("ckbBloqueada");
    bloqueada->setChecked(true);
    EXPECT_TRUE(campo("EdBloqAnt")->isEnabled());
    digitar("EdBloqAnt", "5");
    // Clearing the box must also drop the 5 typed before, not just disable the field.
    bloqueada->setChecked(false);
    EXPECT_EQ(campo("EdBloqAnt")->text(), "0");
    EXPECT_FALSE(campo("EdBloqAtual")->isEnabled());
}

} // namespace
} // namespace tarvelo::gui
