#pragma once

namespace tarvelo::data {

class Database;

// While it lives, PostgreSQL plans each prepared statement once for any
// values, instead of again at every execution. For a batch that runs the
// same statements route after route, their values only naming the group,
// the route or a status: planning the route's joins took longer than
// running them. Set for the session, and reset when the guard goes, so
// create it before the batch's transaction (its rollback would undo the
// setting made inside it). Never throws. Nothing on SQLite, whose
// statements keep their plan.
class GenericPlans {
public:
    explicit GenericPlans(Database& db);
    ~GenericPlans();
    GenericPlans(const GenericPlans&) = delete;
    GenericPlans& operator=(const GenericPlans&) = delete;

private:
    Database* m_db = nullptr; // while set
};

} // namespace tarvelo::data
