#include "meter_rollover.h"

#include <algorithm>

namespace tarvelo::billing {

namespace {
qint64 powerOfTen(int k)
{
    qint64 p = 1;
    for (int i = 0; i < k && i < 18; ++i)
        p *= 10;
    return p;
}
} // namespace

qint64 ConsumoEntreLeituras(qint64 leitura, qint64 base, int capacidade)
{
    if (leitura >= base)
        return leitura - base;
    return leitura + powerOfTen(std::max(capacidade, 3)) - base;
}

qint64 LeituraPorConsumo(qint64 consumo, qint64 base, int capacidade)
{
    const qint64 s = consumo + base;
    const qint64 limit = powerOfTen(capacidade);
    return s >= limit ? s - limit : s;
}

} // namespace tarvelo::billing
