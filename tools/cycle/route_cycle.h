#pragma once

#include "core/app/login.h"
#include "core/data/operation.h"
#include "core/online/loader_tool.h"

#include <QString>

#include <functional>
#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::cycle {

struct CycleOptions {
    bool demo = false;   // offer a fresh demo group first
    int connections = 0; // demo size (0 = the demo's default)
    int routes = 0;      // demo routes (0 = the demo's default, or 300 connections each)
    quint32 seed = 1;
    app::Operador operador{QStringLiteral("ADMIN")}; // whose critiques the log records
    QString pastaCarga; // local folders the load files and the return files go to
    QString pastaRetorno;
    // On-line collectors: routes without an agent get one, the group goes to
    // the field-movement database and each route's collector file is built by
    // the loader tool, filled by the simulated collector and imported and
    // processed by the on-line return.
    bool online = false;
    QString pastaOnLine;
    online::Loader loader;
    online::ConexaoLoader conexao;
    QString estado; // the utility's state code
    // When set, read before and after each stage (outside its time): rows
    // written to the database so far, for CycleStage::escritas.
    std::function<qint64()> contarEscritas;
};

// One stage of the cycle: what it handled and how long it took.
struct CycleStage {
    QString nome;
    qint64 linhas = 0;        // what it handled: connections, file lines, critiques, routes
    qint64 escritas = 0;      // rows it inserted, updated and deleted (with contarEscritas)
    qint64 linhasArquivo = 0; // lines of the files it wrote
    double segundos = 0;
    double segundosCpu = 0; // this process's own processor time (user and system)
};

struct CycleResult {
    data::OperationResult resultado;
    int grupo = 0;
    std::vector<CycleStage> estagios;
};

// A group's whole cycle without an operator, as the windows would run it:
// reception, load, the collectors in the field (simulated), return, the
// batch critique (what the field sent to critique that needs no operator),
// finalization of what is left, and transmission.
// Stops at the first failed stage with its message.
CycleResult ExecutarCiclo(data::Database& db, const CycleOptions& options, data::Prompter& prompter,
                          data::ProgressSink* progress = nullptr);

} // namespace tarvelo::cycle
