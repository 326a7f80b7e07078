/*
 * Shows one database table or view in a grid and, when editing is allowed, runs the include, alter
 * and delete cycle on it. Grid and edit fields share m_model: the grid lists its rows, the mapper
 * ties the fields to the current one, and changes wait in the model's cache until gravar or
 * excluirAtual submits them. SetTabelaStatus switches the panels and the grid, and m_status
 * decides which button handlers act. Prepara defines the table before it enters tsNavegando,
 * because the first entry into that state reads the rows through reload.
 */
#include "base_client_tabela.h"

#include "column_format.h"
#include "legenda_window.h"
#include "workstation.h"

#include <QCloseEvent>
#include <QDataWidgetMapper>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <QToolButton>

namespace tarvelo::gui {

namespace {

QFrame* panel(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    return frame;
}

// Expects a frame made by panel(), whose layout is already in place; a frame without one would
// give a null layout() here.
template <typename Button> Button* addButton(QFrame* panel, const QString& text, const char* name)
{
    auto* button = new Button(panel);
    button->setText(text);
    button->setObjectName(QLatin1String(name));
    panel->layout()->addWidget(button);
    return button;
}

} // namespace

TfrmBaseClientTabela::TfrmBaseClientTabela(Workstation& workstation, const QString& name, QWidget* parent)
    : TfrmBaseClient(workstation, name, parent)
    , m_model(new QSqlTableModel(this, workstation.db().handle()))
    , m_grid(new QTableView(this))
    , m_mapper(new QDataWidgetMapper(this))
{
    // Nothing reaches the database until submitAll, so "Cancela" can drop an edit or a new row by
    // reverting the cache.
    m_model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->setObjectName(QStringLiteral("grid"));
    clientLayout()->addWidget(m_grid, 1);

    m_mapper->setModel(m_model);
    m_mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    // The edit fields follow the row the operator is on, however it was
    // reached (click, arrow keys, navigator): "Alterar" edits what is shown.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (m_status != tsNavegando || !current.isValid() ||
                    current.row() == m_mapper->currentIndex())
                    return;
                m_mapper->setCurrentIndex(current.row());
                linhaAtualMudou();
            });

    // Bottom panel, left to right: legend, navigator, actions, confirmation, then "Sai&r".
    QHBoxLayout* bottom = bottomLayout();
    int at = 0;
    auto* legenda = new QPushButton(QStringLiteral("&Legenda"), this);
    legenda->setObjectName(QStringLiteral("btnLegenda"));
    bottom->insertWidget(at++, legenda);
    connect(legenda, &QPushButton::clicked, this, &TfrmBaseClientTabela::abrirLegenda);

    m_navigator = panel(this, "navigator");
    // Targets may fall outside the table; the click handler drops those. With no current row (-1),
    // "<" gives -2 and is ignored while ">" gives 0, the first row. On an empty table ">|" gives
    // -1 and "|<" gives 0, and both fail the range test.
    const struct {
        const char* text;
        const char* name;
        int (*target)(int row, int count);
    } moves[] = {
        {"|<", "navFirst", [](int, int) { return 0; }},
        {"<", "navPrior", [](int row, int) { return row - 1; }},
        {">", "navNext", [](int row, int) { return row + 1; }},
        {">|", "navLast", [](int, int count) { return count - 1; }},
    };
    for (const auto& move : moves) {
        auto* button = addButton<QToolButton>(m_navigator, QString::fromLatin1(move.text), move.name);
        // Copied out so that the lambda holds the function pointer itself: the moves array is
        // local to the constructor and is gone by the time a button is clicked.
        const auto target = move.target;
        connect(button, &QToolButton::clicked, this, [this, target] {
            const int count = m_model->rowCount();
            const int row = target(currentRow(), count);
            if (row >= 0 && row < count)
                selectRow(row);
        });
    }
    bottom->insertWidget(at++, m_navigator);

    m_actionPanel = panel(this, "actionPanel");
    m_incluir = addButton<QPushButton>(m_actionPanel, QStringLiteral("&Incluir"), "btnIncluir");
    m_excluir = addButton<QPushButton>(m_actionPanel, QStringLiteral("&Excluir"), "btnExcluir");
    auto* alterar = addButton<QPushButton>(m_actionPanel, QStringLiteral("&Alterar"), "btnAlterar");
    connect(m_incluir, &QPushButton::clicked, this, &TfrmBaseClientTabela::incluir);
    connect(m_excluir, &QPushButton::clicked, this, &TfrmBaseClientTabela::excluir);
    connect(alterar, &QPushButton::clicked, this, &TfrmBaseClientTabela::alterar);
    bottom->insertWidget(at++, m_actionPanel);

    m_confirmPanel = panel(this, "confirmPanel");
    auto* confirma = addButton<QPushButton>(m_confirmPanel, QStringLiteral("&Confirma"), "btnConfirma");
    auto* cancela = addButton<QPushButton>(m_confirmPanel, QStringLiteral("C&ancela"), "btnCancela");
    connect(confirma, &QPushButton::clicked, this, &TfrmBaseClientTabela::confirmar);
    connect(cancela, &QPushButton::clicked, this, &TfrmBaseClientTabela::cancelar);
    bottom->insertWidget(at++, m_confirmPanel);

    m_actionPanel->hide();
    m_confirmPanel->hide();
    m_navigator->hide();
}

// The default only names the table to the model; the rows come with reload. An override's false
// becomes the result of Prepara.
bool TfrmBaseClientTabela::DefineTabela()
{
    m_model->setTable(m_tabela);
    return true;
}

bool TfrmBaseClientTabela::Prepara()
{
    const bool defined = DefineTabela();
    setCaptionPanelTop(QStringLiteral("Tabela ") + m_tabelaAmigavel);
    SetTabelaStatus(tsNavegando);
    TfrmBaseClient::Prepara();
    return defined;
}

// An override should still call this version, since it alone records m_status and keeps panels,
// grid and m_aberta in step.
void TfrmBaseClientTabela::SetTabelaStatus(TTabelaStatus status)
{
    m_status = status;
    switch (status) {
    case tsFechado:
        m_actionPanel->hide();
        m_confirmPanel->hide();
        m_navigator->hide();
        m_grid->setEnabled(true);
        m_model->clear();
        m_aberta = false;
        break;
    case tsNavegando:
        // Editing permission is looked at on entry to the state, so a descendant calls
        // setPodeEditar before Prepara.
        m_actionPanel->setVisible(m_podeEditar);
        m_confirmPanel->hide();
        m_navigator->show();
        m_grid->setEnabled(true);
        // Only a table not yet read is read here. Coming back from a cancelled edit keeps the rows
        // already loaded, and a caller that needs fresh ones calls reload itself.
        if (!m_aberta)
            reload();
        break;
    case tsEditando:
    case tsInserindo:
        if (!m_podeEditar)
            break;
        m_actionPanel->hide();
        m_navigator->hide();
        m_confirmPanel->show();
        // With the grid disabled the operator cannot move to another row while the fields hold
        // changes not yet written.
        m_grid->setEnabled(false);
        break;
    }
}

void TfrmBaseClientTabela::reload()
{
    // Taken before select(), which resets the model and makes the grid lose its current index.
    const int row = currentRow();
    // On a failed read m_aberta keeps its value, so after a failed first read the next entry into
    // tsNavegando tries again.
    if (!m_model->select()) {
        workstation().showDatabaseError(QStringLiteral(" ao ler a tabela ") + m_tabelaAmigavel +
                                            QLatin1Char('.'),
                                        workstation().db().error(m_model->lastError()));
        return;
    }
    m_aberta = true;
    // Drivers that cannot report a result's size deliver rows in batches. Without this loop
    // rowCount() would cover just the rows fetched so far, and ">|" would stop short of the end.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    // The grid does not own a delegate it is given, so the one replaced goes here.
    QAbstractItemDelegate* previous = m_grid->itemDelegate();
    // The delegate receives the column names and the money and secret sets as they are now, so a
    // later change to those lists shows after the next reload.
    m_grid->setItemDelegate(new ColumnFormatDelegate(
        [this] {
            QStringList names;
            const QSqlRecord record = m_model->record();
            for (int i = 0; i < record.count(); ++i)
                names << record.fieldName(i).toLower();
            return names;
        }(),
        QSet<QString>(m_moneyColumns.cbegin(), m_moneyColumns.cend()),
        QSet<QString>(m_secretColumns.cbegin(), m_secretColumns.cend()), m_grid));
    // On the first read the previous delegate is the view's built-in one, which the cast leaves
    // alone. deleteLater puts the deletion off until control is back in the event loop.
    if (dynamic_cast<ColumnFormatDelegate*>(previous))
        previous->deleteLater();
    applyColumnTitles();
    m_grid->resizeColumnsToContents();
    // Returns to the row held before the read, kept within the new bounds: row 9 with 9 rows left
    // becomes 8, no row (-1) becomes 0, and an empty table gives -1, which selectRow treats as no
    // row.
    selectRow(qMin(qMax(row, 0), m_model->rowCount() - 1));
}

// May be called before or after the table is read: titles go at once to the columns the model has
// now, and reload applies them again.
void TfrmBaseClientTabela::setColumnTitles(const QHash<QString, QString>& titles)
{
    m_columnTitles.clear();
    for (auto it = titles.cbegin(); it != titles.cend(); ++it)
        m_columnTitles.insert(it.key().toLower(), it.value());
    applyColumnTitles();
    m_grid->resizeColumnsToContents();
}

void TfrmBaseClientTabela::applyColumnTitles()
{
    const QSqlRecord record = m_model->record();
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        m_model->setHeaderData(i, Qt::Horizontal, m_columnTitles.value(name.toLower(), name));
    }
}

void TfrmBaseClientTabela::setMoneyColumns(const QStringList& columns)
{
    m_moneyColumns.clear();
    for (const QString& c : columns)
        m_moneyColumns << c.toLower();
}

void TfrmBaseClientTabela::setSecretColumns(const QStringList& columns)
{
    m_secretColumns.clear();
    for (const QString& c : columns)
        m_secretColumns << c.toLower();
}

// Gives -1 when the grid has no current row; callers test for a negative value.
int TfrmBaseClientTabela::currentRow() const
{
    return m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
}

void TfrmBaseClientTabela::selectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount()) {
        m_mapper->setCurrentIndex(-1);
        linhaAtualMudou();
        return;
    }
    m_grid->selectRow(row);
    m_grid->setCurrentIndex(m_model->index(row, 0));
    // Set here as well as in the row-change handler, because that handler skips a row the mapper
    // already holds and ignores moves outside tsNavegando, such as the reload inside confirmar.
    // One move can therefore call linhaAtualMudou twice, and overrides must tolerate that.
    m_mapper->setCurrentIndex(row);
    linhaAtualMudou();
}

// Hidden columns do not count towards the two: with column 0 hidden, columns 1 and 2 are used. The
// result has the form "title: value, title: value".
QString TfrmBaseClientTabela::descricaoRegistro(int row) const
{
    QStringList parts;
    for (int column = 0; column < m_model->columnCount() && parts.size() < 2; ++column)
        if (!m_grid->isColumnHidden(column))
            parts << m_model->headerData(column, Qt::Horizontal).toString() + QStringLiteral(": ") +
                         m_model->index(row, column).data(Qt::DisplayRole).toString().trimmed();
    return parts.join(QStringLiteral(", "));
}

void TfrmBaseClientTabela::incluir()
{
    if (m_status != tsNavegando)
        return;
    // The old row count is the index of the appended row. The grid moves there while the status is
    // still tsNavegando, so the row-change handler accepts the move and calls linhaAtualMudou for
    // the blank row.
    const int row = m_model->rowCount();
    m_model->insertRow(row);
    m_grid->setCurrentIndex(m_model->index(row, 0));
    m_mapper->setCurrentIndex(row);
    SetTabelaStatus(tsInserindo);
}

void TfrmBaseClientTabela::alterar()
{
    if (m_status != tsNavegando || currentRow() < 0)
        return;
    SetTabelaStatus(tsEditando);
}

void TfrmBaseClientTabela::excluir()
{
    if (m_status != tsNavegando || currentRow() < 0)
        return;
    if (!workstation().prompter().confirm(
            QStringLiteral("Tem certeza que gostaria de excluir este registro?\r") +
            descricaoRegistro(currentRow())))
        return;
    // Reads again only after a successful delete.
    if (excluirAtual())
        reload();
    SetTabelaStatus(tsNavegando);
}

void TfrmBaseClientTabela::confirmar()
{
    if (m_status != tsEditando && m_status != tsInserindo)
        return;
    if (!gravar())
        return;
    // The explicit read is needed because m_aberta is already true, so the status change alone
    // would keep the old rows. An override of gravar may also have written without going through
    // the model.
    reload();
    SetTabelaStatus(tsNavegando);
}

void TfrmBaseClientTabela::cancelar()
{
    if (m_status != tsEditando && m_status != tsInserindo)
        return;
    m_mapper->revert();
    // Also removes the row incluir appended. The grid's current row may shift while the status is
    // not yet tsNavegando, which the handler ignores, so the selectRow below refreshes the fields
    // and notifies the descendant.
    m_model->revertAll();
    SetTabelaStatus(tsNavegando);
    selectRow(qMin(currentRow(), m_model->rowCount() - 1));
}

bool TfrmBaseClientTabela::gravar()
{
    // Copies the field contents into the model's cache; submitAll would not see them otherwise. If
    // the write fails the cache keeps them, and the operator can correct the fields and confirm
    // again.
    m_mapper->submit();
    if (m_model->submitAll())
        return true;
    workstation().showDatabaseError(QStringLiteral(" ao gravar o registro."),
                                    workstation().db().error(m_model->lastError()));
    return false;
}

bool TfrmBaseClientTabela::excluirAtual()
{
    // Under manual submit this only marks the row, and submitAll performs the delete. On failure
    // revertAll takes the mark off, or a later submit would try the delete again.
    m_model->removeRow(currentRow());
    if (m_model->submitAll())
        return true;
    workstation().showDatabaseError(QStringLiteral(" ao excluir o registro."),
                                    workstation().db().error(m_model->lastError()));
    m_model->revertAll();
    return false;
}

void TfrmBaseClientTabela::abrirLegenda()
{
    TfrmLegenda::abrir(workstation(), this, m_tabela, m_tabelaAmigavel);
}

void TfrmBaseClientTabela::closeEvent(QCloseEvent* event)
{
    TfrmBaseClient::closeEvent(event);
    // The base class may refuse to close; the rows are released only once the close is accepted,
    // so a window that stays open keeps its data.
    if (event->isAccepted())
        m_model->clear();
}

} // namespace tarvelo::gui
