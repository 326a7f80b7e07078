/*
 * Brings a database up to a chosen schema step and records each step in `versao_esquema`.
 * upgradeSchema() walks the ordered step list, skips what the table says is done, and runs each
 * remaining step in a transaction together with its record. Steps build on earlier ones: step 1
 * makes the local tables, step 2 the schemas that step 4 fills, and steps 5 to 7 add or rebuild
 * indexes.
 */
#include "schema_installer.h"

#include "../connection_settings.h"
#include "../database.h"
#include "../sql_query.h"
#include "../transaction.h"
#include "catalog.h"
#include "schema_tables.h"

namespace tarvelo::data {

namespace {

void createTable(Database& db, const TableDefinition& table)
{
    db.execute(createTableSql(table, db.dialect()));
    for (const QString& statement : createIndexSql(table, db.dialect()))
        db.execute(statement);
}

// Views come last because they select from the tables. `versao_esquema` has to be among what is
// created here, since step 1 is recorded in it right afterwards.
void createLocalTables(Database& db)
{
    for (const auto& family : {installationTables(), routeTables(), referenceTables()})
        for (const TableDefinition& table : family)
            createTable(db, table);
    for (const ViewDefinition& view : localViews())
        db.execute(QStringLiteral("create view %1 as %2").arg(view.name, view.select));
}

// A site whose commercial system is reached through a foreign schema already
// has these tables; only missing ones are created.
void createCommercialStandIn(Database& db)
{
    // Other backends get no create schema statement, so names such as movimento.ACQ_TAXA must
    // already resolve there. The movement schema is made here although its tables wait for step 4.
    if (db.backend() == Backend::Postgres) {
        db.execute(
            QStringLiteral("create schema if not exists %1").arg(QString::fromLatin1(kCommercialSchema)));
        db.execute(
            QStringLiteral("create schema if not exists %1").arg(QString::fromLatin1(kMovementSchema)));
    }
    for (const TableDefinition& table : commercialTables())
        if (!tableExists(db, table.schema, table.name))
            createTable(db, table);
}

// A site whose on-line collection system already keeps the movement
// database reaches it through a foreign schema; only missing tables are
// created, and the code rows only into empty tables.
void createMovementStandIn(Database& db)
{
    for (const TableDefinition& table : movementTables())
        if (!tableExists(db, table.schema, table.name))
            createTable(db, table);
    // Each row is ready SQL text, so "1, 'ÁGUA'" becomes "values (1, 'ÁGUA')". Use it for
    // constants only, in the table's column order. A single existing row stops the fill, so a
    // partly filled table is not completed.
    const auto fillWhenEmpty = [&db](const QString& table, const QStringList& rows) {
        if (SqlQuery(db, QStringLiteral("select count(*) from movimento.%1").arg(table)).scalar().toInt() > 0)
            return;
        for (const QString& row : rows)
            db.execute(QStringLiteral("insert into movimento.%1 values (%2)").arg(table, row));
    };
    fillWhenEmpty(QStringLiteral("ACQ_TAXA"), {"1, 'ÁGUA'", "2, 'ESGOTO'"});
    fillWhenEmpty(QStringLiteral("ACQ_CATEGORIA"),
                  {"1, 'RESIDENCIAL'", "2, 'COMERCIAL'", "3, 'INDUSTRIAL'", "4, 'PÚBLICA'", "5, 'MISTA'",
                   "6, 'SOCIAL'", "8, 'ENTIDADE ASSISTENCIAL'"});
    fillWhenEmpty(QStringLiteral("ACQ_TIPO_ENTREGA"),
                  {"1, 'EM MÃOS'", "2, 'VIZINHO'", "3, 'SOB A PORTA'", "4, 'CORREIO'", "5, 'RECUSADO'",
                   "6, 'OUTRO'", "7, 'NÃO EXECUTADO'", "8, 'ENTREGUE NA EMISSÃO'"});
    fillWhenEmpty(QStringLiteral("ACQ_CONTROLE_CONTADOR"), {"1, 1"});
}

// The indexes the tables declare that an earlier step did not create.
void createMissingIndexes(Database& db, std::initializer_list<std::vector<TableDefinition>> families)
{
    // Existing indexes are gone through as well, so the statements must tolerate them. An index
    // whose columns changed has to be dropped first, as steps 5 and 7 do.
    for (const auto& family : families)
        for (const TableDefinition& table : family)
            for (const QString& statement : createIndexSql(table, db.dialect()))
                db.execute(statement);
}

} // namespace

const std::vector<SchemaStep>& schemaSteps()
{
    // Keep the numbers rising and add new steps at the end. Only the highest applied number
    // counts, so a step slipped in below it would never run on an installed database, nor would an
    // edit to an old step.
    static const std::vector<SchemaStep> steps = {
        {1, "operations database: installation, route, result and reference tables", createLocalTables},
        {2, "commercial exchange stand-in and the movement schema", createCommercialStandIn},
        {3, "critique audit log",
         [](Database& db) {
             for (const TableDefinition& table : auditTables())
                 createTable(db, table);
         }},
        {4, "field-movement database stand-in", createMovementStandIn},
        {5, "indexes that find a route's sets and services",
         [](Database& db) {
             // The first index of `carga` gained the parent column: built again.
             db.execute(QStringLiteral("drop index if exists ix_carga_1"));
             createMissingIndexes(db, {routeTables(), referenceTables()});
         }},
        {6, "index that finds a route's results by status",
         [](Database& db) { createMissingIndexes(db, {routeTables()}); }},
        {7, "index that finds a connection's history entry by its number",
         [](Database& db) {
             // The history's index gained the entry's number: built again.
             db.execute(QStringLiteral("drop index if exists ix_historico_consumo_1"));
             createMissingIndexes(db, {referenceTables()});
         }},
    };
    return steps;
}

int latestSchemaStep()
{
    return schemaSteps().back().number;
}

int appliedSchemaStep(Database& db)
{
    // A database without the table counts as step 0, so everything is still to be applied.
    if (!tableExists(db, {}, QStringLiteral("versao_esquema")))
        return 0;
    SqlQuery q(db, QStringLiteral("select max(ve_passo) from versao_esquema"));
    return q.scalar().toInt();
}

void upgradeSchema(Database& db, int target)
{
    // A negative target means all steps, and 0 applies none. With target 5 on a database at 3,
    // steps 4 and 5 run and commit separately, then 6 ends the loop.
    if (target < 0)
        target = latestSchemaStep();
    for (const SchemaStep& step : schemaSteps()) {
        if (step.number > target)
            break;
        if (step.number <= appliedSchemaStep(db))
            continue;
        Transaction transaction(db);
        // Another workstation may have upgraded while this one waited for the lock.
        if (const QString lock = db.dialect().schemaUpgradeLock(); !lock.isEmpty())
            db.execute(lock);
        // Read again under the lock: if two workstations both saw 5 and the other has since
        // committed 6, this one now reads 6 and commits without applying it twice.
        if (step.number > appliedSchemaStep(db)) {
            step.apply(db);
            // Written in the step's own transaction, so the change and its record are committed
            // together.
            SqlQuery record(
                db, QStringLiteral("insert into versao_esquema (ve_passo, ve_data) values (:passo, %1)")
                        .arg(db.dialect().now()));
            record.bind(QStringLiteral(":passo"), step.number).exec();
        }
        transaction.commit();
    }
}

} // namespace tarvelo::data
