/*
 * Runs the built command line program as a separate process and checks its exit code, its two
 * output streams and what it leaves in the databases and folders. CliTest gives each test its own
 * environment with a settings file, and cli() points the program at that data folder. Most tests
 * follow the order the work needs: init, a seeded group, receive, load, field, return, finalize,
 * transmit. Exit code 2 stands for a malformed command line and 1 for a well-formed request that
 * is refused. State passes between commands through the databases and files alone, since each call
 * is a new process.
 */
#include "core/data/schema/schema_tables.h"
#include "core/data/sql_query.h"
#include "support/pdf_reading.h"
#include "support/test_database.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvelo::cli {
namespace {

struct CliRun {
    int exitCode;
    QString out;
    QString err;
};

// The environment is built after the base SetUp, and a test body reaches the program through
// cli(). Tests that need a folder without the prepared settings file call cliIn() with a path of
// their own.
class CliTest : public test::BackendTest {
protected:
    void SetUp() override
    {
        test::BackendTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // environment would be built for a test that won't run.
        if (IsSkipped())
            return;
        m_environment = std::make_unique<test::TestEnvironment>();
        // Written before any command runs, so that the program and openDatabase() work on the same
        // backend.
        m_environment->writeSettingsFile();
    }

    CliRun cli(QStringList args) const { return cliIn(m_environment->dataFolder(), args); }

    static CliRun cliIn(const QString& dataFolder, QStringList args)
    {
        QProcess p;
        // --data precedes the command and its arguments, so a test can put further global options
        // such as --user in front of the command.
        p.start(QStringLiteral(TARVELO_CLI_PATH), QStringList{"--data", dataFolder} + args);
        // Up to two minutes, since a whole cycle may run in one call. EXPECT is used because the
        // function returns a value, which rules out ASSERT.
        EXPECT_TRUE(p.waitForFinished(120000));
        // Both streams are decoded as UTF-8, which the comparisons with accented messages depend
        // on.
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // Null until SetUp fills it, and left null when the base skips the test.
    std::unique_ptr<test::TestEnvironment> m_environment;
};

// No init is run here on purpose. A plain status in such a folder exits with 1, as the next test
// shows, so a 2 for "status x" means the arguments are judged before the folder is looked at.
// Month 13 and the word "many" show that option values are checked as well as option names.
TEST_F(CliTest, UsageErrorsExitWithTwo)
{
    for (const QStringList& args :
         {QStringList{}, QStringList{"no-such-command"}, QStringList{"status", "x"},
          QStringList{"status", "1", "2"}, QStringList{"demo-seed", "--routes", "many"},
          QStringList{"demo-seed", "--reference", "2026-13"}, QStringList{"groups", "--bogus"}})
        EXPECT_EQ(cli(args).exitCode, 2) << args.join(' ').toStdString();
}

TEST_F(CliTest, CommandsRefuseAFolderThatWasNeverInitialised)
{
    const CliRun run = cli({"status"});
    EXPECT_EQ(run.exitCode, 1);
    // The refusal must name the command that puts the folder right.
    EXPECT_TRUE(run.err.contains("tarvelo-cli init")) << run.err.toStdString();
}

TEST_F(CliTest, InitThenOfferAGroupAndListIt)
{
    // ASSERT, because the rest of the test would fail in confusing ways without an initialised
    // folder.
    ASSERT_EQ(cli({"init"}).exitCode, 0);

    const CliRun paths = cli({"paths"});
    ASSERT_EQ(paths.exitCode, 0) << paths.err.toStdString();
    // init created C:\Tarvelo\VOREL; the stored C:\TARVELO\VOREL finds it whatever its case.
    const QString c = m_environment->dataFolder() + "/C";
    EXPECT_EQ(
        paths.out,
        QString("working=%1/Tarvelo/VOREL\nload=%1/Tarvelo/VOREL/Carga\nreturn=%1/Tarvelo/VOREL/Retorno\n"
                "online=%1/Tarvelo/VOREL/On-line\n")
            .arg(c));

    // Before seeding there is neither an offered group nor a route, and both lists print nothing
    // at all.
    EXPECT_EQ(cli({"groups"}).out, "");
    EXPECT_EQ(cli({"status"}).out, "");

    const CliRun seed =
        cli({"demo-seed", "--group", "3", "--reference", "2026-11", "--routes", "2", "--connections", "40"});
    ASSERT_EQ(seed.exitCode, 0) << seed.err.toStdString();
    const CliRun groups = cli({"groups"});
    EXPECT_EQ(groups.exitCode, 0);
    // The reference is given as 2026-11 and printed as 11/2026.
    EXPECT_EQ(groups.out, "3 11/2026\n");

    // The second run comes after seeding, so init must accept a folder that already holds data.
    EXPECT_EQ(cli({"init"}).exitCode, 0) << "init runs again on an initialised folder";
}

TEST_F(CliTest, ReceiveShowsTheRoutesAndARefusalLeavesPrintableFindings)
{
    ASSERT_EQ(cli({"init"}).exitCode, 0);
    ASSERT_EQ(cli({"demo-seed", "--routes", "2", "--connections", "30"}).exitCode, 0);
    const CliRun received = cli({"receive", "1"});
    ASSERT_EQ(received.exitCode, 0) << received.err.toStdString();
    // SkipEmptyParts drops the empty piece after the last line break, so the size is the number of
    // routes.
    const QStringList lines = cli({"status", "1"}).out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("1 1 ") && lines[0].contains(" 1 ")) << lines[0].toStdString();

    // Receiving consumed the offer, so the same request is now refused until undo-receive gives
    // the group back.
    EXPECT_EQ(cli({"receive", "1"}).err, "Não existe um grupo 1para ser processado.\n");
    ASSERT_EQ(cli({"undo-receive", "1"}).exitCode, 0);
    // A negative average on the connections with an even cdc makes the offered data invalid. It
    // has to come after undo-receive, since before that the group would be refused for another
    // reason.
    m_environment->openDatabase()->execute("update pentora.IDA_LIGACOES set media = -1 where cdc % 2 = 0");
    const CliRun refused = cli({"receive", "1"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "Dados de Recepção Inválidos para Grupo 1.\n");

    const QString pdf = m_environment->dataFolder() + "/ocorrencias.pdf";
    // The refused reception must leave its findings stored, as this is a new process and can print
    // just what the databases hold.
    const CliRun printed = cli({"print", "reception-findings", "--group", "1", "--pdf", pdf});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    // The same report without a group is a usage error, like an unknown report name.
    EXPECT_EQ(cli({"print", "reception-findings", "--pdf", pdf}).exitCode, 2);
    EXPECT_EQ(cli({"print", "nothing", "--pdf", pdf}).exitCode, 2);
}

// A group the load refuses is checked, balanced by a key holding the
// resizing right (and not by one without it), given agents and printed.
TEST_F(CliTest, RoutePlanningFromTheCommandLine)
{
    ASSERT_EQ(cli({"init"}).exitCode, 0);
    // One route of 400 connections exceeds the limit of 350, so validate has something to report
    // and balance must split it in two.
    ASSERT_EQ(cli({"demo-seed", "--routes", "1", "--connections", "400"}).exitCode, 0);
    ASSERT_EQ(cli({"receive", "1"}).exitCode, 0);
    const CliRun checked = cli({"validate", "1"});
    // Divergences exit with 1 but are printed on standard output, because they are the result that
    // was asked for.
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_EQ(checked.out, "\nRota 1 com mais de 350 ligações.\n");

    // The refused attempt comes first; the later balance runs on the same untouched group without
    // --user and succeeds.
    const CliRun refused = cli({"--user", "NINGUEM", "balance", "1"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "Redimensionamento não permitido.\n");
    const CliRun balanced = cli({"balance", "1"});
    ASSERT_EQ(balanced.exitCode, 0) << balanced.err.toStdString();
    EXPECT_TRUE(balanced.out.contains("depois: 2 rota(s)")) << balanced.out.toStdString();
    // The second validate proves that the split cured the divergence instead of merely making two
    // routes.
    EXPECT_EQ(cli({"validate", "1"}).out, "Não há divergências para o grupo 1.\n");

    EXPECT_EQ(cli({"assign-agents", "1"}).out, "Rotas que receberam agente: 2\n");
    const QStringList routes = cli({"routes", "1"}).out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(routes.size(), 2);
    // Tab-separated fields count from zero, so this is the third column, where 0 stands for no
    // agent.
    EXPECT_NE(routes[0].split('\t')[2], "0") << "route 1 has an agent";

    ASSERT_EQ(cli({"password-set", "01/01/2026", "novasenha"}).exitCode, 0);
    // The key is given in lower case and listed in upper case, next to the date and the user it
    // belongs to.
    EXPECT_TRUE(cli({"passwords"}).out.contains("01/01/2026 NOVASENHA ADMIN"));
    // Loading works here because both conditions have been met by now: no route over the limit,
    // and an agent on each.
    EXPECT_EQ(cli({"load", "1"}).exitCode, 0);

    const QString pdf = m_environment->dataFolder() + "/rol.pdf";
    ASSERT_EQ(cli({"print", "route-summary", "--group", "1", "--pdf", pdf}).exitCode, 0);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
}

TEST_F(CliTest, TheWholeCycleRunsFromAnEmptyDataFolder)
{
    // No init or demo-seed before it: with --demo the cycle prepares the folder and the group
    // itself.
    const CliRun run = cli({"cycle", "--demo", "--connections", "120", "--routes", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const char* stage :
         {"oferta", "recepção", "carga", "campo", "retorno", "crítica", "finalização", "transmissão"})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(stage))) << stage;
    const QStringList routes = cli({"status"}).out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(routes.size(), 2);
    // The fourth field of a status line is the route's state, and 5 is the one reached after
    // transmission.
    for (const QString& route : routes)
        EXPECT_EQ(route.section(' ', 3, 3), "5") << route.toStdString();
    auto db = m_environment->openDatabase();
    data::SqlQuery closed(*db, "select count(*) from pentora.IDA_GRUPOS where Data_Retorno is not null");
    EXPECT_EQ(closed.scalar().toInt(), 1);
    data::SqlQuery readings(*db, "select count(*) from pentora.VOLTA_LEITURA");
    // One returned reading for each of the 120 seeded connections, none lost or doubled along the
    // way.
    EXPECT_EQ(readings.scalar().toInt(), 120);

    // The cycle's critiques are in the audit log, one line each, by the --user key.
    data::SqlQuery logged(*db, "select count(*) from critica_log");
    const int critiques = logged.scalar().toInt();
    // The reference or group to ask for is taken from the cycle's own output, as the second word
    // of its first line.
    const CliRun log = cli({"critique-log", run.out.section('\n', 0, 0).section(' ', 1, 1)});
    EXPECT_EQ(log.exitCode, 0) << log.err.toStdString();
    EXPECT_EQ(log.out.count('\n'), critiques);
    // The seeded data may produce no critique at all; the line count above still holds then, with
    // zero on both sides.
    if (critiques > 0) {
        EXPECT_TRUE(log.out.contains("; ADMIN; grupo ")) << log.out.toStdString();
    }
}

// A group goes to the field through the movement database and comes back
// from the collectors' files; its flags are read and corrected on the way.
TEST_F(CliTest, AGroupGoesOnLineAndComesBackThroughTheCollectorsFiles)
{
    ASSERT_EQ(cli({"init"}).exitCode, 0);
    ASSERT_EQ(cli({"demo-seed", "--routes", "2", "--connections", "60"}).exitCode, 0);
    ASSERT_EQ(cli({"receive", "1"}).exitCode, 0);
    EXPECT_EQ(cli({"movement-flags", "1"}).exitCode, 1) << "nothing on-line yet";
    // The group has been received but its routes have no agents, so going on-line is refused with
    // a reason and succeeds once assign-agents has run.
    const CliRun withoutAgents = cli({"online-load", "1"});
    EXPECT_EQ(withoutAgents.exitCode, 1);
    EXPECT_FALSE(withoutAgents.err.isEmpty());
    ASSERT_EQ(cli({"assign-agents", "1"}).exitCode, 0);

    const CliRun loaded = cli({"online-load", "1"});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err.toStdString();
    EXPECT_EQ(loaded.out, "Grupo 1 Processado: 2 rotas.\n");
    // S and N are yes and no. Each step below turns flags of this line to S: the import sets
    // Retorno, the processing Validado and Processado.
    EXPECT_EQ(cli({"movement-flags", "1"}).out,
              "Roteiro\tEnviado\tRetorno\tValidado\tProcessado\n001\tS\tN\tN\tN\n002\tS\tN\tN\tN\n");
    const CliRun inquiry = cli({"movement", "1", "1"});
    ASSERT_EQ(inquiry.exitCode, 0) << inquiry.err.toStdString();
    // Nothing has come back yet; the same inquiry is repeated after the return and must then count
    // readings.
    EXPECT_TRUE(inquiry.out.contains("\nDescarga: 0\n")) << inquiry.out.toStdString();

    ASSERT_EQ(cli({"field-sim", "1", "--online"}).exitCode, 0);
    // Without --process the files are imported and go no further, so the flags must stop at S S N
    // N.
    const CliRun imported = cli({"online-return", "1"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out.count(" - Importado."), 2) << imported.out.toStdString();
    EXPECT_TRUE(cli({"movement-flags", "1", "2"}).out.endsWith("002\tS\tS\tN\tN\n"));

    // The second call takes what the first imported, and the routes reach at least state 3 in the
    // main database.
    const CliRun processed = cli({"online-return", "1", "--process"});
    ASSERT_EQ(processed.exitCode, 0) << processed.err.toStdString();
    EXPECT_TRUE(processed.out.endsWith("Roteiros retornados: 2\n")) << processed.out.toStdString();
    for (const QString& route : cli({"status", "1"}).out.split('\n', Qt::SkipEmptyParts))
        EXPECT_GE(route.section(' ', 3, 3).toInt(), 3) << route.toStdString();
    EXPECT_TRUE(cli({"movement-flags", "1", "1"}).out.endsWith("001\tS\tS\tS\tS\n"));
    EXPECT_EQ(cli({"online-return", "1", "--process"}).exitCode, 1) << "nothing left to take";

    const CliRun returned = cli({"movement", "1", "1"});
    // Takes the text after the label up to the end of its line, the number of readings returned.
    const int readings = returned.out.section("\nDescarga: ", 1).section('\n', 0, 0).toInt();
    EXPECT_GT(readings, 0) << returned.out.toStdString();

    // Corrects two flags of one route: a lower case n is accepted, and the two flags not named
    // keep their S.
    const CliRun corrected = cli({"movement-flags", "1", "1", "--sent", "n", "--processed", "N"});
    ASSERT_EQ(corrected.exitCode, 0) << corrected.err.toStdString();
    EXPECT_TRUE(corrected.out.endsWith("001\tN\tS\tS\tN\n")) << corrected.out.toStdString();
    // Changing a flag needs a route as well as a group, and a value other than S or N is a usage
    // error, not a refusal.
    for (const QStringList& args :
         {QStringList{"movement-flags", "1", "--sent", "S"},
          QStringList{"movement-flags", "1", "1", "--sent", "X"}, QStringList{"movement", "1"},
          QStringList{"online-return", "1", "--import", "x"}})
        EXPECT_EQ(cli(args).exitCode, 2) << args.join(' ').toStdString();
}

TEST_F(CliTest, TheWholeCycleRunsThroughTheMovementDatabase)
{
    const CliRun run = cli({"cycle", "--demo", "--online", "--connections", "120", "--routes", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The field stage must report all 120 connections; the pattern allows for the padding between
    // the columns.
    EXPECT_TRUE(run.out.contains(QRegularExpression("\\ncampo +120 linhas"))) << run.out.toStdString();
    for (const QString& route : cli({"status"}).out.split('\n', Qt::SkipEmptyParts))
        EXPECT_EQ(route.section(' ', 3, 3), "5") << route.toStdString();
    // Both routes must end with all four flags set, which the cycle without --online has no need
    // of.
    EXPECT_EQ(cli({"movement-flags", "1"}).out.count("\tS\tS\tS\tS\n"), 2);
    auto db = m_environment->openDatabase();
    data::SqlQuery readings(*db, "select count(*) from pentora.VOLTA_LEITURA");
    EXPECT_EQ(readings.scalar().toInt(), 120);
}

TEST_F(CliTest, StatusListsEachRouteWithItsConnections)
{
    ASSERT_EQ(cli({"init"}).exitCode, 0);
    {
        // The inner block closes this connection before the program opens the same database.
        auto db = m_environment->openDatabase();
        db->execute("insert into roteiros (rt_grupo, rt_rota, rt_referencia, rt_ind_leitura) values "
                    "(2, 1, '2026-10-01 00:00:00', 3), (2, 2, '2026-10-01 00:00:00', 1), (5, 1, '2026-09-01 "
                    "00:00:00', 5)");
        db->execute(
            "insert into carga (cg_grupo, cg_rota, cg_matricula) values (2, 1, 10), (2, 1, 11), (5, 1, 12)");
    }
    // Fields are group, route, reference, state and connections. Route 2 of group 2 has no rows in
    // carga and must still be listed, with 0.
    EXPECT_EQ(cli({"status"}).out, "2 1 10/2026 3 2\n2 2 10/2026 1 0\n5 1 09/2026 5 1\n");
    EXPECT_EQ(cli({"status", "5"}).out, "5 1 09/2026 5 1\n");
}

TEST_F(CliTest, ADatabaseOfANewerProgramIsRefusedByEveryCommand)
{
    ASSERT_EQ(cli({"init"}).exitCode, 0);
    // Any version above the program's own will do; the temporary connection is closed at the end
    // of the statement.
    m_environment->openDatabase()->execute("update sysversao set sv_versao = 38");
    // Reading and writing commands are both tried, since either could misread a newer schema.
    // demo-seed is the one that would write if the check came too late.
    for (const QStringList& args :
         {QStringList{"status"}, QStringList{"groups"}, QStringList{"paths"}, QStringList{"demo-seed"}}) {
        const CliRun run = cli(args);
        EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_EQ(run.err,
                  "Esta versão do Sistema Tarvelo está desatualizada.\nAtualize o Sistema Tarvelo.\n");
    }
    // Read afterwards to show that no command set the version back to its own.
    auto db = m_environment->openDatabase();
    data::SqlQuery version(*db, "select sv_versao from sysversao");
    EXPECT_EQ(version.scalar().toInt(), 38) << "a refused database is left as it was";
}

// A request that would do nothing is no success: naming a group that has
// nothing in the state the command needs refuses with its reason.
TEST_F(CliTest, CommandsNamingAGroupWithNothingToDoRefuse)
{
    // The folder is initialised but empty, so each refusal comes from the missing group and not
    // from the missing databases. The expected code is 1, because the arguments themselves are
    // well formed.
    ASSERT_EQ(cli({"init"}).exitCode, 0);
    for (const QStringList& args :
         {QStringList{"receive", "9"}, QStringList{"undo-receive", "9"}, QStringList{"status", "9"},
          QStringList{"load", "9"}, QStringList{"undo-load", "9"}, QStringList{"return", "9"},
          QStringList{"return", "9", "1"}, QStringList{"undo-return", "9", "1"},
          QStringList{"finalize", "9", "--in-critique"}, QStringList{"finalize", "9", "1", "--not-returned"},
          QStringList{"transmit", "9"}, QStringList{"undo-transmit", "9", "1"}}) {
        const CliRun run = cli(args);
        EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString();
        // The reason has to be on the error stream; trimmed, so that a bare line break doesn't
        // count as one.
        EXPECT_FALSE(run.err.trimmed().isEmpty()) << args.join(' ').toStdString();
    }
}

// A damaged settings file must never turn into a database of its own.
TEST_F(CliTest, ADamagedSettingsFileIsRefusedAndNothingIsCreated)
{
    // A folder of its own, because the fixture's already has a valid settings file.
    QTemporaryDir folder;
    const QString ini = folder.filePath("tarvelo.ini");
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[database]\nbackend=postgress\n");
    // Closing flushes the buffered text; otherwise the program could read an empty or partial
    // file.
    file.close();
    // init is included because it is the command that creates databases. Both must stop at the
    // settings file and name the file, the line, the key and the bad value.
    for (const QStringList& args : {QStringList{"init"}, QStringList{"status"}}) {
        const CliRun run = cliIn(folder.path(), args);
        EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_EQ(run.err,
                  QString("Arquivo de configuração %1, linha 2: a chave database/backend tem o valor "
                          "\"postgress\"; use sqlite ou postgresql.\n")
                      .arg(ini));
    }
    // The settings file must still be the single file in the folder, so no database was made with
    // a default backend in its place.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"tarvelo.ini"});
}

// Names, addresses, bills and password hashes: readable by the owner only,
// from the moment each file exists.
TEST_F(CliTest, InitMakesTheDataFolderAndItsFilesTheOwnersOnly)
{
    if (test::backendUnderTest() != data::Backend::Sqlite)
        GTEST_SKIP() << "files of the SQLite backend";
    QTemporaryDir parent;
    // Neither level of this path exists yet, so init has to create the folder as well as the files
    // and can't inherit suitable permissions from the test's setup.
    const QString data = parent.filePath("novo/dados");
    ASSERT_EQ(cliIn(data, {"init"}).exitCode, 0);
    // Keeps the group and other bits alone, so an empty set means the owner is the sole one with
    // access, whatever the owner's own bits are.
    const auto others = [](const QString& path) {
        return QFileInfo(path).permissions() &
               (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    };
    EXPECT_EQ(others(data), QFileDevice::Permissions());
    for (const char* file : {"tarvelo.db", "pentora.db", "movimento.db", "tarvelo.ini"})
        EXPECT_EQ(others(QDir(data).filePath(file)), QFileDevice::Permissions()) << file;
}

// Row counts of every table and every route's status: the state a dry run must leave untouched.
struct DatabaseState {
    QMap<QString, int> rows;
    QMap<QString, int> routes; // "G/R" -> status
    bool operator==(const DatabaseState&) const = default;
};

// Rows are counted, not compared. A change that keeps the count shows up here just when it alters
// a route's rt_ind_leitura.
DatabaseState stateOf(data::Database& db)
{
    DatabaseState state;
    for (const auto& family : {data::installationTables(), data::routeTables(), data::referenceTables(),
                               data::auditTables(), data::commercialTables()})
        for (const data::TableDefinition& t : family) {
            // The count needs the qualified name, since the tables are spread over several
            // databases; the map is keyed by the plain one, which is what the dry run prints.
            data::SqlQuery q(db, "select count(*) from " + t.qualifiedName());
            state.rows.insert(t.name, q.scalar().toInt());
        }
    data::SqlQuery routes(db, "select rt_grupo, rt_rota, rt_ind_leitura from roteiros");
    routes.exec();
    while (routes.next())
        state.routes.insert(QString("%1/%2").arg(routes.toInt(0)).arg(routes.toInt(1)), routes.toInt(2));
    return state;
}

// A dry run changes nothing, exits as the real run does, and says what the real run then changes.
TEST_F(CliTest, ADryRunChangesNothingAndForetellsTheRealRun)
{
    ASSERT_EQ(cli({"init"}).exitCode, 0);
    ASSERT_EQ(cli({"demo-seed", "--group", "4", "--routes", "2", "--connections", "30"}).exitCode, 0);
    auto db = m_environment->openDatabase();
    const QString paths = cli({"paths"}).out;
    // The folders are taken from the program's own answer: the text after the label up to the end
    // of the line.
    const QString loadFolder = paths.section("load=", 1).section('\n', 0, 0);
    const QString returnFolder = paths.section("return=", 1).section('\n', 0, 0);
    const auto files = [&] {
        return QDir(loadFolder).entryList(QDir::Files) + QDir(returnFolder).entryList(QDir::Files);
    };
    // The order matters, because each step needs the state the real run before it left. The dry
    // run of a step always precedes its real run, while there is still something to do.
    const QStringList steps[] = {{"receive", "4"},
                                 {"load", "4"},
                                 {"field-sim", "4"},
                                 {"return", "4", "--agent", "1"},
                                 {"finalize", "4", "--in-critique"},
                                 {"transmit", "4"}};
    for (const QStringList& step : steps) {
        const std::string name = step.join(' ').toStdString();
        const DatabaseState before = stateOf(*db);
        const QStringList filesBefore = files();
        // Same arguments plus --dry-run, and the state is read again before the real run, so a
        // change can be traced to the right one of the two.
        const CliRun dry = cli(step + QStringList{"--dry-run"});
        EXPECT_EQ(stateOf(*db), before) << name << ": the dry run changed the databases";
        EXPECT_EQ(files(), filesBefore) << name << ": the dry run wrote or moved files";
        const CliRun real = cli(step);
        // Compared even when both fail: a dry run that succeeds where the real step is refused
        // would mislead.
        EXPECT_EQ(dry.exitCode, real.exitCode) << name << ": " << dry.err.toStdString();
        if (real.exitCode != 0)
            continue; // nothing to finalize when every route came back concluded
        EXPECT_TRUE(dry.out.contains("Simulação: nada foi gravado.")) << name;
        // The dry run's inserted minus deleted rows per table are the real run's net change.
        const DatabaseState after = stateOf(*db);
        QMap<QString, int> foretold;
        for (const QString& line : dry.out.split('\n')) {
            // A line such as "carga: 30 incluídas, 0 alteradas, 0 excluídas" foretells +30 for
            // that table. Lines that don't match, like those about routes, are passed over.
            static const QRegularExpression counts(
                R"(^(\w+): (\d+) incluídas, (\d+) alteradas, (\d+) excluídas$)");
            const QRegularExpressionMatch m = counts.match(line);
            if (m.hasMatch())
                foretold.insert(m.captured(1).toLower(), m.captured(2).toInt() - m.captured(4).toInt());
        }
        // Goes through all the counted tables, not just those foretold. A table the dry run didn't
        // mention gives 0, so a net change it kept quiet about fails here. Names are lowered on
        // both sides because their case may differ.
        for (auto it = after.rows.cbegin(); it != after.rows.cend(); ++it)
            EXPECT_EQ(foretold.value(it.key().toLower()), it.value() - before.rows.value(it.key()))
                << name << ", table " << it.key().toStdString();
        // Every route moved in the real run appears with its final status.
        for (auto it = after.routes.cbegin(); it != after.routes.cend(); ++it)
            if (before.routes.value(it.key(), -1) != it.value()) {
                // The -1 default makes a route that didn't exist before count as moved. Both the
                // route's key and its final state must be printed.
                EXPECT_TRUE(dry.out.contains(QString("rota %1: ").arg(it.key())) &&
                            dry.out.contains(QString("-> %1\n").arg(it.value())))
                    << name << ", route " << it.key().toStdString();
            }
    }
}

// Bills to PDF: the selection refused before anything is written, an empty
// selection said on stderr, and a bill with a bad barcode named with exit 1;
// then the lists to PDF and CSV and the delivery file.
TEST_F(CliTest, PrintingAndExportingReportWhatTheyDid)
{
    ASSERT_EQ(cli({"cycle", "--demo", "--connections", "200", "--routes", "2"}).exitCode, 0);
    const QString group = cli({"status"}).out.section(' ', 0, 0);
    const QString pdf = m_environment->dataFolder() + "/contas.pdf";

    // "2-1" is well formed but runs backwards, so it is refused with 1, whereas "x-2" below isn't
    // a range of numbers and exits with 2.
    const CliRun refused = cli({"print", "bills", "--group", group, "--routes", "2-1", "--pdf", pdf});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err.trimmed(), "Intervalo de Rotas inválido.");
    // The selection must be judged before the PDF is opened, or a refusal would leave a file
    // behind.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(cli({"print", "bills", "--group", group, "--copies", "some", "--pdf", pdf}).exitCode, 2);
    EXPECT_EQ(cli({"print", "bills", "--group", group, "--routes", "x-2", "--pdf", pdf}).exitCode, 2);

    const CliRun printed = cli({"print", "bills", "--group", group, "--pdf", pdf});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    const auto db = m_environment->openDatabase();
    // The stored bills are the reference for both the printed count and the number of pages, one
    // page a bill.
    const int bills = data::SqlQuery(*db, "select count(*) from report_conta").scalar().toInt();
    EXPECT_EQ(printed.out, QString("%1 documento(s) selecionado(s), %1 impresso(s).\n").arg(bills));
    EXPECT_EQ(test::pdfPages(pdf), bills);

    const CliRun empty = cli({"print", "bills", "--group", "999", "--pdf", pdf});
    // An empty selection of bills is not an error: it exits with 0, says so on the error stream
    // and replaces the earlier PDF with a single page.
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_TRUE(empty.err.contains("Nenhum documento selecionado")) << empty.err.toStdString();
    EXPECT_EQ(test::pdfPages(pdf), 1);

    // Cuts the digit line of one bill to 50 characters and appends a letter, which breaks the last
    // block alone. The smallest rc_matricula among the bills with a barcode picks exactly one
    // victim.
    db->execute("update report_conta set rc_controle_barra = substr(rc_controle_barra, 1, 50) || 'x' "
                "where rc_matricula = (select min(rc_matricula) from report_conta where rc_barra <> '')");
    // The sound bills are still printed, one page fewer than before; the exit code 1 is what tells
    // a script that a bill was left out.
    const CliRun leftOut = cli({"print", "bills", "--group", group, "--pdf", pdf});
    EXPECT_EQ(leftOut.exitCode, 1);
    EXPECT_TRUE(leftOut.err.contains("dígito do bloco 4 da linha digitável inválido"))
        << leftOut.err.toStdString();
    EXPECT_EQ(test::pdfPages(pdf), bills - 1);

    const QString csv = m_environment->dataFolder() + "/agente.csv";
    EXPECT_EQ(cli({"export", "agent-sheet", "--group", group, "--csv", csv}).exitCode, 0);
    QFile exported(csv);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    // The header line alone is checked, up to the columns that identify a connection.
    EXPECT_TRUE(exported.readLine().startsWith("Rota,Agente,Data da Leitura,CDC,"));
    EXPECT_EQ(cli({"print", "occurrences", "--group", group, "--occurrence", "except-normal", "--pdf", pdf})
                  .exitCode,
              0);
    EXPECT_EQ(cli({"print", "occurrences", "--group", group, "--occurrence", "odd", "--pdf", pdf}).exitCode,
              2);
    // A missing reference is refused with 1 and a message, while an unknown --occurrence value
    // above is a usage error with 2.
    const CliRun noMonth = cli({"print", "measurement", "--pdf", pdf});
    EXPECT_EQ(noMonth.exitCode, 1);
    EXPECT_EQ(noMonth.err.trimmed(), "Selecionar a referência.");
    const QString text = m_environment->dataFolder() + "/entrega.txt";
    const CliRun delivery =
        cli({"export", "delivery-file", "--group", group, "--routes", "1-1", "--file", text});
    EXPECT_EQ(delivery.exitCode, 0) << delivery.err.toStdString();
    EXPECT_EQ(delivery.out, "Arquivo: " + text + "\ngerado com sucesso.\n");
    // Unlike the empty print of bills, an empty delivery file is refused: a file with nothing to
    // deliver has no use.
    const CliRun nothing = cli({"export", "delivery-file", "--group", "999", "--file", text});
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_EQ(nothing.err.trimmed(), "Não existem dados a serem gerados.");

    // The supervisors' figures of the transmitted cycle, on stdout.
    const QString month = cli({"status"}).out.section(' ', 2, 2);
    const CliRun summary = cli({"summary"});
    EXPECT_EQ(summary.exitCode, 0);
    EXPECT_TRUE(summary.out.startsWith("Referência\tLigações\tValor Água")) << summary.out.toStdString();
    // The row of this month must count all 200 seeded connections.
    EXPECT_TRUE(summary.out.contains("\n" + month + "\t200\t")) << summary.out.toStdString();
    // summary takes no --reference, so this is a usage error.
    EXPECT_EQ(cli({"summary", "--reference", month}).exitCode, 2);
    const CliRun routes = cli({"performance", "--reference", month, "--group", group, "--pdf", pdf});
    EXPECT_EQ(routes.exitCode, 0) << routes.err.toStdString();
    // The title is matched letter for letter as the report prints it.
    EXPECT_TRUE(test::pdfText(pdf, 1).contains("Performace dos Agentes na Referência"));
    const CliRun noMonth2 = cli({"performance", "--group", group});
    EXPECT_EQ(noMonth2.exitCode, 1);
    EXPECT_EQ(noMonth2.err.trimmed(), "Selecionar a referência.");
    // With --reception the same command needs no reference, unlike the call just above.
    EXPECT_EQ(cli({"performance", "--reception", "--group", group}).exitCode, 0);
    EXPECT_EQ(cli({"print", "performance", "--group", group, "--routes", "1", "--pdf", pdf}).exitCode, 0);
    EXPECT_TRUE(test::pdfText(pdf, 1).contains("Histórico da Rota"));
}

} // namespace
} // namespace tarvelo::cli
