/*
 * Compares the schema found in a real database with the declared one, and checks that upgrades
 * lead to it from any earlier step. The SchemaTest cases read columns, defaults and views from the
 * fixture's database. The SchemaUpgradeTest cases open their own environment, stop upgradeSchema
 * at a chosen step, in some cases alter the database by hand to imitate an older one, and then run
 * the upgrade to the end.
 */
#include "core/data/connection_settings.h"
#include "core/data/schema/catalog.h"
#include "core/data/schema/schema_installer.h"
#include "core/data/schema/schema_tables.h"
#include "core/data/sql_query.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace tarvelo::data {
namespace {

using test::BackendTest;
using test::DatabaseTest;
using test::TestEnvironment;

class SchemaTest : public DatabaseTest {};

TEST_F(SchemaTest, EveryDeclaredTableExistsWithItsColumnsInOrder)
{
    std::vector<TableDefinition> all;
    // A family of tables is checked only if it is in this list, so a new one has to be added here.
    for (const auto& family :
         {installationTables(), routeTables(), referenceTables(), auditTables(), commercialTables()})
        all.insert(all.end(), family.begin(), family.end());
    for (const TableDefinition& table : all) {
        QStringList expected;
        // Declared names are lowered to match the form columnNamesOf reports. The list comparison
        // also depends on order, so a column that moved fails like a missing one.
        for (const QString& name : table.columnNames())
            expected << name.toLower();
        EXPECT_EQ(columnNamesOf(db(), table.schema, table.name), expected)
            << table.qualifiedName().toStdString();
    }
}

TEST_F(SchemaTest, HistoryTablesMirrorTheirSourceColumnForColumn)
{
    for (const auto& [source, history] :
         {std::pair{"carga", "carga_historico"}, {"descarga", "descarga_historico"}}) {
        const QStringList sourceColumns = columnNamesOf(db(), {}, QString::fromLatin1(source));
        // Without this, two tables that both came back with no columns would compare as equal.
        ASSERT_FALSE(sourceColumns.isEmpty());
        EXPECT_EQ(columnNamesOf(db(), {}, QString::fromLatin1(history)), sourceColumns) << history;
    }
    // The transmission copies with "insert ... select *": that must hold on the real tables.
    exec(QStringLiteral("insert into carga (cg_matricula, cg_grupo, cg_rota) values (7, 1, 2)"));
    exec(QStringLiteral("insert into descarga (dg_matricula, dg_grupo, dg_rota) values (7, 1, 2)"));
    // With select * the values are matched by position, not by name, which is why the column order
    // of both tables must stay the same.
    exec(QStringLiteral("insert into carga_historico select * from carga"));
    exec(QStringLiteral("insert into descarga_historico select * from descarga"));
    // The insert into descarga never named dg_flag_faturado, so the one row counted shows that its
    // default was applied and then copied into the history.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from descarga_historico where dg_flag_faturado = 'S'"))
                  .toInt(),
              1);
}

TEST_F(SchemaTest, ResultDefaultsAreDeclaredInTheSchema)
{
    // Only the key columns are given, so each value read below can come only from a default in the
    // schema.
    exec(QStringLiteral("insert into descarga (dg_grupo, dg_rota, dg_matricula) values (1, 1, 1)"));
    SqlQuery q(db(), QStringLiteral(
                         "select dg_flag_faturado, dg_flag_lido, dg_flag_calculada, dg_consumo_faturado_res, "
                         "dg_consumo_faturado_esg_ea from descarga"));
    q.exec();
    // Reading starts with next, which has to find the inserted row before any column is fetched.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.toText(0), "S");
    EXPECT_EQ(q.toText(1), "N");
    EXPECT_EQ(q.toText(2), "N");
    EXPECT_EQ(q.toInt(3), 0);
    EXPECT_EQ(q.toInt(4), 0);
}

TEST_F(SchemaTest, ViewsExposeTheirColumns)
{
    // This view is held to its exact columns and order, while the water quality view below is only
    // asked for two of its columns.
    EXPECT_EQ(columnNamesOf(db(), {}, QStringLiteral("vw_problema_equipamento")),
              (QStringList{"pe_agente", "pe_nome_agente", "pe_maleta", "pe_grupo", "pe_rota", "pe_data",
                           "pe_descricao"}));
    const QStringList quality = columnNamesOf(db(), {}, QStringLiteral("vw_qualidades_agua"));
    EXPECT_TRUE(quality.contains("qa_col_termo_amostras"));
    EXPECT_TRUE(quality.contains("qa_fluoreto_nao_conformes"));

    exec(
        QStringLiteral("insert into agentes (ag_grupo, ag_codigo, ag_nome) values (3, 12, 'JOSE DA SILVA')"));
    // The problem row holds just the agent's code, 12, so the name read from the view must come
    // from the agentes row inserted above.
    exec(QStringLiteral("insert into problema_equipamento (pe_agente, pe_grupo, pe_rota) values (12, 3, 1)"));
    EXPECT_EQ(scalar(QStringLiteral("select pe_nome_agente from vw_problema_equipamento")).toString(),
              "JOSE DA SILVA");
}

TEST_F(SchemaTest, ReopeningChangesNothing)
{
    const QStringList before = describeSchema(db());
    auto again = environment().openDatabase();
    // Runs on a database that is already at the latest step, so it must add nothing, repeat
    // nothing and leave the recorded step as it was.
    upgradeSchema(*again);
    EXPECT_EQ(describeSchema(*again), before);
    EXPECT_EQ(appliedSchemaStep(*again), latestSchemaStep());
}

class SchemaUpgradeTest : public BackendTest {};

TEST_F(SchemaUpgradeTest, EveryOlderStepUpgradesToTheFreshShape)
{
    QStringList fresh;
    {
        // The environment lives in its own block, so only the description outlives it and the loop
        // below shares no database with it.
        TestEnvironment environment;
        auto db = environment.openDatabase();
        upgradeSchema(*db);
        fresh = describeSchema(*db);
    }
    // Starts at step 0 and ends one short of the latest. Each turn uses a new environment, since a
    // database already upgraded could not show the path from an older step.
    for (int from = 0; from < latestSchemaStep(); ++from) {
        TestEnvironment environment;
        auto db = environment.openDatabase();
        upgradeSchema(*db, from);
        // Confirms that the first call really stopped at the requested step; otherwise the second
        // would have nothing to prove.
        EXPECT_EQ(appliedSchemaStep(*db), from);
        upgradeSchema(*db);
        EXPECT_EQ(describeSchema(*db), fresh) << "upgraded from step " << from;
    }
}

// The columns of an index, as the database lists them.
QString indexColumns(Database& db, const QString& index)
{
    // Both branches give the columns in index order, separated by a comma and a space, so one
    // expected string serves both backends. SQLite joins the names sorted by seqno; PostgreSQL
    // takes the text between the parentheses of the index definition, so "(dg_grupo, dg_rota)"
    // gives "dg_grupo, dg_rota".
    const QString sql = db.backend() == Backend::Sqlite
                            ? QStringLiteral("select group_concat(name, ', ') from "
                                             "(select name from pragma_index_info(:i) order by seqno)")
                            : QStringLiteral("select substring(indexdef from '\\((.*)\\)') from pg_indexes "
                                             "where indexname = :i");
    SqlQuery q(db, sql);
    q.bind(QStringLiteral(":i"), index);
    return q.scalar().toString();
}

// A database made before the route's index carried the parent column, and
// the history's index the entry's number, gets them rebuilt; the services
// get their index by route.
TEST_F(SchemaUpgradeTest, OlderIndexesAreRebuiltInTheirNewShape)
{
    TestEnvironment environment;
    auto db = environment.openDatabase();
    upgradeSchema(*db, 4);
    // The drops have no "if exists", so these indexes must already be there at step 4. They are
    // replaced by hand with their older, shorter shapes.
    db->execute(QStringLiteral("drop index ix_carga_1"));
    db->execute(QStringLiteral("create index ix_carga_1 on carga (cg_grupo, cg_rota, cg_matricula)"));
    // This one is dropped and not recreated, to imitate a database that never had it. The upgrade
    // must create it, not just rebuild what it finds.
    db->execute(QStringLiteral("drop index ix_servicos_2"));
    db->execute(QStringLiteral("drop index ix_historico_consumo_1"));
    db->execute(
        QStringLiteral("create index ix_historico_consumo_1 on historico_consumo (hc_grupo, hc_matricula)"));
    upgradeSchema(*db);
    // The order matters as well as the names, because an index serves searches on its leading
    // columns.
    EXPECT_EQ(indexColumns(*db, QStringLiteral("ix_carga_1")),
              "cg_grupo, cg_rota, cg_matricula, cg_matricula_pai");
    EXPECT_EQ(indexColumns(*db, QStringLiteral("ix_servicos_2")), "sr_grupo, sr_rota, sr_matricula");
    EXPECT_EQ(indexColumns(*db, QStringLiteral("ix_historico_consumo_1")),
              "hc_grupo, hc_matricula, hc_sequencia");
}

// A database made before the results had their index by status gets it.
TEST_F(SchemaUpgradeTest, ResultsGainTheirIndexByStatus)
{
    TestEnvironment environment;
    auto db = environment.openDatabase();
    upgradeSchema(*db, 5);
    // The index is already present at step 5, so it is removed to imitate the older database; the
    // steps after 5 must bring it back.
    db->execute(QStringLiteral("drop index ix_descarga_3"));
    upgradeSchema(*db);
    EXPECT_EQ(indexColumns(*db, QStringLiteral("ix_descarga_3")), "dg_grupo, dg_rota, dg_status");
}

TEST_F(SchemaUpgradeTest, ExistingCommercialTablesAreLeftAlone)
{
    TestEnvironment environment;
    auto db = environment.openDatabase();
    upgradeSchema(*db, 1);
    // PostgreSQL needs the schema before a table can be placed in it. SQLite has no such
    // statement; there the prefix names an attached database.
    if (db->backend() == Backend::Postgres)
        db->execute(QStringLiteral("create schema pentora"));
    // The column extra marks this table as the one made here: if the upgrade dropped and recreated
    // it, the column would be gone.
    db->execute(QStringLiteral("create table pentora.IDA_GRUPOS (grupo integer, extra integer)"));
    upgradeSchema(*db);
    EXPECT_EQ(columnNamesOf(*db, QStringLiteral("pentora"), QStringLiteral("ida_grupos")),
              (QStringList{"grupo", "extra"}));
    // Finding one table in place must not stop the upgrade from creating the other commercial
    // tables.
    EXPECT_TRUE(tableExists(*db, QStringLiteral("pentora"), QStringLiteral("volta_leitura")));
}

} // namespace
} // namespace tarvelo::data
