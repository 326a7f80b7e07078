#pragma once

#include "core/data/route_summary.h"
#include "core/exchange/group_lists.h"

#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::load {

// Groups with a route at 1 (received), by reference and group.
std::vector<exchange::OfferedGroup> GruposParaCarga(data::Database& db);
// Groups (and references) whose every route is at 2 or 6.
std::vector<exchange::OfferedGroup> GruposParaDesfazerCarga(data::Database& db);
// The group's routes at 1, by reference and route.
std::vector<data::RouteKey> RotasParaCarga(data::Database& db, int grupo);
// The group's routes at 2 (in the field), by reference and route.
std::vector<data::RouteKey> RotasCarregadas(data::Database& db, int grupo);
// The group's routes at 2 or 6, by reference and route.
std::vector<data::RouteKey> RotasParaDesfazerCarga(data::Database& db, int grupo);

} // namespace tarvelo::load
