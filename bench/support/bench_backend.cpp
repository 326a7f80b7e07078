#include "bench_backend.h"

#include "core/data/database.h"
#include "core/data/database_error.h"
#include "testserver/test_server.h"

#include <stdexcept>

namespace tarvelo::bench {

using testserver::postgresServer;

data::Backend takeBackendOption(QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--backend"));
    if (at < 0)
        return data::Backend::Sqlite;
    const QString name = arguments.value(at + 1);
    arguments.remove(at, std::min<qsizetype>(2, arguments.size() - at));
    if (name == QLatin1String("sqlite"))
        return data::Backend::Sqlite;
    if (name == QLatin1String("postgresql"))
        return data::Backend::Postgres;
    throw std::invalid_argument("--backend takes sqlite or postgresql");
}

app::Settings benchSettings(const QString& folder, data::Backend backend)
{
    app::Settings settings = app::Settings::load(folder);
    if (backend == data::Backend::Postgres) {
        const QString name = QStringLiteral("tarvelo_bench");
        {
            data::Database admin(postgresServer(QStringLiteral("postgres")));
            // A plain drop stops an autovacuum worker still busy with the last
            // run's tables, which a forced one may not be allowed to end; the
            // forced one ends a session left by an interrupted run.
            try {
                admin.execute(QStringLiteral("drop database if exists %1").arg(name));
            } catch (const data::DatabaseError&) {
                admin.execute(QStringLiteral("drop database if exists %1 with (force)").arg(name));
            }
            admin.execute(QStringLiteral("create database %1").arg(name));
        }
        settings.connection = postgresServer(name);
        settings.connection.dataFolder = folder;
    }
    return settings;
}

} // namespace tarvelo::bench
