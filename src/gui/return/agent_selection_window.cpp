/*
 * Modal choice of one agent from a list of ready-made lines. The button, which is also the default
 * for Enter, and a double click both lead to selecionar, which records the row and accepts the
 * dialog. The row is an index into the list given to the constructor, so the caller must keep that
 * order to map it back.
 */
#include "agent_selection_window.h"

#include "gui/app/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvelo::gui {

TfrmSelAgente::TfrmSelAgente(data::Prompter& prompter, const QStringList& agents, QWidget* parent)
    : QDialog(parent)
    , m_prompter(prompter)
    , m_list(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Selecionar Agente"));
    setFont(windowFont());
    m_list->addItems(agents);
    auto* version = new QLabel(QStringLiteral("Versão 8.0"), this);
    auto* select = new QPushButton(QStringLiteral("&Selecionar"), this);
    select->setObjectName(QStringLiteral("btnSelecionar"));
    select->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(version);
    buttons->addStretch(1);
    buttons->addWidget(select);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    connect(select, &QPushButton::clicked, this, &TfrmSelAgente::selecionar);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TfrmSelAgente::selecionar);
    resize(320, 300);
}

void TfrmSelAgente::selecionar()
{
    // Without a current line the dialog stays open and the chosen index keeps its value.
    if (!m_list->currentItem()) {
        m_prompter.information(QStringLiteral("Selecione um Agente !"));
        return;
    }
    // Stored before accept, so it is ready when the dialog returns to its caller.
    m_chosen = m_list->currentRow();
    accept();
}

} // namespace tarvelo::gui
