/*
 * Previews laid-out pages inside a scroll area. The area holds one child sheet whose size is the
 * page size times Escala(). The sheet paints by asking the current store to draw the shown page at
 * that scale. Mostrar swaps stores: it disconnects and releases the old one, then relays the new
 * one's Progreso as ProgressUpdate. A zoom change resizes the sheet; a page change only repaints
 * it. The store is held through a QPointer, so if it is destroyed elsewhere Almacen() becomes null
 * and the sheet paints blank paper.
 */
#include "ControlVistaPrevia.h"

#include "Paginas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace {
// The sheet: white paper with a thin border, the page drawn on it.
class THoja : public QWidget {
public:
    explicit THoja(TControlVistaPrevia* control) : QWidget(control), control_(control) {
        // paintEvent covers every pixel itself, so Qt need not clear the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        // Painting is clipped to the exposed rectangle, and that rectangle is also passed to the
        // store so it can limit its work to it.
        p.setClipRect(e->rect());
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::darkGray);
        // Shrinking by one pixel keeps the right and bottom border lines inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        if (auto* a = control_->Almacen())
            a->DibujarPagina(p, control_->PageNumber() - 1, QPointF(0, 0), control_->Escala(),
                             e->rect());
    }

private:
    TControlVistaPrevia* control_;
};
} // namespace

TControlVistaPrevia::TControlVistaPrevia(QWidget* padre) : QScrollArea(padre) {
    setObjectName(QStringLiteral("QRPreview1"));
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    hoja_ = new THoja(this);
    setWidget(hoja_);
    setWidgetResizable(false);
    Redimensionar();
}

void TControlVistaPrevia::Mostrar(TAlmacenDePaginas* almacen) {
    // Showing the same store again does nothing, so it is not released while still on screen.
    if (almacen_ == almacen) return;
    if (almacen_) {
        disconnect(almacen_, nullptr, this, nullptr);
        almacen_->Soltar();
    }
    almacen_ = almacen;
    // A new store always opens on its first page.
    pagina_ = 1;
    if (almacen_)
        connect(almacen_, &TAlmacenDePaginas::Progreso, this, &TControlVistaPrevia::ProgressUpdate);
    hoja_->update();
}

int TControlVistaPrevia::PageCount() const {
    return almacen_ ? almacen_->CantidadDePaginas() : 0;
}

void TControlVistaPrevia::SetPageNumber(int n) {
    if (n < 1 || n > PageCount()) return;
    pagina_ = n;
    hoja_->update();
}

qreal TControlVistaPrevia::Escala() const {
    // Pixels per inch divided by 25.4 gives pixels per millimetre, scaled by the zoom percent; for
    // example, 96 dpi at 100% gives about 3.78.
    return logicalDpiX() / 25.4 * zoom_ / 100.0;
}

void TControlVistaPrevia::SetZoom(int z) {
    if (z < 2 || z > 2000) return;
    zoom_ = z;
    Redimensionar();
}

void TControlVistaPrevia::Redimensionar() {
    const qreal e = Escala();
    // Each side is at least 1 pixel, so the sheet never collapses at tiny zooms.
    hoja_->resize(qMax(1, qRound(AnchoDeHoja * e)), qMax(1, qRound(AltoDeHoja * e)));
    hoja_->update();
}

void TControlVistaPrevia::ZoomToFit() {
    const qreal mm = logicalDpiX() / 25.4;
    const QSize v = maximumViewportSize();
    const qreal ancho = v.width() / (AnchoDeHoja * mm), alto = v.height() / (AltoDeHoja * mm);
    // The smaller of the width and height ratios makes the whole page fit, and ×95 leaves a 5%
    // margin. For example, ratios of 1.2 and 0.8 give zoom 76. qBound clamps out-of-range results,
    // which SetZoom would otherwise ignore.
    SetZoom(qBound(2, int(qMin(ancho, alto) * 95), 2000));
}

void TControlVistaPrevia::ZoomToWidth() {
    const qreal mm = logicalDpiX() / 25.4;
    // The width left beside a vertical scroll bar, which the page will need.
    const int ancho = maximumViewportSize().width() - verticalScrollBar()->sizeHint().width();
    // Using 90 of the width ratio leaves a 10% margin at the sides.
    SetZoom(qBound(2, int(ancho / (AnchoDeHoja * mm) * 90), 2000));
}
