/*
 * Provokes database failures on purpose and checks the kind of DatabaseError they become and the
 * words the operator gets. The lock, read-only and full-disk cases run their write through
 * failureOf, which hands the exception back for inspection; the last test looks at file
 * permissions instead. The first two cases run on both backends, the other two on SQLite alone.
 */
#include "core/app/messages.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"
#include "support/test_database.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace tarvelo::data {
namespace {

class DatabaseErrorsTest : public test::DatabaseTest {
protected:
    static constexpr const char* kInsertRow =
        "insert into tabelas (tb_tabela, tb_campo, tb_valor, tb_descricao) values ('t', 'c', 1, 'd')";
    static constexpr const char* kUpdateRow = "update tabelas set tb_descricao = 'e' where tb_valor = 1";

    // A second workstation that gives up on a lock after a moment.
    std::unique_ptr<Database> impatientWorkstation()
    {
        // A copy, so the shorter wait applies to the new connection and not to the settings the
        // environment holds.
        ConnectionSettings settings = environment().settings().connection;
        settings.lockTimeoutMs = 300;
        return std::make_unique<Database>(settings);
    }

    // Runs `write` and returns the error it ends with.
    static DatabaseError failureOf(const std::function<void()>& write)
    {
        // Other exception types pass through and fail the test. If nothing is thrown, the failure
        // is recorded and an error without text is returned, so the caller's own checks still run.
        try {
            write();
        } catch (const DatabaseError& e) {
            return e;
        }
        ADD_FAILURE() << "the write went through";
        return DatabaseError(QString());
    }
};

// Another workstation holding the lock longer than we wait: plain words instead
// of the generic unexpected-error text, on both backends.
TEST_F(DatabaseErrorsTest, ALockHeldTooLongSaysAnotherWorkstationIsWriting)
{
    // Inserted before the transaction opens, so the row is already committed when the second
    // workstation looks for it. Inside the transaction PostgreSQL would hide it: the other update
    // would match no row, wait for no lock and go through.
    exec(kInsertRow);
    Transaction holding(db());
    exec(kUpdateRow);
    const auto other = impatientWorkstation();
    const DatabaseError e = failureOf([&other] {
        Transaction t(*other);
        other->execute(kUpdateRow);
        t.commit();
    });
    EXPECT_EQ(e.kind(), DatabaseError::Kind::Busy) << e.text().toStdString();
    EXPECT_EQ(app::unexpectedError(" ao fazer Transmissão dos Dados.", e),
              "Outra estação está gravando; tente novamente.");
}

TEST_F(DatabaseErrorsTest, AReadOnlyDatabaseIsNamedAsSuch)
{
    exec(test::backendUnderTest() == Backend::Sqlite ? "pragma query_only = 1"
                                                     : "set default_transaction_read_only = on");
    const DatabaseError e = failureOf([this] { exec(kInsertRow); });
    EXPECT_EQ(e.kind(), DatabaseError::Kind::ReadOnly) << e.text().toStdString();
    EXPECT_FALSE(app::unexpectedError(" x", e).contains("Solvantix"));
}

// SQLite only: a page limit fills the database as a full disk would.
TEST_F(DatabaseErrorsTest, AFullDiskNamesTheDataFolder)
{
    if (test::backendUnderTest() != Backend::Sqlite)
        GTEST_SKIP() << "a full disk is simulated through SQLite's page limit";
    // Leaves room for two more pages. The loop below offers up to 10000 rows of 90 characters,
    // about 900000 bytes of text, so the limit is reached long before the loop ends.
    exec(QString("pragma max_page_count = %1").arg(scalar("pragma page_count").toInt() + 2));
    const DatabaseError e = failureOf([this] {
        Transaction t(db());
        SqlQuery insert(db(), "insert into tabelas (tb_tabela, tb_campo, tb_valor, tb_descricao) "
                              "values ('t', 'c', :v, :d)");
        for (int i = 0; i < 10000; ++i)
            insert.bind(":v", i).bind(":d", QString(90, QLatin1Char('x'))).exec();
        t.commit();
    });
    EXPECT_EQ(e.kind(), DatabaseError::Kind::DiskFull) << e.text().toStdString();
    EXPECT_EQ(e.plainWords(), QString("Não há espaço em disco para gravar na pasta %1.\rLibere espaço e tente "
                                      "novamente.")
                                  .arg(environment().dataFolder()));
}

// Names, addresses, bills and password hashes: the owner's only, from the first moment.
TEST_F(DatabaseErrorsTest, TheDatabaseFilesAndTheirJournalsAreTheOwnersOnly)
{
    if (test::backendUnderTest() != Backend::Sqlite)
        GTEST_SKIP() << "files of the SQLite backend";
    const QDir folder(environment().dataFolder());
    const auto othersMayRead = [](const QString& path) {
        return (QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) != 0;
    };
    // Left open on purpose: SQLite's rollback journal exists while a write is uncommitted, and the
    // insert below is what creates it.
    Transaction t(db());
    exec(kInsertRow);
    for (const char* file : {"tarvelo.db", "pentora.db", "movimento.db", "tarvelo.db-journal"}) {
        // Existence is asserted first, because a missing file reports no permissions and would
        // pass the next check.
        ASSERT_TRUE(folder.exists(file)) << file;
        EXPECT_FALSE(othersMayRead(folder.filePath(file))) << file;
    }
}

} // namespace
} // namespace tarvelo::data
