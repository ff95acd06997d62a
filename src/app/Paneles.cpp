// The eighteen section panels of the work area. Panels whose section is not
// built yet are plain frames; the eight items without a use in the office
// yet show a raised panel with only their name.
#include "MarcoOdontograma.h"
#include "Sarvendos.h"
#include "SeccionTurnos.h"
#include "TablaDeNavegacion.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const char16_t* const PanelesVacios[] = {
    u"pCtaCtePacientes",       u"pPedidosLaboratorios",
    u"pCtaCteLaboratorios",    u"pLiquidacionesObrasSociales",
    u"pCtaCteObrasSociales",   u"pCtaCteProveedores",
    u"pLiquidacionesTarjetas", u"pCtaCteTarjetas",
};

bool EsVacio(const QString& nombre) {
    for (const char16_t* v : PanelesVacios)
        if (nombre == QString::fromUtf16(v)) return true;
    return false;
}

QFrame* PanelVacio(const QString& nombre, QWidget* padre) {
    auto* p = new QFrame(padre);
    p->setFrameStyle(QFrame::Panel | QFrame::Raised);
    p->setLineWidth(1);
    // The caption is the panel's name without its leading "p".
    auto* caption = new QLabel(nombre.mid(1), p);
    caption->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(p))->addWidget(caption);
    return p;
}
} // namespace

void TFormaPrincipal::CrearPaneles(QWidget* area) {
    turnos_ = new TSeccionTurnos(this, area);
    paneles_.insert(QStringLiteral("pTurnos"), turnos_->Panel());
    for (const TEntradaDeNavegacion& e : TablaDeNavegacion) {
        const QString nombre = QString::fromUtf16(e.Panel);
        if (paneles_.contains(nombre)) continue;
        QFrame* p = EsVacio(nombre) ? PanelVacio(nombre, area) : new QFrame(area);
        p->setObjectName(nombre);
        paneles_.insert(nombre, p);
    }
    auto* marco = new TMarcoOdontograma(paneles_.value(QStringLiteral("pOdontogramaPacientes")));
    marco->move(0, 0);
    for (QWidget* p : std::as_const(paneles_)) {
        p->setGeometry(0, 54, 680, 446);
        p->hide();
    }
}
