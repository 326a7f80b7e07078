#include "database.h"

#include "database_error.h"

#include <QAtomicInt>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace tarvelo::data {

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("tarvelo-%1").arg(counter.fetchAndAddRelaxed(1));
}

// How long a writer waits for another workstation's transaction to finish.
constexpr int kBusyTimeoutMs = 30000;

} // namespace

Database::Database(const ConnectionSettings& settings)
    : m_settings(settings)
    , m_dialect(settings.backend)
    , m_connectionName(nextConnectionName())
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
        throw DatabaseError(query.lastError().text());
}

void Database::openSqlite()
{
    const QDir folder(m_settings.dataFolder);
    if (!folder.exists())
        throw DatabaseError(QStringLiteral("Pasta de dados inexistente: %1").arg(m_settings.dataFolder));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(folder.filePath(QString::fromLatin1(kOperationsFile)));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open())
        throw DatabaseError(db.lastError().text());

    const struct {
        const char* file;
        const char* schema;
    } attached[] = {{kCommercialFile, kCommercialSchema}, {kMovementFile, kMovementSchema}};
    for (const auto& a : attached) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("attach database :file as %1").arg(QString::fromLatin1(a.schema)));
        q.bindValue(QStringLiteral(":file"), folder.filePath(QString::fromLatin1(a.file)));
        if (!q.exec())
            throw DatabaseError(q.lastError().text());
    }
    for (const char* schema : {"main", kCommercialSchema, kMovementSchema}) {
        // WAL lets readers on other workstations go on while one writes.
        execute(QStringLiteral("pragma %1.journal_mode = wal").arg(QString::fromLatin1(schema)));
        execute(QStringLiteral("pragma %1.synchronous = normal").arg(QString::fromLatin1(schema)));
    }
}

void Database::openPostgres()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    db.setHostName(m_settings.host);
    db.setPort(m_settings.port);
    db.setDatabaseName(m_settings.databaseName);
    db.setUserName(m_settings.user);
    db.setPassword(m_settings.password);
    if (!db.open())
        throw DatabaseError(db.lastError().text());
    execute(QStringLiteral("set client_min_messages to warning"));
}

} // namespace tarvelo::data
