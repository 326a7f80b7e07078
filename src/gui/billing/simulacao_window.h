#pragma once

#include "gui/app/base_client.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarvelo::billing {
struct ResultadoSimulacao;
enum class CampoSimulacao;
} // namespace tarvelo::billing

namespace tarvelo::gui {

// TfrmSimulacao, "Simular Fatura": prices a hypothetical bill from a volume,
// the economies per category, the period and the group's tariffs, without
// touching any connection. The checks and the pricing are core's
// (billing::ValidarSimulacao, billing::SimularFatura); this window only
// gathers the typed values and shows the result.
class TfrmSimulacao : public TfrmBaseClient {
    Q_OBJECT
public:
    explicit TfrmSimulacao(Workstation& workstation, QWidget* parent = nullptr);

    // The result grid's rows, in the order shown, and its columns.
    enum Linha {
        Residencial,
        Social,
        Industrial,
        Comercial,
        Publica,
        EntidadeAssistencial,
        GrandeConsumidor,
        Total
    };
    enum Coluna { VolumeAgua, VolumeEsgoto, ValorAgua, ValorEsgoto, ValorLinha };
    QString resultado(Linha linha, Coluna coluna) const;
    bool resultadoVisivel() const;

protected:
    bool Prepara() override;

private:
    void calcular();
    void ocultarResultado();
    void mostrar(const billing::ResultadoSimulacao& resultado);
    QWidget* campo(billing::CampoSimulacao campo) const;

    QTabWidget* m_paginas;
    QComboBox* m_grupo;
    QLineEdit* m_dias;
    QLineEdit* m_volume;
    std::array<QLineEdit*, 6> m_economias; // res, com, ind, pub, soc, ea
    QCheckBox* m_grandeConsumidor;
    QLineEdit* m_dataLeitura;
    QCheckBox* m_bloqueada;
    QLineEdit* m_bloqueioAnterior;
    QLineEdit* m_bloqueioAtual;
    QComboBox* m_ligacao;
    QComboBox* m_desconto;
    QPushButton* m_calcular;
    QTableWidget* m_resultado;
    QLabel* m_reducao;
    QLabel* m_valorTotal;
};

} // namespace tarvelo::gui
