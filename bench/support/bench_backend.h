#pragma once

#include "core/app/settings.h"
#include "core/data/operation.h"

#include <QStringList>

#include <cstdio>

namespace tarvelo::bench {

// A run without an operator: every question answered yes, messages on stdout.
class QuietPrompter : public data::Prompter {
public:
    void show(Box, const QString& message) override { std::printf("  message: %s\n", qPrintable(message)); }
    bool confirm(const QString&) override { return true; }
    int choose(const QString&, const QStringList&) override { return 0; }
};

// The backend named by "--backend sqlite|postgresql" among `arguments`
// (SQLite when absent); the option is removed. Throws std::invalid_argument
// for another name.
data::Backend takeBackendOption(QStringList& arguments);

// Settings for a benchmark's session in `folder`. PostgreSQL is reached
// through the variables the tests use (TARVELO_TEST_PG_HOST, _PORT, _USER,
// _PASSWORD), in a database "tarvelo_bench" created afresh.
app::Settings benchSettings(const QString& folder, data::Backend backend);

} // namespace tarvelo::bench
