/*
 * Computes the width of an Interleaved 2 of 5 barcode and draws one with a painter. Zint encodes
 * the digits into a list of rectangles, which are then rescaled from the library's units to the
 * requested module width and bar height. Measures are in millimetres, and unidadesPorMm converts
 * them to painter units.
 */
#include "barcode_drawing.h"

#include <QPainter>

#include <memory>
#include <zint.h>

namespace tarvelo::print {

namespace {

// Interleaved 2 of 5 at a 3:1 ratio: 4 modules of start, 9 per digit, 5 of stop.
int modulos(int digitos)
{
    // For 44 digits this is 4 + 396 + 5 = 405 modules. The symbology encodes digits in pairs, so
    // the formula expects an even count.
    return 4 + 9 * digitos + 5;
}

} // namespace

double LarguraCodigoBarras(int digitos, const MedidasCodigoBarras& medidas)
{
    // Counts a margin on both sides: 44 digits with modules of 0.25 mm and margins of 5 mm take 10
    // + 101.25 = 111.25 mm.
    return 2 * medidas.margem + modulos(digitos) * medidas.modulo;
}

bool DesenharCodigoBarras(QPainter& painter, const QPointF& origem, double unidadesPorMm,
                          const QString& digitos, const MedidasCodigoBarras& medidas)
{
    // The deleter frees the symbol on every return path, including the failures below.
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> simbolo(ZBarcode_Create(), ZBarcode_Delete);
    if (!simbolo)
        return false;
    simbolo->symbology = BARCODE_C25INTER;
    simbolo->show_hrt = 0;
    simbolo->whitespace_width = 0;
    simbolo->height = 50.0f; // in modules; scaled to the height asked below
    const QByteArray dados = digitos.toLatin1();
    // Codes below ZINT_ERROR are warnings and are accepted. The width check also protects the
    // division that follows.
    if (ZBarcode_Encode(simbolo.get(), reinterpret_cast<const unsigned char*>(dados.constData()),
                        static_cast<int>(dados.size())) >= ZINT_ERROR ||
        ZBarcode_Buffer_Vector(simbolo.get(), 0) >= ZINT_ERROR || !simbolo->vector || simbolo->width <= 0)
        return false;

    // The vector's units per module, whatever scale the library drew at.
    const zint_vector& vetor = *simbolo->vector;
    const double unidade = vetor.width / simbolo->width;
    // Finds the vertical extent of the bars; starting from the opposite extremes lets the first
    // rectangle set both.
    double topo = vetor.height, base = 0;
    for (const zint_vector_rect* r = vetor.rectangles; r; r = r->next) {
        topo = std::min<double>(topo, r->y);
        base = std::max<double>(base, r->y + r->height);
    }
    // If a module is 2 vector units wide, 0.25 mm at 10 units per mm gives a scale of 1.25, so a
    // module is drawn 2.5 units wide.
    const double escalaX = medidas.modulo * unidadesPorMm / unidade;
    const double escalaY = base > topo ? medidas.altura * unidadesPorMm / (base - topo) : 1.0;
    const double margem = medidas.margem * unidadesPorMm;

    painter.save();
    // An outline would widen the bars and narrow the spaces, spoiling the ratio a scanner reads.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Subtracting topo puts the top of the bars exactly at the origin's y; the left margin shifts
    // them in x.
    for (const zint_vector_rect* r = vetor.rectangles; r; r = r->next)
        painter.drawRect(QRectF(origem.x() + margem + r->x * escalaX, origem.y() + (r->y - topo) * escalaY,
                                r->width * escalaX, r->height * escalaY));
    painter.restore();
    return true;
}

} // namespace tarvelo::print
