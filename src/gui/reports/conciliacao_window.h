#pragma once

#include "list_report_window.h"

namespace tarvelo::gui {

class RouteRangePicker;

// TfrmConciliacao: the bills printed in the field that the office's billing
// engine prices differently, for a group's returned routes, as a list to
// preview, print or save as CSV.
class TfrmConciliacao : public ListReportWindow {
    Q_OBJECT
public:
    explicit TfrmConciliacao(Workstation& workstation, QWidget* parent = nullptr);

protected:
    bool Prepara() override;
    reports::ListaEscolhida escolha() const override;
    std::optional<reports::FonteLista> montarLista() override;

private:
    RouteRangePicker* m_faixa;
};

} // namespace tarvelo::gui
