#include "transaction.h"

#include "database.h"
#include "database_error.h"

namespace tarvelo::data {

Transaction::Transaction(Database& db)
    : m_db(db)
{
    if (m_db.m_transactionDepth == 0) {
        m_db.execute(m_db.dialect().beginWrite());
        m_db.m_rollbackOnly = false;
    }
    ++m_db.m_transactionDepth;
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    --m_db.m_transactionDepth;
    if (m_db.m_transactionDepth > 0) {
        m_db.m_rollbackOnly = true;
        return;
    }
    try {
        m_db.execute(QStringLiteral("rollback"));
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
    if (m_db.m_transactionDepth > 0) {
        m_db.m_rollbackOnly = true;
        return;
    }
    m_db.execute(QStringLiteral("rollback"));
}

void Transaction::commit()
{
    if (m_done)
        return;
    m_done = true;
    --m_db.m_transactionDepth;
    if (m_db.m_transactionDepth > 0)
        return;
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
