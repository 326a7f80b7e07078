/*
 * Exercises the table windows opened from the menu: the read-only reference tables, their legends,
 * and the two windows that maintain user keys and their grants. A test opens a window by entry
 * name, acts through its buttons, and then checks both what it shows and what the database holds.
 * The editing windows have a browsing state and an editing state: btnIncluir or btnAlterar enters
 * the second, btnConfirma stores and btnCancela drops the changes. Questions are answered from
 * prompter.confirmations, which has to be set before the click that asks.
 */
#include "core/app/menu_tree.h"
#include "core/app/user_keys.h"
#include "gui/app/access_window.h"
#include "gui/app/column_format.h"
#include "gui/app/legenda_window.h"
#include "gui/app/users_window.h"
#include "gui/tables/reference_table_window.h"
#include "gui_fixture.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace tarvelo::gui {
namespace {

class TableWindowsTest : public GuiTest {
protected:
    // Dispatches the entry name through the main window and then fetches the window by that same
    // name; the type must be named when the test needs more than the common base.
    template <typename Window = TfrmBaseClientTabela> Window* open(const QString& name)
    {
        mainWindow().show();
        mainWindow().despachar(name);
        settle();
        return openWindow<Window>(name);
    }

    // Looks the column up in lower case first and then as written, because the titles and the
    // database may differ in case.
    static QString header(TfrmBaseClientTabela* w, const QString& column)
    {
        const int i = w->model()->fieldIndex(column.toLower()) >= 0 ? w->model()->fieldIndex(column.toLower())
                                                                    : w->model()->fieldIndex(column);
        return w->model()->headerData(i, Qt::Horizontal).toString();
    }
};

TEST_F(TableWindowsTest, EveryReferenceWindowOpensReadOnlyWithItsTitles)
{
    // One route without group details beyond its key is enough for the row count at the end of the
    // test.
    exec("insert into roteiros (rt_grupo, rt_rota, rt_ind_leitura) values (1, 1, 3)");
    for (const ReferenceTable& table : referenceTables()) {
        auto* w = open(table.entryName);
        ASSERT_NE(w, nullptr) << table.entryName.toStdString();
        EXPECT_EQ(w->captionPanelTop(), "Tabela " + table.tabelaAmigavel);
        EXPECT_EQ(w->captionLabelVersion(), "Versão 8.0");
        EXPECT_FALSE(w->findChild<QFrame*>("actionPanel")->isVisibleTo(w)) << table.entryName.toStdString();
        EXPECT_TRUE(w->findChild<QFrame*>("navigator")->isVisibleTo(w));
        // Compares each title the table declares with the header the model gives for that column.
        for (auto it = table.titles.cbegin(); it != table.titles.cend(); ++it)
            EXPECT_EQ(header(w, it.key()), it.value()) << it.key().toStdString();
        // Closes each window before the next one opens, so the windows do not pile up over the
        // loop.
        w->findChild<QPushButton*>("btnSair")->click();
        settle();
    }
    auto* routes = open("frmTabRoteiros");
    EXPECT_EQ(header(routes, "rt_ind_leitura"), "Indicativo de Leitura");
    EXPECT_EQ(routes->model()->rowCount(), 1);
}

// 1234.5 must show as 1,234.50 under the C locale and as 1.234,50 under the Brazilian one, so both
// separators and the padded second decimal are covered.
TEST_F(TableWindowsTest, TariffValuesShowThousandsSeparatorsAndTwoDecimals)
{
    exec("insert into tarifas (tr_grupo, tr_categoria, tr_agua, tr_esgoto) values (1, 1, 1234.5, 0.1)");
    auto* w = open("frmTabTarifas");
    ASSERT_NE(w, nullptr);
    const QModelIndex agua = w->model()->index(0, w->model()->fieldIndex("tr_agua"));
    // The model keeps the stored value; the grid's delegate formats it.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Portuguese, QLocale::Brazil)}) {
        QStyleOptionViewItem option;
        option.locale = locale;
        // initStyleOption is protected in QStyledItemDelegate, so the call has to go through
        // ColumnFormatDelegate. The cast is unchecked and relies on the grid using that delegate.
        static_cast<ColumnFormatDelegate*>(w->grid()->itemDelegate())->initStyleOption(&option, agua);
        EXPECT_EQ(option.text, locale == QLocale::c() ? "1,234.50" : "1.234,50");
    }
}

TEST_F(TableWindowsTest, ALegendListsTheCodesAndASecondOneClosesTheFirst)
{
    auto* routes = open("frmTabRoteiros");
    click(routes, "btnLegenda");
    TfrmLegenda* first = TfrmLegenda::atual();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->captionPanelTop(), "Legenda da Tabela Roteiros");
    // The text gives the field's friendly name with a colon, then one indented line of code and
    // description for each value.
    EXPECT_TRUE(first->texto().startsWith("Situação do Roteiro:\n  1 - Recebido\n  2 - Carregado"))
        << first->texto().toStdString();
    // A QPointer turns null when its object is destroyed, so the later check proves that the first
    // legend was deleted and not merely hidden.
    const QPointer<TfrmLegenda> watch(first);

    auto* tariffs = open("frmTabCategorias");
    // Inserted after the window is open: the legend is read when the button is clicked, not when
    // the window is made.
    exec("insert into tabelas (tb_tabela, tb_campo, tb_valor, tb_descricao, tb_campo_amigavel) "
         "values ('categorias', 'ct_codigo', 1, 'Residencial', 'Código')");
    click(tariffs, "btnLegenda");
    EXPECT_TRUE(watch.isNull()) << "the first legend must be closed";
    ASSERT_NE(TfrmLegenda::atual(), nullptr);
    EXPECT_EQ(TfrmLegenda::atual()->texto(), "Código:\n  1 - Residencial");
}

TEST_F(TableWindowsTest, ATableWithoutLegendsSaysSoAndTheLegendCloses)
{
    auto* agents = open("frmTabAgentes");
    click(agents, "btnLegenda");
    settle();
    // The message names the table by its friendly name in quotes, and no legend window is left as
    // the current one.
    EXPECT_EQ(prompter.messages(), QStringList{"\"Agentes\" não possue legendas cadastradas."});
    EXPECT_EQ(TfrmLegenda::atual(), nullptr);
}

// Follows a grant from the screen to the menu: a key is added in one window, given a single entry
// in the other, and the menu built from the database must then hold that entry and no other.
TEST_F(TableWindowsTest, UsersAndAccessWindowsCreateAKeyWhoseMenuHoldsExactlyItsGrants)
{
    auto* users = open<TfrmTabUsuarios>("frmTabUsuarios");
    ASSERT_NE(users, nullptr);
    EXPECT_TRUE(users->keyField()->isReadOnly());
    click(users, "btnIncluir");
    EXPECT_EQ(users->TabelaStatus(), TfrmBaseClientTabela::tsInserindo);
    EXPECT_TRUE(users->activeField()->isChecked());
    // Typed in small letters; the query below finds the key in capitals, so it is converted on the
    // way to the table.
    users->keyField()->setText("joana");
    users->nameField()->setText("Joana Lima");
    click(users, "btnConfirma");
    EXPECT_EQ(users->TabelaStatus(), TfrmBaseClientTabela::tsNavegando);
    EXPECT_EQ(scalar("select count(*) from chave where ch_chave = 'JOANA'").toInt(), 1);
    // Leaves the users window before the access window opens, which then finds the new key among
    // its rows.
    users->findChild<QPushButton*>("btnSair")->click();
    settle();

    // The check boxes are addressed by the entry's ac_id, so the id is looked up by name instead
    // of being written here.
    const int recepcao = scalar("select ac_id from acesso where ac_name = 'frmRecepcao'").toInt();
    auto* access = open<TfrmTabChaveAcesso>("frmTabChaveAcesso");
    ASSERT_NE(access, nullptr);
    // Walk to JOANA's row.
    for (int i = 0; i < access->model()->rowCount(); ++i) {
        // The label is compared only after a move, so the starting row is not looked at. The row
        // count bounds the walk, and the assertion after the loop catches a key that was not
        // reached.
        access->findChild<QToolButton*>("navNext")->click();
        if (access->findChild<QLabel*>("lblChave")->text() == "JOANA")
            break;
    }
    ASSERT_EQ(access->findChild<QLabel*>("lblChave")->text(), "JOANA");
    ASSERT_NE(access->entryBox(recepcao), nullptr);
    // The boxes show the grants while browsing but accept changes only after btnAlterar.
    EXPECT_FALSE(access->entryBox(recepcao)->isEnabled());
    click(access, "btnAlterar");
    EXPECT_TRUE(access->fullAccessBox()->isVisible());
    access->entryBox(recepcao)->setChecked(true);
    click(access, "btnConfirma");

    QStringList names;
    // Collects clickable names at every depth: a node that is not clickable adds no name, but its
    // items are still visited. It is a std::function because the lambda has to call itself.
    const std::function<void(const std::vector<app::MenuNode>&)> walk =
        [&](const std::vector<app::MenuNode>& nodes) {
            for (const app::MenuNode& n : nodes) {
                if (n.clickable)
                    names << n.name;
                walk(n.items);
            }
        };
    walk(app::MontarMenu(app::LerMenuDoUsuario(db(), "JOANA")));
    EXPECT_EQ(names, QStringList{"frmRecepcao"});
}

// The full access box and the entry boxes follow each other: checking the first checks the
// entries, and clearing one entry clears the first. Cancelling brings back what the database
// holds, where frmSobre is granted.
TEST_F(TableWindowsTest, FullAccessChecksEveryEntryAndUncheckingOneClearsIt)
{
    auto* access = open<TfrmTabChaveAcesso>("frmTabChaveAcesso");
    click(access, "btnAlterar");
    access->fullAccessBox()->setChecked(true);
    const int sobre = scalar("select ac_id from acesso where ac_name = 'frmSobre'").toInt();
    EXPECT_TRUE(access->entryBox(sobre)->isChecked());
    access->entryBox(sobre)->setChecked(false);
    EXPECT_FALSE(access->fullAccessBox()->isChecked());
    click(access, "btnCancela");
    EXPECT_TRUE(access->entryBox(sobre)->isChecked()) << "cancel shows the stored grants again";
}

// The same deletion is tried twice, first refused and then confirmed, so the row count shows that
// the answer decides and not the click.
TEST_F(TableWindowsTest, DeletingAKeyAsksFirstAndRemovesItsGrants)
{
    app::CriarChave(db(), {"PEDRO", "Pedro", true}, "KWIRD");
    auto* users = open<TfrmTabUsuarios>("frmTabUsuarios");
    // The comma joins both grid calls under the one condition, so the row is selected and made
    // current only for PEDRO.
    for (int i = 0; i < users->model()->rowCount(); ++i)
        if (users->model()->record(i).value("ch_chave").toString() == "PEDRO")
            users->grid()->selectRow(i), users->grid()->setCurrentIndex(users->model()->index(i, 0));
    prompter.confirmations = {false};
    click(users, "btnExcluir");
    EXPECT_EQ(scalar("select count(*) from chave where ch_chave = 'PEDRO'").toInt(), 1);
    prompter.confirmations = {true};
    click(users, "btnExcluir");
    // The question names the record by key and user name, with a carriage return between the two
    // lines.
    EXPECT_EQ(prompter.questions.last(),
              "Tem certeza que gostaria de excluir este registro?\rChave PEDRO - Pedro");
    EXPECT_EQ(scalar("select count(*) from chave where ch_chave = 'PEDRO'").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from chave_acesso where ca_chave = 'PEDRO'").toInt(), 0);
    // ADMIN's grants must survive, which shows that the deletion is limited to the chosen key.
    EXPECT_GT(scalar("select count(*) from chave_acesso where ca_chave = 'ADMIN'").toInt(), 0);
}

// The edit fields follow the highlighted row however it was reached, so
// "Alterar" changes the record the operator sees.
TEST_F(TableWindowsTest, TheEditFieldsFollowTheRowReachedByKeyboardOrMouse)
{
    // Gives the list a second row below ADMIN, so one press of the down key reaches it.
    app::CriarChave(db(), {"TESTE", "Teste", true}, "KWIRD");
    auto* users = open<TfrmTabUsuarios>("frmTabUsuarios");
    ASSERT_EQ(users->keyField()->text(), "ADMIN");
    users->grid()->setFocus();
    QTest::keyClick(users->grid(), Qt::Key_Down);
    settle();
    EXPECT_EQ(users->keyField()->text(), "TESTE");
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the grid
    // itself.
    QTest::mouseClick(users->grid()->viewport(), Qt::LeftButton, {},
                      users->grid()->visualRect(users->model()->index(0, 1)).center());
    settle();
    EXPECT_EQ(users->keyField()->text(), "ADMIN");
    // Moves by keyboard and edits straight away: if the fields still belonged to the row clicked
    // before, ADMIN would be switched off instead of TESTE.
    QTest::keyClick(users->grid(), Qt::Key_Down);
    click(users, "btnAlterar");
    users->activeField()->setChecked(false);
    click(users, "btnConfirma");
    EXPECT_FALSE(scalar("select ch_status from chave where ch_chave = 'TESTE'").toBool());
    EXPECT_TRUE(scalar("select ch_status from chave where ch_chave = 'ADMIN'").toBool());
}

// The logged-in key can neither switch itself off nor delete itself, and a
// key typed twice is named instead of the database's constraint text.
TEST_F(TableWindowsTest, NoKeyCanLockItselfOutAndADuplicateKeyIsNamed)
{
    auto* users = open<TfrmTabUsuarios>("frmTabUsuarios");
    ASSERT_EQ(users->keyField()->text(), "ADMIN");
    click(users, "btnAlterar");
    users->activeField()->setChecked(false);
    click(users, "btnConfirma");
    EXPECT_EQ(prompter.messages().last(),
              "A chave ADMIN é a do usuário conectado e não pode ser desativada.");
    // The refused change leaves the window editing, so it is cancelled before the deletion is
    // tried.
    click(users, "btnCancela");
    // A yes is ready for the question, so the refusal cannot come from the operator's answer.
    prompter.confirmations = {true};
    click(users, "btnExcluir");
    EXPECT_EQ(prompter.messages().last(), "A chave ADMIN é a do usuário conectado e não pode ser excluída.");
    EXPECT_TRUE(scalar("select ch_status from chave where ch_chave = 'ADMIN'").toBool());

    click(users, "btnIncluir");
    users->keyField()->setText("ADMIN");
    click(users, "btnConfirma");
    EXPECT_EQ(prompter.messages().last(), "A chave ADMIN já está cadastrada.");
    // The count of one shows that neither the deletion nor the second ADMIN reached the table.
    EXPECT_EQ(scalar("select count(*) from chave").toInt(), 1);
}

} // namespace
} // namespace tarvelo::gui
