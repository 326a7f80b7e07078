/*
 * Drives the consumption critique window through its widgets and checks the texts shown, the
 * questions asked and the rows stored. The fixture brings back a route with its connections
 * concluded; a test puts some in critique with emCritica, alters columns where needed, and only
 * then calls abrir and escolher, because the window reads the database as it opens and as a route
 * is chosen. Widgets are found by object name, and the prompter records messages and gives the
 * scripted answers. A dg_status of 4 means still in critique, while rt_ind_leitura tells whether
 * the route is still under review (3) or concluded (4).
 */
#include "core/critique/critique_session.h"
#include "core/critique/finalization.h"
#include "gui/critique/analise_window.h"
#include "gui_fixture.h"
#include "support/returned_route.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableWidget>

namespace tarvelo::gui {
namespace {

constexpr int kGrupo = 5;

// The window with the reading-date question answered from a script.
class AnaliseRespondida : public TfrmAnalise {
public:
    using TfrmAnalise::TfrmAnalise;
    QStringList datas;
    int perguntasData = 0;

protected:
    // Answers are taken in order. With none left the reply is an empty string, and the call is
    // still counted, so a test can tell a question that was asked from one that was not.
    QString perguntarDataLeitura() override
    {
        ++perguntasData;
        return datas.isEmpty() ? QString() : datas.takeFirst();
    }
};

// A received demo group whose route 1 has come back with every connection
// concluded, except those a test puts in critique.
class AnaliseWindowTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (IsSkipped())
            return;
        test::returnRouteOne(db(), environment().settings(), kGrupo);
    }

    // Returns the matricula of the connection it changed. Different values of nth give different
    // connections, and the same value gives the same one again, which the test on earlier
    // critiques relies on.
    int emCritica(int nth = 0) { return test::putInCritique(db(), nth); }
    // A column name cannot be a bound parameter, so it is pasted into the SQL; callers pass
    // literals only.
    QVariant descarga(const char* coluna, int m)
    {
        return scalar(QString("select %1 from descarga where dg_matricula = %2").arg(coluna).arg(m));
    }
    int statusRota() { return scalar("select rt_ind_leitura from roteiros where rt_rota = 1").toInt(); }

    AnaliseRespondida* abrir()
    {
        mainWindow().show();
        w = new AnaliseRespondida(*workstation);
        w->openIn(mainWindow().mdiArea());
        settle();
        return w;
    }

    // The group and route chosen as an operator does: each list opened, then a line picked.
    void escolher(int rota = 1)
    {
        // The group has to come first, because the route list asks for a group when opened without
        // one. Opening each list before picking matters too, as the window reacts to that. If the
        // code were not listed, findData would give -1 and setCurrentIndex would clear the choice.
        for (auto [lista, codigo] : {std::pair{campo<QComboBox>("cmbGrupo"), kGrupo},
                                     std::pair{campo<QComboBox>("cmbRota"), rota}}) {
            lista->showPopup();
            lista->hidePopup();
            lista->setCurrentIndex(lista->findData(codigo));
        }
        settle();
    }

    // Both the object name and the type must match for findChild to succeed. EXPECT_NE is used
    // because ASSERT_NE cannot stand in a function that returns a value; the name is printed so
    // that the missing widget is known.
    template <typename T = QLineEdit> T* campo(const char* nome)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    QString texto(const char* nome) { return campo(nome)->text(); }
    void digitarEEnter(const char* nome, const QString& valor)
    {
        QLineEdit* edit = campo(nome);
        edit->setText(valor);
        // Setting the text does not count as pressing Enter, and it is Enter that starts the
        // lookup or calculation. The key goes straight to the field, so the test does not depend
        // on which widget has the focus.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        settle();
    }
    void clicar(const char* nome)
    {
        // click() does nothing on a disabled button, so a button wrongly disabled shows up as a
        // missing effect in the checks that follow. Radio buttons and check boxes go through here
        // too.
        campo<QAbstractButton>(nome)->click();
        settle();
    }
    QString paraAnalise() { return campo<QLabel>("lblParaAnalise")->text(); }

    // Becomes null when the window is destroyed, which is how a test sees that the window closed
    // itself.
    QPointer<AnaliseRespondida> w;
};

TEST_F(AnaliseWindowTest, WithoutGroupsToReviewItSaysSoAndCloses)
{
    // No connection was put in critique, so there is no group to offer.
    abrir();
    EXPECT_EQ(prompter.messages(), QStringList{"Não Existem Grupos para fazer a crítica."});
    EXPECT_TRUE(w.isNull());
}

TEST_F(AnaliseWindowTest, OpensAtTheTopLeftWithTheGroupListFocused)
{
    emCritica();
    abrir();
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->captionPanelTop(), "Crítica");
    EXPECT_EQ(w->captionLabelVersion(), "Versão 8.0");
    EXPECT_EQ(w->parentWidget()->pos(), QPoint(1, 1));
    EXPECT_EQ(w->focusWidget(), campo<QComboBox>("cmbGrupo"));
    EXPECT_TRUE(campo<QPushButton>("btnLote")->isHidden());

    campo<QComboBox>("cmbRota")->showPopup();
    campo<QComboBox>("cmbRota")->hidePopup();
    EXPECT_EQ(prompter.messages(), QStringList{"Selecionar um grupo."});
}

TEST_F(AnaliseWindowTest, ChoosingGroupAndRouteListsTheConnectionsInCritique)
{
    const int primeira = emCritica(0);
    const int segunda = emCritica(3);
    abrir();
    escolher();
    EXPECT_EQ(paraAnalise(), "Para análise: 2");
    EXPECT_EQ(texto("edCDC"), QString::number(primeira));
    auto* relacionadas = campo<QTableWidget>("grdRelacionados");
    ASSERT_EQ(relacionadas->rowCount(), 1);
    EXPECT_EQ(relacionadas->item(0, 0)->text(), QString::number(primeira));
    // Red marks a connection that can be critiqued; a virtual one is shown in blue.
    EXPECT_EQ(campo("edNome")->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_TRUE(campo<QPushButton>("btnCalcular")->isEnabled());
    EXPECT_TRUE(campo<QRadioButton>("rbConfirmarLeitura")->isChecked());
    EXPECT_FALSE(texto("edConsumo").isEmpty());

    digitarEEnter("edCDC", QString::number(segunda));
    EXPECT_EQ(relacionadas->item(0, 0)->text(), QString::number(segunda));
    const QString sequencia = texto("edSequencia");

    // Two searches that find nothing: each gives its own message, and both fields must go back to
    // the connection that was on show.
    digitarEEnter("edSequencia", "99999");
    digitarEEnter("edCDC", "424242");
    EXPECT_EQ(prompter.messages(),
              QStringList({"Sequência 99999 não encontrada !", "CDC 424242 não encontrado!"}));
    EXPECT_EQ(texto("edSequencia"), sequencia);
    EXPECT_EQ(texto("edCDC"), QString::number(segunda));

    clicar("btnPrimeiro");
    EXPECT_EQ(texto("edCDC"), QString::number(primeira));
    EXPECT_FALSE(campo<QPushButton>("btnAnterior")->isEnabled());
}

TEST_F(AnaliseWindowTest, AFieldReadingNotCountedAsReadProposesANewReading)
{
    const int m = emCritica();
    // With the flag at N and no occurrence there is no field reading to confirm, so the window can
    // offer only a new reading or an occurrence, and shows no consumption until one is given.
    exec(QString("update descarga set dg_flag_lido = 'N', dg_ocorrencia = 0 where dg_matricula = %1").arg(m));
    abrir();
    escolher();
    EXPECT_TRUE(campo<QRadioButton>("rbNovaLeitura")->isChecked());
    EXPECT_FALSE(campo<QRadioButton>("rbConfirmarLeitura")->isEnabled());
    EXPECT_TRUE(campo("edNovaLeitura")->isEnabled());
    EXPECT_TRUE(texto("edConsumo").isEmpty());
    EXPECT_TRUE(texto("edAjustado").isEmpty());

    digitarEEnter("edNovaLeitura", "1010");
    // The value is taken from the window and put into the expected question, so the test does not
    // depend on the consumption in the demo data.
    const QString ajustado = texto("edAjustado");
    ASSERT_FALSE(ajustado.isEmpty());
    clicar("btnCalcular");
    EXPECT_EQ(prompter.questions,
              QStringList{"Crítica de consumo:\rEntrada NOVA LEITURA.\rConsumo ajustado: " + ajustado +
                          "\r\rConfirma crítica?"});
    EXPECT_EQ(descarga("dg_leitura_real", m).toInt(), 1010);
    // The typed reading also turns the flag from N to S: the connection now counts as read.
    EXPECT_EQ(descarga("dg_flag_lido", m).toString(), "S");
}

// One refused decision: the option clicked, the reading typed for it and the message expected.
struct Recusa {
    const char* opcao;
    const char* novaLeitura; // typed and entered when not null
    const char* mensagem;
};

class AnaliseRecusaTest : public AnaliseWindowTest, public ::testing::WithParamInterface<Recusa> {};

TEST_P(AnaliseRecusaTest, AnIncompleteDecisionIsRefusedAndNothingIsStored)
{
    const int m = emCritica();
    abrir();
    escolher();
    clicar(GetParam().opcao);
    if (GetParam().novaLeitura)
        digitarEEnter("edNovaLeitura", GetParam().novaLeitura);
    clicar("btnCalcular");
    // value(0) gives an empty string when no message was raised, so the test fails here instead of
    // stopping on an index out of range.
    EXPECT_EQ(prompter.messages().value(0), QString::fromUtf8(GetParam().mensagem));
    // No question at all means that the decision is checked before the operator is asked to
    // confirm it.
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_EQ(descarga("dg_status", m).toInt(), 4);
}

// The first reading is a number but negative, the second is not a number, and the third case picks
// the occurrence option without choosing an occurrence.
INSTANTIATE_TEST_SUITE_P(AnaliseDecisoes, AnaliseRecusaTest,
                         ::testing::Values(Recusa{"rbNovaLeitura", "-12", "Leitura informada incorreta."},
                                           Recusa{"rbNovaLeitura", "doze", "Leitura informada incorreta."},
                                           Recusa{"rbAnormalidade", nullptr,
                                                  "Selecionar uma anormalidade para realizar a crítica."}));

TEST_F(AnaliseWindowTest, ConfirmingTheLastReadingConcludesTheRoute)
{
    const int m = emCritica();
    abrir();
    escolher();
    // Built before the click, while the connection is still on show, because the fields are
    // emptied once the route is concluded.
    const QString pergunta =
        "Crítica de consumo:\rMANTER LEITURA DO CAMPO.\rConsumo ajustado: " + texto("edAjustado") +
        "\r\rConfirma crítica?";
    // The first click is answered no and must store nothing; the second is answered yes. Both must
    // ask the same question.
    prompter.confirmations = {false, true};
    clicar("btnCalcular");
    EXPECT_EQ(descarga("dg_status", m).toInt(), 4);
    clicar("btnCalcular");
    EXPECT_EQ(prompter.questions, QStringList({pergunta, pergunta}));
    EXPECT_EQ(prompter.messages(), QStringList{"Roteiro Finalizado e Preparado para Transmissão."});
    EXPECT_NE(descarga("dg_status", m).toInt(), 4);
    // This was the only connection in critique, so concluding it takes the whole route to 4.
    EXPECT_EQ(statusRota(), 4);
    EXPECT_TRUE(texto("edCDC").isEmpty());
    EXPECT_FALSE(campo<QPushButton>("btnCalcular")->isEnabled());
}

TEST_F(AnaliseWindowTest, NotToBeBilledStoresTheBilledFlagN)
{
    const int m = emCritica();
    // A second connection stays in critique, which keeps the route at 3 after the first is decided
    // and leaves 1 in the counter.
    emCritica(1);
    abrir();
    escolher();
    clicar("chkNaoFaturar");
    clicar("btnCalcular");
    ASSERT_EQ(prompter.questions.size(), 1);
    EXPECT_TRUE(prompter.questions[0].startsWith("Crítica de consumo:\rN Ã O  F A T U R A R\r"));
    EXPECT_EQ(descarga("dg_flag_faturado", m).toString(), "N");
    EXPECT_EQ(statusRota(), 3);
    EXPECT_EQ(paraAnalise(), "Para análise: 1");
}

TEST_F(AnaliseWindowTest, AnOccurrenceIsChosenFromTheGroupsList)
{
    const int m = emCritica();
    abrir();
    escolher();
    clicar("rbAnormalidade");
    EXPECT_TRUE(texto("edConsumo").isEmpty());
    EXPECT_FALSE(campo<QCheckBox>("chkManterLeitura")->isHidden());
    auto* ocorrencias = campo<QComboBox>("cmbAnormalidade");
    ASSERT_TRUE(ocorrencias->isEnabled());
    // findText looks for the whole label, so the text must match the list exactly. The leading 10
    // is the code stored in dg_ocorrencia.
    ocorrencias->setCurrentIndex(ocorrencias->findText("10 · HIDRÔMETRO PARADO · 2"));
    EXPECT_FALSE(texto("edConsumo").isEmpty());
    clicar("btnCalcular");
    EXPECT_TRUE(prompter.questions.value(0).startsWith(
        "Crítica de consumo:\rAtribuída anormalidade: \r10 · HIDRÔMETRO PARADO · 2\r"));
    EXPECT_EQ(descarga("dg_ocorrencia", m).toInt(), 10);
    // An occurrence marks the connection as not read, the opposite of what a newly typed reading
    // does.
    EXPECT_EQ(descarga("dg_flag_lido", m).toString(), "N");
}

TEST_F(AnaliseWindowTest, AdjustingIsOfferedOnlyBeyondThirtyDays)
{
    const int longa = emCritica(0);
    emCritica(1);
    // Only the first connection is put beyond the limit, at 45 days. The second keeps the day
    // count it was returned with.
    exec(QString("update descarga set dg_dias_consumo = 45 where dg_matricula = %1").arg(longa));
    abrir();
    escolher();
    auto* ajustar = campo<QCheckBox>("chkAjustar");
    EXPECT_FALSE(ajustar->isHidden());
    EXPECT_TRUE(ajustar->isChecked());
    EXPECT_TRUE(ajustar->isEnabled());
    clicar("btnProximo");
    EXPECT_TRUE(ajustar->isHidden());
    // The tick set for the 45-day connection must not be carried over to the next one, where the
    // operator could not see it.
    EXPECT_FALSE(ajustar->isChecked());
}

TEST_F(AnaliseWindowTest, AVirtualMemberIsShownButCannotBeCritiqued)
{
    const int m = emCritica();
    // The flag is set on a connection that is in critique, so it is listed like the others but its
    // decision panel stays closed.
    exec(QString("update carga set cg_virtual = 'S' where cg_matricula = %1").arg(m));
    abrir();
    escolher();
    auto* relacionadas = campo<QTableWidget>("grdRelacionados");
    ASSERT_EQ(relacionadas->rowCount(), 1);
    EXPECT_EQ(relacionadas->item(0, 0)->text(), QString::number(m));
    EXPECT_EQ(campo("edNome")->palette().color(QPalette::Text), QColor(Qt::blue));
    EXPECT_FALSE(campo<QPushButton>("btnCalcular")->isEnabled());
    EXPECT_FALSE(campo<QWidget>("pnlDecisao")->isEnabled());
    EXPECT_TRUE(texto("edConsumo").isEmpty());
}

struct DataInformada {
    const char* resposta;
    const char* gravada; // yyyy-MM-dd, or empty when nothing is stored
};

class AnaliseDataTest : public AnaliseWindowTest, public ::testing::WithParamInterface<DataInformada> {};

TEST_P(AnaliseDataTest, AMissingReadingDateIsAskedAndAnUnreadableAnswerIsLeftOut)
{
    const int m = emCritica();
    exec(QString("update descarga set dg_data_leitura = null where dg_matricula = %1").arg(m));
    abrir();
    escolher();
    // The answers belong to the window object, so they can be given only after abrir has created
    // it.
    w->datas = {QString::fromUtf8(GetParam().resposta)};
    clicar("btnCalcular");
    // Asked once, even when the answer cannot be read as a date: the critique is then stored
    // without one.
    EXPECT_EQ(w->perguntasData, 1);
    EXPECT_NE(descarga("dg_status", m).toInt(), 4);
    // left(10) drops any time of day, and a null column reads as an empty string, which matches an
    // empty gravada.
    EXPECT_EQ(descarga("dg_data_leitura", m).toString().left(10), QString::fromLatin1(GetParam().gravada));
}

// Dates are typed day first, so 15/03/2024 is stored as 2024-03-15. 31/02/2024 has the right form,
// but no such day exists.
INSTANTIATE_TEST_SUITE_P(AnaliseRespostas, AnaliseDataTest,
                         ::testing::Values(DataInformada{"15/03/2024", "2024-03-15"},
                                           DataInformada{"31/02/2024", ""}, DataInformada{"", ""}));

// The batch button, for the logged-in key and typed password, with the site's batch code.
// What earlier critiques decided for the connection shown, from the audit log.
TEST_F(AnaliseWindowTest, AConnectionShowsWhatEarlierCritiquesDecided)
{
    const int m = emCritica();
    critique::SessaoCritica sessao(db(), {"MARIA"});
    // The call returns the related connections as a group, so the loop picks out the one put in
    // critique. The default Decisao is what the log later shows as \"confirmar\".
    for (const critique::LigacaoCritica& l : critique::LigacoesRelacionadas(db(), kGrupo, 1, m))
        if (l.matricula == m) {
            ASSERT_TRUE(sessao.criticar(l, critique::Decisao{}).resultado.ok);
        }
    emCritica(); // back in critique: the field is asked again
    // Sets the route to the status it has while under review, so that the window offers it
    // whatever the critique above did to it.
    exec("update roteiros set rt_ind_leitura = 3 where rt_rota = 1");
    abrir();
    escolher();
    auto* anteriores = w->findChild<QListWidget*>("lstCriticasAnteriores");
    ASSERT_NE(anteriores, nullptr);
    ASSERT_EQ(anteriores->count(), 1);
    EXPECT_TRUE(anteriores->item(0)->text().contains("MARIA"));
    EXPECT_TRUE(anteriores->item(0)->text().contains("confirmar"));
}

// One login: the key and password typed, the batch code in the settings, and whether the batch
// button should then be seen.
struct Acesso {
    const char* chave;
    const char* senha;
    const char* codigoLote;
    bool lote;
};

class AnaliseLoteTest : public AnaliseWindowTest, public ::testing::WithParamInterface<Acesso> {
protected:
    // Has to run before abrir, which hands the current workstation to the window. The settings
    // file is written first, the batch code is added to it and synced to disk, and only then are
    // the settings taken for the new workstation and the login.
    void entrar(const Acesso& acesso)
    {
        environment().writeSettingsFile();
        QSettings ini(app::Settings::fileName(environment().dataFolder()), QSettings::IniFormat);
        ini.setValue("security/batch_code", acesso.codigoLote);
        ini.sync();
        const app::Settings settings = environment().settings();
        workstation = std::make_unique<Workstation>(
            settings, std::make_unique<app::Session>(settings, app::Session::Mode::OpenExisting), prompter);
        mainWindow();
        workstation->setOperador(app::IdentificarOperador(settings, acesso.chave, acesso.senha));
    }
};

TEST_P(AnaliseLoteTest, TheBatchButtonIsOnlyForTheSpecialUserWithTheBatchCode)
{
    emCritica();
    entrar(GetParam());
    abrir();
    EXPECT_EQ(campo<QPushButton>("btnLote")->isHidden(), !GetParam().lote);
}

// The first two rows differ only in the user, and the first and third only in the password, so
// each condition is shown to matter by itself.
INSTANTIATE_TEST_SUITE_P(AnaliseUsuarios, AnaliseLoteTest,
                         ::testing::Values(Acesso{"TORVANE", "417", "417", true},
                                           Acesso{"ADMIN", "417", "417", false},
                                           Acesso{"TORVANE", "KWIRD", "417", false},
                                           Acesso{"TORVANE", "", "", false}));

// A TEST_F on this fixture has no parameter, so it logs in with its own Acesso and must not call
// GetParam().
TEST_F(AnaliseLoteTest, TheBatchCritiquesEveryConnectionThatNeedsNoOperator)
{
    const int confirmada = emCritica(0);
    const int semLeitura = emCritica(1);
    const int outra = emCritica(2);
    // This one has no field reading to confirm, so the batch cannot decide it and must leave it at
    // status 4.
    exec(QString("update descarga set dg_flag_lido = 'N', dg_ocorrencia = 0 where dg_matricula = %1")
             .arg(semLeitura));
    entrar({"TORVANE", "417", "417", true});
    abrir();
    escolher();
    clicar("btnLote");
    EXPECT_EQ(prompter.questions, QStringList{"Confirma o processamento do cálculo ?"});
    // The run ends with what it did; what needs a reading typed stays in the list.
    EXPECT_EQ(prompter.messages(),
              QStringList{"Processamento em lote: 2 crítica(s) gravada(s), 1 deixada(s) para o operador, 0 "
                          "roteiro(s) concluído(s)."});
    EXPECT_NE(descarga("dg_status", confirmada).toInt(), 4);
    EXPECT_NE(descarga("dg_status", outra).toInt(), 4);
    EXPECT_EQ(descarga("dg_status", semLeitura).toInt(), 4);
    EXPECT_EQ(paraAnalise(), "Para análise: 1");
    EXPECT_EQ(texto("edCDC"), QString::number(semLeitura));
    // Of the 3 connections 2 were stored and 1 was left, so the route is not concluded and stays
    // at 3.
    EXPECT_EQ(statusRota(), 3);
}

} // namespace
} // namespace tarvelo::gui
