#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tarvelo::data {

class Database;
class DatabaseError;

// A statement run through SQLite's own interface on the session's
// connection, so inside its transaction. Through the Qt driver every
// execution rebuilt the result's field list and every column of every row
// became a variant before it was asked for, which cost more than SQLite's own
// work on short statements and wide rows. It behaves as the driver does:
// values are bound and read back as the driver binds and reads them, and the
// first row is fetched by exec.
class SqliteStatement {
public:
    // Null when the database is not SQLite. Throws DatabaseError when SQLite
    // refuses the statement.
    static std::unique_ptr<SqliteStatement> prepare(Database& db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // By name (":name", every place it appears) or by position from 0; a
    // value stays bound until bound again or cleared.
    void bind(const QString& name, const QVariant& value);
    void bind(int position, const QVariant& value);
    // Ends the result and unbinds every value, as the statement was prepared.
    void clear();

    // Runs the statement; throws DatabaseError.
    void exec();
    // Throws DatabaseError when SQLite fails in the middle of the rows.
    bool next();
    QVariant value(int column) const;
    // The value of a column SQLite holds as an integer, read without the
    // QVariant value() builds: most of what a billing row holds.
    std::optional<qint64> integer(int column) const;
    bool isNull(int column) const;
    int rowsAffected() const { return m_changes; }
    QSqlRecord record() const;
    // Ends the current result, releasing what it holds.
    void finish();

private:
    SqliteStatement(Database& db, sqlite3* connection);
    DatabaseError failure(const char* what, int code) const;
    void check(int code, const char* what);

    Database& m_db;
    sqlite3* m_connection;
    sqlite3_stmt* m_statement = nullptr;
    bool m_firstRowWaiting = false;
    bool m_onRow = false;
    int m_changes = 0;
    std::vector<QVariant> m_kept;                          // by position: the values SQLite reads in place
    std::vector<std::pair<int, QVariant>> m_waitingValues; // bound while a result was being read
};

} // namespace tarvelo::data
