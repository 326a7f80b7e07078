#pragma once

#include "core/billing/tariff.h"

#include <utility>
#include <vector>

namespace tarvelo::billing::test {

// The tariffs most tests price with, in force from 1 January 2007:
// residential 0-10 flat 20.00 / 16.00, 11-20 at 2.00 / 1.60, 21 up at 4.00 / 3.20;
// commercial 0-10 flat 40.00 / 32.00, 11 up at 5.00 / 4.00;
// large consumer 0-10 flat 100.00 / 80.00, 11 up at 6.00 / 4.80.
inline std::vector<std::pair<int, FaixaTarifa>> faixasPadrao()
{
    const QDate inicio(2007, 1, 1);
    return {{1, {inicio, 0, 10, 20.0, 16.0, 1}},    {1, {inicio, 11, 20, 2.0, 1.6, 2}},
            {1, {inicio, 21, 999999, 4.0, 3.2, 3}}, {2, {inicio, 0, 10, 40.0, 32.0, 1}},
            {2, {inicio, 11, 99999, 5.0, 4.0, 2}},  {7, {inicio, 0, 10, 100.0, 80.0, 1}},
            {7, {inicio, 11, 999999, 6.0, 4.8, 2}}};
}

inline TarifasVigentes tarifasPadrao()
{
    TarifasVigentes t;
    for (const auto& [categoria, faixa] : faixasPadrao())
        t.adicionar(categoria, faixa);
    return t;
}

} // namespace tarvelo::billing::test
