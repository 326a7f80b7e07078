/*
 * Lets a test look into a collector's SQLite file and start the loader against the same databases
 * the test uses. The reader opens its connection on construction and each query runs on it, so
 * results come from the file as it stands at that moment. The two free functions turn a
 * TestEnvironment into the command line and the process environment of the loader.
 */
#pragma once

// Reading a collector's database file in tests, and the loader's arguments
// for the movement database of the backend under test.

#include "loader/loader_sql.h"
#include "support/test_database.h"

#include <QProcessEnvironment>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace tarvelo::test {

class CollectorFileReader {
public:
    explicit CollectorFileReader(const QString& path)
        : m_connection(QStringLiteral("QSQLITE"), "test-reader")
    {
        loader::openSqliteFile(m_connection, path, true);
    }

    QSqlDatabase db() const { return m_connection.db(); }

    qint64 count(const QString& table, const QString& condition = {}) const
    {
        // The condition is SQL text without the word where; left empty, the whole table is
        // counted. A result of -1 means the query gave no row, which keeps it apart from a count
        // of 0.
        QSqlQuery q = loader::runSql(
            db(), QStringLiteral("select count(*) from %1%2")
                      .arg(table, condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition));
        return q.next() ? q.value(0).toLongLong() : -1;
    }

    QVariant value(const QString& sql) const
    {
        QSqlQuery q = loader::runSql(db(), sql);
        return q.next() ? q.value(0) : QVariant();
    }

    // Every row of a table as "column=value|..." lines, in a fixed order.
    QStringList rows(const QString& table, const QString& order) const
    {
        QStringList lines;
        QSqlQuery q = loader::runSql(db(), QStringLiteral("select * from %1 order by %2").arg(table, order));
        while (q.next()) {
            // Blobs are written in hexadecimal, bytes 01 and FF as "01ff", since reading them as
            // text could make different contents look equal.
            const QSqlRecord record = q.record();
            QStringList fields;
            for (int i = 0; i < record.count(); ++i)
                fields << record.fieldName(i) + QLatin1Char('=') +
                              (q.value(i).typeId() == QMetaType::QByteArray
                                   ? QString::fromLatin1(q.value(i).toByteArray().toHex())
                                   : q.value(i).toString());
            lines << fields.join(QLatin1Char('|'));
        }
        return lines;
    }

private:
    loader::SqlConnection m_connection;
};

// /server: .. /cliente:Pentora reaching the movement database under test.
inline QStringList movementArguments(const TestEnvironment& environment, const QString& password = {})
{
    // With SQLite the server, database and user stay empty, but the password is still passed on.
    if (backendUnderTest() == data::Backend::Sqlite)
        return {QStringLiteral("/server:"), QStringLiteral("/database:"), QStringLiteral("/username:"),
                QStringLiteral("/password:") + password, QStringLiteral("/cliente:Pentora")};
    const data::ConnectionSettings pg = environment.settings().connection;
    // Host and port share one argument, as in /server:localhost,5432. An empty password means the
    // configured one, so a test passes its own only to replace it.
    return {QStringLiteral("/server:%1,%2").arg(pg.host).arg(pg.port),
            QStringLiteral("/database:") + pg.databaseName, QStringLiteral("/username:") + pg.user,
            QStringLiteral("/password:") + (password.isEmpty() ? pg.password : password),
            QStringLiteral("/cliente:Pentora")};
}

// The office hands its data folder on to the tool.
inline QProcessEnvironment loaderEnvironment(const TestEnvironment& environment)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // Inserting replaces a TARVELO_DATA inherited from the system, so the loader works in the
    // test's folder.
    e.insert(QStringLiteral("TARVELO_DATA"), environment.dataFolder());
    return e;
}

} // namespace tarvelo::test
