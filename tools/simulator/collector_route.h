#pragma once

#include "load_file_route.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

namespace tarvelo::simulator {

// A route as its collector's database file gives it: what the collector
// takes from a load file, read from the file's ACQ_ tables instead.
struct CollectorRoute {
    int seqRoteiro = 0;
    QString codReferencia; // "yyyy.MM"
    LoadedRoute rota;
    // TRV_MOVIMENTO's columns the collector copies from its load, per connection.
    QHash<int, QVariantMap> cargaDaLigacao;
};

// What a load file says but the ACQ_ tables keep in other words, and how it
// is read back:
// - an occurrence's access and calculation codes come from `ind_leitura`
//   (P, N, S: access 1, 2, 3) and `ind_consumo` (1, 10, 9, 0: calculation 2,
//   7, 8, 6), then follow the load file's rule; an access or calculation
//   outside those the on-line load names reads as the nearest of them;
// - a connection reads through its set (virtual) when it is a member of an
//   apportioned set (consumer type 2) or the parent of a summed one (types
//   other than 1, 2 and 9), as the reception decides;
// - its nature (water, sewer or both) follows its taxes' situations, so a
//   connection without dwelling units, which has no tax rows, has none;
// - a set's parent of type 2 or 9 and a member of a set of type 3 or 8 carry
//   no second copies or debt notices, as in a load file, though the on-line
//   load writes them.
// Throws std::runtime_error when the file holds no route or is unreadable.
CollectorRoute readCollectorRoute(const QSqlDatabase& collector);

} // namespace tarvelo::simulator
