/*
 * Paints a black rectangle, either hollow as a one-pixel outline or filled solid, on a widget that
 * lets every mouse press pass through to what lies beneath.
 */
#include "FiguraRectangulo.h"

#include <QPainter>

TFiguraRectangulo::TFiguraRectangulo(bool hueca, QWidget* padre) : QWidget(padre), hueca_(hueca) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TFiguraRectangulo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (hueca_) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, width() - 1, height() - 1);
    } else {
        p.fillRect(rect(), Qt::black);
    }
}
