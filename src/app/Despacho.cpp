// The toolbar and what its four data actions do in each section and item.
#include "BarraDeNavegacion.h"
#include "Sarvendos.h"
#include "SeccionTurnos.h"
#include "UAcercaDe.h"

#include <QToolButton>

namespace {
enum TAccionDeBarra { Agregar, Modificar, Eliminar, Imprimir };

// Section and item as one key; item 0 stands for any item of the section.
int Clave(int seccion, int item) {
    return seccion * 100 + item;
}

struct TBoton {
    QToolButton* TFormaPrincipal::*Miembro;
    const char* Nombre;
    const char* Caption;
    const char* Hint;
    const char* Icono;
    int Izquierda;
};
} // namespace

void TFormaPrincipal::CrearBarraDeHerramientas(QWidget* barra) {
    const TBoton botones[] = {
        {&TFormaPrincipal::sbAgregar, "sbAgregar", "Agregar", "Agregar elemento", "agregar", 5},
        {&TFormaPrincipal::sbModificar, "sbModificar", "Modificar", "Modificar elemento",
         "modificar", 85},
        {&TFormaPrincipal::sbImprimir, "sbImprimir", "Imprimir", "Imprimir elemento", "imprimir",
         165},
        {&TFormaPrincipal::sbEliminar, "sbEliminar", "Eliminar", "Eliminar elemento", "eliminar",
         245},
        {&TFormaPrincipal::sbCerrar, "sbCerrar", "Cerrar", "Cerrar el sistema", "cerrar", 325},
        {&TFormaPrincipal::sbSeteos, "sbSeteos", "Seteos", "Seteos del sistema", "seteos", 625},
        {&TFormaPrincipal::sbAcercaDe, "sbAcercaDe", "Acerca de", "", "acercade", 705},
    };
    for (const TBoton& b : botones) {
        auto* boton = new QToolButton(barra);
        boton->setObjectName(QString::fromLatin1(b.Nombre));
        boton->setText(QString::fromUtf8(b.Caption));
        boton->setToolTip(QString::fromUtf8(b.Hint));
        boton->setIcon(QIcon(QStringLiteral(":/iconos/%1.png").arg(QLatin1String(b.Icono))));
        boton->setIconSize(QSize(32, 32));
        boton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        boton->setAutoRaise(true);
        boton->setFocusPolicy(Qt::NoFocus);
        boton->setGeometry(b.Izquierda, 2, 80, 65);
        this->*b.Miembro = boton;
    }
    connect(sbAgregar, &QToolButton::clicked, this, &TFormaPrincipal::sbAgregarClick);
    connect(sbModificar, &QToolButton::clicked, this, &TFormaPrincipal::sbModificarClick);
    connect(sbImprimir, &QToolButton::clicked, this, &TFormaPrincipal::sbImprimirClick);
    connect(sbEliminar, &QToolButton::clicked, this, &TFormaPrincipal::sbEliminarClick);
    connect(sbCerrar, &QToolButton::clicked, this, &TFormaPrincipal::CerrarSistemaClick);
    connect(sbSeteos, &QToolButton::clicked, this, &TFormaPrincipal::sbSeteosClick);
    connect(sbAcercaDe, &QToolButton::clicked, this, &TFormaPrincipal::sbAcercaDeClick);
}

void TFormaPrincipal::CrearDespacho() {
    // Appointments: add and modify both edit the selected slot; delete edits
    // it with the cancel buttons shown.
    despacho_[Agregar][Clave(1, 0)] = [this] { turnos_->EditarTurno(); };
    despacho_[Modificar][Clave(1, 0)] = [this] { turnos_->EditarTurno(); };
    despacho_[Eliminar][Clave(1, 0)] = [this] { turnos_->EliminarTurno(); };
    // TO DO, each with its section: the appointments report (print, section
    // 1); patients' data, history and images (section 2, items 1, 2, 4);
    // cash movements and the cash report choice (section 3); the four
    // directories' data (sections 4 to 7, item 1). Every other cell, and
    // print in sections 2 and 4 to 7, stays empty for good.
}

void TFormaPrincipal::Despachar(int accion) {
    const int seccion = Outlook1->ActiveTab();
    // Print goes by section alone; the others by section and item, falling
    // back to the section's any-item cell.
    const int item = accion == Imprimir ? 0 : Outlook1->Tag();
    TAccion hacer = despacho_[accion].value(Clave(seccion, item));
    if (!hacer) hacer = despacho_[accion].value(Clave(seccion, 0));
    if (hacer) hacer();
}

void TFormaPrincipal::sbAgregarClick() {
    Despachar(Agregar);
}
void TFormaPrincipal::sbModificarClick() {
    Despachar(Modificar);
}
void TFormaPrincipal::sbEliminarClick() {
    Despachar(Eliminar);
}
void TFormaPrincipal::sbImprimirClick() {
    Despachar(Imprimir);
}

void TFormaPrincipal::CerrarSistemaClick() {
    close();
}

void TFormaPrincipal::sbSeteosClick() {
    // TO DO with the settings dialog: show TSeteos modally.
}

void TFormaPrincipal::sbAcercaDeClick() {
    if (acercaDe_) acercaDe_->exec();
}
