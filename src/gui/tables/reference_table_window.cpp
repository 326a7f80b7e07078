/*
 * One window class serves all the reference tables: a ReferenceTable entry supplies the names,
 * titles and special columns, and the base table window does the browsing. The window keeps its
 * own copy of the entry, with editing switched off.
 */
#include "reference_table_window.h"

namespace tarvelo::gui {

ReferenceTableWindow::ReferenceTableWindow(Workstation& workstation, const ReferenceTable& table,
                                           QWidget* parent)
    : TfrmBaseClientTabela(workstation, table.entryName, parent)
    , m_table(table)
{
    setTabela(table.tabela);
    setTabelaAmigavel(table.tabelaAmigavel);
    setPodeEditar(false);
    resize(760, 440);
}

// Returns a window without a parent, so the caller owns it.
ReferenceTableWindow* ReferenceTableWindow::create(Workstation& workstation, const QString& entryName)
{
    for (const ReferenceTable& table : referenceTables())
        if (table.entryName == entryName)
            return new ReferenceTableWindow(workstation, table);
    return nullptr;
}

bool ReferenceTableWindow::Prepara()
{
    setCaptionLabelVersion(QStringLiteral("Versão 8.0"));
    setMoneyColumns(m_table.moneyColumns);
    setSecretColumns(m_table.secretColumns);
    // Money and secret columns are set before the base preparation, the titles after it. Titles
    // are applied even when it fails, and its result is returned unchanged.
    const bool ok = TfrmBaseClientTabela::Prepara();
    setColumnTitles(m_table.titles);
    return ok;
}

} // namespace tarvelo::gui
