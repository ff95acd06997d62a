#include "DatosPacientes.h"

#include "Conexion.h"
#include "Consulta.h"
#include "DataSource.h"
#include "DatosCuentas.h"
#include "DatosDeUsuarios.h"
#include "DatosDelRegistro.h"
#include "DatosDomicilios.h"
#include "DatosOdontograma.h"
#include "ErrorDeDatos.h"
#include "Esquema.h"
#include "Literal.h"
#include "Modulo.h"
#include "Operador.h"
#include "RefrescoDeConsulta.h"
#include "Regional.h"
#include "Tabla.h"

#include <vector>

TDatosPacientes::TDatosPacientes(TModulo& modulo)
    : TParteDeDatos(modulo), tPacientes(modulo.Parte<TDatosDelRegistro>().tPacientes),
      dPacientes(modulo.Parte<TDatosDelRegistro>().dPacientes),
      registro_(modulo.Parte<TDatosDelRegistro>()), domicilios_(modulo.Parte<TDatosDomicilios>()),
      odontograma_(modulo.Parte<TDatosOdontograma>()) {
    // A role that may not see the clinical tables never reads them: they
    // stay closed, and opening or writing them is refused here, whatever
    // window asks.
    const TDatosDeUsuarios& usuarios = modulo.Parte<TDatosDeUsuarios>();
    tHC = NuevaTabla("HistoriasClinicas", "Control;Fecha", usuarios.Puede(TPermiso::Historia));
    tHC->setObjectName(QStringLiteral("tHC"));
    tImagenes = NuevaTabla("Imagenes", "ControlPaciente;Fecha", usuarios.Puede(TPermiso::Imagenes));
    const auto guardar = [this](TTable* t, TPermiso permiso, const QString& que) {
        t->BeforeOpen = [this, permiso, que](TDataSet&) { ExigirPermiso(permiso, que); };
        t->BeforePost = [this, permiso](TDataSet&) {
            ExigirPermiso(permiso, QStringLiteral("cambiar datos clínicos"));
        };
    };
    guardar(tHC, TPermiso::Historia, QStringLiteral("ver la historia clínica"));
    guardar(tImagenes, TPermiso::Imagenes, QStringLiteral("ver las imágenes"));
    dHC = NuevaFuente(tHC, "dHC");
    dImagenes = NuevaFuente(tImagenes, "dImagenes");

    // A treatment of the plan marked done is offered as a charge to the
    // patient's account (once: the charge names the chart's entry); taking
    // "done" back takes the charge back, or is refused with the reason when
    // a payment settles it or a cash movement goes with it.
    odontograma_.AlRealizar = [this](const TCargoDeTratamiento& c) {
        if (!(c.Importe > TImporte())) return;
        if (!Operador().Preguntar(
                QStringLiteral("¿Desea cargar %1 a la cuenta corriente del paciente por \"%2\"?")
                    .arg(c.Importe.TextoDeMoneda(), c.Concepto)))
            return;
        Modulo().Parte<TDatosCuentas>().CargarTratamiento(c.Paciente, c.Concepto, c.Importe,
                                                          ReferenciaDeTratamiento(c), c.Fecha);
    };
    odontograma_.AlDeshacerRealizado = [this](const TCargoDeTratamiento& c) {
        QString motivo;
        if (!Modulo().Parte<TDatosCuentas>().QuitarTratamiento(ReferenciaDeTratamiento(c), &motivo))
            throw EErrorDeDatos(motivo);
    };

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

    qCambios = NuevaConsulta("qCambios", {L("Select * from TrazaClinica where Tabla = :Tabla "
                                            "and Clave = :Clave Order by Id")});
    qCambios->SetParam(QStringLiteral("Tabla"), QString());
    qCambios->SetParam(QStringLiteral("Clave"), 0);
    dqCambios = NuevaFuente(qCambios, "dqCambios");
    // A patient's trace is read through its index on (Paciente, Momento).
    qTraza = NuevaConsulta("qTraza", {L("Select * from TrazaClinica where Paciente = :Control "
                                        "Order by Momento, Id")});

    AlCerrar({qTurnos, qCambios, qTraza}, false);
    AlCerrar({tHC, tImagenes}, true);
}

QString TDatosPacientes::ReferenciaDeTratamiento(const TCargoDeTratamiento& c) {
    return QStringLiteral("Odontograma %1").arg(c.Entrada);
}

std::array<TTable*, 6> TDatosPacientes::Detalles() const {
    return {domicilios_.tComunicar,     domicilios_.tDirecciones,         tHC, tImagenes,
            odontograma_.tOdontogramas, odontograma_.tEntradasOdontograma};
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

void TDatosPacientes::ExigirPermiso(TPermiso permiso, const QString& que) const {
    Modulo().Parte<TDatosDeUsuarios>().Exigir(permiso, que);
}

void TDatosPacientes::MostrarCambios(const QString& tabla, qint64 clave) {
    ExigirPermiso(TPermiso::Historia, QStringLiteral("ver los cambios de la historia clínica"));
    qCambios->Close();
    qCambios->SetParam(QStringLiteral("Tabla"), tabla);
    qCambios->SetParam(QStringLiteral("Clave"), clave);
    qCambios->Open();
}

void TDatosPacientes::LeerTraza() {
    ExigirPermiso(TPermiso::Historia, QStringLiteral("ver la historia clínica"));
    qTraza->Close();
    qTraza->SetParam(QStringLiteral("Control"),
                     tPacientes->Active() && !tPacientes->IsEmpty()
                         ? tPacientes->FieldByName(QStringLiteral("Control"))->AsInteger()
                         : 0);
    qTraza->Open();
}

qint64 TDatosPacientes::EntradaActual(TTable* t) {
    if (!t->Active() || t->IsEmpty() || t->State() == TEstado::Insercion) return 0;
    const TBookmark b = t->GetBookmark();
    return b.Valido() ? b.Id : 0;
}

void TDatosPacientes::EliminarPaciente() {
    // The patient's history and pictures go with it.
    ExigirPermiso(TPermiso::Historia, QStringLiteral("eliminar pacientes con su historia clínica"));
    TTable* p = tPacientes;
    const auto detalles = Detalles();
    std::vector<TTable*> filtrados;
    try {
        // A detail row left in edit is written first; the patient's own
        // pending changes go with the patient.
        for (TTable* d : detalles)
            if (d->State() == TEstado::Edicion) d->Post();
        if (p->State() == TEstado::Edicion || p->State() == TEstado::Insercion) p->Cancel();
        // Our own hold on the chart is no reason to refuse the delete.
        odontograma_.Soltar();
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
    RefrescarConsulta(qCambios, QString::fromLatin1(Esquema::TablaDeTraza), cambios);
    odontograma_.CambiosDeOtraEstacion(cambios);
}
