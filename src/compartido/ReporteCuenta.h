#pragma once
// The printed statement of one account over a date range (its ledger lines
// between the opening and the closing balance), and the list of patients
// with a balance owed, newest debt first. Both carry the report frame and
// go through the preview (print, PDF).
#include "Importe.h"
#include "Reporte.h"

#include <QDate>

class TDataSet;
class TEtiqueta;
class TQuery;
class TVistaPrevia;

class TReporteCuenta : public TReporte {
    Q_OBJECT
public:
    // lineas: the account's ledger query, opened on the range.
    TReporteCuenta(TQuery& lineas, TDataSet& profesional, TVistaPrevia* vista,
                   QObject* padre = nullptr);

    // What the next layout prints over.
    void Fijar(const QString& titular, const QDate& desde, const QDate& hasta,
               const TImporte& apertura, const TImporte& cierre, const TImporte& cargos,
               const TImporte& pagos);

    TEtiqueta *lTitular = nullptr, *lPeriodo = nullptr, *qrSaldoAnterior = nullptr,
              *qrTotalCargos = nullptr, *qrTotalPagos = nullptr, *qrSaldoFinal = nullptr;

private:
    TDataSet& profesional_;
    TVistaPrevia* vista_;
    QString titular_;
    QDate desde_, hasta_;
    TImporte apertura_, cierre_, cargos_, pagos_;
};

class TReporteDeudores : public TReporte {
    Q_OBJECT
public:
    // deudores: the query of the accounts owed (Paciente, Saldos, UltimoCargo).
    TReporteDeudores(TQuery& deudores, TDataSet& profesional, TVistaPrevia* vista,
                     QObject* padre = nullptr);
    void Fijar(const TImporte& total, int cantidad);

    TEtiqueta *lFecha = nullptr, *qrSaldo = nullptr, *qrTotal = nullptr;

private:
    TDataSet& profesional_;
    TVistaPrevia* vista_;
    TImporte total_;
    int cantidad_ = 0;
};
