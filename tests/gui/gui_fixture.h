#pragma once

#include "core/app/installation_data.h"
#include "core/app/logo_file.h"
#include "core/app/session.h"
#include "gui/app/main_window.h"
#include "gui/app/opening_combo_box.h"
#include "gui/app/workstation.h"
#include "support/scripted_prompter.h"
#include "support/test_database.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>

#include <memory>

namespace tarvelo::gui {

// A workstation on a fresh installation, with a scripted prompter.
class GuiTest : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        const app::Settings settings = environment().settings();
        auto session = std::make_unique<app::Session>(settings, app::Session::Mode::CreateOrUpgrade);
        app::InstalarDadosPadrao(session->db(), settings);
        workstation = std::make_unique<Workstation>(settings, std::move(session), prompter);
        app::InstalarLogotipo(logoFile());
    }

    QString logoFile()
    {
        return workstation->paths().toLocal(workstation->session().parameters().logoPath());
    }

    void TearDown() override
    {
        window.reset();
        workstation.reset();
        test::DatabaseTest::TearDown();
    }

    // The main window with ADMIN's menu, as after a login, without showing the login.
    TfrmMain& mainWindow()
    {
        if (!window) {
            workstation->setOperador({QStringLiteral("ADMIN")});
            window = std::make_unique<TfrmMain>(*workstation, QString());
            window->montarMenu();
        }
        return *window;
    }

    // The menu action of an entry, searched through every submenu.
    QAction* menuAction(const QString& name)
    {
        const std::function<QAction*(const QList<QAction*>&)> find =
            [&](const QList<QAction*>& actions) -> QAction* {
            for (QAction* a : actions) {
                if (a->objectName() == name)
                    return a;
                if (a->menu())
                    if (QAction* inner = find(a->menu()->actions()))
                        return inner;
            }
            return nullptr;
        };
        return find(mainWindow().menuBar()->actions());
    }

    // The window opened for an entry, if it is open.
    template <typename Window = QWidget> Window* openWindow(const QString& name)
    {
        for (QMdiSubWindow* sub : mainWindow().mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == name)
                return qobject_cast<Window*>(sub->widget());
        return nullptr;
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // Opens an entry's window from the shown main window, as the menu would.
    QWidget* openEntry(const QString& entry)
    {
        mainWindow().show();
        mainWindow().despachar(entry);
        settle();
        return openWindow(entry);
    }

    // Picks a group in a window's group list, refilled as the operator opens it.
    static void chooseGroup(QWidget* window, int group)
    {
        auto* groups = window->findChild<OpeningComboBox*>("cmbGrupo");
        ASSERT_NE(groups, nullptr);
        Q_EMIT groups->opening();
        groups->setCurrentIndex(groups->findText(QString::number(group)));
        settle();
    }

    // Presses a window's button as the operator would: it must be there and shown.
    static void click(QWidget* window, const char* button)
    {
        QPushButton* b = window->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isVisibleTo(window)) << button;
        b->click();
        settle();
    }

    test::ScriptedPrompter prompter;
    std::unique_ptr<Workstation> workstation;
    std::unique_ptr<TfrmMain> window;
};

} // namespace tarvelo::gui
