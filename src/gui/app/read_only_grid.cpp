/*
 * Creates a table for display, owned by its parent, in which the user cannot edit cells and
 * selects one whole row at a time; columns and contents are left to the caller.
 */
#include "read_only_grid.h"

#include <QHeaderView>
#include <QTableWidget>

namespace tarvelo::gui {

QTableWidget* readOnlyGrid(QWidget* parent, const char* objectName)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(QLatin1String(objectName));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

} // namespace tarvelo::gui
