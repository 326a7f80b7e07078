/*
 * Displays the reading and consumption data of one connection and holds the "Ajustar" tick. The
 * owner fills the box with mostrar, empties it with limpar and sets the variation text separately;
 * ajustar() gives back the tick, and ajustarAlterado tells that the operator changed it.
 */
#include "calculation_data_box.h"

#include "core/critique/critique_lists.h"
#include "critique_fields.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace tarvelo::gui {

CalculationDataBox::CalculationDataBox(QWidget* parent)
    : QGroupBox(QStringLiteral("Dados para cálculo"), parent)
    , m_dataLeitura(campoSomenteLeitura(QStringLiteral("edDataLeitura"), this))
    , m_leitura(campoSomenteLeitura(QStringLiteral("edLeituraAtual"), this))
    , m_ocorrencia(campoSomenteLeitura(QStringLiteral("edOcorrencia"), this))
    , m_descricaoOcorrencia(campoSomenteLeitura(QStringLiteral("edDescricaoOcorrencia"), this))
    , m_dias(campoSomenteLeitura(QStringLiteral("edDias"), this))
    , m_consumoMedido(campoSomenteLeitura(QStringLiteral("edConsumoMedido"), this))
    , m_consumoAjustado(campoSomenteLeitura(QStringLiteral("edConsumoAjustado"), this))
    , m_variacao(new QLabel(this))
    , m_ajustar(new QCheckBox(QStringLiteral("Ajustar"), this))
{
    setObjectName(QStringLiteral("grpDadosCalculo"));
    m_variacao->setObjectName(QStringLiteral("lblVariacao"));
    m_variacao->setStyleSheet(QStringLiteral("color: red"));
    m_ajustar->setObjectName(QStringLiteral("chkAjustar"));
    // Appears only when mostrar is told that the adjustment is on offer.
    m_ajustar->setVisible(false);
    m_ocorrencia->setMaximumWidth(50);

    auto* grade = new QGridLayout(this);
    const auto rotulo = [this](const QString& texto) { return new QLabel(texto, this); };
    grade->addWidget(rotulo(QStringLiteral("Data Leitura:")), 0, 0);
    grade->addWidget(m_dataLeitura, 0, 1);
    grade->addWidget(rotulo(QStringLiteral("Leitura:")), 0, 2);
    grade->addWidget(m_leitura, 0, 3);
    grade->addWidget(rotulo(QStringLiteral("Ocorrência:")), 1, 0);
    grade->addWidget(m_ocorrencia, 1, 1);
    grade->addWidget(m_descricaoOcorrencia, 1, 2, 1, 2);
    grade->addWidget(rotulo(QStringLiteral("Dias:")), 2, 0);
    grade->addWidget(m_dias, 2, 1);
    grade->addWidget(m_ajustar, 2, 2, 1, 2);
    grade->addWidget(rotulo(QStringLiteral("Cons. Medido:")), 3, 0);
    grade->addWidget(m_consumoMedido, 3, 1);
    grade->addWidget(rotulo(QStringLiteral("Cons. Ajustado:")), 3, 2);
    grade->addWidget(m_consumoAjustado, 3, 3);
    grade->addWidget(m_variacao, 4, 0, 1, 4);

    // clicked, unlike toggled, is not sent by setChecked, so mostrar and limpar can set the tick
    // without making the owner compute a preview.
    connect(m_ajustar, &QCheckBox::clicked, this, &CalculationDataBox::ajustarAlterado);
}

void CalculationDataBox::mostrar(const critique::LigacaoCritica& l, bool ajustarOferecido)
{
    // A missing value is shown as an empty field, which keeps it apart from a real 0.
    const auto numero = [](const std::optional<qint64>& v) { return v ? QString::number(*v) : QString(); };
    m_dataLeitura->setText(textoData(l.dataLeitura));
    m_leitura->setText(numero(l.leituraReal));
    m_ocorrencia->setText(QString::number(l.ocorrencia));
    m_descricaoOcorrencia->setText(l.ocorrenciaDescricao);
    m_dias->setText(QString::number(l.diasConsumo));
    m_consumoMedido->setText(numero(l.consumoMedido));
    m_consumoAjustado->setText(QString::number(l.consumoAjustado));
    m_ajustar->setVisible(ajustarOferecido);
    // An offered adjustment starts ticked. When it is not offered the tick must be off as well as
    // hidden, because ajustar() reads it without looking at visibility.
    m_ajustar->setChecked(ajustarOferecido);
    m_ajustar->setEnabled(ajustarOferecido);
}

// Kept apart from mostrar, which leaves this text alone, so it can outlast a change of connection
// until it is set again or limpar runs.
void CalculationDataBox::mostrarVariacao(const QString& texto)
{
    m_variacao->setText(texto);
}

void CalculationDataBox::limpar()
{
    // Reaches the fields as children of the box, so a line edit added later is emptied too without
    // being named here.
    for (QLineEdit* campo : findChildren<QLineEdit*>())
        campo->clear();
    m_variacao->clear();
    m_ajustar->setVisible(false);
    m_ajustar->setChecked(false);
    m_ajustar->setEnabled(false);
}

bool CalculationDataBox::ajustar() const
{
    return m_ajustar->isChecked();
}

} // namespace tarvelo::gui
