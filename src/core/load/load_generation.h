#pragma once

#include "core/data/operation.h"

#include <QString>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::load {

// Writes one route's load file and moves the route from 1 to 2, in one
// transaction: a route whose file cannot be written stays at 1 and its file
// is removed. `arquivo` is the local path of the file.
data::OperationResult GerarRota(data::Database& db, int grupo, int rota, const QString& arquivo,
                                bool apenasColeta, data::ProgressSink* progress = nullptr);

// Puts a loaded route (2, or 6 left by an older program) back to 1.
data::OperationResult DesfazerRota(data::Database& db, int grupo, int rota);

// What the load of a whole group did; `segundaMensagem` is the line the
// window shows after a route's failure ("Tentar Novamente.").
struct GroupLoadResult {
    data::OperationResult resultado;
    QString segundaMensagem;
    int rotas = 0;      // routes loaded
    QStringList avisos; // what went wrong that did not stop the run (the on-line load's undo)
};

struct GroupLoadRequest {
    int grupo = 0;
    QString pastaCarga;  // local load folder
    QString scriptCopia; // local path of the site's copy script, started when it exists
    bool apenasColeta = false;
};

// The load window's processing: refuses a group with a route above 350
// connections or a set split over routes, creates the load folder, then
// loads every route at 1 in reference and route order. When a route fails,
// the routes loaded before it in this run go back to 1 with their files
// deleted, and the later ones are left alone. After the last route the
// copy script, when the site has one, is started.
GroupLoadResult GerarCargaGrupo(data::Database& db, const GroupLoadRequest& request,
                                data::ProgressSink* total = nullptr, data::ProgressSink* rota = nullptr);

// The undo-load window's processing: the group's on-line load is removed
// (a failure there is reported and the undo goes on), then every route at 2
// or 6 goes back to 1.
GroupLoadResult DesfazerCargaGrupo(data::Database& db, int grupo, data::ProgressSink* total = nullptr);

} // namespace tarvelo::load
