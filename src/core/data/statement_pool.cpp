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

// An idle statement of the text, else a new one.
template <typename Statement, typename Prepare>
std::unique_ptr<Statement> takeIdle(IdleStatements<Statement>& idle, const QString& sql, Prepare prepare)
{
    const auto found = idle.find(sql);
    if (found == idle.end() || found->second.empty())
        return prepare();
    std::unique_ptr<Statement> statement = std::move(found->second.back());
    found->second.pop_back();
    return statement;
}

// Keeps a statement for the next use of its text, as it was prepared.
template <typename Statement>
void keepIdle(IdleStatements<Statement>& idle, const QString& sql, std::unique_ptr<Statement>&& statement)
{
    statement->clear();
    if (idle.size() >= static_cast<std::size_t>(kMaxTexts) && !idle.contains(sql))
        idle.clear();
    idle[sql].push_back(std::move(statement));
}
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
    return takeIdle(m_idleSqlite, sql, [&] { return SqliteStatement::prepare(m_db, sql); });
}

void StatementPool::giveBack(const QString& sql, std::unique_ptr<SqliteStatement>&& statement)
{
    keepIdle(m_idleSqlite, sql, std::move(statement));
}

std::unique_ptr<PostgresStatement> StatementPool::takePostgres(const QString& sql)
{
    return takeIdle(m_idlePostgres, sql, [&] { return PostgresStatement::prepare(m_db, sql); });
}

void StatementPool::giveBack(const QString& sql, std::unique_ptr<PostgresStatement>&& statement)
{
    keepIdle(m_idlePostgres, sql, std::move(statement));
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
