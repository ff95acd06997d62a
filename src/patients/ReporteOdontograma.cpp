/*
 * Lays out the printed chart or treatment plan on the shared report frame and fills it in just
 * before printing. The constructor places the title, the patient line and a drawing slot for the
 * chart in the title band. For the plan it adds a column header under the chart, a 5 mm detail
 * band over qPlan's Diente, Cara, Trabajo and Monto fields, and a summary band for the total.
 * Preparar then sets the patient line, draws the chart through DibujoDeCarta and, for the plan,
 * writes the total.
 */
#include "ReporteOdontograma.h"
#include "DatosOdontograma.h"
#include "PanelOdontograma.h"

#include "Consulta.h"
#include "DataSet.h"
#include "Dentadura.h"
#include "Diagramador.h"
#include "MarcoDeReporte.h"
#include "MarcoOdontograma.h"
#include "Regional.h"
#include "VistaPrevia.h"

#include <QPainter>
#include <QPicture>

namespace {
// The chart's frame on screen is 663 by 267 pixels; on paper it takes the
// printable width and the height that keeps its proportions.
constexpr qreal AltoDeCarta = AnchoUtil * 267.0 / 663.0;
// Plan columns, millimetres from the left edge of the printable width.
constexpr qreal Pieza = 2, Cara = 18, Trabajo = 60, Importe = 150, AnchoImporte = 38;
// Text columns are centred vertically; amounts are right-aligned so their figures line up.
constexpr Qt::Alignment Izquierda = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Derecha = Qt::AlignRight | Qt::AlignVCenter;
} // namespace

TReporteOdontograma::TReporteOdontograma(TDatosOdontograma& datos, TDataSet& pacientes,
                                         TDataSet& profesional, TVistaPrevia* vista, bool conPlan,
                                         QObject* padre)
    : TReporte(padre), datos_(datos), pacientes_(pacientes), profesional_(profesional),
      vista_(vista), conPlan_(conPlan) {
    setObjectName(conPlan ? QStringLiteral("ReportePlan") : QStringLiteral("ReporteOdontograma"));
    Titulo = conPlan ? QStringLiteral("Plan de tratamiento") : QStringLiteral("Odontograma");
    // The chart-only report gets no data set, and its detail and summary bands are only built for
    // the plan.
    FijarDataSet(conPlan ? datos.qPlan : nullptr);
    AgregarMarco(*this);

    TBanda& t = BandaTitulo;
    lTitulo = t.AgregarEtiqueta(QStringLiteral("lTitulo"), QRectF(0, 1, AnchoUtil, 7), Titulo,
                                FuenteDeReporte(14, true), Qt::AlignHCenter | Qt::AlignVCenter);
    lPaciente = t.AgregarEtiqueta(QStringLiteral("lPaciente"), QRectF(0, 9, AnchoUtil, 6),
                                  QString(), FuenteDeReporte(11, true), Izquierda);
    Carta = t.AgregarDibujo(QStringLiteral("Carta"), QRectF(0, 17, AnchoUtil, AltoDeCarta));
    // Heights add up down the band in millimetres: the chart starts at 17, and 3 more are left
    // below it before the plan's header row.
    qreal alto = 17 + AltoDeCarta + 3;
    if (conPlan) {
        const QFont titulos = FuenteDeReporte(9, true);
        t.AgregarRectangulo(QRectF(0, alto, AnchoUtil, 5), QColor(224, 224, 224));
        t.AgregarEtiqueta(QStringLiteral("tPieza"), QRectF(Pieza, alto, 15, 5),
                          QStringLiteral("Pieza"), titulos, Izquierda);
        t.AgregarEtiqueta(QStringLiteral("tCara"), QRectF(Cara, alto, 40, 5), QStringLiteral("Cara"),
                          titulos, Izquierda);
        t.AgregarEtiqueta(QStringLiteral("tTrabajo"), QRectF(Trabajo, alto, 88, 5),
                          QStringLiteral("Tratamiento"), titulos, Izquierda);
        // The amount column runs from 150 to 188 mm; the total below spans 60 plus 128, so it also
        // ends at 188 and both right edges line up.
        t.AgregarEtiqueta(QStringLiteral("tImporte"), QRectF(Importe, alto, AnchoImporte, 5),
                          QStringLiteral("Importe"), titulos, Derecha);
        alto += 5;

        TBanda& d = Detalle;
        d.Alto = 5;
        const QFont lineas = FuenteDeReporte(9);
        d.AgregarTexto(QStringLiteral("Diente"), QRectF(Pieza, 0.5, 15, 4.5), lineas, Izquierda);
        d.AgregarTexto(QStringLiteral("Cara"), QRectF(Cara, 0.5, 40, 4.5), lineas, Izquierda);
        d.AgregarTexto(QStringLiteral("Trabajo"), QRectF(Trabajo, 0.5, 88, 4.5), lineas, Izquierda);
        d.AgregarTexto(QStringLiteral("Monto"), QRectF(Importe, 0.5, AnchoImporte, 4.5), lineas,
                       Derecha);

        TBanda& r = Resumen;
        r.Alto = 8;
        r.MarcoArriba = true;
        lTotal = r.AgregarEtiqueta(QStringLiteral("lTotal"), QRectF(Trabajo, 1, 128, 6), QString(),
                                   FuenteDeReporte(10, true), Derecha);
    }
    // The title band takes the summed height: the chart's bottom plus 3, and 5 more when the
    // plan's header row is present.
    t.Alto = alto;

    OnPreview = [this](TAlmacenDePaginas& a) {
        // The frame is built again from the professional data when the preview opens; with no
        // viewer nothing is shown.
        ArmarMarco(*this, profesional_);
        if (vista_) vista_->Mostrar(this, Titulo + QStringLiteral(" - ") + paciente_, &a);
    };
}

QPicture TReporteOdontograma::DibujoDeCarta(const TDatosOdontograma& datos) {
    // A fresh frame, separate from any on-screen chart, is filled with the states from CartaAl()
    // and rendered into the picture.
    TMarcoOdontograma marco;
    TPanelOdontograma::PonerEstados(*marco.Dentadura(), datos.CartaAl());
    QPicture dibujo;
    QPainter p(&dibujo);
    marco.render(&p);
    p.end();
    // What a picture works out as its bounds misses the children's offsets:
    // the drawing is the frame, whole.
    dibujo.setBoundingRect(QRect(QPoint(0, 0), marco.size()));
    return dibujo;
}

void TReporteOdontograma::Preparar() {
    // The frame and the patient's line are those of the moment the report is
    // asked for, as its lines are.
    ArmarMarco(*this, profesional_);
    // An inactive or empty patients table leaves the name blank rather than failing.
    paciente_ = pacientes_.Active() && !pacientes_.IsEmpty()
                                 ? pacientes_.FieldByName(QStringLiteral("Paciente"))->AsString()
                                 : QString();
    lPaciente->Caption = QStringLiteral("Paciente: ") + paciente_ + QStringLiteral("   Fecha: ") +
                         FormatoCampo::FechaCorta(QDate::currentDate());
    // The chart is drawn again at each preparation, so a reprint shows the latest entries.
    Carta->Dibujo = DibujoDeCarta(datos_);
    // lTotal exists only in the plan report.
    if (lTotal)
        lTotal->Caption = QStringLiteral("Total del plan: ") + datos_.TotalDelPlan().TextoDeMoneda();
}
