#include "SeccionTurnos.h"

#include "ArchivoIni.h"
#include "Carpetas.h"
#include "ClavesDeConfiguracion.h"
#include "PanelTurnos.h"
#include "Sarvendos.h"
#include "Textos.h"

#include <QCheckBox>
#include <QFrame>

TSeccionTurnos::TSeccionTurnos(TFormaPrincipal* forma, QWidget* area) : FForma(forma), FArea(area) {
    FMarcoVacio = new QFrame(area);
    FMarcoVacio->setObjectName(QStringLiteral("pTurnos"));
}

QWidget* TSeccionTurnos::Panel() const {
    return FPanelTurnos ? static_cast<QWidget*>(FPanelTurnos) : FMarcoVacio;
}

void TSeccionTurnos::Conectar(TModulo& modulo, TCargarTurno* cargarTurno) {
    if (FPanelTurnos) return;
    FPanelTurnos = new TPanelTurnos(modulo, cargarTurno, FArea);
    FPanelTurnos->setGeometry(FMarcoVacio->geometry());
    FPanelTurnos->setVisible(FMarcoVacio->isVisibleTo(FArea));
    delete FMarcoVacio;
    FMarcoVacio = nullptr;
    QObject::connect(FPanelTurnos, &TPanelTurnos::DiaCambiado, FForma,
                     &TFormaPrincipal::FijarSeleccionActiva);
}

void TSeccionTurnos::ArmarTurnosDelDia() {
    if (FPanelTurnos) FPanelTurnos->ArmarTurnosDelDia();
}

void TSeccionTurnos::MostrarHoy() {
    const QDate hoy = QDate::currentDate();
    if (!FPanelTurnos) {
        FForma->FijarSeleccionActiva(FechaEnLetras(hoy));
        return;
    }
    // Setting the calendar runs the date change only when the date moves.
    if (FPanelTurnos->Fecha() == hoy)
        FPanelTurnos->TurnoActivoChange();
    else
        FPanelTurnos->FijarFecha(hoy);
}

void TSeccionTurnos::LeerPacientesNuevos() {
    if (!FPanelTurnos) return;
    FPanelTurnos->PacientesNuevos->setChecked(TArchivoIni(Carpetas().SistemaIni())
                                                  .LeerBandera(Claves::SeccionTurnos,
                                                               Claves::PacientesNuevos,
                                                               Claves::PacientesNuevosPorDefecto));
}

QString TSeccionTurnos::DiaEnLetras() const {
    return FechaEnLetras(FPanelTurnos ? FPanelTurnos->Fecha() : QDate::currentDate());
}

void TSeccionTurnos::EditarTurno() {
    if (FPanelTurnos) FPanelTurnos->EditarTurno();
}

void TSeccionTurnos::EliminarTurno() {
    if (FPanelTurnos) FPanelTurnos->EliminarTurno();
}
