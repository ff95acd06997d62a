#pragma once
// The daily cash report: the movements of one closed day between its
// opening and final balances. Balances and totals come from the closing row
// on which the closings table stands, so the paper shows the day as it was
// closed, whatever was typed afterwards.
#include "Importe.h"
#include "Reporte.h"

#include <QDate>

class TDataSet;
class TQuery;
class TTable;
class TVistaPrevia;

class TReporteCaja : public TReporte {
    Q_OBJECT
public:
    // Fed by the cash section's tables: the day's movements (a query that
    // follows the closing row), the closings and the professional's record.
    TReporteCaja(TQuery& movimientos, TTable& cierres, TDataSet& profesional, TVistaPrevia& vista,
                 QObject* padre = nullptr);

    // Handlers.
    void QuickRepStartPage(TReporte& r);
    void bDetalleBeforePrint(TBanda& banda);
    void QuickRepPreview(TAlmacenDePaginas& almacen);
    void QuickRepAfterPreview();

    TEtiqueta *lTitulo = nullptr, *lTitulo1 = nullptr, *qrSaldoInicialMas = nullptr,
              *qrSaldoInicialMenos = nullptr, *qrEntrada = nullptr, *qrSalida = nullptr,
              *qrTotalEntradas = nullptr, *qrTotalSalidas = nullptr, *qrSaldoFinalMas = nullptr,
              *qrSaldoFinalMenos = nullptr;

protected:
    void Preparar() override;

private:
    TQuery& movimientos_;
    TTable& cierres_;
    TDataSet& profesional_;
    TVistaPrevia& vista_;
    // The closing, taken as each layout starts.
    QDate fecha_;
    TImporte saldoInicial_, entradas_, salidas_, saldoFinal_;
};

// "$" and the amount format, without sign.
QString ImporteDeReporte(TImporte importe);
// The same of a value read from the store, taken to the cent first.
QString ImporteDeReporte(double importe);
