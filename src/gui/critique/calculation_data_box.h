#pragma once

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tarvelo::critique {
struct LigacaoCritica;
}

namespace tarvelo::gui {

// "Dados para cálculo": what the field sent for the connection, how its
// consumption compares with its average, and "Ajustar".
class CalculationDataBox : public QGroupBox {
    Q_OBJECT
public:
    explicit CalculationDataBox(QWidget* parent = nullptr);

    // The connection's values; "Ajustar" shown, checked and enabled only
    // when it is offered.
    void mostrar(const critique::LigacaoCritica& ligacao, bool ajustarOferecido);
    void mostrarVariacao(const QString& texto);
    void limpar();

    bool ajustar() const;

Q_SIGNALS:
    void ajustarAlterado();

private:
    QLineEdit* m_dataLeitura;
    QLineEdit* m_leitura;
    QLineEdit* m_ocorrencia;
    QLineEdit* m_descricaoOcorrencia;
    QLineEdit* m_dias;
    QLineEdit* m_consumoMedido;
    QLineEdit* m_consumoAjustado;
    QLabel* m_variacao;
    QCheckBox* m_ajustar;
};

} // namespace tarvelo::gui
