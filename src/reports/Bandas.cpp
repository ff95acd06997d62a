/*
 * Makes report fonts and lets a band build its controls. Each Agregar method creates a control on
 * the heap, fills its fields, moves ownership into the band's vector, and returns a raw pointer
 * for further tweaking. That pointer stays valid as long as the band does, because growing the
 * vector moves the unique_ptrs, not the controls. Control finds a control by name with a linear
 * scan.
 */
#include "Bandas.h"

QFont FuenteDeReporte(qreal puntos, bool negrita, bool cursiva, const QString& familia) {
    QFont f(familia);
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    f.setItalic(cursiva);
    // Pages are measured once and drawn at any zoom and on any device:
    // unhinted outlines keep the text the same width everywhere.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

TEtiqueta* TBanda::AgregarEtiqueta(const QString& nombre, const QRectF& area,
                                   const QString& caption, const QFont& fuente,
                                   Qt::Alignment alineacion) {
    // Heap allocation keeps the control's address stable even when controles_ reallocates.
    auto e = std::make_unique<TEtiqueta>(area);
    e->Nombre = nombre;
    e->Caption = caption;
    e->Fuente = fuente;
    e->Alineacion = alineacion;
    auto* p = e.get();
    controles_.push_back(std::move(e));
    return p;
}

TTextoDeDato* TBanda::AgregarTexto(const QString& campo, const QRectF& area, const QFont& fuente,
                                   Qt::Alignment alineacion) {
    auto t = std::make_unique<TTextoDeDato>(area);
    // The name is set to the field name, so Control(campo) finds a data text by its field.
    t->Nombre = campo;
    t->Campo = campo;
    t->Fuente = fuente;
    t->Alineacion = alineacion;
    auto* p = t.get();
    controles_.push_back(std::move(t));
    return p;
}

TRectangulo* TBanda::AgregarRectangulo(const QRectF& area, const QColor& color) {
    auto r = std::make_unique<TRectangulo>(area);
    r->Color = color;
    auto* p = r.get();
    controles_.push_back(std::move(r));
    return p;
}

TDibujo* TBanda::AgregarDibujo(const QString& nombre, const QRectF& area) {
    auto d = std::make_unique<TDibujo>(area);
    d->Nombre = nombre;
    auto* p = d.get();
    controles_.push_back(std::move(d));
    return p;
}

TLinea* TBanda::AgregarLineaVertical(qreal x, const QColor& color, qreal grosor) {
    // The area's zero height makes the line run the band's full height; only x places it.
    auto l = std::make_unique<TLinea>(QRectF(x, 0, 0, 0));
    l->Color = color;
    l->Grosor = grosor;
    auto* p = l.get();
    controles_.push_back(std::move(l));
    return p;
}

// Returns the first control in insertion order with that name, so a later duplicate name is never
// found.
TControlDeBanda* TBanda::Control(const QString& nombre) const {
    for (const auto& c : controles_)
        if (c->Nombre == nombre) return c.get();
    return nullptr;
}
