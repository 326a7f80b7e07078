/*
 * Compares the database with the program on two counts, the applied upgrade steps and the number
 * in `sysversao`, and stamps an older database. Both refusals come before the update, so a
 * database that is too new is left unchanged.
 */
#include "schema_version.h"

#include "core/data/database.h"
#include "core/data/schema/schema_installer.h"
#include "core/data/sql_query.h"

namespace tarvelo::app {

SchemaVersionCheck VerificarVersao(data::Database& db)
{
    if (data::appliedSchemaStep(db) > data::latestSchemaStep())
        return SchemaVersionCheck::TooNew;

    data::SqlQuery read(db, QStringLiteral("select sv_versao, sv_date from sysversao"));
    read.exec();
    // No row reads as version 0: the stamp below then finds nothing to update.
    const int version = read.next() ? read.toInt(0) : 0;
    if (version == data::kSchemaVersion)
        return SchemaVersionCheck::Accepted;
    if (version > data::kSchemaVersion)
        return SchemaVersionCheck::TooNew;

    // The current time is SQL text supplied by the dialect, so it is placed in the statement with
    // arg(); the other values are bound. There is no where clause, which is how all rows get the
    // stamp.
    data::SqlQuery stamp(db, QStringLiteral("update sysversao set sv_versao = :versao, sv_date = %1, "
                                            "sv_versao_psion = :psion, sv_versao_tarvelo = :build")
                                 .arg(db.dialect().now()));
    stamp.bind(QStringLiteral(":versao"), data::kSchemaVersion)
        .bind(QStringLiteral(":psion"), data::kPsionVersion)
        .bind(QStringLiteral(":build"), QString::fromLatin1(data::kTarveloBuild))
        .exec();
    return SchemaVersionCheck::Stamped;
}

} // namespace tarvelo::app
