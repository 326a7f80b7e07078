#include "core/critique/route_read_ahead.h"
#include "core/data/database.h"
#include "critique_fixture.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace tarvelo::critique {
namespace {

using RouteRead = std::pair<bool, std::vector<std::pair<int, std::vector<std::pair<int, int>>>>>;

// What a route read shows the batch: the items in order, each with its
// connections' numbers and statuses, and whether sets nest.
RouteRead shown(const CriticaDaRota& daRota)
{
    RouteRead read{daRota.aninhados, {}};
    for (const auto& [item, connections] : daRota.itens) {
        std::vector<std::pair<int, int>> numbers;
        for (const LigacaoCritica& l : connections)
            numbers.emplace_back(l.matricula, l.status);
        read.second.emplace_back(item, std::move(numbers));
    }
    return read;
}

class RouteReadAheadTest : public test::ReturnedRouteTest {
protected:
    // Each route in turn gets its own list, as the batch's session reads it.
    void expectEachRouteItsOwn()
    {
        const std::vector<int> routes{2, 1, 2, 1, 1};
        LeituraAntecipada reading(db(), test::kGrupo, routes);
        for (int route : routes)
            EXPECT_EQ(shown(reading.proxima()), shown(LigacoesParaCriticaDaRota(db(), test::kGrupo, route)))
                << "route " << route;
    }
};

TEST_F(RouteReadAheadTest, EachRouteGetsItsOwnList)
{
    inCritique();
    inCritique(1);
    ASSERT_FALSE(LigacoesParaCriticaDaRota(db(), test::kGrupo, 1).itens.empty());
    expectEachRouteItsOwn();
}

// A server that refuses the second session leaves the reading to the
// batch's own.
TEST_F(RouteReadAheadTest, WithoutASecondSessionTheBatchReadsItself)
{
    if (db().backend() != data::Backend::Postgres)
        GTEST_SKIP() << "only PostgreSQL reads ahead";
    inCritique();
    exec("do $$ begin execute format('alter database %I connection limit %s', current_database(), "
         "(select count(*) from pg_stat_activity where datname = current_database())); end $$");
    const auto unlimited = qScopeGuard([this] {
        exec("do $$ begin execute format('alter database %I connection limit -1', current_database()); "
             "end $$");
    });
    expectEachRouteItsOwn();
}

} // namespace
} // namespace tarvelo::critique
