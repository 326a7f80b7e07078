#pragma once

#include "core/reports/support_lists.h"
#include "gui/app/base_client.h"

class QComboBox;
class QPushButton;

namespace tarvelo::gui {

// The frame of the support-list selection windows: "Imprimir" shows the list
// in the print preview, "CSV" writes the same rows to a file the operator
// names. A window supplies its list and what its boxes hold.
class ListReportWindow : public TfrmBaseClient {
    Q_OBJECT
public:
    ListReportWindow(Workstation& workstation, const QString& name, std::optional<reports::Rol> rol,
                     QWidget* parent = nullptr);

protected:
    virtual reports::ListaEscolhida escolha() const = 0;
    // The list the boxes select, or nothing after the window's message.
    virtual std::optional<reports::FonteLista> montarLista();
    // The checked selection, or nothing after the window's message.
    std::optional<reports::SelecaoLista> selecao();
    // A button beside "Imprimir" and "CSV".
    QPushButton* addButton(const QString& text, const char* name);

private:
    void imprimir();
    void exportarCsv();

    std::optional<reports::Rol> m_rol;
};

class OpeningComboBox;
class RouteRangePicker;

// TfrmRelatorioApoio in its seven modes: the critique list, the agent's and
// the monitor's sheets, the delivery list (with "Arquivo", its ";" file), the
// field cuts, the fraud findings and the cadastral changes.
class TfrmRelatorioApoio : public ListReportWindow {
    Q_OBJECT
public:
    TfrmRelatorioApoio(Workstation& workstation, int modo, QWidget* parent = nullptr);

protected:
    bool Prepara() override;
    reports::ListaEscolhida escolha() const override;

private:
    void gerarArquivo();

    int m_modo;
    RouteRangePicker* m_faixa;
};

// TfrmRelatorioOcorrencia: the field occurrences of a group's routes, all of
// them, all but the normal reading, or one occurrence.
class TfrmRelatorioOcorrencia : public ListReportWindow {
    Q_OBJECT
public:
    explicit TfrmRelatorioOcorrencia(Workstation& workstation, QWidget* parent = nullptr);

protected:
    bool Prepara() override;
    reports::ListaEscolhida escolha() const override;

private:
    RouteRangePicker* m_faixa;
    QComboBox* m_ocorrencia;
};

// TfrmRelatorioMedicao: the measurement summary of one month.
class TfrmRelatorioMedicao : public ListReportWindow {
    Q_OBJECT
public:
    explicit TfrmRelatorioMedicao(Workstation& workstation, QWidget* parent = nullptr);

protected:
    bool Prepara() override;
    reports::ListaEscolhida escolha() const override;

private:
    OpeningComboBox* m_referencia;
};

} // namespace tarvelo::gui
