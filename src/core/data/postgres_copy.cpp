/*
 * Loads a batch of rows with a single COPY on the session's own libpq connection, so the rows
 * belong to whatever transaction is open there. The whole batch becomes text in memory before the
 * statement is sent. A false return therefore means nothing was written and the caller can insert
 * the rows another way; once COPY has been requested, a failure is thrown as DatabaseError.
 */
#include "postgres_copy.h"

#include "database.h"
#include "postgres_connection.h"
#include "postgres_text.h"
#include "sql_null.h"

#include <QSqlError>

#include <libpq-fe.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace tarvelo::data {

namespace {

// COPY's text form: tab between fields, \N for null, backslash escapes.
void appendEscaped(QByteArray& line, const QByteArray& text)
{
    const auto special = [](char c) { return c == '\\' || c == '\t' || c == '\n' || c == '\r'; };
    // Text without special characters is appended whole; otherwise a tab inside a value goes out
    // as backslash and t, so it cannot end the field.
    if (std::none_of(text.begin(), text.end(), special)) {
        line += text;
        return;
    }
    for (const char c : text) {
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            line += c;
        }
    }
}

bool appendValue(QByteArray& line, const QVariant& value)
{
    if (isSqlNull(value)) {
        // Not passed through appendEscaped, which would double the backslash and turn the null
        // into literal text.
        line += "\\N";
        return true;
    }
    const std::optional<QByteArray> text = postgresText(value);
    if (text)
        appendEscaped(line, *text);
    return text.has_value();
}

struct ClearResult {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ClearResult>;

// The SQLSTATE goes in as the native error code, from which DatabaseError recognises the kind;
// without a result it is empty and the connection supplies the message.
DatabaseError copyError(Database& db, PGconn* connection, const PGresult* result)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString message =
        QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(connection));
    return db.error(QSqlError(QStringLiteral("COPY"), message.trimmed(), QSqlError::StatementError,
                              QString::fromLatin1(state ? state : "")));
}

} // namespace

bool copyRows(Database& db, const QString& table, const QStringList& columns,
              const std::vector<std::vector<QVariant>>& rows)
{
    PGconn* connection = postgresConnection(db);
    if (!connection || PQtransactionStatus(connection) == PQTRANS_ACTIVE)
        return false;

    QByteArray data;
    for (const std::vector<QVariant>& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                data += '\t';
            if (!appendValue(data, row[i]))
                return false;
        }
        data += '\n';
    }

    const QByteArray statement =
        QStringLiteral("copy %1 (%2) from stdin").arg(table, columns.join(QStringLiteral(", "))).toUtf8();
    Result started(PQexec(connection, statement.constData()));
    if (PQresultStatus(started.get()) != PGRES_COPY_IN)
        throw copyError(db, connection, started.get());
    const bool sent = PQputCopyData(connection, data.constData(), static_cast<int>(data.size())) == 1;
    // A non-null message makes the server abort the COPY, so a failed send also reaches the status
    // check below.
    PQputCopyEnd(connection, sent ? nullptr : "the rows could not be sent");
    Result finished(PQgetResult(connection));
    std::optional<DatabaseError> failure;
    if (PQresultStatus(finished.get()) != PGRES_COMMAND_OK)
        failure = copyError(db, connection, finished.get());
    // libpq accepts no new command until PQgetResult returns null, so the failure is kept and
    // thrown only after this loop.
    while (PGresult* rest = PQgetResult(connection))
        PQclear(rest);
    if (failure)
        throw *failure;
    return true;
}

} // namespace tarvelo::data
