// Looks at the cash book as the office's accountant sees it: seeds a
// temporary office with a month of movements and its closings, and saves a
// picture of the movements panel, the movement dialog, the closing dialog
// and the report choice, and the first page of the three reports, into the
// folder given (default /tmp).
//   QT_QPA_PLATFORM=offscreen vista_caja [carpeta]
#include "CajaDeImporte.h"
#include "Conexion.h"
#include "DatosCaja.h"
#include "Modulo.h"
#include "OficinaDePrueba.h"
#include "Paginas.h"
#include "ReporteCaja.h"
#include "ReporteCajaMes.h"
#include "SeccionCaja.h"
#include "UCargarCaja.h"
#include "UCerrarCaja.h"
#include "UImprimirCaja.h"

#include "CajaDeNombre.h"
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>

namespace {
// Writes what the widget draws now into an image file; QImage picks the file format from the
// name's extension.
void Guardar(QWidget* w, const QString& archivo) {
    w->grab().save(archivo);
}

// Lays the report out into pages and draws only page 0 onto a white image, so a report of any
// length gives one picture.
void GuardarPagina(TReporte& r, const QString& archivo) {
    auto paginas = r.Diagramar();
    QImage img(QSize(1050, 1485), QImage::Format_RGB32); // A4 at 5 pixels per millimetre
    img.fill(Qt::white);
    QPainter p(&img);
    paginas->DibujarPagina(p, 0, QPointF(0, 0), 5.0);
    // The painter is ended before saving so every drawing step is in the image.
    p.end();
    img.save(archivo);
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Each picture's name is appended after a slash, so the folder is given without a trailing
    // one.
    const QString carpeta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    TOficinaDePrueba oficina;
    TModulo modulo;
    QWidget area;
    area.resize(700, 480);
    TSeccionCaja seccion(modulo, &area);

    const QStringList nombres = {"Álvarez, Rosa", "Fernández, Lucía", "Gómez, Luis",
                                 "Peña, Marta",   "Pérez, Juan",      "Núñez, Pedro"};
    const QStringList entradas = {"Consulta", "Extracción", "Limpieza", "Ortodoncia"};
    const QStringList salidas = {"Materiales", "Laboratorio", "Luz", "Alquiler"};
    // control numbers the movements from 1 and drives every choice below; saldo carries each
    // closed day's final balance into the next closing.
    int control = 1;
    double saldo = 0;
    const QDate inicio(2024, 3, 1);
    modulo.Conexion()->EnTransaccion([&] {
        for (QDate d = inicio; d.month() == 3; d = d.addDays(1)) {
            // Saturdays and Sundays are skipped: March 2024 has 21 weekdays, so 84 movements
            // numbered 1 to 84.
            if (d.dayOfWeek() > 5) continue;
            double ent = 0, sal = 0;
            int ce = 0, cs = 0;
            for (int i = 0; i < 4; ++i) {
                // Every fifth movement is an expense with no patient: control 5 gives -(150 +
                // 16.25) = -166.25. Control 1 is income of 2500 + 1 × 1250.5 = 3750.5 for the name
                // at index 1.
                const bool gasto = (control % 5) == 0;
                const double importe =
                    gasto ? -(150.0 + control * 3.25) : 2500.0 + (control % 7) * 1250.5;
                modulo.Parte<TDatosCaja>().tCaja->AppendRecord(
                    {control, d, gasto ? QString() : nombres[control % 6],
                     gasto ? salidas[control % 4] : entradas[control % 4], importe});
                (gasto ? sal : ent) += std::abs(importe);
                (gasto ? cs : ce) += 1;
                ++control;
            }
            // Days from the 28th on get movements but no closing, so 19 March closings are
            // written.
            if (d.day() < 28) {
                modulo.Parte<TDatosCaja>().tCierreDeCaja->AppendRecord(
                    {d, saldo, saldo + ent - sal, ent, ce, sal, cs});
                saldo += ent - sal;
            }
        }
        // A closing on 29 February that counts one expense but has no movements in the table, for
        // the daily report without movements.
        modulo.Parte<TDatosCaja>().tCierreDeCaja->AppendRecord(
            {QDate(2024, 2, 29), 0.0, -310.0, 0.0, 0, 310.0, 1});
    });

    seccion.pMovimientosCaja->resize(680, 440);
    seccion.pMovimientosCaja->show();
    seccion.Entrar();
    // Pending events are handled so the panel is laid out and filled before it is grabbed.
    QApplication::processEvents();
    Guardar(seccion.pMovimientosCaja, carpeta + QStringLiteral("/caja_movimientos.png"));

    // The movement dialog is filled in as an expense and only shown and hidden, never accepted, so
    // nothing is written.
    TCargarCaja& d = *seccion.CargarCaja();
    d.Salida->setChecked(true);
    d.Fecha->setDate(QDate(2024, 3, 28));
    d.Paciente->setText(QStringLiteral("Laboratorio Dental Sur"));
    d.Detalle->setEditText(QStringLiteral("Laboratorio"));
    d.Importe->setValue(12345.6);
    d.show();
    QApplication::processEvents();
    Guardar(&d, carpeta + QStringLiteral("/caja_dialogo_movimiento.png"));
    d.hide();

    TCerrarCaja& c = *seccion.CerrarCaja();
    c.show();
    c.FechaDeCierre->setDate(QDate(2024, 3, 28));
    QApplication::processEvents();
    Guardar(&c, carpeta + QStringLiteral("/caja_dialogo_cierre.png"));
    c.hide();

    TImprimirCaja& p = *seccion.ImprimirCajaDialogo();
    p.show();
    QApplication::processEvents();
    Guardar(&p, carpeta + QStringLiteral("/caja_dialogo_reportes.png"));

    // Moves the closings table to a closed day, then closes and reopens qrCaja so its rows are
    // read again with that closing current.
    modulo.Parte<TDatosCaja>().tCierreDeCaja->FindKey({QDate(2024, 3, 6)});
    modulo.Parte<TDatosCaja>().qrCaja->Close();
    modulo.Parte<TDatosCaja>().qrCaja->Open();
    GuardarPagina(*seccion.ReporteCaja(), carpeta + QStringLiteral("/caja_reporte_diario.png"));
    // No movement was seeded for this date, so this report page shows a closing with no movements.
    modulo.Parte<TDatosCaja>().tCierreDeCaja->FindKey({QDate(2024, 2, 29)});
    modulo.Parte<TDatosCaja>().qrCaja->Close();
    modulo.Parte<TDatosCaja>().qrCaja->Open();
    GuardarPagina(*seccion.ReporteCaja(),
                  carpeta + QStringLiteral("/caja_reporte_diario_sin_movimientos.png"));

    // The monthly choice, the list's second row and the dialog's print click all run before the
    // monthly report's first page is saved.
    p.rbPorMEs->click();
    p.lbMeses->setCurrentRow(1);
    p.ImprimirClick();
    GuardarPagina(*seccion.ReporteCajaMes(), carpeta + QStringLiteral("/caja_reporte_mes.png"));
    p.hide();
    return 0;
}
