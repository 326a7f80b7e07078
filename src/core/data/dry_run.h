#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace tarvelo::data {

class Database;
class Transaction;

// A dry run: everything done on `db` while it lives runs inside one outer
// transaction (the operations' own transactions become savepoints of it)
// and is rolled back when it ends. Meanwhile it counts, per table, the rows
// inserted, updated and deleted, and records every route status moved, so
// the caller can say what a real run would change. On PostgreSQL the
// counting triggers lock each table against other writers for the run's
// length; they vanish with the rollback.
class DryRun {
public:
    explicit DryRun(Database& db);
    ~DryRun();
    DryRun(const DryRun&) = delete;
    DryRun& operator=(const DryRun&) = delete;

    struct TableChanges {
        QString table;
        qint64 inserted = 0;
        qint64 updated = 0;
        qint64 deleted = 0;
    };
    struct RouteMove {
        int group = 0;
        int route = 0;
        std::optional<int> from; // none: the route was created
        std::optional<int> to;   // none: the route was removed
    };

    // What the run changed so far, tables with no change left out; in the order it happened.
    std::vector<TableChanges> tableChanges();
    std::vector<RouteMove> routeMoves();

    // The report for the operator, one line each.
    QStringList describe();

private:
    void installSqlite();
    void installPostgres();

    Database& m_db;
    std::unique_ptr<Transaction> m_outer;
};

} // namespace tarvelo::data
