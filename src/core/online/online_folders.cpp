/*
 * Builds the paths of the load and return folders and of the collector files from group, route and
 * month, without creating or checking anything on disk. The route paths extend the group paths, so
 * a change to the group folder's form reaches everything below it.
 */
#include "online_folders.h"

#include "movement_keys.h"

#include <QDir>

namespace tarvelo::online {

namespace {

QString tres(int numero)
{
    // Pads but does not cut: 5 gives "005", while 1234 keeps its four digits, unlike in
    // ChaveRoteiro.
    return QString::number(numero).rightJustified(3, QLatin1Char('0'));
}

} // namespace

PastasOnLine::PastasOnLine(QString pastaOnLine)
    : m_raiz(std::move(pastaOnLine))
{
}

QString PastasOnLine::grupoEm(const QString& lado, int grupo, const QDate& referencia) const
{
    return QDir(m_raiz).filePath(lado + QLatin1Char('/') + CodigoReferencia(referencia) +
                                 QStringLiteral("/Grupo_") + tres(grupo));
}

QString PastasOnLine::cargaDoGrupo(int grupo, const QDate& referencia) const
{
    return grupoEm(QStringLiteral("Carga"), grupo, referencia);
}

QString PastasOnLine::baseDaRota(int grupo, int rota, const QDate& referencia) const
{
    return cargaDoGrupo(grupo, referencia) + QStringLiteral("/R_") + tres(rota) + QStringLiteral("/Base");
}

QString PastasOnLine::retornoDoGrupo(int grupo, const QDate& referencia) const
{
    return grupoEm(QStringLiteral("Retorno"), grupo, referencia);
}

QString PastasOnLine::retornoDaRota(int grupo, int rota, const QDate& referencia) const
{
    return retornoDoGrupo(grupo, referencia) + QStringLiteral("/R_") + tres(rota);
}

QString PastasOnLine::arquivoColetorNomeado(int grupo, int rota, const QDate& referencia) const
{
    return retornoDaRota(grupo, rota, referencia) +
           QStringLiteral("/Tarvelo-%1-%2-%3.sdf").arg(tres(grupo), tres(rota), CodigoReferencia(referencia));
}

QString PastasOnLine::arquivoColetorSimples(int grupo, int rota, const QDate& referencia) const
{
    return retornoDaRota(grupo, rota, referencia) + QStringLiteral("/Tarvelo.sdf");
}

QString PastasOnLine::copiaDeSeguranca(int grupo, int rota, const QDate& referencia) const
{
    // Group 5, route 12 gives "Descarga_1005012.sdf". The name carries no month; only the folder
    // tells one month's copy from another's.
    return retornoDaRota(grupo, rota, referencia) +
           QStringLiteral("/Descarga_%1.sdf").arg(ChaveRoteiro(grupo, rota));
}

} // namespace tarvelo::online
