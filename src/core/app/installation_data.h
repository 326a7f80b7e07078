#pragma once

#include <QString>

#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::app {

struct Settings;

// One row of the menu tree `acesso`, in depth-first order.
struct MenuEntry {
    int level;
    const char* caption;
    const char* name; // window or command name; empty for a submenu
    // A right rather than a menu item: granted in the rights window beside
    // the entry it follows, never clickable, so the menu leaves it out.
    const char* rightOf = nullptr;
    // An entry added after the rights (identifiers never move) is placed in
    // the menu just after the entry named here.
    const char* placedAfter = nullptr;
};
const std::vector<MenuEntry>& defaultMenu();
// Where an entry of defaultMenu() stands in the menu (`ac_ordem`): its place
// in the list, or just after the entry it follows or is a right of.
int OrdemNoMenu(const MenuEntry& entry);

// One row of `tabelas`: the operator's text for a code.
struct CodeDescription {
    const char* table;
    const char* column;
    int value;
    const char* description;
    const char* friendlyColumn;
};
const std::vector<CodeDescription>& defaultCodeDescriptions();

inline const QString kChaveAdministrador = QStringLiteral("ADMIN");

// What a working site needs in the operations database: the schema version
// stamp, the parameters row, the menu tree, the code descriptions, the
// property categories and, while there is no user key at all, an
// administrator key granted every menu entry. Only missing rows are added, so
// it runs at every start and again after an upgrade.
void InstalarDadosPadrao(data::Database& db, const Settings& settings);

} // namespace tarvelo::app
