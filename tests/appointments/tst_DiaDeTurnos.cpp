// The day's slots, their colours, the cursor, the free-slot filter and the
// day's notes, driven through the real panel.
#include "AnioDelCalendario.h"
#include "DatosTurnos.h"
#include "EscenaDeTurnos.h"
#include "Horario.h"
#include "MemoDeDatos.h"
#include "Mensajes.h"
#include "MensajesVistos.h"
#include "OficinaDePrueba.h"
#include "Regional.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {
// 6, 9 and 10 March 2024 fall on a Wednesday, a Saturday and a Sunday, so hours written to the ini
// under those weekday names apply to these dates.
const QDate Miercoles(2024, 3, 6);
const QDate Sabado(2024, 3, 9);
const QDate Domingo(2024, 3, 10);
// Backgrounds the grid is expected to paint: white for a cell within working hours, Nuevo for a
// name with patient number 0 while the highlight box is ticked, and ColorAsistio for a patient
// whose state is Asistio.
const QColor Blanco(Qt::white);
const QColor Nuevo(225, 230, 225);
const QColor ColorAsistio(240, 205, 165);
} // namespace

// Each test builds its own TOficinaDePrueba before any TEstacion, and writes the ini keys it needs
// either before the station is built or before the showing that must read them.
class TPruebaDiaDeTurnos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init before every test function and before every data row, so each comparison
    // of mensajes sees only the messages raised by that row.
    void init() { vistos.Olvidar(); }

    void TurnosSegunLaDuracion_data();
    void TurnosSegunLaDuracion();
    void UnDiaHechoNoCambiaConOtraDuracion();
    void HorarioDelDiaSegunElDia();
    void Sombreado_data();
    void Sombreado();
    void ReglaDeMedioDiaSinTrabajo_data();
    void ReglaDeMedioDiaSinTrabajo();
    void ColoresDePacientesNuevosYAsistidos();
    void CursorEnElPrimerTurnoDesdeAhora_data();
    void CursorEnElPrimerTurnoDesdeAhora();
    void FiltroDeTurnosLibres();
    void NotaDelDiaSeCreaUnaVez();
    void NotaSeGuardaAlSalir();
    void NotaSeGuardaAlCambiarDeFecha();
    void IrAlDiaDeHoyVuelveAlMesDeHoy();
    void CursorArribaDeLaLista();
    void FechasQueLaBaseNoGuarda_data();
    void FechasQueLaBaseNoGuarda();
    void AnioEscritoEnElCalendario_data();
    void AnioEscritoEnElCalendario();
    void CifrasSobreLosDiasNoMuevenLaFecha();

private:
    // Records the texts of the messages shown to the user; tests compare them against the exact
    // expected wording.
    TMensajesVistos vistos;
    // Binds to vistos.textos, so vistos must stay declared before this member: members are
    // initialised in declaration order.
    QStringList& mensajes = vistos.textos;
};

// The duration index read from the ini picks the slot length: 0 gives 10 minutes (24 × 6 = 144
// slots), 1 gives 20 minutes (72), 2 gives 30 minutes (48) and 3 gives an hour (24).
void TPruebaDiaDeTurnos::TurnosSegunLaDuracion_data() {
    QTest::addColumn<int>("duracion");
    QTest::addColumn<int>("cantidad");
    QTest::addColumn<QStringList>("primeros");
    QTest::newRow("0: seis por hora")
        << 0 << 144 << QStringList{"00:00", "00:10", "00:20", "00:30", "00:40", "00:50", "01:00"};
    QTest::newRow("1: veinte minutos")
        << 1 << 72 << QStringList{"00:00", "00:20", "00:40", "01:00"};
    QTest::newRow("2: media hora") << 2 << 48 << QStringList{"00:00", "00:30", "01:00"};
    QTest::newRow("3: una hora") << 3 << 24 << QStringList{"00:00", "01:00", "02:00"};
    // An unknown index, here 7, makes an empty day rather than falling back to some length; the
    // test then skips the last-slot and empty-field checks.
    QTest::newRow("otro indice: ninguno") << 7 << 0 << QStringList{};
}

void TPruebaDiaDeTurnos::TurnosSegunLaDuracion() {
    QFETCH(int, duracion);
    QFETCH(int, cantidad);
    QFETCH(QStringList, primeros);
    TOficinaDePrueba oficina;
    // Written before the station exists, so the first showing of Wednesday builds the day with
    // this length.
    EscribirSistemaIni(Claves::SeccionTurnos, Claves::Duracion, duracion);
    TEstacion e;
    e.panel->FijarFecha(Miercoles);
    // HorasDelDia reads the hours stored in the base and Filas counts the grid's rows; both must
    // equal cantidad, so every stored slot is on screen.
    const QStringList horas = HorasDelDia(*e.modulo, Miercoles);
    QCOMPARE(horas.size(), cantidad);
    QCOMPARE(horas.mid(0, primeros.size()), primeros);
    QCOMPARE(e.Filas(), cantidad);
    // Also guards the formula below: with cantidad 0, cantidad / 24 is 0 and 60 / 0 would be a
    // division by zero.
    if (cantidad > 0) {
        // The last slot starts one slot length before midnight: 144 / 24 = 6 per hour, 60 / 6 =
        // 10, 60 − 10 = 50, so 23:50; 48 gives 23:30 and 24 gives 23:00.
        QCOMPARE(horas.last(),
                 QTime(23, 60 - 60 / (cantidad / 24)).toString(QStringLiteral("HH:mm")));
        // Every slot starts empty.
        const QVariantMap t = Turno(*e.modulo, Miercoles, horas.last());
        // Patient number 0 and an empty name in both halves of the slot are what a fresh slot
        // holds.
        QCOMPARE(t.value("ControlPaciente1").toInt(), 0);
        QCOMPARE(t.value("ControlPaciente2").toInt(), 0);
        QCOMPARE(t.value("Paciente1").toString(), QString());
        // Empty texts, never nulls: both engines then sort and compare the
        // day's names alike.
        QSqlQuery& q = e.modulo->Conexion()->Ejecutar(
            QStringLiteral("SELECT COUNT(*) FROM Turnos WHERE Paciente1 IS NULL OR "
                           "TelefonoPaciente1 IS NULL OR EstadoPaciente1 IS NULL OR "
                           "Paciente2 IS NULL OR TelefonoPaciente2 IS NULL OR "
                           "EstadoPaciente2 IS NULL"));
        // finish releases the query's result before the connection is used again by the next
        // showing.
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        q.finish();
    }
    // Showing the day again adds nothing.
    e.panel->FijarFecha(Sabado);
    // Leaving for Saturday first makes this a real change of date, so the day-building path runs a
    // second time for Wednesday.
    e.panel->FijarFecha(Miercoles);
    QCOMPARE(HorasDelDia(*e.modulo, Miercoles).size(), cantidad);
}

// A day already stored keeps its slot length: after the ini switches to hour slots, a new Saturday
// gets 24 rows while Wednesday still shows its 48 and the 10:30 booking survives.
void TPruebaDiaDeTurnos::UnDiaHechoNoCambiaConOtraDuracion() {
    TOficinaDePrueba oficina;
    TEstacion e;
    e.panel->FijarFecha(Miercoles);
    QCOMPARE(e.Filas(), 48);
    TTable* t = e.modulo->Parte<TDatosTurnos>().tTurnos;
    // IrA places the table on the 10:30 record, so the Edit and Post below write that slot.
    e.IrA(QStringLiteral("10:30"));
    t->Edit();
    t->FieldByName(QStringLiteral("Paciente1"))->SetAsString(QStringLiteral("Gómez, Ana"));
    t->Post();

    // Written while the station is open; it only shows in a day built after this point.
    EscribirSistemaIni(Claves::SeccionTurnos, Claves::Duracion, 3);
    e.panel->FijarFecha(Sabado);
    QCOMPARE(e.Filas(), 24);
    e.panel->FijarFecha(Miercoles);
    QCOMPARE(e.Filas(), 48);
    QCOMPARE(HorasDelDia(*e.modulo, Miercoles).size(), 48);
    QCOMPARE(Turno(*e.modulo, Miercoles, QStringLiteral("10:30")).value("Paciente1").toString(),
             QStringLiteral("Gómez, Ana"));
}

// Working hours come from two ini sections, hours and minutes, keyed by weekday name plus an
// index: index 1 is read into HoraMananaDesde and index 4 into HoraTardeHasta, as the asserts
// below show.
void TPruebaDiaDeTurnos::HorarioDelDiaSegunElDia() {
    TOficinaDePrueba oficina;
    // Keys are "Sabado" without accent and "Miércoles" with one.
    EscribirSistemaIni(Claves::SeccionTurnosHoras, QStringLiteral("Sabado1"), 9);
    EscribirSistemaIni(Claves::SeccionTurnosMinutos, QStringLiteral("Sabado1"), 5);
    EscribirSistemaIni(Claves::SeccionTurnosHoras, QStringLiteral("Miércoles4"), 19);
    EscribirSistemaIni(Claves::SeccionTurnosMinutos, QStringLiteral("Miércoles4"), 45);
    TEstacion e;
    QString encabezado;
    // DiaCambiado carries the header text of each day shown; the lambda keeps the latest one for
    // the comparisons.
    connect(e.panel.get(), &TPanelTurnos::DiaCambiado, this,
            [&](const QString& t) { encabezado = t; });
    e.panel->FijarFecha(Sabado);
    QCOMPARE(e.panel->HoraMananaDesde, QStringLiteral("09:05"));
    // The header starts with a space and writes Sábado with its accent, although its ini key has
    // none.
    QCOMPARE(encabezado, QStringLiteral(" Sábado 9 de Marzo del 2024"));
    e.panel->FijarFecha(Miercoles);
    QCOMPARE(e.panel->HoraTardeHasta, QStringLiteral("19:45"));
    QCOMPARE(encabezado, QStringLiteral(" Miércoles 6 de Marzo del 2024"));
    // A weekday never set reads 00:00.
    TArchivoIni(Carpetas().SistemaIni())
        .EscribirTexto(Claves::SeccionTurnosHoras, QStringLiteral("Domingo1"), QString());
    // Sunday's hour key holds an empty text and its minutes key was never written, yet the morning
    // start reads as a plain 00:00.
    e.panel->FijarFecha(Domingo);
    QCOMPARE(e.panel->HoraMananaDesde, QStringLiteral("00:00"));
}

// Rows chosen around Wednesday hours 9–13 and 16–20: grey before 09:00, between 13:00 and 16:00
// exclusive, and after 20:00; the bounds 09:00, 13:00, 16:00 and 20:00 themselves stay white.
void TPruebaDiaDeTurnos::Sombreado_data() {
    QTest::addColumn<QString>("hora");
    QTest::addColumn<bool>("gris");
    for (const char* h : {"00:00", "08:30", "13:30", "15:30", "20:30", "23:00"})
        QTest::newRow(h) << QString::fromLatin1(h) << true;
    for (const char* h : {"09:00", "09:30", "12:30", "13:00", "16:00", "18:30", "20:00"})
        QTest::newRow(h) << QString::fromLatin1(h) << false;
}

void TPruebaDiaDeTurnos::Sombreado() {
    QFETCH(QString, hora);
    QFETCH(bool, gris);
    TOficinaDePrueba oficina;
    // Sets Wednesday's morning to 09:00–13:00 and afternoon to 16:00–20:00, the bounds the data
    // rows are chosen around.
    FijarHorario(QStringLiteral("Miércoles"), 9, 13, 16, 20);
    TEstacion e;
    e.ahora = QTime(23, 59); // the cursor on the last slot, out of the way
    e.panel->FijarFecha(Miercoles);
    // FilaDe gives −1 for an hour not in the list; every data hour is a half-hour slot of the
    // default 48-slot day, so a negative row means the day was built wrongly.
    const int fila = e.FilaDe(hora);
    QVERIFY(fila >= 0);
    // Grey is the panel palette's Midlight; the next check makes sure it differs from white, or a
    // grey row would pass as a white one.
    const QColor esperado =
        gris ? e.panel->palette().color(QPalette::Active, QPalette::Midlight) : Blanco;
    QVERIFY(!gris || esperado != Blanco);
    // The hour column and both patient columns share the same shading.
    for (int c = 0; c < 3; ++c)
        QCOMPARE(e.Fondo(fila, c), esperado);
    // The selected row is in the selection colour, whatever the hours.
    QCOMPARE(e.Fondo(e.Filas() - 1, 1),
             QApplication::palette().color(QPalette::Active, QPalette::Highlight));
}

// FueraDeHorario takes the hour and then morning from, morning to, afternoon from, afternoon to; a
// half given as 00:00–00:00 counts as no work at all, so 00:00 is outside even though it equals
// both bounds.
void TPruebaDiaDeTurnos::ReglaDeMedioDiaSinTrabajo_data() {
    QTest::addColumn<QStringList>("limites");
    QTest::addColumn<QString>("hora");
    QTest::addColumn<bool>("fuera");
    const QStringList soloManana{"09:00", "13:00", "00:00", "00:00"};
    const QStringList soloTarde{"00:00", "00:00", "16:00", "20:00"};
    const QStringList nada{"00:00", "00:00", "00:00", "00:00"};
    QTest::newRow("solo mañana, 10:00") << soloManana << "10:00" << false;
    // 13:00 is the morning's last minute and still inside; 17:00 falls in the afternoon that was
    // not set.
    QTest::newRow("solo mañana, 13:00") << soloManana << "13:00" << false;
    QTest::newRow("solo mañana, 17:00") << soloManana << "17:00" << true;
    QTest::newRow("solo mañana, 00:00") << soloManana << "00:00" << true;
    QTest::newRow("solo tarde, 10:00") << soloTarde << "10:00" << true;
    QTest::newRow("solo tarde, 16:00") << soloTarde << "16:00" << false;
    // 20:30 is past the afternoon's end, so outside even though the afternoon was set.
    QTest::newRow("solo tarde, 20:30") << soloTarde << "20:30" << true;
    QTest::newRow("sin horario, 00:00") << nada << "00:00" << true;
    QTest::newRow("sin horario, 10:00") << nada << "10:00" << true;
}

// A pure function of five texts, so it needs no office or station.
void TPruebaDiaDeTurnos::ReglaDeMedioDiaSinTrabajo() {
    QFETCH(QStringList, limites);
    QFETCH(QString, hora);
    QFETCH(bool, fuera);
    QCOMPARE(FueraDeHorario(hora, limites[0], limites[1], limites[2], limites[3]), fuera);
}

void TPruebaDiaDeTurnos::ColoresDePacientesNuevosYAsistidos() {
    TOficinaDePrueba oficina;
    FijarHorario(QStringLiteral("Miércoles"), 9, 13, 16, 20);
    TEstacion e;
    e.panel->FijarFecha(Miercoles);
    TTable* t = e.modulo->Parte<TDatosTurnos>().tTurnos;
    // Each call fills both halves of one slot: name, patient number (0 for a typed name with no
    // patient record) and, for the first patient only, the state.
    const auto reservar = [&](const char* hora, const char* p1, int c1, const char* estado1,
                              const char* p2, int c2) {
        e.IrA(QString::fromLatin1(hora));
        t->Edit();
        t->FieldByName(QStringLiteral("Paciente1"))->SetAsString(QString::fromUtf8(p1));
        t->FieldByName(QStringLiteral("ControlPaciente1"))->SetAsInteger(c1);
        t->FieldByName(QStringLiteral("EstadoPaciente1"))->SetAsString(QString::fromUtf8(estado1));
        t->FieldByName(QStringLiteral("Paciente2"))->SetAsString(QString::fromUtf8(p2));
        t->FieldByName(QStringLiteral("ControlPaciente2"))->SetAsInteger(c2);
        t->Post();
    };
    // 10:00 pairs a typed first patient with a registered overbooking; 10:30 an attended typed
    // one; 08:00, outside hours, an attended registered one with a typed overbooking.
    reservar("10:00", "Escrito, A mano", 0, "Reservado", "Registrado, B", 55);
    reservar("10:30", "Escrito, Otro", 0, "Asistio", "", 0);
    reservar("08:00", "Registrado, C", 12, "Asistio", "Escrito, Tarde", 0);
    // Moves the cursor to 23:30 so none of the checked rows is painted in the selection colour.
    e.IrA(QStringLiteral("23:30"));
    const QColor gris = e.panel->palette().color(QPalette::Active, QPalette::Midlight);

    QVERIFY(e.panel->PacientesNuevos->isChecked()); // the office's default
    // Row 10:00 column 1 is typed with number 0, so Nuevo; column 2 holds number 55, so white.
    const int diez = e.FilaDe(QStringLiteral("10:00")),
              diezYMedia = e.FilaDe(QStringLiteral("10:30")),
              ocho = e.FilaDe(QStringLiteral("08:00"));
    QCOMPARE(e.Fondo(diez, 0), Blanco);
    QCOMPARE(e.Fondo(diez, 1), Nuevo);
    QCOMPARE(e.Fondo(diez, 2), Blanco);             // a registered overbooked patient
    QCOMPARE(e.Fondo(diezYMedia, 1), ColorAsistio); // attended wins over the highlight
    QCOMPARE(e.Fondo(diezYMedia, 2), Blanco);       // empty: nothing to mark
    // 08:00 is before 09:00, so its hour column takes the grey.
    QCOMPARE(e.Fondo(ocho, 0), gris);
    QCOMPARE(e.Fondo(ocho, 1), ColorAsistio);
    QCOMPARE(e.Fondo(ocho, 2), Nuevo); // highlight over the office-hours grey

    // Unticking repaints without the highlight and is written for next time.
    QTest::mouseClick(e.panel->PacientesNuevos, Qt::LeftButton, {},
                      QPoint(5, e.panel->PacientesNuevos->height() / 2));
    QVERIFY(!e.panel->PacientesNuevos->isChecked());
    QCOMPARE(e.Fondo(diez, 1), Blanco);
    QCOMPARE(e.Fondo(ocho, 2), gris);
    QCOMPARE(e.Fondo(diezYMedia, 1), ColorAsistio);
    // Read with a default of 9 so a missing key cannot pass as 0; 0 proves the unticked box was
    // written to the ini.
    QCOMPARE(TArchivoIni(Carpetas().SistemaIni())
                 .LeerEntero(Claves::SeccionTurnos, Claves::PacientesNuevos, 9),
             0);
    // A second station on the same base starts with the box unticked, reading what the first one
    // wrote.
    TEstacion otra(oficina.Base());
    QVERIFY(!otra.panel->PacientesNuevos->isChecked());
}

// The cursor goes to the first slot at or after ahora, and past the last slot it stays on the
// last: 10:05 with 30-minute slots gives 10:30, with 10-minute slots 10:10; 23:45 gives 23:30;
// 23:01 with hour slots gives 23:00.
void TPruebaDiaDeTurnos::CursorEnElPrimerTurnoDesdeAhora_data() {
    QTest::addColumn<int>("duracion");
    QTest::addColumn<QTime>("ahora");
    QTest::addColumn<QString>("esperada");
    QTest::newRow("10:05, media hora") << 2 << QTime(10, 5) << "10:30";
    QTest::newRow("10:05, diez minutos") << 0 << QTime(10, 5) << "10:10";
    QTest::newRow("justo a la hora") << 2 << QTime(10, 30) << "10:30";
    QTest::newRow("medianoche") << 2 << QTime(0, 0) << "00:00";
    QTest::newRow("tras el ultimo") << 2 << QTime(23, 45) << "23:30";
    QTest::newRow("tras el ultimo, una hora") << 3 << QTime(23, 1) << "23:00";
}

void TPruebaDiaDeTurnos::CursorEnElPrimerTurnoDesdeAhora() {
    QFETCH(int, duracion);
    QFETCH(QTime, ahora);
    QFETCH(QString, esperada);
    TOficinaDePrueba oficina;
    EscribirSistemaIni(Claves::SeccionTurnos, Claves::Duracion, duracion);
    TEstacion e;
    e.ahora = ahora;
    e.panel->FijarFecha(Miercoles); // a past day: the time of day counts all the same
    QCOMPARE(e.HoraActualDeLaTabla(), esperada);
    // The grid's selected row is the table's record.
    QCOMPARE(e.panel->GrillaTurnos->currentIndex().row(), e.FilaDe(esperada));
    // The row must be selected in the selection model too, not only be the current index.
    QVERIFY(e.panel->GrillaTurnos->selectionModel()->isRowSelected(e.FilaDe(esperada), {}));
}

// 11:00 holds blanks as first patient and an overbooking; 11:30 a real booking. With the filter on
// only 11:30 leaves the list, 48 − 1 = 47 rows.
void TPruebaDiaDeTurnos::FiltroDeTurnosLibres() {
    TOficinaDePrueba oficina;
    TEstacion e;
    e.panel->FijarFecha(Miercoles);
    TTable* t = e.modulo->Parte<TDatosTurnos>().tTurnos;
    e.IrA(QStringLiteral("11:00"));
    t->Edit();
    // Blanks alone in Paciente1 count as a free slot.
    t->FieldByName(QStringLiteral("Paciente1"))->SetAsString(QStringLiteral("  "));
    t->FieldByName(QStringLiteral("Paciente2"))->SetAsString(QStringLiteral("Solo, Sobreturno"));
    t->Post();
    e.IrA(QStringLiteral("11:30"));
    t->Edit();
    t->FieldByName(QStringLiteral("Paciente1"))->SetAsString(QStringLiteral("Ocupado, Uno"));
    t->Post();

    // Set before ticking, so the cursor placement the filter triggers starts from 11:15: 11:30 is
    // hidden, so the first free slot is 12:00.
    e.ahora = QTime(11, 15);
    QTest::mouseClick(e.panel->ActivarFiltro, Qt::LeftButton, {},
                      QPoint(5, e.panel->ActivarFiltro->height() / 2));
    QVERIFY(e.panel->ActivarFiltro->isChecked());
    QCOMPARE(e.Filas(), 47);
    QCOMPARE(e.FilaDe(QStringLiteral("11:30")), -1);
    QVERIFY(e.FilaDe(QStringLiteral("11:00")) >= 0); // only an overbooking: still free
    // The cursor moved as at the day's showing: the first free slot from now.
    QCOMPARE(e.HoraActualDeLaTabla(), QStringLiteral("12:00"));
    // The filter holds across days, and goes with the box.
    e.panel->FijarFecha(Sabado);
    // Saturday has no bookings, so all 48 of its slots stay with the filter on.
    QCOMPARE(e.Filas(), 48);
    e.panel->FijarFecha(Miercoles);
    QCOMPARE(e.Filas(), 47);
    QTest::mouseClick(e.panel->ActivarFiltro, Qt::LeftButton, {},
                      QPoint(5, e.panel->ActivarFiltro->height() / 2));
    // Unfiltered, the cursor returns to the first slot from 11:15, which is now the visible 11:30.
    QCOMPARE(e.Filas(), 48);
    QCOMPARE(e.HoraActualDeLaTabla(), QStringLiteral("11:30"));
}

void TPruebaDiaDeTurnos::NotaDelDiaSeCreaUnaVez() {
    TOficinaDePrueba oficina;
    TEstacion e;
    // Counts Wednesday's rows in Notas; −1 when the query returns no row, so a failed query cannot
    // pass as zero.
    const auto notas = [&] {
        QSqlQuery& q = e.modulo->Conexion()->Ejecutar(
            QStringLiteral("SELECT COUNT(*) FROM Notas WHERE Fecha = ?"),
            {Miercoles.toString(Qt::ISODate)});
        const int n = q.next() ? q.value(0).toInt() : -1;
        q.finish();
        return n;
    };
    // No note exists before the day is shown; the first showing creates exactly one and a later
    // return adds none.
    QCOMPARE(notas(), 0);
    e.panel->FijarFecha(Miercoles);
    QCOMPARE(notas(), 1);
    e.panel->FijarFecha(Sabado);
    e.panel->FijarFecha(Miercoles);
    QCOMPARE(notas(), 1);
    // The note table's current record follows the shown date.
    QCOMPARE(e.modulo->Parte<TDatosTurnos>().tNotas->FieldByName(QStringLiteral("Fecha"))->AsDate(),
             Miercoles);
}

namespace {
// Returns the stored note text for a date; "<sin fila>" marks a missing row, so it cannot be
// mistaken for an empty note.
QString NotaGuardada(TModulo& m, const QDate& fecha) {
    QSqlQuery& q = m.Conexion()->Ejecutar(QStringLiteral("SELECT Notas FROM Notas WHERE Fecha = ?"),
                                          {fecha.toString(Qt::ISODate)});
    const QString n = q.next() ? q.value(0).toString() : QStringLiteral("<sin fila>");
    q.finish();
    return n;
}

// Shows the widget and waits until it is the active window, which focus checks and typed keys
// need; QVERIFY in a void helper returns from the helper only, and the calling test goes on.
void Activar(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}
} // namespace

// Entering the notes page gives the memo focus and puts the note table in Edicion at once, before
// any key; the typed text reaches the base only when the page is left.
void TPruebaDiaDeTurnos::NotaSeGuardaAlSalir() {
    TOficinaDePrueba oficina;
    TEstacion e;
    Activar(e.panel.get());
    e.panel->FijarFecha(Miercoles);
    e.panel->PaginasTurnos->setCurrentWidget(e.panel->PaginaNotas);
    QVERIFY(e.panel->NotasDelDia->hasFocus());
    QCOMPARE(e.modulo->Parte<TDatosTurnos>().tNotas->State(),
             TEstado::Edicion); // locked from the entry on
    QTest::keyClicks(e.panel->NotasDelDia, QStringLiteral("Llamar al laboratorio"));
    // Typed but not yet written: the stored note is still empty.
    QCOMPARE(NotaGuardada(*e.modulo, Miercoles), QString());
    // Back to the slots: the memo is left and the note written.
    e.panel->PaginasTurnos->setCurrentWidget(e.panel->PaginaTurnos);
    QVERIFY(e.panel->GrillaTurnos->hasFocus());
    QCOMPARE(e.modulo->Parte<TDatosTurnos>().tNotas->State(), TEstado::Navegacion);
    QCOMPARE(NotaGuardada(*e.modulo, Miercoles), QStringLiteral("Llamar al laboratorio"));
    // Entering and leaving the note raised no message.
    QVERIFY(mensajes.isEmpty());
}

// Changing the calendar's date while in the notes page also writes the note, then loads the new
// day's empty note; going back shows the saved text.
void TPruebaDiaDeTurnos::NotaSeGuardaAlCambiarDeFecha() {
    TOficinaDePrueba oficina;
    TEstacion e;
    Activar(e.panel.get());
    e.panel->FijarFecha(Miercoles);
    e.panel->PaginasTurnos->setCurrentWidget(e.panel->PaginaNotas);
    QTest::keyClicks(e.panel->NotasDelDia, QStringLiteral("Traer radiografias"));
    // The date changes through the calendar, not FijarFecha, so the panel's own reaction to a
    // calendar change is what is tested.
    e.panel->TurnoActivo->setSelectedDate(Sabado);
    QCOMPARE(NotaGuardada(*e.modulo, Miercoles), QStringLiteral("Traer radiografias"));
    QCOMPARE(NotaGuardada(*e.modulo, Sabado), QString());
    QCOMPARE(e.panel->NotasDelDia->toPlainText(), QString());
    QCOMPARE(e.modulo->Parte<TDatosTurnos>().tNotas->FieldByName(QStringLiteral("Fecha"))->AsDate(),
             Sabado);
    e.panel->TurnoActivo->setSelectedDate(Miercoles);
    QCOMPARE(e.panel->NotasDelDia->toPlainText(), QStringLiteral("Traer radiografias"));
}

// SetearActual selects today and brings the calendar page back to today's month, including when
// today is already selected and only the page was moved.
void TPruebaDiaDeTurnos::IrAlDiaDeHoyVuelveAlMesDeHoy() {
    TOficinaDePrueba oficina;
    TEstacion e;
    const QDate hoy = QDate::currentDate();
    // Three months back, so the page shown before the click is never today's month.
    const QDate otroMes = hoy.addMonths(-3);
    QCalendarWidget* c = e.panel->TurnoActivo;
    const auto mesMostrado = [c] { return QDate(c->yearShown(), c->monthShown(), 1); };
    // From another date, and with today already selected while the user
    // leafs through other months.
    for (const QDate& desde : {Miercoles, hoy}) {
        e.panel->FijarFecha(desde);
        c->setCurrentPage(otroMes.year(), otroMes.month());
        e.panel->SetearActual->click();
        QCOMPARE(c->selectedDate(), hoy);
        QCOMPARE(mesMostrado(), QDate(hoy.year(), hoy.month(), 1));
        // The slot table moves to today as well, not only the calendar.
        QCOMPARE(
            e.modulo->Parte<TDatosTurnos>().tTurnos->FieldByName(QStringLiteral("Fecha"))->AsDate(),
            hoy);
    }
    QVERIFY(mensajes.isEmpty());
}

// After each placement of the cursor its slot becomes the first visible row of the list, unless
// the day ends too soon for that.
void TPruebaDiaDeTurnos::CursorArribaDeLaLista() {
    TOficinaDePrueba oficina;
    TEstacion e;
    TGrillaDatos* g = e.panel->GrillaTurnos;
    const auto primeraVisible = [g] { return g->rowAt(0); };
    // As at start: the day is placed before the window shows.
    e.ahora = QTime(10, 5);
    // A fixed size smaller than the 48 rows need, so the list has to scroll.
    e.panel->resize(680, 446);
    e.panel->FijarFecha(Miercoles);
    Activar(e.panel.get());
    // With ahora at 10:05 the cursor lands on 10:30, which must be the top visible row.
    QCOMPARE(primeraVisible(), e.FilaDe(QStringLiteral("10:30")));
    // Every change of day, and the free-slot filter, which places the
    // cursor as a day's showing does.
    e.ahora = QTime(13, 10);
    e.panel->TurnoActivo->setSelectedDate(Sabado);
    QCOMPARE(primeraVisible(), e.FilaDe(QStringLiteral("13:30")));
    // 06:00 is free on Saturday, so ticking the filter places the cursor there and scrolls it to
    // the top.
    e.ahora = QTime(6, 0);
    e.panel->ActivarFiltro->click();
    QCOMPARE(primeraVisible(), e.FilaDe(QStringLiteral("06:00")));
    // Late in the day the list ends with the last slot rather than leaving
    // room below it, the cursor's slot in sight.
    e.ahora = QTime(22, 10);
    e.panel->TurnoActivo->setSelectedDate(Miercoles);
    QCOMPARE(e.HoraActualDeLaTabla(), QStringLiteral("22:30"));
    QCOMPARE(g->verticalScrollBar()->value(), g->verticalScrollBar()->maximum());
    QCOMPARE(g->rowAt(g->viewport()->height() - 1), e.Filas() - 1);
    QVERIFY(g->viewport()->rect().contains(
        g->visualRect(g->Modelo()->index(e.FilaDe(QStringLiteral("22:30")), 0))));
}

// Dates the base cannot store are brought into its range: anything before 1900 shows
// PrimeraFechaAdmitida, anything after 9999 UltimaFechaAdmitida; 1900-01-01 and 9999-12-31 are
// kept as asked.
void TPruebaDiaDeTurnos::FechasQueLaBaseNoGuarda_data() {
    QTest::addColumn<QDate>("pedida");
    QTest::addColumn<QDate>("mostrada");
    // QDate(-4714, 11, 24) is the first day of QDate's Julian day count, the earliest date it
    // holds.
    QTest::newRow("primer día juliano") << QDate(-4714, 11, 24) << PrimeraFechaAdmitida();
    QTest::newRow("antes de Cristo") << QDate(-5, 6, 1) << PrimeraFechaAdmitida();
    QTest::newRow("año 1") << QDate(1, 1, 1) << PrimeraFechaAdmitida();
    QTest::newRow("1899") << QDate(1899, 12, 31) << PrimeraFechaAdmitida();
    QTest::newRow("1900") << QDate(1900, 1, 1) << QDate(1900, 1, 1);
    QTest::newRow("9999") << QDate(9999, 12, 31) << QDate(9999, 12, 31);
    QTest::newRow("año 10000") << QDate(10000, 1, 1) << UltimaFechaAdmitida();
}

void TPruebaDiaDeTurnos::FechasQueLaBaseNoGuarda() {
    QFETCH(QDate, pedida);
    QFETCH(QDate, mostrada);
    TOficinaDePrueba oficina;
    TEstacion e;
    e.panel->FijarFecha(Miercoles);
    e.panel->TurnoActivo->setSelectedDate(pedida);
    QCOMPARE(e.panel->Fecha(), mostrada);
    // The adjusted day is built as a full day of 48 slots.
    QCOMPARE(e.Filas(), 48);
    QCOMPARE(
        e.modulo->Parte<TDatosTurnos>().tTurnos->FieldByName(QStringLiteral("Fecha"))->AsDate(),
        mostrada);
    // Every stored slot has a date of its own, inside the range.
    QSqlQuery& q = e.modulo->Conexion()->Ejecutar(
        QStringLiteral("SELECT COUNT(*) FROM Turnos WHERE Fecha IS NULL OR Fecha NOT IN (?, ?)"),
        {Miercoles.toString(Qt::ISODate), mostrada.toString(Qt::ISODate)});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    q.finish();
    QVERIFY(mensajes.isEmpty());
}

// conEnter false leaves the year box by a click on the slot list; dicho lists the years the range
// message names, empty when the year is accepted; anioMostrado is the year the calendar page shows
// afterwards.
void TPruebaDiaDeTurnos::AnioEscritoEnElCalendario_data() {
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<bool>("conEnter");     // else the box is left by a click on the list
    QTest::addColumn<QStringList>("dicho"); // the years the messages name
    QTest::addColumn<int>("anioMostrado");
    QTest::newRow("1850") << "1850" << true << QStringList{"1850"} << 2024;
    // 0 is refused like any year below 1900.
    QTest::newRow("0") << "0" << true << QStringList{"0"} << 2024;
    QTest::newRow("1899, dejado con un clic") << "1899" << false << QStringList{"1899"} << 2024;
    // The fifth digit is refused when typed; the four before it stand.
    QTest::newRow("cinco cifras") << "20245" << true << QStringList{"20245"} << 2024;
    // The fifth digit is refused, so the box holds 9999, an accepted year that the page then
    // shows, while the message still names all five typed digits.
    QTest::newRow("99999") << "99999" << true << QStringList{"99999"} << 9999;
    QTest::newRow("1900") << "1900" << true << QStringList{} << 1900;
    QTest::newRow("2031, dejado con un clic") << "2031" << false << QStringList{} << 2031;
}

// A year typed into the calendar's year box outside 1900 to 9999 is said
// aloud; the calendar stays on the year it showed and the day shown, and its
// slots, are left alone.
void TPruebaDiaDeTurnos::AnioEscritoEnElCalendario() {
    QFETCH(QString, tecleado);
    QFETCH(bool, conEnter);
    QFETCH(QStringList, dicho);
    QFETCH(int, anioMostrado);
    TOficinaDePrueba oficina;
    TEstacion e;
    e.panel->FijarFecha(Miercoles);
    Activar(e.panel.get());
    QCalendarWidget* c = e.panel->TurnoActivo;
    // These object names are the ones Qt gives the calendar's year button and year spin box;
    // findChild reaches them by name.
    auto* boton = c->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    auto* anio = c->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    QVERIFY(boton && anio);
    QTest::mouseClick(boton, Qt::LeftButton);
    QTRY_VERIFY(anio->isVisible() && anio->hasFocus());
    // Ctrl+A selects the year already there, so the typed digits replace it.
    QTest::keyClick(anio, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(anio, tecleado);
    if (conEnter)
        QTest::keyClick(anio, Qt::Key_Return);
    else
        QTest::mouseClick(e.panel->GrillaTurnos->viewport(), Qt::LeftButton);
    QStringList esperados;
    for (const QString& a : dicho)
        esperados << TAnioDelCalendario::Mensaje(a, 1900, 9999);
    // QTRY_COMPARE retries while events run, since the message may come after the key or click is
    // handled.
    QTRY_COMPARE(mensajes, esperados);
    QVERIFY(esperados.isEmpty() || esperados[0].contains(QStringLiteral("entre 1900 y 9999")));
    // A box left open after the message takes Enter as any other year.
    if (anio->isVisible()) QTest::keyClick(anio, Qt::Key_Return);
    QTRY_VERIFY(!anio->isVisible());
    // Only the rows whose box ends on an accepted year (1900, 2031, 9999) move the page; month,
    // selected date and the panel's date never move.
    QCOMPARE(c->yearShown(), anioMostrado);
    QCOMPARE(c->monthShown(), 3);
    QCOMPARE(c->selectedDate(), Miercoles);
    QCOMPARE(e.panel->Fecha(), Miercoles);
    QCOMPARE(mensajes, esperados);
}

// Digits typed on the days once sent the calendar to 1 January 1900 (the
// pop-up that reads them takes the office's "d/M/yy" wrongly); they move
// nothing now.
void TPruebaDiaDeTurnos::CifrasSobreLosDiasNoMuevenLaFecha() {
    TOficinaDePrueba oficina;
    TEstacion e;
    e.panel->FijarFecha(Miercoles);
    Activar(e.panel.get());
    auto* dias =
        e.panel->TurnoActivo->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(dias);
    dias->setFocus();
    // A full date in eight digits and a bare year outside the range: neither moves the selection
    // or the panel's date, and no message is raised.
    for (const QString& tecleado : {QStringLiteral("15032024"), QStringLiteral("1850")}) {
        QTest::keyClicks(dias, tecleado);
        QTest::keyClick(dias, Qt::Key_Return);
        QCOMPARE(e.panel->TurnoActivo->selectedDate(), Miercoles);
        QCOMPARE(e.panel->Fecha(), Miercoles);
    }
    QVERIFY(mensajes.isEmpty());
}

QTEST_MAIN(TPruebaDiaDeTurnos)
#include "tst_DiaDeTurnos.moc"
