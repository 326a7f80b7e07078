#pragma once

#include "gui/app/base_client_tabela.h"

#include <QDate>

class QLineEdit;

namespace tarvelo::gui {

// "Senha para liberar a COLETA": the collection passwords by the date from
// which each is in force. Saving records the operator's key and the time.
class TfrmTabSenhaColeta : public TfrmBaseClientTabela {
    Q_OBJECT
public:
    explicit TfrmTabSenhaColeta(Workstation& workstation, QWidget* parent = nullptr);

protected:
    bool Prepara() override;
    void SetTabelaStatus(TTabelaStatus status) override;
    bool gravar() override;
    void linhaAtualMudou() override;

private:
    QDate dataDaLinha() const;

    QLineEdit* m_vigencia;
    QLineEdit* m_senha;
    QDate m_alterando; // the date of the row being changed
};

} // namespace tarvelo::gui
