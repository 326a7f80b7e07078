#pragma once

#include "gui/app/base_client_tabela.h"

#include <QDateTime>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace tarvelo::gui {

// "Equipamentos": the log of the collectors' problems, on the table frame.
// A problem is told apart by its minute and its collector; saving and
// deleting go through core.
class TfrmColetores : public TfrmBaseClientTabela {
    Q_OBJECT
public:
    explicit TfrmColetores(Workstation& workstation, QWidget* parent = nullptr);

protected:
    bool Prepara() override;
    void SetTabelaStatus(TTabelaStatus status) override;
    bool gravar() override;
    bool excluirAtual() override;
    void linhaAtualMudou() override;
    QString descricaoRegistro(int row) const override;

private:
    void mostrarLinha();
    void lerAgentes();

    QComboBox* m_agente;
    QLineEdit* m_maleta;
    QLineEdit* m_grupo;
    QLineEdit* m_rota;
    QLineEdit* m_data;
    QPlainTextEdit* m_descricao;
    // The row being changed: its minute and collector.
    QDateTime m_dataOriginal;
    int m_maletaOriginal = 0;
};

} // namespace tarvelo::gui
