/*
 * Shows a list of connections as a read-only table in which one whole row can be selected. mostrar
 * replaces the rows and leaves none current, after which posicionar can mark one. Both block the
 * table's own signals, so a listener hears only of moves that do not come from these two methods.
 */
#include "related_connections_grid.h"

#include "core/critique/critique_lists.h"
#include "critique_fields.h"

#include <QHeaderView>
#include <QSignalBlocker>

namespace tarvelo::gui {

namespace {
// The order here is the column order and must match the header labels and the texts in mostrar.
// Colunas comes last, so its value, 8, is the number of columns.
enum Coluna { Cdc, Nome, Endereco, Complemento, Status, Categoria, Natureza, TipoConsumidor, Colunas };
}

RelatedConnectionsGrid::RelatedConnectionsGrid(QWidget* parent)
    : QTableWidget(0, Colunas, parent)
{
    setObjectName(QStringLiteral("grdRelacionados"));
    setHorizontalHeaderLabels({QStringLiteral("CDC"), QStringLiteral("Nome"), QStringLiteral("Endereço"),
                               QStringLiteral("Complemento"), QStringLiteral("Status"),
                               QStringLiteral("Categoria"), QStringLiteral("Natureza"),
                               QStringLiteral("Tipo Consumidor")});
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(Cdc, 70);
    setColumnWidth(Nome, 210);
    setColumnWidth(Endereco, 170);
    setColumnWidth(Complemento, 95);
}

void RelatedConnectionsGrid::mostrar(const std::vector<critique::LigacaoCritica>& ligacoes)
{
    // Only signals sent by this widget are held back. Its model and selection model are separate
    // objects, so the view still updates.
    const QSignalBlocker quiet(this);
    clearContents();
    setRowCount(int(ligacoes.size()));
    for (int linha = 0; linha < rowCount(); ++linha) {
        const critique::LigacaoCritica& l = ligacoes[std::size_t(linha)];
        const QString textos[Colunas] = {QString::number(l.matricula),
                                         l.nome,
                                         l.endereco,
                                         l.complemento,
                                         l.descricaoStatus,
                                         l.descricaoCategoria,
                                         l.descricaoNatureza,
                                         l.descricaoIdent};
        const QColor cor = corDaLigacao(l);
        for (int c = 0; c < Colunas; ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            item->setForeground(cor);
            // The table takes ownership of the item; clearContents deletes it at the next refill.
            setItem(linha, c, item);
        }
    }
    // With no current cell, choosing even the first row afterwards counts as a change.
    setCurrentCell(-1, -1);
}

// A row outside the table leaves no cell current.
void RelatedConnectionsGrid::posicionar(int linha)
{
    const QSignalBlocker quiet(this);
    setCurrentCell(linha, 0);
}

} // namespace tarvelo::gui
