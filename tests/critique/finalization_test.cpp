/*
 * Tests closing a route whose work is not complete, through FinalizarRotas for a group or one of
 * its routes and FinalizarRoteiro for a single route. The fixture gives a group where route 1 has
 * come back and route 2 has not; the tests shape its rows with SQL where needed, finalize, and
 * read the tables again. A closed route ends at status 4, with its absent rows created and its
 * open critiques concluded as not billed.
 */
#include "core/critique/finalization.h"
#include "core/data/sql_query.h"
#include "critique_fixture.h"

#include <gtest/gtest.h>

namespace tarvelo::critique {
namespace {

class FinalizationTest : public test::ReturnedRouteTest {};

TEST_F(FinalizationTest, ARouteThatNeverReturnedIsWrittenOffConnectionByConnection)
{
    // Route 1 has come back, so route 2 alone is offered here. The call below names no route,
    // which makes it take the ones this list gives.
    ASSERT_EQ(RotasParaFinalizar(db(), test::kGrupo, true), std::vector<int>{2});
    const data::OperationResult result = FinalizarRotas(db(), test::kGrupo, std::nullopt, true);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Finalizado Rota(s) selecionadas.");
    EXPECT_EQ(routeStatus(2), 4);
    EXPECT_EQ(scalar("select count(*) from descarga where dg_rota = 2").toInt(),
              scalar("select count(*) from carga where cg_rota = 2").toInt());
    // The fixed values are in the where clause, so a row that differs in one of them lowers the
    // count below the number of connections in carga.
    data::SqlQuery rows(
        db(), "select count(*) from descarga where dg_rota = 2 and dg_status = 5 and dg_vias = 6 "
              "and dg_forma_entrega = 7 and dg_motivo_nao_faturamento = 6 and dg_data_leitura = :hoje");
    EXPECT_EQ(rows.bind(":hoje", QDate::currentDate()).scalar().toInt(),
              scalar("select count(*) from carga where cg_rota = 2").toInt());
    EXPECT_FALSE(scalar("select rt_data_descarga from roteiros where rt_rota = 2").isNull());
}

TEST_F(FinalizationTest, ARouteInCritiqueConcludesItsCritiquesAsNotBilled)
{
    const int a = inCritique(0), b = inCritique(1);
    const int waiting = scalar("select cg_matricula from carga where cg_rota = 1 and cg_matricula_pai = 0 "
                               "order by cg_sequencia desc limit 1")
                            .toInt();
    // Status 1 is not a critique, so finalizing must leave this connection as it is even though
    // the route itself moves to 4.
    exec(QString("update descarga set dg_status = 1 where dg_matricula = %1").arg(waiting));
    ASSERT_TRUE(FinalizarRotas(db(), test::kGrupo, 1, false).ok);
    for (int m : {a, b})
        EXPECT_EQ(
            scalar(QString("select dg_status || dg_flag_faturado || dg_flag_calculada || dg_flag_emitida "
                           "from descarga where dg_matricula = %1")
                       .arg(m))
                .toString(),
            "5NNN");
    EXPECT_EQ(scalar(QString("select dg_status from descarga where dg_matricula = %1").arg(waiting)).toInt(),
              1);
    EXPECT_EQ(routeStatus(), 4);
}

TEST_F(FinalizationTest, ChildrenOfTypeTwoWithoutOccurrenceTakeTheirParentsReading)
{
    const int parent =
        scalar("select min(cg_matricula) from carga where cg_rota = 1 and cg_ident_consumidor = 2 "
               "and cg_matricula = cg_matricula_pai")
            .toInt();
    ASSERT_GT(parent, 0) << "the demo group has a set of type 2 on route 1";
    // The real and adjusted readings differ (4321 and 4300) so that a mix-up between the two
    // columns would show in the children.
    exec(
        QString("update descarga set dg_leitura_real = 4321, dg_leitura_ajustada = 4300, dg_ocorrencia = 72, "
                "dg_flag_lido = 'S', dg_flag_faturado = 'N' where dg_matricula = %1")
            .arg(parent));
    // A parent carries its own number in cg_matricula_pai, so it has to be excluded here or it
    // would lose the reading just given to it.
    exec(QString("update descarga set dg_ocorrencia = 0, dg_leitura_real = null where dg_matricula in "
                 "(select cg_matricula from carga where cg_matricula_pai = %1 and cg_matricula <> %1)")
             .arg(parent));
    ASSERT_TRUE(FinalizarRotas(db(), test::kGrupo, 1, false).ok);
    data::SqlQuery children(
        db(), QString("select dg_leitura_real, dg_leitura_ajustada, dg_ocorrencia, dg_flag_lido, "
                      "dg_flag_faturado from descarga where dg_matricula in (select cg_matricula "
                      "from carga where cg_matricula_pai = %1 and cg_matricula <> %1)")
                  .arg(parent));
    children.exec();
    // Counts the rows because a query that found no children would skip the loop and check
    // nothing.
    int seen = 0;
    while (children.next()) {
        ++seen;
        EXPECT_EQ(children.toInt(0), 4321);
        EXPECT_EQ(children.toInt(1), 4300);
        EXPECT_EQ(children.toInt(2), 72);
        EXPECT_EQ(children.toText(3), "S");
        EXPECT_EQ(children.toText(4), "N");
    }
    EXPECT_GT(seen, 0);
}

TEST_F(FinalizationTest, TheExplicitFinalizationNeedsTheGroupsReadingCycleOpen)
{
    exec("update pentora.IDA_GRUPOS set Data_Leitura = null");
    EXPECT_TRUE(FinalizarRoteiro(db(), test::kGrupo, 1).ok);
    EXPECT_EQ(routeStatus(), 4);

    exec("update roteiros set rt_ind_leitura = 3 where rt_rota = 1");
    // The call is the same as above; what differs is the group's Data_Leitura, null while the
    // reading cycle is open and filled here to close it. The route goes back to 3 first, so the
    // last check can show that a refusal leaves it unmoved.
    exec("update pentora.IDA_GRUPOS set Data_Leitura = Data_Envio");
    const data::OperationResult refused = FinalizarRoteiro(db(), test::kGrupo, 1);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, "Este roteiro não está liberado para ser finalizado");
    EXPECT_EQ(routeStatus(), 3);
}

} // namespace
} // namespace tarvelo::critique
