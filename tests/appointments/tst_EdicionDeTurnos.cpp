// Booking, changing and cancelling slots through the appointment dialog and
// the patient picker, on one station and on two stations sharing the
// office database.
#include "CajaDeNombre.h"
#include "DatosDelRegistro.h"
#include "DatosPedidos.h"
#include "DatosTurnos.h"
#include "ErrorDeDatos.h"
#include "EscenaDeTurnos.h"
#include "MemoDeDatos.h"
#include "Mensajes.h"
#include "MensajesVistos.h"
#include "OficinaDePrueba.h"
#include "Regional.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

namespace {
// 6 and 9 March 2024 are a Wednesday and a Saturday.
const QDate Miercoles(2024, 3, 6);
const QDate Sabado(2024, 3, 9);
// The texts shown when another station holds the slot's lock, and when another station changed the
// slot since this one read it.
const QString Ocupado = QStringLiteral("El registro del turno esta siendo usado por otro usuario");
const QString Actualizado =
    QStringLiteral("El registro del turno ha sido actualizado por otro usuario");

// Counts the times a window is shown.
class TContadorDeMuestras : public QObject {
public:
    // Watches the window through an event filter installed at construction.
    explicit TContadorDeMuestras(QWidget* w) { w->installEventFilter(this); }
    int veces = 0;

protected:
    // Counts QEvent::Show and returns false, so every event still reaches the window; a count of 0
    // proves a dialog never opened.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show) ++veces;
        return false;
    }
};

// Shows the widget and waits until it is active, which focus checks and typed keys need; a failed
// QVERIFY here returns from this helper only.
void Activar(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Fails, naming the button, when it is hidden, so a test cannot press a button the user could not
// see.
void Clic(QAbstractButton* b) {
    QVERIFY2(b->isVisible(), qPrintable(b->objectName()));
    QTest::mouseClick(b, Qt::LeftButton);
}

// What the window system sends a window restored after a minimise.
void Restaurar(QWidget* w) {
    // The spontaneous mark is what tells this show from the one that show or exec sends; the
    // dialogs refill only on the latter.
    QShowEvent e;
    QSpontaneKeyEvent::setSpontaneous(&e);
    // notify, not sendEvent, which would take the mark off again.
    QCoreApplication::instance()->notify(w, &e);
}

// Finds a dialog's button by object name; null when the dialog has none by that name.
QPushButton* Boton(QWidget* dialogo, const char* nombre) {
    return dialogo->findChild<QPushButton*>(QString::fromLatin1(nombre));
}

// Double-clicks the slot of that hour in the station's list.
void DobleClic(TEstacion& e, const QString& hora) {
    e.IrA(hora);
    TGrillaDatos* g = e.panel->GrillaTurnos;
    // Column 1 at the row of that hour; an hour the filter hid gives row −1, an invalid rect and a
    // failed check.
    const QRect r = g->visualRect(g->Modelo()->index(e.FilaDe(hora), 1));
    QVERIFY(r.isValid());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

// Writes one slot straight through the table, bypassing the dialog: phone 111 and state Confirmado
// for a first patient, 222 and Reservado for an overbooking, and empty texts where the name is
// empty.
void Reservar(TEstacion& e, const QString& hora, const QString& p1, int c1, const QString& p2 = {},
              int c2 = 0) {
    TTable* t = e.modulo->Parte<TDatosTurnos>().tTurnos;
    e.IrA(hora);
    t->Edit();
    t->FieldByName(QStringLiteral("Paciente1"))->SetAsString(p1);
    t->FieldByName(QStringLiteral("ControlPaciente1"))->SetAsInteger(c1);
    t->FieldByName(QStringLiteral("TelefonoPaciente1"))
        ->SetAsString(p1.isEmpty() ? QString() : QStringLiteral("111"));
    t->FieldByName(QStringLiteral("EstadoPaciente1"))
        ->SetAsString(p1.isEmpty() ? QString() : QStringLiteral("Confirmado"));
    t->FieldByName(QStringLiteral("Paciente2"))->SetAsString(p2);
    t->FieldByName(QStringLiteral("ControlPaciente2"))->SetAsInteger(c2);
    t->FieldByName(QStringLiteral("TelefonoPaciente2"))
        ->SetAsString(p2.isEmpty() ? QString() : QStringLiteral("222"));
    t->FieldByName(QStringLiteral("EstadoPaciente2"))
        ->SetAsString(p2.isEmpty() ? QString() : QStringLiteral("Reservado"));
    t->Post();
}
} // namespace

class TPruebaEdicionDeTurnos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init before every test function and data row, so the message list starts empty
    // for each.
    void init() { vistos.Olvidar(); }

    void ReservarPacienteElegido();
    void ReservarNombreEscrito();
    void AvisoDePedidoSinRecibir_data();
    void AvisoDePedidoSinRecibir();
    void AnularTurnoPasaElSobreturnoAlTurno();
    void CancelarDejaElTurnoComoEstaba();
    void EliminarTurnoVacio();
    void RestaurarNoVuelveALlenar();
    void BuscadorDePacientes_data();
    void BuscadorDePacientes();
    void OtraEstacionTieneElTurno();
    void OtraEstacionCambioElTurno();
    void OtraEstacionEstaEnLaNota();
    void NotaQueNoSeGraboDejaLaEdicion();
    void ListaDeEstadosIlegibleConservaLosItems();
    void BuscadorMuestraLasColumnasEnteras();
    void DosEstacionesHacenElMismoDia();
    void CuatroProcesosHacenElMismoDiaALaVez();

private:
    TMensajesVistos vistos;
    // Binds to vistos.textos; vistos is declared first, so it is built before this reference is
    // bound.
    QStringList& mensajes = vistos.textos;
};

// Booking a patient whose laboratory order will not be in by the slot's day
// shows one short line under the name (no box); an order received, or due
// in time for the day, shows none. Through the real dialog and picker, and
// again when the booked slot is opened.
void TPruebaEdicionDeTurnos::AvisoDePedidoSinRecibir_data() {
    // Days from the booked day to the order's due date: 3 is due after it, 0 on it, −3 before it.
    QTest::addColumn<int>("entrega"); // days from the booked day
    QTest::addColumn<bool>("recibido");
    QTest::addColumn<QString>("aviso");
    // The booked day is 30 days from today, so the rows hold whatever day the test runs.
    const QDate dia = QDate::currentDate().addDays(30);
    const QString vence = FechaCortaEspanol(dia.addDays(3));
    QTest::newRow("vence despues del dia")
        << 3 << false << QStringLiteral("Pedido sin recibir: Puente, entrega ") + vence;
    QTest::newRow("vence el mismo dia")
        << 0 << false
        << QStringLiteral("Pedido sin recibir: Puente, entrega ") + FechaCortaEspanol(dia);
    QTest::newRow("recibido") << 3 << true << QString();
    // Due three days before the booked day and not received: still no line.
    QTest::newRow("llega antes del dia") << -3 << false << QString();
}

void TPruebaEdicionDeTurnos::AvisoDePedidoSinRecibir() {
    QFETCH(int, entrega);
    QFETCH(bool, recibido);
    QFETCH(QString, aviso);
    TOficinaDePrueba oficina;
    TEstacion e;
    const QDate hoy = QDate::currentDate(), dia = hoy.addDays(30);
    const int garcia = AgregarPaciente(*e.modulo, QStringLiteral("García"), QStringLiteral("Ana"));
    const int gomez = AgregarPaciente(*e.modulo, QStringLiteral("Gómez"), QStringLiteral("Luis"));
    TDatosPedidos::TPedido p;
    p.Laboratorio = 500;
    p.Paciente = garcia;
    p.Trabajo = QStringLiteral("Puente");
    p.Enviado = hoy;
    p.Entrega = dia.addDays(entrega);
    if (recibido) p.Recibido = hoy.addDays(1);
    e.modulo->Parte<TDatosPedidos>().Agregar(p);
    // The other patient's order is late already: the sobreturno says so.
    p.Paciente = gomez;
    p.Trabajo = QStringLiteral("Corona");
    p.Enviado = hoy.addDays(-10);
    p.Entrega = hoy.addDays(-1);
    p.Recibido = QDate();
    e.modulo->Parte<TDatosPedidos>().Agregar(p);

    Activar(e.panel.get());
    e.panel->FijarFecha(dia);
    // Every slot shown, the booked ones too.
    if (e.panel->ActivarFiltro->isChecked())
        QTest::mouseClick(e.panel->ActivarFiltro, Qt::LeftButton, {},
                          QPoint(5, e.panel->ActivarFiltro->height() / 2));
    QCOMPARE(e.Filas(), 48);
    // Queues the picker's actions and then clicks the button that opens it; the click blocks in
    // the modal picker until Aceptar, so the actions must run from the timer inside its loop.
    const auto elegir = [&](QAbstractButton* boton, const QString& buscado) {
        QTimer::singleShot(0, this, [&e, buscado] {
            TSeleccionarPaciente* s = e.selector.get();
            QVERIFY(s->isVisible());
            s->PacienteBuscado->setText(buscado);
            Clic(Boton(s, "Aceptar"));
        });
        Clic(boton);
    };
    QString lineaTurno, lineaSobreturno, antesDeElegir;
    bool sinCaja = false;
    // The same pattern one level up: DobleClic opens the dialog modally, and everything done
    // inside it runs from this timer.
    QTimer::singleShot(0, this, [&] {
        TCargarTurno* d = e.dialogo.get();
        QVERIFY(d->isVisible());
        // Read before any patient is chosen: a fresh slot shows no line.
        antesDeElegir = d->lPedidoPaciente->text();
        elegir(d->Paciente->Boton(), QStringLiteral("garc"));
        lineaTurno = d->lPedidoPaciente->text();
        elegir(d->SobreTurno->Boton(), QStringLiteral("gom"));
        lineaSobreturno = d->lPedidoSobreturno->text();
        // The dialog is still the active modal widget after both choices, so no message box opened
        // over it.
        sinCaja = QApplication::activeModalWidget() == d;
        Clic(d->Aceptar);
    });
    DobleClic(e, QStringLiteral("10:00"));
    QVERIFY(sinCaja);
    QVERIFY(mensajes.isEmpty());
    QCOMPARE(antesDeElegir, QString());
    QCOMPARE(lineaTurno, aviso);
    QCOMPARE(lineaSobreturno, QStringLiteral("Pedido sin recibir: Corona, entrega ") +
                                  FechaCortaEspanol(hoy.addDays(-1)));

    // The booked slot opened again says the same from what it holds.
    QString otraVez;
    QTimer::singleShot(0, this, [&] {
        otraVez = e.dialogo->lPedidoPaciente->text();
        Clic(e.dialogo->Cancelar);
    });
    DobleClic(e, QStringLiteral("10:00"));
    QCOMPARE(otraVez, aviso);
    // Cancelling the booking takes the line away with the name.
    QString anulado = QStringLiteral("?");
    QTimer::singleShot(0, this, [&] {
        // Called directly rather than through its button.
        e.dialogo->AnularTurnoClick();
        anulado = e.dialogo->lPedidoPaciente->text();
        Clic(e.dialogo->Cancelar);
    });
    DobleClic(e, QStringLiteral("10:00"));
    // Anular moves the sobreturno up: its own line comes with it.
    QCOMPARE(anulado, lineaSobreturno);
}

// Pérez, added last, is the current patient record; the end checks that the picker moved the
// patient table and then put it back.
void TPruebaEdicionDeTurnos::ReservarPacienteElegido() {
    TOficinaDePrueba oficina;
    TEstacion e;
    const int garcia = AgregarPaciente(*e.modulo, QStringLiteral("García"), QStringLiteral("Ana"),
                                       QStringLiteral("4555-1234"));
    AgregarPaciente(*e.modulo, QStringLiteral("Gómez"), QStringLiteral("Luis"));
    const int perez = AgregarPaciente(*e.modulo, QStringLiteral("Pérez"), QStringLiteral("Juan"));
    QCOMPARE(e.modulo->Parte<TDatosDelRegistro>()
                 .tPacientes->FieldByName(QStringLiteral("Control"))
                 ->AsInteger(),
             perez);
    // The first item of the slot-state list is the state a chosen patient's booking gets.
    const QString primerEstado =
        LeerListaDeSeleccion(Carpetas().ListaDeSeleccion(ListasDeSeleccion::EstadoDeTurnos))
            .value(0);
    QVERIFY(!primerEstado.isEmpty());

    Activar(e.panel.get());
    e.panel->FijarFecha(Miercoles);
    // Ticks the free-slot filter, so booking 10:00 must take it out of the list.
    QTest::mouseClick(e.panel->ActivarFiltro, Qt::LeftButton, {},
                      QPoint(5, e.panel->ActivarFiltro->height() / 2));
    QCOMPARE(e.Filas(), 48);

    QString titulo, nombreEnCaja;
    bool anularVisible = true, enEdicion = false;
    QTimer::singleShot(0, this, [&] {
        TCargarTurno* d = e.dialogo.get();
        QVERIFY(d->isVisible());
        titulo = d->windowTitle();
        // A booking on an empty slot shows neither cancel button.
        anularVisible = d->AnularTurno->isVisible() || d->AnularSobreTurno->isVisible();
        // The slot record is locked in Edicion while the dialog is open.
        enEdicion = e.modulo->Parte<TDatosTurnos>().tTurnos->State() == TEstado::Edicion;
        // Queued from inside the dialog's loop, so it runs once the picker's own loop has started.
        QTimer::singleShot(0, this, [&] {
            TSeleccionarPaciente* s = e.selector.get();
            QVERIFY(s->isVisible());
            // Opened on the first patient with an empty search box.
            QCOMPARE(s->PacienteBuscado->text(), QString());
            QCOMPARE(e.modulo->Parte<TDatosDelRegistro>()
                         .tPacientes->FieldByName(QStringLiteral("Apellido"))
                         ->AsString(),
                     QStringLiteral("García"));
            // "Go" moves the patient table to Gómez as soon as the keys arrive.
            QTest::keyClicks(s->PacienteBuscado, QStringLiteral("Go"));
            QCOMPARE(e.modulo->Parte<TDatosDelRegistro>()
                         .tPacientes->FieldByName(QStringLiteral("Apellido"))
                         ->AsString(),
                     QStringLiteral("Gómez"));
            // Setting the text back to "garc" returns to García, the first row of the grid.
            s->PacienteBuscado->setText(QStringLiteral("garc"));
            QCOMPARE(s->GrillaDeBusqueda->currentIndex().row(), 0);
            Clic(Boton(s, "Aceptar"));
        });
        Clic(d->Paciente->Boton());
        nombreEnCaja = d->Paciente->text();
        Clic(d->Aceptar);
    });
    DobleClic(e, QStringLiteral("10:00"));

    // The title gives the date as dd/MM/yyyy and then the hour.
    QCOMPARE(titulo, QStringLiteral("Turno del día: 06/03/2024 - 10:00 horas"));
    QVERIFY(!anularVisible);
    QVERIFY(enEdicion);
    QCOMPARE(nombreEnCaja, QStringLiteral("García, Ana"));
    const QVariantMap t = Turno(*e.modulo, Miercoles, QStringLiteral("10:00"));
    QCOMPARE(t.value("Paciente1").toString(), QStringLiteral("García, Ana"));
    QCOMPARE(t.value("ControlPaciente1").toInt(), garcia);
    // The phone is copied from the patient record.
    QCOMPARE(t.value("TelefonoPaciente1").toString(), QStringLiteral("4555-1234"));
    QCOMPARE(t.value("EstadoPaciente1").toString(), primerEstado);
    QCOMPARE(t.value("Paciente2").toString(), QString());
    QCOMPARE(e.modulo->Parte<TDatosTurnos>().tTurnos->State(), TEstado::Navegacion);
    // Free slots only: the booked one left the list.
    QCOMPARE(e.Filas(), 47);
    QCOMPARE(e.FilaDe(QStringLiteral("10:00")), -1);
    // The patient list is back where it was before the picker.
    QCOMPARE(e.modulo->Parte<TDatosDelRegistro>()
                 .tPacientes->FieldByName(QStringLiteral("Control"))
                 ->AsInteger(),
             perez);
    QVERIFY(mensajes.isEmpty());
}

// A name typed without the picker is stored with patient number 0 and the phone typed in the
// dialog, and is painted as new.
void TPruebaEdicionDeTurnos::ReservarNombreEscrito() {
    TOficinaDePrueba oficina;
    TEstacion e;
    const int gomez = AgregarPaciente(*e.modulo, QStringLiteral("Gómez"), QStringLiteral("Luis"));
    Activar(e.panel.get());
    e.panel->FijarFecha(Miercoles);
    QTimer::singleShot(0, this, [&] {
        QTest::keyClicks(e.dialogo->Paciente, QStringLiteral("Nuevo, Paciente"));
        e.dialogo->TelefonoPaciente->setText(QStringLiteral("15-4444"));
        Clic(e.dialogo->Aceptar);
    });
    DobleClic(e, QStringLiteral("11:00"));
    QVariantMap t = Turno(*e.modulo, Miercoles, QStringLiteral("11:00"));
    QCOMPARE(t.value("Paciente1").toString(), QStringLiteral("Nuevo, Paciente"));
    QCOMPARE(t.value("ControlPaciente1").toInt(), 0);
    QCOMPARE(t.value("TelefonoPaciente1").toString(), QStringLiteral("15-4444"));
    // Moves the cursor away from 11:00 so its row shows its own background rather than the
    // selection colour.
    e.IrA(QStringLiteral("00:00"));
    QCOMPARE(e.Fondo(e.FilaDe(QStringLiteral("11:00")), 1), QColor(225, 230, 225));

    // A name typed over a chosen patient keeps that patient's number.
    Reservar(e, QStringLiteral("12:00"), QStringLiteral("Gómez, Luis"), gomez);
    QTimer::singleShot(0, this, [&] {
        QCOMPARE(e.dialogo->ControlPaciente->text(), QString::number(gomez));
        // selectAll then typing replaces the whole name, while ControlPaciente keeps the patient's
        // number.
        e.dialogo->Paciente->selectAll();
        QTest::keyClicks(e.dialogo->Paciente, QStringLiteral("Gomez, Luis Alberto"));
        Clic(e.dialogo->Aceptar);
    });
    DobleClic(e, QStringLiteral("12:00"));
    t = Turno(*e.modulo, Miercoles, QStringLiteral("12:00"));
    QCOMPARE(t.value("Paciente1").toString(), QStringLiteral("Gomez, Luis Alberto"));
    QCOMPARE(t.value("ControlPaciente1").toInt(), gomez);
}

// EliminarTurno on a slot with both patients opens the dialog with both cancel buttons; Anular
// turno moves the overbooking's name, number, phone and state up into the first patient and
// empties the second.
void TPruebaEdicionDeTurnos::AnularTurnoPasaElSobreturnoAlTurno() {
    TOficinaDePrueba oficina;
    TEstacion e;
    Activar(e.panel.get());
    e.panel->FijarFecha(Miercoles);
    Reservar(e, QStringLiteral("15:30"), QStringLiteral("Primero, Uno"), 7,
             QStringLiteral("Segundo, Dos"), 9);
    bool visibles = false;
    QTimer::singleShot(0, this, [&] {
        visibles = e.dialogo->AnularTurno->isVisible() && e.dialogo->AnularSobreTurno->isVisible();
        Clic(e.dialogo->AnularTurno);
        QCOMPARE(e.dialogo->Paciente->text(), QStringLiteral("Segundo, Dos"));
        QCOMPARE(e.dialogo->SobreTurno->text(), QString());
        QCOMPARE(e.dialogo->ControlSobreturno->text(), QStringLiteral("0"));
        QVERIFY(e.dialogo->isVisible()); // only Aceptar closes it
        Clic(e.dialogo->Aceptar);
    });
    e.IrA(QStringLiteral("15:30"));
    e.panel->EliminarTurno();
    QVERIFY(visibles);
    // Hidden again after closing, ready for the next edit.
    QVERIFY(e.dialogo->AnularTurno->isHidden());
    QVERIFY(e.dialogo->AnularSobreTurno->isHidden());
    const QVariantMap t = Turno(*e.modulo, Miercoles, QStringLiteral("15:30"));
    QCOMPARE(t.value("Paciente1").toString(), QStringLiteral("Segundo, Dos"));
    QCOMPARE(t.value("ControlPaciente1").toInt(), 9);
    QCOMPARE(t.value("TelefonoPaciente1").toString(), QStringLiteral("222"));
    QCOMPARE(t.value("EstadoPaciente1").toString(), QStringLiteral("Reservado"));
    QCOMPARE(t.value("Paciente2").toString(), QString());
    QCOMPARE(t.value("TelefonoPaciente2").toString(), QString());
    QCOMPARE(t.value("EstadoPaciente2").toString(), QString());
    QCOMPARE(t.value("ControlPaciente2").toInt(), 0);

    // "Anular sobreturno" empties only the overbooking.
    Reservar(e, QStringLiteral("16:00"), QStringLiteral("Primero, Uno"), 7,
             QStringLiteral("Segundo, Dos"), 9);
    QTimer::singleShot(0, this, [&] {
        Clic(e.dialogo->AnularSobreTurno);
        Clic(e.dialogo->Aceptar);
    });
    e.IrA(QStringLiteral("16:00"));
    e.panel->EliminarTurno();
    const QVariantMap u = Turno(*e.modulo, Miercoles, QStringLiteral("16:00"));
    QCOMPARE(u.value("Paciente1").toString(), QStringLiteral("Primero, Uno"));
    QCOMPARE(u.value("ControlPaciente1").toInt(), 7);
    QCOMPARE(u.value("Paciente2").toString(), QString());
    QCOMPARE(u.value("ControlPaciente2").toInt(), 0);
}

// Cancel after Anular turno drops the dialog's changes: the slot matches its snapshot from before,
// and the table leaves Edicion.
void TPruebaEdicionDeTurnos::CancelarDejaElTurnoComoEstaba() {
    TOficinaDePrueba oficina;
    TEstacion e;
    Activar(e.panel.get());
    e.panel->FijarFecha(Miercoles);
    Reservar(e, QStringLiteral("09:00"), QStringLiteral("Primero, Uno"), 7,
             QStringLiteral("Segundo, Dos"), 9);
    const QVariantMap antes = Turno(*e.modulo, Miercoles, QStringLiteral("09:00"));
    QTimer::singleShot(0, this, [&] {
        Clic(e.dialogo->AnularTurno);
        Clic(e.dialogo->Cancelar);
    });
    e.IrA(QStringLiteral("09:00"));
    e.panel->EliminarTurno();
    // QVariantMap equality compares every column of the slot, not just the names.
    QCOMPARE(Turno(*e.modulo, Miercoles, QStringLiteral("09:00")), antes);
    QCOMPARE(e.modulo->Parte<TDatosTurnos>().tTurnos->State(), TEstado::Navegacion);
    // The lock went with the cancel: another station can edit the slot.
    TEstacion otra(oficina.Base());
    otra.panel->FijarFecha(Miercoles);
    otra.IrA(QStringLiteral("09:00"));
    // An Edit that succeeds on the other station shows that this station's lock was released.
    otra.modulo->Parte<TDatosTurnos>().tTurnos->Edit();
    otra.modulo->Parte<TDatosTurnos>().tTurnos->Cancel();
    // The next show refills the dialog from the slot.
    QString paciente;
    QTimer::singleShot(0, this, [&] {
        paciente = e.dialogo->Paciente->text();
        Clic(e.dialogo->Cancelar);
    });
    // Opened through EditarTurno rather than a double click.
    e.panel->EditarTurno();
    QCOMPARE(paciente, QStringLiteral("Primero, Uno"));
}

// An empty slot is refused with a message before the dialog ever shows, and the table stays in
// Navegacion.
void TPruebaEdicionDeTurnos::EliminarTurnoVacio() {
    TOficinaDePrueba oficina;
    TEstacion e;
    TContadorDeMuestras muestras(e.dialogo.get());
    e.panel->FijarFecha(Miercoles);
    // Blanks alone count as empty.
    Reservar(e, QStringLiteral("10:00"), QStringLiteral("   "), 0, QStringLiteral(" "), 0);
    e.panel->EliminarTurno();
    QCOMPARE(mensajes,
             QStringList{QStringLiteral("El Turno y el Sobreturno se encuentran vacios")});
    QCOMPARE(muestras.veces, 0);
    QCOMPARE(e.modulo->Parte<TDatosTurnos>().tTurnos->State(), TEstado::Navegacion);

    // A store error while the day is re-read leaves the delete before the
    // dialog opens; the cancel buttons are hidden again for the next edit.
    Reservar(e, QStringLiteral("10:30"), QStringLiteral("Primero, Uno"), 7);
    TConexion& c = *e.modulo->Conexion();
    // Renaming the table makes the day's re-read inside EliminarTurno throw EErrorDeDatos; the
    // name is restored right after, before the checks.
    c.Ejecutar(QStringLiteral("ALTER TABLE Turnos RENAME TO TurnosAparte")).finish();
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, e.panel->EliminarTurno());
    c.Ejecutar(QStringLiteral("ALTER TABLE TurnosAparte RENAME TO Turnos")).finish();
    // The dialog never showed, and both cancel buttons were hidden again despite the error.
    QCOMPARE(muestras.veces, 0);
    QVERIFY(e.dialogo->AnularTurno->isHidden());
    QVERIFY(e.dialogo->AnularSobreTurno->isHidden());
}

void TPruebaEdicionDeTurnos::RestaurarNoVuelveALlenar() {
    // Both dialogs keep what the user did when the window system shows
    // them again after a minimise; only a real show refills them.
    TOficinaDePrueba oficina;
    TEstacion e;
    AgregarPaciente(*e.modulo, QStringLiteral("Álvarez"), QStringLiteral("Rosa"));
    const int perez = AgregarPaciente(*e.modulo, QStringLiteral("Pérez"), QStringLiteral("Juan"),
                                      QStringLiteral("4333-2211"));
    Activar(e.panel.get());
    e.panel->FijarFecha(Miercoles);
    QString busqueda, elegido, telefono;
    QTimer::singleShot(0, this, [&] {
        TCargarTurno* d = e.dialogo.get();
        // A phone typed in the dialog, then a restore: the text must stay.
        QTest::keyClicks(d->TelefonoSobreTurno, QStringLiteral("15-0000"));
        Restaurar(d);
        telefono = d->TelefonoSobreTurno->text();
        QTimer::singleShot(0, this, [&] {
            TSeleccionarPaciente* s = e.selector.get();
            // "Pe" finds Pérez past Álvarez; the restore keeps both the search text and the chosen
            // record.
            QTest::keyClicks(s->PacienteBuscado, QStringLiteral("Pe"));
            Restaurar(s);
            busqueda = s->PacienteBuscado->text();
            elegido = e.modulo->Parte<TDatosDelRegistro>()
                          .tPacientes->FieldByName(QStringLiteral("Paciente"))
                          ->AsString();
            Clic(Boton(s, "Aceptar"));
        });
        Clic(d->Paciente->Boton());
        Clic(d->Aceptar);
    });
    DobleClic(e, QStringLiteral("17:00"));
    QCOMPARE(telefono, QStringLiteral("15-0000"));
    QCOMPARE(busqueda, QStringLiteral("Pe"));
    QCOMPARE(elegido, QStringLiteral("Pérez, Juan"));
    const QVariantMap t = Turno(*e.modulo, Miercoles, QStringLiteral("17:00"));
    QCOMPARE(t.value("ControlPaciente1").toInt(), perez);
    // The first patient's phone came from Pérez's record; the typed overbooking phone survived the
    // restore.
    QCOMPARE(t.value("TelefonoPaciente1").toString(), QStringLiteral("4333-2211"));
    QCOMPARE(t.value("TelefonoPaciente2").toString(), QStringLiteral("15-0000"));
    QVERIFY(mensajes.isEmpty());
}

// The search goes to the first patient at or after the text, ignoring accents and case, with ñ
// after every n and before o; "surname, name" searches both parts with blanks dropped, and a text
// past the last patient stays on the last.
void TPruebaEdicionDeTurnos::BuscadorDePacientes_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("vacio: el primero") << ""
                                       << "Álvarez, Rosa";
    QTest::newRow("inicio del apellido") << "Pe"
                                         << "Pena, Carlos";
    QTest::newRow("sin acentos ni mayusculas") << "perez"
                                               << "Pérez, Ana";
    QTest::newRow("apellido, nombre") << "Perez, j"
                                      << "Pérez, Juan";
    QTest::newRow("blancos alrededor") << "  perez ,  Ju "
                                       << "Pérez, Juan";
    // "Penb" sorts after "Pena" but before "Peña", so the search lands on Peña.
    QTest::newRow("ñ despues de toda n") << "Penb"
                                         << "Peña, Marta";
    QTest::newRow("ñ antes de o") << "Peo"
                                  << "Pérez, Ana";
    QTest::newRow("despues del ultimo") << "Zz"
                                        << "Zapata, Luis";
}

void TPruebaEdicionDeTurnos::BuscadorDePacientes() {
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    TOficinaDePrueba oficina;
    TEstacion e;
    // Inserted out of order, so the result depends on the sort and not on insertion.
    for (const auto& [a, n] : {std::pair{"Pérez", "Juan"},
                               {"Peña", "Marta"},
                               {"Zapata", "Luis"},
                               {"Pérez", "Ana"},
                               {"Álvarez", "Rosa"},
                               {"Pena", "Carlos"}})
        AgregarPaciente(*e.modulo, QString::fromUtf8(a), QString::fromUtf8(n));
    QString hallado;
    QTimer::singleShot(0, this, [&] {
        e.selector->PacienteBuscado->setText(texto);
        hallado = e.modulo->Parte<TDatosDelRegistro>()
                      .tPacientes->FieldByName(QStringLiteral("Paciente"))
                      ->AsString();
        // The grid's current row follows the table's record; RecNo counts from 1.
        QCOMPARE(e.selector->GrillaDeBusqueda->currentIndex().row(),
                 e.modulo->Parte<TDatosDelRegistro>().tPacientes->RecNo() - 1);
        Clic(Boton(e.selector.get(), "Cancelar"));
    });
    // Opened with exec directly; Cancelar makes it return Rejected.
    QCOMPARE(e.selector->exec(), int(QDialog::Rejected));
    QCOMPARE(hallado, esperado);
}

// While A's dialog holds the 10:30 lock, B's EditarTurno shows Ocupado, never opens its dialog and
// leaves its table in Navegacion.
void TPruebaEdicionDeTurnos::OtraEstacionTieneElTurno() {
    TOficinaDePrueba oficina;
    TEstacion a;
    // Built on oficina.Base(), so both stations share one base.
    TEstacion b(oficina.Base());
    TContadorDeMuestras muestrasB(b.dialogo.get());
    a.panel->FijarFecha(Miercoles);
    b.panel->FijarFecha(Miercoles);
    a.IrA(QStringLiteral("10:30"));
    b.IrA(QStringLiteral("10:30"));
    QStringList mensajesMientras;
    QTimer::singleShot(0, this, [&] {
        // A's dialog is open on the slot: B's edit finds it locked.
        QVERIFY(a.dialogo->isVisible());
        b.panel->EditarTurno();
        // Copied inside the timer, since more messages may follow before A's dialog closes.
        mensajesMientras = mensajes;
        QTest::keyClicks(a.dialogo->Paciente, QStringLiteral("Desde A"));
        Clic(a.dialogo->Aceptar);
    });
    a.panel->EditarTurno();
    QCOMPARE(mensajesMientras, QStringList{Ocupado});
    QCOMPARE(muestrasB.veces, 0);
    QCOMPARE(b.modulo->Parte<TDatosTurnos>().tTurnos->State(), TEstado::Navegacion);
    QCOMPARE(Turno(*a.modulo, Miercoles, QStringLiteral("10:30")).value("Paciente1").toString(),
             QStringLiteral("Desde A"));
    // Once A posted, B gets the slot (after being told it changed).
    mensajes.clear();
    QTimer::singleShot(0, this, [&] { Clic(b.dialogo->Cancelar); });
    // B's record is stale: it is told the slot changed, and its dialog then opens once.
    b.panel->EditarTurno();
    QCOMPARE(muestrasB.veces, 1);
    QCOMPARE(mensajes, QStringList{Actualizado});
}

// B read 14:00 while empty and A then books it; B's edit says Actualizado, shows A's patient and
// keeps the cursor on 14:00.
void TPruebaEdicionDeTurnos::OtraEstacionCambioElTurno() {
    TOficinaDePrueba oficina;
    TEstacion a;
    TEstacion b(oficina.Base());
    a.panel->FijarFecha(Miercoles);
    b.panel->FijarFecha(Miercoles);
    b.IrA(QStringLiteral("14:00"));
    Reservar(a, QStringLiteral("14:00"), QStringLiteral("Reservado, Por A"), 31);
    QString visto;
    QTimer::singleShot(0, this, [&] {
        visto = b.dialogo->Paciente->text();
        Clic(b.dialogo->Cancelar);
    });
    b.panel->EditarTurno();
    QCOMPARE(mensajes, QStringList{Actualizado});
    QCOMPARE(visto, QStringLiteral("Reservado, Por A"));
    QCOMPARE(b.HoraActualDeLaTabla(), QStringLiteral("14:00"));

    // A change of phone alone is not a change of the booking.
    mensajes.clear();
    a.IrA(QStringLiteral("14:00"));
    a.modulo->Parte<TDatosTurnos>().tTurnos->Edit();
    a.modulo->Parte<TDatosTurnos>()
        .tTurnos->FieldByName(QStringLiteral("TelefonoPaciente1"))
        ->SetAsString(QStringLiteral("999"));
    a.modulo->Parte<TDatosTurnos>().tTurnos->Post();
    QString telefono;
    QTimer::singleShot(0, this, [&] {
        telefono = b.dialogo->TelefonoPaciente->text();
        Clic(b.dialogo->Cancelar);
    });
    b.panel->EditarTurno();
    QVERIFY(mensajes.isEmpty());
    // The fresh phone still reaches B's dialog.
    QCOMPARE(telefono, QStringLiteral("999"));
}

// The note lock lasts as long as a station stays in its notes page, not as long as its window has
// focus.
void TPruebaEdicionDeTurnos::OtraEstacionEstaEnLaNota() {
    TOficinaDePrueba oficina;
    TEstacion a;
    TEstacion b(oficina.Base());
    Activar(a.panel.get());
    a.panel->FijarFecha(Miercoles);
    b.panel->FijarFecha(Miercoles);
    a.panel->PaginasTurnos->setCurrentWidget(a.panel->PaginaNotas);
    QVERIFY(a.panel->NotasDelDia->hasFocus());
    QTest::keyClicks(a.panel->NotasDelDia, QStringLiteral("Nota de A"));
    QCOMPARE(a.modulo->Parte<TDatosTurnos>().tNotas->State(), TEstado::Edicion);

    Activar(b.panel.get());
    // A's window lost the focus to B's: A is still in its note.
    QCOMPARE(a.modulo->Parte<TDatosTurnos>().tNotas->State(), TEstado::Edicion);
    b.panel->PaginasTurnos->setCurrentWidget(b.panel->PaginaNotas);
    // One message, and B stays out of the memo; the 20 ms wait checks that no second message comes
    // later.
    QCOMPARE(mensajes.join("|"),
             QStringLiteral("La registro de la nota esta siendo usada por otro usuario"));
    QVERIFY(!b.panel->NotasDelDia->hasFocus());
    QCOMPARE(b.modulo->Parte<TDatosTurnos>().tNotas->State(), TEstado::Navegacion);
    QTest::qWait(20);
    QCOMPARE(mensajes.size(), 1); // no further message

    // A leaves its note; B's next entry shows it and takes the lock.
    Activar(a.panel.get());
    a.panel->PaginasTurnos->setCurrentWidget(a.panel->PaginaTurnos);
    QCOMPARE(a.modulo->Parte<TDatosTurnos>().tNotas->State(), TEstado::Navegacion);
    Activar(b.panel.get());
    b.panel->PaginasTurnos->setCurrentWidget(b.panel->PaginaTurnos);
    // Leaving the page and entering it again is what retries the lock.
    b.panel->PaginasTurnos->setCurrentWidget(b.panel->PaginaNotas);
    QCOMPARE(b.modulo->Parte<TDatosTurnos>().tNotas->State(), TEstado::Edicion);
    QCOMPARE(b.panel->NotasDelDia->toPlainText(), QStringLiteral("Nota de A"));
    QCOMPARE(mensajes.size(), 1);
}

void TPruebaEdicionDeTurnos::NotaQueNoSeGraboDejaLaEdicion() {
    TOficinaDePrueba oficina;
    TEstacion a;
    TEstacion b(oficina.Base());
    // Short leases, so that the test need not wait half a minute.
    a.modulo->Conexion()->FijarPlazoBloqueo(1);
    b.modulo->Conexion()->FijarPlazoBloqueo(1);
    Activar(a.panel.get());
    a.panel->FijarFecha(Miercoles);
    a.panel->PaginasTurnos->setCurrentWidget(a.panel->PaginaNotas);
    QCOMPARE(a.modulo->Parte<TDatosTurnos>().tNotas->State(), TEstado::Edicion);
    QTest::keyClicks(a.panel->NotasDelDia, QStringLiteral("Nota de A"));
    // A's station stands still past its lease (no event loop runs while
    // this thread sleeps, so A's heartbeat does not move): B is refused when
    // it first sees the lock, takes the note over a lease later and saves it.
    TTable* nb = b.modulo->Parte<TDatosTurnos>().tNotas;
    // Refresh so B sees the note row before FindKey looks for Wednesday.
    nb->Refresh();
    QVERIFY(nb->FindKey({Miercoles}));
    // A's lock is still fresh, so B's first Edit throws.
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, nb->Edit());
    // 1500 ms outlasts the 1 s lease set above by half a second.
    QThread::msleep(1500);
    nb->Edit();
    nb->FieldByName(QStringLiteral("Notas"))->SetAsString(QStringLiteral("Nota de B"));
    nb->Post();

    // A leaves its note: the save fails, said once, and the edit is let go.
    a.panel->PaginasTurnos->setCurrentWidget(a.panel->PaginaTurnos);
    QCOMPARE(mensajes.join("|"),
             QStringLiteral("Se ha producido un error al intentar grabar la nota"));
    QCOMPARE(a.modulo->Parte<TDatosTurnos>().tNotas->State(), TEstado::Navegacion);
    QCOMPARE(a.panel->NotasDelDia->toPlainText(), QString()); // what A had read
    // Later changes of date go on without a word, and B's note stands.
    a.panel->TurnoActivo->setSelectedDate(Sabado);
    a.panel->TurnoActivo->setSelectedDate(Miercoles);
    // The failure is said once; later changes of date raise nothing more.
    QCOMPARE(mensajes.size(), 1);
    QCOMPARE(a.modulo->Parte<TDatosTurnos>().tNotas->FieldByName(QStringLiteral("Fecha"))->AsDate(),
             Miercoles);
    QSqlQuery& q =
        a.modulo->Conexion()->Ejecutar(QStringLiteral("SELECT Notas FROM Notas WHERE Fecha = ?"),
                                       {Miercoles.toString(Qt::ISODate)});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Nota de B"));
    q.finish();
}

// FormShow fills both state boxes from the selection-list file; when the file cannot be read it
// reports once and keeps the items it already had.
void TPruebaEdicionDeTurnos::ListaDeEstadosIlegibleConservaLosItems() {
    TOficinaDePrueba oficina;
    TEstacion e;
    e.panel->FijarFecha(Miercoles);
    TCargarTurno* d = e.dialogo.get();
    d->FormShow();
    const QStringList estados =
        LeerListaDeSeleccion(Carpetas().ListaDeSeleccion(ListasDeSeleccion::EstadoDeTurnos));
    QVERIFY(!estados.isEmpty());
    QCOMPARE(d->EstadoPaciente->count(), estados.size());
    // The list turns unreadable (here a folder stands where the file was).
    const QString ruta = Carpetas().ListaDeSeleccion(ListasDeSeleccion::EstadoDeTurnos);
    QVERIFY(QFile::remove(ruta));
    QVERIFY(QDir().mkdir(ruta));
    d->FormShow();
    QCOMPARE(mensajes.size(), 1);
    for (QComboBox* c : {d->EstadoPaciente, d->EstadoSobreturno}) {
        QCOMPARE(c->count(), estados.size());
        QCOMPARE(c->itemText(0), estados[0]);
    }
}

void TPruebaEdicionDeTurnos::BuscadorMuestraLasColumnasEnteras() {
    TOficinaDePrueba oficina;
    TEstacion e;
    // Enough patients for the list to need its vertical scroll bar.
    for (int i = 0; i < 40; ++i)
        AgregarPaciente(*e.modulo, QStringLiteral("Apellido %1").arg(i, 2, 10, QLatin1Char('0')),
                        QStringLiteral("Nombre"));
    TSeleccionarPaciente* s = e.selector.get();
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s));
    QCoreApplication::processEvents(); // the scroll bars settle after the first layout
    TGrillaDatos* g = s->GrillaDeBusqueda;
    QVERIFY(g->verticalScrollBar()->isVisible());
    QVERIFY(!g->horizontalScrollBar()->isVisible());
    const int ultima = g->Modelo()->columnCount() - 1;
    QCOMPARE(g->Modelo()->headerData(ultima, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Nro. de afiliado"));
    // The last column, Nro. de afiliado, ends inside the viewport even with the vertical bar
    // taking room.
    QVERIFY(g->columnViewportPosition(ultima) + g->columnWidth(ultima) <= g->viewport()->width());
    // The widths keep their proportions: the name column is the widest.
    QVERIFY(g->columnWidth(0) > 2 * g->columnWidth(ultima));
    s->hide();
}

// A builds Saturday with the default 30-minute slots; the ini then asks for 10-minute slots before
// B shows it, and B reuses A's day: 48 slots, no duplicates, one note row.
void TPruebaEdicionDeTurnos::DosEstacionesHacenElMismoDia() {
    TOficinaDePrueba oficina;
    TEstacion a;
    TEstacion b(oficina.Base());
    // B shows the day just after A made it, with another slot length.
    a.panel->FijarFecha(Sabado);
    EscribirSistemaIni(Claves::SeccionTurnos, Claves::Duracion, 0);
    b.panel->FijarFecha(Sabado);
    QCOMPARE(HorasDelDia(*a.modulo, Sabado).size(), 48);
    // removeDuplicates returns the number of entries it removed; 0 means every hour is unique.
    QCOMPARE(HorasDelDia(*a.modulo, Sabado).removeDuplicates(), 0);
    QCOMPARE(b.Filas(), 48);
    QCOMPARE(a.Filas(), 48);
    QSqlQuery& q =
        a.modulo->Conexion()->Ejecutar(QStringLiteral("SELECT COUNT(*) FROM Notas WHERE Fecha = ?"),
                                       {Sabado.toString(Qt::ISODate)});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    q.finish();
    QVERIFY(mensajes.isEmpty());
}

void TPruebaEdicionDeTurnos::CuatroProcesosHacenElMismoDiaALaVez() {
    TOficinaDePrueba oficina;
    { TEstacion primera; } // the database exists before the race
    // Four stations show the same new day at the same agreed moment.
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch() + 1500;
    std::vector<std::unique_ptr<QProcess>> estaciones;
    for (int i = 0; i < 4; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(ESTACION), {oficina.Programa(), oficina.Maquina(), oficina.Base(),
                                            Sabado.toString(Qt::ISODate), QString::number(inicio)});
        estaciones.push_back(std::move(p));
    }
    for (auto& p : estaciones) {
        // 60 s allows for slow starts; a process that hangs fails the test.
        QVERIFY(p->waitForFinished(60000));
        QCOMPARE(p->exitCode(), 0);
        // Each sees the whole day, whoever made it.
        QCOMPARE(p->readAllStandardOutput().trimmed(), QByteArray("48"));
    }
    // A fresh station reads what the race left in the base.
    TEstacion a;
    const QStringList horas = HorasDelDia(*a.modulo, Sabado);
    QCOMPARE(horas.size(), 48);
    // Copied because horas is const and removeDuplicates changes the list.
    QCOMPARE(QStringList(horas).removeDuplicates(), 0);
    QSqlQuery& q =
        a.modulo->Conexion()->Ejecutar(QStringLiteral("SELECT COUNT(*) FROM Notas WHERE Fecha = ?"),
                                       {Sabado.toString(Qt::ISODate)});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    q.finish();
}

QTEST_MAIN(TPruebaEdicionDeTurnos)
#include "tst_EdicionDeTurnos.moc"
