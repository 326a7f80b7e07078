// The loader tool over the field-movement database: a route's collector file
// holds that route's rows and nothing of other routes, the route is marked
// sent, the collector's results come back once however often they are taken
// in, and what cannot be done is refused with the database left as it was.

#include "collector_file_reading.h"
#include "load/route_fixture.h"
#include "movement_route.h"
#include "support/test_database.h"

#include "core/data/schema/schema_tables.h"
#include "loader/loader_run.h"
#include "simulator/online_field_simulator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvelo::loader {
namespace {

using test::CollectorFileReader;

// The key under which writeRoute(5, 12, ...) files its rows. The SQL in these tests filters
// seq_roteiro by it, so it has to equal what online::ChaveRoteiro returns for group 5, route 12.
constexpr int kRoute = 1005012;
// Route 13 of the same group and month. It is written beside route 12 so that a filter on group or
// month alone would let its rows through and break the counts.
constexpr int kOtherRoute = 1005013;

// Puts two routes of group 5 into the movement database, plus a few rows that belong to neither
// the group nor route 12. The helpers then run the tool and read back what it left in the
// database.
class LoaderToolTest : public test::RouteFixtureTest {
protected:
    void SetUp() override
    {
        test::RouteFixtureTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked here before db() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // One writer serves both routes, because its bill and notice numbers carry on from route
        // 12 to route 13 and its street list is shared.
        test::MovementRouteWriter movement(db());
        movement.writeGroup(5, QDate(2009, 3, 1));
        movement.writeRoute(5, 12, QDate(2009, 3, 1));
        movement.writeRoute(5, 13, QDate(2009, 3, 1));
        // Water quality for zone 6. Group 5 has zone 5, so this row must stay out of the file,
        // which is expected to hold a single quality row.
        exec(
            "insert into movimento.ACQ_QUALIDADE_AGUA (seq_zona_abastecimento, seq_parametro) values (6, 1)");
        // One message for a connection of route 12 and one for a connection of route 13. Together
        // with the general message 0 from writeGroup that makes three rows, of which two belong in
        // the file.
        exec("insert into movimento.ACQ_MENSAGEM_MOVIMENTO (seq_matricula, seq_mensagem_movimento) "
             "values (1001, 1001), (3001, 3001)");
        exec("insert into movimento.TRV_PARAMETRO values ('versao_minima', '8.0')");
        // The folder has to exist beforehand, since the tool refuses a target whose folder is
        // missing.
        ASSERT_TRUE(QDir().mkpath(base()));
    }

    QString base() const { return m_folder.filePath(QStringLiteral("Carga/2009.03/Grupo_005/R_012/Base")); }
    QString target() const { return QDir(base()).filePath(QStringLiteral("Tarvelo.sdf")); }

    // Calls the loader in this process with the connection arguments first and the test's own
    // after them. Only the last test starts the real program.
    LoaderOutcome run(const QStringList& arguments)
    {
        return runLoader(test::movementArguments(environment()) + arguments,
                         test::loaderEnvironment(environment()));
    }
    LoaderOutcome build(const QString& path, int route = kRoute, const QString& month = "2009.03")
    {
        return run({"/referencia:" + month, "/roteiro:" + QString::number(route), "/target:" + path});
    }
    LoaderOutcome takeIn(const QString& path) { return run({"/descarga", "/target:" + path}); }

    // The three marks joined in the order sent, obtained, validated. "NNN" is a route as loaded,
    // "SNN" one whose file was built, and "SSN" one whose results were taken in but not validated.
    QString flags(int route)
    {
        return scalar(QStringLiteral("select ind_enviado || ind_obtido || ind_validado from "
                                     "movimento.ACQ_GRUPO_FATURA_CRONOGRAMA where seq_roteiro = %1")
                          .arg(route))
            .toString();
    }
    // Counts one route's rows in a table of the movement schema. The table name goes into the SQL
    // as text, so pass only fixed names or names from the schema list.
    qint64 movementCount(const QString& table, int route)
    {
        return scalar(QStringLiteral("select count(*) from movimento.%1 where seq_roteiro = %2")
                          .arg(table)
                          .arg(route))
            .toLongLong();
    }

    // The tables the collector fills. TRV_PARAMETRO shares their prefix but travels to the
    // collector with the load, so its rows are not results and must not be counted as such.
    static std::vector<data::TableDefinition> resultTables()
    {
        std::vector<data::TableDefinition> tables;
        for (const data::TableDefinition& t : data::movementTables())
            if (t.name.startsWith("TRV_") && t.name != "TRV_PARAMETRO")
                tables.push_back(t);
        return tables;
    }

    // Each test has its own folder, removed with everything in it when the fixture is destroyed.
    QTemporaryDir m_folder;
};

TEST_F(LoaderToolTest, TheCollectorFileHoldsTheRoutesRowsAndTheRouteIsMarkedSent)
{
    const LoaderOutcome outcome = build(target());
    // Stops the test here on failure, because everything below reads the file this run should have
    // made.
    ASSERT_EQ(outcome.exitCode, 0) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.message.endsWith("route 1005012 of 2009.03, 6 connections"))
        << outcome.message.toStdString();
    // Building sets the first mark of this route only; the neighbour in the same group and month
    // keeps all three at N.
    EXPECT_EQ(flags(kRoute), "SNN");
    EXPECT_EQ(flags(kOtherRoute), "NNN");

    CollectorFileReader file(target());
    QStringList expectedTables;
    for (const data::TableDefinition& t : data::movementTables())
        expectedTables << t.name;
    // Both lists are sorted the same way because the order in which the driver reports tables is
    // not part of the check. A missing table and an extra one both fail, even when the table is
    // empty.
    QStringList tables = file.db().tables();
    tables.sort(Qt::CaseInsensitive);
    expectedTables.sort(Qt::CaseInsensitive);
    EXPECT_EQ(tables, expectedTables);

    struct Rows {
        const char* table;
        qint64 count;
    };
    // Row counts worked out from the fixture's two routes. A count that is too high usually means
    // rows of route 13 slipped in, and one that is too low means a join dropped some.
    const Rows expected[] = {
        {"ACQ_MOVIMENTO", 6}, // 1001 1002 1003 2000 2001 2002, not 3001 of route 13
        {"ACQ_MATRICULA", 6},
        {"ACQ_MATRICULA_PENTORA", 6},
        {"ACQ_PESSOA", 6},
        {"ACQ_MOVIMENTO_TAXA", 18},      // water and sewer for each of the 9 categories with units
        {"ACQ_MOVIMENTO_OCORRENCIA", 6}, // history months travel with their connections
        {"ACQ_FATURA", 6},               // three second copies of older months, three notice bills
        {"ACQ_FATURA_TAXA", 3},          // lines of the second copies
        {"ACQ_AVISO", 3},
        {"ACQ_AVISO_FATURA", 3},
        {"ACQ_LOGRADOURO", 3},         // the route's streets, not RUA LONGE
        {"ACQ_MENSAGEM_MOVIMENTO", 2}, // the general message and 1001's, not 3001's
        {"ACQ_QUALIDADE_AGUA", 1},     // the group's zone only
        {"ACQ_ZONA_ABASTECIMENTO", 1},
        {"ACQ_GRUPO_FATURA", 1},
        {"ACQ_ROTEIRO", 1},
        {"ACQ_GRUPO_REFERENCIA", 1},
        {"ACQ_GRUPO_FATURA_CRONOGRAMA", 1},
        {"ACQ_AGENTE", 3}, // codes travel whole
        {"ACQ_OCORRENCIA", 4},
        {"ACQ_CONTROLE_CONTADOR", 1},
        {"TRV_PARAMETRO", 1}, // handed to the collector with its load
        {"TRV_MOVIMENTO", 0}, // the collector fills the results
        {"TRV_MATRICULA_ALTERACAO", 0},
    };
    for (const Rows& r : expected)
        EXPECT_EQ(file.count(r.table), r.count) << r.table;
    // The right number of rows could still be the wrong rows, so this counts any that carry
    // another route or month.
    EXPECT_EQ(file.count("ACQ_MOVIMENTO", "seq_roteiro <> 1005012 or cod_referencia <> '2009.03'"), 0);
    // The schedule row inside the file carries the sent mark as well, not just the one in the
    // movement database.
    EXPECT_EQ(file.value("select ind_enviado from ACQ_GRUPO_FATURA_CRONOGRAMA"), "S");
    // Dates are stored in the file as text with a time part, so a plain date would not match.
    EXPECT_EQ(file.value("select dat_leitura_prevista from ACQ_GRUPO_FATURA_CRONOGRAMA"),
              "2009-03-10 00:00:00");
    // The file must not be readable by other users of the machine.
    EXPECT_FALSE(QFileInfo(target()).permissions() & QFile::ReadOther);
}

TEST_F(LoaderToolTest, WhatCannotBeBuiltLeavesTheTargetAndTheDatabaseAsTheyWere)
{
    // A file already at the target, with known content, shows whether a refused build touched it.
    QFile earlier(target());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier file");
    earlier.close();
    // A folder bearing a file's name, for the case where the target exists but cannot be a file.
    ASSERT_TRUE(QDir().mkpath(m_folder.filePath("folder.sdf")));

    struct Case {
        QString path;
        int route;
        const char* month;
        QString message;
    };
    // An unknown route, a month that was not loaded, a missing folder and a target that is a
    // folder. The first two aim at the earlier file, so they also show that it survives a refusal.
    const Case cases[] = {
        {target(), 1005099, "2009.03", "route 1005099 is not loaded for 2009.03 in the movement database"},
        {target(), kRoute, "2009.04", "route 1005012 is not loaded for 2009.04 in the movement database"},
        {m_folder.filePath("missing/Tarvelo.sdf"), kRoute, "2009.03",
         "the folder " + QDir::toNativeSeparators(m_folder.filePath("missing")) + " does not exist"},
        {m_folder.filePath("folder.sdf"), kRoute, "2009.03",
         QDir::toNativeSeparators(m_folder.filePath("folder.sdf")) + " is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const LoaderOutcome outcome = build(c.path, c.route, QString::fromLatin1(c.month));
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.message, c.message);
    }
    // None of the four refusals may mark the route as sent, though two of them name a route and
    // month that do exist.
    EXPECT_EQ(flags(kRoute), "NNN");
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier file");
    // Hidden files are listed too, so a temporary file left behind by a refused build would show
    // up here.
    EXPECT_EQ(QDir(base()).entryList(QDir::Files | QDir::Hidden), QStringList{"Tarvelo.sdf"});
}

TEST_F(LoaderToolTest, TheCollectorsResultsComeBackOnceHoweverOftenTheyAreTakenIn)
{
    ASSERT_EQ(build(target()).exitCode, 0);
    const QString worked = m_folder.filePath("Tarvelo-005-012-2009.03.sdf");
    // The first seed whose field work has a connection missing, cadastral
    // changes and a photo, so every kind of result row makes the trip.
    simulator::FieldSimSummary summary;
    // Every try starts from the same built file and writes the worked copy anew, so a rejected
    // seed leaves nothing behind for the next one.
    for (quint32 seed = 1; seed <= 300; ++seed) {
        summary = simulator::simulateCollectorFile(target(), worked, {seed, 0});
        if (summary.ausentes > 0 && summary.alteracoes + summary.novasLigacoes > 0 && summary.fotos > 0)
            break;
    }
    // The loop can also end without a match after seed 300. These checks then stop the test, which
    // would otherwise compare empty tables and pass.
    ASSERT_GT(summary.ausentes, 0);
    ASSERT_GT(summary.alteracoes + summary.novasLigacoes, 0);
    ASSERT_GT(summary.fotos, 0);
    // The route is marked validated beforehand, so the "SSN" expected below shows that taking in
    // results clears that mark again.
    exec("update movimento.ACQ_GRUPO_FATURA_CRONOGRAMA set ind_validado = 'S' where seq_roteiro = 1005012");
    // Two planted results. The one for connection 999999 is on this route but not in the file, so
    // the intake must remove it; the one on route 13 must survive.
    exec("insert into movimento.TRV_MOVIMENTO (seq_roteiro, seq_matricula, cod_referencia) "
         "values (1005012, 999999, '2009.03'), (1005013, 3001, '2009.03')");

    CollectorFileReader file(worked);
    // The second pass takes in the same file again and must end with the same rows, marks and
    // message as the first.
    for (int import = 1; import <= 2; ++import) {
        SCOPED_TRACE(import);
        const LoaderOutcome outcome = takeIn(worked);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.message.toStdString();
        // A connection that was missing in the field has no result, so the number reported is all
        // connections less the missing ones.
        EXPECT_TRUE(outcome.message.endsWith(QStringLiteral("%1 results of route 1005012 of 2009.03 taken in")
                                                 .arg(summary.ligacoes - summary.ausentes)))
            << outcome.message.toStdString();
        // Equal counts in every result table rule out rows added twice by the second pass as well
        // as rows left over from before.
        for (const data::TableDefinition& t : resultTables())
            EXPECT_EQ(movementCount(t.name, kRoute), file.count(t.name)) << t.name.toStdString();
        EXPECT_EQ(flags(kRoute), "SSN");
        EXPECT_EQ(movementCount("TRV_MOVIMENTO", kOtherRoute), 1);
    }
    EXPECT_EQ(scalar("select count(*) from movimento.TRV_MOVIMENTO where seq_matricula = 999999").toInt(), 0);

    // Values cross as they were: a reading date, an amount, a photo.
    data::SqlQuery read(db(), "select dat_leitura, seq_matricula from movimento.TRV_MOVIMENTO "
                              "where seq_roteiro = 1005012 order by seq_matricula limit 1");
    read.exec();
    ASSERT_TRUE(read.next());
    // Both dates are compared as text, since the file keeps its dates that way. The connection
    // number just read picks the matching row in the file.
    EXPECT_EQ(data::dateTimeText(read.toDateTime(0)),
              file.value(QStringLiteral("select dat_leitura from TRV_MOVIMENTO where seq_matricula = %1")
                             .arg(read.toInt(1)))
                  .toString());
    // Without any bill the sum would be null; coalesce turns it into 0 on both sides, so the
    // comparison still holds.
    EXPECT_DOUBLE_EQ(scalar("select coalesce(sum(val_valor_agua), 0) from movimento.TRV_FATURA "
                            "where seq_roteiro = 1005012")
                         .toDouble(),
                     file.value("select coalesce(sum(val_valor_agua), 0) from TRV_FATURA").toDouble());
    {
        // Takes the first photo in the database and looks up the same connection and photo number
        // in the file, then compares the bytes to show the image was not converted on the way.
        data::SqlQuery photo(db(),
                             "select seq_matricula, seq_foto, arq_foto from movimento.TRV_MOVIMENTO_FOTO "
                             "where seq_roteiro = 1005012 order by seq_matricula, seq_foto limit 1");
        photo.exec();
        ASSERT_TRUE(photo.next());
        EXPECT_EQ(
            photo.value(2).toByteArray(),
            file.value(QStringLiteral("select arq_foto from TRV_MOVIMENTO_FOTO where seq_matricula = %1 "
                                      "and seq_foto = %2")
                           .arg(photo.toInt(0))
                           .arg(photo.toInt(1)))
                .toByteArray());
    }
}

TEST_F(LoaderToolTest, WhatCannotBeTakenInLeavesTheDatabaseAsItWas)
{
    ASSERT_EQ(build(target()).exitCode, 0); // built, but no collector has worked it
    const QString garbage = m_folder.filePath("garbage.sdf");
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Content that cannot be opened as a database, so the refusal comes from the driver and not
    // from a missing table.
    file.write(QByteArray(4096, 'x'));
    file.close();
    const QString otherRoute = m_folder.filePath("other.sdf");
    ASSERT_EQ(build(otherRoute, kOtherRoute).exitCode, 0);
    // An empty second path fills the file in place, so it holds real results when it is offered
    // below.
    simulator::simulateCollectorFile(otherRoute, {}, {3, 0});
    // The schedule row goes only after the file was built, which leaves a valid file for a route
    // the database no longer knows.
    exec("delete from movimento.ACQ_GRUPO_FATURA_CRONOGRAMA where seq_roteiro = 1005013");
    // An earlier result of route 12. An intake that cleared the route before checking the file
    // would lose it.
    exec("insert into movimento.TRV_MOVIMENTO (seq_roteiro, seq_matricula, cod_referencia) "
         "values (1005012, 1001, '2009.03')");

    const auto native = [](const QString& path) { return QDir::toNativeSeparators(path); };
    struct Case {
        QString path;
        QString message; // its start: the driver words the rest
    };
    const Case cases[] = {
        {m_folder.filePath("missing.sdf"), "no collector file " + native(m_folder.filePath("missing.sdf"))},
        {garbage, native(garbage) + " is not a collector file: "},
        {target(), native(target()) + " holds no results"},
        {otherRoute, "route 1005013 is not loaded for 2009.03 in the movement database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const LoaderOutcome outcome = takeIn(c.path);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_TRUE(outcome.message.startsWith(c.message)) << outcome.message.toStdString();
        // The driver's own wording may span lines, yet the outcome's message has to stay on one.
        EXPECT_FALSE(outcome.message.contains('\n'));
    }
    // The mark comes from the build at the top; a refused intake must not turn the second one to
    // S.
    EXPECT_EQ(flags(kRoute), "SNN");
    EXPECT_EQ(movementCount("TRV_MOVIMENTO", kRoute), 1);
    // The file of route 13 does hold results, so 0 here shows that its refusal came before any row
    // was kept.
    EXPECT_EQ(movementCount("TRV_MOVIMENTO", kOtherRoute), 0);
}

// The office without server parameters hands the tool an empty /server:;
// the tool then reaches the office's own movement database, whichever backend
// its settings name.
TEST_F(LoaderToolTest, WithoutAServerTheToolReachesTheOfficesOwnDatabase)
{
    // The arguments below name no server, so the settings written here are what leads the tool to
    // the database.
    environment().writeSettingsFile();
    // Calls runLoader directly because run() would put the fixture's connection arguments in
    // front.
    const LoaderOutcome built =
        runLoader({"/server:", "/database:", "/username:", "/password:", "/cliente:Pentora",
                   "/referencia:2009.03", "/roteiro:" + QString::number(kRoute), "/target:" + target()},
                  test::loaderEnvironment(environment()));
    EXPECT_EQ(built.exitCode, 0) << built.message.toStdString();
    EXPECT_EQ(flags(kRoute), "SNN");
    EXPECT_TRUE(QFileInfo(target()).isFile());
}

// Runs the built program twice, once with success and once with a failure, to check what a caller
// sees of it: the exit code, the error text and the output.
TEST_F(LoaderToolTest, TheProgramSaysOneLineAndNeverThePassword)
{
    QProcess loader;
    loader.setProcessEnvironment(test::loaderEnvironment(environment()));
    // The option names are in mixed case on purpose, unlike in the other tests; the program has to
    // accept them all the same.
    loader.start(QStringLiteral(TARVELO_LOADER_PATH),
                 test::movementArguments(environment()) +
                     QStringList{"/REFERENCIA:2009.03", "/Roteiro:1005012", "/target:" + target()});
    ASSERT_TRUE(loader.waitForFinished(60000));
    EXPECT_EQ(loader.exitCode(), 0) << loader.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo(target()).isFile());

    // No movement database where the office's data folder should hold one,
    // or a password the server refuses.
    QProcessEnvironment elsewhere = test::loaderEnvironment(environment());
    elsewhere.insert("TARVELO_DATA", m_folder.path());
    loader.setProcessEnvironment(elsewhere);
    // A password with a recognisable text, so that any trace of it in the error output can be
    // searched for.
    loader.start(QStringLiteral(TARVELO_LOADER_PATH), test::movementArguments(environment(), "s3cr3t-pass") +
                                                          QStringList{"/descarga", "/target:" + target()});
    ASSERT_TRUE(loader.waitForFinished(60000));
    EXPECT_EQ(loader.exitCode(), 1);
    // Reading empties the process's buffer, so the text is kept for the two checks that follow.
    const QByteArray error = loader.readAllStandardError();
    // Exactly one line break means one complete line: neither silence nor a driver's message
    // spread over several lines.
    EXPECT_EQ(error.count('\n'), 1) << error.toStdString();
    // Looks for the first part of the password only, so a shortened one would be caught too.
    EXPECT_FALSE(error.contains("s3cr3t")) << error.toStdString();
    EXPECT_TRUE(loader.readAllStandardOutput().isEmpty());
}

} // namespace
} // namespace tarvelo::loader
