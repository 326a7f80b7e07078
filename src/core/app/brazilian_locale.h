#pragma once

#include <QLocale>

namespace tarvelo::app {

// Every number and date the system shows, prints or stores as text is
// written the Brazilian way, whatever the machine's own locale: a bill's
// text must not depend on the workstation that computed it.
inline QLocale localidadeBrasileira()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

} // namespace tarvelo::app
