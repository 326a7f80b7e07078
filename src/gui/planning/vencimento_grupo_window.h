#pragma once

#include "core/planning/group_routes.h"
#include "gui/app/base_client.h"

class QLineEdit;
class QTableWidget;

namespace tarvelo::gui {

class OpeningComboBox;

// "Vencimento do Grupo": the due dates of a group's routes, read only. The
// group list refills as it opens; moving in the grid shows the row's
// reference month.
class TfrmVencimentoGrupo : public TfrmBaseClient {
    Q_OBJECT
public:
    explicit TfrmVencimentoGrupo(Workstation& workstation, QWidget* parent = nullptr);

protected:
    bool Prepara() override;

private:
    void abrirGrupos();
    void escolherGrupo();
    void mostrarReferencia();

    OpeningComboBox* m_grupos;
    QTableWidget* m_grade;
    QLineEdit* m_referencia;
    std::vector<planning::VencimentoRota> m_linhas;
};

} // namespace tarvelo::gui
