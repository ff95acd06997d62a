/*
 * Lays out one run of a report as pages of strokes measured in millimetres. Avanzar is a resumable
 * state machine running Empezar, then Detalle, then Resumen, then Fin. Each call picks up where
 * the last one stopped, and it stops on a deadline or once a new page has been stored. Fijar
 * points the report at the current row set, row and page number, so BeforePrint handlers and Valor
 * can read them. Avanzar clears that pointer on return, so nothing reads the row set between
 * steps. Pages open with the page header (plus the title on page 1) and close with the footer
 * pinned to the bottom margin.
 */
#include "Diagramador.h"

#include <QFontMetricsF>
#include <QImage>

namespace {
// Text is measured on a 1200 dpi image, fine enough that the heights hold
// on screen, in PDF files and on paper alike.
constexpr qreal PuntosPorPulgada = 1200.0;

qreal AltoDeTexto(const QFont& fuente, qreal anchoMm, const QString& texto, int banderas) {
    // The image is built once and reused. Only its resolution matters to QFontMetricsF, so 1×1
    // pixel is enough; 1200 dpi is about 47244 dots per metre.
    static QImage medidor = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int ppm = qRound(PuntosPorPulgada / 0.0254);
        i.setDotsPerMeterX(ppm);
        i.setDotsPerMeterY(ppm);
        return i;
    }();
    // At 1200 dpi one millimetre is 1200 / 25.4 ≈ 47.24 pixels.
    const qreal pxPorMm = PuntosPorPulgada / 25.4;
    const QFontMetricsF fm(fuente, &medidor);
    // A 1e7-pixel height is effectively unbounded, so the rectangle holds every wrapped line.
    // Empty text is measured as a space, so it still yields one line's height.
    const QRectF r = fm.boundingRect(QRectF(0, 0, anchoMm * pxPorMm, 1e7), banderas,
                                     texto.isEmpty() ? QStringLiteral(" ") : texto);
    // The pixel height is converted back to millimetres.
    return r.height() / pxPorMm;
}

int Banderas(Qt::Alignment a, bool ajuste) {
    return int(a) | (ajuste ? int(Qt::TextWordWrap) : 0);
}
} // namespace

TDiagramador::TDiagramador(TReporte& reporte, TFilasDeReporte filas)
    : reporte_(reporte), filas_(std::move(filas)) {}

void TDiagramador::Fijar(int fila) {
    reporte_.filas_ = &filas_;
    reporte_.fila_ = fila;
    reporte_.numeroDePagina_ = paginas_;
}

qreal TDiagramador::AltoDe(const TBanda& b) const {
    qreal alto = b.Alto;
    for (const auto& c : b.Controles()) {
        auto* e = dynamic_cast<const TEtiqueta*>(c.get());
        if (!e || !e->AjusteDeLinea) continue;
        const qreal texto =
            AltoDeTexto(e->Fuente, e->Area.width(), e->Caption, Banderas(e->Alineacion, true));
        // The band reaches the label's top plus the taller of its area and its measured text. For
        // example, Alto 10, top 2, area height 5 and text height 12 give max(10, 2 + 12) = 14.
        alto = qMax(alto, e->Area.top() + qMax(e->Area.height(), texto));
    }
    return alto;
}

void TDiagramador::Imprimir(const TBanda& b, qreal y, qreal alto) {
    // An empty band adds no strokes, not even its background or frames.
    if (b.Vacia()) return;
    const qreal x = MargenDeReporte;
    auto linea = [&](QPointF a, QPointF z, const QColor& color, qreal grosor) {
        TTrazo t;
        t.Tipo = TTrazo::Linea;
        t.Area = QRectF(a, z);
        t.Color = color;
        t.Grosor = grosor;
        pagina_.Trazos.append(t);
    };
    if (b.Color.isValid()) {
        TTrazo t;
        t.Tipo = TTrazo::Relleno;
        // The background spans the full usable width and the band's computed height, not only its
        // declared Alto.
        t.Area = QRectF(x, y, AnchoUtil, alto);
        t.Color = b.Color;
        pagina_.Trazos.append(t);
    }
    for (const auto& c : b.Controles()) {
        // The control's band-relative area is moved to page coordinates.
        const QRectF area = c->Area.translated(x, y);
        if (auto* r = dynamic_cast<const TRectangulo*>(c.get())) {
            TTrazo t;
            t.Tipo = TTrazo::Relleno;
            t.Area = area;
            t.Color = r->Color;
            pagina_.Trazos.append(t);
        } else if (auto* l = dynamic_cast<const TLinea*>(c.get())) {
            if (l->Vertical) {
                // A vertical line with a zero-height area runs to the band's bottom, which may
                // have grown through wrapping.
                const qreal fin = c->Area.height() > 0 ? area.bottom() : y + alto;
                linea(area.topLeft(), QPointF(area.left(), fin), l->Color, l->Grosor);
            } else {
                linea(area.topLeft(), area.topRight(), l->Color, l->Grosor);
            }
        } else if (auto* e = dynamic_cast<const TEtiqueta*>(c.get())) {
            TTrazo t;
            t.Texto = e->Caption;
            t.Fuente = e->Fuente;
            t.Banderas = Banderas(e->Alineacion, e->AjusteDeLinea);
            t.Area = area;
            // A wrapping label's area is stretched to the band's bottom, so all its measured lines
            // fit when drawn.
            if (e->AjusteDeLinea) t.Area.setHeight(qMax(area.height(), alto - c->Area.top()));
            t.Color = Qt::black;
            pagina_.Trazos.append(t);
        } else if (auto* f = dynamic_cast<const TDibujo*>(c.get())) {
            TTrazo t;
            t.Tipo = TTrazo::Dibujo;
            t.Area = area;
            t.Figura = f->Dibujo;
            pagina_.Trazos.append(t);
        } else if (auto* d = dynamic_cast<const TTextoDeDato*>(c.get())) {
            TTrazo t;
            // The value comes from the row Fijar made current, so Fijar must run before Imprimir.
            t.Texto = reporte_.Valor(d->Campo);
            t.Fuente = d->Fuente;
            t.Banderas = Banderas(d->Alineacion, false);
            t.Area = area;
            t.Color = Qt::black;
            pagina_.Trazos.append(t);
        }
    }
    // The frame lines are appended after the controls, and the bottom one sits at the computed
    // height.
    if (b.MarcoArriba) linea(QPointF(x, y), QPointF(x + AnchoUtil, y), Qt::black, b.GrosorDeMarco);
    if (b.MarcoAbajo)
        linea(QPointF(x, y + alto), QPointF(x + AnchoUtil, y + alto), Qt::black, b.GrosorDeMarco);
}

void TDiagramador::AbrirPagina() {
    ++paginas_;
    // The new page starts with no detail or summary band, so its first such band is always placed,
    // however tall.
    pagina_ = TPagina{};
    conBandas_ = false;
    // Header handlers see the next row to print and the new page's number; paginas_ has just been
    // raised, so the number counts from 1.
    Fijar(siguiente_);
    if (reporte_.OnStartPage) reporte_.OnStartPage(reporte_);
    y_ = MargenDeReporte;
    auto banda = [&](TBanda& b) {
        if (b.Vacia()) return;
        if (b.BeforePrint) b.BeforePrint(b);
        const qreal alto = AltoDe(b);
        Imprimir(b, y_, alto);
        y_ += alto;
    };
    banda(reporte_.EncabezadoDePagina);
    if (paginas_ == 1) banda(reporte_.BandaTitulo);
    // The lowest point a band may reach is the sheet height minus the bottom margin and the
    // footer's height.
    tope_ = AltoDeHoja - MargenDeReporte - AltoDe(reporte_.PieDePagina);
}

void TDiagramador::CerrarPagina(TAlmacenDePaginas& destino) {
    TBanda& pie = reporte_.PieDePagina;
    if (!pie.Vacia()) {
        if (pie.BeforePrint) pie.BeforePrint(pie);
        const qreal alto = AltoDe(pie);
        // The footer is placed so that its bottom lies on the bottom margin.
        Imprimir(pie, AltoDeHoja - MargenDeReporte - alto, alto);
    }
    destino.AgregarPagina(std::move(pagina_));
    // The moved-from page is reset so the next page starts empty.
    pagina_ = TPagina{};
}

bool TDiagramador::Ubicar(qreal alto, TAlmacenDePaginas& destino) {
    // A band taller than the whole free height prints on a page of its own
    // rather than breaking pages for ever.
    if (y_ + alto <= tope_ + 1e-6 || !conBandas_) return false;
    CerrarPagina(destino);
    AbrirPagina();
    return true;
}

bool TDiagramador::Avanzar(TAlmacenDePaginas& destino, QDeadlineTimer limite, bool hastaUnaPagina) {
    const int alEmpezar = destino.CantidadDePaginas();
    // The stop test: with hastaUnaPagina, a page stored since this call began; otherwise, the
    // deadline has passed.
    auto alto = [&] {
        return hastaUnaPagina ? destino.CantidadDePaginas() > alEmpezar : limite.hasExpired();
    };
    while (fase_ != TFase::Fin) {
        switch (fase_) {
        case TFase::Empezar:
            AbrirPagina();
            fase_ = TFase::Detalle;
            break;
        case TFase::Detalle: {
            // Without data the detail band prints once.
            const int total = filas_.ConDatos ? int(filas_.Filas.size()) : 1;
            if (siguiente_ >= total) {
                fase_ = TFase::Resumen;
                break;
            }
            TBanda& d = reporte_.Detalle;
            // The row is set before BeforePrint and the height is measured after it, so caption
            // changes made by the handler count toward the band's height.
            Fijar(siguiente_);
            if (d.BeforePrint) d.BeforePrint(d);
            const qreal h = AltoDe(d);
            // If a page breaks here, AbrirPagina calls Fijar(siguiente_) again, so the detail
            // still prints the same row.
            Ubicar(h, destino);
            Imprimir(d, y_, h);
            y_ += h;
            conBandas_ = true;
            ++siguiente_;
            break;
        }
        case TFase::Resumen: {
            TBanda& r = reporte_.Resumen;
            // The summary runs with no current row.
            Fijar(-1);
            if (!r.Vacia()) {
                if (r.BeforePrint) r.BeforePrint(r);
                Ubicar(AltoDe(r), destino);
                const qreal h = AltoDe(r);
                Imprimir(r, y_, h);
                y_ += h;
            }
            // The summary's page is closed as the last one, with its footer.
            CerrarPagina(destino);
            fase_ = TFase::Fin;
            break;
        }
        case TFase::Fin:
            break;
        }
        // The test comes after each step, so every call makes at least one step of progress.
        if (alto()) break;
    }
    // The row pointer is cleared so nothing outside a step reads the copied rows.
    reporte_.filas_ = nullptr;
    reporte_.fila_ = -1;
    return fase_ == TFase::Fin;
}
