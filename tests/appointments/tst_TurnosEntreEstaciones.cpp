// The day shown on one station follows the bookings another station makes,
// in its own process, within a second (on SQLite and on PostgreSQL): without moving this station's
// cursor or scrolling its list, and without touching a slot or note in edit here.
#include "DatosTurnos.h"
#include "EscenaDeTurnos.h"
#include "MemoDeDatos.h"
#include "OficinaDePrueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QProcess>
#include <QTabWidget>
#include <QtTest>

namespace {
const QDate Miercoles(2024, 3, 6);

// The other station: the day shown, booking slots as told.
class TOtraEstacion {
public:
    TOtraEstacion(const TOficinaDePrueba& oficina, const QDate& dia) {
        p_.start(QStringLiteral(ESTACION),
                 {QStringLiteral("ordenes"), oficina.Programa(), oficina.Maquina(),
                  oficina.Destino(), dia.toString(Qt::ISODate)});
        listo_ =
            p_.waitForStarted() && p_.waitForReadyRead(20000) && p_.readLine().trimmed() == "LISTO";
    }
    ~TOtraEstacion() {
        p_.write("fin\n");
        if (!p_.waitForFinished(10000)) p_.kill();
    }
    bool Lista() const { return listo_; }
    // Books (or frees, without a name) a slot while this station's event
    // loop keeps turning; true when the other station wrote it.
    bool Reservar(const QString& hora, const QString& nombre = {}) {
        p_.write(QStringLiteral("reservar %1 %2\n").arg(hora, nombre).toUtf8());
        QElapsedTimer t;
        t.start();
        while (!p_.canReadLine() && t.elapsed() < 20000)
            QTest::qWait(2);
        return p_.readLine().startsWith("LISTO");
    }

private:
    QProcess p_;
    bool listo_ = false;
};

// The name the list shows in a slot.
QString Paciente(const TEstacion& e, const QString& hora) {
    const TModeloGrilla* m = e.panel->GrillaTurnos->Modelo();
    const int f = e.FilaDe(hora);
    return f < 0 ? QStringLiteral("(no está)") : m->Texto(m->Registro(f), 1);
}
// A slot's name as stored, read through a table of its own.
QString PacienteGuardado(TModulo& m, const QDate& dia, const QTime& hora) {
    TTable t(m.Conexion(), QStringLiteral("Turnos"));
    t.SetIndexFieldNames(QStringLiteral("Fecha;Hora"));
    t.Open();
    return t.FindKey({dia, hora}) ? t.FieldByName(QStringLiteral("Paciente1"))->AsString()
                                  : QStringLiteral("(no está)");
}
} // namespace

class TPruebaTurnosEntreEstaciones : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ReservaDeOtraEstacionSinMoverLaLista();
    void FiltroDeLibresSigueALaOtraEstacion();
    void FilaQueApareceArribaNoMueveLaLista();
    void TurnoEnEdicionEspera();
};

void TPruebaTurnosEntreEstaciones::ReservaDeOtraEstacionSinMoverLaLista() {
    TOficinaDePrueba oficina;
    TEstacion aqui;
    aqui.ahora = QTime(10, 0);
    aqui.panel->resize(680, 446);
    aqui.panel->FijarFecha(Miercoles);
    aqui.panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(aqui.panel.get()));
    TGrillaDatos* g = aqui.panel->GrillaTurnos;
    // The user scrolled to look at the afternoon; the cursor stays at 10:00,
    // out of sight.
    g->scrollTo(g->Modelo()->index(aqui.FilaDe(QStringLiteral("13:00")), 0),
                QAbstractItemView::PositionAtTop);
    const int arriba = g->rowAt(0);
    QCOMPARE(arriba, aqui.FilaDe(QStringLiteral("13:00")));

    TOtraEstacion otra(oficina, Miercoles);
    QVERIFY(otra.Lista());
    for (const QString& hora : {QStringLiteral("17:30"), QStringLiteral("10:00")}) {
        QVERIFY(otra.Reservar(hora, QStringLiteral("Perez, Ana")));
        QTRY_COMPARE_WITH_TIMEOUT(Paciente(aqui, hora), QStringLiteral("Perez, Ana"), 1000);
        QCOMPARE(aqui.HoraActualDeLaTabla(), QStringLiteral("10:00"));
        QCOMPARE(g->rowAt(0), arriba);
        QCOMPARE(g->currentIndex().row(), aqui.FilaDe(QStringLiteral("10:00")));
    }
    // The booking of the current slot is in its record, not only on screen.
    QCOMPARE(aqui.modulo->Parte<TDatosTurnos>()
                 .tTurnos->FieldByName(QStringLiteral("Paciente1"))
                 ->AsString(),
             QStringLiteral("Perez, Ana"));
    // A cancellation elsewhere empties the slot here.
    QVERIFY(otra.Reservar(QStringLiteral("17:30")));
    QTRY_COMPARE_WITH_TIMEOUT(Paciente(aqui, QStringLiteral("17:30")), QString(), 1000);
    QCOMPARE(g->rowAt(0), arriba);
}

void TPruebaTurnosEntreEstaciones::FiltroDeLibresSigueALaOtraEstacion() {
    TOficinaDePrueba oficina;
    TEstacion aqui;
    aqui.ahora = QTime(10, 0);
    aqui.panel->FijarFecha(Miercoles);
    aqui.panel->ActivarFiltro->click();
    const int libres = aqui.Filas();
    QCOMPARE(aqui.HoraActualDeLaTabla(), QStringLiteral("10:00"));

    TOtraEstacion otra(oficina, Miercoles);
    QVERIFY(otra.Lista());
    // Booked elsewhere: the slot leaves the list of free ones; the cursor
    // stays on its slot.
    QVERIFY(otra.Reservar(QStringLiteral("09:00"), QStringLiteral("Gomez")));
    QTRY_COMPARE_WITH_TIMEOUT(aqui.Filas(), libres - 1, 1000);
    QCOMPARE(aqui.FilaDe(QStringLiteral("09:00")), -1);
    QCOMPARE(aqui.HoraActualDeLaTabla(), QStringLiteral("10:00"));
    // The slot under the cursor is booked: the cursor goes to the next free one.
    QVERIFY(otra.Reservar(QStringLiteral("10:00"), QStringLiteral("Lopez")));
    QTRY_COMPARE_WITH_TIMEOUT(aqui.Filas(), libres - 2, 1000);
    QCOMPARE(aqui.HoraActualDeLaTabla(), QStringLiteral("10:30"));
    // Freed elsewhere: back in the list.
    QVERIFY(otra.Reservar(QStringLiteral("09:00")));
    QTRY_COMPARE_WITH_TIMEOUT(aqui.FilaDe(QStringLiteral("09:00")) >= 0, true, 1000);
}

// With only the free slots shown, a slot freed elsewhere above the rows in
// sight adds a row there: the rows in sight stay where they are.
void TPruebaTurnosEntreEstaciones::FilaQueApareceArribaNoMueveLaLista() {
    TOficinaDePrueba oficina;
    TEstacion aqui;
    aqui.ahora = QTime(10, 0);
    aqui.panel->resize(680, 446);
    aqui.panel->FijarFecha(Miercoles);
    aqui.panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(aqui.panel.get()));
    aqui.panel->ActivarFiltro->click();
    TOtraEstacion otra(oficina, Miercoles);
    QVERIFY(otra.Lista());
    QVERIFY(otra.Reservar(QStringLiteral("09:00"), QStringLiteral("Gomez")));
    QTRY_COMPARE_WITH_TIMEOUT(aqui.FilaDe(QStringLiteral("09:00")), -1, 1000);
    TGrillaDatos* g = aqui.panel->GrillaTurnos;
    g->scrollTo(g->Modelo()->index(aqui.FilaDe(QStringLiteral("13:00")), 0),
                QAbstractItemView::PositionAtTop);
    QCOMPARE(g->rowAt(0), aqui.FilaDe(QStringLiteral("13:00")));

    QVERIFY(otra.Reservar(QStringLiteral("09:00")));
    QTRY_VERIFY_WITH_TIMEOUT(aqui.FilaDe(QStringLiteral("09:00")) >= 0, 1000);
    QCOMPARE(g->rowAt(0), aqui.FilaDe(QStringLiteral("13:00")));
    QCOMPARE(aqui.HoraActualDeLaTabla(), QStringLiteral("10:00"));
    // And a row taken away above: the same.
    QVERIFY(otra.Reservar(QStringLiteral("08:00"), QStringLiteral("Lopez")));
    QTRY_COMPARE_WITH_TIMEOUT(aqui.FilaDe(QStringLiteral("08:00")), -1, 1000);
    QCOMPARE(g->rowAt(0), aqui.FilaDe(QStringLiteral("13:00")));
}

void TPruebaTurnosEntreEstaciones::TurnoEnEdicionEspera() {
    TOficinaDePrueba oficina;
    TEstacion aqui;
    aqui.ahora = QTime(10, 0);
    aqui.panel->FijarFecha(Miercoles);
    TTable* t = aqui.modulo->Parte<TDatosTurnos>().tTurnos;
    // A slot in edit here, as while the appointment dialog is open.
    t->Edit();
    t->FieldByName(QStringLiteral("Paciente1"))->SetAsString(QStringLiteral("Aqui"));

    TOtraEstacion otra(oficina, Miercoles);
    QVERIFY(otra.Lista());
    // The slot is ours: the other station cannot book it.
    QVERIFY(!otra.Reservar(QStringLiteral("10:00"), QStringLiteral("Alla")));
    QVERIFY(otra.Reservar(QStringLiteral("11:00"), QStringLiteral("Alla")));
    QTest::qWait(800);
    QCOMPARE(t->State(), TEstado::Edicion);
    QCOMPARE(t->FieldByName(QStringLiteral("Paciente1"))->AsString(), QStringLiteral("Aqui"));
    QCOMPARE(Paciente(aqui, QStringLiteral("11:00")), QString());
    t->Post();
    // Once the edit is over the other station's booking comes in, and ours stands.
    QTRY_COMPARE_WITH_TIMEOUT(Paciente(aqui, QStringLiteral("11:00")), QStringLiteral("Alla"),
                              1000);
    QCOMPARE(Paciente(aqui, QStringLiteral("10:00")), QStringLiteral("Aqui"));
    QCOMPARE(PacienteGuardado(*aqui.modulo, Miercoles, QTime(10, 0)), QStringLiteral("Aqui"));
}

QTEST_MAIN(TPruebaTurnosEntreEstaciones)
#include "tst_TurnosEntreEstaciones.moc"
