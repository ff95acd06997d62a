/*
 * Builds the totals report's layout and shows it. The title band carries two centred title lines,
 * left empty for the caller, above a grey strip with the column headings; the detail band has an
 * income row and an expense row, each with a total and an average in right-aligned columns. The
 * caller writes the titles and the four figures into the public labels. Previewing builds the
 * frame from the professional's record and hands the report to the preview window under a title
 * taken from lTitulo1.
 */
#include "ReporteCajaMes.h"

#include "DataSet.h"
#include "Diagramador.h"
#include "MarcoDeReporte.h"
#include "VistaPrevia.h"

namespace {
// The income and expense columns of the daily report.
constexpr QRectF Totales(128.3 - 20, 0, 26.5 + 20, 0), Promedios(160.1, 0, 26.5, 0);
constexpr Qt::Alignment Derecha = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Izquierda = Qt::AlignLeft | Qt::AlignVCenter;

// Keeps a column's horizontal span and sets the row's height and position, so heading and figures
// line up. Example: En(Promedios, 9, 6) gives (160.1, 9, 26.5, 6).
QRectF En(const QRectF& columna, qreal y, qreal alto) {
    return QRectF(columna.left(), y, columna.width(), alto);
}
} // namespace

TReporteCajaMes::TReporteCajaMes(TDataSet& profesional, TVistaPrevia& vista, QObject* padre)
    : TReporte(padre), profesional_(profesional), vista_(vista) {
    setObjectName(QStringLiteral("ReporteCajaMes"));
    Titulo = QStringLiteral("Reporte de totales de caja");
    AgregarMarco(*this);

    TBanda& t = BandaTitulo;
    const QFont titulo = FuenteDeReporte(12, true);
    lTitulo = t.AgregarEtiqueta(QStringLiteral("lTitulo"), QRectF(0, 1, AnchoUtil, 6), QString(),
                                titulo, Qt::AlignHCenter | Qt::AlignVCenter);
    lTitulo1 = t.AgregarEtiqueta(QStringLiteral("lTitulo1"), QRectF(0, 7.5, AnchoUtil, 6),
                                 QString(), titulo, Qt::AlignHCenter | Qt::AlignVCenter);
    t.AgregarRectangulo(QRectF(0, 15, AnchoUtil, 5.5), QColor(224, 224, 224));
    const QFont columnas = FuenteDeReporte(10);
    t.AgregarEtiqueta(QStringLiteral("tDetalle"), QRectF(2.6, 15, 60, 5.5),
                      QStringLiteral("Detalle"), columnas, Izquierda);
    t.AgregarEtiqueta(QStringLiteral("tTotales"), En(Totales, 15, 5.5), QStringLiteral("Totales"),
                      columnas, Derecha);
    t.AgregarEtiqueta(QStringLiteral("tPromedios"), En(Promedios, 15, 5.5),
                      QStringLiteral("Promedios"), columnas, Derecha);
    // The band is 21.5 high, so it takes the heading strip, which ends at 15 + 5.5 = 20.5.
    t.Alto = 21.5;
    t.MarcoAbajo = true;

    TBanda& d = Detalle;
    const QFont rotulo = FuenteDeReporte(12);
    const QFont cifra = FuenteDeReporte(12, true);
    d.AgregarEtiqueta(QStringLiteral("lEntradas"), QRectF(2.6, 2, 60, 6),
                      QStringLiteral("Entradas:"), rotulo, Izquierda);
    TotalEntradas = d.AgregarEtiqueta(QStringLiteral("TotalEntradas"), En(Totales, 2, 6), QString(),
                                      cifra, Derecha);
    PromedioEntradas = d.AgregarEtiqueta(QStringLiteral("PromedioEntradas"), En(Promedios, 2, 6),
                                         QString(), cifra, Derecha);
    d.AgregarEtiqueta(QStringLiteral("lSalidas"), QRectF(2.6, 9, 60, 6), QStringLiteral("Salidas:"),
                      rotulo, Izquierda);
    TotalSalidas = d.AgregarEtiqueta(QStringLiteral("TotalSalidas"), En(Totales, 9, 6), QString(),
                                     cifra, Derecha);
    PromedioSalidas = d.AgregarEtiqueta(QStringLiteral("PromedioSalidas"), En(Promedios, 9, 6),
                                        QString(), cifra, Derecha);
    // Two rows of height 6 at 2 and 9 end at 15, which leaves 2 below them inside the band's 17.
    d.Alto = 17;
    d.MarcoAbajo = true;

    // Nothing is done at the start of a page; the preview handler is the only one this report
    // uses.
    OnStartPage = [](TReporte&) {};
    OnPreview = [this](TAlmacenDePaginas& a) { QuickRepPreview(a); };
}

void TReporteCajaMes::QuickRepPreview(TAlmacenDePaginas& almacen) {
    // The frame is built just before showing, so it reflects the professional's record as it is at
    // preview time.
    ArmarMarco(*this, profesional_);
    vista_.Mostrar(this, QStringLiteral("Reporte de caja - ") + lTitulo1->Caption, &almacen);
}
