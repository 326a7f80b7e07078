/*
 * Stores user keys with their access grants and answers whether a key holds a right. CriarChave
 * writes one chave_acesso row per entry of acesso; GravarAcessos only updates those rows, and
 * LerAcessos and TemDireito read them. The functions that write turn a DatabaseError into a failed
 * OperationResult with a message, while the two readers let it reach their caller. Keys are bound
 * in upper case throughout, so a lookup does not depend on how the letters were typed.
 */
#include "user_keys.h"

#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"
#include "messages.h"
#include "password_hash.h"

namespace tarvelo::app {

using data::SqlQuery;

namespace {
const QString kOndeGravar = QStringLiteral(" ao gravar o usuário.");
const QString kOndeExcluir = QStringLiteral(" ao excluir o usuário.");

// Ignores case and outer blanks, so " ana" and "ANA" count as one key when the operator's own key
// is protected.
bool sameKey(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}
} // namespace

data::OperationResult CriarChave(data::Database& db, const UserKey& key, const QString& defaultPassword)
try {
    // The existence check and the three writes share one transaction, and an exception on the way
    // skips commit().
    data::Transaction transaction(db);
    SqlQuery exists(db, QStringLiteral("select count(*) from chave where ch_chave = :chave"));
    if (exists.bind(QStringLiteral(":chave"), key.chave.toUpper()).scalar().toInt() > 0)
        return data::OperationResult::failure(
            QStringLiteral("A chave %1 já está cadastrada.").arg(key.chave.toUpper()));
    SqlQuery insert(db, QStringLiteral("insert into chave (ch_chave, ch_nome, ch_senha, ch_status) "
                                       "values (:chave, :nome, :senha, :status)"));
    insert.bind(QStringLiteral(":chave"), key.chave.toUpper())
        .bind(QStringLiteral(":nome"), key.nome)
        .bind(QStringLiteral(":senha"), hashPassword(defaultPassword))
        .bind(QStringLiteral(":status"), QVariant(key.ativo))
        .exec();
    // One row per acesso entry, all denied: 12 entries give 12 rows. Without them GravarAcessos
    // would have nothing to update for this key.
    SqlQuery grants(db, QStringLiteral("insert into chave_acesso (ca_chave, ca_id, ca_status) "
                                       "select :chave, ac_id, false from acesso"));
    grants.bind(QStringLiteral(":chave"), key.chave.toUpper()).exec();
    // Must follow the insert above, because an update grants nothing where no row exists yet.
    SqlQuery topLevel(db, QStringLiteral("update chave_acesso set ca_status = true "
                                         "where ca_id in (select ac_id from acesso where ac_nivel = 0)"));
    topLevel.exec();
    transaction.commit();
    return data::OperationResult::success();
} catch (const data::DatabaseError& e) {
    return data::OperationResult::failure(unexpectedError(kOndeGravar, e));
}

data::OperationResult AlterarChave(data::Database& db, const UserKey& key, const QString& operador)
try {
    // Only deactivation is refused; operators may still change their own name.
    if (!key.ativo && sameKey(key.chave, operador))
        return data::OperationResult::failure(
            QStringLiteral("A chave %1 é a do usuário conectado e não pode ser desativada.").arg(key.chave));
    // The password column is left out, so editing a key keeps its password.
    SqlQuery update(
        db, QStringLiteral("update chave set ch_nome = :nome, ch_status = :status where ch_chave = :chave"));
    update.bind(QStringLiteral(":nome"), key.nome)
        .bind(QStringLiteral(":status"), QVariant(key.ativo))
        .bind(QStringLiteral(":chave"), key.chave.toUpper())
        .exec();
    return data::OperationResult::success();
} catch (const data::DatabaseError& e) {
    return data::OperationResult::failure(unexpectedError(kOndeGravar, e));
}

data::OperationResult ExcluirChave(data::Database& db, const QString& chave, const QString& operador)
try {
    // Refused before the transaction opens, so no table is touched.
    if (sameKey(chave, operador))
        return data::OperationResult::failure(
            QStringLiteral("A chave %1 é a do usuário conectado e não pode ser excluída.").arg(chave));
    data::Transaction transaction(db);
    SqlQuery remove(db, QStringLiteral("delete from chave where ch_chave = :chave"));
    remove.bind(QStringLiteral(":chave"), chave.toUpper()).exec();
    // Runs after the key is gone, since it picks grants by the absence of their key; in the
    // reverse order the deleted key's grants would stay behind.
    SqlQuery orphans(
        db, QStringLiteral("delete from chave_acesso where ca_chave not in (select ch_chave from chave)"));
    orphans.exec();
    transaction.commit();
    return data::OperationResult::success();
} catch (const data::DatabaseError& e) {
    return data::OperationResult::failure(unexpectedError(kOndeExcluir, e));
}

data::OperationResult GravarAcessos(data::Database& db, const QString& chave, const QMap<int, bool>& grants)
try {
    data::Transaction transaction(db);
    SqlQuery update(
        db, QStringLiteral(
                "update chave_acesso set ca_status = :status where ca_chave = :chave and ca_id = :id"));
    // One query object is bound again and run once per entry, in ascending ac_id. An entry without
    // a grant row matches nothing and is passed over.
    for (auto it = grants.cbegin(); it != grants.cend(); ++it)
        update.bind(QStringLiteral(":status"), QVariant(it.value()))
            .bind(QStringLiteral(":chave"), chave.toUpper())
            .bind(QStringLiteral(":id"), it.key())
            .exec();
    transaction.commit();
    return data::OperationResult::success();
} catch (const data::DatabaseError& e) {
    return data::OperationResult::failure(unexpectedError(QStringLiteral(" ao gravar os acessos."), e));
}

QMap<int, bool> LerAcessos(data::Database& db, const QString& chave)
{
    SqlQuery q(db, QStringLiteral("select ca_id, ca_status from chave_acesso where ca_chave = :chave"));
    q.bind(QStringLiteral(":chave"), chave.toUpper()).exec();
    // Stays empty for a key without grant rows.
    QMap<int, bool> grants;
    while (q.next())
        grants.insert(q.toInt(0), q.value(1).toBool());
    return grants;
}

bool TemDireito(data::Database& db, const QString& chave, const QString& nome)
{
    // The three tables are joined, so an inactive key, a denied grant or an unknown name each
    // bring the count to 0. nome is bound as passed, without the trimming the key gets.
    data::SqlQuery q(
        db, QStringLiteral("select count(*) from chave, chave_acesso, acesso where ch_chave = :chave "
                           "and ca_chave = ch_chave and ch_status = true and ca_status = true "
                           "and ac_id = ca_id and ac_name = :nome"));
    return q.bind(QStringLiteral(":chave"), chave.trimmed().toUpper())
               .bind(QStringLiteral(":nome"), nome)
               .scalar()
               .toInt() > 0;
}

} // namespace tarvelo::app
