#pragma once

#include "core/app/settings.h"

#include <QStringList>

namespace tarvelo::bench {

// The backend named by "--backend sqlite|postgresql" among `arguments`
// (SQLite when absent); the option is removed. Throws std::invalid_argument
// for another name.
data::Backend takeBackendOption(QStringList& arguments);

// Settings for a benchmark's session in `folder`. PostgreSQL is reached
// through the variables the tests use (TARVELO_TEST_PG_HOST, _PORT, _USER,
// _PASSWORD), in a database "tarvelo_bench" created afresh.
app::Settings benchSettings(const QString& folder, data::Backend backend);

} // namespace tarvelo::bench
