#pragma once

#include "core/data/connection_settings.h"

#include <QString>

namespace tarvelo::testserver {

// The PostgreSQL server the tests and benchmarks reach, from the variables
// scripts/start-test-postgres.sh prints (TARVELO_TEST_PG_HOST, _PORT, _USER,
// _PASSWORD), connected to `database`.
data::ConnectionSettings postgresServer(const QString& database);

} // namespace tarvelo::testserver
