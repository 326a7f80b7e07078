#pragma once

#include "core/app/settings.h"
#include "core/data/database.h"
#include "qt_printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tarvelo::test {

// The backend under test: TARVELO_TEST_BACKEND=sqlite (default) or postgresql.
// PostgreSQL is reached with TARVELO_TEST_PG_HOST, _PORT, _USER and _PASSWORD;
// each test process works in a database of its own, emptied for every test.
data::Backend backendUnderTest();
bool postgresAvailable();

// A fresh, empty set of the three databases and a data folder for one test.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    const QString& dataFolder() const { return m_dataFolder; }
    // Settings of the data folder with the backend under test.
    app::Settings settings() const;
    // Writes tarvelo.ini so that a separate process (tarvelo-cli) reaches the
    // same databases.
    void writeSettingsFile() const;
    // A new session on the same databases (a second workstation).
    std::unique_ptr<data::Database> openDatabase() const;

private:
    QTemporaryDir m_folder;
    QString m_dataFolder;
};

// Base fixture of every test that touches a database: skips (or, with
// TARVELO_TEST_REQUIRE_PG set, fails) when the backend under test is
// PostgreSQL and no server is configured.
class BackendTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// An empty database with the full schema; `db()` is open.
// Tests that must see the schema in other states use TestEnvironment directly.
class DatabaseTest : public BackendTest {
protected:
    void SetUp() override;
    void TearDown() override;
    data::Database& db() { return *m_db; }
    TestEnvironment& environment() { return *m_environment; }

    // Runs a statement without parameters; for fixtures only.
    void exec(const QString& sql);
    // First column of the first row.
    QVariant scalar(const QString& sql);
    // Makes every insert into `table` ("schema.table" outside the main one)
    // fail with an error of the database's own, as a full disk or a lost
    // server would, to see what an operation failing midway leaves.
    void failInsertsInto(const QString& table);

private:
    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<data::Database> m_db;
};

} // namespace tarvelo::test
