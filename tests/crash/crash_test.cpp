// Kills tarvelo-cli in the middle of the operations that write to more than
// one database file, at chosen file operations (through the preloaded
// kill_at library) and at random moments, then checks that the files agree
// with each other and that running the operation again, or its undo, sets
// everything right. SQLite only: a PostgreSQL server commits or rolls back a
// transaction whole by itself.
//
// TARVELO_CRASH_ROUNDS sets the number of random kills per operation
// (scripts/crash.sh runs a long pass).

#include "core/data/database.h"
#include "core/data/sql_query.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace tarvelo {
namespace {

constexpr int kGroup = 1;

struct KillPoint {
    const char* op;
    const char* file; // shell pattern of the base name
};

// Every journal, the super-journal that ties them together, the database
// files themselves, and the deletions that are the commit point.
const KillPoint kKillPoints[] = {
    {"write", "tarvelo.db-journal"},  {"write", "pentora.db-journal"},  {"write", "tarvelo.db-mj*"},
    {"write", "tarvelo.db"},          {"write", "pentora.db"},          {"unlink", "tarvelo.db-mj*"},
    {"unlink", "tarvelo.db-journal"}, {"unlink", "pentora.db-journal"},
};

struct CliRun {
    int exitCode = -1;
    bool killed = false;
    QString err;
};

int roundsFromEnvironment()
{
    bool ok = false;
    const int rounds = qEnvironmentVariableIntValue("TARVELO_CRASH_ROUNDS", &ok);
    return ok ? rounds : 3;
}

class CrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("TARVELO_TEST_BACKEND", QStringLiteral("sqlite")) != QLatin1String("sqlite"))
            GTEST_SKIP() << "crash atomicity across files is a SQLite matter";
        ASSERT_TRUE(m_folder.isValid());
        m_data = m_folder.filePath(QStringLiteral("data"));
        m_snapshot = m_folder.filePath(QStringLiteral("snapshot"));
        ASSERT_EQ(cli({"init"}).exitCode, 0);
        ASSERT_EQ(
            cli({"demo-seed", "--group", QString::number(kGroup), "--routes", "2", "--connections", "40"})
                .exitCode,
            0);
    }

    CliRun cli(const QStringList& args, const KillPoint* point = nullptr, int killAfterMs = -1) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (point) {
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TARVELO_KILL_AT_LIBRARY));
            env.insert(QStringLiteral("TARVELO_KILL_OP"), QLatin1String(point->op));
            env.insert(QStringLiteral("TARVELO_KILL_FILE"), QLatin1String(point->file));
            // The sanitizer runtime need not come first in a test of crashes.
            env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                           QStringLiteral(":verify_asan_link_order=0"));
        }
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TARVELO_CLI_PATH), QStringList{"--data", m_data} + args);
        EXPECT_TRUE(p.waitForStarted());
        if (killAfterMs >= 0 && !p.waitForFinished(killAfterMs))
            p.kill();
        if (p.state() != QProcess::NotRunning) {
            EXPECT_TRUE(p.waitForFinished(120000));
        }
        CliRun run;
        run.killed = p.exitStatus() == QProcess::CrashExit;
        run.exitCode = run.killed ? -1 : p.exitCode();
        run.err = QString::fromUtf8(p.readAllStandardError());
        return run;
    }

    void expectOk(const QStringList& args) const
    {
        const CliRun run = cli(args);
        EXPECT_EQ(run.exitCode, 0) << args.join(' ').toStdString() << ": " << run.err.toStdString();
    }

    // The databases as the operation found them; journals are part of the state.
    void takeSnapshot()
    {
        QDir(m_snapshot).removeRecursively();
        QDir().mkpath(m_snapshot);
        for (const QString& name : databaseFiles(m_data))
            ASSERT_TRUE(QFile::copy(QDir(m_data).filePath(name), QDir(m_snapshot).filePath(name)));
    }
    void restoreSnapshot() const
    {
        for (const QString& name : databaseFiles(m_data))
            QFile::remove(QDir(m_data).filePath(name));
        for (const QString& name : databaseFiles(m_snapshot))
            QFile::copy(QDir(m_snapshot).filePath(name), QDir(m_data).filePath(name));
    }
    static QStringList databaseFiles(const QString& folder)
    {
        return QDir(folder).entryList({QStringLiteral("*.db"), QStringLiteral("*.db-*")}, QDir::Files);
    }

    // A route's status and what the commercial tables and the history hold of it.
    struct RouteState {
        int status = 0;
        int voltaRoteiro = 0;
        int voltaLeitura = 0;
        int descarga = 0;
        int historico = 0;
    };
    struct GroupState {
        bool offerProcessed = false;
        bool groupClosed = false;
        int localRoutes = 0;
        std::vector<RouteState> routes;
    };

    GroupState read() const
    {
        data::ConnectionSettings settings;
        settings.dataFolder = m_data;
        data::Database db(settings); // opening rolls back what a killed process left
        const auto count = [&db](const QString& sql, int route = 0) {
            data::SqlQuery q(db, sql);
            q.bind(QStringLiteral(":g"), kGroup);
            if (sql.contains(QLatin1String(":r")))
                q.bind(QStringLiteral(":r"), route);
            return q.scalar().toInt();
        };
        GroupState g;
        g.offerProcessed = count(QStringLiteral("select count(*) from pentora.IDA_GRUPOS where Grupo = :g "
                                                "and Data_Processamento is not null")) > 0;
        g.groupClosed = count(QStringLiteral("select count(*) from pentora.IDA_GRUPOS where Grupo = :g "
                                             "and Data_Retorno is not null")) > 0;
        g.localRoutes = count(QStringLiteral("select count(*) from roteiros where rt_grupo = :g"));
        for (int r = 1; r <= g.localRoutes; ++r) {
            RouteState s;
            s.status = count(
                QStringLiteral("select rt_ind_leitura from roteiros where rt_grupo = :g and rt_rota = :r"),
                r);
            s.voltaRoteiro = count(
                QStringLiteral("select count(*) from pentora.VOLTA_ROTEIRO where Grupo = :g and Rota = :r"),
                r);
            s.voltaLeitura = count(
                QStringLiteral("select count(*) from pentora.VOLTA_LEITURA where Grupo = :g and Rota = :r"),
                r);
            s.descarga = count(
                QStringLiteral("select count(*) from descarga where dg_grupo = :g and dg_rota = :r"), r);
            s.historico =
                count(QStringLiteral(
                          "select count(*) from descarga_historico where dg_grupo = :g and dg_rota = :r"),
                      r);
            g.routes.push_back(s);
        }
        return g;
    }

    // The reception: the offer is marked processed exactly when the group is here.
    static void expectReceptionAgrees(const GroupState& g, const std::string& when)
    {
        EXPECT_EQ(g.offerProcessed, g.localRoutes > 0) << when;
    }

    // The transmission: a route at 5 has all its rows in the commercial tables
    // and its history copies; a route at 4 has none; the group is closed
    // exactly when every route went.
    static void expectTransmissionAgrees(const GroupState& g, const std::string& when)
    {
        bool allSent = !g.routes.empty();
        for (std::size_t i = 0; i < g.routes.size(); ++i) {
            const RouteState& r = g.routes[i];
            const std::string route = when + ", route " + std::to_string(i + 1);
            ASSERT_TRUE(r.status == 4 || r.status == 5) << route << ": status " << r.status;
            const bool sent = r.status == 5;
            allSent = allSent && sent;
            EXPECT_EQ(r.voltaRoteiro, sent ? 1 : 0) << route;
            EXPECT_EQ(r.voltaLeitura, sent ? r.descarga : 0) << route;
            EXPECT_EQ(r.historico, sent ? r.descarga : 0) << route;
        }
        EXPECT_EQ(g.groupClosed, allSent) << when;
    }

    // Kills `args` at every kill point and at random moments; after each kill
    // the files must agree, and one more run of the operation or of its undo
    // must succeed and leave them agreeing.
    void killAndRecover(const QStringList& args,
                        const std::function<void(const GroupState&, const std::string&)>& agrees,
                        const std::function<QStringList(const GroupState&)>& recovery)
    {
        takeSnapshot();
        if (HasFatalFailure())
            return;
        QElapsedTimer clock;
        clock.start();
        const CliRun whole = cli(args);
        ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
        const int duration = static_cast<int>(clock.elapsed());

        const auto check = [&](const std::string& when) {
            const GroupState after = read();
            agrees(after, when);
            const QStringList next = recovery(after);
            const CliRun recovered = cli(next);
            EXPECT_EQ(recovered.exitCode, 0)
                << when << ", then " << next.join(' ').toStdString() << ": " << recovered.err.toStdString();
            agrees(read(), when + ", recovered");
        };
        for (const KillPoint& point : kKillPoints) {
            restoreSnapshot();
            const CliRun run = cli(args, &point);
            const std::string when =
                args.join(' ').toStdString() + " killed at " + point.op + " " + point.file;
            // Each of these operations writes both files in one commit, so every point is reached.
            EXPECT_TRUE(run.killed) << when << ": not reached; " << run.err.toStdString();
            check(when);
        }
        const int rounds = roundsFromEnvironment();
        for (int i = 0; i < rounds; ++i) {
            restoreSnapshot();
            const int after = static_cast<int>(QRandomGenerator::global()->bounded(duration + 1));
            cli(args, nullptr, after);
            check(args.join(' ').toStdString() + " killed after " + std::to_string(after) + " ms");
        }
    }

    // Receive, load, bring back and finalize every route of the group.
    void bringGroupToFinalized()
    {
        expectOk({"receive", QString::number(kGroup)});
        expectOk({"load", QString::number(kGroup)});
        expectOk({"field-sim", QString::number(kGroup)});
        expectOk({"return", QString::number(kGroup), "--agent", "1"});
        cli({"finalize", QString::number(kGroup), "--in-critique"}); // nothing to do when all came back at 4
    }

    QTemporaryDir m_folder;
    QString m_data;
    QString m_snapshot;
};

const QString G = QString::number(kGroup);

TEST_F(CrashTest, ReceptionAndItsUndoCommitBothFilesOrNeither)
{
    const auto recovery = [](const GroupState& g) {
        return g.offerProcessed ? QStringList{"undo-receive", G} : QStringList{"receive", G};
    };
    killAndRecover({"receive", G}, expectReceptionAgrees, recovery);
    if (HasFatalFailure())
        return;
    restoreSnapshot();
    expectOk({"receive", G});
    killAndRecover({"undo-receive", G}, expectReceptionAgrees, recovery);
}

TEST_F(CrashTest, TransmissionAndItsUndoCommitBothFilesOrNeither)
{
    bringGroupToFinalized();
    expectOk({"transmit", G, "1"});
    ASSERT_FALSE(HasFailure());
    // Route 2 is the group's last: its transmission also closes the group.
    const auto recovery = [](const GroupState& g) {
        return g.routes.at(1).status == 5 ? QStringList{"undo-transmit", G, "2"}
                                          : QStringList{"transmit", G, "2"};
    };
    killAndRecover({"transmit", G, "2"}, expectTransmissionAgrees, recovery);
    if (HasFatalFailure())
        return;
    restoreSnapshot();
    expectOk({"transmit", G, "2"});
    killAndRecover({"undo-transmit", G, "2"}, expectTransmissionAgrees, recovery);
}

} // namespace
} // namespace tarvelo
