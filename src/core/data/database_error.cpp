/*
 * Sorts driver errors into a few kinds and gives the operator a sentence for those that can be
 * dealt with on the spot. kindOf() reads the native code by the rules of the backend, the
 * constructors store the kind with the database's wording and the data folder, and plainWords()
 * picks its sentence from kind and folder.
 */
#include "database_error.h"

#include <QSqlError>

namespace tarvelo::data {

namespace {

DatabaseError::Kind kindOf(const QSqlError& error, Backend backend)
{
    using Kind = DatabaseError::Kind;
    // SQLite codes arrive as decimal text, PostgreSQL's as five characters that may hold letters,
    // so only the former are converted to a number.
    const QString code = error.nativeErrorCode();
    if (backend == Backend::Sqlite) {
        // For example, 517 (a busy snapshot) & 0xff is 5. Text that is no number becomes 0 and
        // ends as Other.
        switch (code.toInt() & 0xff) { // the primary code of an extended one
        case 5: // SQLITE_BUSY
        case 6: // SQLITE_LOCKED
            return Kind::Busy;
        case 13: // SQLITE_FULL
            return Kind::DiskFull;
        case 8:  // SQLITE_READONLY
        case 14: // SQLITE_CANTOPEN: the journal cannot be created beside the database
            return Kind::ReadOnly;
        default:
            return Kind::Other;
        }
    }
    // PostgreSQL's SQLSTATE.
    if (code == QLatin1String("55P03") || code == QLatin1String("40P01"))
        return Kind::Busy; // lock_not_available (lock_timeout), deadlock_detected
    if (code == QLatin1String("53100"))
        return Kind::DiskFull;
    if (code == QLatin1String("25006"))
        return Kind::ReadOnly; // read_only_sql_transaction
    return Kind::Other;
}

} // namespace

// The kind stays Other, so plainWords() is empty and callers have only text() to show.
DatabaseError::DatabaseError(const QString& text)
    : std::runtime_error(text.toStdString())
    , m_text(text)
{
}

DatabaseError::DatabaseError(const QSqlError& error, Backend backend, const QString& dataFolder)
    : DatabaseError(kindOf(error, backend), dataFolder, error.text())
{
}

DatabaseError::DatabaseError(Kind kind, const QString& dataFolder, const QString& text)
    : std::runtime_error(text.toStdString())
    , m_text(text)
    , m_kind(kind)
    , m_dataFolder(dataFolder)
{
}

QString DatabaseError::plainWords() const
{
    // A PostgreSQL session has no data folder of its own: the server's disk is meant.
    const QString where = m_dataFolder.isEmpty() ? QStringLiteral("no servidor de banco de dados")
                                                 : QStringLiteral("na pasta %1").arg(m_dataFolder);
    switch (m_kind) {
    case Kind::Busy:
        return kMsgOutraEstacaoGravando;
    case Kind::DiskFull:
        return QStringLiteral("Não há espaço em disco para gravar %1.\rLibere espaço e tente novamente.")
            .arg(where);
    case Kind::ReadOnly:
        // An empty folder stands for a PostgreSQL session, as Database::error() passes one only
        // for SQLite.
        return m_dataFolder.isEmpty()
                   ? QStringLiteral("O banco de dados não permite gravação.")
                   : QStringLiteral("A pasta de dados %1 não permite gravação.\rVerifique as permissões da "
                                    "pasta e dos arquivos.")
                         .arg(m_dataFolder);
    case Kind::Other:
        break;
    }
    return {};
}

} // namespace tarvelo::data
