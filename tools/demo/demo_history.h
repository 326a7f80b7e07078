#pragma once

#include "demo_plan.h"

namespace tarvelo::data {
class Database;
}

namespace tarvelo::demo {

// Gives every connection its consumption: a base by economy, months of
// readings that only go up (a stopped meter repeats its reading), mostly
// normal readings with some estimated or zeroed months, and its average.
// A set's parent meter measures the whole set plus some loss. Meters marked
// near capacity end just below the turn-over of their register.
void planConsumption(DemoPlan& plan);

void writeHistory(data::Database& db, const DemoPlan& plan); // IDA_HISTORICOS_CONSUMO

} // namespace tarvelo::demo
