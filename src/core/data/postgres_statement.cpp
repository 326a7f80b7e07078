/*
 * Carries one SQL statement from its text to typed column values through libpq calls on the
 * session's connection. Preparing rewrites the placeholders to $1, $2, ... and asks the server for
 * each parameter's type; binding only stores variants by position, and exec() turns them into text
 * chosen by those types. next() then moves the current row, from which the column readers take
 * their values. One PGresult is held at a time and released through finish(), so pointers into it
 * die there. A busy connection puts preparation off to exec(), so the types may still be unknown
 * while values are bound.
 */
#include "postgres_statement.h"

#include "database.h"
#include "database_error.h"
#include "postgres_connection.h"
#include "postgres_text.h"
#include "sql_null.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlField>

#include <libpq-fe.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tarvelo::data {

namespace {

// The types of pg_type the driver tells apart.
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kRegproc = 24,
    kText = 25,
    kOid = 26,
    kXid = 28,
    kCid = 29,
    kFloat4 = 700,
    kFloat8 = 701,
    kAbstime = 702,
    kReltime = 703,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kTimeTz = 1266,
    kBit = 1560,
    kVarbit = 1562,
    kNumeric = 1700,
};

// The variant type the driver reads a column of this type as.
QMetaType typeOf(Oid type)
{
    switch (type) {
    case kBool:
        return QMetaType(QMetaType::Bool);
    case kInt8:
        return QMetaType(QMetaType::LongLong);
    case kInt2:
    case kInt4:
    case kOid:
    case kRegproc:
    case kXid:
    case kCid:
        return QMetaType(QMetaType::Int);
    case kNumeric:
    case kFloat4:
    case kFloat8:
        return QMetaType(QMetaType::Double);
    case kAbstime:
    case kReltime:
    case kDate:
        return QMetaType(QMetaType::QDate);
    case kTime:
    case kTimeTz:
        return QMetaType(QMetaType::QTime);
    case kTimestamp:
    case kTimestampTz:
        return QMetaType(QMetaType::QDateTime);
    case kBytea:
        return QMetaType(QMetaType::QByteArray);
    default:
        return QMetaType(QMetaType::QString);
    }
}

// Only ASCII letters, digits and the underscore belong to a name, so any other character ends it.
bool isIdentifierCharacter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

// The character that opens a quote is also the one that closes it, so the other two kinds are
// plain text inside it.
bool opensQuote(QChar c)
{
    return c == u'\'' || c == u'"' || c == u'`';
}

// The statement as the driver sends it: each ":name" (not after a colon,
// outside quotes) becomes a "?", then each "?" outside quotes "$1", "$2", ...
// Each place a name appears is a position of its own, as the driver binds it.
QString numberedPlaceholders(const QString& sql, QHash<QString, std::vector<int>>& byName)
{
    QString positional;
    // Null while outside quotes, otherwise the character that ends the quote being copied.
    QChar closing;
    int named = 0;
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql.at(i);
        if (!closing.isNull()) {
            // A doubled quote, as in 'it''s', closes here and opens again at the next character,
            // so the text after it still counts as quoted.
            if (c == closing)
                closing = QChar();
            positional += c;
            ++i;
        } else if (c == u':' && (i == 0 || sql.at(i - 1) != u':') && i + 1 < sql.size() &&
                   isIdentifierCharacter(sql.at(i + 1))) {
            // The character after the colon is already known to belong to the name. A cast such as
            // "::date" never gets here: its first colon is followed by a colon, its second
            // preceded by one.
            qsizetype end = i + 2;
            while (end < sql.size() && isIdentifierCharacter(sql.at(end)))
                ++end;
            // The key keeps its colon. "a = :x or b = :x or c = :y" gives ":x" positions 0 and 1
            // and ":y" position 2, and the text becomes "a = $1 or b = $2 or c = $3".
            byName[sql.mid(i, end - i)].push_back(named++);
            positional += u'?';
            i = end;
        } else {
            if (opensQuote(c))
                closing = c;
            positional += c;
            ++i;
        }
    }
    QString numbered;
    int position = 0;
    // The second pass reads the rewritten text from its start, so it tracks quotes afresh; a "?"
    // inside a literal stays as it is.
    closing = QChar();
    for (const QChar c : positional) {
        if (!closing.isNull()) {
            if (c == closing)
                closing = QChar();
            numbered += c;
        } else if (c == u'?') {
            // The server counts parameters from 1, while the positions in byName and bind() count
            // from 0.
            numbered += u'$' + QString::number(++position);
        } else {
            if (opensQuote(c))
                closing = c;
            numbered += c;
        }
    }
    return numbered;
}

// Oid and the other system identifiers are left out, so parameterText() gives no text for a number
// bound to one of them.
bool isInteger(Oid type)
{
    return type == kInt2 || type == kInt4 || type == kInt8;
}

bool isNumber(Oid type)
{
    return isInteger(type) || type == kNumeric || type == kFloat4 || type == kFloat8;
}

bool isText(Oid type)
{
    return type == kText || type == kVarchar || type == kBpchar;
}

// The text the server reads, at a parameter of type `type`, as it reads the
// literal the driver writes for `value`; nothing where the two could differ
// (the driver's literal is coerced to the parameter's type, the text is
// read as it). Text and dates are quoted literals, read as text is; numbers
// and truths are literals of their own type.
std::optional<QByteArray> parameterText(PGconn* connection, const QVariant& value, Oid type)
{
    switch (value.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QDate:
        return postgresText(value);
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        std::size_t length = 0;
        // libpq allocates the escaped copy and returns null when it fails; the copy goes back
        // through PQfreemem once its bytes are in `text`.
        unsigned char* escaped = PQescapeByteaConn(
            connection, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size(), &length);
        if (!escaped)
            return std::nullopt;
        QByteArray text(reinterpret_cast<const char*>(escaped)); // without the terminating null
        PQfreemem(escaped);
        return text;
    }
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULongLong:
        if (isNumber(type) || isText(type))
            return postgresText(value);
        return std::nullopt;
    case QMetaType::Double:
    case QMetaType::Float: {
        // A fraction coerced to an integer is rounded, and a number made text
        // loses its exponent: left to the driver.
        if (!isNumber(type) || isInteger(type))
            return std::nullopt;
        const double d = value.toDouble();
        if (std::isnan(d))
            return QByteArray("NaN");
        if (std::isinf(d))
            return d > 0 ? QByteArray("Infinity") : QByteArray("-Infinity");
        // The fewest digits that read back as the same double: 0.1 goes as "0.1", not
        // "0.10000000000000001".
        return QString::number(d, 'g', QLocale::FloatingPointShortest).toLatin1();
    }
    case QMetaType::Bool:
        // Whole words, unlike the "t" and "f" of postgresText(): PostgreSQL turns a boolean into
        // the text "true" or "false", and a text parameter would keep whatever is sent.
        if (type == kBool || isText(type))
            return QByteArray(value.toBool() ? "true" : "false");
        return std::nullopt;
    default: // times, and what the driver writes in forms of its own
        return std::nullopt;
    }
}

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// The error as the driver reports it, so it is told apart by the same code.
DatabaseError failure(Database& db, PGconn* connection, const PGresult* result, const char* what)
{
    // The result may be null when libpq could not make one, and a result may carry no state; both
    // give an empty code.
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString code = QString::fromLatin1(state ? state : "");
    // The message belongs to the connection's latest command, so it has to be read before another
    // command is sent.
    QString message = QString::fromUtf8(PQerrorMessage(connection));
    if (result)
        message += QStringLiteral("(%1)").arg(code);
    return db.error(QSqlError(QStringLiteral("QPSQL: ") + QString::fromLatin1(what), message,
                              QSqlError::StatementError, code));
}

// The counter is shared by the whole process, so no two statements of a session get the same name.
// It is written in hexadecimal: the first is "tarvelo_1", the sixteenth "tarvelo_10".
QByteArray nextName()
{
    static QAtomicInt counter;
    return "tarvelo_" + QByteArray::number(counter.fetchAndAddRelaxed(1) + 1, 16);
}

} // namespace

std::unique_ptr<PostgresStatement> PostgresStatement::prepare(Database& db, const QString& sql)
{
    PGconn* connection = postgresConnection(db);
    if (!connection)
        return nullptr;
    // Owned from here on: if preparing throws, the statement is destroyed with m_name still empty
    // and no deallocate is sent.
    std::unique_ptr<PostgresStatement> statement(new PostgresStatement(db, connection));
    statement->m_sql = numberedPlaceholders(sql, statement->m_byName).toUtf8();
    // Prepared now, as the driver does, unless another result holds the
    // connection; then at the first execution.
    if (PQtransactionStatus(connection) != PQTRANS_ACTIVE)
        statement->prepareOnServer();
    return statement;
}

PostgresStatement::PostgresStatement(Database& db, pg_conn* connection)
    : m_db(db)
    , m_connection(connection)
{
}

PostgresStatement::~PostgresStatement()
{
    finish();
    // As the driver does; in a failed transaction, or with another result
    // in progress, the server keeps it until the session ends.
    if (!m_name.isEmpty() && PQtransactionStatus(m_connection) != PQTRANS_ACTIVE)
        PQclear(PQexec(m_connection, "deallocate " + m_name));
}

void PostgresStatement::prepareOnServer()
{
    const QByteArray name = nextName();
    // No parameter types are given, so the server infers them from the statement; the describe
    // below reads back what it chose.
    const Result prepared(PQprepare(m_connection, name.constData(), m_sql.constData(), 0, nullptr));
    if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
        throw failure(m_db, m_connection, prepared.get(), "Unable to prepare statement");
    const Result described(PQdescribePrepared(m_connection, name.constData()));
    if (PQresultStatus(described.get()) != PGRES_COMMAND_OK)
        throw failure(m_db, m_connection, described.get(), "Unable to prepare statement");
    // Set only after both commands succeeded, because exec() and the destructor take a name to
    // mean that the statement and its types are ready.
    m_name = name;
    m_types.resize(static_cast<std::size_t>(PQnparams(described.get())));
    for (std::size_t i = 0; i < m_types.size(); ++i)
        m_types[i] = PQparamtype(described.get(), static_cast<int>(i));
    // Values bound before a late preparation are kept; those past the last parameter are dropped.
    m_values.resize(m_types.size());
}

void PostgresStatement::bind(const QString& name, const QVariant& value)
{
    const auto positions = m_byName.constFind(name);
    // A name the statement does not contain is ignored.
    if (positions == m_byName.constEnd())
        return;
    for (int position : *positions)
        bind(position, value);
}

void PostgresStatement::bind(int position, const QVariant& value)
{
    if (position < 0)
        return;
    // Before preparation the number of parameters is unknown, so the list grows to the position
    // asked for. exec() sends only as many values as the server has types.
    if (static_cast<std::size_t>(position) >= m_values.size())
        m_values.resize(static_cast<std::size_t>(position) + 1);
    m_values[static_cast<std::size_t>(position)] = value;
}

// The prepared statement and the number of positions stay, so new values can be bound and run
// without another prepare.
void PostgresStatement::clear()
{
    finish();
    std::fill(m_values.begin(), m_values.end(), QVariant());
}

bool PostgresStatement::exec()
{
    // Tested before anything is sent, as preparing also needs an idle connection.
    if (PQtransactionStatus(m_connection) == PQTRANS_ACTIVE)
        return false;
    if (m_name.isEmpty())
        prepareOnServer();
    // `texts` owns the bytes that `values` points into, so it must outlive the call to the server.
    // An entry left null in `values` is how libpq is told of an SQL NULL.
    std::vector<QByteArray> texts(m_types.size());
    std::vector<const char*> values(m_types.size(), nullptr);
    for (std::size_t i = 0; i < m_types.size(); ++i) {
        const QVariant value = i < m_values.size() ? m_values[i] : QVariant();
        if (isSqlNull(value))
            continue;
        std::optional<QByteArray> text = parameterText(m_connection, value, m_types[i]);
        if (!text)
            return false;
        texts[i] = std::move(*text);
        values[i] = texts[i].constData();
    }
    // The earlier result is dropped only now, when every value has its text; a false return above
    // leaves it and its current row readable.
    finish();
    // Without lengths or formats each value is read as null-terminated text, and the final 0 asks
    // for the results as text too.
    m_result = PQexecPrepared(m_connection, m_name.constData(), static_cast<int>(values.size()),
                              values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(m_result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        // Built before finish(), since it reads the state from the result that finish() frees.
        const DatabaseError error = failure(m_db, m_connection, m_result, "Unable to create query");
        finish();
        throw error;
    }
    return true;
}

bool PostgresStatement::next()
{
    // The row starts at -1 and stops at the row count. With two rows the calls give row 0, row 1,
    // then false with m_row at 2, where further calls leave it.
    if (!m_result || m_row >= PQntuples(m_result))
        return false;
    return ++m_row < PQntuples(m_result);
}

bool PostgresStatement::onRow(int column) const
{
    return m_result && m_row >= 0 && m_row < PQntuples(m_result) && column >= 0 &&
           column < PQnfields(m_result);
}

// The caller must have checked onRow(). The pointer goes into m_result and is valid until
// finish().
const char* PostgresStatement::text(int column) const
{
    return PQgetvalue(m_result, m_row, column);
}

// A column outside the result, or no current row, counts as null.
bool PostgresStatement::isNull(int column) const
{
    return !onRow(column) || PQgetisnull(m_result, m_row, column);
}

QVariant PostgresStatement::value(int column) const
{
    if (!onRow(column))
        return {};
    const Oid type = PQftype(m_result, column);
    const QMetaType metaType = typeOf(type);
    // A null still carries its column's type, unlike the invalid variant given when there is no
    // such row or column.
    if (PQgetisnull(m_result, m_row, column))
        return QVariant(metaType, nullptr);
    const char* v = text(column);
    switch (metaType.id()) {
    case QMetaType::Bool:
        return QVariant(v[0] == 't');
    case QMetaType::QString:
        return QString::fromUtf8(v);
    case QMetaType::LongLong:
        // Anything without a minus sign comes back as an unsigned variant; only negative values
        // are signed.
        if (v[0] == '-')
            return QByteArray::fromRawData(v, qstrlen(v)).toLongLong();
        return QByteArray::fromRawData(v, qstrlen(v)).toULongLong();
    case QMetaType::Int:
        return std::atoi(v);
    case QMetaType::Double: {
        // What neither parses as a number nor matches one of the three words below gives an
        // invalid variant.
        bool ok = false;
        const double d = QByteArray::fromRawData(v, qstrlen(v)).toDouble(&ok);
        if (ok)
            return d;
        if (qstricmp(v, "NaN") == 0)
            return qQNaN();
        if (qstricmp(v, "Infinity") == 0)
            return qInf();
        if (qstricmp(v, "-Infinity") == 0)
            return -qInf();
        return QVariant();
    }
    case QMetaType::QDate:
        return QVariant(QDate::fromString(QString::fromLatin1(v), Qt::ISODate));
    case QMetaType::QTime:
        return QVariant(QTime::fromString(QString::fromLatin1(v), Qt::ISODate));
    case QMetaType::QDateTime: {
        const QLatin1StringView stamp(v);
        // The date and the blank after it take 11 characters. They are skipped so that the hyphens
        // of "2024-05-01 10:20:30-03" are not taken for an offset; only the one in the time is.
        const QLatin1StringView time = stamp.size() > 11 ? stamp.sliced(11) : QLatin1StringView();
        if (time.contains(u'-') || time.contains(u'+') || time.endsWith(u'Z'))
            return QDateTime::fromString(stamp, Qt::ISODate).toLocalTime();
        // A stamp without an offset is read as UTC and then moved to local time: "2024-05-01
        // 10:20:30" becomes 07:20:30 where local time is three hours behind.
        return QDateTime::fromString(stamp + u'Z', Qt::ISODate).toLocalTime();
    }
    case QMetaType::QByteArray: {
        std::size_t length = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &length);
        // The length is passed because the bytes may contain zeros; they are copied before libpq's
        // buffer is freed.
        const QByteArray result(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length));
        PQfreemem(bytes);
        return result;
    }
    default:
        return QVariant();
    }
}

// Nothing for a null, for a missing row or column and for a column of any other type, so the
// caller cannot tell these apart from the answer alone.
std::optional<qint64> PostgresStatement::integer(int column) const
{
    if (!onRow(column) || PQgetisnull(m_result, m_row, column))
        return std::nullopt;
    const Oid type = PQftype(m_result, column);
    if (type != kInt2 && type != kInt4 && type != kInt8)
        return std::nullopt;
    const char* v = text(column);
    qint64 n = 0;
    const auto [end, error] = std::from_chars(v, v + std::strlen(v), n);
    // The digits must reach the end of the text; an overflow or a trailing character gives
    // nothing.
    if (error != std::errc() || *end != '\0')
        return std::nullopt;
    return n;
}

int PostgresStatement::rowsAffected() const
{
    if (!m_result)
        return -1;
    // libpq gives an empty string for commands that count no rows, which toInt() reads as 0; -1 is
    // kept for having no result.
    const char* tuples = PQcmdTuples(m_result);
    return QByteArray::fromRawData(tuples, qstrlen(tuples)).toInt();
}

QSqlRecord PostgresStatement::record() const
{
    QSqlRecord record;
    // A command that returns no rows, such as a plain update, has an empty record.
    if (!m_result || PQresultStatus(m_result) != PGRES_TUPLES_OK)
        return record;
    constexpr int kVarHeader = 4; // what PostgreSQL's type modifiers count before the length
    for (int i = 0; i < PQnfields(m_result); ++i) {
        const Oid type = PQftype(m_result, i);
        QSqlField field(QString::fromUtf8(PQfname(m_result, i)), typeOf(type));
        // libpq reports -1 as the size of a variable-length type and -1 as the modifier of a
        // column declared without one.
        int length = PQfsize(m_result, i);
        int precision = PQfmod(m_result, i);
        switch (type) {
        case kTimestamp:
        case kTimestampTz:
            precision = 3;
            break;
        case kNumeric:
            if (precision != -1) {
                // The modifier packs the total digits above the low 16 bits and the scale within
                // them: numeric(10,2) has 655366, so the length is 10 and the precision 655362 &
                // 0xffff = 2.
                length = precision >> 16;
                precision = (precision - kVarHeader) & 0xffff;
            }
            break;
        case kBit:
        case kVarbit:
            // For bit types the modifier is the length itself, with no header counted: bit(8)
            // gives 8.
            length = precision;
            precision = -1;
            break;
        default:
            // varchar(20) has size -1 and modifier 24, giving length 20; plain text has modifier
            // -1 and keeps -1 for both.
            if (length == -1 && precision >= kVarHeader) {
                length = precision - kVarHeader;
                precision = -1;
            }
        }
        field.setLength(length);
        field.setPrecision(precision);
        record.append(field);
    }
    return record;
}

// May be called with no result held. Putting the row back to -1 lets the next result start before
// its first row.
void PostgresStatement::finish()
{
    if (m_result)
        PQclear(m_result);
    m_result = nullptr;
    m_row = -1;
}

} // namespace tarvelo::data
