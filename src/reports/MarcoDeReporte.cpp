/*
 * Builds and fills the header and footer that frame a report. AgregarMarco adds named, centred
 * labels with fixed millimetre geometry. ArmarMarco later fills their captions by name from the
 * professional data set's first record. It must run after AgregarMarco, because captions for
 * labels the report cannot find are silently skipped.
 */
#include "MarcoDeReporte.h"

#include "DataSet.h"
#include "Diagramador.h"
#include "Reporte.h"

void AgregarMarco(TReporte& reporte) {
    const auto centro = Qt::AlignHCenter | Qt::AlignTop;
    TBanda& e = reporte.EncabezadoDePagina;
    // The header's labels stack at 0–5, 5–14 and 14–19 mm within the 20 mm band.
    e.AgregarEtiqueta(QStringLiteral("QRConsultorio"), QRectF(0, 0, AnchoUtil, 5),
                      QStringLiteral("Consultorio Odontológico"), FuenteDeReporte(10, true, true),
                      centro);
    e.AgregarEtiqueta(QStringLiteral("QRProfesional"), QRectF(0, 5, AnchoUtil, 9), QString(),
                      FuenteDeReporte(20, true, true), centro);
    e.AgregarEtiqueta(QStringLiteral("QRMatricula"), QRectF(0, 14, AnchoUtil, 5), QString(),
                      FuenteDeReporte(10, true, true), centro);
    e.Alto = 20;
    e.MarcoAbajo = true;
    // A 0.6 mm rule under the header, three times the default thickness.
    e.GrosorDeMarco = 0.6;

    TBanda& p = reporte.PieDePagina;
    // The footer's labels occupy 1–6.5, 6.5–10.5 and 10.5–14.5 mm, filling the 14.5 mm band
    // exactly.
    p.AgregarEtiqueta(QStringLiteral("QRDireccion"), QRectF(0, 1, AnchoUtil, 5.5), QString(),
                      FuenteDeReporte(11, true, true), centro);
    p.AgregarEtiqueta(QStringLiteral("QRComunicar"), QRectF(0, 6.5, AnchoUtil, 4), QString(),
                      FuenteDeReporte(8, true, true), centro);
    p.AgregarEtiqueta(QStringLiteral("QRLocalidad"), QRectF(0, 10.5, AnchoUtil, 4), QString(),
                      FuenteDeReporte(8, true, true), centro);
    p.Alto = 14.5;
    p.MarcoArriba = true;
}

void ArmarMarco(TReporte& reporte, TDataSet& profesional) {
    // The first record, read without moving the table's cursor.
    const TRegistro registro =
        profesional.Active() && !profesional.IsEmpty() ? profesional.RegistroEn(0) : TRegistro();
    auto campo = [&](const char* nombre) {
        const TField* f = profesional.FindField(QLatin1String(nombre));
        // A missing field, or an index past the record's size, yields an empty string instead of
        // an error.
        return f && f->Indice() < registro.size() ? registro[f->Indice()].toString() : QString();
    };
    auto recortado = [&](const char* nombre) { return campo(nombre).trimmed(); };
    auto fijar = [&](const char* etiqueta, const QString& texto) {
        // A label name the report does not have is skipped.
        if (TEtiqueta* e = reporte.Etiqueta(QLatin1String(etiqueta))) e->Caption = texto;
    };
    // The name and the licence number print as stored; the rest trimmed.
    fijar("QRProfesional", campo("Profesional"));
    fijar("QRMatricula", QStringLiteral("Matricula nro.: ") + campo("Matricula"));
    // For example, Calle "Sur " and Nro "120" give "Sur nro. 120"; with no record the line is just
    // " nro. ".
    fijar("QRDireccion", recortado("Calle") + QStringLiteral(" nro. ") + recortado("Nro"));
    fijar("QRComunicar", QStringLiteral("Tel.: ") + recortado("Telefono") +
                             QStringLiteral(" - Fax: ") + recortado("Fax") +
                             QStringLiteral(" - Email: ") + recortado("Email"));
    // The postal code and the town are joined by " - ", and both parts are trimmed.
    fijar("QRLocalidad", recortado("CP") + QStringLiteral(" - ") + recortado("Localidad"));
}
