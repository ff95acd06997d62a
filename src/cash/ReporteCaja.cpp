/*
 * Lays out the daily cash report: a title band with the date and the opening balance, a detail
 * band with one line per movement of the query, and a summary band with the totals and the closing
 * balance. Preparar copies the current closing's date and figures into members. The start-page
 * handler writes them into the labels, and each detail line's BeforePrint puts its amount under
 * Entradas or Salidas. The preview handler builds the frame and opens the preview window, and the
 * movements query is closed once the preview ends.
 */
#include "ReporteCaja.h"

#include "Consulta.h"
#include "Diagramador.h"
#include "MarcoDeReporte.h"
#include "Regional.h"
#include "Tabla.h"
#include "Textos.h"
#include "VistaPrevia.h"

namespace {
// Columns in millimetres from the left edge of the printable width.
constexpr QRectF Nombre(2.6, 0, 52.9, 0), DetalleCol(60.9, 0, 62.2, 0), Entradas(128.3, 0, 26.5, 0),
    Salidas(160.1, 0, 26.5, 0);

// Takes a column's horizontal span at a band's height: En(Entradas, 16, 5) gives x 128.3, width
// 26.5, y 16, height 5.
QRectF En(const QRectF& columna, qreal y, qreal alto) {
    return QRectF(columna.left(), y, columna.width(), alto);
}

constexpr Qt::Alignment Derecha = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Izquierda = Qt::AlignLeft | Qt::AlignVCenter;
const QColor GrisClaro(224, 224, 224);

// Reads a float field of the current row as a TImporte.
TImporte Campo(TTable* t, const char* nombre) {
    return TImporte::DeDouble(t->FieldByName(QString::fromLatin1(nombre))->AsFloat());
}
} // namespace

// The sign is always dropped; the column an amount sits in carries it, so -150 prints under
// Salidas as "$" and 150.
QString ImporteDeReporte(TImporte importe) {
    return QStringLiteral("$") + importe.Absoluto().TextoDeOchoCifras();
}

QString ImporteDeReporte(double importe) {
    return ImporteDeReporte(TImporte::DeDouble(importe));
}

TReporteCaja::TReporteCaja(TQuery& movimientos, TTable& cierres, TDataSet& profesional,
                           TVistaPrevia& vista, QObject* padre)
    : TReporte(padre), movimientos_(movimientos), cierres_(cierres), profesional_(profesional),
      vista_(vista) {
    setObjectName(QStringLiteral("ReporteCaja"));
    Titulo = QStringLiteral("Reporte diario de caja");
    // The detail band prints once per row of the movements query.
    FijarDataSet(&movimientos_);
    AgregarMarco(*this);

    TBanda& t = BandaTitulo;
    lTitulo = t.AgregarEtiqueta(QStringLiteral("lTitulo"), QRectF(0, 1, AnchoUtil, 6), QString(),
                                FuenteDeReporte(12, true), Qt::AlignHCenter | Qt::AlignVCenter);
    lTitulo1 =
        t.AgregarEtiqueta(QStringLiteral("lTitulo1"), QRectF(0, 7.5, AnchoUtil, 7), QString(),
                          FuenteDeReporte(14, true), Qt::AlignHCenter | Qt::AlignVCenter);
    // Grey header bar from 16 to 21 mm, with the column captions on it; the opening balance row
    // sits at 22.5 mm and the band ends at 28.5 mm.
    t.AgregarRectangulo(QRectF(0, 16, AnchoUtil, 5), GrisClaro);
    const QFont titulos = FuenteDeReporte(8);
    t.AgregarEtiqueta(QStringLiteral("tNombre"), En(Nombre, 16, 5), QStringLiteral("Nombre"),
                      titulos, Izquierda);
    t.AgregarEtiqueta(QStringLiteral("tDetalle"), En(DetalleCol, 16, 5), QStringLiteral("Detalle"),
                      titulos, Izquierda);
    t.AgregarEtiqueta(QStringLiteral("tEntradas"), En(Entradas, 16, 5), QStringLiteral("Entradas"),
                      titulos, Derecha);
    t.AgregarEtiqueta(QStringLiteral("tSalidas"), En(Salidas, 16, 5), QStringLiteral("Salidas"),
                      titulos, Derecha);
    const QFont saldo = FuenteDeReporte(10, true);
    t.AgregarEtiqueta(QStringLiteral("lSaldoAnterior"), En(DetalleCol, 22.5, 5),
                      QStringLiteral("Saldo Anterior:"), saldo, Derecha);
    qrSaldoInicialMas = t.AgregarEtiqueta(QStringLiteral("qrSaldoInicialMas"),
                                          En(Entradas, 22.5, 5), QString(), saldo, Derecha);
    qrSaldoInicialMenos = t.AgregarEtiqueta(QStringLiteral("qrSaldoInicialMenos"),
                                            En(Salidas, 22.5, 5), QString(), saldo, Derecha);
    t.Alto = 28.5;
    t.MarcoAbajo = true;

    TBanda& d = Detalle;
    d.Alto = 4.5;
    const QFont linea = FuenteDeReporte(8);
    d.AgregarTexto(QStringLiteral("Paciente"), En(Nombre, 0, 4.5), linea, Izquierda);
    d.AgregarTexto(QStringLiteral("Detalle"), En(DetalleCol, 0, 4.5), linea, Izquierda);
    qrEntrada = d.AgregarEtiqueta(QStringLiteral("qrEntrada"), En(Entradas, 0, 4.5), QString(),
                                  linea, Derecha);
    qrSalida = d.AgregarEtiqueta(QStringLiteral("qrSalida"), En(Salidas, 0, 4.5), QString(), linea,
                                 Derecha);

    TBanda& r = Resumen;
    const QFont total = FuenteDeReporte(9, true);
    r.AgregarEtiqueta(QStringLiteral("lTotales"), En(DetalleCol, 1, 5), QStringLiteral("Totales:"),
                      total, Derecha);
    qrTotalEntradas = r.AgregarEtiqueta(QStringLiteral("qrTotalEntradas"), En(Entradas, 1, 5),
                                        QString(), total, Derecha);
    qrTotalSalidas = r.AgregarEtiqueta(QStringLiteral("qrTotalSalidas"), En(Salidas, 1, 5),
                                       QString(), total, Derecha);
    // Totals sit at 1 mm; the grey bar from 7 to 12.5 mm carries the closing balance, and the band
    // is 13.5 mm high.
    r.AgregarRectangulo(QRectF(0, 7, AnchoUtil, 5.5), GrisClaro);
    r.AgregarEtiqueta(QStringLiteral("lSaldoFinal"), En(DetalleCol, 7, 5.5),
                      QStringLiteral("Saldo Final:"), saldo, Derecha);
    qrSaldoFinalMas = r.AgregarEtiqueta(QStringLiteral("qrSaldoFinalMas"), En(Entradas, 7, 5.5),
                                        QString(), saldo, Derecha);
    qrSaldoFinalMenos = r.AgregarEtiqueta(QStringLiteral("qrSaldoFinalMenos"), En(Salidas, 7, 5.5),
                                          QString(), saldo, Derecha);
    r.Alto = 13.5;
    r.MarcoArriba = true;
    r.MarcoAbajo = true;

    OnStartPage = [this](TReporte& rep) { QuickRepStartPage(rep); };
    d.BeforePrint = [this](TBanda& b) { bDetalleBeforePrint(b); };
    OnPreview = [this](TAlmacenDePaginas& a) { QuickRepPreview(a); };
    AfterPreview = [this] { QuickRepAfterPreview(); };
}

// Must run before the report prints, since the page handler reads only these members. With the
// closings table inactive or empty, the date is invalid and every figure is zero.
void TReporteCaja::Preparar() {
    TTable* c = &cierres_;
    const bool hay = c->Active() && !c->IsEmpty();
    fecha_ = hay ? c->FieldByName(QStringLiteral("Fecha"))->AsDate() : QDate();
    saldoInicial_ = hay ? Campo(c, "SaldoInicial") : TImporte();
    entradas_ = hay ? Campo(c, "Entradas") : TImporte();
    salidas_ = hay ? Campo(c, "Salidas") : TImporte();
    saldoFinal_ = hay ? Campo(c, "SaldoFinal") : TImporte();
}

void TReporteCaja::QuickRepStartPage(TReporte&) {
    lTitulo->Caption = QStringLiteral("Reporte diario de Caja");
    lTitulo1->Caption = FechaEnLetras(fecha_);
    // A balance goes under "Entradas" when it is 0 or more, else under
    // "Salidas" without its sign.
    const auto saldo = [](TImporte v, TEtiqueta* mas, TEtiqueta* menos) {
        // A balance of -200 leaves the Entradas label empty and prints "$" and 200 under Salidas;
        // a zero balance shows under Entradas.
        mas->Caption = v.EsNegativo() ? QString() : ImporteDeReporte(v);
        menos->Caption = v.EsNegativo() ? ImporteDeReporte(v) : QString();
    };
    saldo(saldoInicial_, qrSaldoInicialMas, qrSaldoInicialMenos);
    // Totals go to their own columns whatever their sign.
    qrTotalEntradas->Caption = ImporteDeReporte(entradas_);
    qrTotalSalidas->Caption = ImporteDeReporte(salidas_);
    saldo(saldoFinal_, qrSaldoFinalMas, qrSaldoFinalMenos);
}

void TReporteCaja::bDetalleBeforePrint(TBanda&) {
    // Both labels are cleared first so the previous line's amount does not remain in the column
    // this line leaves empty.
    qrEntrada->Caption.clear();
    qrSalida->Caption.clear();
    const TImporte importe = TImporte::DeDouble(ValorDe(QStringLiteral("Importe")).toDouble());
    (importe.EsNegativo() ? qrSalida : qrEntrada)->Caption = ImporteDeReporte(importe);
}

void TReporteCaja::QuickRepPreview(TAlmacenDePaginas& almacen) {
    // The frame is built from the professional's data before the preview is shown.
    ArmarMarco(*this, profesional_);
    vista_.Mostrar(this,
                   QStringLiteral("Reporte diario de Caja del día: ") + FechaCortaEspanol(fecha_),
                   &almacen);
}

void TReporteCaja::QuickRepAfterPreview() {
    // The movements query is closed after the preview, so it has to be opened again before the
    // next report.
    movimientos_.Close();
}
