#pragma once

#include "core/data/connection_settings.h"
#include "core/data/schema/table_definition.h"

#include <QSqlDatabase>
#include <QString>

#include <vector>

namespace tarvelo::loader {

// A collector's database file is an SQLite file holding the field-movement
// database's tables under their own names and columns: the route's load-side
// rows (ACQ_*) for the collector to work from, and the result tables (TRV_*)
// it fills in the field.
std::vector<data::TableDefinition> collectorTables();

// The tables a collector fills; TRV_PARAMETRO is a parameter the load hands
// over, not a result.
bool isResultTable(const data::TableDefinition& table);

// Creates every table, with its indexes, in an empty file.
void createCollectorTables(const QSqlDatabase& collector);

// Which rows of a movement table belong to one route's collector file: a
// condition over :roteiro (the route key), :referencia ("yyyy.MM") and
// :grupo, to follow `where`; empty for a table of codes, which travels whole.
// The route's connections are those of its ACQ_MOVIMENTO rows for the
// month: every per-connection table is cleared at each on-line load, so the
// rows of those connections belong to that load whatever their own month
// column says (history occurrences, second copies and debts carry older ones).
// Written for the movement database's backend. Throws LoaderError for a
// table without a rule.
QString routeRowsCondition(const QString& table, data::Backend backend);

} // namespace tarvelo::loader
