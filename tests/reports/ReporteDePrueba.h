#pragma once
// A plain report over a synthetic dataset of n numbered lines (an SQL
// series, no table needed): a page header, a title, one detail line per
// record, a summary and a footer, each with a text to find it by. With
// lineas below 0 the report has no dataset.
#include "Consulta.h"
#include "Modulo.h"
#include "Reporte.h"
#include "VistaPrevia.h"

#include <memory>

class TReporteDePrueba : public TReporte {
public:
    TReporteDePrueba(TModulo& modulo, TVistaPrevia& vista, int lineas) : vista_(vista) {
        Titulo = QStringLiteral("Reporte de prueba");
        consulta_ = std::make_unique<TQuery>(modulo.Conexion());
        consulta_->SetSQL({QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                          "FROM n WHERE i < :cantidad)"),
                           QStringLiteral("SELECT i AS Numero, 'Paciente número ' || i AS Nombre "
                                          "FROM n WHERE i <= :cantidad")});
        consulta_->SetParam(QStringLiteral("cantidad"), lineas);
        if (lineas >= 0) {
            consulta_->Open();
            FijarDataSet(consulta_.get());
        }
        const QFont f = FuenteDeReporte(10);
        EncabezadoDePagina.AgregarEtiqueta("Encabezado", QRectF(0, 0, 190, 6), "Encabezado", f);
        EncabezadoDePagina.Alto = 8;
        BandaTitulo.AgregarEtiqueta("Titulo", QRectF(0, 0, 190, 6), "Título del reporte", f);
        BandaTitulo.Alto = 8;
        Detalle.AgregarTexto("Numero", QRectF(0, 0, 20, 5), f);
        Detalle.AgregarTexto("Nombre", QRectF(25, 0, 100, 5), f);
        Detalle.Alto = 5;
        Resumen.AgregarEtiqueta("Resumen", QRectF(0, 0, 190, 6), "Fin del reporte", f);
        Resumen.Alto = 8;
        PieDePagina.AgregarEtiqueta("Pie", QRectF(0, 0, 190, 6), "Pie de página", f);
        PieDePagina.Alto = 8;
        OnPreview = [this](TAlmacenDePaginas& a) {
            ++previews;
            vista_.Mostrar(this, QStringLiteral("Prueba"), &a);
        };
        AfterPreview = [this] { ++despuesDePreview; };
    }
    int previews = 0, despuesDePreview = 0;

private:
    TVistaPrevia& vista_;
    std::unique_ptr<TQuery> consulta_;
};
