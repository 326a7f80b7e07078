/*
 * Groups units into transactions bounded by time; an engaged m_transaction is what marks a slice
 * as open.
 */
#include "sliced_transaction.h"

namespace tarvelo::data {

SlicedTransaction::SlicedTransaction(Database& db, std::chrono::milliseconds slice)
    : m_db(db)
    , m_slice(slice)
{
}

void SlicedTransaction::beginUnit()
{
    if (m_transaction)
        return;
    m_transaction.emplace(m_db);
    m_began = std::chrono::steady_clock::now();
}

bool SlicedTransaction::endUnit()
{
    // With a 500 ms slice, a unit ending at 480 ms leaves it open and one ending at 510 ms
    // commits.
    if (!m_transaction || std::chrono::steady_clock::now() - m_began < m_slice)
        return false;
    commit();
    return true;
}

void SlicedTransaction::commit()
{
    if (!m_transaction)
        return;
    try {
        m_transaction->commit();
    } catch (...) {
        m_transaction.reset(); // the failed commit rolled the slice back
        throw;
    }
    m_transaction.reset();
}

} // namespace tarvelo::data
