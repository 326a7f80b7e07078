#pragma once

#include <QByteArray>
#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

struct pg_conn;
struct pg_result;

namespace tarvelo::data {

class Database;

// A prepared statement run through libpq on the Qt driver's own connection,
// so inside the session's transaction. The driver writes every bound value
// into the text of an EXECUTE, which the server parses again, and turns
// every value it reads into a variant holding a string; here values travel
// beside the statement and are read from libpq's text as they are asked
// for. It behaves as the driver does: placeholders are found as the driver
// finds them, a value is bound only where the server reads its text as it
// would read the driver's literal, and values read back are those the
// driver gives (a test compares both, type by type). Results are read whole.
class PostgresStatement {
public:
    // Null when the session is not on PostgreSQL. Throws DatabaseError when
    // the server refuses the statement.
    static std::unique_ptr<PostgresStatement> prepare(Database& db, const QString& sql);
    ~PostgresStatement();
    PostgresStatement(const PostgresStatement&) = delete;
    PostgresStatement& operator=(const PostgresStatement&) = delete;

    // By name (":name", every place it appears) or by position from 0.
    void bind(const QString& name, const QVariant& value);
    void bind(int position, const QVariant& value);
    // Ends the result and unbinds every value.
    void clear();

    // Runs the statement; throws DatabaseError. False, running nothing, when
    // it cannot run here as the driver would run it: the connection is busy
    // with another result, or a value bound has no text the server would
    // read as it reads the driver's literal. The caller then runs the
    // statement through the driver.
    bool exec();
    bool next();
    QVariant value(int column) const;
    // An integer column's value, read without the variant value() builds.
    std::optional<qint64> integer(int column) const;
    bool isNull(int column) const;
    int rowsAffected() const;
    QSqlRecord record() const;
    // Ends the current result, releasing what it holds.
    void finish();

private:
    PostgresStatement(Database& db, pg_conn* connection);
    void prepareOnServer();
    const char* text(int column) const;
    bool onRow(int column) const;

    Database& m_db;
    pg_conn* m_connection;
    QByteArray m_sql;                          // with $1, $2, ... for the placeholders
    QByteArray m_name;                         // the server's name for it, once prepared
    QHash<QString, std::vector<int>> m_byName; // ":name" -> its positions
    std::vector<QVariant> m_values;            // by position
    std::vector<unsigned> m_types;             // the server's type of each position, once prepared
    pg_result* m_result = nullptr;
    int m_row = -1;
};

} // namespace tarvelo::data
