#include "database.h"

#include "database_error.h"
#include "private_files.h"
#include "statement_pool.h"

#include <QAtomicInt>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

#include <ctime>
#include <mutex>

namespace tarvelo::data {

namespace {

// The PostgreSQL driver turns every timestamp it reads into local time, and
// with TZ unset the C library checks /etc/localtime again for each one (a
// file lookup per date read). Naming that same file once keeps the zone
// loaded; the zone itself is unchanged.
void keepTimeZoneLoaded()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!qEnvironmentVariableIsSet("TZ")) {
            qputenv("TZ", ":/etc/localtime");
            tzset();
        }
    });
}

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("tarvelo-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

Database::Database(const ConnectionSettings& settings)
    : m_settings(settings)
    , m_dialect(settings.backend)
    , m_connectionName(nextConnectionName())
    , m_statements(std::make_unique<StatementPool>(*this))
{
    try {
        if (settings.backend == Backend::Sqlite)
            openSqlite();
        else
            openPostgres();
    } catch (...) {
        QSqlDatabase::removeDatabase(m_connectionName);
        throw;
    }
}

Database::~Database()
{
    m_statements.reset(); // its statements belong to the connection
    {
        QSqlDatabase db = handle();
        if (db.isOpen()) {
            if (m_transactionDepth > 0)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

void Database::execute(const QString& sql)
{
    QSqlQuery query(handle());
    if (!query.exec(sql))
        throw error(query.lastError());
}

DatabaseError Database::error(const QSqlError& failure) const
{
    return DatabaseError(failure, backend(),
                         backend() == Backend::Sqlite ? m_settings.dataFolder : QString());
}

void Database::openSqlite()
{
    const QDir folder(m_settings.dataFolder);
    if (!folder.exists())
        throw DatabaseError(QStringLiteral("Pasta de dados inexistente: %1").arg(m_settings.dataFolder));

    for (const char* file : {kOperationsFile, kCommercialFile, kMovementFile})
        createPrivateFile(
            folder.filePath(QString::fromLatin1(file))); // SQLite gives its journals the same mode

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(folder.filePath(QString::fromLatin1(kOperationsFile)));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_settings.lockTimeoutMs));
    if (!db.open())
        throw error(db.lastError());

    const struct {
        const char* file;
        const char* schema;
    } attached[] = {{kCommercialFile, kCommercialSchema}, {kMovementFile, kMovementSchema}};
    for (const auto& a : attached) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("attach database :file as %1").arg(QString::fromLatin1(a.schema)));
        q.bindValue(QStringLiteral(":file"), folder.filePath(QString::fromLatin1(a.file)));
        if (!q.exec())
            throw error(q.lastError());
    }
    for (const char* schema : {"main", kCommercialSchema, kMovementSchema}) {
        // A rollback journal, not WAL: only with rollback journals does SQLite
        // commit a transaction that spans the three files as one (through its
        // super-journal), so a process killed in mid-commit cannot leave them
        // out of step. Full syncs make that hold through a power cut too.
        const QString name = QString::fromLatin1(schema);
        QSqlQuery mode(db);
        if (!mode.exec(QStringLiteral("pragma %1.journal_mode = delete").arg(name)))
            throw error(mode.lastError());
        if (!mode.next() ||
            mode.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
            throw DatabaseError(
                DatabaseError::Kind::Busy, m_settings.dataFolder,
                QStringLiteral("journal_mode of %1 stays %2").arg(name, mode.value(0).toString()));
        execute(QStringLiteral("pragma %1.synchronous = full").arg(name));
    }
    // 16 MB of pages for the operations file instead of SQLite's 2 MB: in a
    // group of 300,000 connections a route's reads touch more pages than
    // 2 MB hold, and each page missed is read again from the system's cache
    // (a route's load read three thousand of them).
    execute(QStringLiteral("pragma main.cache_size = -16384"));
}

void Database::openPostgres()
{
    keepTimeZoneLoaded();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    db.setHostName(m_settings.host);
    db.setPort(m_settings.port);
    db.setDatabaseName(m_settings.databaseName);
    db.setUserName(m_settings.user);
    db.setPassword(m_settings.password);
    if (!db.open())
        throw error(db.lastError());
    execute(QStringLiteral("set client_min_messages to warning"));
    // Wait for another workstation's lock no longer than SQLite would.
    execute(QStringLiteral("set lock_timeout = %1").arg(m_settings.lockTimeoutMs));
}

} // namespace tarvelo::data
