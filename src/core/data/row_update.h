#pragma once

#include "named_value.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarvelo::data {

class Database;
class SqlQuery;

// Updates one row at a time from values that name their columns. A statement
// is prepared for each list of names (in its order) and reused.
class RowUpdate {
public:
    // `key` is the row's condition with one ? per key value, as "a = ? and b = ?".
    RowUpdate(Database& db, const QString& table, const QString& key);
    ~RowUpdate();
    RowUpdate(const RowUpdate&) = delete;
    RowUpdate& operator=(const RowUpdate&) = delete;

    void run(const std::vector<NamedValue>& values, const std::vector<QVariant>& key);

private:
    Database& m_db;
    QString m_table;
    QString m_key;
    std::map<std::string, std::unique_ptr<SqlQuery>> m_queries; // by "name,name,..."
};

// The names of `values` in order; throws when they differ from `columns`
// (which, when empty, takes them).
void checkColumns(QStringList& columns, const std::vector<NamedValue>& values, const QString& table);

} // namespace tarvelo::data
