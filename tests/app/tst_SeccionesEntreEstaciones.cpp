// The sections follow what another station writes, within a second: the
// patient register and the current patient's lists, the cash book and its
// last-closing line, a directory register; and nothing changes while a
// dialog is open here. Two data modules on one office database.
#include "DataSource.h"
#include "DatosCaja.h"
#include "DatosDelRegistro.h"
#include "DatosDirectorios.h"
#include "DatosPacientes.h"
#include "GrillaDatos.h"
#include "Modulo.h"
#include "OficinaDePrueba.h"
#include "PanelHistoria.h"
#include "Regional.h"
#include "SeccionCaja.h"
#include "SeccionDirectorio.h"
#include "SeccionPacientes.h"

#include <QDialog>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {
// Date used for every history entry, cash movement and closing written here. The expected closing
// line is built from it through FechaCortaEspanol, so the two stay in step if it changes.
const QDate Dia(2024, 3, 6);

// Appends and posts a patient with only the surname set, and returns its Control read after Post.
// That is the key B's history rows below point at.
int AgregarPaciente(TModulo& m, const QString& apellido) {
    TTable* p = m.Parte<TDatosDelRegistro>().tPacientes;
    p->Append();
    p->FieldByName(QStringLiteral("Apellido"))->SetAsString(apellido);
    p->Post();
    return p->FieldByName(QStringLiteral("Control"))->AsInteger();
}

// A window with a section's work area, shown.
struct TVentana {
    TVentana() {
        ventana.resize(680, 500);
        ventana.show();
    }
    QWidget ventana;
};
} // namespace

// Each case opens its own office and two data modules on it. A carries the section being watched,
// and B writes as the other station.
class TPruebaSeccionesEntreEstaciones : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void PacientesYSusListas();
    void CajaYUltimoCierre();
    void DirectorioEsperaAlDialogo();
};

void TPruebaSeccionesEntreEstaciones::PacientesYSusListas() {
    TOficinaDePrueba oficina;
    TModulo a(oficina.Alias()), b(oficina.Alias());
    TVentana v;
    TSeccionPacientes seccion(a, &v.ventana);
    const int lopez = AgregarPaciente(a, QStringLiteral("Lopez"));
    const int perez = AgregarPaciente(a, QStringLiteral("Perez"));
    TTable* pacientes = a.Parte<TDatosDelRegistro>().tPacientes;
    QVERIFY(pacientes->FindKey({QStringLiteral("Lopez")}));
    QCOMPARE(a.Parte<TDatosPacientes>().tHC->RecordCount(), 0);

    AgregarPaciente(b, QStringLiteral("Aguirre"));
    // Aguirre sorts before Lopez, so with A's cursor still on Lopez after the refresh, Lopez is
    // the second record of three.
    QTRY_COMPARE_WITH_TIMEOUT(pacientes->RecordCount(), 3, 1000);
    QCOMPARE(pacientes->FieldByName(QStringLiteral("Apellido"))->AsString(),
             QStringLiteral("Lopez"));
    QCOMPARE(pacientes->RecNo(), 2);

    // A clinical-history entry for the patient shown, and two for another.
    b.Parte<TDatosPacientes>().tHC->Close();
    b.Parte<TDatosPacientes>().tHC->SetMasterSource(nullptr);
    b.Parte<TDatosPacientes>().tHC->Open();
    b.Parte<TDatosPacientes>().tHC->AppendRecord(
        {lopez, QDateTime(Dia, QTime(9, 0)), QStringLiteral("Control")});
    for (const int minuto : {5, 10})
        b.Parte<TDatosPacientes>().tHC->AppendRecord(
            {perez, QDateTime(Dia, QTime(9, minuto)), QStringLiteral("Otro")});
    QTRY_COMPARE_WITH_TIMEOUT(a.Parte<TDatosPacientes>().tHC->RecordCount(), 1, 1000);
    QCOMPARE(seccion.pHistoriaPacientes->GrillaHC->Modelo()->rowCount(), 1);

    // The patient shown is deleted elsewhere: the list goes on to the next
    // one, and the history follows it.
    b.Parte<TDatosDelRegistro>().tPacientes->Refresh();
    // The Refresh just before brings B's register up to date with the patients A posted, so B can
    // find Lopez.
    QVERIFY(b.Parte<TDatosDelRegistro>().tPacientes->FindKey({QStringLiteral("Lopez")}));
    b.Parte<TDatosDelRegistro>().tPacientes->Delete();
    QTRY_COMPARE_WITH_TIMEOUT(pacientes->RecordCount(), 2, 1000);
    QCOMPARE(pacientes->FieldByName(QStringLiteral("Apellido"))->AsString(),
             QStringLiteral("Perez"));
    // Perez, now current on A, has the 9:05 and 9:10 entries, so both the table and the grid show
    // 2.
    QCOMPARE(a.Parte<TDatosPacientes>().tHC->RecordCount(), 2);
    QCOMPARE(seccion.pHistoriaPacientes->GrillaHC->Modelo()->rowCount(), 2);
}

void TPruebaSeccionesEntreEstaciones::CajaYUltimoCierre() {
    TOficinaDePrueba oficina;
    TModulo a(oficina.Alias()), b(oficina.Alias());
    TVentana v;
    TSeccionCaja seccion(a, &v.ventana);
    seccion.pMovimientosCaja->show();
    // The spy records every status line the section emits. takeLast reads the newest one, and
    // Entrar on an empty cash book gives the "No existen registros" text.
    QSignalSpy linea(&seccion, &TSeccion::SeleccionCambiada);
    seccion.Entrar();
    QCOMPARE(linea.takeLast().at(0).toString(),
             QStringLiteral(" Fecha del último cierre: No existen registros"));
    QCOMPARE(seccion.GrillaCaja->Modelo()->rowCount(), 0);

    b.Parte<TDatosCaja>().tCaja->AppendRecord(
        {1, Dia, QStringLiteral("Lopez"), QStringLiteral("Consulta"), 100.0});
    QTRY_COMPARE_WITH_TIMEOUT(seccion.GrillaCaja->Modelo()->rowCount(), 1, 1000);

    b.Parte<TDatosCaja>().tCierreDeCaja->AppendRecord({Dia, 0.0, 100.0, 100.0, 1, 0.0, 0});
    // The closing written by B must make the section emit a new line, this time naming Dia in
    // short Spanish form.
    QTRY_VERIFY_WITH_TIMEOUT(!linea.isEmpty(), 1000);
    QCOMPARE(linea.takeLast().at(0).toString(),
             QStringLiteral(" Fecha del último cierre: ") + FechaCortaEspanol(Dia));
}

void TPruebaSeccionesEntreEstaciones::DirectorioEsperaAlDialogo() {
    TOficinaDePrueba oficina;
    TModulo a(oficina.Alias()), b(oficina.Alias());
    TVentana v;
    TSeccionDirectorio seccion(TDirectorio::Laboratorios, a, &v.ventana);
    seccion.Panel->show();
    QCOMPARE(seccion.Grilla->Modelo()->rowCount(), 0);

    // A dialog open here: the list under it stays as it is until it closes.
    QDialog dialogo(&v.ventana);
    dialogo.setModal(true);
    dialogo.show();
    // The dialog must be on screen before B posts, or the list could refresh before the hold
    // applies.
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    TTable* otra = b.Parte<TDatosDirectorios>().tLaboratorios;
    otra->Append();
    otra->FieldByName(QStringLiteral("Laboratorio"))->SetAsString(QStringLiteral("Lab Uno"));
    otra->Post();
    // 800 ms is most of the one-second window in which a list otherwise follows B. The row appears
    // only once the dialog closes.
    QTest::qWait(800);
    QCOMPARE(seccion.Grilla->Modelo()->rowCount(), 0);
    dialogo.close();
    QTRY_COMPARE_WITH_TIMEOUT(seccion.Grilla->Modelo()->rowCount(), 1, 1000);
    QCOMPARE(seccion.Grilla->Modelo()->Texto(seccion.Grilla->Modelo()->Registro(0), 0),
             QStringLiteral("Lab Uno"));
}

QTEST_MAIN(TPruebaSeccionesEntreEstaciones)
#include "tst_SeccionesEntreEstaciones.moc"
