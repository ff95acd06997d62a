#include "Paginas.h"

#include "Diagramador.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {
// One slice of a preview's layout: short enough that paging, zooming and
// the main window stay responsive while a long report is laid out.
constexpr int MilisegundosPorRebanada = 6;
} // namespace

TAlmacenDePaginas::TAlmacenDePaginas(QObject* padre) : QObject(padre) {
    reloj_.setInterval(0);
    connect(&reloj_, &QTimer::timeout, this, &TAlmacenDePaginas::Rebanada);
}

TAlmacenDePaginas::~TAlmacenDePaginas() = default;

void TAlmacenDePaginas::AgregarPagina(TPagina pagina) {
    paginas_.append(std::move(pagina));
}

void TAlmacenDePaginas::Diagramar(std::unique_ptr<TDiagramador> diagramador) {
    diagramador_ = std::move(diagramador);
    completo_ = false;
    reloj_.start();
}

void TAlmacenDePaginas::Rebanada() {
    if (!diagramador_) {
        reloj_.stop();
        return;
    }
    const int antes = CantidadDePaginas();
    // The first slice ends with the first page, so that it shows at once.
    const bool fin =
        diagramador_->Avanzar(*this, QDeadlineTimer(MilisegundosPorRebanada), antes == 0);
    if (fin) {
        reloj_.stop();
        diagramador_.reset();
        completo_ = true;
    }
    if (CantidadDePaginas() != antes || fin) Q_EMIT Progreso();
    if (fin) Q_EMIT Terminado();
}

void TAlmacenDePaginas::Completar() {
    if (!diagramador_) return;
    reloj_.stop();
    diagramador_->Avanzar(*this, QDeadlineTimer::Forever);
    diagramador_.reset();
    completo_ = true;
    Q_EMIT Progreso();
    Q_EMIT Terminado();
}

void TAlmacenDePaginas::Detener() {
    reloj_.stop();
    diagramador_.reset();
}

void TAlmacenDePaginas::Vaciar() {
    Detener();
    paginas_.clear();
    paginas_.squeeze();
}

void TAlmacenDePaginas::Soltar() {
    Detener();
    Q_EMIT Soltado();
}

void TAlmacenDePaginas::DibujarPagina(QPainter& p, int indice, QPointF origen, qreal escala,
                                      const QRectF& visible) const {
    if (indice < 0 || indice >= paginas_.size()) return;
    const qreal dpi = p.device() ? p.device()->logicalDpiY() : 96.0;
    auto aDispositivo = [&](const QRectF& mm) {
        return QRectF(origen.x() + mm.left() * escala, origen.y() + mm.top() * escala,
                      mm.width() * escala, mm.height() * escala);
    };
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Fonts and pens change seldom along a page: set them only when they do,
    // since a font set anew is resolved again even when it is the same.
    QFont fuenteFijada, fuenteDeTrazo;
    bool conFuente = false;
    // Fills first: a band's background never covers the end of the line
    // that the band above drew where the two meet.
    const auto& trazos = paginas_[indice].Trazos;
    for (int pasada = 0; pasada < 2; ++pasada)
        for (const TTrazo& t : trazos) {
            if ((t.Tipo == TTrazo::Relleno) != (pasada == 0)) continue;
            // At a large zoom most of the page is out of sight.
            if (!visible.isNull() &&
                !aDispositivo(t.Area).adjusted(-2, -2, 2, 2).intersects(visible))
                continue;
            switch (t.Tipo) {
            case TTrazo::Relleno:
                p.setRenderHint(QPainter::Antialiasing, false);
                p.fillRect(aDispositivo(t.Area), t.Color);
                break;
            case TTrazo::Linea: {
                QPen pluma(t.Color);
                pluma.setWidthF(qMax<qreal>(1.0, t.Grosor * escala));
                pluma.setCapStyle(Qt::FlatCap);
                p.setPen(pluma);
                p.setRenderHint(QPainter::Antialiasing, true);
                const QRectF r = aDispositivo(t.Area);
                p.drawLine(r.topLeft(), r.bottomRight());
                break;
            }
            case TTrazo::Dibujo: {
                const QRectF r = aDispositivo(t.Area);
                const QRectF b = t.Figura.boundingRect();
                if (b.isEmpty()) break;
                const qreal ajuste = qMin(r.width() / b.width(), r.height() / b.height());
                p.save();
                p.translate(r.left() + (r.width() - b.width() * ajuste) / 2, r.top());
                // A picture played on a device of another resolution is
                // scaled by their ratio on top of the painter's transform:
                // undone here, so that only the fit to the area counts.
                p.scale(ajuste * t.Figura.logicalDpiX() / p.device()->logicalDpiX(),
                        ajuste * t.Figura.logicalDpiY() / p.device()->logicalDpiY());
                p.translate(-b.topLeft());
                p.setRenderHint(QPainter::Antialiasing, false);
                p.drawPicture(0, 0, t.Figura);
                p.restore();
                conFuente = false; // the drawing set fonts of its own
                break;
            }
            case TTrazo::Letras: {
                if (!conFuente || !(t.Fuente == fuenteDeTrazo)) {
                    // The size in points on this device that gives the text its
                    // height in millimetres at this scale.
                    fuenteDeTrazo = t.Fuente;
                    fuenteFijada = t.Fuente;
                    fuenteFijada.setPointSizeF(t.Fuente.pointSizeF() * 25.4 * escala / dpi);
                    p.setFont(fuenteFijada);
                    conFuente = true;
                }
                p.setPen(t.Color);
                p.drawText(aDispositivo(t.Area), t.Banderas, t.Texto);
                break;
            }
            }
        }
    p.restore();
}

bool TAlmacenDePaginas::Imprimir(QPagedPaintDevice& dispositivo, int desde, int hasta,
                                 int copias) const {
    desde = qMax(desde, 1);
    hasta = qMin(hasta, CantidadDePaginas());
    if (desde > hasta) return false;
    QPainter p;
    if (!p.begin(&dispositivo)) return false;
    const qreal escala = dispositivo.logicalDpiX() / 25.4;
    bool primera = true;
    for (int c = 0; c < copias; ++c) {
        for (int n = desde; n <= hasta; ++n) {
            if (!primera) dispositivo.newPage();
            primera = false;
            DibujarPagina(p, n - 1, QPointF(0, 0), escala);
        }
    }
    return p.end();
}

bool TAlmacenDePaginas::GuardarComoPdf(const QString& archivo, const QString& titulo) {
    Completar();
    QPdfWriter pdf(archivo);
    pdf.setTitle(titulo);
    pdf.setCreator(QStringLiteral("Sarvendos"));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    return Imprimir(pdf, 1, CantidadDePaginas());
}
