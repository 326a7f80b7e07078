#pragma once

#include "core/reports/billing_summary.h"
#include "gui/app/base_client.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;

namespace tarvelo::gui {

class OpeningComboBox;
class SearchTabs;
class SummaryChart;

// TfrmRelatorioResFat, "Resumo do Faturamento": the billing of past cycles
// from the measurement table, every group's or one group's last twelve months
// or one group's routes in a month; the general view also as bar charts.
class TfrmRelatorioResFat : public TfrmBaseClient {
    Q_OBJECT
public:
    explicit TfrmRelatorioResFat(Workstation& workstation, QWidget* parent = nullptr);

protected:
    bool Prepara() override;

private:
    reports::OpcaoResumo opcao() const;
    void mudarOpcao();
    void abrirGrupos();
    void abrirReferencias();
    void pesquisar();
    void mostrarGrafico();
    void salvarGrafico();

    SearchTabs* m_abas = nullptr;
    OpeningComboBox* m_grupo;
    OpeningComboBox* m_referencia;
    QWidget* m_resultado;
    QTableWidget* m_grade;
    QCheckBox* m_verGrafico;
    QComboBox* m_qualGrafico;
    QStackedWidget* m_vista;
    SummaryChart* m_grafico;
    std::vector<reports::Grafico> m_graficos;
};

} // namespace tarvelo::gui
