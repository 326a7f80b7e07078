#pragma once

#include "core/data/row_snapshot.h"

#include <QString>

#include <stdexcept>
#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::app {

// Raised when the menu dataset lacks one of its four fields.
class ESMainMenu : public std::runtime_error {
public:
    explicit ESMainMenu(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// One entry of the built menu: a submenu when it has items, clickable when
// it runs the dispatcher (a clickable entry never holds items).
struct MenuNode {
    QString caption;
    QString name;
    bool clickable = false;
    std::vector<MenuNode> items;
};

// One row of `acesso`, the whole menu tree as the access window shows it.
struct AcessoRow {
    int id;
    int nivel;
    QString caption;
    QString name;
};
std::vector<AcessoRow> LerAcesso(data::Database& db);

// The entries granted to an active key, in menu order, as the dataset the
// menu is built from (fields nivel, caption, name, onclick).
data::RowSnapshot LerMenuDoUsuario(data::Database& db, const QString& chave);

// Builds the menu bar from a menu dataset read in depth-first order. A row
// whose level jumps two or more from the previous row is skipped; a row under
// a clickable entry is dropped. Throws ESMainMenu when a field is missing.
std::vector<MenuNode> MontarMenu(const data::RowSnapshot& dataset);

} // namespace tarvelo::app
