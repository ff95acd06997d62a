#include "PiezaDental.h"

#include "Redondeo.h"
#include "Trazado.h"

#include <QDataStream>
#include <QHash>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>

using namespace Odontograma;

namespace {

// Left edge and side of the centre square: a quarter and a half of the width,
// exact once the tooth has squared itself.
struct TCentro {
    int o;
    int s;
};

TCentro Centro(int ancho) {
    return {DividirAlPar(ancho, 4), DividirAlPar(ancho, 2)};
}

} // namespace

TPiezaDental::TPiezaDental(QWidget* padre) : QWidget(padre) {
    colores_ = {QColor(255, 255, 255), QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 0, 0),
                QColor(0, 128, 0)};
    for (int i = 1; i <= 5; ++i)
        SetLado(i, ltBuena);
    // The owner places and sizes its teeth; 28 is the size the chart uses.
    resize(28, 28);
}

void TPiezaDental::SetColor(IndiceColor i, const QColor& c) {
    colores_[i] = c;
    for (int lado = 1; lado <= 5; ++lado)
        SetLado(lado, lados_[lado].Estado);
}

void TPiezaDental::CambiarLado(int lado, TLadoTipos v) {
    if (lados_[lado].Estado != v) SetLado(lado, v);
}

void TPiezaDental::SetEstado(TEstadoTipos v) {
    estado_ = v;
    for (int lado = 1; lado <= 5; ++lado)
        SetLado(lado, ltBuena);
}

void TPiezaDental::SetLado(int lado, TLadoTipos v) {
    TLado& l = lados_[lado];
    switch (v) {
    case ltBuena:
        l.Contorno = l.Relleno = colores_[Buena];
        break;
    case ltArreglada:
        l.Contorno = l.Relleno = colores_[Arreglada];
        break;
    case ltTrabajo:
        l.Contorno = l.Relleno = colores_[Trabajo];
        break;
    case ltArregladaTrabajo:
        l.Contorno = colores_[Trabajo];
        l.Relleno = colores_[Arreglada];
        break;
    case ltSellador:
        l.Contorno = l.Relleno = colores_[Sellador];
        break;
    default: // a value outside the enumeration
        l.Contorno = l.Relleno = QColor(255, 255, 255);
        break;
    }
    l.Estado = v;
    // Qt folds the repaints of several changes in one pass of the event loop
    // into one paint; the tooth shows the new state as soon as it is painted.
    update();
}

int TPiezaDental::LadoCuadrado(int ancho) {
    int lado = ancho % 2 != 0 ? ancho + 1 : ancho;
    if (lado % 4 != 0) lado += 2;
    return lado;
}

QPolygon TPiezaDental::Cara(int lado, int W, int H) {
    const auto [o, s] = Centro(W);
    switch (lado) {
    case 1:
        return QPolygon({{2, 1}, {W - 3, 1}, {o + s - 1, o - 1}, {o, o - 1}});
    case 2:
        return QPolygon({{W - 2, 2}, {W - 2, H - 3}, {o + s, o + s - 1}, {o + s, o}});
    case 3:
        return QPolygon({{o, o + s}, {o + s - 1, o + s}, {W - 3, H - 2}, {2, H - 2}});
    case 4:
        return QPolygon({{1, 2}, {o - 1, o}, {o - 1, o + s - 1}, {1, H - 3}});
    case 5:
        return QPolygon(
            {{o + 1, o + 1}, {o + s - 2, o + 1}, {o + s - 2, o + s - 2}, {o + 1, o + s - 2}});
    default:
        return {};
    }
}

int TPiezaDental::LadoEn(const QPoint& punto, int ancho, int alto) {
    int resultado = 0;
    for (int lado = 1; lado <= 5; ++lado)
        if (Cara(lado, ancho, alto).containsPoint(punto, Qt::OddEvenFill)) resultado = lado;
    return resultado;
}

void TPiezaDental::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    // The tooth is always a square whose side is a multiple of 4, so that the
    // centre square and the faces fall on whole pixels; the height follows
    // the width. The second resize lands here again and finds it settled.
    const int lado = LadoCuadrado(width());
    if (width() != lado || height() != lado) resize(lado, lado);
}

// The tooth's pixels are set one run at a time, which costs some
// milliseconds per tooth; a chart repaints 52 of them whenever it is shown.
// On a raster surface (the screen's backing store, an image) a tooth is
// therefore painted once per look (size, colours, states) into an image of
// its own and copied from there: the same pixels, as the image's unpainted
// pixels stay transparent. Other devices (a picture for a printed chart)
// get the strokes themselves, which stay sharp at any scale.
void TPiezaDental::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster) {
        Dibujar(p);
        return;
    }
    const qreal escala = p.device()->devicePixelRatioF();
    QByteArray clave;
    {
        QDataStream d(&clave, QIODevice::WriteOnly);
        d << width() << height() << escala << int(estado_);
        for (const QColor& c : colores_)
            d << c.rgba();
        for (int lado = 1; lado <= 5; ++lado)
            d << int(lados_[lado].Estado) << lados_[lado].Contorno.rgba()
              << lados_[lado].Relleno.rgba();
    }
    static QHash<QByteArray, QImage> dibujos;
    auto it = dibujos.constFind(clave);
    if (it == dibujos.constEnd()) {
        if (dibujos.size() > 1000) dibujos.clear(); // a bound, never reached by a chart's looks
        QImage imagen(QSize(width(), height()) * escala, QImage::Format_ARGB32_Premultiplied);
        imagen.setDevicePixelRatio(escala);
        imagen.fill(Qt::transparent);
        QPainter q(&imagen);
        Dibujar(q);
        q.end();
        it = dibujos.insert(clave, imagen);
    }
    p.drawImage(QPoint(0, 0), *it);
}

void TPiezaDental::Dibujar(QPainter& p) {
    const int W = width();
    const int H = height();
    const auto [o, s] = Centro(W);
    const QColor borde = colores_[Borde];

    Polilinea(p, QPolygon({{0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}, {0, 0}}), borde);
    Polilinea(p, QPolygon({{o, o}, {o + s - 1, o}, {o + s - 1, o + s - 1}, {o, o + s - 1}, {o, o}}),
              borde);
    Linea(p, {0, 0}, {o, o}, borde);
    Linea(p, {W - 1, 0}, {o + s - 1, o}, borde);
    Linea(p, {W - 1, H - 1}, {o + s - 1, o + s - 1}, borde);
    Linea(p, {0, H - 1}, {o, o + s - 1}, borde);

    for (int lado = 1; lado <= 5; ++lado)
        Poligono(p, Cara(lado, W, H), lados_[lado].Contorno, lados_[lado].Relleno);

    // The marks: a three-pixel pen with round ends, clipped to the tooth.
    QPainterPath marca;
    QColor color = colores_[Arreglada];
    switch (estado_) {
    case etNoEsta:
        marca.moveTo(0, 0);
        marca.lineTo(W, H);
        marca.moveTo(W, 0);
        marca.lineTo(0, H);
        break;
    case etCoronaNueva:
        color = colores_[Trabajo];
        [[fallthrough]];
    case etCorona:
        // The box (0,0)-(W,H) leaves out its right and bottom edges, so its
        // pixels run from 0 to W - 1 and the ellipse passes through the
        // centres of the outermost ones.
        marca.addEllipse(QRectF(0, 0, W - 1, H - 1));
        break;
    case etExtraer:
        marca.moveTo(o + 4, 0);
        marca.lineTo(o + 4, H);
        marca.moveTo(s + o - 4, 0);
        marca.lineTo(s + o - 4, H);
        break;
    case etEsta:
    default:
        break;
    }
    if (!marca.isEmpty()) TrazoGrueso(p, marca, 3, color, rect());
}

void TPiezaDental::mousePressEvent(QMouseEvent* evento) {
    // Any button; the tooth only reports, it changes nothing of its own.
    const int lado = LadoEn(evento->position().toPoint(), width(), height());
    evento->accept();
    if (OnClickLado) OnClickLado(this, lado);
}
