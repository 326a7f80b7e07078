#pragma once

#include "demo_plan.h"

namespace tarvelo::data {
class Database;
}

namespace tarvelo::demo {

// Lays out the group's routes: streets, buildings, stand-alone connections
// and sets (a parent followed by its children, consecutive in one route),
// with their categories, economies, meters and flags. The first connections
// and sets of the group cover every category, nature, meter size and set
// type, so even a small group shows the whole variety.
void planConnections(DemoPlan& plan, int connectionCount);

void writeStreets(data::Database& db, const DemoPlan& plan);     // IDA_LOGRADOUROS
void writeConnections(data::Database& db, const DemoPlan& plan); // IDA_LIGACOES

} // namespace tarvelo::demo
