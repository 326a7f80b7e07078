#pragma once

#include <QString>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::app {

inline const QString kMsgChaveNaoCadastrada = QStringLiteral("Chave não cadastrada. Contate supervisor.");
inline const QString kMsgSenhaNaoConfere = QStringLiteral("Senha não confere.");
inline const QString kMsgUsuarioInativo = QStringLiteral("Usuário inativo. Acesso não permitido.");
inline const QString kMsgConfirmaAlteracaoSenha = QStringLiteral("Confirma alteração da senha?");

enum class LoginOutcome { Aceito, ChaveNaoCadastrada, SenhaNaoConfere, UsuarioInativo };

struct LoginCheck {
    LoginOutcome outcome;
    QString message; // empty when accepted
};

// The key and password checks of the login, in their order: the key must
// exist, the password must match its stored hash (in any case), the key must
// be active.
LoginCheck VerificarLogin(data::Database& db, const QString& chave, const QString& senha);

// Stores a new password for the key (hashed, upper case), at once.
void AlterarSenha(data::Database& db, const QString& chave, const QString& novaSenha);

} // namespace tarvelo::app
