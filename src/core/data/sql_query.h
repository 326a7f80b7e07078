#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace tarvelo::data {

class Database;
class PostgresStatement;
class SqliteStatement;
struct ColumnIndex;

// A prepared statement with named parameters that reports failures as
// DatabaseError. Outside values always travel as bound parameters. On SQLite
// it runs through SQLite's own interface (SqliteStatement), on PostgreSQL
// through libpq (PostgresStatement), or through the Qt driver where that
// cannot run it as the driver would (a streamed read, a value bound in a
// form of the driver's own).
class SqlQuery {
public:
    SqlQuery(Database& db, const QString& sql);
    ~SqlQuery();
    SqlQuery(const SqlQuery&) = delete;
    SqlQuery& operator=(const SqlQuery&) = delete;

    SqlQuery& bind(const QString& placeholder, const QVariant& value);
    SqlQuery& bind(const QString& placeholder, int value) { return bind(placeholder, QVariant(value)); }
    SqlQuery& bind(const QString& placeholder, double value) { return bind(placeholder, QVariant(value)); }
    SqlQuery& bind(const QString& placeholder, const QString& value)
    {
        return bind(placeholder, QVariant(value));
    }
    SqlQuery& bind(const QString& placeholder, const char* value)
    {
        return bind(placeholder, QString::fromUtf8(value));
    }
    SqlQuery& bind(const QString& placeholder, const QDate& value);
    SqlQuery& bind(const QString& placeholder, const QDateTime& value);
    // A "?" by its position, from 0, as given (dates included).
    SqlQuery& bind(int position, const QVariant& value);

    // Reads the rows as they come instead of whole (before exec). On
    // PostgreSQL the session then runs no other statement until the rows are
    // read: for one large read at a time.
    SqlQuery& streamRows();

    // Runs the statement with the values bound so far.
    SqlQuery& exec();

    bool next();

    // The index of a result column by its name, as the statement names it
    // (lower case: PostgreSQL folds names). Reading by name, a statement's
    // columns can be added or reordered without shifting what is read.
    // Throws std::logic_error for a name the statement does not have.
    int column(const char* name) const;

    QVariant value(int column) const;
    bool isNull(int column) const;
    int toInt(int column) const;
    qint64 toInt64(int column) const;
    double toDouble(int column) const;
    QString toText(int column) const { return value(column).toString(); }
    QDateTime toDateTime(int column) const;
    QDate toDate(int column) const;

    // The same by column name.
    QVariant value(const char* name) const { return value(column(name)); }
    bool isNull(const char* name) const { return isNull(column(name)); }
    int toInt(const char* name) const { return toInt(column(name)); }
    qint64 toInt64(const char* name) const { return toInt64(column(name)); }
    double toDouble(const char* name) const { return toDouble(column(name)); }
    QString toText(const char* name) const { return toText(column(name)); }
    QDateTime toDateTime(const char* name) const { return toDateTime(column(name)); }
    QDate toDate(const char* name) const { return toDate(column(name)); }
    std::optional<qint64> toOptionalInt64(const char* name) const
    {
        const int c = column(name);
        return isNull(c) ? std::nullopt : std::optional<qint64>(toInt64(c));
    }
    int rowsAffected() const;
    // The result's columns (after exec).
    QSqlRecord record() const;
    // Ends the current result before the statement is done with: an
    // unfinished read keeps SQLite's read snapshot.
    void finish();
    const QString& sql() const { return m_sql; }

    // Runs and returns the first column of the first row (null when none).
    QVariant scalar();

private:
    // An integer as the backend holds it, read without a QVariant.
    std::optional<qint64> nativeInteger(int column) const;
    // Goes on through the Qt driver, with the values bound so far.
    void useDriver();

    Database& m_db;
    QString m_sql;
    std::unique_ptr<SqliteStatement> m_sqlite;     // on SQLite
    std::unique_ptr<PostgresStatement> m_postgres; // on PostgreSQL
    std::optional<QSqlQuery> m_query;              // on PostgreSQL, through the driver
    QStringList m_boundNames; // set null again before the statement goes back to the pool
    // What was bound to m_postgres, for the driver should it take over.
    QHash<QString, QVariant> m_boundByName;
    QHash<int, QVariant> m_boundByPosition;
    // Building a result's record costs as much as reading its row, so the
    // names are learnt once per statement text, not once per use.
    std::shared_ptr<ColumnIndex> m_columns;
};

} // namespace tarvelo::data
