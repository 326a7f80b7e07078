#include "postgres_connection.h"

#include "database.h"

#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>

namespace tarvelo::data {

pg_conn* postgresConnection(Database& db)
{
    if (db.backend() != Backend::Postgres)
        return nullptr;
    // The driver names the type by its struct tag.
    const QVariant handle = db.handle().driver()->handle();
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

} // namespace tarvelo::data
