// Booking, changing and cancelling the selected slot through the
// appointment dialog, with the record lock between stations.
#include "DatosTurnos.h"
#include "ErrorDeDatos.h"
#include "Mensajes.h"
#include "PanelTurnos.h"
#include "UCargarTurnos.h"

void TPanelTurnos::EditarTurno() {
    TTable* t = datos_.tTurnos;
    if (!cargarTurno_ || !t->Active() || t->RecordCount() == 0) return;
    const auto vuelta = datos_.VolverAlTurno([this] { ArmarTurnosDelDia(); });
    if (vuelta != TDatosTurnos::TVuelta::Igual)
        Mensajes::Informar(
            QStringLiteral("El registro del turno ha sido actualizado por otro usuario"), this);
    if (vuelta == TDatosTurnos::TVuelta::Perdido) return;
    if (!datos_.TomarTurno() || !datos_.TerminarTurno(cargarTurno_->exec() == QDialog::Accepted))
        Mensajes::Informar(
            QStringLiteral("El registro del turno esta siendo usado por otro usuario"), this);
}

void TPanelTurnos::EliminarTurno() {
    TTable* t = datos_.tTurnos;
    if (!cargarTurno_ || !t->Active() || t->RecordCount() == 0) return;
    if (t->FieldByName(QStringLiteral("Paciente1"))->AsString().trimmed().isEmpty() &&
        t->FieldByName(QStringLiteral("Paciente2"))->AsString().trimmed().isEmpty()) {
        Mensajes::Informar(QStringLiteral("El Turno y el Sobreturno se encuentran vacios"), this);
        return;
    }
    cargarTurno_->MostrarAnular(true);
    try {
        EditarTurno();
    } catch (...) {
        // An error of the re-read goes on to the general handler; the next
        // edit must not find the cancel buttons still shown.
        cargarTurno_->MostrarAnular(false);
        throw;
    }
    cargarTurno_->MostrarAnular(false);
}

void TPanelTurnos::CambiosDeOtraEstacion(const TCambios& cambios) {
    try {
        datos_.CambiosDeOtraEstacion(cambios);
    } catch (const EErrorDeDatos&) {
        // The database was busy or gone for a moment: what is shown stays
        // as it was, and the next change, or the next day shown, reads it.
    }
}
