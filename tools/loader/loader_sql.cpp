#include "loader_sql.h"

#include <QSqlError>

#include <atomic>

namespace tarvelo::loader {

namespace {

// Whether `sql` holds the placeholder `name` as a whole word (":grupo_ant"
// does not name ":grupo"). A run prepares hundreds of statements: a pattern
// compiled for each of their values took a tenth of the tool's time.
bool namesPlaceholder(const QString& sql, const QString& name)
{
    for (qsizetype at = sql.indexOf(name); at >= 0; at = sql.indexOf(name, at + 1)) {
        const qsizetype end = at + name.size();
        if (end == sql.size() || !(sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_')))
            return true;
    }
    return false;
}

} // namespace

QSqlQuery runSql(const QSqlDatabase& db, const QString& sql, const QVariantMap& values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Without values the text runs as it is: PostgreSQL prepares no
    // `begin`, `commit` or `set`.
    if (values.isEmpty()) {
        if (!q.exec(sql))
            throw LoaderError(q.lastError().text());
        return q;
    }
    if (!q.prepare(sql))
        throw LoaderError(q.lastError().text());
    for (auto v = values.cbegin(); v != values.cend(); ++v) {
        // A value the text does not name is left out: the drivers refuse it.
        if (namesPlaceholder(sql, v.key()))
            q.bindValue(v.key(), v.value());
    }
    if (!q.exec())
        throw LoaderError(q.lastError().text());
    return q;
}

SqlConnection::SqlConnection(const QString& driver, const char* role)
{
    static std::atomic<int> next{0};
    m_name = QStringLiteral("tarvelo-loader-%1-%2").arg(++next).arg(QLatin1String(role));
    QSqlDatabase::addDatabase(driver, m_name);
}

SqlConnection::~SqlConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase SqlConnection::db() const
{
    return QSqlDatabase::database(m_name, false);
}

void SqlConnection::open()
{
    QSqlDatabase database = db();
    if (!database.open())
        throw LoaderError(database.lastError().text());
}

void openSqliteFile(SqlConnection& connection, const QString& path, bool readOnly)
{
    QSqlDatabase db = connection.db();
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1%2")
                             .arg(kLockWaitMs)
                             .arg(readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
    connection.open();
}

} // namespace tarvelo::loader
