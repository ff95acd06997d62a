#pragma once
// Addresses and phones: the rows of Direcciones and Comunicar, which belong
// to a patient or to a directory's entry by its control number. The tables
// here follow the patient register's current patient; a directory reads its
// entry's rows through a query of its own. The address's one-line text is
// worked out here for both.
#include "Consulta.h"
#include "DataSource.h"
#include "ParteDeDatos.h"
#include "Tabla.h"

#include <QString>

class TDatosDomicilios : public TParteDeDatos {
    Q_OBJECT
public:
    explicit TDatosDomicilios(TModulo& modulo);

    TTable *tDirecciones = nullptr, *tComunicar = nullptr;
    TDataSource *dDirecciones = nullptr, *dComunicar = nullptr;

    // "Calle nro. 12 Piso 3º Dpto. B, 1000, Localidad", the parts that are
    // there, at most 100 characters.
    static QString TextoDireccion(const QString& calle, const QString& nro, const QString& piso,
                                  const QString& dpto, const QString& cp, const QString& localidad);
    // The calculated Direccion of an address row, of a table or a query.
    static void DireccionCalcFields(TDataSet& ds);
};
