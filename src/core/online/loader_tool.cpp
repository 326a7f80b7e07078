/*
 * Reads how to reach the field-movement database from the local parameters, turns it into
 * command-line arguments and runs an external tool with them, blocking the caller until the tool
 * ends or its time runs out. InstalarLoader and LoaderInstalado resolve the same path, so a tool
 * copied by the first is the one the second hands to ExecutarLoader.
 */
#include "loader_tool.h"

#include "core/app/path_resolver.h"
#include "core/app/startup_folders.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/sql_query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace tarvelo::online {

std::optional<ConexaoLoader> LerConexaoLoader(data::Database& db)
{
    try {
        data::SqlQuery q(db, QStringLiteral("select server_ip, server_db_movimento, server_user, server_pass "
                                            "from parametros"));
        q.exec();
        if (!q.next())
            return std::nullopt;
        // The password is taken as stored, since blanks at its ends would be part of it; the other
        // columns are trimmed.
        return ConexaoLoader{q.toText(0).trimmed(), q.toText(1).trimmed(), q.toText(2).trimmed(),
                             q.toText(3)};
    } catch (const data::DatabaseError&) {
        // A database error gives the same empty result as a parameters table without rows, so the
        // caller cannot tell them apart.
        return std::nullopt;
    }
}

QStringList ArgumentosConexao(const ConexaoLoader& conexao)
{
    return {QStringLiteral("/server:") + conexao.servidor, QStringLiteral("/database:") + conexao.banco,
            QStringLiteral("/username:") + conexao.usuario, QStringLiteral("/password:") + conexao.senha,
            QStringLiteral("/cliente:Pentora")};
}

Loader LoaderInstalado(const app::PathResolver& paths, const QString& pastaDados, int limiteMs)
{
    return {paths.toLocal(app::kLoaderOnLine), paths.toLocal(app::kPastaOnLine), pastaDados, limiteMs};
}

bool InstalarLoader(const app::PathResolver& paths, const QString& ferramenta)
{
    const QString destino = paths.toLocal(app::kLoaderOnLine);
    // A file already in place is kept whatever it holds, and `ferramenta` is then not even looked
    // at.
    if (QFileInfo(destino).isFile())
        return true;
    if (ferramenta.isEmpty() || !QFileInfo(ferramenta).isFile())
        return false;
    // QFile::copy does not create folders, so the copy would fail without this one.
    QDir().mkpath(QFileInfo(destino).absolutePath());
    return QFile::copy(ferramenta, destino);
}

FimLoader ExecutarLoader(const Loader& loader, const QStringList& argumentos)
{
    if (loader.dispensado)
        return FimLoader::Terminou;
    QProcess processo;
    processo.setProgram(loader.programa);
    processo.setArguments(argumentos);
    processo.setWorkingDirectory(loader.pastaTrabalho);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Added to a copy of the system environment, because setProcessEnvironment replaces the whole
    // set and the tool would otherwise lose variables such as PATH.
    ambiente.insert(QStringLiteral("TARVELO_DATA"), loader.pastaDados);
    processo.setProcessEnvironment(ambiente);
    // What the tool prints is its business; its complaints reach the operator's terminal.
    processo.setStandardOutputFile(QProcess::nullDevice());
    processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo.start();
    if (!processo.waitForStarted())
        return FimLoader::NaoIniciou;
    // Also true when the tool crashed, so Terminou says only that it is no longer running.
    if (processo.waitForFinished(loader.limiteMs))
        return FimLoader::Terminou;
    processo.kill();
    // Waits for the killed process to go before `processo` is destroyed.
    processo.waitForFinished();
    return FimLoader::TempoEsgotado;
}

} // namespace tarvelo::online
