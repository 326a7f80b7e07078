#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tarvelo::data {

class Database;
class DatabaseError;

// A single-row insert into a SQLite table through SQLite's own interface,
// prepared once and run for every row, inside the session's transaction.
// Through the Qt driver each value was bound by a generated name and each
// "?" of a multi-row statement looked up by a linear scan, which cost more
// than the writing. Values are stored as the Qt driver would store them.
class SqliteInsert {
public:
    // Null when the database is not SQLite. Throws DatabaseError when SQLite
    // refuses the statement.
    static std::unique_ptr<SqliteInsert> prepare(Database& db, const QString& table,
                                                 const QStringList& columns);
    ~SqliteInsert();
    SqliteInsert(const SqliteInsert&) = delete;
    SqliteInsert& operator=(const SqliteInsert&) = delete;

    // Throws DatabaseError when SQLite refuses the row.
    void insert(const std::vector<QVariant>& row);

private:
    SqliteInsert(Database& db, sqlite3* connection);
    DatabaseError failure(const char* what) const;

    Database& m_db;
    sqlite3* m_connection;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace tarvelo::data
