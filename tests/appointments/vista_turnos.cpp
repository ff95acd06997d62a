// Looks at the appointment book as the receptionist sees it: seeds a
// temporary office with patients and bookings, shows the panel, the
// appointment dialog and the patient picker, and saves a picture of each
// into the folder given (default /tmp).
//   QT_QPA_PLATFORM=offscreen vista_turnos [carpeta]
#include "DatosTurnos.h"
#include "EscenaDeTurnos.h"
#include "Horarios.h"
#include "MemoDeDatos.h"
#include "OficinaDePrueba.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

// Each picture is grabbed right after processEvents, so pending repaints are drawn first; the
// steps run in order because later ones reuse the date, cursor and bookings that earlier ones
// left.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString carpeta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    TOficinaDePrueba oficina;
    TEstacion e;
    // The values returned for García and Núñez go into the ControlPaciente fields of the bookings
    // below; the six other patients are added without a phone, only to fill the picker.
    const int garcia = AgregarPaciente(*e.modulo, QStringLiteral("García"),
                                       QStringLiteral("Ana María"), QStringLiteral("4555-1234"));
    const int nunez = AgregarPaciente(*e.modulo, QStringLiteral("Núñez"), QStringLiteral("Pedro"),
                                      QStringLiteral("15-6677-8899"));
    for (const auto& [a, n] : {std::pair{"Álvarez", "Rosa"},
                               {"Fernández", "Lucía"},
                               {"Gómez", "Luis"},
                               {"Peña", "Marta"},
                               {"Pérez", "Juan"},
                               {"Zapata", "Luis"}})
        AgregarPaciente(*e.modulo, QString::fromUtf8(a), QString::fromUtf8(n));

    // The day is today's date, so the pictures change with the day the program runs.
    const QDate dia = QDate::currentDate();
    FijarHorario(DiaEnClave(dia), 9, 13, 16, 20);
    e.ahora = QTime(8, 0);
    e.panel->resize(680, 446);
    e.panel->show();
    e.panel->FijarFecha(dia);
    TTable* t = e.modulo->Parte<TDatosTurnos>().tTurnos;
    // Moves the cursor with IrA and then edits the current record of t, so each booking lands on
    // whatever row IrA reached for that hour; Post ends each edit before the next call moves the
    // cursor.
    const auto reservar = [&](const char* hora, const QString& p1, int c1, const char* estado,
                              const QString& p2, int c2) {
        e.IrA(QString::fromLatin1(hora));
        t->Edit();
        t->FieldByName(QStringLiteral("Paciente1"))->SetAsString(p1);
        t->FieldByName(QStringLiteral("ControlPaciente1"))->SetAsInteger(c1);
        t->FieldByName(QStringLiteral("EstadoPaciente1"))->SetAsString(QString::fromLatin1(estado));
        t->FieldByName(QStringLiteral("Paciente2"))->SetAsString(p2);
        t->FieldByName(QStringLiteral("ControlPaciente2"))->SetAsInteger(c2);
        t->Post();
    };
    reservar("09:00", QStringLiteral("García, Ana María"), garcia, "Asistio", {}, 0);
    // At 09:30 the first patient has control 0 and the second is Núñez with his own control, so
    // one slot shows both kinds of booking.
    reservar("09:30", QStringLiteral("Nuevo, Paciente sin ficha"), 0, "Reservado",
             QStringLiteral("Núñez, Pedro"), nunez);
    reservar("10:00", QStringLiteral("Núñez, Pedro"), nunez, "Confirmado", {}, 0);
    // The cursor is left at 08:30, away from every booked row, so the next step can show a booking
    // arriving without the cursor moving.
    e.IrA(QStringLiteral("08:30"));
    QApplication::processEvents();
    e.panel->grab().save(carpeta + QStringLiteral("/turnos_panel.png"));

    // Another station (a second data module on the office) books 10:30: the
    // list shows it within a second, the cursor still on 08:30.
    {
        // A second TModulo on the same database file books the slot from inside this process; the
        // block ends before the next step, so that module is destroyed there.
        TAlias a;
        a.archivo = oficina.Base();
        TModulo otra(a);
        TTable* o = otra.Parte<TDatosTurnos>().tTurnos;
        o->Open();
        o->SetRange({dia}, {dia});
        // When there is no 10:30 record for the day, nothing is written and the picture shows the
        // list unchanged.
        if (o->FindKey({dia, QTime(10, 30)})) {
            o->Edit();
            o->FieldByName(QStringLiteral("Paciente1"))->SetAsString(QStringLiteral("Pérez, Juan"));
            o->FieldByName(QStringLiteral("EstadoPaciente1"))
                ->SetAsString(QStringLiteral("Reservado"));
            o->Post();
        }
        // Keeps the event loop turning for one second so the panel can pick up the other module's
        // write before the grab.
        QTest::qWait(1000);
        e.panel->grab().save(carpeta + QStringLiteral("/turnos_otra_estacion.png"));
    }

    // The next day, with today drawn in red in the calendar, and the free slots only.
    e.panel->FijarFecha(dia.addDays(1));
    // The free-slots filter is turned on for this one picture and off again at 339, so the later
    // steps see every slot.
    e.panel->ActivarFiltro->click();
    QApplication::processEvents();
    e.panel->grab().save(carpeta + QStringLiteral("/turnos_otro_dia.png"));
    e.panel->ActivarFiltro->click();
    e.panel->FijarFecha(dia);
    e.panel->PaginasTurnos->setCurrentWidget(e.panel->PaginaNotas);
    e.panel->NotasDelDia->setPlainText(QStringLiteral(
        "Llamar al laboratorio por la prótesis de la Sra. García.\nTraer radiografías."));
    QApplication::processEvents();
    e.panel->grab().save(carpeta + QStringLiteral("/turnos_notas.png"));
    e.panel->PaginasTurnos->setCurrentWidget(e.panel->PaginaTurnos);

    e.IrA(QStringLiteral("09:30"));
    // The 09:30 slot is put in edit before the dialog is shown, and Cancel afterwards drops the
    // edit, so nothing is written.
    t->Edit();
    e.dialogo->MostrarAnular(true);
    e.dialogo->show();
    QApplication::processEvents();
    e.dialogo->grab().save(carpeta + QStringLiteral("/turnos_dialogo.png"));
    e.dialogo->hide();
    t->Cancel();

    e.selector->show();
    // The search text is set before the grab, so the picture shows the picker with a search in
    // progress.
    e.selector->PacienteBuscado->setText(QStringLiteral("Pe"));
    QApplication::processEvents();
    e.selector->grab().save(carpeta + QStringLiteral("/turnos_selector.png"));
    e.selector->hide();
    return 0;
}
