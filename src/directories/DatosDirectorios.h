#pragma once
// The four directories' data: laboratories, health insurers, suppliers and
// card issuers, one table each in one class of four configurations, with
// the new entry's defaults and the query of the current entry's addresses.
// The insurers' table is the one the patient register names (see
// TDatosDelRegistro); the other three are this class's own.
#include "Consulta.h"
#include "DataSource.h"
#include "ParteDeDatos.h"
#include "Tabla.h"

enum class TDirectorio { Laboratorios, ObrasSociales, Proveedores, Tarjetas };

class TDatosDirectorios : public TParteDeDatos {
    Q_OBJECT
public:
    explicit TDatosDirectorios(TModulo& modulo);

    TTable* Tabla(TDirectorio d) const { return tablas_[static_cast<int>(d)]; }
    TDataSource* Fuente(TDirectorio d) const { return fuentes_[static_cast<int>(d)]; }

    TTable *tLaboratorios = nullptr, *tObrasSociales = nullptr, *tProveedores = nullptr,
           *tTarjetas = nullptr;
    TDataSource *dLaboratorios = nullptr, *dObrasSociales = nullptr, *dProveedores = nullptr,
                *dTarjetas = nullptr;
    // The addresses of the entry shown, by its Control (:Control), which
    // the directory's data source gives.
    TQuery* qDirecciones = nullptr;
    TDataSource* dqDirecciones = nullptr;

    // A new laboratory, insurer, supplier or card issuer.
    void NuevoDirectorio(TDataSet& ds);

private:
    TTable* tablas_[4] = {};
    TDataSource* fuentes_[4] = {};
};
