#pragma once

struct pg_conn;

namespace tarvelo::data {

class Database;

// The libpq connection under the session's Qt driver, for the paths that
// run on it directly (statements, COPY); null when the session is not on
// PostgreSQL.
pg_conn* postgresConnection(Database& db);

} // namespace tarvelo::data
