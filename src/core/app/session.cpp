/*
 * Opens a session in a fixed order: data folder, connection, schema upgrade, parameters, version
 * check. Database errors on the way are turned into SessionError with words for the operator.
 * IniciarSessao adds the installation data on top of a session that has already passed these
 * steps.
 */
#include "session.h"

#include "core/data/connection_settings.h"
#include "core/data/database_error.h"
#include "core/data/private_files.h"
#include "core/data/schema/schema_installer.h"
#include "installation_data.h"
#include "messages.h"
#include "schema_version.h"

#include <QDir>
#include <QFileInfo>

namespace tarvelo::app {

namespace {
QString notInitialised(const Settings& settings)
{
    return QStringLiteral("Banco de dados não inicializado em %1.\rExecute \"tarvelo-cli init\".")
        .arg(settings.dataFolder);
}
} // namespace

Session::Session(const Settings& settings, Mode mode)
    : m_settings(settings)
    , m_paths(settings.drives)
{
    const bool sqlite = settings.connection.backend == data::Backend::Sqlite;
    // Tested before the folder is created, so OpenExisting on a mistyped path fails without
    // leaving an empty folder behind.
    if (sqlite && mode == Mode::OpenExisting &&
        !QFileInfo::exists(QDir(settings.dataFolder).filePath(QString::fromLatin1(data::kOperationsFile))))
        throw SessionError(notInitialised(settings));
    if (sqlite)
        data::createPrivateFolder(settings.dataFolder);

    try {
        m_db = std::make_unique<data::Database>(settings.connection);
    } catch (const data::DatabaseError& e) {
        throw SessionError(e.plainWords().isEmpty() ? kMsgNaoConectado : e.plainWords(), e.text());
    }

    try {
        // The step is read before upgradeSchema() runs, since afterwards neither a newer database
        // nor an uninitialised one could be refused untouched.
        const int applied = data::appliedSchemaStep(*m_db);
        if (applied > data::latestSchemaStep())
            throw SessionError(kMsgVersaoDesatualizada);
        if (applied == 0 && mode == Mode::OpenExisting)
            throw SessionError(notInitialised(settings));
        // The parameters are read after the upgrade, so that they are read from the current
        // schema.
        data::upgradeSchema(*m_db);
        m_parameters = LerParametros(*m_db);
        // The SessionErrors thrown in this block are not DatabaseErrors, so they pass the handler
        // below with their own message.
        if (!versionUsable(VerificarVersao(*m_db)))
            throw SessionError(kMsgVersaoDesatualizada);
    } catch (const data::DatabaseError& e) {
        throw SessionError(unexpectedError(QStringLiteral(" ao abrir o banco de dados."), e), e.text());
    }
}

std::unique_ptr<Session> IniciarSessao(const Settings& settings)
{
    auto session = std::make_unique<Session>(settings, Session::Mode::CreateOrUpgrade);
    try {
        // If this throws, the unique_ptr closes the session on the way out; the caller never
        // receives one with incomplete installation data.
        InstalarDadosPadrao(session->db(), settings);
    } catch (const data::DatabaseError& e) {
        throw SessionError(unexpectedError(QStringLiteral(" ao completar os dados da instalação."), e),
                           e.text());
    }
    return session;
}

} // namespace tarvelo::app
