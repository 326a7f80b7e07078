/*
 * Builds the load and return file names from one shared pattern, so they differ only in their
 * prefix: group 4, route 27 gives CAR04027.mcp and DES04027.mcp.
 */
#include "collector_file_names.h"

#include "core/data/list_items.h"

namespace tarvelo::load {

namespace {

QString routeFileName(const char* prefix, int grupo, int rota)
{
    return QLatin1String(prefix) + data::PreencherZeros(QString::number(grupo), 2) +
           data::PreencherZeros(QString::number(rota), 3) + QStringLiteral(".mcp");
}

} // namespace

QString NomeArquivoCarga(int grupo, int rota)
{
    return routeFileName("CAR", grupo, rota);
}

QString NomeArquivoRetorno(int grupo, int rota)
{
    return routeFileName("DES", grupo, rota);
}

} // namespace tarvelo::load
