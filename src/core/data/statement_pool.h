#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarvelo::data {

class Database;
class PostgresStatement;
class SqliteStatement;

// A statement's result columns by name (lower case), learnt from its first
// result and shared by every later use of the same text.
struct ColumnIndex {
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    bool learnt = false;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> byName;
};

// Statements of one kind kept for reuse, by their text.
template <typename Statement>
using IdleStatements = std::unordered_map<QString, std::vector<std::unique_ptr<Statement>>>;

// Prepared statements kept for reuse by their text, so a statement run once
// per connection or per route is prepared once per session. On PostgreSQL
// each prepare and each release is a round trip to the server; on SQLite a
// parse. Neither backend needs the pool cleared when the schema changes: both
// prepare again by themselves.
class StatementPool {
public:
    explicit StatementPool(Database& db);
    ~StatementPool();
    StatementPool(const StatementPool&) = delete;
    StatementPool& operator=(const StatementPool&) = delete;

    // A statement prepared for `sql`; throws DatabaseError.
    QSqlQuery take(const QString& sql);
    // Hands a statement back after use, every parameter set null again (so
    // its next user finds it as fresh); its result is released here.
    void giveBack(const QString& sql, QSqlQuery&& query);
    // The same on SQLite, through SQLite's own interface.
    std::unique_ptr<SqliteStatement> takeSqlite(const QString& sql);
    void giveBack(const QString& sql, std::unique_ptr<SqliteStatement>&& statement);
    // The same on PostgreSQL, through libpq.
    std::unique_ptr<PostgresStatement> takePostgres(const QString& sql);
    void giveBack(const QString& sql, std::unique_ptr<PostgresStatement>&& statement);
    // The column index of the statements with text `sql`.
    std::shared_ptr<ColumnIndex> columns(const QString& sql);

private:
    Database& m_db;
    QHash<QString, std::vector<QSqlQuery>> m_idle;
    IdleStatements<SqliteStatement> m_idleSqlite;
    IdleStatements<PostgresStatement> m_idlePostgres;
    QHash<QString, std::shared_ptr<ColumnIndex>> m_columns;
};

} // namespace tarvelo::data
