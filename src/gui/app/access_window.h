#pragma once

#include "base_client_tabela.h"

#include <QMap>

class QCheckBox;
class QLabel;
class QTabWidget;

namespace tarvelo::gui {

// TfrmTabChaveAcesso: which menu entries each key may see. The navigator
// walks the keys; one page per menu-bar entry holds a check box per entry
// below it. Grants take effect at the key's next login.
class TfrmTabChaveAcesso : public TfrmBaseClientTabela {
    Q_OBJECT
public:
    explicit TfrmTabChaveAcesso(Workstation& workstation, QWidget* parent = nullptr);

    QCheckBox* entryBox(int acId) const { return m_boxes.value(acId); }
    QCheckBox* fullAccessBox() const { return m_acessoTotal; }

protected:
    bool Prepara() override;
    void SetTabelaStatus(TTabelaStatus status) override;
    bool gravar() override;
    void linhaAtualMudou() override;

private:
    QString currentKey() const;
    void buildPages();
    void showGrants();

    QLabel* m_chave;
    QLabel* m_nome;
    QLabel* m_ativo;
    QTabWidget* m_pages;
    QCheckBox* m_acessoTotal;
    QMap<int, QCheckBox*> m_boxes; // by ac_id
    QMap<int, bool> m_grants;      // the current key's grant rows
    bool m_settingBoxes = false;
};

} // namespace tarvelo::gui
