/*
 * Checks the route life cycle table twice over, then the database functions built on it. The
 * parameterized test asks for each listed operation whether each status is accepted, while the
 * cycle test flattens the table into from/to pairs and compares them with a list written out by
 * hand. The last test moves one stored route through two connections, to show that a status change
 * depends on the status the caller last saw.
 */
#include "core/lifecycle/route_lifecycle.h"
#include "core/lifecycle/status_codes.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <set>

namespace tarvelo::data {
namespace {

using namespace RouteStatus;

// Each operation and the statuses it must refuse, beside the ones it accepts:
// the table is checked against every status a route can be in.
struct TransitionCase {
    RouteOperation operation;
    std::set<int> accepted;
};

class RouteTransitionTest : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(RouteTransitionTest, AcceptsExactlyItsStatuses)
{
    const TransitionCase c = GetParam();
    // Asking about the refused statuses too makes an acceptance added by accident fail, not just a
    // lost one. For DesfazCarga the answer must be true for Carregado and CargaEmAndamento and
    // false for the other five.
    for (int status :
         {kSemRoteiro, Recebido, CargaEmAndamento, Carregado, Retornado, Finalizado, Transmitido})
        EXPECT_EQ(routeTransitionAllowed(c.operation, status), c.accepted.count(status) == 1)
            << "status " << status;
}

// An operation is checked by the parameterized test only if it has a row here, so a new
// RouteOperation needs its own.
INSTANTIATE_TEST_SUITE_P(
    LifeCycle, RouteTransitionTest,
    ::testing::Values(TransitionCase{RouteOperation::Recepcao, {kSemRoteiro}},
                      TransitionCase{RouteOperation::DesfazRecepcao, {Recebido}},
                      TransitionCase{RouteOperation::Redimensionamento, {Recebido}},
                      TransitionCase{RouteOperation::InicioCarga, {Recebido}},
                      TransitionCase{RouteOperation::FimCarga, {CargaEmAndamento}},
                      TransitionCase{RouteOperation::DesfazCarga, {Carregado, CargaEmAndamento}},
                      TransitionCase{RouteOperation::CargaOnLine, {Recebido}},
                      TransitionCase{RouteOperation::Retorno, {Carregado}},
                      TransitionCase{RouteOperation::DesfazRetorno, {Retornado, Finalizado}},
                      TransitionCase{RouteOperation::ConclusaoCritica, {Retornado, Finalizado}},
                      TransitionCase{RouteOperation::FinalizacaoSemRetorno, {Carregado}},
                      TransitionCase{RouteOperation::FinalizacaoEmCritica, {Retornado}},
                      TransitionCase{RouteOperation::Transmissao, {Finalizado}},
                      TransitionCase{RouteOperation::DesfazTransmissao, {Transmitido}},
                      TransitionCase{RouteOperation::FinalizacaoExplicita, {Retornado, Finalizado}}));

TEST(RouteLifeCycle, EveryForwardAndBackwardMoveOfTheCycleIsInTheTable)
{
    // The cycle 1 -> 6 -> 2 -> 3 -> 4 -> 5, the on-line load 1 -> 2, the
    // shortcut 2 -> 4 and the undos.
    const std::set<std::pair<int, int>> moves = {
        {Recebido, CargaEmAndamento}, {Recebido, Carregado},        {CargaEmAndamento, Carregado},
        {Carregado, Retornado},       {Retornado, Finalizado},      {Finalizado, Transmitido},
        {Carregado, Finalizado},      {CargaEmAndamento, Recebido}, {Carregado, Recebido},
        {Retornado, Carregado},       {Finalizado, Carregado},      {Transmitido, Finalizado},
        {Recebido, kSemRoteiro},      {kSemRoteiro, Recebido}};
    std::set<std::pair<int, int>> inTable;
    // Each operation contributes the product of its from and to lists. Pairs that stay in the same
    // status are dropped, since they are not moves, and the set merges a pair that several
    // operations share.
    for (const RouteTransition& t : routeTransitions())
        for (int from : t.from)
            for (int to : t.to)
                if (from != to)
                    inTable.insert({from, to});
    // Equality works both ways: a move missing from the table fails, and so does one the table
    // gained without being listed above.
    EXPECT_EQ(inTable, moves);
}

class RouteStatusUpdateTest : public test::DatabaseTest {};

TEST_F(RouteStatusUpdateTest, OnlyTheWorkstationThatSawTheOldStatusWins)
{
    exec("insert into roteiros (rt_grupo, rt_rota, rt_ind_leitura) values (4, 7, 1)");
    auto other = environment().openDatabase();
    const RouteOperation load = RouteOperation::InicioCarga;
    EXPECT_TRUE(moveRoute(db(), 4, 7, load, Recebido, CargaEmAndamento));
    // The second connection still claims Recebido, but the row already holds CargaEmAndamento, so
    // the move must return false and change nothing.
    EXPECT_FALSE(moveRoute(*other, 4, 7, load, Recebido, CargaEmAndamento));
    EXPECT_FALSE(moveRoute(db(), 4, 8, load, Recebido, CargaEmAndamento)); // no such route
    EXPECT_EQ(scalar("select rt_ind_leitura from roteiros where rt_grupo = 4 and rt_rota = 7").toInt(),
              CargaEmAndamento);
    // A move the life cycle does not allow is a programming fault, not a refusal.
    EXPECT_THROW(moveRoute(db(), 4, 7, load, CargaEmAndamento, Transmitido), std::logic_error);
    // The lock sees only a route in a status the operation accepts.
    EXPECT_FALSE(lockRoute(db(), 4, 7, load));
    // The route is still at CargaEmAndamento, which InicioCarga refuses and DesfazCarga accepts,
    // so the same row can be locked for one and not for the other.
    EXPECT_TRUE(lockRoute(db(), 4, 7, RouteOperation::DesfazCarga));
    // The text is compared exactly: Carregado is 2 and CargaEmAndamento is 6, and the column keeps
    // the alias the caller gave it.
    EXPECT_EQ(statusCondition(RouteOperation::DesfazCarga, "R.rt_ind_leitura"), "R.rt_ind_leitura in (2, 6)");
}

} // namespace
} // namespace tarvelo::data
