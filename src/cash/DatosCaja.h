#pragma once
// The cash book's data: the movements, the closings and the queries of the
// closing and the reports, with the book's rules: a movement is written only
// on a day after the latest closing, a closing's figures are the exact sum
// of the day's movements, and a date is closed once.
#include "AvisosDeCambios.h"
#include "Consulta.h"
#include "DataSource.h"
#include "ErrorDeDatos.h"
#include "Importe.h"
#include "ParteDeDatos.h"
#include "Tabla.h"

#include <QDate>
#include <functional>

// A change of a movement refused because an account's entry stands behind
// it (the message says where to change it).
class EMovimientoDeCuenta : public EErrorDeDatos {
public:
    using EErrorDeDatos::EErrorDeDatos;
};

class TDatosCaja : public TParteDeDatos {
    Q_OBJECT
public:
    explicit TDatosCaja(TModulo& modulo);

    TTable *tCaja = nullptr, *tCierreDeCaja = nullptr;
    TDataSource *dCaja = nullptr, *dCierreDeCaja = nullptr;
    // qCaja: the day's entries and exits; qConsulta: the closings' totals
    // between two dates; qrCaja: the movements of the current closing.
    TQuery *qCaja = nullptr, *qConsulta = nullptr, *qrCaja = nullptr;

    // The figures of a day's closing: the stored ones when the day is
    // closed, else worked out (the opening balance is the latest closing's,
    // whatever the date).
    struct TFiguras {
        TImporte SaldoInicial, Entradas, Salidas, SaldoFinal;
        int CantidadEntradas = 0, CantidadSalidas = 0;
        bool Cerrada = false;
    };
    TFiguras FigurasDelCierre(const QDate& fecha);
    // Closes the day with the figures; false (the closings read again) when
    // another station closed it first or the store refused.
    bool CerrarCaja(const QDate& fecha, const TFiguras& figuras);

    // Runs escribir in one transaction, under the closings' write lock, only
    // when fecha is after the latest closing; else writes nothing, reads the
    // closings again and gives the latest closing's date (invalid when
    // written).
    QDate GrabarSiFechaAbierta(const QDate& fecha, const std::function<void()>& escribir);
    // A new movement (its number drawn only once the date was found open,
    // so a refused one uses none) / the current movement, in edit, changed
    // and written; the same answer as GrabarSiFechaAbierta. A movement an
    // account's payment wrote keeps the payment's amount and date: changing
    // either here throws EMovimientoDeCuenta (the person changes them from
    // the account, which changes both), nothing written; its name and
    // detail may change.
    QDate AgregarMovimiento(const QDate& fecha, const QString& paciente, const QString& detalle,
                            const TImporte& importe);
    QDate ModificarMovimiento(const QDate& fecha, const QString& paciente, const QString& detalle,
                              const TImporte& importe);
    // Deletes the current movement unless a closing has its date; the same
    // answer as above (the closed date, invalid when deleted). The account
    // entry written with it goes in the same transaction, or neither (that
    // entry held by another station: EMovimientoDeCuenta).
    QDate EliminarSiFechaAbierta();

    void CambiosDeOtraEstacion(const TCambios& cambios);
    void tCajaCalcFields(TDataSet& ds);
};
