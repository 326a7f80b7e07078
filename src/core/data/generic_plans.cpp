#include "generic_plans.h"

#include "database.h"

namespace tarvelo::data {

GenericPlans::GenericPlans(Database& db)
{
    if (db.backend() != Backend::Postgres)
        return;
    try {
        db.execute(QStringLiteral("set plan_cache_mode = force_generic_plan"));
        m_db = &db;
    } catch (const DatabaseError&) {
        // Plans only change how fast the batch runs; a session that cannot
        // take the setting fails the batch's own first statement, where its
        // caller reports it.
    }
}

GenericPlans::~GenericPlans()
{
    if (!m_db)
        return;
    try {
        m_db->execute(QStringLiteral("reset plan_cache_mode"));
    } catch (const DatabaseError&) {
        // Only inside a failed transaction: the session then keeps the
        // setting, which changes how fast statements run, not what they do.
    }
}

} // namespace tarvelo::data
