#include "loader_run.h"

#include "collector_file.h"
#include "collector_rows.h"
#include "loader_sql.h"
#include "movement_link.h"

#include "core/online/movement_keys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

#include <atomic>
#include <filesystem>

namespace tarvelo::loader {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Copies the rows a select gives into a table, the select naming the columns
// in the table's order: as one insert ... select when one connection reaches
// both sides (SQLite files attached side by side), else row by row between
// the two connections.
qint64 copyRows(const QSqlDatabase& from, const QString& select, const QVariantMap& values,
                const QSqlDatabase& to, const QString& table, const QStringList& columns)
{
    if (from.connectionName() == to.connectionName())
        return runSql(to,
                      QStringLiteral("insert into %1 (%2) ").arg(table, columns.join(QStringLiteral(", "))) +
                          select,
                      values)
            .numRowsAffected();
    RowBatch batch(to, table, columns);
    QSqlQuery q = runSql(from, select, values);
    while (q.next()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row << q.value(i);
        batch.add(std::move(row));
    }
    if (q.lastError().isValid())
        throw LoaderError(q.lastError().text());
    batch.finish();
    return batch.rows();
}

// A new collector file is written beside its target under a name of its
// own and renamed over the target only when complete.
class ScratchFile {
public:
    explicit ScratchFile(const QFileInfo& target)
    {
        static std::atomic<int> next{0};
        m_path = target.dir().filePath(QStringLiteral(".%1.%2-%3.part")
                                           .arg(target.fileName())
                                           .arg(QCoreApplication::applicationPid())
                                           .arg(++next));
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile()
    {
        if (m_kept)
            return;
        QFile::remove(m_path);
        QFile::remove(m_path + QStringLiteral("-journal"));
    }

    const QString& path() const { return m_path; }

    void moveTo(const QString& target)
    {
        // Owner only, as the office's load files: it carries names and addresses.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        std::error_code error;
        std::filesystem::rename(m_path.toStdString(), target.toStdString(), error);
        if (error)
            throw LoaderError(QStringLiteral("cannot write %1: %2")
                                  .arg(native(target), QString::fromStdString(error.message())));
        m_kept = true;
    }

private:
    QString m_path;
    bool m_kept = false;
};

QVariantMap routeValues(int roteiro, const QString& referencia)
{
    return {{QStringLiteral(":roteiro"), roteiro},
            {QStringLiteral(":referencia"), referencia},
            {QStringLiteral(":grupo"), online::GrupoDaChave(roteiro)}};
}

// Locks the route's schedule row; refuses a route the movement database
// does not hold for that month.
void lockSchedule(MovementLink& link, const QVariantMap& route)
{
    QSqlQuery q = runSql(link.db(),
                         QStringLiteral("select seq_roteiro from movimento.ACQ_GRUPO_FATURA_CRONOGRAMA "
                                        "where seq_roteiro = :roteiro and cod_referencia = :referencia") +
                             link.forUpdate(),
                         route);
    if (!q.next())
        throw LoaderError(QStringLiteral("route %1 is not loaded for %2 in the movement database")
                              .arg(route.value(QStringLiteral(":roteiro")).toInt())
                              .arg(route.value(QStringLiteral(":referencia")).toString()));
}

void checkTarget(const QFileInfo& target)
{
    if (!target.dir().exists())
        throw LoaderError(QStringLiteral("the folder %1 does not exist").arg(native(target.absolutePath())));
    if (target.isSymLink() || (target.exists() && !target.isFile()))
        throw LoaderError(QStringLiteral("%1 is not a regular file").arg(native(target.absoluteFilePath())));
}

} // namespace

QString buildCollectorFile(const LoaderArguments& a, const QProcessEnvironment& environment)
{
    const QFileInfo target(a.target);
    checkTarget(target);
    const QVariantMap route = routeValues(a.roteiro, a.referencia);

    MovementLink link(a, environment);
    link.begin();
    // Each table is read for the route's few hundred connections out of the
    // group's. With the movement tables just filled, PostgreSQL may find a
    // scan of a whole table cheaper than a lookup per connection, and the
    // load then grows with the square of the group: joins go by index here.
    if (!link.isSqlite())
        for (const char* join : {"hashjoin", "mergejoin"})
            runSql(link.db(), QStringLiteral("set local enable_%1 = off").arg(QLatin1String(join)));
    lockSchedule(link, route);
    const QString markSent = QStringLiteral("update %1ACQ_GRUPO_FATURA_CRONOGRAMA set ind_enviado = 'S' "
                                            "where seq_roteiro = :roteiro and cod_referencia = :referencia");
    runSql(link.db(), markSent.arg(QStringLiteral("movimento.")), route);

    ScratchFile scratch(target);
    qint64 connections = 0;
    {
        SqlConnection collector(QStringLiteral("QSQLITE"), "collector");
        openSqliteFile(collector, scratch.path());
        // An SQLite movement database is read from the new file's own
        // connection, which then copies without the rows leaving SQLite.
        QSqlDatabase movement = link.db();
        if (link.isSqlite()) {
            runSql(collector.db(), QStringLiteral("attach database :path as movimento"),
                   {{QStringLiteral(":path"), link.sqliteFile()}});
            movement = collector.db();
        }
        runSql(collector.db(), QStringLiteral("begin"));
        createCollectorTables(collector.db());
        for (const data::TableDefinition& table : collectorTables()) {
            if (isResultTable(table))
                continue;
            const QStringList columns = table.columnNames();
            const QString condition = routeRowsCondition(table.name, link.backend());
            const qint64 rows =
                copyRows(movement,
                         QStringLiteral("select %1 from movimento.%2%3")
                             .arg(columns.join(QStringLiteral(", ")), table.name,
                                  condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition),
                         route, collector.db(), table.name, columns);
            if (table.name == QLatin1String("ACQ_MOVIMENTO"))
                connections = rows;
        }
        if (connections == 0)
            throw LoaderError(QStringLiteral("route %1 has no connections for %2 in the movement database")
                                  .arg(a.roteiro)
                                  .arg(a.referencia));
        // The collector's own schedule row says sent too (another connection
        // may have read it before the mark).
        runSql(collector.db(), markSent.arg(QString()), route);
        runSql(collector.db(), QStringLiteral("commit"));
    }
    scratch.moveTo(target.absoluteFilePath());
    try {
        link.commit();
    } catch (const LoaderError&) {
        QFile::remove(target.absoluteFilePath()); // a file of a route not marked sent would mislead
        throw;
    }
    return QStringLiteral("%1: route %2 of %3, %4 connections")
        .arg(native(target.absoluteFilePath()))
        .arg(a.roteiro)
        .arg(a.referencia)
        .arg(connections);
}

QString importCollectorFile(const LoaderArguments& a, const QProcessEnvironment& environment)
{
    const QFileInfo source(a.target);
    if (!source.isFile())
        throw LoaderError(QStringLiteral("no collector file %1").arg(native(source.absoluteFilePath())));

    SqlConnection collector(QStringLiteral("QSQLITE"), "collector");
    openSqliteFile(collector, source.absoluteFilePath(), true);
    int roteiro = 0;
    QString referencia;
    {
        QSqlQuery q(collector.db());
        if (!q.exec(QStringLiteral("select seq_roteiro, cod_referencia from ACQ_GRUPO_FATURA_CRONOGRAMA")))
            throw LoaderError(QStringLiteral("%1 is not a collector file: %2")
                                  .arg(native(source.absoluteFilePath()), q.lastError().text()));
        if (!q.next())
            throw LoaderError(QStringLiteral("%1 names no route").arg(native(source.absoluteFilePath())));
        roteiro = q.value(0).toInt();
        referencia = q.value(1).toString().trimmed();
        if (q.next())
            throw LoaderError(
                QStringLiteral("%1 names more than one route").arg(native(source.absoluteFilePath())));
    }
    const QVariantMap route = routeValues(roteiro, referencia);

    std::vector<data::TableDefinition> results;
    for (const data::TableDefinition& table : collectorTables())
        if (isResultTable(table))
            results.push_back(table);
    for (const data::TableDefinition& table : results) {
        QSqlQuery q = runSql(collector.db(),
                             QStringLiteral("select count(*) from %1 where seq_roteiro is null or "
                                            "seq_roteiro <> :roteiro")
                                 .arg(table.name),
                             route);
        if (q.next() && q.value(0).toLongLong() > 0)
            throw LoaderError(QStringLiteral("%1 holds results of another route in %2")
                                  .arg(native(source.absoluteFilePath()), table.name));
    }
    {
        QSqlQuery q = runSql(collector.db(), QStringLiteral("select count(*) from TRV_MOVIMENTO"));
        if (!q.next() || q.value(0).toLongLong() == 0)
            throw LoaderError(QStringLiteral("%1 holds no results").arg(native(source.absoluteFilePath())));
    }

    MovementLink link(a, environment);
    // An SQLite movement database reads the collector file itself.
    QSqlDatabase file = collector.db();
    QString fileSchema;
    if (link.isSqlite()) {
        link.attach(source.absoluteFilePath(), QStringLiteral("coletor"));
        file = link.db();
        fileSchema = QStringLiteral("coletor.");
    }
    link.begin();
    lockSchedule(link, route);
    qint64 connections = 0;
    for (const data::TableDefinition& table : results) {
        // The office clears a route's results by its key before it runs the
        // tool; so does the tool, so a second import replaces the first.
        runSql(link.db(),
               QStringLiteral("delete from movimento.%1 where seq_roteiro = :roteiro").arg(table.name),
               route);
        const QStringList columns = table.columnNames();
        const qint64 rows = copyRows(file,
                                     QStringLiteral("select %1 from %2%3 where seq_roteiro = :roteiro")
                                         .arg(columns.join(QStringLiteral(", ")), fileSchema, table.name),
                                     route, link.db(), QStringLiteral("movimento.") + table.name, columns);
        if (table.name == QLatin1String("TRV_MOVIMENTO"))
            connections = rows;
    }
    runSql(link.db(),
           QStringLiteral(
               "update movimento.ACQ_GRUPO_FATURA_CRONOGRAMA set ind_obtido = 'S', ind_validado = 'N' "
               "where seq_roteiro = :roteiro and cod_referencia = :referencia"),
           route);
    link.commit();
    return QStringLiteral("%1: %2 results of route %3 of %4 taken in")
        .arg(native(source.absoluteFilePath()))
        .arg(connections)
        .arg(roteiro)
        .arg(referencia);
}

LoaderOutcome runLoader(const QStringList& arguments, const QProcessEnvironment& environment)
{
    const ParsedArguments parsed = parseLoaderArguments(arguments);
    if (!parsed.arguments)
        return {1, parsed.error + QStringLiteral("; ") + loaderUsage()};
    try {
        const LoaderArguments& a = *parsed.arguments;
        return {0, a.descarga ? importCollectorFile(a, environment) : buildCollectorFile(a, environment)};
    } catch (const LoaderError& e) {
        return {1, e.message().simplified()};
    } catch (const std::exception& e) {
        return {1, QString::fromLocal8Bit(e.what()).simplified()};
    }
}

} // namespace tarvelo::loader
