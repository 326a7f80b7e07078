#pragma once

#include <QList>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::online {

// Groups with a route in the field or back from it (2, 3 or 4): those whose
// control flags in the movement database may still need a correction.
QList<int> GruposComIndicadores(data::Database& db);

} // namespace tarvelo::online
