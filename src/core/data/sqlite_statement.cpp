/*
 * Runs SQL on the SQLite connection that the Qt driver already holds open, moving values between
 * QVariant and SQLite's storage classes. prepare compiles one statement; bind sets parameters,
 * exec resets the statement and takes its first step, and next hands out that row before stepping
 * further. The column readers answer only while m_onRow is set, that is after next returned true.
 * Bytes bound as blob or text stay in m_kept, where SQLite reads them in place, so a slot may
 * change only while no result is being read; values bound during one wait in m_waitingValues until
 * finish has reset the statement.
 */
#include "sqlite_statement.h"

#include "database.h"
#include "database_error.h"
#include "sql_null.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>

#include <sqlite3.h>

#include <algorithm>

namespace tarvelo::data {

namespace {

sqlite3* connectionOf(Database& db)
{
    if (db.backend() != Backend::Sqlite)
        return nullptr;
    const QVariant handle = db.handle().driver()->handle();
    // The variant stores the sqlite3* itself, so constData points to that pointer and the cast
    // needs the second level. The type name is compared first because the cast checks nothing. The
    // connection still belongs to the driver and is not closed here.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Binds `v` as the Qt driver binds it, so a row reads back the same either
// way. Text goes as UTF-8, the database's own encoding: Qt converts to it
// faster than SQLite converts from UTF-16. What SQLite reads from memory is
// kept in `kept`, which the statement holds until the position is bound
// again, so SQLite need not copy it.
int bindValue(sqlite3_stmt* statement, int position, const QVariant& v, QVariant& kept)
{
    if (isSqlNull(v))
        return sqlite3_bind_null(statement, position);
    switch (v.metaType().id()) {
    case QMetaType::QByteArray: {
        kept = v;
        // The pointer has to come from kept, not from v: with SQLITE_STATIC SQLite makes no copy,
        // and v may be gone before the statement runs.
        const auto* bytes = static_cast<const QByteArray*>(kept.constData());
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
        // 64 bits are needed for UInt as well: 4294967295 does not fit sqlite3_bind_int.
        return sqlite3_bind_int64(statement, position, v.toLongLong());
    case QMetaType::QDateTime:
        kept = v.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
        break;
    case QMetaType::QTime:
        // Five past seven, 3 seconds and 20 ms becomes 07:05:03.020; the fixed width makes text
        // order equal time order.
        kept = v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).toUtf8();
        break;
    default: // text, and whatever else the driver would bind as its text
        kept = v.toString().toUtf8();
        break;
    }
    const auto* text = static_cast<const QByteArray*>(kept.constData());
    return sqlite3_bind_text(statement, position, text->constData(), static_cast<int>(text->size()),
                             SQLITE_STATIC);
}

// The field type the driver gives a result column of this declared type.
QMetaType fieldType(const char* declared)
{
    // Lower case makes the match independent of how the schema spells the type. NUMERIC(10,2)
    // matches by its prefix and gives Double; VARCHAR(20) matches nothing and ends as QString.
    const QString type = QString::fromLatin1(declared).toLower();
    if (type == QLatin1String("integer") || type == QLatin1String("int"))
        return QMetaType(QMetaType::Int);
    if (type == QLatin1String("double") || type == QLatin1String("float") || type == QLatin1String("real") ||
        type.startsWith(QLatin1String("numeric")))
        return QMetaType(QMetaType::Double);
    if (type == QLatin1String("blob"))
        return QMetaType(QMetaType::QByteArray);
    if (type == QLatin1String("boolean") || type == QLatin1String("bool"))
        return QMetaType(QMetaType::Bool);
    return QMetaType(QMetaType::QString);
}

} // namespace

std::unique_ptr<SqliteStatement> SqliteStatement::prepare(Database& db, const QString& sql)
{
    sqlite3* connection = connectionOf(db);
    if (!connection)
        return nullptr;
    std::unique_ptr<SqliteStatement> statement(new SqliteStatement(db, connection));
    const void* rest = nullptr;
    const int code = sqlite3_prepare16_v2(connection, sql.utf16(), static_cast<int>(sql.size() * 2),
                                          &statement->m_statement, &rest);
    if (code != SQLITE_OK)
        throw statement->failure("Unable to execute statement", code);
    // As the driver, one statement at a time: a second one would be dropped unrun.
    const qsizetype used = static_cast<const ushort*>(rest) - sql.utf16();
    // used counts UTF-16 units, the units QString indexes by. For "select 1; select 2" it is 9, so
    // " select 2" is left and this throws, while blanks after the semicolon pass. On a throw the
    // unique_ptr finalizes what was compiled.
    if (!sql.mid(used).trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("Unable to execute multiple statements at a time: %1").arg(sql));
    // A name used twice has one parameter number and so one slot. The size stays fixed from here
    // on and is the upper bound bind checks positions against.
    statement->m_kept.resize(static_cast<std::size_t>(sqlite3_bind_parameter_count(statement->m_statement)));
    return statement;
}

SqliteStatement::SqliteStatement(Database& db, sqlite3* connection)
    : m_db(db)
    , m_connection(connection)
{
}

SqliteStatement::~SqliteStatement()
{
    // Finalizing null does nothing, so an object whose prepare failed can be destroyed too. The
    // connection must still be open here.
    sqlite3_finalize(m_statement);
}

// sqlite3_errmsg describes the latest call on the connection, so this has to run before another
// SQLite call; exec and next therefore build the error before they reset.
DatabaseError SqliteStatement::failure(const char* what, int code) const
{
    return m_db.error(QSqlError(QString::fromLatin1(what), QString::fromUtf8(sqlite3_errmsg(m_connection)),
                                QSqlError::StatementError, QString::number(code)));
}

void SqliteStatement::check(int code, const char* what)
{
    if (code != SQLITE_OK)
        throw failure(what, code);
}

void SqliteStatement::bind(const QString& name, const QVariant& value)
{
    // SQLite numbers parameters from 1 and returns 0 for a name the statement lacks, which is
    // passed over without error. A first parameter gives 1, goes on as position 0 and becomes 1
    // again for bindValue.
    const int position = sqlite3_bind_parameter_index(m_statement, name.toUtf8().constData());
    if (position > 0)
        bind(position - 1, value);
}

void SqliteStatement::bind(int position, const QVariant& value)
{
    // SQLite binds only between executions; the driver applied values at the
    // next exec, leaving an unfinished result readable until then.
    if (sqlite3_stmt_busy(m_statement)) {
        // The position is not checked yet; one out of range throws later, from finish.
        m_waitingValues.emplace_back(position, value);
        return;
    }
    if (position < 0 || static_cast<std::size_t>(position) >= m_kept.size())
        throw failure("Unable to bind parameters", SQLITE_RANGE);
    check(bindValue(m_statement, position + 1, value, m_kept[static_cast<std::size_t>(position)]),
          "Unable to bind parameters");
}

void SqliteStatement::clear()
{
    // Waiting values are dropped first, or finish would bind them. m_kept is emptied last, once
    // SQLite no longer points into it.
    m_waitingValues.clear();
    finish();
    sqlite3_clear_bindings(m_statement);
    std::fill(m_kept.begin(), m_kept.end(), QVariant());
}

void SqliteStatement::exec()
{
    finish();
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW) {
        // SQLite already stands on the first row, but m_onRow stays false until next is called, so
        // the column readers give nothing before that.
        m_firstRowWaiting = true;
        m_changes = 0;
        return;
    }
    if (code != SQLITE_DONE) {
        const DatabaseError error = failure("Unable to fetch row", code);
        sqlite3_reset(m_statement);
        throw error;
    }
    m_changes = sqlite3_changes(m_connection);
    sqlite3_reset(m_statement);
}

bool SqliteStatement::next()
{
    if (m_firstRowWaiting) {
        m_firstRowWaiting = false;
        m_onRow = true;
        return true;
    }
    // After the last row no further step may be made: SQLite would run the statement again from
    // its start.
    if (!m_onRow)
        return false;
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    m_onRow = false;
    if (code != SQLITE_DONE) {
        const DatabaseError error = failure("Unable to fetch row", code);
        sqlite3_reset(m_statement);
        throw error;
    }
    sqlite3_reset(m_statement);
    return false;
}

QVariant SqliteStatement::value(int column) const
{
    if (!m_onRow || column < 0 || column >= sqlite3_column_count(m_statement))
        return {};
    // The type is that of the stored value, not of the column's declaration, so it can differ from
    // row to row. Text and blobs are copied out and stay valid after the next step.
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_statement, column)),
                          sqlite3_column_bytes(m_statement, column));
    default: {
        // The text is asked for before its length, so that the bytes counted are those of the
        // UTF-8 form.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
    }
    }
}

std::optional<qint64> SqliteStatement::integer(int column) const
{
    // No conversion is tried: a stored 5.0 or the text '12' gives nullopt, just as NULL or a bad
    // column does.
    if (!m_onRow || column < 0 || column >= sqlite3_column_count(m_statement) ||
        sqlite3_column_type(m_statement, column) != SQLITE_INTEGER)
        return std::nullopt;
    return sqlite3_column_int64(m_statement, column);
}

bool SqliteStatement::isNull(int column) const
{
    return !m_onRow || column < 0 || column >= sqlite3_column_count(m_statement) ||
           sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QSqlRecord SqliteStatement::record() const
{
    QSqlRecord record;
    // Only the statement's metadata is read, so this needs no current row.
    for (int i = 0; i < sqlite3_column_count(m_statement); ++i) {
        const auto* name = static_cast<const QChar*>(sqlite3_column_name16(m_statement, i));
        // Null for an expression such as count(*), which has no declared type; fieldType needs a
        // real string.
        const char* declared = sqlite3_column_decltype(m_statement, i);
        record.append(QSqlField(QString(name).remove(QLatin1Char('"')), fieldType(declared ? declared : "")));
    }
    return record;
}

void SqliteStatement::finish()
{
    m_firstRowWaiting = false;
    m_onRow = false;
    sqlite3_reset(m_statement);
    // The reset has to come first, since bind would queue the values again on a busy statement.
    // Swapping empties the list even if a bind throws; the values after that one are then lost.
    std::vector<std::pair<int, QVariant>> waiting;
    waiting.swap(m_waitingValues);
    for (const auto& [position, value] : waiting)
        bind(position, value);
}

} // namespace tarvelo::data
