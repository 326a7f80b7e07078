#pragma once

#include <QtGlobal>

namespace tarvelo::billing {

// The first reading a register of `capacidade` digits cannot show (10^capacidade).
qint64 LimiteHidrometro(int capacidade);

// Consumption between a base reading and a reading. A reading below the base
// means the register turned over: its capacity is 10^k with k the larger of
// the meter's digits and 3.
qint64 ConsumoEntreLeituras(qint64 leitura, qint64 base, int capacidade);

// The reading a consumption leads to from a base, turning over once past 10^capacidade.
qint64 LeituraPorConsumo(qint64 consumo, qint64 base, int capacidade);

// The database-side routine `calcular_consumo`: measured consumption from
// the previous reading, counting a meter that turned over through its digits.
inline qint64 calcular_consumo(qint64 leituraAtual, qint64 leituraAnterior, int digitosMedidor)
{
    return ConsumoEntreLeituras(leituraAtual, leituraAnterior, digitosMedidor);
}

} // namespace tarvelo::billing
