#pragma once
// What a report is made of: bands holding labels, data-bound texts, filled
// rectangles and lines, all placed in millimetres from the band's top left
// corner, which stands at the left margin of the page.
//
// The layout reads these definitions as it goes, so a handler may change a
// label's caption or a band's colour at any time before the band prints.
#include <QColor>
#include <QFont>
#include <QPicture>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TReporte;

enum class TTipoBanda { EncabezadoDePagina, Titulo, Detalle, Resumen, PieDePagina };

// A font given by family, size in points and style, as report definitions
// name them.
QFont FuenteDeReporte(qreal puntos, bool negrita = false, bool cursiva = false,
                      const QString& familia = QStringLiteral("Arial"));

class TControlDeBanda {
public:
    explicit TControlDeBanda(const QRectF& area) : Area(area) {}
    virtual ~TControlDeBanda() = default;
    QString Nombre;
    QRectF Area; // millimetres within the band
};

// Fixed text. With AjusteDeLinea the caption wraps inside the width and the
// band grows to hold every line; without it one line is cut at the area.
class TEtiqueta : public TControlDeBanda {
public:
    using TControlDeBanda::TControlDeBanda;
    QString Caption;
    Qt::Alignment Alineacion = Qt::AlignLeft;
    QFont Fuente = FuenteDeReporte(10);
    bool AjusteDeLinea = false;
};

// The text of one field of the record being printed, cut at its area.
class TTextoDeDato : public TControlDeBanda {
public:
    using TControlDeBanda::TControlDeBanda;
    QString Campo;
    Qt::Alignment Alineacion = Qt::AlignLeft;
    QFont Fuente = FuenteDeReporte(10);
};

class TRectangulo : public TControlDeBanda {
public:
    using TControlDeBanda::TControlDeBanda;
    QColor Color = QColor(192, 192, 192);
};

// A line along the left edge of its area (vertical) or along its top
// (horizontal); a vertical line of height 0 runs the band's full height.
class TLinea : public TControlDeBanda {
public:
    using TControlDeBanda::TControlDeBanda;
    bool Vertical = true;
    QColor Color = Qt::black;
    qreal Grosor = 0.2; // millimetres
};

// A drawing recorded on a QPicture (a widget rendered into it, say),
// scaled into its area with its proportions kept, centred across it and
// standing at its top. Vector strokes: it prints sharp at any resolution.
class TDibujo : public TControlDeBanda {
public:
    using TControlDeBanda::TControlDeBanda;
    QPicture Dibujo;
};

class TBanda {
public:
    explicit TBanda(TTipoBanda tipo) : tipo_(tipo) {}

    TTipoBanda Tipo() const { return tipo_; }

    qreal Alto = 0; // millimetres; a band of height 0 and no controls prints nothing
    QColor Color;   // background; invalid means none
    bool MarcoArriba = false, MarcoAbajo = false;
    qreal GrosorDeMarco = 0.2; // millimetres

    // Runs just before the band prints; for the detail band the record
    // being printed is the report's current one (TReporte::Valor).
    std::function<void(TBanda&)> BeforePrint;

    TEtiqueta* AgregarEtiqueta(const QString& nombre, const QRectF& area, const QString& caption,
                               const QFont& fuente, Qt::Alignment alineacion = Qt::AlignLeft);
    TTextoDeDato* AgregarTexto(const QString& campo, const QRectF& area, const QFont& fuente,
                               Qt::Alignment alineacion = Qt::AlignLeft);
    TRectangulo* AgregarRectangulo(const QRectF& area, const QColor& color);
    TLinea* AgregarLineaVertical(qreal x, const QColor& color, qreal grosor = 0.2);
    TDibujo* AgregarDibujo(const QString& nombre, const QRectF& area);

    const std::vector<std::unique_ptr<TControlDeBanda>>& Controles() const { return controles_; }
    // The control of that name, or null.
    TControlDeBanda* Control(const QString& nombre) const;
    bool Vacia() const { return Alto <= 0 && controles_.empty(); }

private:
    TTipoBanda tipo_;
    std::vector<std::unique_ptr<TControlDeBanda>> controles_;
};
