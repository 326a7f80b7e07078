/*
 * Lists the groups returned by groups(), runs one operation on the selected group and lists them
 * again. The wording comes from m_texts, and the work is done by run(), which gets a progress sink
 * tied to the bar. A row keeps the group number only in its text, so itemText and groupOfItem must
 * agree on the layout. The window does not open on an empty list and closes itself once an
 * operation leaves none.
 */
#include "group_operation_window.h"

#include "core/data/database_error.h"
#include "gui/app/progress_bar_sink.h"
#include "gui/app/workstation.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvelo::gui {

GroupOperationWindow::GroupOperationWindow(Workstation& workstation, const QString& name, Texts texts,
                                           QWidget* parent)
    : TfrmBaseClient(workstation, name, parent)
    , m_texts(std::move(texts))
    , m_list(new QListWidget(this))
    , m_progress(new QProgressBar(this))
    , m_action(new QPushButton(m_texts.action, this)) {
    m_list->setObjectName(QStringLiteral("lstGrupos"));
    m_progress->setObjectName(QStringLiteral("progresso"));
    m_action->setObjectName(QStringLiteral("btnAcao"));
    clientLayout()->addWidget(m_list, 1);
    clientLayout()->addWidget(m_progress);
    bottomLayout()->insertWidget(0, m_action);
    connect(m_action, &QPushButton::clicked, this, &GroupOperationWindow::act);
    resize(360, 320);
}

// Group 5 in March 2024 becomes "Grupo 05   -   03/2024". The number takes exactly two characters,
// so it can be read back only if it has one or two digits.
QString GroupOperationWindow::itemText(const exchange::OfferedGroup& group) {
    return QStringLiteral("Grupo ") + QString::number(group.group).rightJustified(2, QLatin1Char('0'), true) +
           QStringLiteral("   -   ") + group.reference.toString(QStringLiteral("MM/yyyy"));
}

int GroupOperationWindow::groupOfItem(const QString& item) {
    // "Grupo " fills positions 0 to 5, so the digits are at 6 and 7: "05" gives 5.
    return item.mid(6, 2).toInt();
}

bool GroupOperationWindow::Prepara() {
    setCaptionPanelTop(m_texts.title);
    setCaptionLabelVersion(QStringLiteral("Versão 8.0"));
    // The error has already been shown, so no second message follows.
    if (!reloadList())
        return false;
    if (m_list->count() == 0) {
        workstation().prompter().information(m_texts.emptyAtOpen);
        return false;
    }
    return TfrmBaseClient::Prepara();
}

bool GroupOperationWindow::reloadList() {
    m_list->clear();
    try {
        for (const exchange::OfferedGroup& group : groups())
            m_list->addItem(itemText(group));
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(QStringLiteral(" ao listar os grupos."), e.text());
        return false;
    }
    return true;
}

void GroupOperationWindow::act() {
    if (!m_list->currentItem()) {
        workstation().prompter().information(QStringLiteral("Selecione um Grupo !"));
        m_list->setFocus();
        return;
    }
    // An empty confirmation text means the operation starts without a question.
    if (!m_texts.confirmation.isEmpty() && !workstation().prompter().confirm(m_texts.confirmation))
        return;

    // Copied because the list deletes its items on reload.
    const QString item = m_list->currentItem()->text();
    const int group = groupOfItem(item);
    HabilitaBotoes(false);
    ProgressBarSink progress(m_progress);
    const data::OperationResult result = run(group, progress);
    HabilitaBotoes(true);

    if (result.ok) {
        // The first eight characters are the group's name, such as "Grupo 05".
        workstation().prompter().information(item.left(8) + m_texts.doneSuffix);
    } else {
        workstation().prompter().error(result.message);
        afterFailure(group);
    }
    m_progress->reset();
    reloadList();
    if (m_list->count() == 0) {
        workstation().prompter().information(m_texts.emptyAfter);
        exitButton()->click();
    }
}

} // namespace tarvelo::gui
