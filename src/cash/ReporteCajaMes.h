#pragma once
// The totals report of the cash book: the sums of income and expenses of a
// month or a range of dates and their averages per closed day. The caller
// sets the two titles and the four figures; the report has no dataset, so
// its detail band prints once.
#include "Reporte.h"

class TDataSet;
class TVistaPrevia;

class TReporteCajaMes : public TReporte {
    Q_OBJECT
public:
    // Fed by the professional's record, for the frame.
    TReporteCajaMes(TDataSet& profesional, TVistaPrevia& vista, QObject* padre = nullptr);

    void QuickRepPreview(TAlmacenDePaginas& almacen);

    TEtiqueta *lTitulo = nullptr, *lTitulo1 = nullptr, *TotalEntradas = nullptr,
              *PromedioEntradas = nullptr, *TotalSalidas = nullptr, *PromedioSalidas = nullptr;

private:
    TDataSet& profesional_;
    TVistaPrevia& vista_;
};
