#pragma once

#include "field_simulator.h"

#include <QDate>
#include <QString>

namespace tarvelo::simulator {

// Plays an on-line collector over the route of a collector's database file
// built by the loader tool: reads the route from its ACQ_ tables and fills
// its result tables (TRV_*), earlier results replaced. The decisions are
// those of the return file's simulator (playFieldWork), written through the
// same mapping the office reads the movement database with, so one route and
// seed give the office the same results whichever way they come back. Beside
// them it notes every connection of the load (TRV_MATRICULAS_CARGA) and
// takes a small JPEG photo at some of the connections with an occurrence
// (TRV_MOVIMENTO_FOTO), drawn apart so the photos change no other decision.
// With `returnedFile` the file is copied there and the copy filled, the
// built file left as it was. Throws std::runtime_error.
FieldSimSummary simulateCollectorFile(const QString& collectorFile, const QString& returnedFile = {},
                                      const FieldSimOptions& options = {});

// The same over the on-line folders: the route's file built in
// Carga\<yyyy.MM>\Grupo_GGG\R_RRR\Base\Tarvelo.sdf comes back filled as
// Retorno\<yyyy.MM>\Grupo_GGG\R_RRR\Tarvelo-GGG-RRR-<yyyy.MM>.sdf, where the
// office's on-line return looks for it.
FieldSimSummary simulateOnlineRoute(const QString& onlineFolder, int grupo, int rota, const QDate& referencia,
                                    const FieldSimOptions& options = {});

} // namespace tarvelo::simulator
