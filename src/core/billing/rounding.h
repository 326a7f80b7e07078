#pragma once

#include <QString>

#include <optional>

#include <QtGlobal>

namespace tarvelo::billing {

// `value` rounded to `decimals` places, halves away from zero, decided on the
// value's 18-significant-digit decimal expansion (so 0.125 rounds to 0.13
// while 2.675, stored as 2.67499999..., rounds to 2.67).
double ArredondarDecimais(int decimals, double value);

// The same rounding worked digit by digit on that expansion, the slow way
// every value could take; ArredondarDecimais only takes it where its quicker
// count could differ (near a half, for tiny and for huge values).
double ArredondarPelaExpansao(int decimals, double value);

// `value` rounded to an integer, halves up (toward positive infinity):
// 2.5 gives 3, -2.5 gives -2. Consumptions are rounded this way.
qint64 Arredondar(double value);

// The database-side routine: `value` as `integerDigits` + `decimalDigits`
// zero-padded digits with the decimal point implied (1234.5 with 7, 2 gives
// "000123450"), rounded as the bill is; null for null. A negative value keeps
// its sign in the first character.
std::optional<QString> FC_FLOAT_TO_STR(std::optional<double> value, int integerDigits, int decimalDigits);

} // namespace tarvelo::billing
