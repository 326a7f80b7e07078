#pragma once

#include "core/reports/emission_selection.h"
#include "gui/app/base_client.h"

class QLineEdit;
class QRadioButton;

namespace tarvelo::gui {

class RouteRangePicker;

// TfrmEmiteConta: the selection of bills (mode 1, with the copy type),
// second copies (2) or debt letters (3, notices or notifications) of a group
// and route range or one connection, printed through the print preview. The
// documents a barcode check left out are listed when the preview closes.
class TfrmEmiteConta : public TfrmBaseClient {
    Q_OBJECT
public:
    TfrmEmiteConta(Workstation& workstation, int modo, QWidget* parent = nullptr);

protected:
    bool Prepara() override;

private:
    void imprimir();
    reports::Documento documento() const;

    int m_modo;
    RouteRangePicker* m_faixa;
    QLineEdit* m_matricula;
    QRadioButton* m_todas = nullptr;
    QRadioButton* m_coletadas = nullptr;
    QRadioButton* m_retidas = nullptr;
    QRadioButton* m_avisos = nullptr;
    QRadioButton* m_notificacoes = nullptr;
};

} // namespace tarvelo::gui
