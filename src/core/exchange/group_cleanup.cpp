/*
 * Empties the local tables that hold one group's cycle, driven by a single list of table and group
 * column pairs. The same list supplies the table names to callers that refresh statistics, so a
 * table added there is both cleaned and refreshed. LimparGrupo works inside its caller's
 * transaction, while LimparBanco opens one and turns a database error into a failed result.
 */
#include "group_cleanup.h"

#include "core/app/messages.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"

namespace tarvelo::exchange {

namespace {
const QString kOndeLimparBanco = QStringLiteral(" ao Limpar o Banco.");
}

namespace {
// Every local per-group table with its group column.
const char* const kTabelasDoGrupo[][2] = {
    {"agentes", "ag_grupo"},
    {"carga", "cg_grupo"},
    {"creditos", "cr_grupo"},
    {"debitos", "db_grupo"},
    {"debitos_itens", "di_grupo"},
    {"descarga", "dg_grupo"},
    {"descarga_alteracoes", "al_grupo"},
    {"descarga_seg_vias", "ds_grupo"},
    {"descontos", "de_grupo"},
    {"historico_consumo", "hc_grupo"},
    {"impostos", "ip_grupo"},
    {"mensagens", "mg_grupo"},
    {"ocorrencias", "oc_grupo"},
    {"qualidades_agua", "qa_grupo"},
    {"roteiros", "rt_grupo"},
    {"segundas_vias", "sv_grupo"},
    {"servicos", "sr_grupo"},
    {"tarifas", "tr_grupo"},
};
} // namespace

QStringList TabelasDoGrupo()
{
    QStringList tables;
    for (const auto& [table, column] : kTabelasDoGrupo)
        tables << QLatin1String(table);
    return tables;
}

// Opens no transaction itself: if a delete throws, the tables before it are already emptied until
// the caller rolls back.
void inTransaction::LimparGrupo(data::Database& db, int grupo)
{
    for (const auto& [table, column] : kTabelasDoGrupo) {
        // Table and column names cannot be bound as parameters, so they are put into the text from
        // the constant list; only the group is bound.
        data::SqlQuery remove(db, QStringLiteral("delete from %1 where %2 = :grupo")
                                      .arg(QLatin1String(table), QLatin1String(column)));
        remove.bind(QStringLiteral(":grupo"), grupo).exec();
    }
}

data::OperationResult LimparBanco(data::Database& db, int grupo)
{
    try {
        // Declared inside the try, so when a delete throws the guard has rolled back before the
        // handler builds the message.
        data::Transaction transaction(db);
        inTransaction::LimparGrupo(db, grupo);
        transaction.commit();
        return data::OperationResult::success();
    } catch (const data::DatabaseError& e) {
        return data::OperationResult::failure(app::unexpectedError(kOndeLimparBanco, e));
    }
}

} // namespace tarvelo::exchange
