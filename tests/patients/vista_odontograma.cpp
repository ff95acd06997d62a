// Not a test: saves pictures of the chart item with a seeded chart (today's
// and a past day's) and the printed plan and chart as PDF files, for a
// person to look at. Usage: vista_odontograma <folder>
#include "DatosOdontograma.h"
#include "DatosDelRegistro.h"
#include "EscenaDePacientes.h"
#include "OficinaDePrueba.h"
#include "PanelOdontograma.h"
#include "ReporteOdontograma.h"

#include <QApplication>
#include <QListWidget>
#include <QTreeWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The output folder is the first argument; without one, the pictures and PDFs go to the
    // current directory.
    const QString carpeta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // Declared before the station, so it is built first and destroyed after the station.
    TOficinaDePrueba oficina;
    TEstacionPacientes e;
    TConexion* k = e.modulo->Conexion();
    // The professional inserted here is the one that every chart entry below names in its
    // Profesional column.
    k->Ejecutar(QStringLiteral("INSERT INTO Profesional (Profesional, Matricula, Calle, Nro, "
                               "Localidad, Telefono) VALUES ('Dra. Ana Benítez', 'MN 12345', "
                               "'Av. Corrientes', '1234', 'Buenos Aires', '4371-2200')"))
        .finish();
    // Rereads the professionals' table so that it sees the row just inserted with raw SQL.
    e.modulo->tProfesional->Refresh();
    e.Paciente(QStringLiteral("Alvarez"), QStringLiteral("Rosa"));
    // Only the second patient's number is kept, and every seeded entry belongs to her, so the
    // chart shown is one of two patients' charts.
    const int c = e.Paciente(QStringLiteral("Fernández"), QStringLiteral("María Laura"));
    using namespace Odontograma;
    // One seeded chart entry: when it was made, tooth, side, state, treatment flag, amount and
    // note.
    struct TFila {
        const char* Fecha;
        int Pieza, Lado, Estado, Tratamiento, Importe;
        const char* Nota;
    };
    // The rows span three days. Tooth 36 side 5 is Trabajo in 2019 and Arreglada in 2021, so the
    // past-day picture and today's picture differ there.
    const TFila filas[] = {
        {"2019-03-05 14:30:00", 18, 0, NoEsta, 0, 0, ""},
        {"2019-03-05 14:31:00", 16, 1, Arreglada, 0, 0, ""},
        {"2019-03-05 14:32:00", 36, 5, Trabajo, 1, 2500000, "resina"},
        {"2021-08-10 10:00:00", 36, 5, Arreglada, 0, 0, ""},
        {"2021-08-10 10:01:00", 26, 0, CoronaNueva, 1, 18000000, "porcelana"},
        {"2024-04-12 09:05:00", 46, 0, Extraer, 1, 3500050, ""},
        {"2024-04-12 09:06:00", 11, 2, ArregladaTrabajo, 1, 1200000, ""},
        {"2024-04-12 09:07:00", 21, 5, Sellador, 0, 0, ""},
        {"2024-04-12 09:08:00", 55, 3, Trabajo, 1, 800000, ""},
        {"2024-04-12 09:09:00", 37, 0, Corona, 0, 0, ""},
    };
    // Each row is bound through parameters. Hecho and Origen are always 0, and finish releases the
    // statement before the next insert.
    for (const TFila& f : filas)
        k->Ejecutar(QStringLiteral("INSERT INTO EntradasDeOdontograma (Control, Fecha, Pieza, Lado, "
                                   "Estado, Profesional, Nota, Tratamiento, Hecho, Importe, Origen) "
                                   "VALUES (?, ?, ?, ?, ?, 'Dra. Ana Benítez', ?, ?, 0, ?, 0)"),
                    {c, QString::fromLatin1(f.Fecha), f.Pieza, f.Lado, f.Estado,
                     QString::fromUtf8(f.Nota), f.Tratamiento, f.Importe})
            .finish();
    e.IrA(c);
    TPanelOdontograma* p = e.seccion->pOdontogramaPacientes;
    e.MostrarPanel(p);
    // The cursor is set on 36 side 5, the tooth with entries on two days, so the picture shows the
    // cursor and the chosen state together.
    p->MoverCursor(36, 5);
    p->ElegirEstado(false, Trabajo);
    // Lets the pending layout and painting run, so the grab shows the chart rather than a stale
    // frame.
    QApplication::processEvents();
    e.ventana->grab().save(carpeta + QStringLiteral("/odontograma.png"));
    // Selects the last date in the list; this picture is saved as the 2019 one.
    p->ListaDeFechas->setCurrentRow(p->ListaDeFechas->count() - 1);
    QApplication::processEvents();
    e.ventana->grab().save(carpeta + QStringLiteral("/odontograma_2019.png"));
    // Returns to the first date before the reports are laid out.
    p->ListaDeFechas->setCurrentRow(0);

    for (auto* r : {e.seccion->ReportePlan.get(), e.seccion->ReporteCarta.get()}) {
        auto& o = e.modulo->Parte<TDatosOdontograma>();
        // Closing, setting Control and reopening reruns qPlan for this patient before each report
        // lays out its pages.
        o.qPlan->Close();
        o.qPlan->SetParam(QStringLiteral("Control"), c);
        o.qPlan->Open();
        auto paginas = r->Diagramar();
        paginas->GuardarComoPdf(carpeta + QLatin1Char('/') + r->objectName() + QStringLiteral(".pdf"),
                                r->Titulo);
    }
    // Returns without app.exec(): the only event processing is the explicit processEvents calls.
    return 0;
}
