/*
 * Checks what InstalarDadosPadrao leaves in a database: the menu rows in acesso, the ADMIN key
 * with its grants, the code descriptions in tabelas and the version row. The fixture runs the
 * installation before each test, so the test bodies mostly query the result. The last test runs it
 * a second time to show that it adds no rows and leaves edited values alone.
 */
#include "core/app/dispatch_names.h"
#include "core/app/installation_data.h"
#include "core/app/password_hash.h"
#include "core/app/schema_version.h"
#include "core/data/sql_query.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <set>

namespace tarvelo::app {
namespace {

class InstallationDataTest : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        // The base SetUp can skip the test, but a skip does not end this function, so db() is used
        // only when the test goes on.
        if (!IsSkipped())
            InstalarDadosPadrao(db(), environment().settings());
    }
};

TEST_F(InstallationDataTest, TheMenuHoldsEveryDispatchedNameInABuildableDepthFirstTree)
{
    data::SqlQuery q(db(), "select ac_nivel, ac_name, ac_onclick from acesso order by ac_ordem");
    q.exec();
    QStringList names;
    // Starting at -1 lets the first row pass as level 0 under the same one-deeper rule as later
    // rows.
    int previousLevel = -1;
    bool previousClickable = false;
    int rows = 0;
    while (q.next()) {
        const int level = q.toInt(0);
        const bool clickable = q.value(2).toBool();
        // The row is skipped without updating previousLevel, so several rights in a row are
        // measured against the same entry: an entry at level 1 may be followed by two rights at
        // level 2.
        if (!clickable && !q.toText(1).isEmpty()) {
            // A right: granted beside its entry, left out of the menu.
            EXPECT_TRUE(previousClickable) << q.toText(1).toStdString();
            EXPECT_EQ(level, previousLevel + 1) << q.toText(1).toStdString();
            continue;
        }
        if (rows++ == 0) {
            EXPECT_EQ(level, 0);
        }
        // Limits only the way down: after a row of level 2, anything up to level 3 passes.
        EXPECT_LE(level, previousLevel + 1) << "a level jump would drop the row";
        if (level == previousLevel + 1) {
            EXPECT_FALSE(previousClickable) << "a clickable entry cannot hold a submenu";
        }
        // Rows with a name but no onclick were skipped above, so here this catches a clickable row
        // without a name.
        EXPECT_EQ(clickable, !q.toText(1).isEmpty());
        if (clickable)
            names << q.toText(1);
        previousLevel = level;
        previousClickable = clickable;
    }
    for (const QString& name : kNomesDespacho)
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    // Every dispatched name was found above, so equal sizes leave no room for an extra or repeated
    // menu name, as long as kNomesDespacho holds no duplicates.
    EXPECT_EQ(names.size(), kNomesDespacho.size());
}

TEST_F(InstallationDataTest, TheAdministratorKeyHasTheDefaultPasswordHashedAndEveryEntry)
{
    data::SqlQuery key(db(), "select ch_senha, ch_status from chave where ch_chave = 'ADMIN'");
    key.exec();
    ASSERT_TRUE(key.next());
    EXPECT_NE(key.toText(0), "KWIRD");
    EXPECT_TRUE(verifyPassword(key.toText(0), "kwird"));
    EXPECT_TRUE(key.value(1).toBool());
    // Active grants are compared with the whole of acesso, so the rights are covered as well as
    // the menu entries.
    EXPECT_EQ(
        scalar("select count(*) from chave_acesso where ca_chave = 'ADMIN' and ca_status = true").toInt(),
        scalar("select count(*) from acesso").toInt());
}

TEST_F(InstallationDataTest, EveryCodeColumnTheProgramReadsIsDescribed)
{
    const std::pair<const char*, const char*> columns[] = {
        {"roteiros", "rt_ind_leitura"},    {"descarga", "dg_status"},
        {"descarga", "dg_vias"},           {"descarga", "dg_forma_entrega"},
        {"descarga", "dg_leitura_agente"}, {"descarga", "dg_motivo_nao_faturamento"},
        {"carga", "cg_ident_consumidor"},  {"carga", "cg_categoria"},
        {"carga", "cg_natureza_ligacao"},  {"carga", "cg_categorias"}};
    for (const auto& [table, column] : columns) {
        data::SqlQuery q(db(), "select count(*) from tabelas where tb_tabela = :t and tb_campo = :c");
        q.bind(":t", table).bind(":c", column);
        EXPECT_GT(q.scalar().toInt(), 0) << table << "." << column;
    }
    // Every status, category 1 to 8, nature 1 to 3 and identification 1 to 10.
    EXPECT_EQ(
        scalar("select count(*) from tabelas where tb_campo = 'dg_status' and tb_valor in (0, 1, 2, 4, 5)")
            .toInt(),
        5);
    EXPECT_EQ(scalar("select count(*) from tabelas where tb_campo = 'cg_categoria'").toInt(), 8);
    EXPECT_EQ(scalar("select count(*) from tabelas where tb_campo = 'cg_natureza_ligacao'").toInt(), 3);
    EXPECT_EQ(scalar("select count(*) from tabelas where tb_campo = 'cg_ident_consumidor'").toInt(), 10);
    EXPECT_EQ(scalar("select count(*) from categorias").toInt(), 8);
}

TEST_F(InstallationDataTest, RunningAgainAddsNothingAndKeepsLocalChanges)
{
    // Two edits to installed rows, made before the second run: one that wrote defaults over
    // existing rows would undo them.
    exec("update parametros set EMPRESA = '0555'");
    exec("update tabelas set tb_descricao = 'Pronto' where tb_campo = 'dg_status' and tb_valor = 5");
    // Row counts show a duplicate insert but not an overwrite, which is why the two edited values
    // are also read back below.
    const auto counts = [this] {
        return std::vector<int>{scalar("select count(*) from acesso").toInt(),
                                scalar("select count(*) from tabelas").toInt(),
                                scalar("select count(*) from chave_acesso").toInt(),
                                scalar("select count(*) from sysversao").toInt(),
                                scalar("select count(*) from parametros").toInt()};
    };
    const std::vector<int> before = counts();
    InstalarDadosPadrao(db(), environment().settings());
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(scalar("select EMPRESA from parametros").toString(), "0555");
    EXPECT_EQ(
        scalar("select tb_descricao from tabelas where tb_campo = 'dg_status' and tb_valor = 5").toString(),
        "Pronto");
    EXPECT_EQ(VerificarVersao(db()), SchemaVersionCheck::Accepted);
}

} // namespace
} // namespace tarvelo::app
