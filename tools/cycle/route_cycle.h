#pragma once

#include "core/app/login.h"
#include "core/data/operation.h"

#include <QString>

#include <vector>

namespace tarvelo::app {
class Session;
}

namespace tarvelo::cycle {

struct CycleOptions {
    bool demo = false;   // offer a fresh demo group first
    int connections = 0; // demo size (0 = the demo's default)
    int routes = 0;      // demo routes (0 = the demo's default, or 300 connections each)
    quint32 seed = 1;
    app::Operador operador{QStringLiteral("ADMIN")}; // whose critiques the log records
};

// One stage of the cycle: what it handled and how long it took.
struct CycleStage {
    QString nome;
    qint64 linhas = 0;
    double segundos = 0;
};

struct CycleResult {
    data::OperationResult resultado;
    int grupo = 0;
    std::vector<CycleStage> estagios;
};

// A group's whole cycle without an operator, as the windows would run it:
// reception, load, the collectors in the field (simulated), return, critique
// of what the field sent to critique (the reading confirmed when it counts as
// read, else estimated by the field's occurrence or the group's first
// estimating occurrence), finalization of what is left, and transmission.
// Stops at the first failed stage with its message.
CycleResult ExecutarCiclo(app::Session& session, const CycleOptions& options, data::Prompter& prompter,
                          data::ProgressSink* progress = nullptr);

} // namespace tarvelo::cycle
