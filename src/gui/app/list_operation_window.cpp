/*
 * Lets the operator pick a line, runs the descendant's action on it and then rebuilds the list,
 * after success and failure alike. Prepara must find at least one line before the window counts as
 * ready; act decides which lines go through, and actOn carries one of them from run() to the
 * messages and the reload. The two parsers read fixed character positions, so windows that use
 * them depend on the exact layout of their list lines.
 */
#include "list_operation_window.h"

#include "core/data/database_error.h"
#include "progress_bar_sink.h"
#include "workstation.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvelo::gui {

QString groupLabel(int group)
{
    return QStringLiteral("Grupo ") + QString::number(group).rightJustified(2, QLatin1Char('0'), true);
}

int groupOfLine(const QString& line)
{
    // In "Grupo 07" the digits sit at zero-based positions 6 and 7, giving 7; text there that is
    // not a number gives 0.
    return line.mid(6, 2).toInt();
}

int routeOfLine(const QString& line)
{
    // "Grupo 07   -   Rota 012" has its route at zero-based positions 20 to 22, giving 12, so the
    // spacing around the dash is part of the format.
    return line.mid(20, 3).toInt();
}

ListOperationWindow::ListOperationWindow(Workstation& workstation, const QString& name, Texts texts,
                                         QWidget* parent)
    : TfrmBaseClient(workstation, name, parent)
    , m_texts(std::move(texts))
    , m_list(new QListWidget(this))
    , m_partProgress(new QProgressBar(this))
    , m_progress(new QProgressBar(this))
    , m_action(new QPushButton(m_texts.action, this))
{
    m_list->setObjectName(QStringLiteral("lista"));
    m_progress->setObjectName(QStringLiteral("progresso"));
    m_partProgress->setObjectName(QStringLiteral("progressoParcial"));
    m_action->setObjectName(QStringLiteral("btnAcao"));
    m_partProgress->hide();
    clientLayout()->addWidget(m_list, 1);
    clientLayout()->addWidget(m_partProgress);
    clientLayout()->addWidget(m_progress);
    bottomLayout()->insertWidget(0, m_action);
    connect(m_action, &QPushButton::clicked, this, &ListOperationWindow::act);
    pressOnEnter(m_action);
    resize(420, 340);
}

void ListOperationWindow::showPartProgress()
{
    m_partProgress->show();
}

bool ListOperationWindow::confirmAction()
{
    return m_texts.confirmation.isEmpty() || workstation().prompter().confirm(m_texts.confirmation);
}

bool ListOperationWindow::Prepara()
{
    setCaptionPanelTop(m_texts.title);
    setCaptionLabelVersion(m_texts.version);
    if (!reloadList())
        return false;
    if (m_list->count() == 0) {
        workstation().prompter().information(m_texts.emptyAtOpen);
        return false;
    }
    return TfrmBaseClient::Prepara();
}

bool ListOperationWindow::reloadList()
{
    m_list->clear();
    try {
        m_list->addItems(lines());
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(QStringLiteral(" ao montar a lista."), e);
        return false;
    }
    return true;
}

void ListOperationWindow::act()
{
    if (m_texts.everyLine) {
        // Each pass ends with a reload, so item 0 is then the next line. The loop relies on a
        // successful run() making its line disappear from lines().
        while (m_list->count() > 0 && actOn(m_list->item(0)->text())) {
        }
    } else {
        if (!m_list->currentItem() || m_list->currentItem()->text().trimmed().isEmpty()) {
            workstation().prompter().information(m_texts.noSelection);
            m_list->setFocus();
            return;
        }
        if (!confirmAction()) {
            m_list->setFocus();
            return;
        }
        actOn(m_list->currentItem()->text());
    }
    if (m_list->count() == 0) {
        workstation().prompter().information(m_texts.emptyAfter);
        exitButton()->click();
    }
}

bool ListOperationWindow::actOn(const QString& line)
{
    // The progress sinks process pending events during run(), so a second click could otherwise
    // start another action inside this one.
    HabilitaBotoes(false);
    ProgressBarSink progress(m_progress);
    ProgressBarSink partProgress(m_partProgress);
    const Outcome outcome = run(line, progress, partProgress);
    HabilitaBotoes(true);
    m_progress->reset();
    m_partProgress->reset();

    if (!outcome.result.ok) {
        workstation().prompter().error(outcome.result.message);
        if (!outcome.followUp.isEmpty())
            workstation().prompter().error(outcome.followUp);
        // Called before the reload, while the list still holds the failed line.
        afterFailure(line);
    } else if (!outcome.done.isEmpty()) {
        workstation().prompter().information(outcome.done);
    }
    reloadList();
    return outcome.result.ok;
}

} // namespace tarvelo::gui
