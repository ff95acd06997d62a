/*
 * Lays out the printed list of the day's appointments and fills each of its lines. The constructor
 * places the title band's headings, one detail line per row of the appointments table (the hour,
 * both patients with their phones, and two lab-order marks), and a summary band with the key to
 * the marks. It then hooks the page-start, before-print and preview handlers. Preparar takes the
 * selection text, the office hours and the set of patients with pending orders once per layout,
 * and the handlers read only those copies.
 */
#include "ReporteTurnos.h"

#include "DataSet.h"
#include "Diagramador.h"
#include "Horario.h"
#include "MarcoDeReporte.h"
#include "Tabla.h"
#include "VistaPrevia.h"

#include <QApplication>
#include <QPalette>

namespace {
// Columns in millimetres from the left edge of the printable width.
struct TColumna {
    const char* Campo;
    qreal Izquierda, Ancho;
};
// Millimetre spans: booked name 18.5 to 63.5, its phone 65.1 to 102.1, overbooked name 104.0 to
// 149.0, its phone 150.5 to 187.5.
constexpr TColumna Columnas[] = {
    {"Paciente1", 18.5, 45.0},
    {"TelefonoPaciente1", 65.1, 37.0},
    {"Paciente2", 104.0, 45.0},
    {"TelefonoPaciente2", 150.5, 37.0},
};
// A patient waiting for an order of a laboratory: a mark at the right end of
// the person's phone column (a phone leaves it free; the name's column is
// the name's), explained once under the list.
const QString MarcaDePedido = QStringLiteral("(L)");
// Detail texts are 4.5 mm high and start 0.5 mm down, so they end exactly at this 5 mm line
// height.
constexpr qreal AltoDeLinea = 5.0;
} // namespace

TReporteTurnos::TReporteTurnos(TTable& turnos, TDataSet& profesional, TVistaPrevia& vista,
                               QObject* padre)
    : TReporte(padre), profesional_(profesional), vista_(vista) {
    setObjectName(QStringLiteral("ReporteTurnos"));
    Titulo = QStringLiteral("Reporte de turnos diarios");
    // The detail band prints one line per row of this table, so the day shown is whatever rows the
    // table holds.
    FijarDataSet(&turnos);
    AgregarMarco(*this);

    TBanda& t = BandaTitulo;
    // Left without text here: each page start sets it to the day heading taken in Preparar.
    lTitulo = t.AgregarEtiqueta(QStringLiteral("lTitulo"), QRectF(0, 1.5, AnchoUtil, 6), QString(),
                                FuenteDeReporte(12, true), Qt::AlignHCenter | Qt::AlignTop);
    const QFont columnas = FuenteDeReporte(10);
    t.AgregarEtiqueta(QStringLiteral("QRHora"), QRectF(1.9, 9, 13.2, 4.5), QStringLiteral("Hora"),
                      columnas, Qt::AlignHCenter | Qt::AlignTop);
    t.AgregarEtiqueta(QStringLiteral("QRPaciente"), QRectF(18.5, 9, 83.9, 4.5),
                      QStringLiteral("Paciente"), columnas, Qt::AlignHCenter | Qt::AlignTop);
    t.AgregarEtiqueta(QStringLiteral("QRSobreturno"), QRectF(104.0, 9, 83.3, 4.5),
                      QStringLiteral("Sobreturno"), columnas, Qt::AlignHCenter | Qt::AlignTop);
    // The headings start at 9 mm and are 4.5 mm high, ending at 13.5 mm, inside the 14 mm band.
    t.Alto = 14;
    t.MarcoAbajo = true;

    TBanda& d = Detalle;
    d.Alto = AltoDeLinea;
    d.AgregarTexto(QStringLiteral("fHora"), QRectF(1.9, 0.5, 13.2, 4.5), FuenteDeReporte(10, true),
                   Qt::AlignHCenter | Qt::AlignTop);
    for (const TColumna& c : Columnas)
        d.AgregarTexto(QLatin1String(c.Campo), QRectF(c.Izquierda, 0.5, c.Ancho, 4.5),
                       FuenteDeReporte(10), Qt::AlignLeft | Qt::AlignTop);
    // Each mark ends at its phone column's right edge: 97.6 + 4.5 = 102.1 and 183.0 + 4.5 = 187.5.
    lPedido1 = d.AgregarEtiqueta(QStringLiteral("lPedido1"), QRectF(97.6, 0.5, 4.5, 4.5), QString(),
                                 FuenteDeReporte(8, true), Qt::AlignRight | Qt::AlignTop);
    lPedido2 =
        d.AgregarEtiqueta(QStringLiteral("lPedido2"), QRectF(183.0, 0.5, 4.5, 4.5), QString(),
                          FuenteDeReporte(8, true), Qt::AlignRight | Qt::AlignTop);
    // These rules fall in the gaps between columns: between the hour (ending at 15.1) and the
    // booked name (18.5), and between the first phone (ending at 102.1) and the overbooked name
    // (104.0).
    d.AgregarLineaVertical(17.2, Qt::blue);
    d.AgregarLineaVertical(103.2, Qt::blue);

    Resumen.Alto = 7;
    lClavePedidos =
        Resumen.AgregarEtiqueta(QStringLiteral("lClavePedidos"), QRectF(1.9, 2, AnchoUtil - 4, 4.5),
                                QString(), FuenteDeReporte(8), Qt::AlignLeft | Qt::AlignTop);

    OnStartPage = [this](TReporte& r) { QuickRepStartPage(r); };
    d.BeforePrint = [this](TBanda& b) { DetalleBeforePrint(b); };
    OnPreview = [this](TAlmacenDePaginas& a) { QuickRepPreview(a); };
}

void TReporteTurnos::Preparar() {
    // If a provider is not set, the title is blank and every bound is empty.
    seleccion_ = SeleccionActiva ? SeleccionActiva() : QString();
    horario_ = Horario ? Horario() : THorarioDelDia{};
    conPedido_.clear();
    // Without the provider or a dataset, conPedido_ stays empty, so no line gets a mark and the
    // key stays blank.
    if (PacientesConPedido && DataSet()) {
        // The rows the report prints, read without moving the cursor.
        TDataSet& t = *DataSet();
        QVector<int> pacientes;
        const TField* uno = t.FindField(QStringLiteral("ControlPaciente1"));
        const TField* dos = t.FindField(QStringLiteral("ControlPaciente2"));
        // If either Control field is missing or the table is closed, nothing is read. Otherwise
        // each row adds two numbers, including 0 for an empty position, so 3 rows give 6 entries.
        for (int i = 0; uno && dos && t.Active() && i < t.RecordCount(); ++i) {
            const TRegistro r = t.RegistroEn(i);
            pacientes << r.value(uno->Indice()).toInt() << r.value(dos->Indice()).toInt();
        }
        conPedido_ = PacientesConPedido(pacientes);
    }
    lClavePedidos->Caption =
        conPedido_.isEmpty()
            ? QString()
            : MarcaDePedido +
                  QStringLiteral(
                      " Paciente con un pedido de laboratorio sin recibir para este día");
}

void TReporteTurnos::QuickRepStartPage(TReporte&) {
    lTitulo->Caption = seleccion_;
}

void TReporteTurnos::DetalleBeforePrint(TBanda& banda) {
    // The same rule and the same grey as the day list's rows.
    const bool fuera =
        FueraDeHorario(Valor(QStringLiteral("fHora")), horario_.MananaDesde, horario_.MananaHasta,
                       horario_.TardeDesde, horario_.TardeHasta);
    banda.Color = fuera ? QApplication::palette().color(QPalette::Active, QPalette::Midlight)
                        : QColor(Qt::white);
    // Control 0, an empty position, is never marked, even if the set holds it.
    const auto marca = [this](const char* control) {
        const int paciente = ValorDe(QString::fromLatin1(control)).toInt();
        return paciente > 0 && conPedido_.contains(paciente) ? MarcaDePedido : QString();
    };
    lPedido1->Caption = marca("ControlPaciente1");
    lPedido2->Caption = marca("ControlPaciente2");
}

void TReporteTurnos::QuickRepPreview(TAlmacenDePaginas& almacen) {
    ArmarMarco(*this, profesional_);
    // The selection text starts with a blank, so the title reads "Turnos - " followed by the day.
    vista_.Mostrar(this, QStringLiteral("Turnos -") + seleccion_, &almacen);
}
