#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;

namespace tarvelo::gui {

class Workstation;

// TfrmLogin: key, password and an optional new password. On success it
// stores the user in the workstation, checks the logo and the schema version
// and builds the user's menu through `buildMenu`.
class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    TfrmLogin(Workstation& workstation, std::function<void()> buildMenu, QWidget* parent = nullptr);

    QLineEdit* keyField() const { return m_chave; }
    QLineEdit* passwordField() const { return m_senha; }
    QLineEdit* newPasswordField() const { return m_novaSenha; }
    QLineEdit* repeatedPasswordField() const { return m_repeticao; }

    // "&Confirma".
    void confirmar();

private:
    Workstation& m_workstation;
    std::function<void()> m_buildMenu;
    QLineEdit* m_chave;
    QLineEdit* m_senha;
    QLineEdit* m_novaSenha;
    QLineEdit* m_repeticao;
};

} // namespace tarvelo::gui
