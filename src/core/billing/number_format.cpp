/*
 * Formats amounts and volumes by switching group separators on in a copy of the given locale,
 * whatever its own options say, before converting.
 */
#include "number_format.h"

namespace tarvelo::billing {

namespace {
QLocale agrupado(QLocale locale)
{
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale;
}
} // namespace

QString FormatarValor(double valor, const QLocale& locale)
{
    return agrupado(locale).toString(valor, 'f', 2);
}

QString FormatarVolume(qint64 volume, const QLocale& locale)
{
    return agrupado(locale).toString(volume);
}

} // namespace tarvelo::billing
