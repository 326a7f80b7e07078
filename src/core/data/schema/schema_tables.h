#pragma once

#include "table_definition.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace tarvelo::data {

class Dialect;

// Tables of the operations database, by family.
std::vector<TableDefinition> installationTables();
std::vector<TableDefinition> routeTables();     // routes, connections, results and their history copies
std::vector<TableDefinition> referenceTables(); // per-group data received with each group
std::vector<TableDefinition> auditTables();     // what operators decided; no undo removes it

// Stand-in for the commercial system's exchange tables (schema `pentora`).
std::vector<TableDefinition> commercialTables();

// Stand-in for the field-movement database (schema `movimento`).
std::vector<TableDefinition> movementTables();

// The seven water-quality parameters as the sample-count columns spell them
// ("turbidez", "cloro", "coliformes_Totais", ...).
const QStringList& qualityParameters();

// "<prefix>turbidez_Amostras integer, <prefix>turbidez_Nao_Conformes integer, ..."
// over the seven water-quality parameters.
QString qualitySampleColumns(const QString& prefix);

// The kind of a column of the operations database, found by its name (column
// names carry their table's prefix, so a name belongs to one table and its
// history copy or view). Nothing for a name the schema does not declare.
std::optional<ColumnKind> kindOfColumn(const QString& column);

// Views of the operations database.
struct ViewDefinition {
    QString name;
    QString select;
};
std::vector<ViewDefinition> localViews();

} // namespace tarvelo::data
