#pragma once

#include "categories.h"

#include <QDate>

#include <map>
#include <span>
#include <vector>

namespace tarvelo::billing {

// One tier of one version of a category's tariff (`tarifas`).
struct FaixaTarifa {
    QDate dataInicial;
    int faixaInicial = 0;
    int faixaFinal = 0;
    double agua = 0; // tier 1: flat per economy; above: per cubic metre per economy
    double esgoto = 0;
    int sequencia = 0; // 1 is the minimum tier
};

// The part of a bill's period that the tariff looks at. Only the day of
// each date matters; an unknown date counts as earlier than any other.
struct PeriodoConsumo {
    int diasConsumo = 30;
    int diasBloqueioAnterior = 0;
    int diasBloqueioAtual = 0;
    QDate dataLeituraAnterior;
    QDate dataLeitura;
};

// A water and a sewer amount.
struct Valor {
    double agua = 0;
    double esgoto = 0;
    double total() const { return agua + esgoto; }
};

// Keeps only the parts the nature of the connection is billed for:
// 1 water only, 3 sewer only.
void AplicarNatureza(int natureza, Valor& valor);

// The tariff rows of one group and reference month, read once and kept per
// category in the tariff query's order: newest version first, then tier,
// then first cubic metre.
class TarifasVigentes {
public:
    void adicionar(int categoria, const FaixaTarifa& faixa) { m_porCategoria[categoria].push_back(faixa); }
    std::span<const FaixaTarifa> faixas(int categoria) const;
    // The order the bill's tariff box walks them: tier, newest version, first cubic metre.
    std::vector<FaixaTarifa> faixasPorSequencia(int categoria) const;
    bool vazia() const { return m_porCategoria.empty(); }

private:
    std::map<int, std::vector<FaixaTarifa>> m_porCategoria;
};

// Adds one category's tiered charge for `economias` economies sharing the
// consumptions to the running amounts; false, adding nothing, when there is
// no economy.
bool CalcularTarifa(std::span<const FaixaTarifa> faixas, int economias, qint64 consumoAgua,
                    qint64 consumoEsgoto, const PeriodoConsumo& periodo, double& agua, double& esgoto);

// The minimum bill: every category's charge for no consumption over 30 days.
double CalcularValorMinimo(const TarifasVigentes& tarifas, int natureza, const Economias& economias,
                           int categoria, const QDate& dataLeituraAnterior, const QDate& dataLeitura);

// A connection's charge. A large consumer (category 7) is priced as a whole
// for all its economies; otherwise each category with economies is priced
// with its own consumption. Amounts are kept per category and summed in
// category order, as the running amounts of CalcularTarifa add them.
struct PrecoLigacao {
    std::array<Valor, kCategorias> categorias;
    Valor grandeConsumidor;
    Valor total;
};
PrecoLigacao PrecificarLigacao(const TarifasVigentes& tarifas, bool grandeConsumidor,
                               const Economias& economias, qint64 consumoAgua, qint64 consumoEsgoto,
                               const ConsumoPorCategoria& aguaPorCategoria,
                               const ConsumoPorCategoria& esgotoPorCategoria, const PeriodoConsumo& periodo);

// Each category's share of a consumption: the per-economy quota (rounded
// half up) times the category's economies.
ConsumoPorCategoria RepartirPorEconomia(qint64 consumo, const Economias& economias);

} // namespace tarvelo::billing
