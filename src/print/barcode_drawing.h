#pragma once

#include <QPointF>
#include <QString>

class QPainter;

namespace tarvelo::print {

// The collection barcode's geometry in millimetres: narrow bar 0.254 mm, wide
// bars three times as wide, 13 mm high, with a quiet zone on either side;
// 44 digits make a symbol about 103 mm long.
struct MedidasCodigoBarras {
    double modulo = 0.254;
    double altura = 13.0;
    double margem = 5.0; // quiet zone, each side
};

// The width a barcode of `digitos` digits takes, quiet zones included (mm).
double LarguraCodigoBarras(int digitos, const MedidasCodigoBarras& medidas = {});

// Draws `digitos` as an interleaved 2 of 5 symbol, without human-readable
// text, as filled rectangles (vectors: sharp at any zoom and printer
// resolution). `origem` is the top left of the quiet zone in the painter's
// units, `unidadesPorMm` how many of them make a millimetre. False when the
// digits cannot be encoded.
bool DesenharCodigoBarras(QPainter& painter, const QPointF& origem, double unidadesPorMm,
                          const QString& digitos, const MedidasCodigoBarras& medidas = {});

} // namespace tarvelo::print
