#pragma once

#include "connection_settings.h"
#include "database_error.h"
#include "dialect.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace tarvelo::data {

class StatementPool;

// One open session on the three logical databases. On SQLite the
// operations file is opened and the commercial and movement files are
// attached as `pentora` and `movimento`; on PostgreSQL the same names are
// schemas of one database. Not copyable: it owns a named Qt connection.
class Database {
public:
    // Opens the session; throws DatabaseError when the server or files
    // cannot be reached.
    explicit Database(const ConnectionSettings& settings);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QSqlDatabase handle() const { return QSqlDatabase::database(m_connectionName, false); }
    const QString& connectionName() const { return m_connectionName; }
    const Dialect& dialect() const { return m_dialect; }
    Backend backend() const { return m_settings.backend; }
    const ConnectionSettings& settings() const { return m_settings; }

    // Runs one statement without parameters (DDL, pragmas); throws DatabaseError.
    void execute(const QString& sql);

    // The error to throw for a failed statement of this session: its kind
    // recognised, the data folder named (SQLite only).
    DatabaseError error(const QSqlError& failure) const;

    // The session's prepared statements, reused by SqlQuery.
    StatementPool& statements() { return *m_statements; }

    // Transaction bookkeeping for the Transaction guard.
    int transactionDepth() const { return m_transactionDepth; }

private:
    friend class Transaction;

    void openSqlite();
    void openPostgres();

    ConnectionSettings m_settings;
    Dialect m_dialect;
    QString m_connectionName;
    int m_transactionDepth = 0;
    bool m_rollbackOnly = false;
    std::unique_ptr<StatementPool> m_statements;
};

} // namespace tarvelo::data
