// The day's free-text note: one row per date, locked while the user is in it.
#include "DatosTurnos.h"
#include "ErrorDeDatos.h"
#include "MemoDeDatos.h"
#include "Mensajes.h"
#include "PanelTurnos.h"

#include <QTabWidget>

void TPanelTurnos::CrearNotaDelDia() {
    datos_.CrearNotaDelDia(Fecha());
}

void TPanelTurnos::NotasDelDiaEnter() {
    TTable* n = datos_.tNotas;
    if (enNotas_ || n->State() == TEstado::Edicion) return;
    try {
        n->Refresh(); // another station's last saved note
        n->Edit();
        notaRechazada_ = false;
    } catch (const EErrorDeDatos&) {
        // Out of the memo before the box shows, so that the focus coming
        // back after it does not try again.
        enNotas_ = true;
        notaRechazada_ = true;
        PaginasTurnos->setFocus();
        Mensajes::Informar(
            QStringLiteral("La registro de la nota esta siendo usada por otro usuario"), this);
        enNotas_ = false;
    }
}

void TPanelTurnos::NotasDelDiaExit() {
    if (enNotas_) return;
    TTable* n = datos_.tNotas;
    if (n->State() != TEstado::Edicion) return;
    try {
        n->Post();
    } catch (const EErrorDeDatos&) {
        enNotas_ = true;
        PaginasTurnos->setFocus();
        Mensajes::Informar(QStringLiteral("Se ha producido un error al intentar grabar la nota"),
                           this);
        // Kept in edit, the row would fail again at every later move (each
        // change of date tries to post it first). What was typed cannot be
        // written; the note goes back to what was stored.
        try {
            n->Cancel();
        } catch (const EErrorDeDatos&) {
            // The lock is no longer ours to give back.
        }
        enNotas_ = false;
    }
}

// Saves what is being typed in the memo before the day changes under it.
void TPanelTurnos::GuardarNotaPendiente() {
    NotasDelDia->Enlace()->Escribir(NotasDelDia->toPlainText());
    NotasDelDiaExit();
}
