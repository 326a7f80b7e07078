#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace tarvelo::loader {

// Rows into one table, many rows per statement: rows cross between the
// movement database and a collector file, which no one connection reaches
// when the movement database is on a server. Dates go as text
// 'YYYY-MM-DD HH:MM:SS', which both the collector's SQLite file and
// PostgreSQL take.
class RowBatch {
public:
    RowBatch(const QSqlDatabase& db, const QString& table, const QStringList& columns);
    RowBatch(const RowBatch&) = delete;
    RowBatch& operator=(const RowBatch&) = delete;
    ~RowBatch();

    // Values in column order.
    void add(QVariantList values);
    // Values by column name; a name the table was not opened with throws
    // (LoaderError), a column the row does not name stays null.
    void add(const QVariantMap& row);
    // Writes what is pending; throws LoaderError.
    void finish();

    qint64 rows() const { return m_rows; }

private:
    void flush(int rows);

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement;
    QVariantList m_pending;
    std::unique_ptr<QSqlQuery> m_full; // prepared once for a whole batch
    qint64 m_rows = 0;
};

} // namespace tarvelo::loader
