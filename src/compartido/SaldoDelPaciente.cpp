/*
 * Keeps the label in step with the register's current patient. Showing the label, or any
 * DataChange of the patients' source while it is visible, calls Actualizar, which asks the
 * accounts part for the balance and sets the text.
 */
#include "SaldoDelPaciente.h"

#include "DataSource.h"
#include "DatosCuentas.h"
#include "DatosDelRegistro.h"
#include "ErrorDeDatos.h"
#include "Modulo.h"
#include "Tabla.h"

TSaldoDelPaciente::TSaldoDelPaciente(TModulo& modulo, QWidget* padre)
    : QLabel(padre), modulo_(modulo) {
    setObjectName(QStringLiteral("SaldoDelPaciente"));
    setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    connect(modulo_.Parte<TDatosDelRegistro>().dPacientes, &TDataSource::DataChange, this, [this] {
        if (isVisible()) Actualizar();
    });
}

void TSaldoDelPaciente::showEvent(QShowEvent* e) {
    QLabel::showEvent(e);
    Actualizar();
}

void TSaldoDelPaciente::Actualizar() {
    const TTable* t = modulo_.Parte<TDatosDelRegistro>().tPacientes;
    QString texto;
    // A closed or empty table, or a record still being inserted, is not read: the text is cleared
    // instead.
    if (t->Active() && !t->IsEmpty() && t->State() != TEstado::Insercion) {
        try {
            const TImporte saldo = modulo_.Parte<TDatosCuentas>().Saldo(
                TTitular::Paciente, t->FieldByName(QStringLiteral("Control"))->AsInteger());
            // Only a balance above zero is shown; zero or a credit leaves the line empty.
            if (saldo > TImporte()) texto = QStringLiteral("Debe ") + saldo.TextoDeMoneda();
        } catch (const EErrorDeDatos&) {
            // The server gone for a moment: the line stays empty until the
            // next move.
        }
    }
    setText(texto);
}
