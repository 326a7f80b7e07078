/*
 * Empties the commercial return tables of one group with five deletes, opening no transaction of
 * its own.
 */
#include "transmission_removal.h"

#include "core/data/database.h"
#include "core/data/sql_query.h"

namespace tarvelo::exchange {

void inTransaction::RemoverTransmissaoGrupo(data::Database& db, int grupo)
{
    // The service log is matched through descarga, so this must run before the group's rows there
    // are removed or replaced.
    static const char* const statements[] = {
        "delete from pentora.VOLTA_LEITURA where Grupo = :g",
        "delete from pentora.VOLTA_LOG_ATENDIMENTO where CDC in (select dg_matricula from descarga where "
        "dg_grupo = :g)",
        "delete from pentora.VOLTA_ROTEIRO where Grupo = :g",
        "delete from pentora.VOLTA_ALTERACAO where Grupo = :g",
        "delete from pentora.VOLTA_NOVO_REGISTRO where Grupo = :g",
    };
    for (const char* sql : statements) {
        data::SqlQuery remove(db, QString::fromLatin1(sql));
        remove.bind(QStringLiteral(":g"), grupo).exec();
    }
}

} // namespace tarvelo::exchange
