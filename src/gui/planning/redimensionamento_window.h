#pragma once

#include "core/planning/group_routes.h"
#include "gui/app/base_client.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tarvelo::gui {

class OpeningComboBox;

// "Redimensionamento": a group's routes with their agent, collector, rain
// flag, sequence range, size and divergence; the group's check, free agents
// to routes, the route summary, and, for a key holding the resizing right
// while every route is at 1, the operations that rebuild the routes.
class TfrmRedimensionamento : public TfrmBaseClient {
    Q_OBJECT
public:
    explicit TfrmRedimensionamento(Workstation& workstation, QWidget* parent = nullptr);

protected:
    bool Prepara() override;

private:
    void abrirGrupos();
    void escolherGrupo();
    void mostrarRota();
    void habilitar();
    std::optional<int> grupo() const;
    std::optional<int> rotaAtual() const;

    void validar();
    void incluirAgentes();
    void imprimir();
    void alterar();
    void redimensionar();
    void dividir();
    void equilibrar();
    // Shows a refusal, or chooses the group again so every list is fresh.
    void concluir(const data::OperationResult& resultado, std::optional<int> rota = std::nullopt);

    bool m_permitido = false;
    int m_statusGrupo = 0;
    std::vector<planning::RotaPlanejamento> m_rotas;
    OpeningComboBox* m_grupos;
    QTableWidget* m_grade;
    QComboBox* m_agente;
    QLineEdit* m_maleta;
    QCheckBox* m_chuva;
    QSpinBox* m_inicial;
    QSpinBox* m_final;
    QSpinBox* m_quantasRotas;
    QSpinBox* m_pedacos;
    QPushButton* m_validar;
    QPushButton* m_incluirAgentes;
    QPushButton* m_imprimir;
    QPushButton* m_alterar;
    QPushButton* m_redimensionar;
    QPushButton* m_dividir;
    QPushButton* m_equilibrar;
};

} // namespace tarvelo::gui
