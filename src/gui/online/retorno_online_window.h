#pragma once

#include "core/online/loader_tool.h"
#include "core/online/movement_flags.h"
#include "gui/app/base_client.h"
#include "step_progress.h"

#include <QDate>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarvelo::gui {

class OpeningComboBox;

// TfrmRetornoOnLine, "Retorno on-line": the routes of a group whose results
// came back to the field-movement database are taken into the office
// ("On-Line"), and the collector files left in the routes' folders are
// imported by the loader tool ("Arquivos Tarvelo.sdf").
class TfrmRetornoOnLine : public TfrmBaseClient {
    Q_OBJECT
public:
    explicit TfrmRetornoOnLine(Workstation& workstation, QWidget* parent = nullptr);

    QTableWidget* routes() const { return m_rotas; }
    QListWidget* files() const { return m_arquivos; }
    QLineEdit* reference() const { return m_referencia; }
    QTabWidget* pages() const { return m_paginas; }
    QCheckBox* processTogether() const { return m_processaJunto; }
    void processar();
    void importar();
    void localizar();

protected:
    bool Prepara() override;

private:
    void abrirGrupos();
    void escolherGrupo();
    void listarRotas();
    std::optional<int> grupo() const;
    online::Loader loader();

    OpeningComboBox* m_grupo;
    QLineEdit* m_referencia;
    QTabWidget* m_paginas;
    QTableWidget* m_rotas;
    QPushButton* m_processar;
    QListWidget* m_arquivos;
    QPushButton* m_localizar;
    QPushButton* m_importar;
    QCheckBox* m_processaJunto;
    QWidget* m_painelProgresso;
    QProgressBar* m_barra;
    QLabel* m_texto;
    QLabel* m_status;
    StepProgress m_progresso;
    QDate m_data;
    QList<online::IndicadoresRoteiro> m_obtidas;
    std::optional<online::ConexaoLoader> m_conexao;
};

} // namespace tarvelo::gui
