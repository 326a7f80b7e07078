/*
 * Inserts rows through one prepared statement on the very connection the Qt driver holds, so they
 * join whatever transaction is open there. prepare fetches that connection, builds an insert with
 * one "?" per column and compiles it; insert then binds a row, steps once and resets the statement
 * for the next. A null from prepare means the raw connection is not to be had, and the caller must
 * write its rows another way.
 */
#include "sqlite_insert.h"

#include "database.h"
#include "database_error.h"
#include "sql_null.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

namespace tarvelo::data {

namespace {

sqlite3* connectionOf(Database& db)
{
    if (db.backend() != Backend::Sqlite)
        return nullptr;
    const QVariant handle = db.handle().driver()->handle();
    // The handle arrives as a QVariant, and the cast below reads its bytes as a sqlite3 pointer,
    // so the type name has to match first.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

int bindText(sqlite3_stmt* statement, int position, const QString& text)
{
    // SQLite wants the length in bytes, two per UTF-16 unit: 10 characters give 20.
    // SQLITE_TRANSIENT makes it take a copy, since the callers pass temporaries that are gone
    // before the step.
    return sqlite3_bind_text16(statement, position, text.utf16(), static_cast<int>(text.size() * 2),
                               SQLITE_TRANSIENT);
}

// The value as the Qt driver binds it, so a row reads back the same either way.
int bindValue(sqlite3_stmt* statement, int position, const QVariant& v)
{
    if (isSqlNull(v))
        return sqlite3_bind_null(statement, position);
    switch (v.metaType().id()) {
    case QMetaType::QByteArray: {
        const auto* bytes = static_cast<const QByteArray*>(v.constData());
        // SQLITE_STATIC spares the copy but needs the bytes to outlive the step. They do, as they
        // belong to the row that insert() holds by reference until it returns.
        return sqlite3_bind_blob(statement, position, bytes->constData(), static_cast<int>(bytes->size()),
                                 SQLITE_STATIC);
    }
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, position, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, position, v.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, position, v.toLongLong());
    case QMetaType::QString: {
        const auto* text = static_cast<const QString*>(v.constData());
        return sqlite3_bind_text16(statement, position, text->utf16(), static_cast<int>(text->size() * 2),
                                   SQLITE_STATIC);
    }
    case QMetaType::QDateTime:
        // ISO form with a "T" and milliseconds, not the 'YYYY-MM-DD HH:MM:SS' of dateTimeToSql; a
        // caller who wants that form converts the value beforehand.
        return bindText(statement, position, v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return bindText(statement, position, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    default:
        return bindText(statement, position, v.toString());
    }
}

} // namespace

std::unique_ptr<SqliteInsert> SqliteInsert::prepare(Database& db, const QString& table,
                                                    const QStringList& columns)
{
    sqlite3* connection = connectionOf(db);
    if (!connection)
        return nullptr;
    // Created before the statement is compiled, so that failure() can be used on it and its
    // destructor cleans up if the throw below is taken.
    std::unique_ptr<SqliteInsert> insert(new SqliteInsert(db, connection));
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QByteArray sql = QStringLiteral("insert into %1 (%2) values (%3)")
                               .arg(table, columns.join(QStringLiteral(", ")), marks.join(QLatin1Char(',')))
                               .toUtf8();
    if (sqlite3_prepare_v2(connection, sql.constData(), static_cast<int>(sql.size()), &insert->m_statement,
                           nullptr) != SQLITE_OK)
        throw insert->failure("Unable to prepare statement");
    return insert;
}

SqliteInsert::SqliteInsert(Database& db, sqlite3* connection)
    : m_db(db)
    , m_connection(connection)
{
}

SqliteInsert::~SqliteInsert()
{
    // Does nothing on a null statement, which is the case after a failed prepare.
    sqlite3_finalize(m_statement);
}

DatabaseError SqliteInsert::failure(const char* what) const
{
    return m_db.error(QSqlError(QString::fromLatin1(what), QString::fromUtf8(sqlite3_errmsg(m_connection)),
                                QSqlError::StatementError,
                                QString::number(sqlite3_extended_errcode(m_connection))));
}

void SqliteInsert::insert(const std::vector<QVariant>& row)
{
    // SQLite counts parameters from 1, so row[0] goes to position 1. A reset keeps the bindings,
    // so each row must carry a value for every column, or a missing one would repeat the previous
    // row's.
    for (std::size_t c = 0; c < row.size(); ++c)
        if (bindValue(m_statement, static_cast<int>(c) + 1, row[c]) != SQLITE_OK) {
            sqlite3_reset(m_statement);
            throw failure("Unable to bind parameters");
        }
    // An insert without a returning clause yields no rows, so one step ends in SQLITE_DONE; any
    // other code, a broken constraint for example, means the row was refused.
    if (sqlite3_step(m_statement) != SQLITE_DONE) {
        // Built before the reset, because failure() reads the connection's latest error and the
        // reset is another call on that connection.
        const DatabaseError error = failure("Unable to execute statement");
        sqlite3_reset(m_statement);
        throw error;
    }
    sqlite3_reset(m_statement);
}

} // namespace tarvelo::data
