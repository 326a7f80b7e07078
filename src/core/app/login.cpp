/*
 * Checks a login, derives what the operator may do and stores changed passwords.
 * IdentificarOperador does not look at `chave`, so it belongs after an accepted VerificarLogin.
 */
#include "login.h"

#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/sql_query.h"
#include "messages.h"
#include "password_hash.h"
#include "settings.h"

namespace tarvelo::app {

LoginCheck VerificarLogin(data::Database& db, const QString& chave, const QString& senha)
{
    data::SqlQuery q(db, QStringLiteral("select ch_senha, ch_status from chave where ch_chave = :chave"));
    q.bind(QStringLiteral(":chave"), chave.toUpper()).exec();
    if (!q.next())
        return {LoginOutcome::ChaveNaoCadastrada, kMsgChaveNaoCadastrada};
    if (!verifyPassword(q.toText(0), senha))
        return {LoginOutcome::SenhaNaoConfere, kMsgSenhaNaoConfere};
    // Tested last, so the inactive state is told only to someone who gave the right password.
    if (!q.value(1).toBool())
        return {LoginOutcome::UsuarioInativo, kMsgUsuarioInativo};
    return {LoginOutcome::Aceito, {}};
}

Operador IdentificarOperador(const Settings& settings, const QString& chave, const QString& senhaDigitada)
{
    // Both settings lookups get the trimmed upper-case key, while the typed password is passed on
    // unchanged.
    const QString key = chave.trimmed().toUpper();
    return {key, settings.isSpecialUser(key), settings.unlocksBatch(key, senhaDigitada)};
}

data::OperationResult AlterarSenha(data::Database& db, const QString& chave, const QString& novaSenha)
{
    try {
        data::SqlQuery q(db, QStringLiteral("update chave set ch_senha = :senha where ch_chave = :chave"));
        q.bind(QStringLiteral(":senha"), hashPassword(novaSenha))
            .bind(QStringLiteral(":chave"), chave.toUpper())
            .exec();
        return data::OperationResult::success();
    } catch (const data::DatabaseError& e) {
        // Only DatabaseError becomes a failure result; other exceptions pass through to the
        // caller.
        return data::OperationResult::failure(unexpectedError(QStringLiteral(" ao alterar a senha."), e));
    }
}

} // namespace tarvelo::app
