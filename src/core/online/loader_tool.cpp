#include "loader_tool.h"

#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/sql_query.h"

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
        return ConexaoLoader{q.toText(0).trimmed(), q.toText(1).trimmed(), q.toText(2).trimmed(),
                             q.toText(3)};
    } catch (const data::DatabaseError&) {
        return std::nullopt;
    }
}

QStringList ArgumentosConexao(const ConexaoLoader& conexao)
{
    return {QStringLiteral("/server:") + conexao.servidor, QStringLiteral("/database:") + conexao.banco,
            QStringLiteral("/username:") + conexao.usuario, QStringLiteral("/password:") + conexao.senha,
            QStringLiteral("/cliente:Pentora")};
}

FimLoader ExecutarLoader(const Loader& loader, const QStringList& argumentos)
{
    QProcess processo;
    processo.setProgram(loader.programa);
    processo.setArguments(argumentos);
    processo.setWorkingDirectory(loader.pastaTrabalho);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("TARVELO_DATA"), loader.pastaDados);
    processo.setProcessEnvironment(ambiente);
    // What the tool prints is its business; its complaints reach the operator's terminal.
    processo.setStandardOutputFile(QProcess::nullDevice());
    processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo.start();
    if (!processo.waitForStarted())
        return FimLoader::NaoIniciou;
    if (processo.waitForFinished(loader.limiteMs))
        return FimLoader::Terminou;
    processo.kill();
    processo.waitForFinished();
    return FimLoader::TempoEsgotado;
}

} // namespace tarvelo::online
