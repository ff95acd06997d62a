// A patient's chart on either engine: clicks and keys on the real chart
// become one entry each, the chart of any past day comes back, the plan
// adds up in cents, a second station is refused while one charts and sees
// the entries within a second, the chart goes with its patient, bad input
// writes nothing, and an office of the version before gets the tables
// keeping every row it had.
#include "DatosCuentas.h"
#include "DatosOdontograma.h"
#include "DatosPacientes.h"
#include "Dentadura.h"
#include "ErrorDeDatos.h"
#include "EscenaDePacientes.h"
#include "Esquema.h"
#include "LecturaDeReportes.h"
#include "MarcoOdontograma.h"
#include "MensajesVistos.h"
#include "OficinaDePrueba.h"
#include "PanelOdontograma.h"
#include "ReporteOdontograma.h"

#include <QButtonGroup>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

using namespace Odontograma;

namespace {
QString L(const char* s) {
    return QString::fromUtf8(s);
}

TPiezaDental* Diente(TPanelOdontograma* p, int numero) {
    for (const TEntradaPieza& e : p->Marco->Dentadura()->Piezas())
        if (e.Numero == numero) return e.Pieza;
    return nullptr;
}

// A press on a face of a 28-pixel tooth: 1 top, 5 centre, 0 the corner.
QPoint PuntoDeCara(int lado) {
    switch (lado) {
    case 1:
        return {14, 3};
    case 2:
        return {25, 14};
    case 3:
        return {14, 25};
    case 4:
        return {3, 14};
    case 5:
        return {14, 14};
    default:
        return {1, 1};
    }
}

void Clic(TPanelOdontograma* p, int pieza, int lado) {
    QTest::mouseClick(Diente(p, pieza), Qt::LeftButton, {}, PuntoDeCara(lado));
}

void Elegir(TPanelOdontograma* p, bool entera, int estado) {
    p->Paleta->button(entera ? 10 + estado : estado)->click();
}

// An entry written straight into the table, as an earlier visit left it.
void EntradaAnterior(TEstacionPacientes& e, int paciente, const QDateTime& fecha, int pieza,
                     int lado, int estado, bool tratamiento = false, qint64 centavos = 0) {
    TConexion& c = *e.modulo->Conexion();
    c.Ejecutar(L("INSERT INTO EntradasDeOdontograma (Control, Fecha, Pieza, Lado, Estado, "
                 "Profesional, Nota, Tratamiento, Hecho, Importe, Origen) "
                 "VALUES (?, ?, ?, ?, ?, '', '', ?, 0, ?, 0)"),
               {paciente, c.ValorParaSql(fecha, TTipoCampo::FechaHora), pieza, lado, estado,
                tratamiento ? 1 : 0, centavos})
        .finish();
}

int Entradas(TEstacionPacientes& e, int paciente) {
    return e.Contar(L("EntradasDeOdontograma"), L("Control = ?"), {paciente});
}
} // namespace

class TPruebaOdontograma : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void UnClicUnaEntrada();
    void ElTecladoLlegaACadaPiezaYCara();
    void CartaDeCadaDia();
    void DosEstaciones();
    void PlanEnCentavos();
    void RealizadoCargaLaCuenta();
    void EliminarPacienteBorraSuOdontograma();
    void EntradasFueraDeLasListas_data();
    void EntradasFueraDeLasListas();
    void SoloSeEliminaLaUltimaEntrada();
    void MigracionDesdeLaVersionAnterior();
    void PlanYOdontogramaImpresos();
};

// A face with a face state and a whole tooth with a tooth state store one
// entry each; the same click again stores nothing, and a face state on a
// tooth's outline stores nothing either.
void TPruebaOdontograma::UnClicUnaEntrada() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    const int ana = e.Paciente(L("Alba"), L("Ana"));
    TPanelOdontograma* p = e.seccion->pOdontogramaPacientes;
    e.MostrarPanel(p);
    for (int i = 0; i < CantidadPiezas; ++i)
        QCOMPARE(Piezas[size_t(i)], TDentadura::NumerosFDI[size_t(i)]);

    Elegir(p, false, Arreglada);
    Clic(p, 36, 5);
    QCOMPARE(Entradas(e, ana), 1);
    QCOMPARE(Diente(p, 36)->Lado5(), ltArreglada);
    Clic(p, 36, 5);
    Clic(p, 36, 0);
    QCOMPARE(Entradas(e, ana), 1);

    Elegir(p, true, NoEsta);
    Clic(p, 18, 3); // any face: the whole tooth
    QCOMPARE(Entradas(e, ana), 2);
    QCOMPARE(Diente(p, 18)->Estado(), etNoEsta);
    Clic(p, 18, 0);
    QCOMPARE(Entradas(e, ana), 2);
    QCOMPARE(
        e.Contar(L("EntradasDeOdontograma"),
                 L("Control = ? AND Pieza = 36 AND Lado = 5 AND Estado = ? AND Tratamiento = 0"),
                 {ana, int(Arreglada)}),
        1);
    QCOMPARE(e.Contar(L("EntradasDeOdontograma"),
                      L("Control = ? AND Pieza = 18 AND Lado = 0 AND Estado = ?"),
                      {ana, int(NoEsta)}),
             1);
    // The tooth's list shows its entry, newest first.
    p->MoverCursor(36, 0);
    QCOMPARE(p->ListaDeEntradas->topLevelItemCount(), 1);
    QCOMPARE(p->ListaDeEntradas->topLevelItem(0)->text(2), L("Restaurada"));
    QVERIFY2(mensajes.textos.isEmpty(), qPrintable(mensajes.textos.join(L("|"))));
}

// Arrows reach every tooth, digits the face, a letter records its state.
void TPruebaOdontograma::ElTecladoLlegaACadaPiezaYCara() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    const int ana = e.Paciente(L("Alba"), L("Ana"));
    TPanelOdontograma* p = e.seccion->pOdontogramaPacientes;
    e.MostrarPanel(p);
    p->Marco->setFocus(Qt::OtherFocusReason);
    QWidget* m = p->Marco;
    p->MoverCursor(18, 0);
    // Along the upper row to its end, down to each row in turn.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(m, Qt::Key_Right);
    QCOMPARE(p->PiezaDelCursor(), 28);
    QTest::keyClick(m, Qt::Key_Down);
    QCOMPARE(p->PiezaDelCursor(), 38);
    QTest::keyClick(m, Qt::Key_Down);
    QCOMPARE(p->PiezaDelCursor(), 65);
    QTest::keyClick(m, Qt::Key_Down);
    QCOMPARE(p->PiezaDelCursor(), 75);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(m, Qt::Key_Left);
    QCOMPARE(p->PiezaDelCursor(), 85);
    QTest::keyClick(m, Qt::Key_Up);
    QTest::keyClick(m, Qt::Key_Up);
    QCOMPARE(p->PiezaDelCursor(), 48);
    QTest::keyClick(m, Qt::Key_Right);
    QTest::keyClick(m, Qt::Key_3);
    QCOMPARE(p->LadoDelCursor(), 3);
    QTest::keyClick(m, Qt::Key_L); // sealant on face 3 of 47
    QTest::keyClick(m, Qt::Key_X); // tooth 47 to be extracted
    QCOMPARE(e.Contar(L("EntradasDeOdontograma"), L("Control = ? AND Pieza = 47"), {ana}), 2);
    QCOMPARE(e.Contar(L("EntradasDeOdontograma"),
                      L("Control = ? AND Pieza = 47 AND Lado = 3 AND Estado = ?"),
                      {ana, int(Sellador)}),
             1);
    QCOMPARE(Diente(p, 47)->Estado(), etExtraer);
    QCOMPARE(Diente(p, 47)->Lado3(), ltBuena); // the whole-tooth state cleared the face
    // A face state with the whole tooth under the cursor asks for a face.
    QTest::keyClick(m, Qt::Key_0);
    QTest::keyClick(m, Qt::Key_R);
    QCOMPARE(e.Contar(L("EntradasDeOdontograma"), L("Control = ?"), {ana}), 2);
    QCOMPARE(mensajes.textos.size(), 1);
}

// Entries over several visits: each past day shows the chart as it was at
// its end, read only; today shows the latest entry of each tooth and face.
void TPruebaOdontograma::CartaDeCadaDia() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    const int ana = e.Paciente(L("Alba"), L("Ana"));
    const QDate d1(2019, 3, 4), d2(2021, 7, 8), d3(2024, 1, 2);
    EntradaAnterior(e, ana, QDateTime(d1, QTime(9, 0)), 36, 1, Trabajo, true, 1500);
    EntradaAnterior(e, ana, QDateTime(d1, QTime(9, 5)), 11, 5, Arreglada);
    EntradaAnterior(e, ana, QDateTime(d2, QTime(10, 0)), 36, 1, Arreglada);
    EntradaAnterior(e, ana, QDateTime(d2, QTime(10, 0)), 36, 0, Corona); // same second: by order
    EntradaAnterior(e, ana, QDateTime(d3, QTime(11, 0)), 36, 2, Sellador);
    EntradaAnterior(e, ana, QDateTime(d3, QTime(11, 30)), 11, 5, Buena);
    TPanelOdontograma* p = e.seccion->pOdontogramaPacientes;
    e.MostrarPanel(p);
    auto& datos = e.modulo->Parte<TDatosOdontograma>();
    QCOMPARE(datos.Fechas(), (QList<QDate>{d3, d2, d1}));

    struct TCaso {
        QDate Dia;
        int Estado36, Cara1De36, Cara2De36, Cara5De11;
    };
    const TCaso casos[] = {
        {d1.addDays(-1), Esta, Buena, Buena, Buena}, {d1, Esta, Trabajo, Buena, Arreglada},
        {d2, Corona, Buena, Buena, Arreglada}, // the crown cleared the faces
        {d3, Corona, Buena, Sellador, Buena},        {QDate(), Corona, Buena, Sellador, Buena},
    };
    for (const TCaso& c : casos) {
        const TCarta carta = datos.CartaAl(c.Dia);
        const TEstadoPieza& p36 = carta[size_t(IndiceDePieza(36))];
        QCOMPARE(p36.Estado, c.Estado36);
        QCOMPARE(p36.Lados[1], c.Cara1De36);
        QCOMPARE(p36.Lados[2], c.Cara2De36);
        QCOMPARE(carta[size_t(IndiceDePieza(11))].Lados[5], c.Cara5De11);
    }

    // The date list: "Hoy" and the three days, newest first. Choosing d1
    // draws that day's chart and refuses charting.
    QCOMPARE(p->ListaDeFechas->count(), 4);
    QCOMPARE(p->ListaDeFechas->item(0)->text(), L("Hoy"));
    QCOMPARE(p->ListaDeFechas->item(3)->data(Qt::UserRole).toDate(), d1);
    p->ListaDeFechas->setCurrentRow(3);
    QCOMPARE(Diente(p, 36)->Estado(), etEsta);
    QCOMPARE(Diente(p, 36)->Lado1(), ltTrabajo);
    QCOMPARE(Diente(p, 11)->Lado5(), ltArreglada);
    Elegir(p, false, Sellador);
    Clic(p, 21, 5);
    QCOMPARE(Entradas(e, ana), 6);
    QCOMPARE(mensajes.textos.size(), 1);
    p->ListaDeFechas->setCurrentRow(0);
    QCOMPARE(Diente(p, 36)->Estado(), etCorona);
    QCOMPARE(Diente(p, 36)->Lado2(), ltSellador);
    Clic(p, 21, 5);
    QCOMPARE(Entradas(e, ana), 7);
    // The history of the tooth, newest first.
    p->MoverCursor(36, 0);
    QCOMPARE(p->ListaDeEntradas->topLevelItemCount(), 4);
    QCOMPARE(p->ListaDeEntradas->topLevelItem(0)->text(2), L("Sellador"));
    QCOMPARE(p->ListaDeEntradas->topLevelItem(1)->text(2), L("Corona"));
    QCOMPARE(p->ListaDeEntradas->topLevelItem(3)->text(2), L("Trabajo a realizar"));
}

// One station charts a patient: the other is refused with the in-use
// message and writes nothing, sees the first one's entries within a second,
// and charts once the first one left the chart.
void TPruebaOdontograma::DosEstaciones() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes a;
    const int ana = a.Paciente(L("Alba"), L("Ana"));
    TEstacionPacientes b;
    b.IrA(ana);
    TPanelOdontograma* pa = a.seccion->pOdontogramaPacientes;
    TPanelOdontograma* pb = b.seccion->pOdontogramaPacientes;
    a.MostrarPanel(pa);
    b.MostrarPanel(pb);
    Elegir(pa, false, Arreglada);
    Clic(pa, 46, 1);
    QCOMPARE(Entradas(a, ana), 1);
    QVERIFY(mensajes.textos.isEmpty());

    Elegir(pb, false, Trabajo);
    Clic(pb, 46, 2);
    QCOMPARE(mensajes.textos, QStringList{TDatosOdontograma::TextoEnUso()});
    QCOMPARE(Entradas(a, ana), 1);
    QCOMPARE(Diente(pb, 46)->Lado2(), ltBuena);

    // The entry reaches the other station by itself, within a second.
    Clic(pa, 46, 3);
    QTRY_COMPARE_WITH_TIMEOUT(Diente(pb, 46)->Lado3(), ltArreglada, 1000);
    QCOMPARE(Diente(pb, 46)->Lado1(), ltArreglada);

    // The first station leaves the chart (another item): the second charts.
    pa->hide();
    mensajes.Olvidar();
    Clic(pb, 46, 2);
    QVERIFY2(mensajes.textos.isEmpty(), qPrintable(mensajes.textos.join(L("|"))));
    QCOMPARE(Entradas(a, ana), 3);
    // ...and now the first one is refused in turn.
    pa->show();
    Clic(pa, 46, 4);
    QCOMPARE(mensajes.textos, QStringList{TDatosOdontograma::TextoEnUso()});
    QCOMPARE(Entradas(a, ana), 3);
}

// Amounts are whole cents: a plan of 0,10 + 0,20 + 1.234,56 totals
// 1.234,86 exactly. A treatment done leaves the plan, leaves the state it
// left on the chart, and tells the hook what a charge needs.
// A treatment marked done is offered as a charge to the patient's account:
// accepted, the balance owes its amount, and taking "done" back takes the
// charge back; declined, nothing is charged.
void TPruebaOdontograma::RealizadoCargaLaCuenta() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    const int ana = e.Paciente(L("Alba"), L("Ana"));
    TPanelOdontograma* p = e.seccion->pOdontogramaPacientes;
    e.MostrarPanel(p);
    auto& datos = e.modulo->Parte<TDatosOdontograma>();
    auto& cuentas = e.modulo->Parte<TDatosCuentas>();
    Elegir(p, false, Trabajo);
    p->Importe->setText(L("1.500,25"));
    Clic(p, 16, 5);
    p->Importe->setText(L("80"));
    Clic(p, 26, 5);
    QCOMPARE(datos.Plan().size(), size_t(2));
    const qint64 primera = datos.Plan()[0].Id;
    // Chart entries are clinical: the trace keeps each one written.
    QCOMPARE(e.Contar(L("TrazaClinica"), L("Tabla = ? AND Tipo = ? AND Paciente = ?"),
                      {L("EntradasDeOdontograma"), L("Alta"), ana}),
             2);

    p->ListaDelPlan->setCurrentItem(p->ListaDelPlan->topLevelItem(0));
    mensajes.Olvidar();
    p->Realizado->click();
    QCOMPARE(mensajes.textos.size(), 1);
    QVERIFY2(mensajes.textos[0].contains(L("cuenta corriente")), qPrintable(mensajes.textos[0]));
    QCOMPARE(cuentas.Saldo(TTitular::Paciente, ana).Centavos(), 150025);

    datos.DeshacerRealizado(primera);
    QCOMPARE(cuentas.Saldo(TTitular::Paciente, ana).Centavos(), 0);

    mensajes.respuesta = false;
    p->ListaDelPlan->setCurrentItem(p->ListaDelPlan->topLevelItem(0));
    p->Realizado->click();
    QCOMPARE(cuentas.Saldo(TTitular::Paciente, ana).Centavos(), 0);
}

void TPruebaOdontograma::PlanEnCentavos() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    const int ana = e.Paciente(L("Alba"), L("Ana"));
    TPanelOdontograma* p = e.seccion->pOdontogramaPacientes;
    e.MostrarPanel(p);
    auto& datos = e.modulo->Parte<TDatosOdontograma>();
    Elegir(p, false, Trabajo);
    p->Importe->setText(L("0,10"));
    Clic(p, 16, 5);
    p->Importe->setText(L("0,20"));
    Clic(p, 26, 5);
    Elegir(p, true, CoronaNueva);
    p->Importe->setText(L("1.234,56"));
    p->Nota->setText(L("porcelana"));
    Clic(p, 11, 0);
    Elegir(p, false, Arreglada); // a finding: no amount kept
    p->Importe->setText(L("99"));
    Clic(p, 21, 1);
    QCOMPARE(datos.Plan().size(), size_t(3));
    QCOMPARE(datos.TotalDelPlan().Centavos(), 123486);
    QCOMPARE(p->ListaDelPlan->topLevelItemCount(), 3);
    QCOMPARE(p->TotalDelPlan->text(), L("Total: $ ") + TImporte::DeCentavos(123486).Texto());
    QCOMPARE(e.Valor(L("SELECT SUM(Importe) FROM EntradasDeOdontograma WHERE Control = ?"), {ana})
                 .toLongLong(),
             123486);

    std::vector<TCargoDeTratamiento> cargos;
    datos.AlRealizar = [&](const TCargoDeTratamiento& c) { cargos.push_back(c); };
    p->ListaDelPlan->setCurrentItem(p->ListaDelPlan->topLevelItem(2));
    p->Realizado->click();
    QCOMPARE(cargos.size(), size_t(1));
    QCOMPARE(cargos[0].Paciente, ana);
    QCOMPARE(cargos[0].Importe.Centavos(), 123456);
    QCOMPARE(cargos[0].Fecha, QDate::currentDate());
    QCOMPARE(cargos[0].Concepto, L("Pieza 11, pieza entera: Corona a realizar - porcelana"));
    QCOMPARE(datos.TotalDelPlan().Centavos(), 30);
    QCOMPARE(Diente(p, 11)->Estado(), etCorona);
    QCOMPARE(e.Contar(L("EntradasDeOdontograma"), L("Id = ? AND Hecho = 1"), {cargos[0].Entrada}),
             1);

    // Taken back: the hook hears first; the crown it left goes, the plan
    // has the treatment again.
    std::vector<qint64> deshechos;
    datos.AlDeshacerRealizado = [&](const TCargoDeTratamiento& c) {
        deshechos.push_back(c.Entrada);
    };
    datos.DeshacerRealizado(cargos[0].Entrada);
    QCOMPARE(deshechos, std::vector<qint64>{cargos[0].Entrada});
    QCOMPARE(datos.TotalDelPlan().Centavos(), 123486);
    QCOMPARE(Diente(p, 11)->Estado(), etCoronaNueva);
    QVERIFY2(mensajes.textos.isEmpty(), qPrintable(mensajes.textos.join(L("|"))));
}

// Deleting a patient takes its chart, all or nothing: refused with nothing
// gone while another station charts it, done once it left.
void TPruebaOdontograma::EliminarPacienteBorraSuOdontograma() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    const int bravo = e.Paciente(L("Bravo"), L("Beto"));
    EntradaAnterior(e, bravo, QDateTime(QDate(2020, 1, 1), QTime(8, 0)), 11, 1, Arreglada);
    const int ana = e.Paciente(L("Alba"), L("Ana"));
    for (int i = 0; i < 30; ++i)
        EntradaAnterior(e, ana, QDateTime(QDate(2020, 1, 1).addDays(i), QTime(8, 0)), 21, 1 + i % 5,
                        Arreglada);
    TEstacionPacientes otra;
    otra.IrA(ana);
    otra.MostrarPanel(otra.seccion->pOdontogramaPacientes);
    Elegir(otra.seccion->pOdontogramaPacientes, false, Sellador);
    Clic(otra.seccion->pOdontogramaPacientes, 22, 5);
    QCOMPARE(Entradas(e, ana), 31);

    e.IrA(ana);
    e.seccion->EliminarPaciente();
    QCOMPARE(mensajes.textos.size(), 1);
    QCOMPARE(e.Contar(L("Pacientes"), L("Control = ?"), {ana}), 1);
    QCOMPARE(Entradas(e, ana), 31);
    QCOMPARE(e.Contar(L("Odontogramas"), L("Control = ?"), {ana}), 1);

    otra.seccion->pOdontogramaPacientes->hide();
    mensajes.Olvidar();
    e.IrA(ana);
    e.seccion->EliminarPaciente();
    QVERIFY2(mensajes.textos.isEmpty(), qPrintable(mensajes.textos.join(L("|"))));
    QCOMPARE(e.Contar(L("Pacientes"), L("Control = ?"), {ana}), 0);
    QCOMPARE(Entradas(e, ana), 0);
    QCOMPARE(e.Contar(L("Odontogramas"), L("Control = ?"), {ana}), 0);
    QCOMPARE(Entradas(e, bravo), 1);
    QCOMPARE(Esquema::Filas(*e.modulo->Conexion(), L("EntradasDeOdontograma")), 1);
}

void TPruebaOdontograma::EntradasFueraDeLasListas_data() {
    QTest::addColumn<int>("pieza");
    QTest::addColumn<int>("lado");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("pieza 19") << 19 << 1 << 1
                              << L("La pieza 19 no es una pieza del odontograma (numeración FDI)");
    QTest::newRow("pieza 0") << 0 << 0 << 1
                             << L("La pieza 0 no es una pieza del odontograma (numeración FDI)");
    QTest::newRow("pieza 56") << 56 << 1 << 1
                              << L("La pieza 56 no es una pieza del odontograma (numeración FDI)");
    QTest::newRow("cara 6")
        << 11 << 6 << 1 << L("La cara 6 no existe: las caras van de 1 a 5, y 0 es la pieza entera");
    QTest::newRow("cara -1")
        << 11 << -1 << 1
        << L("La cara -1 no existe: las caras van de 1 a 5, y 0 es la pieza entera");
    QTest::newRow("estado 5") << 11 << 1 << 5 << L("El estado 5 no es un estado del odontograma");
    QTest::newRow("estado -1") << 11 << 0 << -1
                               << L("El estado -1 no es un estado del odontograma");
}

void TPruebaOdontograma::EntradasFueraDeLasListas() {
    QFETCH(int, pieza);
    QFETCH(int, lado);
    QFETCH(int, estado);
    QFETCH(QString, mensaje);
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    const int ana = e.Paciente(L("Alba"), L("Ana"));
    auto& datos = e.modulo->Parte<TDatosOdontograma>();
    datos.Seguir(ana);
    try {
        datos.Registrar(pieza, lado, estado);
        QFAIL("accepted");
    } catch (const EErrorDeDatos& error) {
        QCOMPARE(error.Mensaje(), mensaje);
    }
    QCOMPARE(e.Contar(L("EntradasDeOdontograma"), L("1 = 1"), {}), 0);
    QVERIFY(!datos.Tomado());
    // No patient: refused too.
    datos.Seguir(0);
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, datos.Registrar(11, 1, 1));
    QCOMPARE(e.Contar(L("EntradasDeOdontograma"), L("1 = 1"), {}), 0);
}

// Only the latest entry of a tooth and face can be deleted.
void TPruebaOdontograma::SoloSeEliminaLaUltimaEntrada() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    const int ana = e.Paciente(L("Alba"), L("Ana"));
    EntradaAnterior(e, ana, QDateTime(QDate(2020, 1, 1), QTime(8, 0)), 11, 1, Trabajo, true, 100);
    EntradaAnterior(e, ana, QDateTime(QDate(2021, 1, 1), QTime(8, 0)), 11, 1, Arreglada);
    EntradaAnterior(e, ana, QDateTime(QDate(2021, 1, 1), QTime(8, 0)), 11, 2, Sellador);
    TPanelOdontograma* p = e.seccion->pOdontogramaPacientes;
    e.MostrarPanel(p);
    p->MoverCursor(11, 0);
    // The oldest one, of face 1: history, refused.
    p->ListaDeEntradas->setCurrentItem(p->ListaDeEntradas->topLevelItem(2));
    e.seccion->Accion(TSeccion::Eliminar, 3);
    QCOMPARE(mensajes.textos.size(), 2); // the question, then the refusal
    QCOMPARE(mensajes.textos[1], L("Solo puede eliminarse la última entrada de cada pieza y cara: "
                                   "las anteriores son la historia del paciente"));
    QCOMPARE(Entradas(e, ana), 3);
    // The latest of face 1 goes; the face shows the work to do again.
    for (int i = 0; i < p->ListaDeEntradas->topLevelItemCount(); ++i)
        if (p->ListaDeEntradas->topLevelItem(i)->text(2) == L("Restaurada"))
            p->ListaDeEntradas->setCurrentItem(p->ListaDeEntradas->topLevelItem(i));
    mensajes.Olvidar();
    e.seccion->Accion(TSeccion::Eliminar, 3);
    QCOMPARE(mensajes.textos.size(), 1);
    QCOMPARE(Entradas(e, ana), 2);
    QCOMPARE(Diente(p, 11)->Lado1(), ltTrabajo);
    QCOMPARE(Diente(p, 11)->Lado2(), ltSellador);
}

// An office of the version before has no chart tables: opening it makes
// them, every row it had stays, and charting works.
void TPruebaOdontograma::MigracionDesdeLaVersionAnterior() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    int ana = 0;
    {
        TEstacionPacientes e;
        ana = e.Paciente(L("Alba"), L("Ana"));
        e.Paciente(L("Bravo"), L("Beto"));
        TConexion& c = *e.modulo->Conexion();
        c.Ejecutar(L("INSERT INTO HistoriasClinicas (Control, Fecha, Texto) VALUES (?, ?, 'x')"),
                   {ana, L("2024-05-10 08:00:00")})
            .finish();
        e.seccion.reset();
        c.Ejecutar(L("DROP TABLE EntradasDeOdontograma")).finish();
        c.Ejecutar(L("DROP TABLE Odontogramas")).finish();
        c.Ejecutar(L("DELETE FROM Cantidades WHERE Tabla = 'EntradasDeOdontograma' OR Tabla = "
                     "'Odontogramas'"))
            .finish();
        c.Ejecutar(L("UPDATE Esquema SET Version = ?"), {Esquema::Version - 1}).finish();
    }
    TEstacionPacientes e;
    TConexion& c = *e.modulo->Conexion();
    QCOMPARE(e.Valor(L("SELECT Version FROM Esquema"), {}).toInt(), Esquema::Version);
    QCOMPARE(e.Contar(L("Pacientes"), L("1 = 1"), {}), 2);
    QCOMPARE(Esquema::Filas(c, L("Pacientes")), 2);
    QCOMPARE(e.Contar(L("HistoriasClinicas"), L("Control = ?"), {ana}), 1);
    QCOMPARE(Esquema::Filas(c, L("EntradasDeOdontograma")), 0);
    e.IrA(ana);
    TPanelOdontograma* p = e.seccion->pOdontogramaPacientes;
    e.MostrarPanel(p);
    Elegir(p, false, Arreglada);
    Clic(p, 36, 5);
    QCOMPARE(Entradas(e, ana), 1);
    QCOMPARE(Esquema::Filas(c, L("EntradasDeOdontograma")), 1);
    QCOMPARE(Esquema::Filas(c, L("Odontogramas")), 1);
    QVERIFY2(mensajes.textos.isEmpty(), qPrintable(mensajes.textos.join(L("|"))));
}

// The printed plan: the frame, the patient, the chart drawn as on screen
// (its proportions, its tooth numbers among the PDF's words), one line per
// planned treatment not done and the total; the toolbar's "Imprimir", the
// chart alone.
void TPruebaOdontograma::PlanYOdontogramaImpresos() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    e.modulo->Conexion()
        ->Ejecutar(L("INSERT INTO Profesional (Profesional, Matricula) VALUES ('Dra. Ana Benítez', "
                     "'MN 1234')"))
        .finish();
    e.modulo->tProfesional->Refresh();
    const int ana = e.Paciente(L("Alba"), L("Ana"));
    EntradaAnterior(e, ana, QDateTime(QDate(2024, 2, 1), QTime(9, 0)), 16, 5, Trabajo, true, 1050);
    EntradaAnterior(e, ana, QDateTime(QDate(2024, 2, 1), QTime(9, 1)), 46, 0, Extraer, true,
                    2000099);
    EntradaAnterior(e, ana, QDateTime(QDate(2024, 2, 1), QTime(9, 2)), 11, 1, Arreglada);
    TPanelOdontograma* p = e.seccion->pOdontogramaPacientes;
    e.MostrarPanel(p);
    p->ImprimirPlan->click();
    TReporte* r = e.seccion->ReportePlan.get();
    QVERIFY(r->Almacen());
    r->Almacen()->Completar();
    TAlmacenDePaginas& a = *r->Almacen();
    QCOMPARE(a.CantidadDePaginas(), 1);
    const QStringList textos = TextosDePagina(a, 1);
    for (const QString& t : {L("Plan de tratamiento"), L("Dra. Ana Benítez"), L("16"), L("46"),
                             L("Trabajo a realizar"), L("Extracción"), L("10,50"), L("20.000,99"),
                             L("Total del plan: $ 20.011,49")})
        QVERIFY2(textos.contains(t), qPrintable(t + L(" | ") + textos.join(L(" | "))));
    QVERIFY(textos.contains(L("Paciente: Alba, Ana   Fecha: ") +
                            FormatoCampo::FechaCorta(QDate::currentDate())));
    QVERIFY(!textos.contains(L("Restaurada"))); // a finding is no line of the plan
    TTrazo carta;
    for (const TTrazo& t : a.Pagina(0).Trazos)
        if (t.Tipo == TTrazo::Dibujo) carta = t;
    QVERIFY(!carta.Figura.boundingRect().isEmpty());
    QCOMPARE(carta.Figura.boundingRect().size(), QSize(663, 267));

    const QString pdf = oficina.Maquina() + L("/plan.pdf");
    QVERIFY(a.GuardarComoPdf(pdf, r->Titulo));
    const QStringList paginas = TextoDePdf(pdf);
    QCOMPARE(paginas.size(), 1);
    for (const char* t : {"Plan de tratamiento", "DERECHA", "IZQUIERDA", "Extracción", "20.011,49"})
        QVERIFY2(paginas[0].contains(L(t)), t);
    // The chart keeps its proportions on paper: "DERECHA" at the left and
    // "IZQUIERDA" at the right of the printable width, 18 and 28 on one line.
    const QList<TPalabraPdf> palabras = PalabrasDePdf(pdf);
    auto palabra = [&](const QString& t) {
        for (const TPalabraPdf& w : palabras)
            if (w.Texto == t) return w.Mm;
        return QRectF();
    };
    QVERIFY(palabra(L("DERECHA")).left() < 30);
    QVERIFY(palabra(L("IZQUIERDA")).right() > 170);
    QVERIFY(qAbs(palabra(L("18")).top() - palabra(L("28")).top()) < 0.5);

    // "Imprimir" of the toolbar: the chart alone.
    e.seccion->Accion(TSeccion::Imprimir, 3);
    TReporte* c = e.seccion->ReporteCarta.get();
    QVERIFY(c->Almacen());
    c->Almacen()->Completar();
    const QStringList soloCarta = TextosDePagina(*c->Almacen(), 1);
    QVERIFY(soloCarta.contains(L("Odontograma")));
    QVERIFY(!soloCarta.contains(L("Tratamiento")));
    QVERIFY2(mensajes.textos.isEmpty(), qPrintable(mensajes.textos.join(L("|"))));
}

QTEST_MAIN(TPruebaOdontograma)
#include "tst_Odontograma.moc"
