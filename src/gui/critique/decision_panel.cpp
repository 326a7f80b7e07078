/*
 * Holds the operator's choice among three options and turns it into a Decisao on request. A click
 * on an option runs through opcaoEscolhida to aplicarOpcao, which resets the inputs that depend on
 * it; reiniciar and limpar set the option in code and call aplicarOpcao themselves. User changes
 * end in previaPedida, and whoever listens is expected to read decisao and answer with
 * mostrarPrevia. Filling the panel from code must stay silent, which is why the occurrence list is
 * changed under a signal blocker.
 */
#include "decision_panel.h"

#include "critique_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace tarvelo::gui {

DecisionPanel::DecisionPanel(QWidget* parent)
    : QFrame(parent)
    , m_confirmar(new QRadioButton(QStringLiteral("Confirmar Leitura"), this))
    , m_novaLeitura(new QRadioButton(QStringLiteral("Nova Leitura"), this))
    , m_anormalidade(new QRadioButton(QStringLiteral("Anormalidade"), this))
    , m_leitura(new QLineEdit(this))
    , m_ocorrencias(new QComboBox(this))
    , m_manter(new QCheckBox(QStringLiteral("Manter leitura"), this))
    , m_naoFaturar(new QCheckBox(QStringLiteral("Não Faturar"), this))
    , m_consumo(campoSomenteLeitura(QStringLiteral("edConsumo"), this))
    , m_ajustado(campoSomenteLeitura(QStringLiteral("edAjustado"), this))
{
    setObjectName(QStringLiteral("pnlDecisao"));
    setFrameShape(QFrame::StyledPanel);
    m_confirmar->setObjectName(QStringLiteral("rbConfirmarLeitura"));
    m_novaLeitura->setObjectName(QStringLiteral("rbNovaLeitura"));
    m_anormalidade->setObjectName(QStringLiteral("rbAnormalidade"));
    m_leitura->setObjectName(QStringLiteral("edNovaLeitura"));
    // Nine digits reach at most 999999999, which still fits a 32-bit integer.
    m_leitura->setMaxLength(9);
    m_ocorrencias->setObjectName(QStringLiteral("cmbAnormalidade"));
    m_ocorrencias->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_ocorrencias->setMinimumContentsLength(24);
    m_manter->setObjectName(QStringLiteral("chkManterLeitura"));
    // Showing "Manter leitura" must not move the rest of the panel.
    QSizePolicy reservado = m_manter->sizePolicy();
    reservado.setRetainSizeWhenHidden(true);
    m_manter->setSizePolicy(reservado);
    m_naoFaturar->setObjectName(QStringLiteral("chkNaoFaturar"));

    auto* grade = new QGridLayout(this);
    grade->addWidget(m_confirmar, 0, 0);
    grade->addWidget(m_novaLeitura, 1, 0);
    grade->addWidget(m_leitura, 1, 1);
    grade->addWidget(m_anormalidade, 2, 0);
    grade->addWidget(m_ocorrencias, 2, 1, 1, 3);
    grade->addWidget(m_manter, 3, 1);
    grade->addWidget(m_naoFaturar, 4, 0);
    grade->addWidget(new QLabel(QStringLiteral("Consumo:"), this), 5, 0, Qt::AlignRight);
    grade->addWidget(m_consumo, 5, 1);
    grade->addWidget(new QLabel(QStringLiteral("Ajustado:"), this), 5, 2, Qt::AlignRight);
    grade->addWidget(m_ajustado, 5, 3);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);

    // The clicked signal comes only from a user's click, not from setChecked, so reiniciar and
    // limpar can select an option without asking for a preview.
    for (QRadioButton* opcao : {m_confirmar, m_novaLeitura, m_anormalidade})
        connect(opcao, &QRadioButton::clicked, this, &DecisionPanel::opcaoEscolhida);
    connect(m_leitura, &QLineEdit::returnPressed, this, &DecisionPanel::previaPedida);
    m_leitura->installEventFilter(this);
    // Unlike clicked, this signal also fires when code changes the index, so code that refills or
    // resets the list has to block it.
    connect(m_ocorrencias, &QComboBox::currentIndexChanged, this, &DecisionPanel::previaPedida);
    // Keeping the reading matters only together with an occurrence; until one is chosen there is
    // nothing to preview.
    connect(m_manter, &QCheckBox::clicked, this, [this] {
        if (m_ocorrencias->currentIndex() >= 0)
            Q_EMIT previaPedida();
    });
    limpar();
}

bool DecisionPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the typed reading previews it; a message box or a popup taking
    // the focus is not leaving, and nothing typed yet has nothing to preview.
    if (watched == m_leitura && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            m_leitura->isEnabled() && !m_leitura->text().trimmed().isEmpty())
            Q_EMIT previaPedida();
    }
    // The event is passed on rather than consumed, so the field still does its own focus-out
    // handling.
    return QFrame::eventFilter(watched, event);
}

void DecisionPanel::setAnormalidades(const QStringList& itens)
{
    m_anormalidades = itens;
    preencherAnormalidades(QString());
}

void DecisionPanel::preencherAnormalidades(const QString& escolhida)
{
    // Clearing, filling and selecting would each be able to move the index and ask for a preview
    // of a half-filled list.
    const QSignalBlocker quiet(m_ocorrencias);
    m_ocorrencias->clear();
    m_ocorrencias->addItems(m_anormalidades);
    // The field's own occurrence may be one an operator cannot assign; it is
    // still what the field said, so it is offered for this connection.
    if (!escolhida.isEmpty() && !m_anormalidades.contains(escolhida))
        m_ocorrencias->addItem(escolhida);
    // Index -1 means no occurrence chosen, and decisao then leaves its anormalidade unset.
    m_ocorrencias->setCurrentIndex(escolhida.isEmpty() ? -1 : m_ocorrencias->findText(escolhida));
}

// Only confirming is complete at the click. A new reading is previewed on Enter or on leaving the
// field, an occurrence when it is picked from the list.
void DecisionPanel::opcaoEscolhida()
{
    aplicarOpcao();
    if (m_confirmar->isChecked())
        Q_EMIT previaPedida();
}

void DecisionPanel::aplicarOpcao()
{
    m_manter->setChecked(false);
    // Keeping the field reading is offered only where confirming it is allowed too, so m_confirmar
    // must have its enabled state before this method runs.
    m_manter->setVisible(m_anormalidade->isChecked() && m_confirmar->isEnabled());
    m_leitura->clear();
    m_leitura->setEnabled(m_novaLeitura->isChecked());
    m_ocorrencias->setEnabled(m_anormalidade->isChecked());
    if (!m_anormalidade->isChecked()) {
        const QSignalBlocker quiet(m_ocorrencias);
        m_ocorrencias->setCurrentIndex(-1);
    }
    limparPrevia();
}

// The steps depend on their order: aplicarOpcao reads both the enabled state and the checked
// option, and it can clear the occurrence, so the proposed one is filled in last. Rebuilding the
// list also drops an extra occurrence added for the previous connection.
void DecisionPanel::reiniciar(const critique::Proposta& proposta)
{
    using critique::Opcao;
    m_confirmar->setEnabled(proposta.confirmarHabilitado);
    QRadioButton* opcao = proposta.decisao.opcao == Opcao::NovaLeitura    ? m_novaLeitura
                          : proposta.decisao.opcao == Opcao::Anormalidade ? m_anormalidade
                                                                          : m_confirmar;
    opcao->setChecked(true);
    aplicarOpcao();
    m_naoFaturar->setChecked(false);
    preencherAnormalidades(proposta.decisao.anormalidade);
}

// Empties the stored occurrences as well, so setAnormalidades has to be called again before the
// list offers anything.
void DecisionPanel::limpar()
{
    m_confirmar->setEnabled(true);
    m_confirmar->setChecked(true);
    aplicarOpcao();
    m_naoFaturar->setChecked(false);
    m_anormalidades.clear();
    preencherAnormalidades(QString());
}

critique::Decisao DecisionPanel::decisao(bool ajustar) const
{
    critique::Decisao d;
    d.opcao = m_novaLeitura->isChecked()    ? critique::Opcao::NovaLeitura
              : m_anormalidade->isChecked() ? critique::Opcao::Anormalidade
                                            : critique::Opcao::ConfirmarLeitura;
    // The reading is handed over as typed, without trimming or conversion. It is empty unless the
    // new reading option is checked, because aplicarOpcao clears it at each change of option.
    d.novaLeitura = m_leitura->text();
    if (m_ocorrencias->currentIndex() >= 0)
        d.anormalidade = m_ocorrencias->currentText();
    d.manterLeitura = m_manter->isChecked();
    d.naoFaturar = m_naoFaturar->isChecked();
    d.ajustar = ajustar;
    return d;
}

void DecisionPanel::mostrarPrevia(const billing::ConsumoMedido& previa)
{
    m_consumo->setText(QString::number(previa.consumoMedido));
    m_ajustado->setText(QString::number(previa.consumoAjustado));
}

void DecisionPanel::limparPrevia()
{
    m_consumo->clear();
    m_ajustado->clear();
}

void DecisionPanel::focarNovaLeitura()
{
    m_leitura->setFocus();
}

void DecisionPanel::focarAnormalidade()
{
    m_ocorrencias->setFocus();
}

} // namespace tarvelo::gui
