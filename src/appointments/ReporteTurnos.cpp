#include "ReporteTurnos.h"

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
constexpr TColumna Columnas[] = {
    {"Paciente1", 18.5, 45.0},
    {"TelefonoPaciente1", 65.1, 37.0},
    {"Paciente2", 104.0, 45.0},
    {"TelefonoPaciente2", 150.5, 37.0},
};
constexpr qreal AltoDeLinea = 5.0;
} // namespace

TReporteTurnos::TReporteTurnos(TTable& turnos, TDataSet& profesional, TVistaPrevia& vista,
                               QObject* padre)
    : TReporte(padre), profesional_(profesional), vista_(vista) {
    setObjectName(QStringLiteral("ReporteTurnos"));
    Titulo = QStringLiteral("Reporte de turnos diarios");
    FijarDataSet(&turnos);
    AgregarMarco(*this);

    TBanda& t = BandaTitulo;
    lTitulo = t.AgregarEtiqueta(QStringLiteral("lTitulo"), QRectF(0, 1.5, AnchoUtil, 6), QString(),
                                FuenteDeReporte(12, true), Qt::AlignHCenter | Qt::AlignTop);
    const QFont columnas = FuenteDeReporte(10);
    t.AgregarEtiqueta(QStringLiteral("QRHora"), QRectF(1.9, 9, 13.2, 4.5), QStringLiteral("Hora"),
                      columnas, Qt::AlignHCenter | Qt::AlignTop);
    t.AgregarEtiqueta(QStringLiteral("QRPaciente"), QRectF(18.5, 9, 83.9, 4.5),
                      QStringLiteral("Paciente"), columnas, Qt::AlignHCenter | Qt::AlignTop);
    t.AgregarEtiqueta(QStringLiteral("QRSobreturno"), QRectF(104.0, 9, 83.3, 4.5),
                      QStringLiteral("Sobreturno"), columnas, Qt::AlignHCenter | Qt::AlignTop);
    t.Alto = 14;
    t.MarcoAbajo = true;

    TBanda& d = Detalle;
    d.Alto = AltoDeLinea;
    d.AgregarTexto(QStringLiteral("fHora"), QRectF(1.9, 0.5, 13.2, 4.5), FuenteDeReporte(10, true),
                   Qt::AlignHCenter | Qt::AlignTop);
    for (const TColumna& c : Columnas)
        d.AgregarTexto(QLatin1String(c.Campo), QRectF(c.Izquierda, 0.5, c.Ancho, 4.5),
                       FuenteDeReporte(10), Qt::AlignLeft | Qt::AlignTop);
    d.AgregarLineaVertical(17.2, Qt::blue);
    d.AgregarLineaVertical(103.2, Qt::blue);

    OnStartPage = [this](TReporte& r) { QuickRepStartPage(r); };
    d.BeforePrint = [this](TBanda& b) { DetalleBeforePrint(b); };
    OnPreview = [this](TAlmacenDePaginas& a) { QuickRepPreview(a); };
}

void TReporteTurnos::Preparar() {
    seleccion_ = SeleccionActiva ? SeleccionActiva() : QString();
    horario_ = Horario ? Horario() : THorarioDelDia{};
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
}

void TReporteTurnos::QuickRepPreview(TAlmacenDePaginas& almacen) {
    ArmarMarco(*this, profesional_);
    vista_.Mostrar(this, QStringLiteral("Turnos -") + seleccion_, &almacen);
}
