/*
 * Prints the change trace of a patient's clinical history, one detail band per trace row. The
 * constructor lays out a title band with three column headings and a detail band with two parts: a
 * first line holding the time, the kind of change and who made it, and a wrapping line below
 * holding the before and after contents. DetalleBeforePrint fills those labels from each row just
 * before it prints. Preparar sets the title, and the preview hook builds the frame and shows the
 * pages.
 */
#include "ReporteTrazaClinica.h"

#include "Diagramador.h"
#include "MarcoDeReporte.h"
#include "VistaPrevia.h"

TReporteTrazaClinica::TReporteTrazaClinica(TDataSet& traza, TDataSet& profesional,
                                           TVistaPrevia& vista, QObject* padre)
    : TReporte(padre), profesional_(profesional), vista_(vista) {
    setObjectName(QStringLiteral("ReporteTrazaClinica"));
    Titulo = QStringLiteral("Traza de la historia clínica");
    FijarDataSet(&traza);
    AgregarMarco(*this);

    TBanda& t = BandaTitulo;
    lTitulo = t.AgregarEtiqueta(QStringLiteral("lTitulo"), QRectF(0, 1.5, AnchoUtil, 6), QString(),
                                FuenteDeReporte(12, true), Qt::AlignHCenter | Qt::AlignTop);
    const QFont columnas = FuenteDeReporte(10, true);
    // Columns in millimetres: time from 0 to 36, change from 37 to 95, user from 96 to the
    // printable width; the detail band uses the same x positions.
    t.AgregarEtiqueta(QStringLiteral("QRMomento"), QRectF(0, 9, 36, 4.5),
                      QStringLiteral("Fecha y hora"), columnas);
    t.AgregarEtiqueta(QStringLiteral("QRCambio"), QRectF(37, 9, 58, 4.5), QStringLiteral("Cambio"),
                      columnas);
    t.AgregarEtiqueta(QStringLiteral("QRQuien"), QRectF(96, 9, AnchoUtil - 96, 4.5),
                      QStringLiteral("Usuario o estación"), columnas);
    t.Alto = 14;
    t.MarcoAbajo = true;

    TBanda& d = Detalle;
    d.Alto = 11;
    d.MarcoAbajo = true;
    d.AgregarTexto(QStringLiteral("Momento"), QRectF(0, 0.5, 36, 4.5), FuenteDeReporte(10));
    lQue = d.AgregarEtiqueta(QStringLiteral("lQue"), QRectF(37, 0.5, 58, 4.5), QString(),
                             FuenteDeReporte(10));
    lQuien = d.AgregarEtiqueta(QStringLiteral("lQuien"), QRectF(96, 0.5, AnchoUtil - 96, 4.5),
                               QString(), FuenteDeReporte(10));
    // The contents may run to many lines: the band grows to hold them.
    lContenido = d.AgregarEtiqueta(QStringLiteral("lContenido"), QRectF(4, 5.5, AnchoUtil - 4, 4.5),
                                   QString(), FuenteDeReporte(9));
    lContenido->AjusteDeLinea = true;

    d.BeforePrint = [this](TBanda& b) { DetalleBeforePrint(b); };
    OnPreview = [this](TAlmacenDePaginas& a) { QuickRepPreview(a); };
}

void TReporteTrazaClinica::Preparar() {
    lTitulo->Caption = QStringLiteral("Traza de la historia clínica de ") + paciente_;
}

void TReporteTrazaClinica::DetalleBeforePrint(TBanda&) {
    // Rows whose Tabla is HistoriasClinicas read as history changes and any other value as an
    // image change, so Tipo "T" prints either "T de historia" or "T de imagen".
    const bool historia = Valor(QStringLiteral("Tabla")) == QLatin1String("HistoriasClinicas");
    lQue->Caption = Valor(QStringLiteral("Tipo")) +
                    (historia ? QStringLiteral(" de historia") : QStringLiteral(" de imagen"));
    const QString usuario = Valor(QStringLiteral("Usuario"));
    const QString estacion = Valor(QStringLiteral("Estacion"));
    // With no user, only the station is shown, as "estación E"; otherwise it reads "U (E)".
    lQuien->Caption = usuario.isEmpty()
                          ? QStringLiteral("estación ") + estacion
                          : usuario + QStringLiteral(" (") + estacion + QLatin1Char(')');
    QStringList partes;
    const QString antes = Valor(QStringLiteral("Anterior"));
    const QString despues = Valor(QStringLiteral("Nuevo"));
    // Each side appears only when it has text: with both empty the contents line is blank, and
    // with only Nuevo it reads "Después:" followed by the new text on the next lines.
    if (!antes.isEmpty()) partes << QStringLiteral("Antes:\n") + antes;
    if (!despues.isEmpty()) partes << QStringLiteral("Después:\n") + despues;
    lContenido->Caption = partes.join(QLatin1Char('\n'));
}

void TReporteTrazaClinica::QuickRepPreview(TAlmacenDePaginas& almacen) {
    // The frame is rebuilt from the professional data each time the preview opens.
    ArmarMarco(*this, profesional_);
    vista_.Mostrar(this, QStringLiteral("Traza de la historia clínica - ") + paciente_, &almacen);
}
