#pragma once

#include "demo_plan.h"

namespace tarvelo::data {
class Database;
}

namespace tarvelo::demo {

// The group's own row and the reference data sent with it.
void writeGroupRow(data::Database& db, const DemoPlan& plan);      // IDA_GRUPOS: the open offer
void writeTariffs(data::Database& db, const DemoPlan& plan);       // IDA_TARIFAS: two versions per category
void writeTaxes(data::Database& db, const DemoPlan& plan);         // IDA_IMPOSTOS
void writeDiscounts(data::Database& db, const DemoPlan& plan);     // IDA_CLASSIFICACAO_IMOVEIS
void writeOccurrences(data::Database& db, const DemoPlan& plan);   // IDA_OCORRENCIAS
void writeAgents(data::Database& db, const DemoPlan& plan);        // IDA_AGENTES: more agents than routes
void writeMessages(data::Database& db, const DemoPlan& plan);      // IDA_MENSAGENS: two start dates
void writeWaterQuality(data::Database& db, const DemoPlan& plan);  // IDA_QUALIDADE_AGUA: two analyses
void writeConsumerRoles(data::Database& db, const DemoPlan& plan); // IDA_IDENT_CONSUMIDOR

} // namespace tarvelo::demo
