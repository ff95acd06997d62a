#pragma once
// Other stations' changes handed to a query, which names no table of its
// own: it is run again, keeping its current record, when the table it reads
// changed (see TDataSet::CambiosDeOtros).
#include "AvisosDeCambios.h"
#include "DataSet.h"

inline void RefrescarConsulta(TDataSet* consulta, const QString& tabla, const TCambios& cambios) {
    if (!consulta->Active()) return;
    for (const TCambio& c : cambios)
        if (c.Tabla == tabla) {
            consulta->CambiosDeOtros({{tabla, 0, '*'}});
            return;
        }
}
