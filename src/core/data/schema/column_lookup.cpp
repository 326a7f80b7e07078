/*
 * Finds a column's kind by its name alone, ignoring case, in a map built on the first call from
 * four table families; when a name is defined twice, the definition inserted last decides.
 */
#include "schema_tables.h"

#include <QHash>

namespace tarvelo::data {

std::optional<ColumnKind> kindOfColumn(const QString& column)
{
    static const QHash<QString, ColumnKind> kinds = [] {
        QHash<QString, ColumnKind> map;
        for (const auto& family : {installationTables(), routeTables(), referenceTables(), auditTables()})
            for (const TableDefinition& table : family)
                for (const ColumnDefinition& c : table.columns)
                    map.insert(c.name.toLower(), c.kind);
        return map;
    }();
    const auto it = kinds.constFind(column.toLower());
    if (it == kinds.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace tarvelo::data
