/*
 * Paints the picture at the size asked for: gradient, water drop, then three centred lines of text
 * placed by a scale of height / 487.
 */
#include "splash_picture.h"

#include "style.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tarvelo::gui {

QPixmap splashPicture(const QSize& size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0, 0, 128));
    sky.setColorAt(1, QColor(30, 120, 200));
    p.fillRect(pixmap.rect(), sky);

    // A drop of water.
    const qreal s = size.height() / 487.0;
    // Two mirrored curves run from the tip to a point 220 * s below it and back. They scale by
    // height only, so a wider picture keeps the drop's shape.
    QPainterPath drop;
    const QPointF tip(size.width() * 0.5, 70 * s);
    drop.moveTo(tip);
    drop.cubicTo(tip + QPointF(90 * s, 120 * s), tip + QPointF(80 * s, 220 * s), tip + QPointF(0, 220 * s));
    drop.cubicTo(tip + QPointF(-80 * s, 220 * s), tip + QPointF(-90 * s, 120 * s), tip);
    p.setBrush(QColor(170, 220, 255));
    p.setPen(Qt::NoPen);
    p.drawPath(drop);

    p.setPen(Qt::white);
    QFont title = titleFont();
    // The lower bound keeps small pictures legible: at height 100, int(48 * s) is 9, so 12 is
    // used.
    title.setPixelSize(qMax(12, int(48 * s)));
    p.setFont(title);
    p.drawText(QRectF(0, 310 * s, size.width(), 60 * s), Qt::AlignCenter, QStringLiteral("TARVELO"));
    QFont subtitle = windowFont();
    subtitle.setPixelSize(qMax(9, int(18 * s)));
    p.setFont(subtitle);
    p.drawText(QRectF(0, 370 * s, size.width(), 30 * s), Qt::AlignCenter,
               QStringLiteral("Sistema de Gestão Operacional"));
    p.drawText(QRectF(0, 420 * s, size.width(), 30 * s), Qt::AlignCenter, kVersaoSistema);
    return pixmap;
}

} // namespace tarvelo::gui
