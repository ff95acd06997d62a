// Not a test: saves pictures of the patient section's six tabs, its history
// item and its four dialogs with a seeded patient, for a person to look at.
// Usage: vista_pacientes <folder>
#include "EscenaDePacientes.h"
#include "OficinaDePrueba.h"
#include "UBorrarPaciente.h"
#include "UCargarComunicacion.h"
#include "UCargarDireccion.h"
#include "UNuevaHC.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString carpeta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    TOficinaDePrueba oficina;
    TEstacionPacientes e;
    e.modulo->tObrasSociales->AppendRecord({1000, QStringLiteral("OSDE"), QString(), 0, 0});
    e.Paciente(QStringLiteral("Alvarez"), QStringLiteral("Rosa"));
    const int c = e.Paciente(QStringLiteral("Fernández"), QStringLiteral("María Laura"));
    e.Paciente(QStringLiteral("Gómez"), QStringLiteral("Ana"));
    e.Paciente(QStringLiteral("Núñez"), QStringLiteral("Pedro"));
    TConexion* k = e.modulo->Conexion();
    k->Ejecutar(QStringLiteral("UPDATE Pacientes SET FechaDeNacimiento = '1980-06-15', "
                               "TipoDeDocumento = 'DNI', NroDeDocumento = '23456789', ObraSocial "
                               "= 1000, NroAfiliado = '60-123456-01', Observaciones = 'Prefiere "
                               "turnos por la tarde.', Contraindicaciones = 'Alergia a la "
                               "penicilina.' WHERE Control = ?"),
                {c});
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
    k->Ejecutar(QStringLiteral("INSERT INTO Turnos (Fecha, Hora, ControlPaciente1, Paciente1, "
                               "EstadoPaciente1) VALUES ('2024-03-05', '14:30:00', ?, "
                               "'Fernández, María Laura', 'Asistio'), ('2024-04-12', '09:00:00', "
                               "?, 'Fernández, María Laura', 'Asistio')"),
                {c, c});
    e.modulo->tPacientes->Refresh();
    e.IrA(c);
    e.seccion->Mostrar();
    e.MostrarPanel(e.datos);
    e.datos->HabilitarFicha();
    e.datos->ActivarConsultaDeTurnos->setChecked(true);
    e.datos->ActivarConsultaDeTurnosClick();
    QTabWidget* paginas = e.datos->PaginasPacientes;
    for (int i = 0; i < paginas->count(); ++i) {
        paginas->setCurrentIndex(i);
        QApplication::processEvents();
        e.ventana->grab().save(carpeta + QStringLiteral("/pacientes_%1.png").arg(i + 1));
    }
    e.MostrarPanel(e.historia);
    QApplication::processEvents();
    e.ventana->grab().save(carpeta + QStringLiteral("/historia.png"));
    const auto dialogo = [&](QDialog* d, const QString& nombre) {
        d->show();
        QApplication::processEvents();
        d->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
        d->hide();
    };
    e.seccion->CargarDireccion->eCalle->setText(QStringLiteral("Av. Corrientes"));
    dialogo(e.seccion->CargarDireccion, QStringLiteral("direccion"));
    dialogo(e.seccion->CargarComunicacion, QStringLiteral("comunicacion"));
    dialogo(e.seccion->NuevaHC, QStringLiteral("nuevahc"));
    e.seccion->BorrarPaciente->FijarPaciente(QStringLiteral("Fernández, María Laura"));
    dialogo(e.seccion->BorrarPaciente, QStringLiteral("borrar"));
    return 0;
}
