#pragma once

#include "core/critique/critique.h"

#include <QFrame>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tarvelo::gui {

// The operator's decision on the connection shown: confirm the field
// reading, type a new one, or assign an occurrence (optionally keeping the
// field reading), optionally not to be billed; with the consumption the
// decision leads to. The panel keeps its options consistent and asks for a
// new preview (`previaPedida`) whenever the decision changes; computing it is
// the window's.
class DecisionPanel : public QFrame {
    Q_OBJECT
public:
    explicit DecisionPanel(QWidget* parent = nullptr);

    // The occurrences of the group that the operator may assign.
    void setAnormalidades(const QStringList& itens);
    // Back to what is proposed for a connection just shown.
    void reiniciar(const critique::Proposta& proposta);
    // No connection shown: everything cleared, the occurrence list emptied.
    void limpar();

    // The decision as the panel shows it; `ajustar` is the caller's.
    critique::Decisao decisao(bool ajustar) const;

    void mostrarPrevia(const billing::ConsumoMedido& previa);
    void limparPrevia();
    void focarNovaLeitura();
    void focarAnormalidade();

Q_SIGNALS:
    void previaPedida();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void opcaoEscolhida();
    // What each option allows: the new reading, the occurrence list and
    // "Manter leitura"; the preview is cleared.
    void aplicarOpcao();
    void preencherAnormalidades(const QString& escolhida);

    QRadioButton* m_confirmar;
    QRadioButton* m_novaLeitura;
    QRadioButton* m_anormalidade;
    QLineEdit* m_leitura;
    QComboBox* m_ocorrencias;
    QCheckBox* m_manter;
    QCheckBox* m_naoFaturar;
    QLineEdit* m_consumo;
    QLineEdit* m_ajustado;
    QStringList m_anormalidades;
};

} // namespace tarvelo::gui
