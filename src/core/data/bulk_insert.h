#pragma once

#include "named_value.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace tarvelo::data {

class Database;
class SqliteStatement;

// Inserts many rows into one table: through COPY on PostgreSQL (multi-row
// INSERT statements where COPY cannot take the values), so a large load costs
// one round trip per few hundred rows rather than per row; through SQLite's
// own interface on SQLite.
// Rows are buffered; call finish() before the transaction commits (the
// destructor does not write, so an exception never leaves a half batch).
// Date values are passed as dateToSql()/dateTimeToSql() give them.
class BulkInsert {
public:
    BulkInsert(Database& db, const QString& table, const QStringList& columns);
    // The columns are those of the first named row added.
    BulkInsert(Database& db, const QString& table);
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    // Appends one row: exactly one value per column, in column order.
    void add(std::vector<QVariant> row);
    // Appends one row of named values; every row names the same columns in the same order.
    void add(const std::vector<NamedValue>& row);
    void finish();
    qint64 rowsWritten() const { return m_written; }

private:
    void setColumns(const QStringList& columns);
    QString statementFor(int rows) const;
    void write(std::size_t rows);
    // The pending rows in one INSERT: a lone row, or rows COPY cannot take.
    void insertStatement(std::size_t rows);

    Database& m_db;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement = 1;
    std::vector<std::vector<QVariant>> m_pending;
    std::unique_ptr<SqliteStatement> m_sqlite; // one row's insert through SQLite's own interface, on SQLite
    qint64 m_written = 0;
};

} // namespace tarvelo::data
