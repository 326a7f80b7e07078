#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>

#include <vector>

namespace tarvelo::data {

class Database;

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

private:
    Database& m_db;
    QHash<QString, std::vector<QSqlQuery>> m_idle;
};

} // namespace tarvelo::data
