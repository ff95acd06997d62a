// Booking, changing and cancelling the selected slot through the
// appointment dialog, with the record lock between stations.
#include "ErrorDeDatos.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "PanelTurnos.h"
#include "UCargarTurnos.h"

void TPanelTurnos::EditarTurno() {
    TTable* t = modulo_.tTurnos;
    if (!cargarTurno_ || !t->Active() || t->RecordCount() == 0) return;
    const auto texto = [t](const char* campo) {
        return t->FieldByName(QString::fromLatin1(campo))->AsString();
    };
    TBookmark marca = t->GetBookmark();
    const QString paciente1 = texto("Paciente1"), paciente2 = texto("Paciente2");

    ArmarTurnosDelDia();
    try {
        t->GotoBookmark(marca);
    } catch (const EErrorDeDatos&) {
        // Booked elsewhere while the free-slot filter hides booked slots:
        // the slot is gone from the list.
        t->FreeBookmark(marca);
        Mensajes::Informar(
            QStringLiteral("El registro del turno ha sido actualizado por otro usuario"), this);
        return;
    }
    t->FreeBookmark(marca);
    if (texto("Paciente1") != paciente1 || texto("Paciente2") != paciente2)
        Mensajes::Informar(
            QStringLiteral("El registro del turno ha sido actualizado por otro usuario"), this);

    try {
        t->Edit();
        if (cargarTurno_->exec() == QDialog::Accepted)
            t->Post();
        else
            t->Cancel();
    } catch (const EErrorDeDatos&) {
        if (t->State() == TEstado::Edicion) t->Cancel();
        Mensajes::Informar(
            QStringLiteral("El registro del turno esta siendo usado por otro usuario"), this);
    }
}

void TPanelTurnos::EliminarTurno() {
    TTable* t = modulo_.tTurnos;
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
        TModulo::Refrescar(modulo_.tTurnos, cambios);
        TModulo::Refrescar(modulo_.tNotas, cambios);
    } catch (const EErrorDeDatos&) {
        // The database was busy or gone for a moment: what is shown stays
        // as it was, and the next change, or the next day shown, reads it.
    }
}
