#pragma once

#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::reports {

// What the report selection windows offer: the groups with a route at
// `statusMinimo` or beyond, and such routes of one group, in order.
std::vector<int> GruposComRotasAPartirDe(data::Database& db, int statusMinimo);
std::vector<int> RotasAPartirDe(data::Database& db, int grupo, int statusMinimo);

} // namespace tarvelo::reports
