#pragma once

#include "demo_plan.h"

namespace tarvelo::data {
class Database;
}

namespace tarvelo::demo {

// Open debts with their bills, services, credits and second copies. Only
// connections that get a bill of their own receive any; the first ones that
// can take them show the cases every group must have (a debt of more than six
// bills, a negative service, negative and positive credits, second copies
// complete and with gaps).
void planAccounts(DemoPlan& plan);

void writeDebts(data::Database& db, const DemoPlan& plan);        // IDA_DEBITOS
void writeDebtItems(data::Database& db, const DemoPlan& plan);    // IDA_DEBITOS_ITENS
void writeServices(data::Database& db, const DemoPlan& plan);     // IDA_SERVICOS
void writeCredits(data::Database& db, const DemoPlan& plan);      // IDA_CREDITOS
void writeSecondCopies(data::Database& db, const DemoPlan& plan); // IDA_SEGUNDAS_VIAS

} // namespace tarvelo::demo
