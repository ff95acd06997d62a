/*
 * Draws the program's picture on a 64-unit square scaled to any size, and gathers several sizes
 * into one icon.
 */
#include "IconoDelPrograma.h"

#include <QPainter>
#include <QPainterPath>

QPixmap DibujoDelPrograma(int lado) {
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Every coordinate below is on a 64 by 64 grid; for lado 16 the scale is 0.25, so the badge's
    // 62-unit circle spans 15.5 pixels.
    g.scale(lado / 64.0, lado / 64.0);
    // A crown with two cusps on top and two roots below, on a round badge.
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(40, 120, 170));
    g.drawEllipse(QRectF(1, 1, 62, 62));
    QPainterPath muela;
    muela.moveTo(14, 22);
    muela.cubicTo(14, 8, 27, 8, 32, 14);
    muela.cubicTo(37, 8, 50, 8, 50, 22);
    muela.cubicTo(50, 32, 46, 36, 45, 44);
    muela.cubicTo(44, 54, 40, 56, 38, 50);
    muela.cubicTo(36, 42, 34, 38, 32, 38);
    muela.cubicTo(30, 38, 28, 42, 26, 50);
    muela.cubicTo(24, 56, 20, 54, 19, 44);
    muela.cubicTo(18, 36, 14, 32, 14, 22);
    g.setBrush(QColor(250, 250, 245));
    g.setPen(QPen(QColor(20, 60, 90), 2));
    g.drawPath(muela);
    return p;
}

QIcon IconoDelPrograma() {
    QIcon icono;
    // One pixmap per size, so the icon need not scale one picture for small and large uses.
    for (int lado : {16, 32, 48, 64})
        icono.addPixmap(DibujoDelPrograma(lado));
    return icono;
}
