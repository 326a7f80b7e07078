#pragma once

#include <QDate>
#include <QString>

namespace tarvelo::demo {

// The 44-digit collection barcode of a utility bill as the commercial system
// prints it on debt notices and bills: product and segment "826", the
// general check digit, the value in cents, the company "0122" (the
// installation defaults) and a free field with the connection, the month and
// the due date.
QString collectionBarcode(int cdc, qint64 cents, const QDate& due, const QDate& month);

} // namespace tarvelo::demo
