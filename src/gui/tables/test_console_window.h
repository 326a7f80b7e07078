#pragma once

#include "gui/app/base_client.h"

class QLabel;
class QLineEdit;
class QProgressBar;

namespace tarvelo::gui {

// TfrmTeste, "Acesso Rápido": each step of a route's life cycle for a typed
// group and route, without the regular windows' lists, and the route's status.
class TfrmTeste : public TfrmBaseClient {
    Q_OBJECT
public:
    explicit TfrmTeste(Workstation& workstation, QWidget* parent = nullptr);

    QLineEdit* groupField() const { return m_grupo; }
    QLineEdit* routeField() const { return m_rota; }
    QLineEdit* pathField() const { return m_path; }
    QLineEdit* fileField() const { return m_arquivo; }
    QLabel* statusLabel() const { return m_status; }
    // Presses the button with this caption.
    void press(const QString& button);

protected:
    bool Prepara() override;

private:
    void status();
    QString file() const;

    QLineEdit* m_grupo;
    QLineEdit* m_rota;
    QLineEdit* m_path;
    QLineEdit* m_arquivo;
    QLabel* m_status;
    QProgressBar* m_progress;
};

} // namespace tarvelo::gui
