#pragma once

namespace tarvelo::data {

class Database;

// Scoped transaction: begins on construction, rolls back on destruction
// unless commit() was called. Guards nest: the outermost one begins and ends
// the database transaction, an inner one is a savepoint, so what an inner
// guard rolls back is undone at once while the outer work stays. An inner
// guard left without commit or rollback (an error swallowed on the way out)
// makes the outer commit fail, so half an operation can never be committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws DatabaseError when the commit fails or an inner guard failed.
    void commit();
    // Undoes this guard's work now, so the caller can record something in a
    // transaction of its own before it returns.
    void rollback();

private:
    Database& m_db;
    int m_level; // 0 for the outermost guard, else its savepoint's depth
    bool m_done = false;
};

} // namespace tarvelo::data
