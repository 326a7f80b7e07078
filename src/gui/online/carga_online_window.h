#pragma once

#include "core/online/loader_tool.h"
#include "gui/app/base_client.h"
#include "step_progress.h"

#include <QElapsedTimer>

#include <optional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace tarvelo::gui {

class OpeningComboBox;

// TfrmCargaOnLine, "Carga on-line": a group into the field-movement
// database and its routes' collector files through the loader tool, with
// the steps and the routes on two bars and the time it took.
class TfrmCargaOnLine : public TfrmBaseClient {
    Q_OBJECT
public:
    explicit TfrmCargaOnLine(Workstation& workstation, QWidget* parent = nullptr);

    QCheckBox* allRoutes() const { return m_todas; }
    QCheckBox* filesOnly() const { return m_apenasArquivos; }
    QLabel* status() const { return m_status; }
    QWidget* timePanel() const { return m_painelTempo; }
    QPushButton* actionButton() const { return m_processar; }
    void processar();

protected:
    bool Prepara() override;

private:
    void abrirGrupos();
    void abrirRotas();
    void todasAsRotas(bool marcado);
    void atualizarTempo();
    bool usuarioEspecial();

    OpeningComboBox* m_grupo;
    OpeningComboBox* m_rota;
    QCheckBox* m_todas;
    QCheckBox* m_apenasArquivos;
    QWidget* m_painelTempo;
    QLabel* m_inicio;
    QLabel* m_decorrido;
    QLabel* m_termino;
    QProgressBar* m_barraPassos;
    QLabel* m_textoPassos;
    QProgressBar* m_barraRotas;
    QLabel* m_textoRotas;
    QLabel* m_status;
    QPushButton* m_processar;
    StepProgress m_passos;
    StepProgress m_rotas;
    std::optional<online::ConexaoLoader> m_conexao;
    QElapsedTimer m_relogio;
};

} // namespace tarvelo::gui
