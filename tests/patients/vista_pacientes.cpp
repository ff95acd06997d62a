// Not a test: saves pictures of the patient section's six tabs, its history
// item and its four dialogs with a seeded patient, for a person to look at.
// Usage: vista_pacientes <folder>
#include "Carpetas.h"
#include "DatosCuentas.h"
#include "DatosDelRegistro.h"
#include "DatosPacientes.h"
#include "EscenaDePacientes.h"
#include "OficinaDePrueba.h"
#include "PanelCuentaCorriente.h"
#include "PanelImagenes.h"
#include "UAbrirPreview.h"
#include "UBorrarPaciente.h"
#include "UCargarComunicacion.h"
#include "UCargarDireccion.h"
#include "UCargarImagenes.h"
#include "UCargarMovimientoDeCuenta.h"
#include "UNuevaHC.h"

#include <QApplication>
#include <QCheckBox>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The output folder is the first argument, or the current directory when none is given.
    const QString carpeta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    TOficinaDePrueba oficina;
    TEstacionPacientes e;
    // Adds an insurer with code 1000; the patient update below sets ObraSocial to that code.
    e.modulo->Parte<TDatosDelRegistro>().tObrasSociales->AppendRecord(
        {1000, QStringLiteral("OSDE"), QString(), 0, 0});
    e.Paciente(QStringLiteral("Alvarez"), QStringLiteral("Rosa"));
    // Four patients are created, and only the second one's number is kept. The other three
    // surround her in the list.
    const int c = e.Paciente(QStringLiteral("Fernández"), QStringLiteral("María Laura"));
    e.Paciente(QStringLiteral("Gómez"), QStringLiteral("Ana"));
    e.Paciente(QStringLiteral("Núñez"), QStringLiteral("Pedro"));
    TConexion* k = e.modulo->Conexion();
    // Fills the fields that the data tabs show: birth date, document, insurer, member number,
    // observations and contraindications.
    k->Ejecutar(QStringLiteral("UPDATE Pacientes SET FechaDeNacimiento = '1980-06-15', "
                               "TipoDeDocumento = 'DNI', NroDeDocumento = '23456789', ObraSocial "
                               "= 1000, NroAfiliado = '60-123456-01', Observaciones = 'Prefiere "
                               "turnos por la tarde.', Contraindicaciones = 'Alergia a la "
                               "penicilina.' WHERE Control = ?"),
                {c});
    // Two addresses with explicit ControlDirecciones values 1 and 2, both belonging to the kept
    // patient.
    k->Ejecutar(QStringLiteral("INSERT INTO Direcciones (ControlDirecciones, Control, Tipo, Calle, "
                               "Nro, Piso, Dpto, CP, Localidad) VALUES (1, ?, 'Particular', 'Av. "
                               "Corrientes', '1234', '5', 'B', '1043', 'Buenos Aires'), (2, ?, "
                               "'Laboral', 'Florida', '50', '', '', '1005', 'Buenos Aires')"),
                {c, c});
    k->Ejecutar(QStringLiteral("INSERT INTO Comunicar (ControlComunicar, Control, Tipo, Detalle, "
                               "Otros) VALUES (1, ?, 'Teléfono', '4371-2200', 'Particular'), (2, "
                               "?, 'Celular', '15-5555-1234', 'Personal')"),
                {c, c});
    k->Ejecutar(QStringLiteral("INSERT INTO HistoriasClinicas (Control, Fecha, Texto) VALUES (?, "
                               "'2024-03-05 14:30:00', 'Consulta inicial. Caries en 16 y 26.'), "
                               "(?, '2024-04-12 09:05:00', 'Obturación 16.')"),
                {c, c});
    // Two past appointments marked Asistio, which appear once the appointments query is turned on
    // below.
    k->Ejecutar(QStringLiteral("INSERT INTO Turnos (Fecha, Hora, ControlPaciente1, Paciente1, "
                               "EstadoPaciente1) VALUES ('2024-03-05', '14:30:00', ?, "
                               "'Fernández, María Laura', 'Asistio'), ('2024-04-12', '09:00:00', "
                               "?, 'Fernández, María Laura', 'Asistio')"),
                {c, c});
    // Rereads the patients' table so the SQL update is seen before moving to the patient.
    e.modulo->Parte<TDatosDelRegistro>().tPacientes->Refresh();
    e.IrA(c);
    e.seccion->Mostrar();
    e.MostrarPanel(e.datos);
    e.datos->HabilitarFicha();
    // setChecked does not emit clicked, so the click handler is called by hand to load the
    // appointments.
    e.datos->ActivarConsultaDeTurnos->setChecked(true);
    e.datos->ActivarConsultaDeTurnosClick();
    QTabWidget* paginas = e.datos->PaginasPacientes;
    // One picture per tab, numbered from 1, with events processed after each switch so the new tab
    // is painted.
    for (int i = 0; i < paginas->count(); ++i) {
        paginas->setCurrentIndex(i);
        QApplication::processEvents();
        e.ventana->grab().save(carpeta + QStringLiteral("/pacientes_%1.png").arg(i + 1));
    }
    e.MostrarPanel(e.historia);
    QApplication::processEvents();
    e.ventana->grab().save(carpeta + QStringLiteral("/historia.png"));
    // Shows a dialog, lets it paint, saves its own grab, and hides it again so it is not left open
    // behind the next one.
    const auto dialogo = [&](QDialog* d, const QString& nombre) {
        d->show();
        QApplication::processEvents();
        d->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
        d->hide();
    };
    // Gives the address dialog a street, so its picture is not an empty form.
    e.seccion->CargarDireccion->eCalle->setText(QStringLiteral("Av. Corrientes"));
    dialogo(e.seccion->CargarDireccion, QStringLiteral("direccion"));
    dialogo(e.seccion->CargarComunicacion, QStringLiteral("comunicacion"));
    dialogo(e.seccion->NuevaHC, QStringLiteral("nuevahc"));
    // The delete dialog is given the patient's name before it is shown.
    e.seccion->BorrarPaciente->FijarPaciente(QStringLiteral("Fernández, María Laura"));
    dialogo(e.seccion->BorrarPaciente, QStringLiteral("borrar"));

    // Images: a drawn "radiograph" in the office's folder, its record, the
    // panel showing it, the registration dialog and the browser previewing.
    QImage placa(1200, 800, QImage::Format_RGB32);
    {
        // The painter lives only inside this block, so painting has ended when the image is saved.
        QPainter p(&placa);
        QLinearGradient g(0, 0, 1200, 800);
        g.setColorAt(0, Qt::black);
        g.setColorAt(1, QColor(210, 210, 200));
        p.fillRect(placa.rect(), g);
        p.setBrush(Qt::white);
        // Eight white bars, 90 wide and spaced 125 apart from x = 120. The last one spans 995 to
        // 1085, inside the 1200-pixel width.
        for (int i = 0; i < 8; ++i)
            p.drawRoundedRect(120 + i * 125, 250, 90, 300, 40, 40);
    }
    // Creates the office's images folder if it is missing, so the two saves below have somewhere
    // to write.
    QDir().mkpath(Carpetas().CarpetaDeImagenes());
    placa.save(Carpetas().CarpetaDeImagenes() + QStringLiteral("/panoramica.jpg"));
    // A mirrored copy saved as BMP gives a second file in a second format.
    placa.mirrored().save(Carpetas().CarpetaDeImagenes() + QStringLiteral("/periapical.bmp"));
    // Two image records with explicit Control values 900 and 901. Archivo holds only the file name
    // inside the images folder.
    k->Ejecutar(QStringLiteral("INSERT INTO Imagenes (Control, ControlPaciente, Fecha, Archivo, "
                               "Tipo, Descripcion) VALUES (900, ?, '2024-03-05', "
                               "'panoramica.jpg', 0, 'Panorámica inicial.'), (901, ?, "
                               "'2024-04-12', 'periapical.bmp', 0, 'Control de la 16.')"),
                {c, c});
    e.modulo->Parte<TDatosPacientes>().tImagenes->Refresh();
    // Makes the first image record current, so MostrarImagen has a row to show.
    e.modulo->Parte<TDatosPacientes>().tImagenes->First();
    TPanelImagenes* im = e.seccion->pImagenesPacientes;
    e.MostrarPanel(im);
    im->MostrarImagen();
    QApplication::processEvents();
    e.ventana->grab().save(carpeta + QStringLiteral("/imagenes.png"));
    e.seccion->CargarImagenes->Nombre->setText(QStringLiteral("panoramica.jpg"));
    e.seccion->CargarImagenes->Descripcion->setPlainText(QStringLiteral("Panorámica inicial."));
    dialogo(e.seccion->CargarImagenes, QStringLiteral("cargarimagenes"));
    // The browser is built with the image filters. The mask limits the listing to the two
    // extensions used above.
    TAbrirPreview n(TOpenPreviewDlg::FiltrosDeImagenes());
    n.setWindowTitle(QStringLiteral("Seleccione la imagen a incorporar"));
    n.AbrirCarpeta(Carpetas().CarpetaDeImagenes());
    n.FijarMascara(QStringLiteral("*.JPG;*.BMP"));
    n.Visualizar->setChecked(true);
    // Selecting a row does not run the click handler, so ListaDeArchivosClick is called to load
    // the preview.
    n.ListaDeArchivos->setCurrentRow(0);
    n.ListaDeArchivosClick();
    dialogo(&n, QStringLiteral("navegador"));
    // The account: a few entries, the ledger with its running balance, the
    // entry dialog, and the register's line of what is owed.
    TDatosCuentas& cuentas = e.modulo->Parte<TDatosCuentas>();
    // Builds an entry dated dia days before today, with amounts given in cents. For example,
    // 1500000 is 15000.00.
    const auto asiento = [](int dia, const char* concepto, qint64 cargo, qint64 pago) {
        TDatosCuentas::TAsiento a;
        a.Fecha = QDate::currentDate().addDays(-dia);
        a.Concepto = QString::fromUtf8(concepto);
        a.Cargo = TImporte::DeCentavos(cargo);
        a.Pago = TImporte::DeCentavos(pago);
        return a;
    };
    // Charges are 15000.00 + 32500.50 + 98000.00 = 145500.50 and the one payment is 20000.00,
    // which leaves 125500.50 owed. The dates are relative to today, so they always stay recent.
    cuentas.Agregar(TTitular::Paciente, c, asiento(60, "Consulta inicial", 1500000, 0));
    cuentas.Agregar(TTitular::Paciente, c, asiento(45, "Obturación 16", 3250050, 0));
    cuentas.Agregar(TTitular::Paciente, c, asiento(45, "Pago en efectivo", 0, 2000000));
    cuentas.Agregar(TTitular::Paciente, c, asiento(10, "Tratamiento de conducto 26", 9800000, 0));
    e.MostrarPanel(e.seccion->pCtaCtePacientes);
    QApplication::processEvents();
    e.ventana->grab().save(carpeta + QStringLiteral("/cuenta.png"));
    // Prepares the entry dialog for a new entry before it is shown.
    e.seccion->pCtaCtePacientes->Dialogo()->Nuevo(0);
    dialogo(e.seccion->pCtaCtePacientes->Dialogo(), QStringLiteral("movimiento"));
    // Back on the data panel, so the picture shows the owed amount that the account entries
    // produced.
    e.MostrarPanel(e.datos);
    QApplication::processEvents();
    e.ventana->grab().save(carpeta + QStringLiteral("/pacientes_saldo.png"));
    return 0;
}
