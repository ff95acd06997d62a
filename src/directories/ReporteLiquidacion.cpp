/*
 * Lays out a month's printed settlement for either an insurer or a card issuer. The constructor
 * builds three parts: the title band, one detail text per column bound to the lines' query, and a
 * totals band whose rows depend on the issuer type. Fijar stores the issuer's name, month, totals
 * and header. OnStartPage copies that stored state into the labels on each page, so Fijar must
 * come before the layout. OnPreview rebuilds the frame and hands the pages to the preview when
 * there is one.
 */
#include "ReporteLiquidacion.h"

#include "Bandas.h"
#include "Consulta.h"
#include "Diagramador.h"
#include "Literal.h"
#include "MarcoDeReporte.h"
#include "Regional.h"
#include "VistaPrevia.h"

namespace {
constexpr Qt::Alignment Derecha = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Izquierda = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centro = Qt::AlignHCenter | Qt::AlignVCenter;
const QColor GrisClaro(224, 224, 224);

// A column: the field it prints, its title, left edge and width in
// millimetres, and its alignment.
struct TColumna {
    const char *Campo, *Titulo;
    qreal Izq, Ancho;
    Qt::Alignment Alineacion;
};
// Each column starts 1 mm after the previous one ends: Fecha runs 1 to 18 and Paciente starts at
// 19. The last ends at 170 + 20 = 190 mm, the same right edge the totals reach.
const TColumna ColumnasObraSocial[] = {
    {"Fecha", "Fecha", 1, 17, Izquierda},        {"Nombre", "Paciente", 19, 38, Izquierda},
    {"Afiliado", "Afiliado", 58, 20, Izquierda}, {"Concepto", "Prestación", 79, 58, Izquierda},
    {"Situacion", "Estado", 138, 31, Izquierda}, {"Reclamado", "Reclamado", 170, 20, Derecha},
};
// Cards have one more column in the same span: 1 + 18 + 1 = 20, 20 + 42 + 1 = 63, and Neto ends at
// 168 + 22 = 190.
const TColumna ColumnasTarjeta[] = {
    {"Fecha", "Fecha", 1, 18, Izquierda},        {"Nombre", "Nombre", 20, 42, Izquierda},
    {"Concepto", "Concepto", 63, 38, Izquierda}, {"Situacion", "Estado", 102, 22, Izquierda},
    {"Reclamado", "Importe", 125, 21, Derecha},  {"ComisionTexto", "Comisión", 147, 20, Derecha},
    {"NetoTexto", "Neto", 168, 22, Derecha},
};

QString Pesos(const TImporte& i) {
    return QStringLiteral("$ ") + i.Texto();
}
// arancel is read as hundredths of a percent: 350 prints as the amount text of 3.50 followed by "
// %".
QString Porcentaje(int arancel) {
    return TImporte::DeCentavos(arancel).Texto() + QStringLiteral(" %");
}
} // namespace

TReporteLiquidacion::TReporteLiquidacion(TTitular tipo, TQuery& lineas, TDataSet& profesional,
                                         TVistaPrevia* vista, QObject* padre)
    : TReporte(padre), tipo_(tipo), profesional_(profesional), vista_(vista) {
    const bool tarjeta = tipo == TTitular::Tarjeta;
    setObjectName(QStringLiteral("ReporteLiquidacion"));
    Titulo = tarjeta ? L("Liquidación de tarjeta de crédito") : L("Liquidación de obra social");
    FijarDataSet(&lineas);
    AgregarMarco(*this);

    // Top to bottom: the title at 1–8 mm, the issuer at 9–15, the month at 15–20, then a grey
    // strip at 21–26 behind the column headings.
    TBanda& t = BandaTitulo;
    t.AgregarEtiqueta(QStringLiteral("lTitulo"), QRectF(0, 1, AnchoUtil, 7), Titulo,
                      FuenteDeReporte(14, true), Centro);
    lTitular = t.AgregarEtiqueta(QStringLiteral("lTitular"), QRectF(0, 9, AnchoUtil, 6), QString(),
                                 FuenteDeReporte(12, true), Centro);
    lMes = t.AgregarEtiqueta(QStringLiteral("lMes"), QRectF(0, 15, AnchoUtil, 5), QString(),
                             FuenteDeReporte(9), Centro);
    t.AgregarRectangulo(QRectF(0, 21, AnchoUtil, 5), GrisClaro);
    // An insurer's lines carry longer texts (treatment, rejection reason).
    const QFont titulos = FuenteDeReporte(8, true), linea = FuenteDeReporte(tarjeta ? 8 : 7);
    TBanda& d = Detalle;
    d.Alto = 4.5;
    // Each column adds two things at the same x and width: a heading named "t" plus its field, and
    // a detail text bound to that field. That keeps heading and value aligned.
    const auto columnas = [&](const auto& lista) {
        for (const TColumna& c : lista) {
            t.AgregarEtiqueta(QStringLiteral("t") + QString::fromLatin1(c.Campo),
                              QRectF(c.Izq, 21, c.Ancho, 5), QString::fromUtf8(c.Titulo), titulos,
                              c.Alineacion);
            d.AgregarTexto(QString::fromLatin1(c.Campo), QRectF(c.Izq, 0, c.Ancho, 4.5), linea,
                           c.Alineacion);
        }
    };
    if (tarjeta)
        columnas(ColumnasTarjeta);
    else
        columnas(ColumnasObraSocial);
    t.Alto = 27;
    t.MarcoAbajo = true;

    // The totals: every figure the sum of the lines' cents.
    TBanda& r = Resumen;
    const QFont total = FuenteDeReporte(9, true), normal = FuenteDeReporte(9);
    const QRectF rotulo(100, 0, 60, 5), cifra(160, 0, 30, 5);
    qreal y = 1;
    // Each call puts a caption and an amount at the running y, named "l" and "qr" plus the name,
    // then moves y down 5 and returns the amount label. When etiqueta is given it receives the
    // caption, so that text can be set later.
    const auto fila = [&](const char* nombre, const QString& texto, const QFont& fuente,
                          TEtiqueta** etiqueta = nullptr) {
        TEtiqueta* l = r.AgregarEtiqueta(QStringLiteral("l") + QString::fromLatin1(nombre),
                                         rotulo.translated(0, y), texto, fuente, Izquierda);
        if (etiqueta) *etiqueta = l;
        TEtiqueta* v = r.AgregarEtiqueta(QStringLiteral("qr") + QString::fromLatin1(nombre),
                                         cifra.translated(0, y), QString(), fuente, Derecha);
        y += 5;
        return v;
    };
    qrPresentado =
        fila("Presentado", tarjeta ? L("Total de cobros") : L("Total presentado"), normal);
    qrRechazado = fila("Rechazado", L("Rechazado"), normal);
    // Only cards get this row, so qrComision and lComision stay null for insurers.
    if (tarjeta) qrComision = fila("Comision", L("Comisión"), normal, &lComision);
    r.AgregarRectangulo(QRectF(100, y, 90, 5.5), GrisClaro);
    qrNeto = fila("Neto", L("A cobrar"), total);
    y += 1;
    qrPago = r.AgregarEtiqueta(QStringLiteral("qrPago"), QRectF(1, y, AnchoUtil - 2, 5), QString(),
                               normal, Izquierda);
    // Traced for a card: rows at y 1, 6 and 11, then the grey bar and A cobrar at 16. y ends at
    // 21, plus 1 puts the payment line at 22 and makes the band 28 high. An insurer's ends at 17
    // and 23.
    r.Alto = y + 6;
    r.MarcoArriba = true;

    // Fills every caption from the state Fijar stored; the commission texts are set only where
    // that row exists.
    OnStartPage = [this](TReporte&) {
        lTitular->Caption = titular_;
        lMes->Caption = TDatosLiquidaciones::TextoDelMes(mes_);
        qrPresentado->Caption = Pesos(totales_.Presentado);
        qrRechazado->Caption = Pesos(totales_.Rechazado);
        if (qrComision) {
            qrComision->Caption = Pesos(totales_.Comision);
            lComision->Caption = L("Comisión (") + Porcentaje(cabecera_.Arancel) + L(")");
        }
        qrNeto->Caption = Pesos(totales_.Neto);
        // With no payment in the header the line reads as pending; otherwise it shows the
        // payment's date and amount.
        qrPago->Caption = cabecera_.Pago
                              ? L("Pagada el ") + FechaCortaEspanol(cabecera_.Pago->Fecha) +
                                    L(": ") + Pesos(cabecera_.Pago->Importe)
                              : L("Pendiente de pago");
    };
    // The frame is rebuilt from the professional's data set before showing; with no preview
    // nothing is shown.
    OnPreview = [this](TAlmacenDePaginas& almacen) {
        ArmarMarco(*this, profesional_);
        if (vista_) vista_->Mostrar(this, Titulo + QStringLiteral(": ") + titular_, &almacen);
    };
}

void TReporteLiquidacion::Fijar(const QString& titular, const QDate& mes,
                                const TDatosLiquidaciones::TTotales& t,
                                const TDatosLiquidaciones::TCabecera& cabecera) {
    titular_ = titular;
    mes_ = mes;
    totales_ = t;
    cabecera_ = cabecera;
    ArmarMarco(*this, profesional_);
}
