#pragma once
// A month's settlement printed: the issuer and the month, its lines (an
// insurer's: date, patient, affiliate number, treatment, state, amount
// claimed; a card issuer's: date, name, concept, state, amount, commission,
// net), the totals and the payment. It carries the report frame and goes
// through the preview (print, PDF).
#include "DatosLiquidaciones.h"
#include "Reporte.h"

class TDataSet;
class TEtiqueta;
class TQuery;
class TVistaPrevia;

class TReporteLiquidacion : public TReporte {
    Q_OBJECT
public:
    // lineas: the settlement's query, opened on the month.
    TReporteLiquidacion(TTitular tipo, TQuery& lineas, TDataSet& profesional, TVistaPrevia* vista,
                        QObject* padre = nullptr);

    // What the next layout prints over.
    void Fijar(const QString& titular, const QDate& mes, const TDatosLiquidaciones::TTotales& t,
               const TDatosLiquidaciones::TCabecera& cabecera);

    TEtiqueta *lTitular = nullptr, *lMes = nullptr, *qrPresentado = nullptr, *qrRechazado = nullptr,
              *qrComision = nullptr, *qrNeto = nullptr, *qrPago = nullptr, *lComision = nullptr;

private:
    TTitular tipo_;
    TDataSet& profesional_;
    TVistaPrevia* vista_;
    QString titular_;
    QDate mes_;
    TDatosLiquidaciones::TTotales totales_;
    TDatosLiquidaciones::TCabecera cabecera_;
};
