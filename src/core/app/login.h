#pragma once

#include "core/data/operation.h"

#include <QString>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::app {

struct Settings;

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

// Who works at the workstation, as the login found them: the key and what
// it unlocks. The batch critique belongs to the special user who typed the
// site's batch code as password; the password itself is not kept anywhere.
struct Operador {
    QString chave;
    bool especial = false; // the special user key: extra diagnostics and modes
    bool lote = false;     // may run the critique batch mode
};
Operador IdentificarOperador(const Settings& settings, const QString& chave, const QString& senhaDigitada);

// Stores a new password for the key (hashed, upper case), at once.
data::OperationResult AlterarSenha(data::Database& db, const QString& chave, const QString& novaSenha);

} // namespace tarvelo::app
