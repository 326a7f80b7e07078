/*
 * Checks adding, listing, changing and removing equipment problems. A problem is found again by
 * its minute and its collector number together, so the tests vary one or the other. Each test
 * empties the problem and agent tables and registers agent 101 alone, which makes 999 an unknown
 * agent.
 */
#include "core/planning/equipment_problems.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace tarvelo::planning {
namespace {

class EquipmentProblemsTest : public test::DatabaseTest {};

// Noted to the minute with the agent's name; removed by that minute and the
// collector; a second removal finds nothing and says so.
TEST_F(EquipmentProblemsTest, AProblemIsNotedToTheMinuteAndRemovedByItAndItsCollector)
{
    exec("delete from problema_equipamento");
    exec("delete from agentes");
    exec("insert into agentes (ag_grupo, ag_codigo, ag_nome) values (3, 101, 'RITA')");
    const QDateTime quando(QDate(2026, 12, 10), QTime(9, 41, 37), Qt::UTC);
    ProblemaEquipamento p{101, {}, 12, 3, 4, quando, "Tela quebrada"};
    ASSERT_TRUE(IncluirProblemaEquipamento(db(), p).ok);
    p.agente = 999;
    EXPECT_EQ(IncluirProblemaEquipamento(db(), p).message, "Agente 999 não cadastrado.");
    p.agente = 101;
    p.descricao = QString(101, 'x');
    EXPECT_FALSE(IncluirProblemaEquipamento(db(), p).ok);

    const std::vector<ProblemaEquipamento> lista = ListarProblemasEquipamento(db());
    ASSERT_EQ(lista.size(), 1u);
    // The name was not supplied on adding; it comes from the row in agentes.
    EXPECT_EQ(lista[0].nomeAgente, "RITA");
    EXPECT_EQ(lista[0].data, QDateTime(QDate(2026, 12, 10), QTime(9, 41), Qt::UTC));
    EXPECT_EQ(lista[0].descricao, "Tela quebrada");

    // Collector 13 has no problem at that minute, so nothing goes. The time passed still carries
    // its 37 seconds, and the removal for 12 matches the row kept at 09:41.
    EXPECT_FALSE(ExcluirProblemaEquipamento(db(), quando, 13).ok);
    EXPECT_TRUE(ExcluirProblemaEquipamento(db(), quando, 12).ok);
    EXPECT_TRUE(ListarProblemasEquipamento(db()).empty());
    EXPECT_EQ(ExcluirProblemaEquipamento(db(), quando, 12).message,
              "Nenhum problema da maleta 12 em 10/12/2026 09:41.");
}

// A change replaces the row; a change the checks refuse leaves it as it was.
TEST_F(EquipmentProblemsTest, AChangeReplacesTheProblemOrLeavesItWhole)
{
    exec("delete from problema_equipamento");
    exec("delete from agentes");
    exec("insert into agentes (ag_grupo, ag_codigo, ag_nome) values (3, 101, 'RITA')");
    const QDateTime quando(QDate(2026, 12, 10), QTime(9, 41), Qt::UTC);
    ASSERT_TRUE(IncluirProblemaEquipamento(db(), {101, {}, 12, 3, 4, quando, "Tela"}).ok);
    // The change moves the problem to collector 14 and to 09:42.
    ProblemaEquipamento novo{101, {}, 14, 3, 5, quando.addSecs(60), "Bateria"};
    ASSERT_TRUE(AlterarProblemaEquipamento(db(), quando, 12, novo).ok);
    novo.agente = 999;
    // From here the row is found by its new minute and collector. The unknown agent makes the
    // change fail, and Bateria has to survive it.
    EXPECT_FALSE(AlterarProblemaEquipamento(db(), quando.addSecs(60), 14, novo).ok);
    const std::vector<ProblemaEquipamento> lista = ListarProblemasEquipamento(db());
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].maleta, 14);
    EXPECT_EQ(lista[0].descricao, "Bateria");
    ASSERT_EQ(ListarAgentes(db()).size(), 1u);
    EXPECT_EQ(ListarAgentes(db())[0].nome, "RITA");
}

} // namespace
} // namespace tarvelo::planning
