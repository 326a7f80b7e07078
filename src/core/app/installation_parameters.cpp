/*
 * Reads the parameters row and returns usable values even when the table is empty or a field is
 * blank. A missing row is inserted first, and orDefault then fills the gaps in the result.
 */
#include "installation_parameters.h"

#include "core/data/database.h"
#include "core/data/sql_query.h"

namespace tarvelo::app {

namespace {
QString orDefault(const QString& value, const QString& fallback)
{
    return value.trimmed().isEmpty() ? fallback : value;
}
} // namespace

InstallationParameters LerParametros(data::Database& db)
{
    InstallationParameters p;
    data::SqlQuery read(db, QStringLiteral("select NATUREZA, EMPRESA, DIRETORIO from parametros"));
    read.exec();
    if (read.next()) {
        p.natureza = read.toText(0);
        p.empresa = read.toText(1);
        p.diretorio = read.toText(2);
    } else {
        // p stays empty in this branch; the orDefault calls below give it the same defaults just
        // stored, so the first run matches later ones.
        data::SqlQuery insert(db, QStringLiteral("insert into parametros (NATUREZA, EMPRESA, DIRETORIO) "
                                                 "values (:natureza, :empresa, :diretorio)"));
        insert.bind(QStringLiteral(":natureza"), kNaturezaPadrao)
            .bind(QStringLiteral(":empresa"), kEmpresaPadrao)
            .bind(QStringLiteral(":diretorio"), kDiretorioPadrao)
            .exec();
    }
    p.diretorio = orDefault(p.diretorio, kDiretorioPadrao);
    p.natureza = orDefault(p.natureza, kNaturezaPadrao);
    p.empresa = orDefault(p.empresa, kEmpresaPadrao);
    return p;
}

} // namespace tarvelo::app
