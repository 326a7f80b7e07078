#pragma once

namespace tarvelo::data {

class Database;

// Scoped transaction: begins on construction, rolls back on destruction
// unless commit() was called. Guards nest: only the outermost one talks to
// the database, and an inner guard left without commit makes the outer
// commit fail, so a swallowed error can never commit half an operation.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws DatabaseError when the commit fails or an inner guard failed.
    void commit();
    // Undoes the work now, so the caller can record something in a
    // transaction of its own before it returns.
    void rollback();

private:
    Database& m_db;
    bool m_done = false;
};

} // namespace tarvelo::data
