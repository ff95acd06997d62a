// Looks at the printed appointment day as the receptionist gets it: books a
// day in a temporary office, previews the report, and saves a picture of
// the preview window (at the fit zoom and at 100 %) and the PDF of the
// report into the folder given (default /tmp).
//   vista_reportes [carpeta]
// It draws off screen by itself, so it needs no display (a server, a
// terminal over ssh); another platform can still be asked for with
// QT_QPA_PLATFORM.
#include "EscenaDeReportes.h"

#include <QApplication>
#include <QToolButton>

int main(int argc, char** argv) {
    // The pictures are grabbed from the widgets, never from a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString carpeta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    TOficinaDePrueba oficina;
    TEscenaDeReportes e(2);
    e.FijarProfesional({{"Profesional", "Dra. María Inés Fernández"},
                        {"Matricula", "MP 12345"},
                        {"Calle", "Av. Hipólito Yrigoyen"},
                        {"Nro", "1450"},
                        {"CP", "X5000"},
                        {"Localidad", "Córdoba"},
                        {"Telefono", "(0351) 422-3344"},
                        {"Fax", ""},
                        {"Email", "consultorio.fernandez@ejemplo.com.ar"}});
    const struct {
        const char *hora, *p1, *t1, *p2, *t2;
    } turnos[] = {
        {"09:00", "García, Ana María", "4555-1234", "", ""},
        {"09:30", "Núñez, Pedro", "15-6677-8899", "Álvarez, Rosa", "4777-0001"},
        {"10:30", "Peña, Marta", "4666-2020", "", ""},
        {"11:00", "Zapata Echeverría de los Santos, Luis Alberto", "0351-15-555-12345", "", ""},
        {"16:00", "Pérez, Juan", "4321-9876", "Gómez, Luis", "15-1111-2222"},
        {"19:30", "Fernández, Lucía", "4888-3030", "", ""},
    };
    for (const auto& t : turnos)
        e.Reservar(QString::fromUtf8(t.hora), QString::fromUtf8(t.p1), QString::fromUtf8(t.t1),
                   QString::fromUtf8(t.p2), QString::fromUtf8(t.t2));
    TAlmacenDePaginas* a = e.Previsualizar();
    if (!a) return 1;
    QApplication::processEvents();
    e.vista->grab().save(carpeta + QStringLiteral("/vista_previa.png"));
    e.vista->btnZoom100->click();
    QApplication::processEvents();
    e.vista->grab().save(carpeta + QStringLiteral("/vista_previa_100.png"));
    e.vista->btnNextPage->click();
    e.vista->btnZoomToWidth->click();
    QApplication::processEvents();
    e.vista->grab().save(carpeta + QStringLiteral("/vista_previa_ancho_p2.png"));
    return a->GuardarComoPdf(carpeta + QStringLiteral("/turnos.pdf"), e.reporte->Titulo) ? 0 : 1;
}
