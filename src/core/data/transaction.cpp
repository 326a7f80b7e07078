#include "transaction.h"

#include "database.h"
#include "database_error.h"

namespace tarvelo::data {

namespace {
QString savepoint(int level)
{
    return QStringLiteral("tarvelo_%1").arg(level);
}
} // namespace

Transaction::Transaction(Database& db)
    : m_db(db)
    , m_level(db.m_transactionDepth)
{
    if (m_level == 0) {
        m_db.execute(m_db.dialect().beginWrite());
        m_db.m_rollbackOnly = false;
    } else {
        m_db.execute(QStringLiteral("savepoint ") + savepoint(m_level));
    }
    ++m_db.m_transactionDepth;
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    // Left without commit or rollback: an error is on its way out, maybe
    // swallowed by a caller; the outer work must not commit either.
    if (m_level > 0)
        m_db.m_rollbackOnly = true;
    try {
        rollback();
    } catch (const DatabaseError&) {
        // The connection is gone or the server already ended the
        // transaction; nothing is left to undo.
    }
}

void Transaction::rollback()
{
    if (m_done)
        return;
    m_done = true;
    --m_db.m_transactionDepth;
    if (m_level == 0) {
        m_db.execute(QStringLiteral("rollback"));
        return;
    }
    m_db.execute(QStringLiteral("rollback to savepoint ") + savepoint(m_level));
    m_db.execute(QStringLiteral("release savepoint ") + savepoint(m_level));
}

void Transaction::commit()
{
    if (m_done)
        return;
    m_done = true;
    --m_db.m_transactionDepth;
    if (m_level > 0) {
        m_db.execute(QStringLiteral("release savepoint ") + savepoint(m_level));
        return;
    }
    if (m_db.m_rollbackOnly) {
        m_db.execute(QStringLiteral("rollback"));
        throw DatabaseError(QStringLiteral("Transação desfeita: uma etapa interna falhou."));
    }
    try {
        m_db.execute(QStringLiteral("commit"));
    } catch (...) {
        try {
            m_db.execute(QStringLiteral("rollback"));
        } catch (const DatabaseError&) {
        }
        throw;
    }
}

} // namespace tarvelo::data
