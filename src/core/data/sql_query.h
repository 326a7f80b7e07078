#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace tarvelo::data {

class Database;

// A prepared statement with named parameters that reports failures as
// DatabaseError. Outside values always travel as bound parameters.
class SqlQuery {
public:
    SqlQuery(Database& db, const QString& sql);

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

    // Reads the rows as they come instead of whole (before exec). On
    // PostgreSQL the session then runs no other statement until the rows are
    // read: for one large read at a time.
    SqlQuery& streamRows()
    {
        m_query.setForwardOnly(true);
        return *this;
    }

    // Runs the statement with the values bound so far.
    SqlQuery& exec();

    bool next() { return m_query.next(); }
    QVariant value(int column) const { return m_query.value(column); }
    bool isNull(int column) const { return m_query.isNull(column); }
    int toInt(int column) const { return m_query.value(column).toInt(); }
    qint64 toInt64(int column) const { return m_query.value(column).toLongLong(); }
    double toDouble(int column) const { return m_query.value(column).toDouble(); }
    QString toText(int column) const { return m_query.value(column).toString(); }
    QDateTime toDateTime(int column) const;
    QDate toDate(int column) const;
    int rowsAffected() const { return m_query.numRowsAffected(); }
    QSqlQuery& raw() { return m_query; }

    // Runs and returns the first column of the first row (null when none).
    QVariant scalar();

private:
    Database& m_db;
    QSqlQuery m_query;
};

} // namespace tarvelo::data
