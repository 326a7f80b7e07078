#pragma once

#include "named_value.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tarvelo::data {

class Database;
class SqlQuery;

// Updates one row at a time from values that name their columns. The
// statement is prepared from the names of the first call and reused, so every
// call must name the same columns in the same order.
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
    QStringList m_columns;
    std::unique_ptr<SqlQuery> m_query;
};

// The names of `values` in order; throws when they differ from `columns`
// (which, when empty, takes them).
void checkColumns(QStringList& columns, const std::vector<NamedValue>& values, const QString& table);

} // namespace tarvelo::data
