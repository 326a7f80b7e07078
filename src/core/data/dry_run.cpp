/*
 * Records what an operation changes while an outer transaction, never committed, holds all of it.
 * The constructor opens that transaction and then creates two temporary log tables and the
 * triggers that fill them: dry_changes counts rows by table and action, dry_routes keeps the old
 * and new rt_ind_leitura of routes. The operation then runs on the same Database. tableChanges()
 * and routeMoves() read the logs and describe() turns them into lines, so they must be called
 * before the object is destroyed.
 */
#include "dry_run.h"

#include "database.h"
#include "schema/catalog.h"
#include "schema/schema_tables.h"
#include "sql_query.h"
#include "transaction.h"

#include <algorithm>

namespace tarvelo::data {

namespace {

// The tables whose changes a dry run counts: every table the program
// declares, on either side, that exists in this database.
std::vector<TableDefinition> watchedTables(Database& db)
{
    std::vector<TableDefinition> tables;
    // Tables that are declared but absent are left out, because creating a trigger on a missing
    // table would fail and end the dry run.
    for (const auto& family :
         {installationTables(), routeTables(), referenceTables(), auditTables(), commercialTables()})
        for (const TableDefinition& t : family)
            if (tableExists(db, t.schema, t.name))
                tables.push_back(t);
    return tables;
}

QString actionName(const QString& action)
{
    return action == QLatin1String("i")   ? QStringLiteral("incluídas")
           : action == QLatin1String("u") ? QStringLiteral("alteradas")
                                          : QStringLiteral("excluídas");
}

} // namespace

// The transaction opens in the initializer list, before any table or trigger is created, so these
// belong to it. If an install step throws, m_outer is destroyed as a finished member and the
// partial setup is rolled back.
DryRun::DryRun(Database& db)
    : m_db(db)
    , m_outer(std::make_unique<Transaction>(db))
{
    if (db.backend() == Backend::Sqlite)
        installSqlite();
    else
        installPostgres();
}

// The outer guard, never committed, rolls everything back, the counting included.
DryRun::~DryRun() = default;

// SQLite has only row-level triggers, so each changed row logs its own entry with linhas = 1 and
// tableChanges() adds them up. The triggers are temporary because an ordinary one cannot write to
// a temp table or watch a table of another attached file.
void DryRun::installSqlite()
{
    m_db.execute(QStringLiteral("create temp table dry_changes (ordem integer primary key, tabela text, "
                                "acao text, linhas integer)"));
    m_db.execute(QStringLiteral("create temp table dry_routes (ordem integer primary key, grupo integer, "
                                "rota integer, de integer, para integer)"));
    // For a table x this makes dry_i_x, dry_u_x and dry_d_x; an insert into x logs ('x', 'i', 1).
    for (const TableDefinition& t : watchedTables(m_db))
        for (const auto& [action, event] : {std::pair{"i", "insert"}, {"u", "update"}, {"d", "delete"}})
            m_db.execute(QStringLiteral("create temp trigger dry_%1_%2 after %3 on %2 begin insert into "
                                        "dry_changes (tabela, acao, linhas) values ('%2', '%1', 1); end")
                             .arg(QLatin1String(action), t.name, QLatin1String(event)));
    // The trigger fires whenever an update names the column, even if the value stays the same,
    // hence the condition. "is not" treats null as a value: null to 3 is logged, while <> would
    // give null and miss it.
    m_db.execute(QStringLiteral(
        "create temp trigger dry_route_moved after update of rt_ind_leitura on roteiros "
        "when old.rt_ind_leitura is not new.rt_ind_leitura begin insert into dry_routes (grupo, rota, de, "
        "para) values (new.rt_grupo, new.rt_rota, old.rt_ind_leitura, new.rt_ind_leitura); end"));
    // A null in de marks a route that did not exist before; a null in para, below, one that is
    // gone.
    m_db.execute(QStringLiteral("create temp trigger dry_route_created after insert on roteiros begin insert "
                                "into dry_routes (grupo, rota, de, para) values (new.rt_grupo, new.rt_rota, "
                                "null, new.rt_ind_leitura); end"));
    m_db.execute(QStringLiteral("create temp trigger dry_route_removed after delete on roteiros begin insert "
                                "into dry_routes (grupo, rota, de, para) values (old.rt_grupo, old.rt_rota, "
                                "old.rt_ind_leitura, null); end"));
}

// Unlike the log tables, the functions and triggers are ordinary schema objects. Created inside
// the outer transaction, they stay invisible to other sessions and vanish with the rollback. Until
// then each watched table keeps the lock that creating a trigger takes, so writes to it from other
// sessions wait.
void DryRun::installPostgres()
{
    // Statement-level triggers with transition tables: one row per statement, not per row.
    m_db.execute(QStringLiteral("create temp table dry_changes (ordem bigserial, tabela text, acao text, "
                                "linhas bigint)"));
    m_db.execute(QStringLiteral("create temp table dry_routes (ordem bigserial, grupo integer, rota integer, "
                                "de integer, para integer)"));
    // PostgreSQL allows transition tables only on triggers for a single event, hence one trigger
    // per action. An insert has only new rows and a delete only old ones; an update has equally
    // many of both, so counting novos is enough.
    const struct {
        const char* action;
        const char* event;
        const char* referencing;
        const char* rows;
    } kinds[] = {{"i", "insert", "new table as novos", "novos"},
                 {"u", "update", "old table as velhos new table as novos", "novos"},
                 {"d", "delete", "old table as velhos", "velhos"}};
    // The transition table is named in the function body, so each action needs its own function,
    // while the watched table comes as a trigger argument. An update of 40 rows logs one entry
    // with linhas = 40. Statement triggers also fire when no row matched; the having clause keeps
    // those out of the log.
    for (const auto& k : kinds)
        m_db.execute(QStringLiteral("create function tarvelo_dry_%1() returns trigger language plpgsql as $$ "
                                    "begin insert into dry_changes (tabela, acao, linhas) select TG_ARGV[0], "
                                    "'%1', count(*) from %2 having count(*) > 0; return null; end $$")
                         .arg(QLatin1String(k.action), QLatin1String(k.rows)));
    // The trigger is placed by qualified name but logs the short one, so tableChanges() reports
    // the same names on both backends.
    for (const TableDefinition& t : watchedTables(m_db))
        for (const auto& k : kinds)
            m_db.execute(
                QStringLiteral("create trigger tarvelo_dry_%1 after %2 on %3 referencing %4 for each "
                               "statement execute function tarvelo_dry_%1('%5')")
                    .arg(QLatin1String(k.action), QLatin1String(k.event), t.qualifiedName(),
                         QLatin1String(k.referencing), t.name));
    // Transition tables do not link a row's old and new version, so the update branch pairs them
    // by group and route. "is distinct from" does here what "is not" does on SQLite.
    m_db.execute(QStringLiteral(
        "create function tarvelo_dry_routes() returns trigger language plpgsql as $$ begin "
        "if TG_OP = 'INSERT' then insert into dry_routes (grupo, rota, de, para) "
        "select rt_grupo, rt_rota, null, rt_ind_leitura from novos; "
        "elsif TG_OP = 'DELETE' then insert into dry_routes (grupo, rota, de, para) "
        "select rt_grupo, rt_rota, rt_ind_leitura, null from velhos; "
        "else insert into dry_routes (grupo, rota, de, para) select n.rt_grupo, n.rt_rota, o.rt_ind_leitura, "
        "n.rt_ind_leitura from novos n join velhos o on o.rt_grupo = n.rt_grupo and o.rt_rota = n.rt_rota "
        "where o.rt_ind_leitura is distinct from n.rt_ind_leitura; end if; return null; end $$"));
    // A trigger with transition tables cannot be limited to certain columns, so this one runs for
    // every update of roteiros and the function drops rows whose status stayed the same.
    for (const auto& k : kinds)
        m_db.execute(
            QStringLiteral("create trigger tarvelo_dry_routes_%1 after %2 on roteiros referencing %3 "
                           "for each statement execute function tarvelo_dry_routes()")
                .arg(QLatin1String(k.action), QLatin1String(k.event), QLatin1String(k.referencing)));
}

std::vector<DryRun::TableChanges> DryRun::tableChanges()
{
    // min(ordem) is the first entry of each pair of table and action, so the results follow the
    // order in which the changes first happened.
    SqlQuery q(m_db, QStringLiteral("select tabela, acao, sum(linhas), min(ordem) from dry_changes "
                                    "group by tabela, acao order by min(ordem)"));
    q.exec();
    std::vector<TableChanges> changes;
    while (q.next()) {
        // A table has up to three result rows, and other tables may come between them: a/i, b/u,
        // a/d must give a and b once each, with both actions of a in one entry.
        auto it = std::find_if(changes.begin(), changes.end(),
                               [&](const TableChanges& c) { return c.table == q.toText(0); });
        if (it == changes.end())
            it = changes.insert(changes.end(), TableChanges{q.toText(0)});
        // The conditional expression yields the counter itself, not a copy, so += adds to the
        // chosen member.
        const QString action = q.toText(1);
        (action == QLatin1String("i")   ? it->inserted
         : action == QLatin1String("u") ? it->updated
                                        : it->deleted) += q.toInt64(2);
    }
    return changes;
}

std::vector<DryRun::RouteMove> DryRun::routeMoves()
{
    // Nothing is merged here: a route that changes twice gives two moves, in the order they
    // happened.
    SqlQuery q(m_db, QStringLiteral("select grupo, rota, de, para from dry_routes order by ordem"));
    q.exec();
    std::vector<RouteMove> moves;
    // Null becomes nullopt rather than 0, so a status of 0 stays distinct from a route that was
    // not there.
    while (q.next())
        moves.push_back({q.toInt(0), q.toInt(1), q.isNull(2) ? std::nullopt : std::optional<int>(q.toInt(2)),
                         q.isNull(3) ? std::nullopt : std::optional<int>(q.toInt(3))});
    return moves;
}

QStringList DryRun::describe()
{
    // This line comes first in any case, so a run that changed nothing still returns one line.
    QStringList lines{QStringLiteral("Simulação: nada foi gravado.")};
    for (const TableChanges& c : tableChanges())
        lines << QStringLiteral("%1: %2 %3, %4 %5, %6 %7")
                     .arg(c.table)
                     .arg(c.inserted)
                     .arg(actionName(QStringLiteral("i")))
                     .arg(c.updated)
                     .arg(actionName(QStringLiteral("u")))
                     .arg(c.deleted)
                     .arg(actionName(QStringLiteral("d")));
    const auto status = [](const std::optional<int>& s) {
        return s ? QString::number(*s) : QStringLiteral("-");
    };
    // A route 12 of group 3 created with status 1 reads "rota 3/12: - -> 1"; the dash stands for
    // the missing side.
    for (const RouteMove& m : routeMoves())
        lines << QStringLiteral("rota %1/%2: %3 -> %4")
                     .arg(m.group)
                     .arg(m.route)
                     .arg(status(m.from), status(m.to));
    return lines;
}

} // namespace tarvelo::data
