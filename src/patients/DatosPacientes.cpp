#include "DatosPacientes.h"

#include "Conexion.h"
#include "Consulta.h"
#include "DataSource.h"
#include "DatosCuentas.h"
#include "DatosDelRegistro.h"
#include "DatosDomicilios.h"
#include "ErrorDeDatos.h"
#include "Literal.h"
#include "Modulo.h"
#include "RefrescoDeConsulta.h"
#include "Regional.h"
#include "Tabla.h"

#include <vector>

TDatosPacientes::TDatosPacientes(TModulo& modulo)
    : TParteDeDatos(modulo), tPacientes(modulo.Parte<TDatosDelRegistro>().tPacientes),
      dPacientes(modulo.Parte<TDatosDelRegistro>().dPacientes),
      registro_(modulo.Parte<TDatosDelRegistro>()), domicilios_(modulo.Parte<TDatosDomicilios>()) {
    tHC = NuevaTabla("HistoriasClinicas", "Control;Fecha");
    tHC->setObjectName(QStringLiteral("tHC"));
    tImagenes = NuevaTabla("Imagenes", "ControlPaciente;Fecha");
    dHC = NuevaFuente(tHC, "dHC");
    dImagenes = NuevaFuente(tImagenes, "dImagenes");

    TDefCampo fechaHora = Calculado("FechaHora", TTipoCampo::FechaHora, 0);
    fechaHora.Mostrar = [](const QVariant& v) { return TextoFechaHora(v.toDateTime()); };
    tHC->AgregarCampos({fechaHora});
    tHC->OnCalcFields = [this](TDataSet& ds) { tHCCalcFields(ds); };
    for (TTable* t : {tHC, tImagenes}) {
        t->SetMasterSource(dPacientes);
        t->SetMasterFields(QStringLiteral("Control"));
    }

    qTurnos = NuevaConsulta("qTurnos", SqlDeTurnosDelPaciente());
    qTurnos->SetDataSource(dPacientes);
    qTurnos->AgregarCampos(
        {Calculado("Turno", TTipoCampo::Texto, 20), Calculado("Estado", TTipoCampo::Texto, 20)});
    qTurnos->OnCalcFields = [this](TDataSet& ds) { qTurnosCalcFields(ds); };
    dqTurnos = NuevaFuente(qTurnos, "dqTurnos");

    AlCerrar({qTurnos}, false);
    AlCerrar({tHC, tImagenes}, true);
}

std::array<TTable*, 4> TDatosPacientes::Detalles() const {
    return {domicilios_.tComunicar, domicilios_.tDirecciones, tHC, tImagenes};
}

void TDatosPacientes::tHCCalcFields(TDataSet& ds) {
    ds.FieldByName(QStringLiteral("FechaHora"))
        ->SetValue(ds.FieldByName(QStringLiteral("Fecha"))->Value());
}

void TDatosPacientes::qTurnosCalcFields(TDataSet& ds) {
    const bool turno =
        tPacientes->Active() && ds.FieldByName(QStringLiteral("ControlPaciente1"))->AsInteger() ==
                                    tPacientes->FieldByName(QStringLiteral("Control"))->AsInteger();
    ds.FieldByName(QStringLiteral("Turno"))
        ->SetAsString(turno ? QStringLiteral("Turno") : QStringLiteral("Sobreturno"));
    ds.FieldByName(QStringLiteral("Estado"))
        ->SetAsString(ds.FieldByName(turno ? QStringLiteral("EstadoPaciente1")
                                           : QStringLiteral("EstadoPaciente2"))
                          ->AsString());
}

// A patient's appointments: one indexed select per place, joined, then
// ordered. Overbooking is rare, so the statistics say most slots hold 0 in
// ControlPaciente2; an OR of the two places, or a union ordered as a whole,
// is then planned as a walk of the whole appointment book in date order,
// and even a lone "ControlPaciente2 = ?" is judged to match every slot.
// Ordering the joined result outside keeps each select on an index, and
// "> 0" (a patient's number is never 0, the mark of a free place) gives
// SQLite a bound it can seek by whatever the statistics. The union keeps a
// slot that names the patient in both places once, as the OR did.
QStringList TDatosPacientes::SqlDeTurnosDelPaciente() {
    return {L("Select * from ("),
            L("Select * from Turnos Where ControlPaciente1 = :Control and ControlPaciente1 > 0"),
            L("union"),
            L("Select * from Turnos Where ControlPaciente2 = :Control and ControlPaciente2 > 0"),
            L(") as TurnosDelPaciente Order by Fecha, Hora")};
}

void TDatosPacientes::EliminarPaciente() {
    TTable* p = tPacientes;
    const auto detalles = Detalles();
    std::vector<TTable*> filtrados;
    try {
        // A detail row left in edit is written first; the patient's own
        // pending changes go with the patient.
        for (TTable* d : detalles)
            if (d->State() == TEstado::Edicion) d->Post();
        if (p->State() == TEstado::Edicion || p->State() == TEstado::Insercion) p->Cancel();
        if (!p->Active() || p->IsEmpty()) {
            p->Delete(); // the store's own error for an empty register
            return;
        }
        // A list may show only some of the patient's rows (the images of
        // one kind): the filter is set aside for the delete, which takes
        // every row of the patient, and the list then shows its choice again.
        for (TTable* d : detalles)
            if (d->Filtered()) {
                filtrados.push_back(d);
                d->SetFiltered(false);
            }
        // One transaction: a row that another station holds, or any store
        // error, undoes every delete made so far, so a patient is never left
        // half deleted. Each detail is read again once, not after every row.
        const int control = p->FieldByName(QStringLiteral("Control"))->AsInteger();
        Modulo().Conexion()->EnTransaccion([&] {
            for (TTable* d : detalles)
                d->EliminarTodos();
            // The account goes with the patient; its payments' cash
            // movements stay in the cash book, which already counted them.
            Modulo().Parte<TDatosCuentas>().EliminarCuenta(TTitular::Paciente, control);
            p->Delete();
        });
        for (TTable* d : filtrados)
            d->SetFiltered(true);
    } catch (const EErrorDeDatos&) {
        for (TTable* d : filtrados)
            if (d->Active()) d->SetFiltered(true);
        // The rolled-back rows are back in the database: show them again.
        for (TTable* d : detalles)
            if (d->Active()) d->Refresh();
        if (p->Active()) p->Refresh();
        throw;
    }
}

void TDatosPacientes::CambiosDeOtraEstacion(const TCambios& cambios) {
    TModulo::Refrescar(tPacientes, cambios);
    for (TTable* t : Detalles())
        TModulo::Refrescar(t, cambios);
    RefrescarConsulta(qTurnos, QStringLiteral("Turnos"), cambios);
}
