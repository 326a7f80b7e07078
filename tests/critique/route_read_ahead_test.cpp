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

using EngineRead = std::pair<std::vector<std::pair<int, int>>,
                             std::vector<std::pair<int, std::vector<std::pair<int, std::optional<qint64>>>>>>;

// What the engine reads of a route: its connections with their statuses,
// and each one's history.
EngineRead shown(const billing::RotaLida& lida)
{
    EngineRead read;
    for (const auto& [number, connection] : lida.ligacoes)
        read.first.emplace_back(number, connection.status);
    for (const auto& [number, history] : lida.historicos) {
        std::vector<std::pair<int, std::optional<qint64>>> entries;
        for (const billing::HistoricoConsumo& h : history)
            entries.emplace_back(h.sequencia, h.consumo);
        read.second.emplace_back(number, std::move(entries));
    }
    return read;
}

class RouteReadAheadTest : public test::ReturnedRouteTest {
protected:
    // Each route in turn gets its own list and engine read, as the batch's
    // session reads them; the engine's only when read ahead.
    void expectEachRouteItsOwn(bool readAhead)
    {
        const std::vector<int> routes{2, 1, 2, 1, 1};
        LeituraAntecipada reading(db(), test::kGrupo, routes);
        for (int route : routes) {
            const RotaParaCritica got = reading.proxima();
            EXPECT_EQ(shown(got.critica), shown(LigacoesParaCriticaDaRota(db(), test::kGrupo, route)))
                << "route " << route;
            ASSERT_EQ(got.doMotor.has_value(), readAhead) << "route " << route;
            if (got.doMotor) {
                EXPECT_EQ(shown(*got.doMotor), shown(billing::LerRotaEmCritica(db(), test::kGrupo, route)))
                    << "route " << route;
            }
        }
    }
};

TEST_F(RouteReadAheadTest, EachRouteGetsItsOwnReads)
{
    inCritique();
    inCritique(1);
    ASSERT_FALSE(LigacoesParaCriticaDaRota(db(), test::kGrupo, 1).itens.empty());
    const billing::RotaLida route = billing::LerRotaEmCritica(db(), test::kGrupo, 1);
    ASSERT_FALSE(route.ligacoes.empty());
    ASSERT_FALSE(route.historicos.empty());
    expectEachRouteItsOwn(db().backend() == data::Backend::Postgres);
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
    expectEachRouteItsOwn(false);
}

} // namespace
} // namespace tarvelo::critique
