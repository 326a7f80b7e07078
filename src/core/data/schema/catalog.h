#pragma once

#include <QString>
#include <QStringList>

namespace tarvelo::data {

class Database;

// What the database itself says about its tables, read from the backend's
// catalog rather than from the program's definitions.
bool tableExists(Database& db, const QString& schema, const QString& table);

// Column names of a table or view in their stored order, lower case.
QStringList columnNamesOf(Database& db, const QString& schema, const QString& table);

// One line per table and view of the three databases: "schema.name: col type, ...",
// sorted, lower case. Two databases with the same description have the same shape.
QStringList describeSchema(Database& db);

} // namespace tarvelo::data
