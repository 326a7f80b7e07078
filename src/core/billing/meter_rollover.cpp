/*
 * Converts between meter readings and consumption, adding or removing one full register turn when
 * the digits run out.
 */
#include "meter_rollover.h"

#include <algorithm>

namespace tarvelo::billing {

qint64 LimiteHidrometro(int capacidade)
{
    qint64 p = 1;
    for (int i = 0; i < capacidade && i < 18; ++i)
        p *= 10;
    return p;
}

qint64 ConsumoEntreLeituras(qint64 leitura, qint64 base, int capacidade)
{
    if (leitura >= base)
        return leitura - base;
    // With 4 digits, base 9990 and reading 15, this gives 15 + 10000 - 9990 = 25.
    return leitura + LimiteHidrometro(std::max(capacidade, 3)) - base;
}

qint64 LeituraPorConsumo(qint64 consumo, qint64 base, int capacidade)
{
    const qint64 s = consumo + base;
    const qint64 limit = LimiteHidrometro(capacidade);
    return s >= limit ? s - limit : s;
}

} // namespace tarvelo::billing
