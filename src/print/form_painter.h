#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

class QPagedPaintDevice;

namespace tarvelo::print {

// Paints a form laid out in millimetres from the top left of the device's
// printable area, whatever the device's resolution; fonts keep their size in points.
class FormPainter {
public:
    explicit FormPainter(QPagedPaintDevice& device);

    bool ativo() const { return m_painter.isActive(); }
    QPainter& painter() { return m_painter; }
    double unidadesPorMm() const { return m_porMm; }
    QPointF ponto(double x, double y) const { return {x * m_porMm, y * m_porMm}; }
    QRectF area(double x, double y, double largura, double altura) const;

    // Text in a box, on one line, elided when it does not fit.
    void texto(double x, double y, double largura, double altura, const QString& texto,
               Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
    void caixa(double x, double y, double largura, double altura);
    void linha(double x1, double y1, double x2, double y2, Qt::PenStyle estilo = Qt::SolidLine);
    void fonte(double pontos, bool negrito = false);

    bool novaPagina();

private:
    QPagedPaintDevice& m_device;
    QPainter m_painter;
    double m_porMm;
};

} // namespace tarvelo::print
