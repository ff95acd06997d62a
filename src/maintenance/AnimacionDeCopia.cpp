/*
 * Draws a looping backup animation and measures how often the copy lets the window paint. Iniciar
 * resets the counters, starts the clock and paints frame 0 at once. The copy then calls Avanzar
 * whenever it yields; Avanzar records the longest gap between such calls and repaints only when
 * the elapsed time reaches a new frame. Detener hides the widget and makes Avanzar do nothing.
 */
#include "AnimacionDeCopia.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

TAnimacionDeCopia::TAnimacionDeCopia(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("Animar"));
    setFixedSize(272, 60);
}

void TAnimacionDeCopia::Iniciar() {
    activa_ = true;
    cuadro_ = 0;
    pinturas_ = 0;
    mayorEspera_ = 0;
    ultimaOcasion_ = 0;
    reloj_.start();
    show();
    // repaint() rather than update(), so frame 0 is drawn now even while the copy keeps the event
    // loop busy.
    repaint();
}

void TAnimacionDeCopia::Detener() {
    activa_ = false;
    hide();
}

void TAnimacionDeCopia::Avanzar() {
    if (!activa_) return;
    const qint64 ahora = reloj_.elapsed();
    mayorEspera_ = std::max(mayorEspera_, ahora - ultimaOcasion_);
    ultimaOcasion_ = ahora;
    // The frame comes from the elapsed time, not from a count of calls. For example, at 1800 ms:
    // 1800 / 50 = 36, and 36 % 35 = 1, so frame 1 is shown.
    const int cuadro = static_cast<int>((reloj_.elapsed() / MsPorCuadro) % Cuadros);
    if (cuadro == cuadro_) return;
    cuadro_ = cuadro;
    repaint();
}

namespace {
void Carpeta(QPainter& p, const QRectF& r) {
    QPainterPath camino;
    camino.moveTo(r.left(), r.top() + 6);
    camino.lineTo(r.left() + r.width() * 0.4, r.top() + 6);
    camino.lineTo(r.left() + r.width() * 0.4 + 5, r.top());
    camino.lineTo(r.right(), r.top());
    camino.lineTo(r.right(), r.bottom());
    camino.lineTo(r.left(), r.bottom());
    camino.closeSubpath();
    p.setPen(QColor(150, 120, 30));
    p.setBrush(QColor(240, 200, 80));
    p.drawPath(camino);
}
} // namespace

void TAnimacionDeCopia::paintEvent(QPaintEvent*) {
    if (activa_) ++pinturas_;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF origen(8, 22, 44, 32);
    const QRectF destino(width() - 52, 22, 44, 32);
    Carpeta(p, origen);
    Carpeta(p, destino);
    // The sheet rises out of the left folder and drops into the right one
    // along an arc, turning a little on the way.
    const double t = static_cast<double>(cuadro_) / (Cuadros - 1);
    const double x = origen.center().x() + t * (destino.center().x() - origen.center().x());
    // 4t(1 - t) is 0 at both ends and 1 at t = 0.5, so the sheet starts and ends at y = 34 and
    // peaks at y = 4.
    const double y = 34 - 30 * 4 * t * (1 - t);
    p.save();
    p.translate(x, y);
    p.rotate(-20 + 40 * t);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(-8, -10, 16, 20));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(-5, -5 + 5 * i), QPointF(5, -5 + 5 * i));
    p.restore();
}
