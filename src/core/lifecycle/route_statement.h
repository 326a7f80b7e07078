#pragma once

#include <QString>
#include <QVariantMap>

namespace tarvelo::data {

class Database;

// Runs one statement over one route of a group: `:g` and `:r` are bound to
// the route (a statement may leave either out), and any further `values`.
// Returns the rows it affected; throws DatabaseError.
int runOnRoute(Database& db, const QString& sql, int group, int route, const QVariantMap& values = {});

} // namespace tarvelo::data
