#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace tarvelo::data {

class Database;

// A route of one cycle: group, route and the cycle's reference month.
struct RouteKey {
    int grupo = 0;
    int rota = 0;
    QDate referencia;
};

struct RouteSummary {
    int group;
    int route;
    QDate reference;
    int status;      // rt_ind_leitura
    int connections; // carga rows of the route
};

// The local routes, of one group or all, by group and route.
std::vector<RouteSummary> listarRoteiros(Database& db, std::optional<int> group = std::nullopt);

// The operator's description of a route's status (from `tabelas`); nothing
// when the route does not exist or its status has no description.
std::optional<QString> DescricaoStatusRoteiro(Database& db, int group, int route);

} // namespace tarvelo::data
