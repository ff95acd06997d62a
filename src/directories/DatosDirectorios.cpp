/*
 * Builds the laboratory, supplier and card tables with their sources, takes the social-works table
 * and source from the register part, and groups all four so they share one new-record handler. A
 * live query reads the addresses of one control number and adds a calculated, 100-character
 * address field. The new-record handler gives each record a control number and empties its text
 * name fields.
 */
#include "DatosDirectorios.h"

#include "Consulta.h"
#include "DataSource.h"
#include "DatosDelRegistro.h"
#include "DatosDomicilios.h"
#include "Literal.h"
#include "Modulo.h"
#include "Tabla.h"

TDatosDirectorios::TDatosDirectorios(TModulo& modulo) : TParteDeDatos(modulo) {
    TDatosDelRegistro& registro = modulo.Parte<TDatosDelRegistro>();
    // Taken from the register part, not created here, so the arrays below mix this part's tables
    // with a shared one.
    tObrasSociales = registro.tObrasSociales;
    dObrasSociales = registro.dObrasSociales;
    tLaboratorios = NuevaTabla("Laboratorios", "Laboratorio");
    tProveedores = NuevaTabla("Proveedores", "Proveedor");
    tTarjetas = NuevaTabla("Tarjetas", "Tarjeta");
    dLaboratorios = NuevaFuente(tLaboratorios, "dLaboratorios");
    dProveedores = NuevaFuente(tProveedores, "dProveedores");
    dTarjetas = NuevaFuente(tTarjetas, "dTarjetas");
    tablas_[0] = tLaboratorios, tablas_[1] = tObrasSociales, tablas_[2] = tProveedores,
    tablas_[3] = tTarjetas;
    fuentes_[0] = dLaboratorios, fuentes_[1] = dObrasSociales, fuentes_[2] = dProveedores,
    fuentes_[3] = dTarjetas;
    // The shared social-works table gets this handler too, replacing any it had.
    for (TTable* t : tablas_)
        t->OnNewRecord = [this](TDataSet& ds) { NuevoDirectorio(ds); };

    qDirecciones =
        NuevaConsulta("qDirecciones", {L("Select * from Direcciones where Control = :Control")});
    qDirecciones->SetRequestLive(true);
    qDirecciones->AgregarCampos({Calculado("Direccion", TTipoCampo::Texto, 100)});
    qDirecciones->OnCalcFields = &TDatosDomicilios::DireccionCalcFields;
    dqDirecciones = NuevaFuente(qDirecciones, "dqDirecciones");

    // Only the three tables created here are listed; the shared one is left out.
    AlCerrar({tTarjetas, tProveedores, tLaboratorios}, true);
}

void TDatosDirectorios::NuevoDirectorio(TDataSet& ds) {
    ds.FieldByName(QStringLiteral("Control"))->SetAsInteger(Modulo().SacarNumeroDeControl(1));
    // A table holds only some of these names, so absent fields and non-text ones are skipped.
    for (const char* c :
         {"Laboratorio", "Proveedor", "Tarjeta", "ObraSocial", "CUIT", "NroDeComercio"})
        if (TField* f = ds.FindField(L(c)); f && f->DataType() == TTipoCampo::Texto)
            f->SetAsString(QString());
    ds.FieldByName(QStringLiteral("Direccion"))->SetAsInteger(0);
    ds.FieldByName(QStringLiteral("Telefono"))->SetAsInteger(0);
}
