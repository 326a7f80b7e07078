// What the load file writer does with a whole route: the order of the
// records, the connection data rule, the collection-only variant, the checks
// that stop a generation and what becomes of the file then.

#include "route_fixture.h"
#include "support/test_database.h"

#include "core/load/load_file_writer.h"
#include "core/load/load_record_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tarvelo::load {
namespace {

class LoadFileWriterTest : public test::RouteFixtureTest {
protected:
    QString path() const { return m_folder.filePath(QStringLiteral("CAR05012.mcp")); }

    data::OperationResult write(bool collectionOnly = false)
    {
        return EscreverArquivoCarga(db(), test::fixtureRequest(path(), collectionOnly));
    }

    // The record types of the file, one character per line.
    QByteArray types()
    {
        QByteArray types;
        for (const QByteArray& line : test::readCrLfLines(path()))
            types += line.at(0);
        return types;
    }

    QTemporaryDir m_folder;
};

TEST_F(LoadFileWriterTest, RecordsComeInTheirOrderWithTheirSizes)
{
    ASSERT_TRUE(write().ok);
    // Header, three tariff tables, three streets, three agents, taxes, water quality; then per
    // connection its record, services, second copies and debt notices; the occurrences; the messages.
    EXPECT_EQ(types(), "1TTTRRRLLLIQ"
                       "24DD5"
                       "25"
                       "25"
                       "2"
                       "24"
                       "2"
                       "7777"
                       "9");
    for (const QByteArray& line : test::readCrLfLines(path())) {
        const char type = line.at(0);
        const int extra = type == '9' ? 7 : 1; // line count and check digit, or the check digit alone
        EXPECT_EQ(line.size(), TamanhoRegistroCarga(type) + extra) << type;
    }
    EXPECT_TRUE(test::readCrLfLines(path()).last().chopped(1).endsWith("000030"));
}

TEST_F(LoadFileWriterTest, CollectionOnlyLeavesOutSecondCopiesAndDebtNotices)
{
    ASSERT_TRUE(write(true).ok);
    EXPECT_EQ(types(), "1TTTRRRLLLIQ"
                       "24"
                       "2"
                       "2"
                       "2"
                       "24"
                       "2"
                       "7777"
                       "9");
    EXPECT_TRUE(test::readCrLfLines(path()).last().chopped(1).endsWith("000025"));
}

TEST_F(LoadFileWriterTest, ARouteWhoseGroupHasNoMessagesEndsWithoutTheTotalsRecord)
{
    exec("delete from mensagens");
    ASSERT_TRUE(write().ok);
    EXPECT_TRUE(types().endsWith("7777"));
}

TEST_F(LoadFileWriterTest, AGroupWithoutReferenceRowsHasNoRecordsOfThoseTypes)
{
    for (const char* table :
         {"tarifas", "impostos", "qualidades_agua", "agentes", "ocorrencias", "mensagens"})
        exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    ASSERT_TRUE(write().ok);
    EXPECT_EQ(types(), "1RRR"
                       "24DD5"
                       "25"
                       "25"
                       "2"
                       "24"
                       "2");
}

TEST_F(LoadFileWriterTest, ConnectionDataFollowsTheRoleInTheSet)
{
    // Make the parent of the set bill and give it second copies and debts: still none of it is loaded.
    exec("update carga set cg_flag_emite_conta = 'S' where cg_matricula = 2000");
    exec("insert into segundas_vias (sv_matricula, sv_grupo, sv_rota, sv_referencia_seg_via) "
         "values (2000, 5, 12, '2009-01-01 00:00:00')");
    exec("insert into debitos (db_matricula, db_grupo, db_rota, db_tipo, db_qtde_debitos, db_valor_total, "
         "db_data_vencimento) values (2000, 5, 12, 'A', 1, 10, '2009-03-20 00:00:00')");
    ASSERT_TRUE(write().ok);
    EXPECT_EQ(types(), "1TTTRRRLLLIQ"
                       "24DD5"
                       "25"
                       "25"
                       "2"
                       "24"
                       "2"
                       "7777"
                       "9");

    // A stand-alone connection that bills gets all three.
    exec("update carga set cg_ident_consumidor = 1 where cg_matricula = 2000");
    ASSERT_TRUE(write().ok);
    EXPECT_EQ(types(), "1TTTRRRLLLIQ"
                       "24DD5"
                       "25"
                       "25"
                       "24D5"
                       "24"
                       "2"
                       "7777"
                       "9");
}

TEST_F(LoadFileWriterTest, MissingDataRefusesTheRouteAndLeavesNoFile)
{
    // An older file of the same name goes too: it would have been overwritten.
    {
        QFile old(path());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older load\r\n");
    }
    // A debt notice whose first item has no month and whose total is missing has no text.
    exec("update debitos set db_valor_total = null where db_matricula = 1003");
    const data::OperationResult result = write();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Linha em branco.");
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(QDir(m_folder.path()).entryList(QDir::Files).isEmpty()) << "no temporary file is left";

    // Without debt notices the same route loads.
    EXPECT_TRUE(write(true).ok);
}

struct MissingValue {
    const char* what;
    const char* change;
};

class MissingValueTest : public LoadFileWriterTest, public ::testing::WithParamInterface<MissingValue> {};

TEST_P(MissingValueTest, StopsTheGenerationAsABlankLine)
{
    exec(QString::fromUtf8(GetParam().change));
    const data::OperationResult result = write();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Linha em branco.");
    EXPECT_FALSE(QFile::exists(path()));
}

INSTANTIATE_TEST_SUITE_P(
    Values, MissingValueTest,
    ::testing::Values(MissingValue{"no collection password in force", "delete from senha_coleta"},
                      MissingValue{"the route does not exist", "delete from roteiros"},
                      MissingValue{"an as-stored flag",
                                   "update carga set cg_flag_cortar = null where cg_matricula = 2002"},
                      MissingValue{"the due date of a debt notice",
                                   "update debitos set db_data_vencimento = null where db_matricula = 1002"},
                      MissingValue{"the debt count of a notice totalling its debts",
                                   "update debitos set db_qtde_debitos = null where db_matricula = 1003"}),
    [](const ::testing::TestParamInfo<MissingValue>& info) { return "case" + std::to_string(info.index); });

TEST_F(LoadFileWriterTest, ADatabaseErrorStopsTheGenerationWithTheDatabaseText)
{
    exec("drop table mensagens");
    const data::OperationResult result = write();
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(LoadFileWriterTest, AFileThatCannotBeCreatedIsReported)
{
    LoadFileRequest request = test::fixtureRequest(m_folder.filePath(QStringLiteral("missing/CAR05012.mcp")));
    const data::OperationResult result = EscreverArquivoCarga(db(), request);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.startsWith("Erro ao Criar Arquivo ")) << result.message.toStdString();
}

// The operator types the path: what stands there and is not a plain file (a
// link to elsewhere, a pipe, a device, a folder) is refused and left alone.
TEST_F(LoadFileWriterTest, ATargetThatIsNoRegularFileIsRefusedAndLeftAlone)
{
    const QString elsewhere = m_folder.filePath(QStringLiteral("elsewhere.txt"));
    QFile other(elsewhere);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("kept");
    other.close();
    const QString link = m_folder.filePath(QStringLiteral("link.mcp"));
    ASSERT_TRUE(QFile::link(elsewhere, link));
    const QString pipe = m_folder.filePath(QStringLiteral("pipe.mcp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = m_folder.filePath(QStringLiteral("folder.mcp"));
    ASSERT_TRUE(QDir().mkpath(folder));

    for (const QString& target : {link, pipe, folder}) {
        const data::OperationResult result = EscreverArquivoCarga(db(), test::fixtureRequest(target));
        EXPECT_FALSE(result.ok) << target.toStdString();
        EXPECT_TRUE(result.message.contains(QStringLiteral("não é um arquivo comum")))
            << result.message.toStdString();
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(pipe).exists());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    other.open(QIODevice::ReadOnly);
    EXPECT_EQ(other.readAll(), "kept");
    // Nothing half-written is left behind beside them.
    EXPECT_EQ(QDir(m_folder.path()).entryList({QStringLiteral("*.tmp-*")}, QDir::Files), QStringList());
}

TEST_F(LoadFileWriterTest, AnExistingFileIsReplacedWholeKeepingItsPermissions)
{
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older load");
    old.close();
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup));
    ASSERT_TRUE(EscreverArquivoCarga(db(), test::fixtureRequest(path())).ok);
    old.open(QIODevice::ReadOnly);
    EXPECT_NE(old.readAll(), "an older load");
    EXPECT_TRUE(QFileInfo(path()).permissions() & QFileDevice::ReadGroup);
    EXPECT_EQ(QDir(m_folder.path()).entryList({QStringLiteral("*.tmp-*")}, QDir::Files), QStringList());
}

TEST_F(LoadFileWriterTest, ProgressCountsConnectionsPlusTwelveSteps)
{
    struct Counting : data::ProgressSink {
        int steps = 0;
        int advanced = 0;
        void begin(int s, const QString&) override { steps = s; }
        void advance(int s) override { advanced += s; }
    } progress;
    ASSERT_TRUE(EscreverArquivoCarga(db(), test::fixtureRequest(path()), &progress).ok);
    EXPECT_EQ(progress.steps, 6 + 12);
    EXPECT_GT(progress.advanced, 6);
    EXPECT_LE(progress.advanced, progress.steps);
}

} // namespace
} // namespace tarvelo::load
