#include "statement_pool.h"

#include "database.h"
#include "postgres_statement.h"
#include "sqlite_statement.h"

#include <QSqlError>

namespace tarvelo::data {

namespace {
// Statements whose text carries values would otherwise fill the pool for
// good; past this many texts it starts again.
constexpr qsizetype kMaxTexts = 512;
} // namespace

StatementPool::StatementPool(Database& db)
    : m_db(db)
{
}

StatementPool::~StatementPool() = default;

QSqlQuery StatementPool::take(const QString& sql)
{
    // PostgreSQL's driver streams a forward-only result and drops it when the
    // session runs another statement, so there results are read whole and
    // queries may nest; SQLite steps its statements independently anyway.
    const bool forwardOnly = m_db.backend() == Backend::Sqlite;
    const auto idle = m_idle.find(sql);
    if (idle != m_idle.end() && !idle->empty()) {
        QSqlQuery query = std::move(idle->back());
        idle->pop_back();
        query.setForwardOnly(forwardOnly);
        return query;
    }
    QSqlQuery query(m_db.handle());
    query.setForwardOnly(forwardOnly);
    if (!query.prepare(sql))
        throw m_db.error(query.lastError());
    return query;
}

void StatementPool::giveBack(const QString& sql, QSqlQuery&& query)
{
    query.finish();
    if (m_idle.size() >= kMaxTexts && !m_idle.contains(sql))
        m_idle.clear();
    m_idle[sql].push_back(std::move(query));
}

std::unique_ptr<SqliteStatement> StatementPool::takeSqlite(const QString& sql)
{
    const auto idle = m_idleSqlite.find(sql);
    if (idle != m_idleSqlite.end() && !idle->second.empty()) {
        std::unique_ptr<SqliteStatement> statement = std::move(idle->second.back());
        idle->second.pop_back();
        return statement;
    }
    return SqliteStatement::prepare(m_db, sql);
}

void StatementPool::giveBack(const QString& sql, std::unique_ptr<SqliteStatement>&& statement)
{
    statement->clear();
    if (m_idleSqlite.size() >= static_cast<std::size_t>(kMaxTexts) && !m_idleSqlite.contains(sql))
        m_idleSqlite.clear();
    m_idleSqlite[sql].push_back(std::move(statement));
}

std::unique_ptr<PostgresStatement> StatementPool::takePostgres(const QString& sql)
{
    const auto idle = m_idlePostgres.find(sql);
    if (idle != m_idlePostgres.end() && !idle->second.empty()) {
        std::unique_ptr<PostgresStatement> statement = std::move(idle->second.back());
        idle->second.pop_back();
        return statement;
    }
    return PostgresStatement::prepare(m_db, sql);
}

void StatementPool::giveBack(const QString& sql, std::unique_ptr<PostgresStatement>&& statement)
{
    statement->clear();
    if (m_idlePostgres.size() >= static_cast<std::size_t>(kMaxTexts) && !m_idlePostgres.contains(sql))
        m_idlePostgres.clear();
    m_idlePostgres[sql].push_back(std::move(statement));
}

std::shared_ptr<ColumnIndex> StatementPool::columns(const QString& sql)
{
    if (m_columns.size() >= kMaxTexts && !m_columns.contains(sql))
        m_columns.clear();
    std::shared_ptr<ColumnIndex>& index = m_columns[sql];
    if (!index)
        index = std::make_shared<ColumnIndex>();
    return index;
}

} // namespace tarvelo::data
