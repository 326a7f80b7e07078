#pragma once

#include "gui/app/base_client.h"

class QCheckBox;
class QComboBox;

namespace tarvelo::gui {

// TfrmFinalizaRota: closes routes that cannot wait, either loaded routes that
// will not come back from the field or returned routes still in critique.
class TfrmFinalizaRota : public TfrmBaseClient {
    Q_OBJECT
public:
    explicit TfrmFinalizaRota(Workstation& workstation, QWidget* parent = nullptr);

    QComboBox* groups() const { return m_grupos; }
    QComboBox* routes() const { return m_rotas; }
    QCheckBox* allRoutes() const { return m_todas; }
    QCheckBox* notReturned() const { return m_semRetorno; }
    void processar();

protected:
    bool Prepara() override;

private:
    void fillGroups();
    void fillRoutes();

    QComboBox* m_grupos;
    QComboBox* m_rotas;
    QCheckBox* m_todas;
    QCheckBox* m_semRetorno;
};

} // namespace tarvelo::gui
