// The windows as an operator uses them: what fits a 1366x768 screen, what
// the keyboard reaches, what Qt's own buttons say, and what happens while a
// long operation runs.
#include "gui/app/access_window.h"
#include "gui/app/base_client.h"
#include "gui/app/child_window_keys.h"
#include "gui/app/message_box_prompter.h"
#include "gui/app/window_dispatcher.h"
#include "gui/critique/analise_window.h"
#include "gui_fixture.h"
#include "support/returned_route.h"

#include "gui/app/column_format.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>

namespace tarvelo::gui {
namespace {

class OperatorUsabilityTest : public GuiTest {
protected:
    // The main window at the size of a 1366x768 screen less its task bar.
    TfrmMain& onLaptopScreen()
    {
        mainWindow().show();
        mainWindow().resize(1366, 728);
        settle();
        return mainWindow();
    }

    QWidget* open(const QString& name)
    {
        mainWindow().show();
        // Keys go to the active window; a display without a window manager activates none by itself.
        QApplication::setActiveWindow(&mainWindow());
        mainWindow().despachar(name);
        settle();
        return openWindow(name);
    }

    static bool fullyInside(const QWidget* widget, const QWidget* area)
    {
        const QRect shown(widget->mapTo(area, QPoint(0, 0)), widget->size());
        return area->rect().contains(shown);
    }
};

// The critique window is the largest: at the main window's opening size on a
// 1366x768 screen all of it is inside the work area, buttons included.
TEST_F(OperatorUsabilityTest, TheCritiqueWindowFitsALaptopScreen)
{
    test::returnRouteOne(db(), environment().settings(), 5);
    test::putInCritique(db());
    onLaptopScreen();
    QWidget* critique = open("frmAnalise");
    ASSERT_NE(critique, nullptr);
    QWidget* viewport = mainWindow().mdiArea()->viewport();
    EXPECT_TRUE(fullyInside(critique->parentWidget(), viewport))
        << critique->parentWidget()->x() << "," << critique->parentWidget()->y() << " "
        << critique->parentWidget()->width() << "x" << critique->parentWidget()->height() << " in "
        << viewport->width() << "x" << viewport->height() << "; minimum "
        << critique->parentWidget()->minimumSizeHint().width() << "x"
        << critique->parentWidget()->minimumSizeHint().height();
    for (const char* button : {"btnCalcular", "btnSair"}) {
        auto* b = critique->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        EXPECT_GE(b->height(), b->sizeHint().height()) << button;
        EXPECT_TRUE(fullyInside(b, viewport)) << button;
    }
    // It can be given the whole work area.
    EXPECT_TRUE(critique->parentWidget()->windowFlags() & Qt::WindowMaximizeButtonHint);
}

// A window opened larger than the area left to it is cut to the area; the
// area scrolls to anything still beyond it.
TEST_F(OperatorUsabilityTest, AWindowNeverOpensLargerThanTheWorkArea)
{
    mainWindow().show();
    mainWindow().resize(800, 580);
    settle();
    QWidget* access = open("frmTabChaveAcesso");
    ASSERT_NE(access, nullptr);
    QWidget* viewport = mainWindow().mdiArea()->viewport();
    EXPECT_TRUE(fullyInside(access->parentWidget(), viewport));
    EXPECT_TRUE(fullyInside(access->findChild<QPushButton*>("btnSair"), viewport));
    EXPECT_EQ(mainWindow().mdiArea()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

// Every page of the rights window shows its entries, the first one included.
TEST_F(OperatorUsabilityTest, EveryRightsPageShowsItsEntries)
{
    auto* access = qobject_cast<TfrmTabChaveAcesso*>(open("frmTabChaveAcesso"));
    ASSERT_NE(access, nullptr);
    auto* pages = access->findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->tabText(0), "Sistema");
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        settle();
        const QList<QCheckBox*> boxes = pages->widget(i)->findChildren<QCheckBox*>();
        ASSERT_FALSE(boxes.isEmpty()) << pages->tabText(i).toStdString();
        for (QCheckBox* box : boxes)
            EXPECT_TRUE(box->isVisible())
                << pages->tabText(i).toStdString() << ": " << box->text().toStdString();
    }
}

// Qt's own texts are Brazilian Portuguese, and a box is never narrower than its title.
TEST_F(OperatorUsabilityTest, MessageBoxesSpeakPortugueseAndShowTheirWholeTitle)
{
    auto box = messageBox(QMessageBox::Question, "Confirma?", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box->button(QMessageBox::Yes)->text().remove('&'), "Sim");
    EXPECT_EQ(box->button(QMessageBox::No)->text().remove('&'), "Não");
    box->show();
    settle();
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->windowTitle()));
}

// Within one window each accelerator leads to one control; while the
// keyboard is in a child window its accelerators win over the menu bar's.
TEST_F(OperatorUsabilityTest, AcceleratorsAreUniquePerWindowAndWinOverTheMenuBar)
{
    test::returnRouteOne(db(), environment().settings(), 5);
    test::putInCritique(db());
    onLaptopScreen();
    int checked = 0;
    for (const char* entry :
         {"frmAnalise", "frmSimulacao", "frmTeste", "frmTabUsuarios", "frmTabChaveAcesso", "frmTabAgentes",
          "frmFinalizaRota", "frmRetorno", "frmDesfazRetorno", "frmSobre"}) {
        const QString name = QString::fromLatin1(entry);
        QWidget* window = open(name);
        if (!window)
            continue; // nothing to list: it said so and closed
        ++checked;
        QMap<QChar, QString> seen;
        const auto note = [&](const QString& caption, QWidget* control) {
            const QChar letter = mnemonicOf(caption);
            if (letter.isNull() || !control->isVisibleTo(window))
                return;
            EXPECT_FALSE(seen.contains(letter)) << name.toStdString() << ": " << caption.toStdString()
                                                << " and " << seen.value(letter).toStdString();
            seen.insert(letter, caption);
        };
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            note(b->text(), b);
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->buddy())
                note(l->text(), l);
        window->parentWidget()->close();
        settle();
    }
    EXPECT_GE(checked, 8);

    // Alt+R in a table window presses its "Sai&r", not the menu's "&Recepção".
    QWidget* agents = open("frmTabAgentes");
    ASSERT_NE(agents, nullptr);
    QWidget* grid = agents->findChild<QWidget*>("grid");
    grid->setFocus();
    settle();
    QTest::keyClick(grid, Qt::Key_R, Qt::AltModifier);
    settle();
    EXPECT_EQ(openWindow("frmTabAgentes"), nullptr);
    EXPECT_EQ(openWindow("frmRecepcao"), nullptr);
}

TEST_F(OperatorUsabilityTest, EscapeAndCtrlF4CloseAChildWindow)
{
    mainWindow().show();
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_F4)}) {
        QWidget* agents = open("frmTabAgentes");
        ASSERT_NE(agents, nullptr);
        QWidget* grid = agents->findChild<QWidget*>("grid");
        grid->setFocus();
        QTest::keySequence(grid, keys);
        settle();
        EXPECT_EQ(openWindow("frmTabAgentes"), nullptr) << keys.toString().toStdString();
    }
}

// While an operation runs nothing else starts (a box would pause it), and
// the program waits for it before closing.
TEST_F(OperatorUsabilityTest, NothingStartsAndNothingClosesUnderARunningOperation)
{
    mainWindow().show();
    workstation->beginOperation("Carga");
    mainWindow().despachar("frmTabAgentes");
    settle();
    EXPECT_EQ(openWindow("frmTabAgentes"), nullptr);
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(mainWindow().panelText(0), "Aguarde: Carga em andamento.");

    prompter.confirmations = {true};
    mainWindow().close();
    settle();
    EXPECT_EQ(prompter.questions,
              QStringList{"Carga em andamento.\rFechar o sistema quando a operação terminar?"});
    EXPECT_TRUE(mainWindow().isVisible());
    mainWindow().tick();
    EXPECT_TRUE(mainWindow().isVisible());
    workstation->endOperation();
    mainWindow().tick();
    EXPECT_FALSE(mainWindow().isVisible());
}

// The main window and each child window open where the operator left them.
TEST_F(OperatorUsabilityTest, WindowsReopenWhereTheOperatorLeftThem)
{
    mainWindow().show();
    QWidget* agents = open("frmTabAgentes");
    ASSERT_NE(agents, nullptr);
    agents->parentWidget()->setGeometry(40, 30, 500, 320);
    agents->parentWidget()->close();
    settle();
    agents = open("frmTabAgentes");
    ASSERT_NE(agents, nullptr);
    EXPECT_EQ(agents->parentWidget()->geometry(), QRect(40, 30, 500, 320));

    mainWindow().resize(900, 640);
    mainWindow().close();
    window.reset();
    mainWindow().show();
    settle();
    EXPECT_EQ(mainWindow().size(), QSize(900, 640));
}

// Months read as months, passwords are never shown, numbers are Brazilian.
TEST_F(OperatorUsabilityTest, GridsShowMonthsAsMonthsAndNeverAPassword)
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    EXPECT_EQ(formatStoredValue("rt_referencia", "2026-12-01 00:00:00", false, brasil), "12/2026");
    EXPECT_EQ(formatStoredValue("rt_data_vencto", "2026-12-10 00:00:00", false, brasil), "10/12/2026");
    EXPECT_EQ(formatStoredValue("tr_agua", 1234.5, true, brasil), "1.234,50");

    QStandardItemModel model(1, 2);
    model.setData(model.index(0, 0), "ANA");
    model.setData(model.index(0, 1), "SEGREDO");
    ColumnFormatDelegate delegate({"ag_nome", "ag_senha"}, {}, {"ag_senha"}, nullptr);
    QStyleOptionViewItem option;
    delegate.initStyleOption(&option, model.index(0, 1));
    EXPECT_FALSE(option.text.contains("SEGREDO"));
    EXPECT_FALSE(option.text.isEmpty());
    delegate.initStyleOption(&option, model.index(0, 0));
    EXPECT_EQ(option.text, "ANA");
}

// From the keyboard alone: a group, then the route list fills itself at the
// first key and opens the chosen route's critique list.
TEST_F(OperatorUsabilityTest, TheCritiqueRouteListWorksFromTheKeyboard)
{
    test::returnRouteOne(db(), environment().settings(), 5);
    test::putInCritique(db());
    QWidget* critique = open("frmAnalise");
    ASSERT_NE(critique, nullptr);
    auto* groups = critique->findChild<QComboBox*>("cmbGrupo");
    auto* routes = critique->findChild<QComboBox*>("cmbRota");
    groups->setFocus();
    QTest::keyClick(groups, Qt::Key_Down);
    settle();
    ASSERT_EQ(groups->currentData().toInt(), 5);
    routes->setFocus();
    QTest::keyClick(routes, Qt::Key_Down);
    settle();
    EXPECT_EQ(routes->currentData().toInt(), 1);
    EXPECT_FALSE(critique->findChild<QLabel*>("lblParaAnalise")->text().isEmpty());
}

// Pictures of the windows operators use most, on a laptop screen, for a person
// to look at: only when TARVELO_SCREENSHOT_DIR names a folder (run under Xvfb).
TEST_F(OperatorUsabilityTest, PhotographsTheWindowsOnALaptopScreen)
{
    const QString folder = qEnvironmentVariable("TARVELO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TARVELO_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    test::returnRouteOne(db(), environment().settings(), 5);
    test::putInCritique(db());
    onLaptopScreen();
    const QStringList windows = {"frmAnalise",           "frmTabUsuarios",
                                 "frmTabChaveAcesso",    "frmTabAgentes",
                                 "frmTabRoteiros",       "frmRetorno",
                                 "frmTabTarifas",        "frmSimulacao",
                                 "frmVencimentoGrupo",   "frmTabSenhaColeta",
                                 "frmColetores",         "frmRedimensionamento",
                                 "frmEmiteConta1",       "frmEmiteConta3",
                                 "frmRelatorioApoio4",   "frmRelatorioOcorrencia",
                                 "frmRelatorioResFat",   "frmRelatorioPerformance",
                                 "frmDadosCliente",      "frmConciliacao",
                                 "frmCargaOnLine",       "frmRetornoOnLine",
                                 "frmConsultaMovimento", "frmAlteraMovimento"};
    for (const QString& name : windows) {
        QWidget* shown = open(name);
        ASSERT_NE(shown, nullptr) << name.toStdString();
        settle();
        EXPECT_TRUE(mainWindow().grab().save(folder + "/" + name + ".png")) << name.toStdString();
        mainWindow().mdiArea()->closeAllSubWindows();
        settle();
    }
}

} // namespace
} // namespace tarvelo::gui
