/*
 * Converts whole cents to the currency amount that GerarCodigoBarras takes, adds the
 * installation's default codes and keeps only the barra field.
 */
#include "demo_barcode.h"

#include "core/app/installation_parameters.h"
#include "core/billing/barcode.h"

namespace tarvelo::demo {

QString collectionBarcode(int cdc, qint64 cents, const QDate& due, const QDate& month)
{
    return billing::GerarCodigoBarras(app::kNaturezaPadrao, app::kEmpresaPadrao, cdc,
                                      static_cast<double>(cents) / 100.0, due, month)
        .barra;
}

} // namespace tarvelo::demo
