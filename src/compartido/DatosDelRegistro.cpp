/*
 * Builds the patient register's tables, sources and fields, and hooks three events on Pacientes
 * that keep its rules: the shown name, a new record's starting values, and the question before
 * leaving a changed record. The constructor makes both tables, adds a calculated name and an
 * insurer look-up, then wires the handlers. The handlers only act when the table's cursor raises
 * them. BuscarPacienteCercano moves the same cursor that the events watch, so a search away from
 * an edited patient passes through the save question first.
 */
#include "DatosDelRegistro.h"

#include "DataSource.h"
#include "Literal.h"
#include "Modulo.h"
#include "Operador.h"
#include "Tabla.h"

#include <QDate>

TDatosDelRegistro::TDatosDelRegistro(TModulo& modulo) : TParteDeDatos(modulo) {
    tPacientes = NuevaTabla("Pacientes", "Apellido;Nombre");
    tObrasSociales = NuevaTabla("ObrasSociales", "ObraSocial");
    dPacientes = NuevaFuente(tPacientes, "dPacientes");
    dObrasSociales = NuevaFuente(tObrasSociales, "dObrasSociales");

    // The insurer's name as a look-up: the patient's ObraSocial is matched against
    // ObrasSociales.Control, and that row's ObraSocial text is shown, as 50 characters of text.
    TDefCampo nObra{L("nObraSocial"), TTipoCampo::Texto, 50};
    nObra.Clase = TClaseCampo::Busqueda;
    nObra.CampoClave = L("ObraSocial");
    nObra.TablaBusqueda = L("ObrasSociales");
    nObra.ClaveBusqueda = L("Control");
    nObra.ResultadoBusqueda = L("ObraSocial");
    tPacientes->AgregarCampos({Calculado("Paciente", TTipoCampo::Texto, 50), nObra});
    // A birth date typed that cannot be stored is reported by the box's name.
    tPacientes->FieldByName(L("FechaDeNacimiento"))->SetDisplayLabel(L("Fecha de nacimiento"));
    // Bound after the fields exist, so the handlers always find Paciente and nObraSocial.
    tPacientes->OnCalcFields = [this](TDataSet& ds) { tPacientesCalcFields(ds); };
    tPacientes->OnNewRecord = [this](TDataSet& ds) { tPacientesNewRecord(ds); };
    tPacientes->BeforeScroll = [this](TDataSet& ds) { tPacientesBeforeScroll(ds); };

    // Closed after the sections' details (newer parts), written if changed.
    AlCerrar({tObrasSociales, tPacientes}, true);
}

void TDatosDelRegistro::tPacientesCalcFields(TDataSet& ds) {
    // Both parts are trimmed before joining: "Pérez " and " Juan" give "Pérez, Juan". An empty
    // first name still leaves the comma: "Pérez, ".
    ds.FieldByName(QStringLiteral("Paciente"))
        ->SetAsString(ds.FieldByName(QStringLiteral("Apellido"))->AsString().trimmed() +
                      QStringLiteral(", ") +
                      ds.FieldByName(QStringLiteral("Nombre"))->AsString().trimmed());
}

void TDatosDelRegistro::tPacientesNewRecord(TDataSet& ds) {
    const QDate hoy = QDate::currentDate();
    // The control number comes from the office's shared counter, not from the table, so each new
    // patient gets the next number.
    ds.FieldByName(QStringLiteral("Control"))->SetAsInteger(Modulo().SacarNumeroDeControl(1));
    // Text fields start as empty strings rather than unset.
    for (const char* c : {"Apellido", "Nombre", "NroAfiliado", "TipoDeDocumento", "NroDeDocumento",
                          "Observaciones", "Contraindicaciones"})
        ds.FieldByName(L(c))->SetAsString(QString());
    // Birth date and date of registration both start at today; the operator overwrites the birth
    // date.
    ds.FieldByName(QStringLiteral("FechaDeNacimiento"))->SetAsDate(hoy);
    ds.FieldByName(QStringLiteral("FechaDeAlta"))->SetAsDate(hoy);
    ds.FieldByName(QStringLiteral("ObraSocial"))->SetAsInteger(-1);
    ds.FieldByName(QStringLiteral("Direccion"))->SetAsInteger(0);
    ds.FieldByName(QStringLiteral("Telefono"))->SetAsInteger(0);
}

void TDatosDelRegistro::tPacientesBeforeScroll(TDataSet& ds) {
    // Only a record in edit with real changes asks; browsing or an unchanged edit moves on at
    // once. Either answer takes the record out of edit before the cursor leaves it.
    if (ds.State() == TEstado::Edicion && ds.Modified()) {
        if (Operador().Preguntar(
                L("La ficha del paciente ha sido modificada, ¿desea guardar los cambios?")))
            ds.Post();
        else
            ds.Cancel();
    }
}

void TDatosDelRegistro::BuscarPacienteCercano(const QString& texto) {
    QString apellido = texto, nombre;
    // Only the first comma splits. "Pérez, Juan Carlos" gives surname "Pérez" and name "Juan
    // Carlos"; with no comma the whole text is the surname and the name is empty.
    if (const int coma = texto.indexOf(QLatin1Char(',')); coma >= 0) {
        apellido = texto.left(coma);
        // At most 50 characters are taken after the comma, and they are trimmed afterwards.
        nombre = texto.mid(coma + 1, 50).trimmed();
    }
    // A closed table is left alone, with no error. The search runs on the Apellido;Nombre index
    // order.
    if (tPacientes->Active()) tPacientes->FindNearest({apellido.trimmed(), nombre});
}
