#pragma once

#include "core/reports/performance.h"
#include "core/reports/support_lists.h"
#include "gui/app/base_client.h"

class QComboBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace tarvelo::gui {

class OpeningComboBox;
class SearchTabs;

// TfrmRelatorioPerformance, "Performance": the readers' productivity after
// transmission (a group's month, a route's or an agent's last six months) or
// during the cycle (a group after reception, a route's reading times), with
// column views and the printed report.
class TfrmRelatorioPerformance : public TfrmBaseClient {
    Q_OBJECT
public:
    explicit TfrmRelatorioPerformance(Workstation& workstation, QWidget* parent = nullptr);

protected:
    bool Prepara() override;

private:
    reports::OpcaoPerformance opcao() const;
    void mudarOpcao();
    void abrirReferencias();
    void abrirGrupos();
    void abrirRotas();
    void abrirAgentes();
    void pesquisar();
    void imprimir();
    void aplicarVisao();

    SearchTabs* m_abas = nullptr;
    OpeningComboBox* m_referencia;
    OpeningComboBox* m_grupo;
    OpeningComboBox* m_rota;
    OpeningComboBox* m_agente;
    QPushButton* m_imprimir;
    QWidget* m_resultado;
    QComboBox* m_visao;
    QTableWidget* m_grade;
    std::optional<reports::SelecaoPerformance> m_selecao;
    reports::ResultadoPerformance m_ultimo;
};

} // namespace tarvelo::gui
