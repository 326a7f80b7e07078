/*
 * Connects to the movement database and guards the one transaction made on it. A server in the
 * arguments leads straight to PostgreSQL; without one, the data folder's settings choose between
 * PostgreSQL and an SQLite file. Callers attach further files first, then begin, run their
 * statements through `db()` and commit; whatever is still open when the link goes is rolled back.
 */
#include "movement_link.h"

#include "core/app/settings.h"
#include "core/data/connection_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

namespace tarvelo::loader {

namespace {

QString officeFolder(const QProcessEnvironment& environment)
{
    const QString folder = environment.value(QStringLiteral("TARVELO_DATA"));
    if (folder.isEmpty())
        throw LoaderError(QStringLiteral("no /server: and no data folder in TARVELO_DATA"));
    return folder;
}

// Without a /server: the tool reaches the movement database as the office
// does, through its data folder's settings, so no password has to be copied
// into the installation parameters.
data::ConnectionSettings officeConnection(const QString& folder)
{
    try {
        return app::Settings::load(folder).connection;
    } catch (const app::SettingsError& e) {
        throw LoaderError(e.message());
    }
}

QString movementFile(const QString& folder)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(data::kMovementFile));
    // Attaching a missing file would create an empty movement database.
    if (!QFileInfo(path).isFile())
        throw LoaderError(QStringLiteral("no movement database %1").arg(QDir::toNativeSeparators(path)));
    return path;
}

} // namespace

MovementLink::MovementLink(const LoaderArguments& arguments, const QProcessEnvironment& environment)
{
    data::ConnectionSettings server;
    server.backend = data::Backend::Postgres;
    server.host = arguments.server;
    server.port = arguments.port;
    server.databaseName = arguments.database;
    server.user = arguments.username;
    server.password = arguments.password;
    QString folder;
    if (arguments.server.isEmpty()) {
        folder = officeFolder(environment);
        server = officeConnection(folder);
    }
    m_sqlite = server.backend == data::Backend::Sqlite;
    if (m_sqlite) {
        m_file = movementFile(folder);
        m_connection = std::make_unique<SqlConnection>(QStringLiteral("QSQLITE"), "movement");
        // The main database is an empty one in memory, and the movement file is attached beside it
        // under the schema name, so `movimento.<table>` resolves as it does on PostgreSQL.
        openSqliteFile(*m_connection, QStringLiteral(":memory:"));
        attach(m_file, QLatin1String(data::kMovementSchema));
        return;
    }
    m_connection = std::make_unique<SqlConnection>(QStringLiteral("QPSQL"), "movement");
    QSqlDatabase pg = db();
    pg.setHostName(server.host);
    pg.setPort(server.port);
    pg.setDatabaseName(server.databaseName);
    pg.setUserName(server.user);
    pg.setPassword(server.password);
    if (!pg.open()) {
        // The driver's text names the server and the user, never the password.
        throw LoaderError(
            QStringLiteral("cannot reach the movement database %1 on %2: %3")
                .arg(server.databaseName, server.host, pg.lastError().databaseText().simplified()));
    }
    // PostgreSQL reads a bare number here as milliseconds, so 30000 waits 30 seconds, as long as
    // SQLite's busy timeout.
    runSql(pg, QStringLiteral("set lock_timeout = %1").arg(kLockWaitMs));
}

MovementLink::~MovementLink()
{
    // Runs before `m_connection` is destroyed, and the query ends with this block, so none is left
    // when the connection is removed. A plain `exec` is used because `runSql` throws, which a
    // destructor must not do.
    if (m_open) {
        QSqlQuery rollback(db());
        rollback.exec(QStringLiteral("rollback"));
    }
}

void MovementLink::attach(const QString& path, const QString& schema)
{
    // A schema name cannot be bound as a value, so it enters the text as it is and must be a plain
    // identifier.
    runSql(db(), QStringLiteral("attach database :path as %1").arg(schema),
           {{QStringLiteral(":path"), path}});
}

void MovementLink::begin()
{
    runSql(db(), m_sqlite ? QStringLiteral("begin immediate") : QStringLiteral("begin"));
    m_open = true;
}

void MovementLink::commit()
{
    // The flag falls only after the commit succeeds; when it throws, the destructor still rolls
    // back.
    runSql(db(), QStringLiteral("commit"));
    m_open = false;
}

QString MovementLink::forUpdate() const
{
    // SQLite has no such clause; `begin immediate` already keeps other writers out.
    return m_sqlite ? QString() : QStringLiteral(" for update");
}

} // namespace tarvelo::loader
