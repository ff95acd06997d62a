// The current patient and the rows that belong to it, on either engine:
// the list lands on the patient clicked or found after the save question
// re-sorted it, deleting a patient takes all its rows whatever the image
// list shows, and no detail row is stored while there is no patient.
#include "DatosDelRegistro.h"
#include "DatosPacientes.h"
#include "EscenaDePacientes.h"
#include "MensajesVistos.h"
#include "OficinaDePrueba.h"
#include "PanelImagenes.h"

#include <QRadioButton>

namespace {
QString L(const char* s) {
    return QString::fromUtf8(s);
}
const QString Pregunta = L("La ficha del paciente ha sido modificada, ¿desea guardar los cambios?");

void ClicEnFila(TGrillaDatos* g, int fila) {
    const QRect r = g->visualRect(g->Modelo()->index(fila, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

void AgregarImagen(TEstacionPacientes& e, const QString& archivo, int tipo) {
    TTable* t = e.modulo->Parte<TDatosPacientes>().tImagenes;
    t->Append();
    t->FieldByName(QStringLiteral("Control"))->SetAsInteger(e.modulo->SacarNumeroDeControl(1));
    t->FieldByName(QStringLiteral("ControlPaciente"))->SetAsInteger(e.Actual("Control").toInt());
    t->FieldByName(QStringLiteral("Fecha"))->SetAsDate(QDate::currentDate());
    t->FieldByName(QStringLiteral("Archivo"))->SetAsString(archivo);
    t->FieldByName(QStringLiteral("Tipo"))->SetAsInteger(tipo);
    t->Post();
}

// Accepts the dialog that opens next, if one does.
void AceptarSiSeAbre() {
    QTimer::singleShot(0, qApp, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
    });
}
} // namespace

class TPruebaPacienteYSusFilas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void LlegaAlPacienteElegidoTrasGuardar_data();
    void LlegaAlPacienteElegidoTrasGuardar();
    void EliminarBorraTodasSusImagenes_data();
    void EliminarBorraTodasSusImagenes();
    void SinPacientesNoSeCarganFilas_data();
    void SinPacientesNoSeCarganFilas();
};

// The edited patient moves to the end of the list when it is saved: the
// row that was clicked, stepped to or searched for is then another row
// number, and the patient there is still the one that becomes current.
void TPruebaPacienteYSusFilas::LlegaAlPacienteElegidoTrasGuardar_data() {
    QTest::addColumn<bool>("agregar");
    QTest::addColumn<QString>("como");
    for (const bool agregar : {true, false})
        for (const char* como : {"clic", "tecla", "busqueda"})
            QTest::newRow(qPrintable(
                QStringLiteral("%1 %2").arg(agregar ? L("Agregar") : L("Modificar"), L(como))))
                << agregar << L(como);
}

void TPruebaPacienteYSusFilas::LlegaAlPacienteElegidoTrasGuardar() {
    QFETCH(bool, agregar);
    QFETCH(QString, como);
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    e.Paciente(L("Oliva"), L("Olga"));
    e.Paciente(L("Peña"), L("María"));
    if (!agregar) e.IrA(e.Paciente(L("Alba"), L("Ana")));
    e.MostrarPanel(e.datos);
    // Either a new patient, first in the list with its empty names, or Alba
    // being modified: the row above Oliva's either way.
    e.seccion->Accion(agregar ? TSeccion::Agregar : TSeccion::Modificar, 1);
    QVERIFY(e.datos->dbApellido->hasFocus());
    e.datos->dbApellido->selectAll();
    QTest::keyClicks(e.datos->dbApellido, L("Zarate"));
    QTest::keyClick(e.datos->dbApellido, Qt::Key_Tab);
    e.datos->dbNombre->selectAll();
    QTest::keyClicks(e.datos->dbNombre, L("Ines"));
    TGrillaDatos* lista = e.datos->GrillaPacientes;
    QCOMPARE(lista->Modelo()->FilaActual(), 0);
    const int oliva = 1;
    QCOMPARE(lista->Modelo()->Texto(lista->Modelo()->Registro(oliva), 0), L("Oliva, Olga"));
    if (como == QLatin1String("clic")) {
        e.Salir();
        ClicEnFila(lista, oliva);
    } else if (como == QLatin1String("tecla")) {
        lista->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(lista, Qt::Key_Down);
    } else {
        e.Salir();
        QTest::keyClicks(e.datos->PacienteBuscado, L("oliva"));
    }
    QCOMPARE(mensajes.textos, QStringList{Pregunta});
    QCOMPARE(e.Actual(), L("Oliva, Olga"));
    QCOMPARE(lista->Modelo()->Texto(lista->Modelo()->Registro(lista->Modelo()->FilaActual()), 0),
             L("Oliva, Olga"));
    QCOMPARE(lista->currentIndex().row(), lista->Modelo()->FilaActual());
    QCOMPARE(e.Contar(QStringLiteral("Pacientes"), QStringLiteral("Apellido = ? AND Nombre = ?"),
                      {L("Zarate"), L("Ines")}),
             1);
}

// Whatever kind of image the list shows, the patient's pictures and clips
// all go with it; another patient's stay, and the list keeps its choice.
void TPruebaPacienteYSusFilas::EliminarBorraTodasSusImagenes_data() {
    QTest::addColumn<QString>("boton");
    QTest::newRow("Solo fotos") << L("SoloFotos");
    QTest::newRow("Solo videos") << L("SoloVideos");
}

void TPruebaPacienteYSusFilas::EliminarBorraTodasSusImagenes() {
    QFETCH(QString, boton);
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    const int bravo = e.Paciente(L("Bravo"), L("Beto"));
    AgregarImagen(e, L("b.jpg"), 0);
    const int alba = e.Paciente(L("Alba"), L("Ana"));
    AgregarImagen(e, L("a.jpg"), 0);
    AgregarImagen(e, L("a.avi"), 1);
    AgregarImagen(e, L("a2.avi"), 3);
    e.IrA(alba);
    TPanelImagenes* p = e.seccion->pImagenesPacientes;
    p->findChild<QRadioButton*>(boton)->click();
    QVERIFY(e.modulo->Parte<TDatosPacientes>().tImagenes->Filtered());
    QVERIFY(e.modulo->Parte<TDatosPacientes>().tImagenes->RecordCount() < 3);

    e.seccion->EliminarPaciente();
    QVERIFY2(mensajes.textos.isEmpty(), qPrintable(mensajes.textos.join(L("|"))));
    QCOMPARE(e.Contar(QStringLiteral("Pacientes"), QStringLiteral("Control = ?"), {alba}), 0);
    QCOMPARE(e.Contar(QStringLiteral("Imagenes"), QStringLiteral("ControlPaciente = ?"), {alba}),
             0);
    QCOMPARE(e.Contar(QStringLiteral("Imagenes"), QStringLiteral("ControlPaciente = ?"), {bravo}),
             1);
    // Bravo is current now, and the list still shows one kind only.
    QCOMPARE(e.Actual("Control").toInt(), bravo);
    QVERIFY(p->findChild<QRadioButton*>(boton)->isChecked());
    QVERIFY(e.modulo->Parte<TDatosPacientes>().tImagenes->Filtered());
    QCOMPARE(e.modulo->Parte<TDatosPacientes>().tImagenes->RecordCount(),
             boton == QLatin1String("SoloFotos") ? 1 : 0);
}

// With the register empty, "Agregar" of an address, a communication or a
// clinical-history entry says why it cannot, opens no dialog and stores
// nothing; with a patient it works.
void TPruebaPacienteYSusFilas::SinPacientesNoSeCarganFilas_data() {
    QTest::addColumn<QString>("que");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("campo"); // the field naming the patient
    QTest::newRow("domicilio") << L("domicilio") << L("Direcciones")
                               << L("Primero agregue un paciente para cargarle domicilios")
                               << L("Control");
    QTest::newRow("comunicacion") << L("comunicacion") << L("Comunicar")
                                  << L("Primero agregue un paciente para cargarle comunicaciones")
                                  << L("Control");
    QTest::newRow("historia") << L("historia") << L("HistoriasClinicas")
                              << L("Primero agregue un paciente para cargarle la historia clínica")
                              << L("Control");
    QTest::newRow("imagen") << L("imagen") << L("Imagenes")
                            << L("Primero agregue un paciente para cargarle imágenes y videos")
                            << L("ControlPaciente");
}

void TPruebaPacienteYSusFilas::SinPacientesNoSeCarganFilas() {
    QFETCH(QString, que);
    QFETCH(QString, tabla);
    QFETCH(QString, mensaje);
    QFETCH(QString, campo);
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    const auto agregar = [&] {
        AceptarSiSeAbre();
        if (que == QLatin1String("domicilio"))
            e.domicilios->pmdAgregarClick();
        else if (que == QLatin1String("comunicacion"))
            e.domicilios->pmcAgregarClick();
        else if (que == QLatin1String("imagen"))
            e.seccion->pImagenesPacientes->Agregar();
        else
            e.historia->Agregar();
    };
    QVERIFY(e.modulo->Parte<TDatosDelRegistro>().tPacientes->IsEmpty());
    agregar();
    QCOMPARE(mensajes.textos, QStringList{mensaje});
    QCOMPARE(e.Contar(tabla, QStringLiteral("1 = 1"), {}), 0);

    mensajes.Olvidar();
    const int ana = e.Paciente(L("Alba"), L("Ana"));
    agregar();
    QVERIFY(!mensajes.textos.contains(mensaje));
    QCOMPARE(e.Contar(tabla, campo + QStringLiteral(" = ?"), {ana}), 1);
    QCOMPARE(e.Contar(tabla, QStringLiteral("1 = 1"), {}), 1);
}

QTEST_MAIN(TPruebaPacienteYSusFilas)
#include "tst_PacienteYSusFilas.moc"
