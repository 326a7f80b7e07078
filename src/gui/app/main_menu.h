#pragma once

#include "core/app/menu_tree.h"

#include <QObject>

#include <functional>

class QAction;
class QMenuBar;

namespace tarvelo::gui {

// TSMainMenu: turns the built menu tree into the menu bar. Each action is
// named after its entry; clickable entries call the handler.
class TSMainMenu {
public:
    // Replaces the bar's items; throws app::ESMainMenu for a dataset without its fields.
    static void Montar(QMenuBar* bar, const data::RowSnapshot& dataset,
                       const std::function<void(QAction*)>& onClick);

    // Enables or disables every item at any depth whose name equals `name` (case-sensitive).
    static void HabilitarPorNome(QMenuBar* bar, const QString& name, bool enabled);
};

} // namespace tarvelo::gui
