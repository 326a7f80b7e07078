/*
 * Lists the due dates of one group's routes, with m_linhas as the data behind the grid: grid row i
 * shows m_linhas[i]. Opening the group box refills it through abrirGrupos(), picking an entry
 * makes escolherGrupo() read the routes and rebuild the grid, and a change of the current cell
 * makes mostrarReferencia() look up that row's month. Database errors are shown to the operator
 * where they occur and leave the list or grid without rows.
 */
#include "vencimento_grupo_window.h"

#include "core/data/database_error.h"
#include "gui/app/opening_combo_box.h"
#include "gui/app/workstation.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvelo::gui {

namespace {
const QString kOnde = QStringLiteral(" ao ler os vencimentos do grupo.");
}

TfrmVencimentoGrupo::TfrmVencimentoGrupo(Workstation& workstation, QWidget* parent)
    : TfrmBaseClient(workstation, QStringLiteral("frmVencimentoGrupo"), parent)
    , m_grupos(new OpeningComboBox(this))
    , m_grade(new QTableWidget(0, 3, this))
    , m_referencia(new QLineEdit(this))
{
    m_grupos->setObjectName(QStringLiteral("cmbGrupo"));
    m_grade->setObjectName(QStringLiteral("grdVencimentos"));
    m_referencia->setObjectName(QStringLiteral("edtReferencia"));
    m_referencia->setReadOnly(true);
    m_grade->setHorizontalHeaderLabels(
        {QStringLiteral("Rota"), QStringLiteral("Vencimento"), QStringLiteral("Ligações")});
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->horizontalHeader()->setStretchLastSection(true);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("&Grupo:"), m_grupos);
    clientLayout()->addLayout(campos);
    clientLayout()->addWidget(m_grade, 1);
    auto* rodape = new QFormLayout;
    rodape->addRow(QStringLiteral("Referência:"), m_referencia);
    clientLayout()->addLayout(rodape);

    connect(m_grupos, &OpeningComboBox::opening, this, &TfrmVencimentoGrupo::abrirGrupos);
    // activated fires for the operator's choice alone, so the clear() and setCurrentIndex() calls
    // in abrirGrupos() do not start a query.
    connect(m_grupos, &QComboBox::activated, this, &TfrmVencimentoGrupo::escolherGrupo);
    connect(m_grade, &QTableWidget::currentCellChanged, this, &TfrmVencimentoGrupo::mostrarReferencia);
    resize(460, 420);
}

bool TfrmVencimentoGrupo::Prepara()
{
    setCaptionPanelTop(QStringLiteral("Vencimento do Grupo"));
    setCaptionLabelVersion(QStringLiteral("Versão 8.0"));
    return TfrmBaseClient::Prepara();
}

void TfrmVencimentoGrupo::abrirGrupos()
{
    // The chosen group is remembered by its number, since clear() drops the selection and its
    // index may differ in the new list.
    const QVariant atual = m_grupos->currentData();
    m_grupos->clear();
    // The blank entry carries no data; choosing it makes currentData() invalid, and
    // escolherGrupo() then empties the grid.
    m_grupos->addItem(QString());
    try {
        for (int grupo : planning::GruposComRotas(workstation().db()))
            m_grupos->addItem(QString::number(grupo), grupo);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
    // findData() gives -1 for a group no longer listed, and max() turns that into the blank entry:
    // a group found at index 3 stays selected, a missing one falls back to 0. After a failed read
    // the blank entry is the sole one left.
    m_grupos->setCurrentIndex(std::max(0, m_grupos->findData(atual)));
}

void TfrmVencimentoGrupo::escolherGrupo()
{
    // The old rows go before the query, so a failed read ends with an empty grid and not with the
    // previous group's dates.
    m_linhas.clear();
    m_referencia->clear();
    if (m_grupos->currentData().isValid()) {
        try {
            m_linhas = planning::VencimentosDoGrupo(workstation().db(), m_grupos->currentData().toInt());
        } catch (const data::DatabaseError& e) {
            workstation().showDatabaseError(kOnde, e);
        }
    }
    // Changing the row count can move the current cell and run mostrarReferencia() at once.
    // m_linhas must therefore hold the new rows by now.
    m_grade->setRowCount(int(m_linhas.size()));
    for (int i = 0; i < int(m_linhas.size()); ++i) {
        const planning::VencimentoRota& v = m_linhas[std::size_t(i)];
        const QStringList celulas = {QString::number(v.rota),
                                     v.vencimento.toString(QStringLiteral("dd/MM/yyyy")),
                                     QString::number(v.ligacoes)};
        for (int c = 0; c < celulas.size(); ++c) {
            auto* item = new QTableWidgetItem(celulas[c]);
            // Column 1 is the date and is centred; the route and the count on either side are
            // numbers, aligned right.
            item->setTextAlignment(c == 1 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
            m_grade->setItem(i, c, item);
        }
    }
    if (!m_linhas.empty())
        m_grade->setCurrentCell(0, 0);
}

void TfrmVencimentoGrupo::mostrarReferencia()
{
    // The row is -1 when no cell is current, and it is checked against m_linhas too because the
    // signal can arrive while the grid is being resized. Row 2 shows m_linhas[2].referencia, so a
    // date in March 2024 reads "03/2024".
    const int linha = m_grade->currentRow();
    m_referencia->setText(linha < 0 || linha >= int(m_linhas.size())
                              ? QString()
                              : m_linhas[std::size_t(linha)].referencia.toString(QStringLiteral("MM/yyyy")));
}

} // namespace tarvelo::gui
