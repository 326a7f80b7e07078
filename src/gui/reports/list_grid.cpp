/*
 * Rebuilds a grid from a report list: headings first, then the rows as the list hands them over
 * one by one, and last the closing line.
 */
#include "list_grid.h"

#include <QHeaderView>
#include <QTableWidget>

namespace tarvelo::gui {

void preencherGrade(QTableWidget& grade, const reports::FonteLista& lista)
{
    // clear() removes the contents but keeps the dimensions. The row count must go to 0 as well,
    // because the new rows are appended at rowCount().
    grade.clear();
    grade.setRowCount(0);
    grade.setColumnCount(static_cast<int>(lista.colunas.size()));
    QStringList titulos;
    for (const reports::ColunaLista& c : lista.colunas)
        titulos << c.titulo;
    grade.setHorizontalHeaderLabels(titulos);
    lista.linhas([&](const QStringList& linha) {
        const int r = grade.rowCount();
        grade.insertRow(r);
        // Cells beyond the list's columns are dropped, which also keeps the colunas lookup in
        // range: of 6 cells in a grid of 5 columns, the last is ignored.
        for (int c = 0; c < linha.size() && c < grade.columnCount(); ++c) {
            auto* item = new QTableWidgetItem(linha[c]);
            if (lista.colunas[static_cast<std::size_t>(c)].numerica)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grade.setItem(r, c, item);
        }
    });
    if (!lista.fechamento.isEmpty()) { // a total under the rows, across the grid
        const int r = grade.rowCount();
        grade.insertRow(r);
        grade.setItem(r, 0, new QTableWidgetItem(lista.fechamento));
        // A span must be at least 1 wide, hence the max() for a list without columns.
        grade.setSpan(r, 0, 1, std::max(1, grade.columnCount()));
    }
    grade.resizeColumnsToContents();
}

} // namespace tarvelo::gui
