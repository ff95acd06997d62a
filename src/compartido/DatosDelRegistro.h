#pragma once
// The patient register and the insurers it names: the one cursor on
// Pacientes that the patients section, the appointment book and the cash
// book all pick patients from (a patient chosen in a picker is the current
// patient of the register), with the register's rules: the name shown, a new
// patient's defaults and the question before leaving a changed record.
#include "Consulta.h"
#include "DataSource.h"
#include "ParteDeDatos.h"
#include "Tabla.h"

#include <QString>

class TDatosDelRegistro : public TParteDeDatos {
    Q_OBJECT
public:
    explicit TDatosDelRegistro(TModulo& modulo);

    TTable *tPacientes = nullptr, *tObrasSociales = nullptr;
    TDataSource *dPacientes = nullptr, *dObrasSociales = nullptr;

    // Moves the register to the first patient at or after a typed "surname,
    // first name" (the part after the comma may be missing); the register's
    // search box and the patient picker read what is typed the same way.
    void BuscarPacienteCercano(const QString& texto);

    void tPacientesCalcFields(TDataSet& ds);
    void tPacientesNewRecord(TDataSet& ds);
    void tPacientesBeforeScroll(TDataSet& ds);
};
