/*
 * Prepares the database that each test works in, on the backend an environment variable selects. A
 * fixture first learns from BackendTest whether that backend can be used, then builds a
 * TestEnvironment, opens a session on it and installs the schema; TearDown lets go in the reverse
 * order. On PostgreSQL the tests of a process share one database, named after the process, and
 * each new TestEnvironment empties it, so a second environment would wipe the data of one still in
 * use.
 */
#include "test_database.h"

#include "core/data/database_error.h"
#include "core/data/schema/schema_installer.h"
#include "core/data/sql_query.h"
#include "testserver/test_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace tarvelo::test {

namespace {

using testserver::postgresServer;

// The process id keeps test processes that run side by side apart: process 4321 works in
// tarvelo_test_4321.
QString processDatabaseName()
{
    return QStringLiteral("tarvelo_test_%1").arg(QCoreApplication::applicationPid());
}

// Creates this process's database once; dropped again when the process ends.
void ensureProcessDatabase()
{
    static bool created = false;
    if (created)
        return;
    {
        // PostgreSQL neither creates nor drops a database from a session connected to it, so the
        // session goes to the postgres database. The drop clears what an earlier process with the
        // same id left.
        data::Database admin(postgresServer(QStringLiteral("postgres")));
        admin.execute(QStringLiteral("drop database if exists %1").arg(processDatabaseName()));
        admin.execute(QStringLiteral("create database %1").arg(processDatabaseName()));
    }
    // Set only after the creation succeeded, so that after an exception the next test tries again.
    created = true;
    std::atexit([] {
        try {
            // An exception leaving an exit handler would end the program abnormally, hence the
            // catch. The force option closes sessions still open, which would otherwise block the
            // drop.
            data::Database admin(postgresServer(QStringLiteral("postgres")));
            admin.execute(
                QStringLiteral("drop database if exists %1 with (force)").arg(processDatabaseName()));
        } catch (const data::DatabaseError&) {
        }
    });
}

} // namespace

data::Backend backendUnderTest()
{
    // Case is ignored, but only the full word counts: PostgreSQL selects the server, while
    // postgres falls back to SQLite.
    return qEnvironmentVariable("TARVELO_TEST_BACKEND").toLower() == QLatin1String("postgresql")
               ? data::Backend::Postgres
               : data::Backend::Sqlite;
}

bool postgresAvailable()
{
    return !qEnvironmentVariable("TARVELO_TEST_PG_HOST").isEmpty();
}

TestEnvironment::TestEnvironment()
    : m_dataFolder(m_folder.path())
{
    if (backendUnderTest() != data::Backend::Postgres)
        return;
    ensureProcessDatabase();
    data::Database db(postgresServer(processDatabaseName()));
    db.execute(QStringLiteral("drop schema if exists public, pentora, movimento cascade"));
    db.execute(QStringLiteral("create schema public"));
}

TestEnvironment::~TestEnvironment() = default;

app::Settings TestEnvironment::settings() const
{
    app::Settings s = app::Settings::load(m_dataFolder);
    if (backendUnderTest() == data::Backend::Postgres) {
        // This replaces the whole connection, so the data folder has to be set again on the next
        // line.
        s.connection = postgresServer(processDatabaseName());
        s.connection.dataFolder = m_dataFolder;
    }
    return s;
}

void TestEnvironment::writeSettingsFile() const
{
    app::Settings::writeDefaults(m_dataFolder);
    if (backendUnderTest() != data::Backend::Postgres)
        return;
    const data::ConnectionSettings pg = settings().connection;
    // QSettings writes at the latest when it is destroyed, so a process started after the return
    // finds these values.
    QSettings ini(app::Settings::fileName(m_dataFolder), QSettings::IniFormat);
    ini.setValue(QStringLiteral("database/backend"), QStringLiteral("postgresql"));
    ini.setValue(QStringLiteral("database/host"), pg.host);
    ini.setValue(QStringLiteral("database/port"), pg.port);
    ini.setValue(QStringLiteral("database/name"), pg.databaseName);
    ini.setValue(QStringLiteral("database/user"), pg.user);
    ini.setValue(QStringLiteral("database/password"), pg.password);
}

std::unique_ptr<data::Database> TestEnvironment::openDatabase() const
{
    return std::make_unique<data::Database>(settings().connection);
}

void BackendTest::SetUp()
{
    if (backendUnderTest() == data::Backend::Postgres && !postgresAvailable()) {
        if (qEnvironmentVariableIsSet("TARVELO_TEST_REQUIRE_PG"))
            FAIL() << "TARVELO_TEST_PG_HOST is not set";
        GTEST_SKIP() << "no PostgreSQL server configured (TARVELO_TEST_PG_HOST)";
    }
}

void DatabaseTest::SetUp()
{
    BackendTest::SetUp();
    // A skip or failure in the base SetUp returns from that method only, so it has to be checked
    // here.
    if (IsSkipped() || HasFatalFailure())
        return;
    m_environment = std::make_unique<TestEnvironment>();
    m_db = m_environment->openDatabase();
    data::upgradeSchema(*m_db);
}

void DatabaseTest::TearDown()
{
    m_db.reset();
    m_environment.reset();
}

void DatabaseTest::exec(const QString& sql)
{
    m_db->execute(sql);
}

void DatabaseTest::failInsertsInto(const QString& table)
{
    if (m_db->backend() == data::Backend::Sqlite) {
        // SQLite puts the trigger in its table's schema and names the table bare.
        const qsizetype dot = table.indexOf(QLatin1Char('.'));
        // For pentora.IDA_GRUPOS the dot is at 7, giving the prefix "pentora." and the table
        // IDA_GRUPOS; without a dot the index is -1, the prefix empty and the name whole.
        exec(QStringLiteral("create trigger %1forced_failure before insert on %2 "
                            "begin select raise(abort, 'falha forçada'); end")
                 .arg(table.left(dot + 1), table.mid(dot + 1)));
        return;
    }
    exec("create or replace function forced_failure() returns trigger as $$ "
         "begin raise exception 'falha forçada'; end $$ language plpgsql");
    exec(QStringLiteral("create trigger forced_failure before insert on %1 for each row "
                        "execute function forced_failure()")
             .arg(table));
}

QVariant DatabaseTest::scalar(const QString& sql)
{
    data::SqlQuery q(*m_db, sql);
    return q.scalar();
}

} // namespace tarvelo::test
