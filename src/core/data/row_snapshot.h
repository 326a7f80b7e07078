#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <vector>

class QSqlQuery;

namespace tarvelo::data {

class SqlQuery;

struct SnapshotField {
    QString name;
    QMetaType type;
    int length = -1;
    bool required = false;
};

// An in-memory copy of a query's result: the field definitions in order and
// every row's values by position. Windows list from it after the query is gone.
struct RowSnapshot {
    std::vector<SnapshotField> fields;
    std::vector<std::vector<QVariant>> rows;

    int fieldIndex(const QString& name) const; // case-insensitive; -1 when absent
    QVariant value(std::size_t row, const QString& field) const;
};

// Copies the rows of an executed query from its current position to its end;
// the query is left after its last row. An empty result still carries the
// field definitions.
RowSnapshot CopiarParaMemoria(QSqlQuery& query);
RowSnapshot CopiarParaMemoria(SqlQuery& query);

} // namespace tarvelo::data
