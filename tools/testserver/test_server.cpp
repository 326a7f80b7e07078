/*
 * Builds the connection settings of the PostgreSQL test server from environment variables, with a
 * local default where a variable is unset or empty. The caller chooses only the database name.
 */
#include "test_server.h"

namespace tarvelo::testserver {

namespace {

QString env(const char* name, const char* fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

} // namespace

data::ConnectionSettings postgresServer(const QString& database)
{
    data::ConnectionSettings s;
    s.backend = data::Backend::Postgres;
    s.host = env("TARVELO_TEST_PG_HOST", "localhost");
    // Text that is not a number gives port 0, not the default.
    s.port = env("TARVELO_TEST_PG_PORT", "5432").toInt();
    s.user = env("TARVELO_TEST_PG_USER", "tarvelo_test");
    s.password = env("TARVELO_TEST_PG_PASSWORD", "");
    s.databaseName = database;
    return s;
}

} // namespace tarvelo::testserver
