/*
 * Shows and edits the menu grants of one key as check boxes. Prepara() builds the boxes from the
 * menu entries; a change of current row then reloads m_grants and copies it into them. Editing
 * enables the boxes, and gravar() collects their states and stores them. m_settingBoxes is raised
 * while stored states are copied in, so that the toggled handlers can tell this from a click.
 */
#include "access_window.h"

#include "child_window_keys.h"
#include "core/app/menu_tree.h"
#include "core/app/user_keys.h"
#include "core/data/database_error.h"
#include "workstation.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvelo::gui {

namespace {
// In pixels: a step of 20 with boxes 17 high leaves 3 between rows.
constexpr int kRowStep = 20;
constexpr int kIndent = 30;
constexpr int kBoxHeight = 17;
} // namespace

TfrmTabChaveAcesso::TfrmTabChaveAcesso(Workstation& workstation, QWidget* parent)
    : TfrmBaseClientTabela(workstation, QStringLiteral("frmTabChaveAcesso"), parent)
    , m_chave(new QLabel(this))
    , m_nome(new QLabel(this))
    , m_ativo(new QLabel(this))
    , m_pages(new QTabWidget(this))
    , m_acessoTotal(new QCheckBox(QStringLiteral("Acesso total"), this))
{
    auto* header = new QWidget(this);
    auto* headerLayout = new QGridLayout(header);
    headerLayout->addWidget(new QLabel(QStringLiteral("Chave"), header), 0, 0);
    headerLayout->addWidget(m_chave, 0, 1);
    headerLayout->addWidget(new QLabel(QStringLiteral("Nome:"), header), 0, 2);
    headerLayout->addWidget(m_nome, 0, 3, 1, 2);
    headerLayout->addWidget(new QLabel(QStringLiteral("Ativo"), header), 0, 5);
    headerLayout->addWidget(m_ativo, 0, 6);
    headerLayout->addWidget(m_acessoTotal, 1, 0, 1, 3);
    m_chave->setObjectName(QStringLiteral("lblChave"));
    m_acessoTotal->setObjectName(QStringLiteral("chkAcessoTotal"));
    clientLayout()->insertWidget(0, header);
    clientLayout()->insertWidget(1, m_pages, 1);
    // The table view is hidden, but its current row still decides which key is shown.
    grid()->hide();

    // Works one way: ticking it ticks every box, unticking it leaves them alone. The loop needs no
    // guard, because the boxes' own handler reacts only to unticking.
    connect(m_acessoTotal, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_settingBoxes || !checked)
            return;
        for (QCheckBox* box : std::as_const(m_boxes))
            box->setChecked(true);
    });

    setTabela(QStringLiteral("chave"));
    setTabelaAmigavel(QStringLiteral("Acessos do Usuário"));
    setPodeEditar(true);
    resize(620, 520);
}

bool TfrmTabChaveAcesso::Prepara()
{
    setCaptionLabelVersion(QStringLiteral("Versão 8.0"));
    includeButton()->hide();
    deleteButton()->hide();
    // The boxes must exist before a row is shown, since showGrants() skips entries without one.
    // Returning false makes the base class close the window.
    try {
        buildPages();
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(QStringLiteral(" ao ler os acessos."), e);
        return false;
    }
    return TfrmBaseClientTabela::Prepara();
}

// Relies on the order of the entries: one of level 0 opens a page, and those after it go on that
// page until the next level 0. Entries before the first page are skipped.
void TfrmTabChaveAcesso::buildPages()
{
    QWidget* page = nullptr;
    int y = 0;
    for (const app::AcessoRow& entry : app::LerAcesso(workstation().db())) {
        if (entry.nivel == 0) {
            page = new QWidget;
            auto* scroll = new QScrollArea(m_pages);
            scroll->setWidget(page);
            scroll->setWidgetResizable(false);
            // The entries' own accelerators mean nothing here and would clash with the window's.
            m_pages->addTab(scroll, withoutMnemonic(entry.caption));
            y = 0;
            continue;
        }
        if (!page)
            continue;
        auto* box = new QCheckBox(withoutMnemonic(entry.caption), page);
        box->setObjectName(QStringLiteral("CB%1").arg(entry.id));
        // Advanced before placing, so a page's first box sits at 20 and its third at 60; an entry
        // of level 2 starts 60 from the left.
        y += kRowStep;
        const int width = QFontMetrics(box->font()).horizontalAdvance(box->text()) + kBoxHeight + 8;
        box->setGeometry(kIndent * entry.nivel, y, width, kBoxHeight);
        box->setEnabled(false);
        box->show(); // the first page is already visible: a box added to it would stay hidden
        // The page has no layout and the scroll area does not resize it, so it must be enlarged by
        // hand for each box, or the lower ones could not be scrolled to.
        page->resize(qMax(page->width(), box->geometry().right() + 10), y + kRowStep + 10);
        // Unticking one box withdraws full access. This does not spread to the other boxes, as
        // that handler ignores unticking.
        connect(box, &QCheckBox::toggled, this, [this](bool checked) {
            if (!checked && !m_settingBoxes)
                m_acessoTotal->setChecked(false);
        });
        m_boxes.insert(entry.id, box);
    }
}

QString TfrmTabChaveAcesso::currentKey() const
{
    const int row = currentRow();
    return row < 0 ? QString() : model()->record(row).value(QStringLiteral("ch_chave")).toString();
}

void TfrmTabChaveAcesso::linhaAtualMudou()
{
    const int row = currentRow();
    const QSqlRecord record = row < 0 ? QSqlRecord() : model()->record(row);
    m_chave->setText(record.value(QStringLiteral("ch_chave")).toString());
    m_nome->setText(record.value(QStringLiteral("ch_nome")).toString());
    // The case without a row is tested first; a missing value would otherwise convert to false and
    // read "Não".
    m_ativo->setText(row < 0                                              ? QString()
                     : record.value(QStringLiteral("ch_status")).toBool() ? QStringLiteral("Sim")
                                                                          : QStringLiteral("Não"));
    showGrants();
}

void TfrmTabChaveAcesso::showGrants()
{
    try {
        m_grants =
            currentKey().isEmpty() ? QMap<int, bool>() : app::LerAcessos(workstation().db(), currentKey());
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(QStringLiteral(" ao ler os acessos."), e);
        m_grants.clear();
    }
    // Without the flag, a box unticked here would pass for the user's choice and clear the full
    // access box.
    m_settingBoxes = true;
    for (auto it = m_grants.cbegin(); it != m_grants.cend(); ++it)
        if (QCheckBox* box = m_boxes.value(it.key()))
            box->setChecked(it.value());
    m_settingBoxes = false;
}

// Boxes accept clicks only while editing. Back in navigation the stored grants are read again, so
// ticks that were not saved are dropped.
void TfrmTabChaveAcesso::SetTabelaStatus(TTabelaStatus status)
{
    TfrmBaseClientTabela::SetTabelaStatus(status);
    const bool editing = status == tsEditando;
    for (QCheckBox* box : std::as_const(m_boxes))
        box->setEnabled(editing);
    // Full access is a shortcut for ticking and is not stored itself, so it starts unticked at
    // each change of status.
    m_settingBoxes = true;
    m_acessoTotal->setChecked(false);
    m_settingBoxes = false;
    m_acessoTotal->setVisible(editing);
    if (status == tsNavegando)
        showGrants();
}

bool TfrmTabChaveAcesso::gravar()
{
    // Only entries with a grant row for the key are stored; entries added to
    // the menu after the key was created have none.
    QMap<int, bool> grants;
    for (auto it = m_grants.cbegin(); it != m_grants.cend(); ++it)
        if (QCheckBox* box = m_boxes.value(it.key()))
            grants.insert(it.key(), box->isChecked());
    // Failure is shown here with the message from the result; the caller learns only that saving
    // did not succeed.
    const data::OperationResult result = app::GravarAcessos(workstation().db(), currentKey(), grants);
    if (!result.ok)
        workstation().prompter().error(result.message);
    return result.ok;
}

} // namespace tarvelo::gui
