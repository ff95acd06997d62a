/*
 * Stands between the main window and the appointment panel. Until Conectar, Panel returns an empty
 * frame named pTurnos that the window places, shows and hides. Conectar swaps the real panel in,
 * copies the frame's place and visibility, deletes the frame, and sends the panel's day changes to
 * the window's selection line. Every other routine forwards to the panel once it exists; before
 * that, each does nothing, except that MostrarHoy and DiaEnLetras still produce today's heading.
 */
#include "SeccionTurnos.h"

#include "ArchivoIni.h"
#include "Carpetas.h"
#include "ClavesDeConfiguracion.h"
#include "PanelTurnos.h"
#include "Sarvendos.h"
#include "Textos.h"

#include <QCheckBox>
#include <QFrame>

// The frame takes the panel's objectName so the window can find and place the section by name
// before the real panel exists.
TSeccionTurnos::TSeccionTurnos(TFormaPrincipal* forma, QWidget* area) : forma_(forma), area_(area) {
    marcoVacio_ = new QFrame(area);
    marcoVacio_->setObjectName(QStringLiteral("pTurnos"));
}

QWidget* TSeccionTurnos::Panel() const {
    return panelTurnos_ ? static_cast<QWidget*>(panelTurnos_) : marcoVacio_;
}

void TSeccionTurnos::Conectar(TModulo& modulo, TCargarTurno* cargarTurno) {
    // A second call keeps the first panel; the frame was already deleted by the first.
    if (panelTurnos_) return;
    panelTurnos_ = new TPanelTurnos(modulo, cargarTurno, area_);
    panelTurnos_->setGeometry(marcoVacio_->geometry());
    // isVisibleTo(area_) keeps the frame's shown or hidden state even while the window itself is
    // hidden, so the swap is not seen.
    panelTurnos_->setVisible(marcoVacio_->isVisibleTo(area_));
    delete marcoVacio_;
    marcoVacio_ = nullptr;
    QObject::connect(panelTurnos_, &TPanelTurnos::DiaCambiado, forma_,
                     &TFormaPrincipal::FijarSeleccionActiva);
}

void TSeccionTurnos::ArmarTurnosDelDia() {
    if (panelTurnos_) panelTurnos_->ArmarTurnosDelDia();
}

void TSeccionTurnos::MostrarHoy() {
    const QDate hoy = QDate::currentDate();
    // Without the panel there is no calendar, so the selection line gets today's date in words
    // directly.
    if (!panelTurnos_) {
        forma_->FijarSeleccionActiva(FechaEnLetras(hoy));
        return;
    }
    // Setting the calendar runs the date change only when the date moves.
    if (panelTurnos_->Fecha() == hoy)
        panelTurnos_->TurnoActivoChange();
    else
        panelTurnos_->FijarFecha(hoy);
}

void TSeccionTurnos::LeerPacientesNuevos() {
    if (!panelTurnos_) return;
    panelTurnos_->PacientesNuevos->setChecked(TArchivoIni(Carpetas().SistemaIni())
                                                  .LeerBandera(Claves::SeccionTurnos,
                                                               Claves::PacientesNuevos,
                                                               Claves::PacientesNuevosPorDefecto));
}

// Before Conectar this gives the same text MostrarHoy writes.
QString TSeccionTurnos::DiaEnLetras() const {
    return FechaEnLetras(panelTurnos_ ? panelTurnos_->Fecha() : QDate::currentDate());
}

void TSeccionTurnos::EditarTurno() {
    if (panelTurnos_) panelTurnos_->EditarTurno();
}

void TSeccionTurnos::EliminarTurno() {
    if (panelTurnos_) panelTurnos_->EliminarTurno();
}
