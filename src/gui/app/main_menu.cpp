/*
 * Builds the menu bar recursively from the user's menu tree and later finds entries again by
 * object name. That name is the link between the two halves: the click handler receives the action
 * and can read it, and enabling compares against it.
 */
#include "main_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace tarvelo::gui {

namespace {

void addItems(QWidget* parent, const std::vector<app::MenuNode>& nodes,
              const std::function<void(QAction*)>& onClick)
{
    for (const app::MenuNode& node : nodes) {
        QAction* action = nullptr;
        // An entry that is not clickable becomes a submenu even when it has no items, so it never
        // reaches the handler.
        if (!node.items.empty() || !node.clickable) {
            auto* menu = new QMenu(node.caption, parent);
            menu->setObjectName(node.name);
            addItems(menu, node.items, onClick);
            action = menu->menuAction();
            parent->addAction(action);
        } else {
            action = new QAction(node.caption, parent);
            parent->addAction(action);
            // The handler is captured by copy because the action outlives this call.
            QObject::connect(action, &QAction::triggered, parent, [action, onClick] { onClick(action); });
        }
        action->setObjectName(node.name);
        action->setStatusTip(QString(node.caption).remove(QLatin1Char('&')));
    }
}

void enableByName(const QList<QAction*>& actions, const QString& name, bool enabled)
{
    for (QAction* action : actions) {
        if (!name.isEmpty() && action->objectName() == name)
            action->setEnabled(enabled);
        if (QMenu* menu = action->menu())
            enableByName(menu->actions(), name, enabled);
    }
}

} // namespace

void TSMainMenu::Montar(QMenuBar* bar, const data::RowSnapshot& dataset,
                        const std::function<void(QAction*)>& onClick)
{
    // The tree is built before the bar is cleared, so an exception from a bad dataset leaves the
    // current menu in place.
    const std::vector<app::MenuNode> tree = app::MontarMenu(dataset);
    bar->clear();
    addItems(bar, tree, onClick);
}

void TSMainMenu::HabilitarPorNome(QMenuBar* bar, const QString& name, bool enabled)
{
    enableByName(bar->actions(), name, enabled);
}

} // namespace tarvelo::gui
