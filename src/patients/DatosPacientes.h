#pragma once
// The patients section's data: the register (shared with the pickers of
// other sections, see TDatosDelRegistro), the four tables of a patient's
// details, listed once here, the patient's appointment history, and the
// section's rules: deleting a patient all or nothing and following other
// stations' changes.
#include "AvisosDeCambios.h"
#include "Consulta.h"
#include "DataSource.h"
#include "ParteDeDatos.h"
#include "Tabla.h"

#include <QDateTime>
#include <QStringList>
#include <array>

struct TCargoDeTratamiento;
class TDatosDelRegistro;
enum class TPermiso;
class TDatosDomicilios;
class TDatosOdontograma;

class TDatosPacientes : public TParteDeDatos {
    Q_OBJECT
public:
    explicit TDatosPacientes(TModulo& modulo);

    TDatosDelRegistro& Registro() const { return registro_; }
    TDatosDomicilios& Domicilios() const { return domicilios_; }
    TDatosOdontograma& Odontograma() const { return odontograma_; }
    // The register's table and source (the same objects as Registro()'s).
    TTable* const tPacientes;
    TDataSource* const dPacientes;
    TTable *tHC = nullptr, *tImagenes = nullptr;
    TDataSource *dHC = nullptr, *dImagenes = nullptr, *dqTurnos = nullptr;
    // The current patient's appointments, as holder or overbooked.
    TQuery* qTurnos = nullptr;

    // The trace of one clinical entry ("Cambios"), oldest change first:
    // what MostrarCambios last asked for. Read-only: the trace is written by
    // the database alone and never changed.
    TQuery* qCambios = nullptr;
    TDataSource* dqCambios = nullptr;
    void MostrarCambios(const QString& tabla, qint64 clave);
    // The current patient's whole clinical trace, in the order it happened,
    // for its printed report: read by LeerTraza, for the current patient.
    TQuery* qTraza = nullptr;
    void LeerTraza();
    // The Id of the clinical entry current in a table of the trace (tHC,
    // tImagenes); 0 when there is none.
    static qint64 EntradaActual(TTable* t);

    // A patient's details, each following the register's current patient.
    // The chart's row comes before its entries: while another station
    // charts the patient its lock refuses the delete before anything goes.
    std::array<TTable*, 6> Detalles() const;

    // Deletes the current patient with every row of its details in one
    // transaction. A detail row in edit is written first; the patient's own
    // pending changes go with it. On a store error nothing is deleted, the
    // lists show the rows again and the error goes on to the caller.
    void EliminarPaciente();
    // Other stations' changes: the register first (when the current patient
    // went away the details follow the new one), then the details and the
    // history.
    void CambiosDeOtraEstacion(const TCambios& cambios);

    // What a chart treatment's charge in the account names it by.
    static QString ReferenciaDeTratamiento(const TCargoDeTratamiento& c);

    void tHCCalcFields(TDataSet& ds);
    void qTurnosCalcFields(TDataSet& ds);
    // The text of qTurnos: the appointments of the patient :Control.
    static QStringList SqlDeTurnosDelPaciente();

private:
    // The store's error, in Spanish, when the signed-in role may not.
    void ExigirPermiso(TPermiso permiso, const QString& que) const;

    TDatosDelRegistro& registro_;
    TDatosDomicilios& domicilios_;
    TDatosOdontograma& odontograma_;
};
