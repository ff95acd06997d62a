#pragma once
// One tooth of the chart in the five-face schema: a square cut by its
// diagonals into four trapezoids around a centre square, each face coloured
// by its own state, and an optional mark over the whole tooth.
//
// On Qt the tooth is a child QWidget of its owner rather than a control that
// paints on the owner's surface: it fills no background of its own, so what
// it leaves unpainted shows the owner's colour, and its pixel geometry is the
// same. A press reports the face under it and changes nothing.
#include <QColor>
#include <QPainter>
#include <QPolygon>
#include <QWidget>
#include <array>
#include <functional>

// State of one face.
enum TLadoTipos { ltBuena, ltArreglada, ltTrabajo, ltArregladaTrabajo, ltSellador };

// State of the whole tooth.
enum TEstadoTipos { etEsta, etNoEsta, etCorona, etCoronaNueva, etExtraer };

class TPiezaDental;

// Raised on every press with the tooth and the face pressed: 1 top, 2 right,
// 3 bottom, 4 left, 5 centre, 0 none (an outline, a diagonal, a gap).
using TClickLado = std::function<void(TPiezaDental* Sender, int Lado)>;

class TPiezaDental : public QWidget {
    Q_OBJECT

public:
    explicit TPiezaDental(QWidget* padre = nullptr);

    QColor ColorBuena() const { return colores_[Buena]; }
    QColor ColorArreglada() const { return colores_[Arreglada]; }
    QColor ColorTrabajo() const { return colores_[Trabajo]; }
    QColor ColorBorde() const { return colores_[Borde]; }
    QColor ColorSellador() const { return colores_[Sellador]; }
    void SetColorBuena(const QColor& c) { SetColor(Buena, c); }
    void SetColorArreglada(const QColor& c) { SetColor(Arreglada, c); }
    void SetColorTrabajo(const QColor& c) { SetColor(Trabajo, c); }
    void SetColorBorde(const QColor& c) { SetColor(Borde, c); }
    void SetColorSellador(const QColor& c) { SetColor(Sellador, c); }

    TLadoTipos Lado1() const { return lados_[1].Estado; }
    TLadoTipos Lado2() const { return lados_[2].Estado; }
    TLadoTipos Lado3() const { return lados_[3].Estado; }
    TLadoTipos Lado4() const { return lados_[4].Estado; }
    TLadoTipos Lado5() const { return lados_[5].Estado; }
    void SetLado1(TLadoTipos v) { CambiarLado(1, v); }
    void SetLado2(TLadoTipos v) { CambiarLado(2, v); }
    void SetLado3(TLadoTipos v) { CambiarLado(3, v); }
    void SetLado4(TLadoTipos v) { CambiarLado(4, v); }
    void SetLado5(TLadoTipos v) { CambiarLado(5, v); }

    TEstadoTipos Estado() const { return estado_; }
    // A change of the whole-tooth state always clears the five faces.
    void SetEstado(TEstadoTipos v);

    // Kept for the owner; drawing and the hit test ignore it.
    int Numero() const { return numero_; }
    void SetNumero(int n) { numero_ = n; }

    // Single-cast, like an event property: assigning replaces the handler.
    TClickLado OnClickLado;

    // Corners of face 1 to 5 for a tooth of the given size; the same
    // quadrilaterals are painted and hit-tested.
    static QPolygon Cara(int lado, int ancho, int alto);
    // Face under a point (0 for none), by the alternate filling rule; where
    // faces overlap the later one wins.
    static int LadoEn(const QPoint& punto, int ancho, int alto);
    // The side a tooth given this width settles at: the smallest multiple of
    // 4 not below it.
    static int LadoCuadrado(int ancho);

    // Outline and fill colour of face 1 to 5 as last set by the colour rule.
    QColor ColorContorno(int lado) const { return lados_[lado].Contorno; }
    QColor ColorRelleno(int lado) const { return lados_[lado].Relleno; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

private:
    enum IndiceColor { Buena, Arreglada, Trabajo, Borde, Sellador };
    struct TLado {
        TLadoTipos Estado = ltBuena;
        QColor Contorno;
        QColor Relleno;
    };

    void SetColor(IndiceColor i, const QColor& c);
    // The tooth's strokes, on any painter.
    void Dibujar(QPainter& p);
    void CambiarLado(int lado, TLadoTipos v);
    // The colour rule: derives the face's outline and fill from v, stores v
    // and repaints.
    void SetLado(int lado, TLadoTipos v);

    std::array<QColor, 5> colores_;
    std::array<TLado, 6> lados_; // 1 to 5; 0 unused so that indices match face numbers
    TEstadoTipos estado_ = etEsta;
    int numero_ = 0;
};
