/*
 * Builds a section from its description: one hidden frame per panel name, shared by every item
 * naming it, and, when a source is given, a selection line that follows its current record.
 */
#include "SeccionProvisional.h"

#include "DataSet.h"
#include "DataSource.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QFrame* NuevoPanel(const TDatosDeSeccion::TItemDeDatos& item, QWidget* area) {
    auto* p = new QFrame(area);
    p->setObjectName(item.Panel);
    if (item.Vacio) {
        p->setFrameStyle(QFrame::Panel | QFrame::Raised);
        p->setLineWidth(1);
        // The caption is the panel's name without its leading "p".
        auto* caption = new QLabel(item.Panel.mid(1), p);
        caption->setAlignment(Qt::AlignCenter);
        (new QVBoxLayout(p))->addWidget(caption);
    }
    p->hide();
    return p;
}
} // namespace

TSeccionProvisional::TSeccionProvisional(TDatosDeSeccion datos, QWidget* area, QObject* padre)
    : TSeccion(padre), datos_(std::move(datos)) {
    for (const TDatosDeSeccion::TItemDeDatos& i : std::as_const(datos_.Items)) {
        QWidget* panel = nullptr;
        // Only panels made by this section are searched, so two sections naming the same panel get
        // a frame each.
        for (const QPointer<QWidget>& p : std::as_const(paneles_))
            if (p->objectName() == i.Panel) panel = p;
        if (!panel) {
            panel = NuevoPanel(i, area);
            paneles_.append(panel);
        }
        items_.append({i.Caption, i.Icono, panel});
    }
    // Any data change, a move or an edit, sends the name again.
    if (datos_.Fuente)
        connect(datos_.Fuente, &TDataSource::DataChange, this,
                [this](TField*) { Q_EMIT SeleccionCambiada(NombreActual()); });
}

TSeccionProvisional::~TSeccionProvisional() {
    // A panel the area already deleted reads as null, and deleting null does nothing.
    for (const QPointer<QWidget>& p : std::as_const(paneles_))
        delete p.data();
}

void TSeccionProvisional::Entrar() {
    if (datos_.Fuente) Q_EMIT SeleccionCambiada(NombreActual());
}

QString TSeccionProvisional::NombreActual() const {
    TDataSet* ds = datos_.Fuente ? datos_.Fuente->DataSet() : nullptr;
    if (!ds || !ds->Active() || ds->IsEmpty()) return QStringLiteral(" ");
    return QStringLiteral(" ") + ds->FieldByName(datos_.Campo)->AsString();
}
