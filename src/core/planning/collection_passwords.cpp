/*
 * Lists the collection passwords and saves one under the date it takes effect. A save normalizes
 * and checks the text first, then tries an update and inserts only when no row was touched, both
 * inside one transaction. Refusals and database errors come back as a failed result with a message
 * for the operator.
 */
#include "collection_passwords.h"

#include "core/app/messages.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"

namespace tarvelo::planning {

using data::SqlQuery;

namespace {
constexpr int kTamanhoSenha = 10;
}

std::vector<SenhaColeta> ListarSenhasColeta(data::Database& db)
{
    // Rows of the same date are ordered by their last save, newest first.
    SqlQuery q(
        db, QStringLiteral("select sc_data_vigencia, sc_senha, sc_chave, sc_data_atualiz from senha_coleta "
                           "order by sc_data_vigencia desc, sc_data_atualiz desc"));
    q.exec();
    std::vector<SenhaColeta> senhas;
    while (q.next())
        senhas.push_back({q.toDate("sc_data_vigencia"), q.toText("sc_senha"), q.toText("sc_chave"),
                          q.toDateTime("sc_data_atualiz")});
    return senhas;
}

data::OperationResult GravarSenhaColeta(data::Database& db, const QString& chave, const QDate& vigencia,
                                        const QString& senha, const QDate& alterando)
{
    // Trimming comes before the length check, so `  abc ` counts 3 characters and a text of spaces
    // alone is refused as empty.
    const QString texto = senha.trimmed().toUpper();
    if (!vigencia.isValid())
        return data::OperationResult::failure(QStringLiteral("Data de vigência inválida."));
    if (texto.isEmpty() || texto.size() > kTamanhoSenha)
        return data::OperationResult::failure(
            QStringLiteral("A senha de coleta deve ter de 1 a %1 caracteres.").arg(kTamanhoSenha));
    try {
        data::Transaction transaction(db);
        const data::Dialect& d = db.dialect();
        const QString vigente = d.timestampParameter(QStringLiteral(":vigencia"));
        SqlQuery alterar(db,
                         QStringLiteral("update senha_coleta set sc_data_vigencia = %1, sc_senha = :senha, "
                                        "sc_chave = :chave, sc_data_atualiz = %2 where sc_data_vigencia = %3")
                             .arg(vigente, d.now(), d.timestampParameter(QStringLiteral(":linha"))));
        // `:linha` picks the row and `:vigencia` is its new date: with `alterando` 10/03 and
        // `vigencia` 15/03, the row of 10/03 moves to 15/03. Without a valid `alterando` both are
        // the same date. The key is cut to 15 characters.
        alterar.bind(QStringLiteral(":senha"), texto)
            .bind(QStringLiteral(":chave"), chave.left(15))
            .bind(QStringLiteral(":vigencia"), data::dateToSql(vigencia))
            .bind(QStringLiteral(":linha"), data::dateToSql(alterando.isValid() ? alterando : vigencia))
            .exec();
        // No row had the searched date, so the password becomes a new row of `vigencia`, even when
        // `alterando` was given.
        if (alterar.rowsAffected() == 0) {
            SqlQuery incluir(db,
                             QStringLiteral("insert into senha_coleta (sc_data_vigencia, sc_senha, sc_chave, "
                                            "sc_data_atualiz) values (%1, :senha, :chave, %2)")
                                 .arg(vigente, d.now()));
            incluir.bind(QStringLiteral(":senha"), texto)
                .bind(QStringLiteral(":chave"), chave.left(15))
                .bind(QStringLiteral(":vigencia"), data::dateToSql(vigencia))
                .exec();
        }
        transaction.commit();
        return data::OperationResult::success();
    } catch (const data::DatabaseError& e) {
        return data::OperationResult::failure(
            app::unexpectedError(QStringLiteral(" ao gravar a senha de coleta."), e));
    }
}

} // namespace tarvelo::planning
