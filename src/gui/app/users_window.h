#pragma once

#include "base_client_tabela.h"

class QCheckBox;
class QLineEdit;

namespace tarvelo::gui {

// TfrmTabUsuarios: the user keys. A new key gets the default password and
// its initial grants from core; passwords are never shown or edited here.
class TfrmTabUsuarios : public TfrmBaseClientTabela {
    Q_OBJECT
public:
    explicit TfrmTabUsuarios(Workstation& workstation, QWidget* parent = nullptr);

    QLineEdit* keyField() const { return m_chave; }
    QLineEdit* nameField() const { return m_nome; }
    QCheckBox* activeField() const { return m_ativo; }

protected:
    bool Prepara() override;
    void SetTabelaStatus(TTabelaStatus status) override;
    bool gravar() override;
    bool excluirAtual() override;
    QString descricaoRegistro(int row) const override;

private:
    QLineEdit* m_chave;
    QLineEdit* m_nome;
    QCheckBox* m_ativo;
};

} // namespace tarvelo::gui
