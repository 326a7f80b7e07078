/*
 * Takes the reception window and its undo through a list, a choice and the action button, then
 * compares the messages and the offer's tables with what the operator should get. OfferFixture
 * writes an offer for group 7, and it must be built before the window opens, since a window with
 * nothing to list reports that and does not stay. Answers to questions are queued in the prompter
 * before the action runs.
 */
#include "exchange/offer_fixture.h"
#include "gui/exchange/reception_windows.h"
#include "gui_fixture.h"

#include <QListWidget>
#include <QPushButton>

namespace tarvelo::gui {
namespace {

class ReceptionWindowsTest : public GuiTest {
protected:
    // Gives null when the window did not stay open, so a caller that expects it asserts the result
    // before using it.
    ListOperationWindow* open(const QString& name)
    {
        mainWindow().show();
        mainWindow().despachar(name);
        settle();
        return openWindow<ListOperationWindow>(name);
    }
    void select(ListOperationWindow* w, int row) { w->list()->setCurrentRow(row); }
    // An action that takes the last group also closes the window; after that, ask openWindow again
    // instead of using w.
    void act(ListOperationWindow* w)
    {
        w->actionButton()->click();
        settle();
    }
};

TEST_F(ReceptionWindowsTest, WithNothingOfferedTheWindowSaysSoAndDoesNotStay)
{
    EXPECT_EQ(open("frmRecepcao"), nullptr);
    EXPECT_EQ(prompter.messages(), QStringList{"Não Existem Grupos Para Fazer Recepção."});
    // The menu entry stays enabled, so the operator can try again once a group is offered.
    EXPECT_TRUE(menuAction("frmRecepcao")->isEnabled());
}

TEST_F(ReceptionWindowsTest, ReceivesTheChosenGroupAndClosesWhenNoneIsLeft)
{
    exchange::test::OfferFixture offer(db());
    offer.build();
    ListOperationWindow* w = open("frmRecepcao");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->captionPanelTop(), "Recepção");
    ASSERT_EQ(w->list()->count(), 1);
    EXPECT_EQ(w->list()->item(0)->text(), "Grupo 07   -   " + offer.referencia().toString("MM/yyyy"));
    EXPECT_EQ(w->actionButton()->text(), "&Processar");

    // No row is selected yet: the action only asks for a group and receives nothing.
    act(w);
    EXPECT_EQ(prompter.messages(), QStringList{"Selecione um Grupo !"});
    // Messages accumulate and the next comparison is of the whole list, so the earlier one has to
    // go.
    prompter.clear();

    select(w, 0);
    act(w);
    EXPECT_EQ(prompter.messages(),
              QStringList({"Grupo 07 Processado.", "Não Existe Mais Nenhum Grupo Para Fazer Recepção."}));
    // Reception leaves both routes of the group in reading state 1.
    EXPECT_EQ(scalar("select count(*) from roteiros where rt_ind_leitura = 1").toInt(), 2);
    EXPECT_EQ(openWindow("frmRecepcao"), nullptr);
}

TEST_F(ReceptionWindowsTest, ARefusedOfferOffersItsFindingsReport)
{
    exchange::test::OfferFixture offer(db());
    offer.build();
    // A negative media makes the offer invalid, so reception refuses it.
    exec("update pentora.IDA_LIGACOES set media = -1");
    ListOperationWindow* w = open("frmRecepcao");
    ASSERT_NE(w, nullptr);
    select(w, 0);
    prompter.confirmations = {false};
    act(w);
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown[0].first, data::Prompter::Box::Error);
    EXPECT_EQ(prompter.shown[0].second, "Dados de Recepção Inválidos para Grupo 7.");
    EXPECT_EQ(prompter.questions, QStringList{"Deseja emitir o relatório com as ocorrências da recepção?"});
    EXPECT_NE(openWindow("frmRecepcao"), nullptr) << "the group is still offered";
    EXPECT_TRUE(w->actionButton()->isEnabled());
}

TEST_F(ReceptionWindowsTest, UndoAsksFirst)
{
    exchange::test::OfferFixture offer(db());
    offer.build();
    // A filled Data_Processamento marks the group as received, which puts it in the undo list
    // without running a reception.
    exec("update pentora.IDA_GRUPOS set Data_Processamento = Data_Envio");
    ListOperationWindow* w = open("frmDesfazRecepcao");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->captionPanelTop(), "Desfaz Recepção");
    select(w, 0);
    prompter.confirmations = {false};
    act(w);
    EXPECT_EQ(prompter.questions, QStringList{"Tem Certeza que Gostaria de Desfazer esta Recepção?"});
    // Declined: no message appears and the processing date stays.
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(scalar("select Data_Processamento from pentora.IDA_GRUPOS").isNull());

    // The row chosen earlier is still selected, so only the answer changes. This time the date is
    // cleared, and the window reports that no group is left.
    prompter.confirmations = {true};
    act(w);
    EXPECT_EQ(prompter.messages(), QStringList({"Grupo 07 Desprocessado.",
                                                "Não Existe Mais Nenhum Grupo Para Desfazer Recepção."}));
    EXPECT_TRUE(scalar("select Data_Processamento from pentora.IDA_GRUPOS").isNull());
}

} // namespace
} // namespace tarvelo::gui
