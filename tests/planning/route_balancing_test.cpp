#include "core/planning/route_balancing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace tarvelo::planning {
namespace {

// A generated group in sequence order: runs of one street, some sequences
// shared by two connections, a set starting at about one connection in
// `raridade` with members up to `alcanceConjunto` places on (so sets
// straddle whatever cut lies between them, and overlap).
std::vector<LigacaoParaCorte> grupoGerado(std::mt19937& random, int ligacoes, int alcanceConjunto,
                                          int raridade = 6)
{
    std::vector<LigacaoParaCorte> grupo;
    int sequencia = 10, rua = 1;
    for (int i = 0; i < ligacoes; ++i) {
        if (random() % 7 == 0)
            ++rua;
        if (i == 0 || random() % 9 != 0)
            sequencia += 1 + int(random() % 3);
        grupo.push_back({1000 + i, 0, sequencia, rua});
    }
    for (int i = 0; i + 1 < ligacoes; ++i) {
        if (grupo[i].matriculaPai != 0 || random() % raridade != 0)
            continue;
        grupo[i].matriculaPai = grupo[i].matricula; // the parent names itself
        const int membros = 1 + int(random() % 4);
        for (int m = 0; m < membros; ++m) {
            const int j = std::min(ligacoes - 1, i + 1 + int(random() % alcanceConjunto));
            if (grupo[j].matriculaPai == 0)
                grupo[j].matriculaPai = grupo[i].matricula;
        }
    }
    return grupo;
}

// Where a cut may fall, decided from the definition alone.
std::vector<bool> cortesPermitidos(const std::vector<LigacaoParaCorte>& g)
{
    const int n = int(g.size());
    std::vector<bool> permitido(n + 1, true);
    for (int i = 1; i < n; ++i)
        permitido[i] = g[i].sequencia != g[i - 1].sequencia;
    std::map<int, std::pair<int, int>> conjuntos;
    for (int i = 0; i < n; ++i)
        if (g[i].matriculaPai > 0) {
            auto [it, novo] = conjuntos.try_emplace(g[i].matriculaPai, i, i);
            it->second.second = i;
        }
    for (const auto& [pai, faixa] : conjuntos)
        for (int i = faixa.first + 1; i <= faixa.second; ++i)
            permitido[i] = false;
    return permitido;
}

// The best (fewest routes, then smallest largest route) by trying every cut.
std::pair<int, int> melhorPorTentativa(const std::vector<LigacaoParaCorte>& g, int maximo)
{
    const int n = int(g.size());
    const std::vector<bool> permitido = cortesPermitidos(g);
    const std::pair<int, int> impossivel{1 << 30, 1 << 30};
    std::vector<std::pair<int, int>> melhor(n + 1, impossivel);
    melhor[0] = {0, 0};
    for (int fim = 1; fim <= n; ++fim) {
        if (!permitido[fim])
            continue;
        for (int inicio = fim - 1; inicio >= 0 && fim - inicio <= maximo; --inicio)
            if (permitido[inicio] && melhor[inicio] != impossivel)
                melhor[fim] = std::min(melhor[fim], std::pair(melhor[inicio].first + 1,
                                                              std::max(melhor[inicio].second, fim - inicio)));
    }
    return melhor[n];
}

// Checks the plan against the rules and returns the route of each connection.
std::vector<int> conferirPlano(const std::vector<LigacaoParaCorte>& g, const PlanoDeRotas& plano, int maximo)
{
    std::vector<int> rotaDe;
    int total = 0, anterior = -1;
    for (std::size_t r = 0; r < plano.rotas.size(); ++r) {
        const RotaPlanejada& rota = plano.rotas[r];
        EXPECT_LE(rota.ligacoes, maximo);
        EXPECT_GT(rota.ligacoes, 0);
        EXPECT_LE(rota.primeiraSequencia, rota.ultimaSequencia);
        EXPECT_GT(rota.primeiraSequencia, anterior) << "routes keep the sequence order, no sequence shared";
        anterior = rota.ultimaSequencia;
        total += rota.ligacoes;
    }
    EXPECT_EQ(total, int(g.size()));
    for (const LigacaoParaCorte& l : g) {
        const auto rota = std::find_if(plano.rotas.begin(), plano.rotas.end(), [&](const RotaPlanejada& r) {
            return l.sequencia >= r.primeiraSequencia && l.sequencia <= r.ultimaSequencia;
        });
        EXPECT_NE(rota, plano.rotas.end());
        rotaDe.push_back(int(rota - plano.rotas.begin()));
    }
    std::map<int, int> rotaDoConjunto;
    for (std::size_t i = 0; i < g.size(); ++i)
        if (g[i].matriculaPai > 0) {
            const auto [it, novo] = rotaDoConjunto.try_emplace(g[i].matriculaPai, rotaDe[i]);
            EXPECT_EQ(it->second, rotaDe[i]) << "set " << g[i].matriculaPai << " split";
        }
    return rotaDe;
}

int maiorRota(const PlanoDeRotas& plano)
{
    int maior = 0;
    for (const RotaPlanejada& r : plano.rotas)
        maior = std::max(maior, r.ligacoes);
    return maior;
}

// Small groups against every possible cut: the fewest routes and the smallest largest one.
TEST(RouteBalancing, SmallGroupsMatchTheBestOfEveryCut)
{
    std::mt19937 random(20261213);
    for (int caso = 0; caso < 400; ++caso) {
        const int maximo = 3 + int(random() % 12);
        const std::vector<LigacaoParaCorte> g = grupoGerado(random, 1 + int(random() % 60), 6);
        const std::pair<int, int> melhor = melhorPorTentativa(g, maximo);
        const PlanoDeRotas plano = EquilibrarRotas(g, maximo);
        SCOPED_TRACE(testing::Message()
                     << "case " << caso << ", " << g.size() << " connections, max " << maximo);
        if (melhor.first == 1 << 30) {
            EXPECT_FALSE(plano.resultado.ok);
            continue;
        }
        ASSERT_TRUE(plano.resultado.ok) << plano.resultado.message.toStdString();
        conferirPlano(g, plano, maximo);
        EXPECT_EQ(int(plano.rotas.size()), melhor.first);
        EXPECT_EQ(maiorRota(plano), melhor.second);
    }
}

// Groups of the sizes a site has, sets straddling the natural cuts: the
// rules hold and the plan is still the best of every cut.
TEST(RouteBalancing, LargeGroupsKeepEveryRule)
{
    std::mt19937 random(7);
    for (int ligacoes : {351, 700, 701, 5000, 100000}) {
        const std::vector<LigacaoParaCorte> g = grupoGerado(random, ligacoes, 30, 25);
        const PlanoDeRotas plano = EquilibrarRotas(g);
        ASSERT_TRUE(plano.resultado.ok) << plano.resultado.message.toStdString();
        conferirPlano(g, plano, kMaximoLigacoesPorRota);
        const std::pair<int, int> melhor = melhorPorTentativa(g, kMaximoLigacoesPorRota);
        EXPECT_EQ(int(plano.rotas.size()), melhor.first) << ligacoes;
        EXPECT_EQ(maiorRota(plano), melhor.second) << ligacoes;
    }
}

TEST(RouteBalancing, ExactlyTheMaximumIsOneRouteAndOneMoreIsTwoEvenOnes)
{
    std::vector<LigacaoParaCorte> g;
    for (int i = 1; i <= 351; ++i)
        g.push_back({i, 0, i, 1});
    PlanoDeRotas plano = EquilibrarRotas({g.begin(), g.end() - 1});
    ASSERT_EQ(plano.rotas.size(), 1u);
    EXPECT_EQ(plano.rotas[0].ligacoes, 350);
    plano = EquilibrarRotas(g);
    ASSERT_EQ(plano.rotas.size(), 2u);
    EXPECT_EQ(plano.rotas[0].ligacoes, 176);
    EXPECT_EQ(plano.rotas[1].ligacoes, 175);
}

// Nine connections, at most five a route: after the fourth or the fifth are
// equally good, and only the first is where the street changes.
TEST(RouteBalancing, AnEquallyGoodCutFallsWhereTheStreetChanges)
{
    const auto grupo = [](const std::vector<int>& ruas) {
        std::vector<LigacaoParaCorte> g;
        for (std::size_t i = 0; i < ruas.size(); ++i)
            g.push_back({int(i) + 1, 0, int(i) + 1, ruas[i]});
        return g;
    };
    PlanoDeRotas plano = EquilibrarRotas(grupo({1, 1, 1, 1, 2, 2, 2, 2, 2}), 5);
    ASSERT_EQ(plano.rotas.size(), 2u);
    EXPECT_EQ(plano.rotas[0].ultimaSequencia, 4);
    // A change of street that would make a route too long is not taken.
    plano = EquilibrarRotas(grupo({1, 1, 2, 2, 2, 2, 2, 2, 2}), 5);
    ASSERT_EQ(plano.rotas.size(), 2u);
    EXPECT_EQ(plano.rotas[0].ligacoes, 5);
}

TEST(RouteBalancing, ASetLargerThanARouteIsRefusedByItsSequences)
{
    std::vector<LigacaoParaCorte> g;
    for (int i = 1; i <= 400; ++i)
        g.push_back({i, 0, i * 10, 1});
    g.front().matriculaPai = 1;
    g.back().matriculaPai = 1;
    const PlanoDeRotas plano = EquilibrarRotas(g);
    EXPECT_FALSE(plano.resultado.ok);
    EXPECT_TRUE(plano.rotas.empty());
    EXPECT_TRUE(plano.resultado.message.contains("10 a 4000")) << plano.resultado.message.toStdString();
    EXPECT_TRUE(plano.resultado.message.contains("400")) << plano.resultado.message.toStdString();
}

} // namespace
} // namespace tarvelo::planning
