#pragma once

#include <QStringList>

namespace tarvelo::data {

class Database;

enum class StatisticsRefresh {
    Always,    // the tables' contents were just replaced or emptied in bulk
    WhenGrown, // rows were added: only tables never measured, or grown to twice their measured size,
               // from a small sample
};

// Brings PostgreSQL's planner statistics of `tables` up to date (ANALYZE,
// which runs inside the caller's transaction and sees its rows). Tables
// filled in bulk just before they are joined otherwise keep the statistics
// of an empty table, and the planner picks nested loops over the whole
// group. SQLite plans these statements by their indexes alone: nothing to do.
void refreshStatistics(Database& db, const QStringList& tables, StatisticsRefresh when);

} // namespace tarvelo::data
