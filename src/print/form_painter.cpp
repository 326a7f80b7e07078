/*
 * Turns millimetre coordinates into device units and draws with one QPainter that lives as long as
 * the object. The font stays in force until changed, across pages too, while boxes and lines set
 * their own pen.
 */
#include "form_painter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>

namespace tarvelo::print {

// At 300 dpi a millimetre is 300 / 25.4, about 11.8 units. The horizontal resolution scales both
// axes.
FormPainter::FormPainter(QPagedPaintDevice& device)
    : m_device(device)
    , m_painter(&device)
    , m_porMm(device.logicalDpiX() / 25.4)
{
    fonte(9);
}

QRectF FormPainter::area(double x, double y, double largura, double altura) const
{
    return {x * m_porMm, y * m_porMm, largura * m_porMm, altura * m_porMm};
}

void FormPainter::texto(double x, double y, double largura, double altura, const QString& texto,
                        Qt::Alignment alinhamento)
{
    const QRectF r = area(x, y, largura, altura);
    // The metrics are taken for the device, since widths at screen resolution would cut the text
    // in the wrong place.
    m_painter.drawText(
        r, alinhamento | Qt::TextSingleLine,
        QFontMetricsF(m_painter.font(), &m_device).elidedText(texto, Qt::ElideRight, r.width()));
}

void FormPainter::caixa(double x, double y, double largura, double altura)
{
    m_painter.setPen(QPen(Qt::black, 0.25 * m_porMm));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(area(x, y, largura, altura));
}

void FormPainter::linha(double x1, double y1, double x2, double y2, Qt::PenStyle estilo)
{
    m_painter.setPen(QPen(Qt::black, 0.25 * m_porMm, estilo));
    m_painter.drawLine(ponto(x1, y1), ponto(x2, y2));
}

void FormPainter::fonte(double pontos, bool negrito)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    m_painter.setFont(f);
}

bool FormPainter::novaPagina()
{
    return m_device.newPage();
}

} // namespace tarvelo::print
