#include "rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace tarvelo::billing {

namespace {

// The rounding through whole units of the kept place, where it must agree
// with the decimal expansion's: away from a half unit by far more than the
// error of the product and of the 18-digit expansion, both land in the same
// whole count. A count below 2^53 over an exact power of ten divides to the
// double nearest that decimal, as reading its text would. Near a half, and
// for tiny or huge values, it declines and the expansion decides.
std::optional<double> arredondarPorUnidades(int decimals, double value)
{
    static constexpr double kPotencias[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    if (decimals < 0 || decimals >= static_cast<int>(std::size(kPotencias)))
        return std::nullopt;
    const double escala = kPotencias[decimals];
    const double unidades = std::fabs(value) * escala;
    if (!(unidades >= 0.25 && unidades < 1e15))
        return std::nullopt;
    const double inteiras = std::floor(unidades);
    const double fracao = unidades - inteiras;
    if (std::fabs(fracao - 0.5) <= unidades * 1e-14)
        return std::nullopt;
    const double magnitude = (fracao > 0.5 ? inteiras + 1 : inteiras) / escala;
    return value < 0 ? -magnitude : magnitude;
}

} // namespace

double ArredondarDecimais(int decimals, double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    if (const std::optional<double> rounded = arredondarPorUnidades(decimals, value))
        return *rounded;
    return ArredondarPelaExpansao(decimals, value);
}

double ArredondarPelaExpansao(int decimals, double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;

    // The decimal expansion to 18 significant digits: "d.ddddddddddddddddde±x".
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
    std::string digits;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const int exponent = std::atoi(p + 1);

    // digits[i] has weight 10^(exponent - i). Keep the digits down to the
    // 10^-decimals place; the first dropped digit decides the rounding.
    const int kept = exponent + 1 + decimals;
    if (kept < 0)
        return 0.0;
    std::string integerDigits = digits.substr(0, std::min(static_cast<std::size_t>(kept), digits.size()));
    integerDigits.resize(static_cast<std::size_t>(kept), '0');
    const bool roundUp = kept < static_cast<int>(digits.size()) && digits[kept] >= '5';
    if (integerDigits.empty())
        integerDigits.push_back('0');
    if (roundUp) {
        int i = static_cast<int>(integerDigits.size()) - 1;
        for (; i >= 0 && integerDigits[i] == '9'; --i)
            integerDigits[i] = '0';
        if (i < 0)
            integerDigits.insert(integerDigits.begin(), '1');
        else
            ++integerDigits[i];
    }

    // Back through fixed-point text, as the rounding is defined.
    std::string text = integerDigits;
    if (decimals > 0) {
        const std::size_t fraction = static_cast<std::size_t>(decimals);
        if (text.size() <= fraction)
            text = std::string(fraction + 1 - text.size(), '0').append(text);
        text = text.substr(0, text.size() - fraction).append(1, '.').append(text, text.size() - fraction);
    }
    const double magnitude = std::strtod(text.c_str(), nullptr);
    return value < 0 ? -magnitude : magnitude;
}

qint64 Arredondar(double value)
{
    const qint64 a = static_cast<qint64>(ArredondarDecimais(0, value));
    return value - static_cast<double>(a) == 0.5 ? a + 1 : a;
}

std::optional<QString> FC_FLOAT_TO_STR(std::optional<double> value, int integerDigits, int decimalDigits)
{
    if (!value)
        return std::nullopt;
    const double scaled =
        ArredondarDecimais(0, ArredondarDecimais(decimalDigits, *value) * std::pow(10.0, decimalDigits));
    const qint64 units = static_cast<qint64>(std::fabs(scaled));
    const int width = integerDigits + decimalDigits;
    if (scaled < 0)
        return QLatin1Char('-') + QString::number(units).rightJustified(width - 1, QLatin1Char('0'));
    return QString::number(units).rightJustified(width, QLatin1Char('0'));
}

} // namespace tarvelo::billing
