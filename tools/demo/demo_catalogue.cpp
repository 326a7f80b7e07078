/*
 * Holds the demo utility's code tables as compile-time arrays and hands each one out as a
 * read-only span. The arrays have static storage, so a span stays valid for the whole run and
 * callers neither copy nor free anything.
 */
#include "demo_catalogue.h"

namespace tarvelo::demo {

namespace {

// Codes stay below 100: the history keeps the occurrence in two characters.
constexpr DemoOccurrence kOccurrences[] = {
    {10, "HIDRÔMETRO PARADO", '2', 'S', 1},
    {11, "HIDRÔMETRO EMBAÇADO", '7', 'N', 1},
    {12, "HIDRÔMETRO QUEBRADO", '2', 'S', 1},
    {13, "HIDRÔMETRO INVERTIDO", '2', 'S', 3},
    {20, "IMÓVEL FECHADO", '7', 'N', 2},
    {21, "CÃO BRAVO NO IMÓVEL", '7', 'N', 2},
    {22, "ACESSO IMPEDIDO", '7', 'S', 2},
    {23, "HIDRÔMETRO ENTERRADO", '7', 'N', 2},
    {30, "IMÓVEL DEMOLIDO", '8', 'S', 2},
    {31, "LIGAÇÃO CORTADA", '8', 'N', 1},
    {32, "IMÓVEL DESOCUPADO", '8', 'N', 1},
    {40, "VAZAMENTO APÓS O HIDRÔMETRO", '6', 'S', 3},
    {41, "LEITURA DE DIFÍCIL ACESSO", '6', 'N', 3},
    {50, "SUSPEITA DE FRAUDE", '6', 'S', 1},
    {kNormalReading, "LEITURA NORMAL", '6', 'N', 3},
    {kConfirmedReading, "LEITURA CONFIRMADA", '6', 'N', 3},
};

// Codes 4 and 64 matter to sets: the reception drops them on connections
// outside a set.
constexpr DemoDiscount kDiscounts[] = {
    {2, 50.0, 0, 1},  {4, 40.0, 10, 2},  {8, 20.0, 0, 1},
    {16, 10.0, 0, 1}, {32, 25.0, 20, 2}, {64, 30.0, 15, 2},
};

// Read as the struct describes, 25 cubic metres for one economy of category 1 cost 2850 + 10 * 310
// + 5 * 425 = 8075 cents of water. Category 1 fills all five tiers and has no closing 0, so a
// reader must also stop at the end of the array. Category 5 has no row; the connection planner
// uses it for mixed economies.
constexpr DemoTariff kTariffs[] = {
    {1, {10, 20, 30, 50, 99999}, {2850, 310, 425, 560, 730}},
    {2, {10, 20, 50, 99999, 0}, {4500, 620, 790, 940, 0}},
    {3, {10, 20, 50, 99999, 0}, {5800, 740, 910, 1080, 0}},
    {4, {10, 20, 50, 99999, 0}, {5200, 680, 830, 990, 0}},
    {6, {10, 20, 30, 99999, 0}, {1240, 155, 310, 560, 0}},
    {7, {10, 50, 200, 99999, 0}, {6000, 800, 950, 1100, 0}},
    {8, {10, 20, 30, 99999, 0}, {1800, 220, 340, 480, 0}},
};

// The planner builds sets only with roles 2, 3, 8 and 9.
constexpr DemoConsumerRole kRoles[] = {
    {1, "LIGAÇÃO INDIVIDUAL"},
    {2, "MACROMEDIÇÃO - RATEIO POR ECONOMIA"},
    {3, "CONDOMÍNIO - SOMA DOS FILHOS"},
    {4, "CONDOMÍNIO SEM RATEIO"},
    {5, "LIGAÇÃO PROVISÓRIA"},
    {6, "LIGAÇÃO SEM HIDRÔMETRO"},
    {7, "ABASTECIMENTO POR CARRO-PIPA"},
    {8, "AGRUPAMENTO - SOMA DOS FILHOS"},
    {9, "MACROMEDIÇÃO - RATEIO DA DIFERENÇA"},
    {10, "LIGAÇÃO ESPECIAL"},
};

} // namespace

std::span<const DemoOccurrence> demoOccurrences()
{
    return kOccurrences;
}

std::span<const DemoDiscount> demoDiscounts()
{
    return kDiscounts;
}

std::span<const DemoTariff> demoTariffs()
{
    return kTariffs;
}

std::span<const DemoConsumerRole> demoConsumerRoles()
{
    return kRoles;
}

} // namespace tarvelo::demo
