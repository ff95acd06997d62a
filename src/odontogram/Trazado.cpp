/*
 * Sets the tooth's pixels one fillRect at a time: lines step by Bresenham, and polygons and thick
 * strokes are filled row by row from a point test at each pixel's centre, so the result depends
 * only on whole-pixel positions. Poligono fills first and outlines afterwards, so the outline
 * covers the inside's edge pixels.
 */
#include "Trazado.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <cstdlib>

namespace Odontograma {

namespace {

// Fills the pixels of one row of area for which dentro(x, y) holds, one
// rectangle per run.
template <typename Prueba>
void LlenarFilas(QPainter& p, const QRect& area, const QColor& color, Prueba dentro) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int inicio = -1;
        // The loop runs one step past the right edge, so a run that reaches the edge is still
        // closed and painted.
        for (int x = area.left(); x <= area.right() + 1; ++x) {
            const bool si = x <= area.right() && dentro(x, y);
            if (si && inicio < 0)
                inicio = x;
            else if (!si && inicio >= 0) {
                // Example: if pixels 3 to 6 are inside and 7 is outside, the run is painted as a
                // rect at x 3 with width 7 - 3 = 4.
                p.fillRect(QRect(inicio, y, x - inicio, 1), color);
                inicio = -1;
            }
        }
    }
}

} // namespace

void Linea(QPainter& p, QPoint desde, QPoint hasta, const QColor& color) {
    // Bresenham; the tooth's lines are upright, level or at 45 degrees, where
    // it has no choices to make.
    int x = desde.x();
    int y = desde.y();
    const int dx = std::abs(hasta.x() - x);
    const int dy = -std::abs(hasta.y() - y);
    const int sx = x < hasta.x() ? 1 : -1;
    const int sy = y < hasta.y() ? 1 : -1;
    int error = dx + dy;
    // The loop stops on reaching hasta without painting it, so a segment whose two ends are the
    // same point paints nothing.
    while (x != hasta.x() || y != hasta.y()) {
        p.fillRect(QRect(x, y, 1, 1), color);
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void Polilinea(QPainter& p, const QPolygon& puntos, const QColor& color) {
    for (int i = 1; i < puntos.size(); ++i)
        Linea(p, puntos[i - 1], puntos[i], color);
}

void Poligono(QPainter& p, const QPolygon& puntos, const QColor& contorno, const QColor& relleno) {
    LlenarFilas(p, puntos.boundingRect(), relleno, [&](int x, int y) {
        return puntos.containsPoint({x, y}, Qt::OddEvenFill);
    });
    Polilinea(p, puntos, contorno);
    // Polilinea only joins consecutive points, so the segment from the last point back to the
    // first is added here to close the outline.
    if (!puntos.isEmpty()) Linea(p, puntos.last(), puntos.first(), contorno);
}

void TrazoGrueso(QPainter& p, const QPainterPath& linea, qreal ancho, const QColor& color,
                 const QRect& area) {
    QPainterPathStroker trazador;
    trazador.setWidth(ancho);
    trazador.setCapStyle(Qt::RoundCap);
    trazador.setJoinStyle(Qt::RoundJoin);
    const QPainterPath trazo = trazador.createStroke(linea);
    // Every pixel centre in area is tested against the stroke's outline, so area limits both the
    // pixels painted and the work done.
    LlenarFilas(p, area, color, [&](int x, int y) { return trazo.contains(QPointF(x, y)); });
}

} // namespace Odontograma
