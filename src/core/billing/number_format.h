#pragma once

#include <QLocale>
#include <QString>

namespace tarvelo::billing {

// Amounts and volumes as the operator reads them: in the workstation's
// number format, always with thousands separators.
QString FormatarValor(double valor, const QLocale& locale = QLocale());   // two decimals
QString FormatarVolume(qint64 volume, const QLocale& locale = QLocale()); // no decimals

} // namespace tarvelo::billing
