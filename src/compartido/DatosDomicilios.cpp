/*
 * Sets up the address and phone tables as details of the patient register, and renders an address
 * as one line. The constructor fetches the register's patient source first, then ties both tables
 * to it by Control. After that, their rows change whenever the register's cursor moves.
 * DireccionCalcFields fills the calculated Direccion of each row through TextoDireccion, which
 * directories' own queries can call too.
 */
#include "DatosDomicilios.h"

#include "DataSource.h"
#include "DatosDelRegistro.h"
#include "Literal.h"
#include "Modulo.h"
#include "Tabla.h"

TDatosDomicilios::TDatosDomicilios(TModulo& modulo) : TParteDeDatos(modulo) {
    // The register first: these rows follow its current patient.
    TDataSource* pacientes = modulo.Parte<TDatosDelRegistro>().dPacientes;
    // Both are indexed by Control then Tipo, so a patient's rows are read together, ordered by
    // kind.
    tDirecciones = NuevaTabla("Direcciones", "Control;Tipo");
    tComunicar = NuevaTabla("Comunicar", "Control;Tipo");
    dDirecciones = NuevaFuente(tDirecciones, "dDirecciones");
    dComunicar = NuevaFuente(tComunicar, "dComunicar");
    // The address rows keep their own number in ControlDirecciones; the
    // calculated text takes the name Direccion only in lists.
    tDirecciones->AgregarCampos({Calculado("Direccion", TTipoCampo::Texto, 100)});
    // A plain static function, so the same handler can be set on a query of a directory.
    tDirecciones->OnCalcFields = &TDatosDomicilios::DireccionCalcFields;
    for (TTable* t : {tDirecciones, tComunicar}) {
        // Master-detail: each table shows only the rows whose Control equals the current patient's
        // Control.
        t->SetMasterSource(pacientes);
        t->SetMasterFields(QStringLiteral("Control"));
    }
    AlCerrar({tComunicar, tDirecciones}, false);
}

void TDatosDomicilios::DireccionCalcFields(TDataSet& ds) {
    const auto v = [&](const char* c) { return ds.FieldByName(L(c))->AsString(); };
    ds.FieldByName(QStringLiteral("Direccion"))
        ->SetAsString(
            TextoDireccion(v("Calle"), v("Nro"), v("Piso"), v("Dpto"), v("CP"), v("Localidad")));
}

QString TDatosDomicilios::TextoDireccion(const QString& calle, const QString& nro,
                                         const QString& piso, const QString& dpto,
                                         const QString& cp, const QString& localidad) {
    QString r;
    // Each part is trimmed. A blank part adds nothing, including its prefix and suffix.
    const auto agregar = [&r](const QString& valor, const QString& prefijo, const QString& sufijo) {
        const QString t = valor.trimmed();
        if (!t.isEmpty()) r += prefijo + t + sufijo;
    };
    // "Mitre", "12", "", "B", "1000", "" gives "Mitre nro. 12 Dpto. B, 1000". With no street the
    // text starts with " nro. ".
    agregar(calle, QString(), QString());
    agregar(nro, QStringLiteral(" nro. "), QString());
    agregar(piso, QStringLiteral(" Piso "), L("º"));
    agregar(dpto, QStringLiteral(" Dpto. "), QString());
    agregar(cp, QStringLiteral(", "), QString());
    agregar(localidad, QStringLiteral(", "), QString());
    // Cut to 100 characters to fit the calculated field's width.
    return r.left(100);
}
