#pragma once

#include "load_file_route.h"

#include "core/return/return_records.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace tarvelo::simulator {

struct FieldSimOptions {
    quint32 seed = 1;
    int maleta = 0; // collector number; 0 = 100 + the route
};

// What the simulated field work produced.
struct FieldSimSummary {
    int ligacoes = 0;      // connections in the load
    int ausentes = 0;      // connections the collector never reached
    int normais = 0;       // read, occurrence 71, bill calculated in the field
    int pelaMedia = 0;     // estimated by the average under an occurrence
    int peloMinimo = 0;    // estimated by the minimum under an occurrence
    int critica = 0;       // sent to critique (copies code 3)
    int escritorio = 0;    // left for the office to calculate (calculated flag 'N')
    int semCalculo = 0;    // of the read ones, those whose bill is not calculated at all
    int segundasVias = 0;  // second copies issued
    int avisos = 0;        // debt notices delivered
    int alteracoes = 0;    // "B" records of known connections
    int novasLigacoes = 0; // "B" records of connections found in the field
    qint64 linhas = 0;     // lines of the return file (none for a collector's database file)
    int fotos = 0;         // photos taken, in a collector's database file only
};

// What the collector brings back from a route, before it is written down.
struct FieldWorkResults {
    QDateTime descarga;                   // when the collector is unloaded
    QList<retorno::RegistroA> resultados; // one per connection visited, in route order
    QList<retorno::RegistroB> alteracoes; // cadastral changes; connections found in the field last
};

// Every decision the collector makes over a route, drawn from the seed. Both
// ways back from the field, the return file and the collector's database
// file, are written from it, so one route and seed give the office the same
// results either way.
FieldWorkResults playFieldWork(const LoadedRoute& route, const FieldSimOptions& options,
                               FieldSimSummary& summary);

// Plays a handheld collector over one route: reads its load file and writes
// the return file it would bring back, with normal readings, estimated ones,
// connections sent to critique or left for the office, a few connections
// missing, cadastral changes (new connections included), second copies and
// debt notices, every line closed by its check digit and the totals record
// counting them. The same load file and seed give the same bytes.
// Throws std::runtime_error when the load file is unreadable or broken, or
// the return file cannot be written.
FieldSimSummary simulateFieldWork(const QString& loadFile, const QString& returnFile,
                                  const FieldSimOptions& options = {});

// The same for a route's files under their collector names: its load file in
// loadFolder, its return file written into returnFolder.
FieldSimSummary simulateRoute(const QString& loadFolder, const QString& returnFolder, int grupo, int rota,
                              const FieldSimOptions& options = {});

} // namespace tarvelo::simulator
