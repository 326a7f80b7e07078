/*
 * Copies a query's rows and column descriptions into plain memory, where they can be read without
 * the query. Both overloads feed one template, which stores values in column order; that shared
 * order lets a name found in `fields` lead to its cell.
 */
#include "row_snapshot.h"

#include "sql_query.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvelo::data {

int RowSnapshot::fieldIndex(const QString& name) const
{
    // When a join yields the same name twice, the first column wins.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

QVariant RowSnapshot::value(std::size_t row, const QString& field) const
{
    const int i = fieldIndex(field);
    // An unknown column and a row past the end both give an invalid QVariant, so a misspelt name
    // raises no error.
    if (i < 0 || row >= rows.size())
        return {};
    return rows[row][static_cast<std::size_t>(i)];
}

namespace {

template <typename Query> RowSnapshot copiar(Query& query, const QSqlRecord& record)
{
    RowSnapshot snapshot;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField f = record.field(i);
        snapshot.fields.push_back(
            {f.name(), f.metaType(), f.length(), f.requiredStatus() == QSqlField::Required});
    }
    // Copying starts at the row after the query's current position, so rows the caller already
    // stepped over are not included.
    while (query.next()) {
        std::vector<QVariant> row;
        row.reserve(snapshot.fields.size());
        for (int i = 0; i < record.count(); ++i)
            row.push_back(query.value(i));
        snapshot.rows.push_back(std::move(row));
    }
    return snapshot;
}

} // namespace

RowSnapshot CopiarParaMemoria(QSqlQuery& query)
{
    return copiar(query, query.record());
}

RowSnapshot CopiarParaMemoria(SqlQuery& query)
{
    return copiar(query, query.record());
}

} // namespace tarvelo::data
