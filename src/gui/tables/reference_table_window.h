#pragma once

#include "gui/app/base_client_tabela.h"

#include <QHash>
#include <QStringList>

namespace tarvelo::gui {

// What one reference-table window shows: its table or view, the operator's
// name for it, the titles of its columns and the columns shown as money.
struct ReferenceTable {
    QString entryName; // menu entry and window name
    QString tabela;
    QString tabelaAmigavel;
    QHash<QString, QString> titles;
    QStringList moneyColumns;
    QStringList secretColumns; // shown masked
};

// The reference tables received with each group, and the routes, browsed
// read-only through the table window: grid, navigator, legend and "Sai&r".
const std::vector<ReferenceTable>& referenceTables();

class ReferenceTableWindow : public TfrmBaseClientTabela {
    Q_OBJECT
public:
    ReferenceTableWindow(Workstation& workstation, const ReferenceTable& table, QWidget* parent = nullptr);

    // The window for a menu entry name, or nothing when the name is not a reference table.
    static ReferenceTableWindow* create(Workstation& workstation, const QString& entryName);

protected:
    bool Prepara() override;

private:
    ReferenceTable m_table;
};

} // namespace tarvelo::gui
