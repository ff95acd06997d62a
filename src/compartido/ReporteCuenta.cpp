/*
 * Lays out two printed reports on the page frame: one account's statement for a date range, and
 * the patients with a debtor balance. Each constructor places labels and data fields in
 * millimetres in the title, detail and summary bands, keeps pointers to the labels whose text
 * changes, and sets OnStartPage to copy the values stored by Fijar into them. OnPreview rebuilds
 * the frame and hands the pages to the preview window when one was given. The captions come only
 * from what Fijar stored, so callers call it before Preview.
 */
#include "ReporteCuenta.h"

#include "Bandas.h"
#include "Consulta.h"
#include "Diagramador.h"
#include "MarcoDeReporte.h"
#include "Regional.h"
#include "Textos.h"
#include "VistaPrevia.h"

namespace {
constexpr Qt::Alignment Derecha = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Izquierda = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centro = Qt::AlignHCenter | Qt::AlignVCenter;
const QColor GrisClaro(224, 224, 224);

// Columns in millimetres from the left edge of the printable width.
constexpr QRectF ColFecha(1, 0, 20, 0), ColConcepto(23, 0, 75, 0), ColCargo(100, 0, 28, 0),
    ColPago(130, 0, 28, 0), ColSaldo(160, 0, 30, 0);
// Both sets end at 190 mm: 150 + 40 here, 160 + 30 for the statement's balance column. The zero
// top and height are replaced by En.
constexpr QRectF ColPaciente(1, 0, 110, 0), ColUltimo(113, 0, 35, 0), ColDeuda(150, 0, 40, 0);

// Keeps the column's left edge and width and takes the row's top and height: En(ColCargo, 21, 5)
// is 100, 21, 28 wide, 5 high.
QRectF En(const QRectF& columna, qreal y, qreal alto) {
    return QRectF(columna.left(), y, columna.width(), alto);
}
// The amount's own text with a currency sign in front.
QString Pesos(const TImporte& i) {
    return QStringLiteral("$ ") + i.Texto();
}
} // namespace

TReporteCuenta::TReporteCuenta(TQuery& lineas, TDataSet& profesional, TVistaPrevia* vista,
                               QObject* padre)
    : TReporte(padre), profesional_(profesional), vista_(vista) {
    setObjectName(QStringLiteral("ReporteCuenta"));
    Titulo = QStringLiteral("Estado de cuenta corriente");
    // Each detail line is one row of this query; the detail fields read its columns by name.
    FijarDataSet(&lineas);
    AgregarMarco(*this);

    TBanda& t = BandaTitulo;
    // The title band stacks top to bottom: title 1 to 8, owner 9 to 15, period 15 to 20, grey
    // column header 21 to 26, opening balance 27 to 32; its height of 33 leaves one millimetre
    // below.
    t.AgregarEtiqueta(QStringLiteral("lTitulo"), QRectF(0, 1, AnchoUtil, 7),
                      QStringLiteral("Estado de cuenta corriente"), FuenteDeReporte(14, true),
                      Centro);
    lTitular = t.AgregarEtiqueta(QStringLiteral("lTitular"), QRectF(0, 9, AnchoUtil, 6), QString(),
                                 FuenteDeReporte(12, true), Centro);
    lPeriodo = t.AgregarEtiqueta(QStringLiteral("lPeriodo"), QRectF(0, 15, AnchoUtil, 5), QString(),
                                 FuenteDeReporte(9), Centro);
    t.AgregarRectangulo(QRectF(0, 21, AnchoUtil, 5), GrisClaro);
    const QFont titulos = FuenteDeReporte(8, true);
    t.AgregarEtiqueta(QStringLiteral("tFecha"), En(ColFecha, 21, 5), QStringLiteral("Fecha"),
                      titulos, Izquierda);
    t.AgregarEtiqueta(QStringLiteral("tConcepto"), En(ColConcepto, 21, 5),
                      QStringLiteral("Concepto"), titulos, Izquierda);
    t.AgregarEtiqueta(QStringLiteral("tCargo"), En(ColCargo, 21, 5), QStringLiteral("Cargo"),
                      titulos, Derecha);
    t.AgregarEtiqueta(QStringLiteral("tPago"), En(ColPago, 21, 5), QStringLiteral("Pago"), titulos,
                      Derecha);
    t.AgregarEtiqueta(QStringLiteral("tSaldo"), En(ColSaldo, 21, 5), QStringLiteral("Saldo"),
                      titulos, Derecha);
    const QFont saldo = FuenteDeReporte(9, true);
    t.AgregarEtiqueta(QStringLiteral("lSaldoAnterior"), En(ColConcepto, 27, 5),
                      QStringLiteral("Saldo anterior"), saldo, Izquierda);
    qrSaldoAnterior = t.AgregarEtiqueta(QStringLiteral("qrSaldoAnterior"), En(ColSaldo, 27, 5),
                                        QString(), saldo, Derecha);
    t.Alto = 33;
    t.MarcoAbajo = true;

    TBanda& d = Detalle;
    d.Alto = 4.5;
    const QFont linea = FuenteDeReporte(8);
    // The field names match the query's columns, so the balance column prints the query's running
    // balance, not one worked out here.
    d.AgregarTexto(QStringLiteral("Fecha"), En(ColFecha, 0, 4.5), linea, Izquierda);
    d.AgregarTexto(QStringLiteral("Concepto"), En(ColConcepto, 0, 4.5), linea, Izquierda);
    d.AgregarTexto(QStringLiteral("Cargo"), En(ColCargo, 0, 4.5), linea, Derecha);
    d.AgregarTexto(QStringLiteral("Pago"), En(ColPago, 0, 4.5), linea, Derecha);
    d.AgregarTexto(QStringLiteral("Saldo"), En(ColSaldo, 0, 4.5), linea, Derecha);

    TBanda& r = Resumen;
    const QFont total = FuenteDeReporte(9, true);
    r.AgregarEtiqueta(QStringLiteral("lTotales"), En(ColConcepto, 1, 5),
                      QStringLiteral("Totales del período"), total, Izquierda);
    qrTotalCargos = r.AgregarEtiqueta(QStringLiteral("qrTotalCargos"), En(ColCargo, 1, 5),
                                      QString(), total, Derecha);
    qrTotalPagos = r.AgregarEtiqueta(QStringLiteral("qrTotalPagos"), En(ColPago, 1, 5), QString(),
                                     total, Derecha);
    // The totals line takes 1 to 6 and the grey closing-balance bar 7 to 12.5, inside the band's
    // 13.5.
    r.AgregarRectangulo(QRectF(0, 7, AnchoUtil, 5.5), GrisClaro);
    r.AgregarEtiqueta(QStringLiteral("lSaldoFinal"), En(ColConcepto, 7, 5.5),
                      QStringLiteral("Saldo final"), saldo, Izquierda);
    qrSaldoFinal = r.AgregarEtiqueta(QStringLiteral("qrSaldoFinal"), En(ColSaldo, 7, 5.5),
                                     QString(), saldo, Derecha);
    r.Alto = 13.5;
    r.MarcoArriba = true;
    r.MarcoAbajo = true;

    // Runs at the start of each page, so every page shows the values of the last Fijar, the
    // summary's totals included.
    OnStartPage = [this](TReporte&) {
        lTitular->Caption = titular_;
        lPeriodo->Caption = QStringLiteral("Del ") + FechaCortaEspanol(desde_) +
                            QStringLiteral(" al ") + FechaCortaEspanol(hasta_);
        qrSaldoAnterior->Caption = Pesos(apertura_);
        qrTotalCargos->Caption = Pesos(cargos_);
        qrTotalPagos->Caption = Pesos(pagos_);
        qrSaldoFinal->Caption = Pesos(cierre_);
    };
    OnPreview = [this](TAlmacenDePaginas& almacen) {
        // The frame is rebuilt from the professional's record before showing; with no preview
        // window the pages are not shown.
        ArmarMarco(*this, profesional_);
        if (vista_)
            vista_->Mostrar(this, QStringLiteral("Estado de cuenta corriente: ") + titular_,
                            &almacen);
    };
}

// The closing balance comes before the totals in the parameter list; the panel passes opening +
// charges - payments there.
void TReporteCuenta::Fijar(const QString& titular, const QDate& desde, const QDate& hasta,
                           const TImporte& apertura, const TImporte& cierre, const TImporte& cargos,
                           const TImporte& pagos) {
    titular_ = titular;
    desde_ = desde;
    hasta_ = hasta;
    apertura_ = apertura;
    cierre_ = cierre;
    cargos_ = cargos;
    pagos_ = pagos;
    ArmarMarco(*this, profesional_);
}

TReporteDeudores::TReporteDeudores(TQuery& deudores, TDataSet& profesional, TVistaPrevia* vista,
                                   QObject* padre)
    : TReporte(padre), profesional_(profesional), vista_(vista) {
    setObjectName(QStringLiteral("ReporteDeudores"));
    Titulo = QStringLiteral("Pacientes con saldo deudor");
    FijarDataSet(&deudores);
    AgregarMarco(*this);

    TBanda& t = BandaTitulo;
    t.AgregarEtiqueta(QStringLiteral("lTitulo"), QRectF(0, 1, AnchoUtil, 7),
                      QStringLiteral("Pacientes con saldo deudor"), FuenteDeReporte(14, true),
                      Centro);
    lFecha = t.AgregarEtiqueta(QStringLiteral("lFecha"), QRectF(0, 9, AnchoUtil, 5), QString(),
                               FuenteDeReporte(9), Centro);
    t.AgregarRectangulo(QRectF(0, 15, AnchoUtil, 5), GrisClaro);
    const QFont titulos = FuenteDeReporte(8, true);
    t.AgregarEtiqueta(QStringLiteral("tPaciente"), En(ColPaciente, 15, 5),
                      QStringLiteral("Paciente"), titulos, Izquierda);
    t.AgregarEtiqueta(QStringLiteral("tUltimoCargo"), En(ColUltimo, 15, 5),
                      QStringLiteral("Último cargo"), titulos, Izquierda);
    t.AgregarEtiqueta(QStringLiteral("tSaldo"), En(ColDeuda, 15, 5), QStringLiteral("Saldo"),
                      titulos, Derecha);
    t.Alto = 21;
    t.MarcoAbajo = true;

    TBanda& d = Detalle;
    d.Alto = 4.5;
    const QFont linea = FuenteDeReporte(8);
    d.AgregarTexto(QStringLiteral("Paciente"), En(ColPaciente, 0, 4.5), linea, Izquierda);
    d.AgregarTexto(QStringLiteral("UltimoCargo"), En(ColUltimo, 0, 4.5), linea, Izquierda);
    qrSaldo = d.AgregarEtiqueta(QStringLiteral("qrSaldo"), En(ColDeuda, 0, 4.5), QString(), linea,
                                Derecha);
    d.BeforePrint = [this](TBanda&) {
        // The Saldos column holds whole cents: 12345 becomes the amount 123.45 before the sign is
        // added.
        qrSaldo->Caption =
            Pesos(TImporte::DeCentavos(Valor(QStringLiteral("Saldos")).toLongLong()));
    };

    TBanda& r = Resumen;
    const QFont total = FuenteDeReporte(9, true);
    r.AgregarRectangulo(QRectF(0, 1, AnchoUtil, 5.5), GrisClaro);
    r.AgregarEtiqueta(QStringLiteral("lTotal"), En(ColPaciente, 1, 5.5),
                      QStringLiteral("Total adeudado"), total, Izquierda);
    qrTotal = r.AgregarEtiqueta(QStringLiteral("qrTotal"), En(ColDeuda, 1, 5.5), QString(), total,
                                Derecha);
    r.Alto = 7.5;
    r.MarcoArriba = true;

    OnStartPage = [this](TReporte&) {
        // The date is the day the page is printed, not the day the list was read; the count is the
        // one given to Fijar.
        lFecha->Caption = QStringLiteral("Al ") + FechaCortaEspanol(QDate::currentDate()) +
                          QStringLiteral(": %1 pacientes").arg(cantidad_);
        qrTotal->Caption = Pesos(total_);
    };
    OnPreview = [this](TAlmacenDePaginas& almacen) {
        ArmarMarco(*this, profesional_);
        if (vista_) vista_->Mostrar(this, QStringLiteral("Pacientes con saldo deudor"), &almacen);
    };
}

// Stores what the page captions show and rebuilds the frame, like the statement's Fijar.
void TReporteDeudores::Fijar(const TImporte& total, int cantidad) {
    total_ = total;
    cantidad_ = cantidad;
    ArmarMarco(*this, profesional_);
}
