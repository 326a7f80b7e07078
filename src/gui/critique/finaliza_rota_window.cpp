/*
 * Lets the operator choose a group and one or all of its routes, then finalizes them through
 * critique::FinalizarRotas. The "sem retorno" check box selects which groups and routes are
 * listed, which question is asked and how the call is made, so changing it restarts the selection.
 * Data flows one way, from that check box to the groups and from the chosen group to the routes;
 * each refill leaves nothing selected, so a choice has to be made before processar goes on.
 */
#include "finaliza_rota_window.h"

#include "core/critique/finalization.h"
#include "core/data/database_error.h"
#include "gui/app/workstation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvelo::gui {

TfrmFinalizaRota::TfrmFinalizaRota(Workstation& workstation, QWidget* parent)
    : TfrmBaseClient(workstation, QStringLiteral("frmFinalizaRota"), parent)
    , m_grupos(new QComboBox(this))
    , m_rotas(new QComboBox(this))
    , m_todas(new QCheckBox(QStringLiteral("Todos as rotas"), this))
    , m_semRetorno(new QCheckBox(QStringLiteral("Rotas que foram gerada a carga e não irá a campo."), this))
{
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Grupo"), m_grupos);
    form->addRow(QStringLiteral("Rota"), m_rotas);
    clientLayout()->addLayout(form);
    clientLayout()->addWidget(m_todas);
    clientLayout()->addWidget(m_semRetorno);
    clientLayout()->addStretch(1);
    auto* processar = new QPushButton(QStringLiteral("&Processar"), this);
    processar->setObjectName(QStringLiteral("btnAcao"));
    bottomLayout()->insertWidget(0, processar);

    connect(processar, &QPushButton::clicked, this, &TfrmFinalizaRota::processar);
    // With all routes chosen the route list is emptied and disabled; unchecking fills it again for
    // the current group.
    connect(m_todas, &QCheckBox::toggled, this, [this](bool all) {
        m_rotas->clear();
        m_rotas->setEnabled(!all);
        if (!all)
            fillRoutes();
    });
    connect(m_semRetorno, &QCheckBox::toggled, this, [this] {
        // Unchecking may refill the routes for the old group, so fillGroups has to come after it:
        // it clears them together with the group selection.
        m_todas->setChecked(false);
        fillGroups();
    });
    connect(m_grupos, &QComboBox::currentIndexChanged, this, [this] { fillRoutes(); });
    resize(420, 260);
}

bool TfrmFinalizaRota::Prepara()
{
    setCaptionPanelTop(QStringLiteral("Finaliza Rota"));
    setCaptionLabelVersion(QStringLiteral("Versão 8.1"));
    // A database error is reported inside fillGroups and does not by itself keep the window from
    // opening.
    fillGroups();
    return TfrmBaseClient::Prepara();
}

void TfrmFinalizaRota::fillGroups()
{
    // Adding the first item to an empty combo box makes it current, which would load routes for a
    // group nobody chose. Signals stay blocked until the index is back at -1.
    m_grupos->blockSignals(true);
    m_grupos->clear();
    m_rotas->clear();
    try {
        for (int g : critique::GruposParaFinalizar(workstation().db(), m_semRetorno->isChecked()))
            m_grupos->addItem(QString::number(g), g);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(QStringLiteral(" ao listar os grupos."), e);
    }
    m_grupos->setCurrentIndex(-1);
    m_grupos->blockSignals(false);
}

void TfrmFinalizaRota::fillRoutes()
{
    m_rotas->clear();
    // Without a group there is nothing to query, and with all routes checked the list stays empty.
    if (m_grupos->currentIndex() < 0 || m_todas->isChecked())
        return;
    try {
        for (int r : critique::RotasParaFinalizar(workstation().db(), m_grupos->currentData().toInt(),
                                                  m_semRetorno->isChecked()))
            m_rotas->addItem(QString::number(r), r);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(QStringLiteral(" ao listar as rotas."), e);
    }
    m_rotas->setCurrentIndex(-1);
}

void TfrmFinalizaRota::processar()
{
    data::Prompter& prompter = workstation().prompter();
    if (m_grupos->currentIndex() < 0) {
        prompter.information(QStringLiteral("Selecionar um grupo."));
        return;
    }
    if (!m_todas->isChecked() && m_rotas->currentIndex() < 0) {
        prompter.information(QStringLiteral("Selecionar a rota."));
        return;
    }
    const int group = m_grupos->currentData().toInt();
    const bool semRetorno = m_semRetorno->isChecked();
    if (!prompter.confirm(semRetorno ? critique::confirmacaoSemRetorno(group)
                                     : critique::kConfirmacaoEmCritica))
        return;
    // No value stands for every route of the group; otherwise the number stored as the item's data
    // is passed.
    const std::optional<int> route =
        m_todas->isChecked() ? std::nullopt : std::optional<int>(m_rotas->currentData().toInt());
    HabilitaBotoes(false);
    const data::OperationResult result =
        critique::FinalizarRotas(workstation().db(), group, route, semRetorno);
    HabilitaBotoes(true);
    if (result.ok)
        prompter.information(result.message);
    else
        prompter.error(result.message);
    // The lists are read again after failure as well as success, so what is offered follows the
    // database.
    fillGroups();
}

} // namespace tarvelo::gui
