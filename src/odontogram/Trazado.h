#pragma once
// Drawing by whole pixels for the tooth. Pixel (x, y) is the unit square
// centred on the point (x, y); a figure covers the pixels whose centres it
// contains. QPainter's aliased pens place the spare pixel of odd widths to
// the right and below and leave out some corners of polygon outlines, so the
// tooth sets its pixels itself and they are the same on every platform.
#include <QColor>
#include <QPainterPath>
#include <QPolygon>

class QPainter;

namespace Odontograma {

// One-pixel line from desde up to hasta, hasta itself left out (the next
// segment of a closed line starts there).
void Linea(QPainter& p, QPoint desde, QPoint hasta, const QColor& color);

// Closed or open line through the points, each segment as Linea.
void Polilinea(QPainter& p, const QPolygon& puntos, const QColor& color);

// Filled quadrilateral or any polygon: the inside by the alternate filling
// rule (left and top edges in, right and bottom edges out, as the hit test
// counts them), then the closed outline over it.
void Poligono(QPainter& p, const QPolygon& puntos, const QColor& contorno, const QColor& relleno);

// The pixels within ancho / 2 of the line (round ends and joins), inside
// area.
void TrazoGrueso(QPainter& p, const QPainterPath& linea, qreal ancho, const QColor& color,
                 const QRect& area);

} // namespace Odontograma
