// The patient register: search, adding and the save prompt from every way
// of changing patient, the guided tabs, deletion, the appointment history,
// and two stations on one patient.
#include "Consulta.h"
#include "DatosCuentas.h"
#include "DatosDelRegistro.h"
#include "DatosDomicilios.h"
#include "DatosPacientes.h"
#include "DatosTurnos.h"
#include "EscenaDePacientes.h"
#include "MensajesVistos.h"
#include "ModeloGrilla.h"
#include "OficinaDePrueba.h"
#include "PanelCuentaCorriente.h"
#include "SaldoDelPaciente.h"
#include "Textos.h"
#include "UBorrarPaciente.h"
#include "UCargarMovimientoDeCuenta.h"
#include "USeleccionarPaciente.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Converts a UTF-8 literal to QString, so accented names such as "Pérez" or "Šimić" keep their
// letters when typed or compared.
QString L(const char* s) {
    return QString::fromUtf8(s);
}
// The exact text the message catcher must record when a modified patient card is left; the tests
// compare it whole, so any change to the program's wording shows up here.
const QString Pregunta = L("La ficha del paciente ha sido modificada, ¿desea guardar los cambios?");
} // namespace

// Each private slot is one Qt Test case. A slot ending in _data supplies the rows for the slot of
// the same name, and QTEST_MAIN runs them all in order.
class TPruebaRegistro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void CuentaCorrienteDelPaciente();
    void Busqueda_data();
    void Busqueda();
    void AgregarYCancelarDejaPacienteVacio();
    void AgregarYGuardarAlBuscarOtro();
    void PreguntaAntesDeCambiar_data();
    void PreguntaAntesDeCambiar();
    void AvanceGuiado();
    void EdadYAltaDelPrimerPacienteMostrado();
    void FechaDeNacimientoQueNoSeGuarda_data();
    void FechaDeNacimientoQueNoSeGuarda();
    void EliminarQuitaSoloLoDelPaciente();
    void EliminarEsTodoONada();
    void EliminarLeeCadaDetalleUnaVez();
    void EliminarConRegistroVacio();
    void ConsultaDeTurnosSigueAlPaciente();
    void ModificarPacienteAjeno();
    void MemoDePacienteAjeno();
};

// Each row gives what is typed in the search box and the "Apellido, Nombre" that must become
// current. The search splits at the first comma only, trims blanks, and ignores case and accents.
// So "Pérez, Ju" finds Perez, Juan, since Juan sorts before Julio. "Pérez, Zu" has no name that
// large among the Pérez rows, so it moves on to the next surname, Quiroga. "a, b, c" takes "b, c"
// as the name and finds A, b, c, not A, b.
void TPruebaRegistro::Busqueda_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("apellido y comienzo del nombre") << L("Pérez, Ju") << L("Perez, Juan");
    QTest::newRow("nombre mayor que todos") << L("Pérez, Zu") << L("Quiroga, Luis");
    QTest::newRow("nombre con comas") << L("a, b, c") << L("A, b, c");
    QTest::newRow("blancos y coma final") << L("  Gómez ,  ") << L("Gomez, Ana");
    // An empty search lands on the first patient in the sorted list.
    QTest::newRow("vacio") << QString() << L("A, b");
    // With only a surname, the first of the three Perez spellings is taken, and the sort by name
    // puts Ana first.
    QTest::newRow("sin coma") << L("perez") << L("Pérez, Ana");
    // Letters of other languages are found typed as their base letters.
    QTest::newRow("sin la marca de otra lengua") << L("Sim") << L("Šimić, Ana");
    // "ode" lands past Oca on Ødegaard, and "Sim" lands on Šimić before Simon ("simic" < "simon").
    // Both only work if Ø and Š compare as O and S.
    QTest::newRow("o con trazo") << L("ode") << L("Ødegaard, Ole");
}

void TPruebaRegistro::Busqueda() {
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    TOficinaDePrueba oficina;
    TEstacionPacientes e;
    // Inserted out of order, with several surnames that are equal once case and accents are
    // ignored, so the search has to compare names as well.
    for (const auto& [a, n] : {std::pair{"Quiroga", "Luis"},
                               {"Perez", "Juan"},
                               {"Pérez", "Ana"},
                               {"PEREZ", "Julio"},
                               {"A", "b"},
                               {"A", "b, c"},
                               {"Gomez", "Ana"},
                               {"Alvarez", "Rosa"},
                               {"Simon", "Eva"},
                               {"Šimić", "Ana"},
                               {"Oca", "Rita"},
                               {"Ødegaard", "Ole"}})
        e.Paciente(L(a), L(n));
    // Moves the table to the last row first, so a search that does not move it fails the check
    // instead of passing by chance.
    e.modulo->Parte<TDatosDelRegistro>().tPacientes->Last();
    // A QLineEdit only signals a change when its text differs. Setting "x" first makes the next
    // setText a change even for the empty row.
    e.datos->PacienteBuscado->setText(QStringLiteral("x"));
    e.datos->PacienteBuscado->setText(texto);
    QCOMPARE(e.Actual(), esperado);
    // The list follows the table.
    const TModeloGrilla* m = e.datos->GrillaPacientes->Modelo();
    // The list model's current row must show the same patient as the table.
    QCOMPARE(m->Texto(m->Registro(m->FilaActual()), 0), esperado);
}

// Agregar puts the table in edit state with the surname box focused. Typing "Zapata", leaving, and
// answering Cancel to the question drops the typed surname, yet the blank new row is kept.
void TPruebaRegistro::AgregarYCancelarDejaPacienteVacio() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    e.Paciente(L("Bravo"), L("Eva"));
    e.MostrarPanel(e.datos);
    e.seccion->Accion(TSeccion::Agregar, 1);
    QCOMPARE(e.modulo->Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Edicion);
    QVERIFY(e.datos->PaginaPaciente->isEnabled());
    QVERIFY(e.datos->dbApellido->hasFocus());
    QTest::keyClicks(e.datos->dbApellido, QStringLiteral("Zapata"));
    e.Salir();
    // false answers the save question as Cancel.
    mensajes.respuesta = false;
    // Moving to another row is what raises the question.
    e.modulo->Parte<TDatosDelRegistro>().tPacientes->First();
    QCOMPARE(mensajes.textos, QStringList{Pregunta});
    // Two rows: Bravo and the blank patient, with no Zapata.
    QCOMPARE(e.Contar(QStringLiteral("Pacientes"), QStringLiteral("1=1"), {}), 2);
    QCOMPARE(e.Contar(QStringLiteral("Pacientes"), QStringLiteral("Apellido = ?"), {L("Zapata")}),
             0);
    // The empty patient is stored and sorts first.
    QCOMPARE(e.Actual(), L(", "));
    QCOMPARE(e.modulo->Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Navegacion);
}

// A new patient typed in and left by searching for another: OK on the
// question stores the names, and the search then finds the new patient.
void TPruebaRegistro::AgregarYGuardarAlBuscarOtro() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    e.Paciente(L("Bravo"), L("Eva"));
    e.Paciente(L("Sosa"), L("Ines"));
    e.MostrarPanel(e.datos);
    e.seccion->Accion(TSeccion::Agregar, 1);
    QVERIFY(e.datos->dbApellido->hasFocus());
    QTest::keyClicks(e.datos->dbApellido, QStringLiteral("Gutierrez"));
    // Tab has to move focus from the surname box to the name box, as the next check confirms.
    QTest::keyClick(e.datos->dbApellido, Qt::Key_Tab);
    QVERIFY(e.datos->dbNombre->hasFocus());
    QTest::keyClicks(e.datos->dbNombre, QStringLiteral("Nora"));
    e.Salir();
    // Typing in the search is the move that raises the question. The answer left in the catcher
    // saves, as the count of one Gutierrez row shows.
    QTest::keyClicks(e.datos->PacienteBuscado, QStringLiteral("Sosa"));
    QCOMPARE(mensajes.textos, QStringList{Pregunta});
    QCOMPARE(e.Actual(), L("Sosa, Ines"));
    QCOMPARE(e.Contar(QStringLiteral("Pacientes"), QStringLiteral("Apellido = ? AND Nombre = ?"),
                      {L("Gutierrez"), L("Nora")}),
             1);
    // Selecting first makes the new search replace "Sosa" rather than append to it.
    e.datos->PacienteBuscado->selectAll();
    QTest::keyClicks(e.datos->PacienteBuscado, QStringLiteral("gutierrez"));
    QCOMPARE(e.Actual(), L("Gutierrez, Nora"));
}

// Four ways of leaving a patient, each answered OK and Cancel, make eight rows named like "lista
// OK".
void TPruebaRegistro::PreguntaAntesDeCambiar_data() {
    QTest::addColumn<QString>("disparador");
    QTest::addColumn<bool>("guardar");
    for (const char* d : {"lista", "busqueda", "selector", "agregar"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 OK").arg(QLatin1String(d))))
            << QString::fromLatin1(d) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 Cancelar").arg(QLatin1String(d))))
            << QString::fromLatin1(d) << false;
    }
}

// Alba's observations are edited, and then every trigger heads away from her: a click on row 1
// (Zarate, since the list sorts Alba first), the search "Z", the selector's "Zar", or adding a new
// patient.
void TPruebaRegistro::PreguntaAntesDeCambiar() {
    QFETCH(QString, disparador);
    QFETCH(bool, guardar);
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    // The selector is built on the same module, so its search moves the same patient table.
    TSeleccionarPaciente selector(*e.modulo);
    const int ana = e.Paciente(L("Alba"), L("Ana"));
    e.Paciente(L("Zarate"), L("Zoe"));
    e.IrA(ana);
    e.MostrarPanel(e.datos);
    // The observations page is brought up first so the memo box can take focus and receive keys.
    e.datos->PaginasPacientes->setCurrentWidget(e.datos->PaginaObservaciones);
    e.datos->dbObservaciones->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(e.datos->dbObservaciones, QStringLiteral("alergia"));
    e.Salir();
    mensajes.respuesta = guardar;
    if (disparador == QLatin1String("lista")) {
        const QRect r =
            e.datos->GrillaPacientes->visualRect(e.datos->GrillaPacientes->Modelo()->index(1, 0));
        QTest::mouseClick(e.datos->GrillaPacientes->viewport(), Qt::LeftButton, {}, r.center());
    } else if (disparador == QLatin1String("busqueda")) {
        QTest::keyClicks(e.datos->PacienteBuscado, QStringLiteral("Z"));
    } else if (disparador == QLatin1String("selector")) {
        selector.PacienteBuscadoChange(QStringLiteral("Zar"));
    } else {
        e.seccion->Accion(TSeccion::Agregar, 1);
    }
    // value(0) gives an empty string when nothing was shown, so the check fails cleanly. It also
    // lets further messages follow the question.
    QCOMPARE(mensajes.textos.value(0), Pregunta);
    QVERIFY(e.Actual("Control").toInt() != ana);
    // Read back from the database. After Cancel the stored field is empty, so it converts to an
    // empty QString.
    QCOMPARE(e.Valor(QStringLiteral("SELECT Observaciones FROM Pacientes WHERE Control = ?"), {ana})
                 .toString(),
             guardar ? QStringLiteral("alergia") : QString());
}

// After Agregar, Tab out of the birth date goes on to the general-data page, and Tab out of the
// affiliate number goes on to the addresses page. After that the guided steps stop.
void TPruebaRegistro::AvanceGuiado() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    e.MostrarPanel(e.datos);
    QTabWidget* paginas = e.datos->PaginasPacientes;
    e.seccion->Accion(TSeccion::Agregar, 1);
    QCOMPARE(paginas->currentWidget(), e.datos->PaginaPaciente);
    // PacienteNuevo is the flag that enables the guided steps; Agregar sets it.
    QVERIFY(e.datos->PacienteNuevo);
    // Typing the date changes the age but leaves the tab alone.
    e.datos->dbFechaDeNacimiento->setFocus(Qt::TabFocusReason);
    e.datos->dbFechaDeNacimiento->selectAll();
    QTest::keyClicks(e.datos->dbFechaDeNacimiento, QStringLiteral("15/03/2000"));
    QCOMPARE(paginas->currentWidget(), e.datos->PaginaPaciente);
    // The age text starts with a blank and carries "año", so it was worked out from the typed date
    // before leaving the box.
    QVERIFY(e.datos->pEdad->text().startsWith(QLatin1Char(' ')));
    QVERIFY(e.datos->pEdad->text().contains(QStringLiteral("año")));
    QTest::keyClick(e.datos->dbFechaDeNacimiento, Qt::Key_Tab);
    QCOMPARE(paginas->currentWidget(), e.datos->PaginaDatosGenerales);
    e.datos->dbNroAfiliado->setFocus(Qt::TabFocusReason);
    QTest::keyClick(e.datos->dbNroAfiliado, Qt::Key_Tab);
    QCOMPARE(paginas->currentWidget(), e.datos->PaginaDomicilios);
    // The flag is cleared once the guided steps reach the addresses page.
    QVERIFY(!e.datos->PacienteNuevo);
    // Leaving the box again no longer leads anywhere.
    paginas->setCurrentWidget(e.datos->PaginaDatosGenerales);
    e.datos->dbNroAfiliado->setFocus(Qt::TabFocusReason);
    QTest::keyClick(e.datos->dbNroAfiliado, Qt::Key_Tab);
    QCOMPARE(paginas->currentWidget(), e.datos->PaginaDatosGenerales);
    // A new patient's insurer box is empty and the birth date stored.
    QCOMPARE(e.datos->dbObraSocial->currentText(), QString());
    // Posting stores the typed birth date: 15/03/2000 is read back as 15 March 2000.
    e.modulo->Parte<TDatosDelRegistro>().tPacientes->Post();
    QCOMPARE(e.modulo->Parte<TDatosDelRegistro>()
                 .tPacientes->FieldByName(QStringLiteral("FechaDeNacimiento"))
                 ->AsDate(),
             QDate(2000, 3, 15));
    QVERIFY(mensajes.textos.isEmpty());
}

namespace {
// A patient with three addresses, two communications, five entries and two
// images, a booking in the appointment book, and a neighbour with one row
// of each that must stay.
struct TPacienteCompleto {
    // Keys of the patient to delete and of the neighbour whose rows must survive, as returned by
    // e.Paciente.
    int control = 0, vecino = 0;
    explicit TPacienteCompleto(TEstacionPacientes& e) {
        vecino = e.Paciente(L("Vecino"), L("Vera"));
        control = e.Paciente(L("Borrado"), L("Bruno"));
        TConexion* c = e.modulo->Conexion();
        // filas gives the patient's own count and 1 for the neighbour. So the patient gets 3+2+5+2
        // = 12 detail rows, and the neighbour gets 4.
        for (int dueno : {control, vecino}) {
            const auto filas = [&](int delPaciente) { return dueno == control ? delPaciente : 1; };
            // Keys built as dueno*10+i stay apart between the two owners while each has fewer than
            // ten rows: owner 2 gets 20, 21 and 22.
            for (int i = 0; i < filas(3); ++i)
                c->Ejecutar(
                    QStringLiteral("INSERT INTO Direcciones (ControlDirecciones, Control, "
                                   "Tipo, Calle) VALUES (?, ?, ?, ?)"),
                    {dueno * 10 + i, dueno, QStringLiteral("Casa"), QStringLiteral("Mitre")});
            for (int i = 0; i < filas(2); ++i)
                c->Ejecutar(
                    QStringLiteral("INSERT INTO Comunicar (ControlComunicar, Control, Tipo, "
                                   "Detalle) VALUES (?, ?, ?, ?)"),
                    {dueno * 10 + i, dueno, QStringLiteral("Tel"), QStringLiteral("555")});
            // Five different days, 2024-01-01 to 2024-01-05, so the entries differ in Fecha.
            for (int i = 0; i < filas(5); ++i)
                c->Ejecutar(QStringLiteral("INSERT INTO HistoriasClinicas (Control, Fecha, Texto) "
                                           "VALUES (?, ?, ?)"),
                            {dueno, QStringLiteral("2024-01-0%1 10:00:00").arg(i + 1),
                             QStringLiteral("entrada")});
            for (int i = 0; i < filas(2); ++i)
                c->Ejecutar(QStringLiteral("INSERT INTO Imagenes (Control, ControlPaciente, Fecha, "
                                           "Archivo, Tipo) VALUES (?, ?, ?, ?, 0)"),
                            {dueno * 10 + i, dueno, QStringLiteral("2024-01-01"),
                             QStringLiteral("foto.jpg")});
        }
        // A booking that names the patient; the deletion test checks that it is still there
        // afterwards.
        c->Ejecutar(QStringLiteral("INSERT INTO Turnos (Fecha, Hora, ControlPaciente1, Paciente1) "
                                   "VALUES ('2024-02-01', '10:00:00', ?, 'Borrado, Bruno')"),
                    {control});
        // The rows were written by SQL, not through the datasets, so both open tables are
        // refreshed to see them. The casts give the initializer list a single element type.
        for (TDataSet* t : {static_cast<TDataSet*>(e.modulo->Parte<TDatosDelRegistro>().tPacientes),
                            static_cast<TDataSet*>(e.modulo->Parte<TDatosTurnos>().tTurnos)})
            t->Refresh();
        // Making Bruno current loads his rows into the detail tables.
        e.IrA(control);
    }
    // Sums the owner's rows over all five tables, the patient row included: 13 for the patient, 5
    // for the neighbour.
    static int Filas(TEstacionPacientes& e, int dueno) {
        return e.Contar(QStringLiteral("Direcciones"), QStringLiteral("Control = ?"), {dueno}) +
               e.Contar(QStringLiteral("Comunicar"), QStringLiteral("Control = ?"), {dueno}) +
               e.Contar(QStringLiteral("HistoriasClinicas"), QStringLiteral("Control = ?"),
                        {dueno}) +
               e.Contar(QStringLiteral("Imagenes"), QStringLiteral("ControlPaciente = ?"),
                        {dueno}) +
               e.Contar(QStringLiteral("Pacientes"), QStringLiteral("Control = ?"), {dueno});
    }
};
} // namespace

// The patient the register opens on, already stored when the program
// starts, shows its age and its day of registration like any other: the
// two read-only panels are not left blank until the user moves.
void TPruebaRegistro::EdadYAltaDelPrimerPacienteMostrado() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    // Forty years and three months ago, so the age has a non-zero value to show.
    const QDate nacimiento = QDate::currentDate().addYears(-40).addMonths(-3);
    {
        // This station writes the patient and is destroyed when the block ends. The next station
        // then finds the patient already stored, as at program start.
        TEstacionPacientes antes;
        const int c = antes.Paciente(L("Acuña"), L("Sofía"));
        // Written straight to the table, so neither date passes through the card.
        antes.modulo->Conexion()->Ejecutar(
            QStringLiteral("UPDATE Pacientes SET FechaDeNacimiento = ?, FechaDeAlta = "
                           "'2024-03-21' WHERE Control = ?"),
            {nacimiento.toString(Qt::ISODate), c});
    }
    TEstacionPacientes e;
    // Goes through the section's show and enter steps, so the card is filled by that path and not
    // by a move.
    e.seccion->Mostrar();
    e.MostrarPanel(e.datos);
    e.seccion->EntrarItem(1);
    e.seccion->Entrar();
    QCOMPARE(e.datos->dbFechaDeNacimiento->text(),
             nacimiento.toString(QStringLiteral("dd/MM/yyyy")));
    // The age panel is a blank followed by TextoEdad of the stored date.
    QCOMPARE(e.datos->pEdad->text(), QLatin1Char(' ') + TextoEdad(nacimiento));
    QCOMPARE(e.datos->dbFechaDeAlta->text(), QStringLiteral("21/03/2024"));
}

// A birth date typed that cannot be stored: the age panel is blank while
// the box holds it, leaving the box says why in the office's words, naming
// the box, and the stored date and its age come back.
void TPruebaRegistro::FechaDeNacimientoQueNoSeGuarda_data() {
    // edadEnBlanco marks rows whose text is no date at all. Only for those is the age checked
    // while the text is still in the box.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<bool>("edadEnBlanco");
    QTest::newRow("31 de febrero")
        << L("31/02/2000")
        << L("El valor \"31/02/2000\" no es una fecha válida para el campo Fecha de nacimiento")
        << true;
    QTest::newRow("antes de 1900") << L("01/01/1850")
                                   << L("La fecha del año 1850 del campo Fecha de nacimiento no se "
                                        "puede guardar: las fechas deben estar entre los años 1900 "
                                        "y 9999")
                                   << false;
}

void TPruebaRegistro::FechaDeNacimientoQueNoSeGuarda() {
    QFETCH(QString, texto);
    QFETCH(QString, mensaje);
    QFETCH(bool, edadEnBlanco);
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    const int c = e.Paciente(L("Alba"), L("Ana"));
    const QDate nacimiento(1980, 5, 10);
    // Stores 10 May 1980 first, so there is a known date for the box to return to.
    e.modulo->Parte<TDatosDelRegistro>().tPacientes->Edit();
    e.modulo->Parte<TDatosDelRegistro>()
        .tPacientes->FieldByName(L("FechaDeNacimiento"))
        ->SetAsDate(nacimiento);
    e.modulo->Parte<TDatosDelRegistro>().tPacientes->Post();
    e.MostrarPanel(e.datos);
    e.seccion->Accion(TSeccion::Modificar, 1);
    TCajaDeDatos* caja = e.datos->dbFechaDeNacimiento;
    caja->setFocus(Qt::TabFocusReason);
    caja->selectAll();
    // The selection makes the typed text replace the shown date.
    QTest::keyClicks(caja, texto);
    if (edadEnBlanco) QCOMPARE(e.datos->pEdad->text(), L(" "));
    // Leaving the box is what shows the message naming the field.
    e.Salir();
    QCOMPARE(mensajes.textos, QStringList{mensaje});
    // The box returns to the stored date, and the age to match it.
    QCOMPARE(caja->text(), L("10/05/1980"));
    QCOMPARE(e.datos->pEdad->text(), QLatin1Char(' ') + TextoEdad(nacimiento));
    // Posting after the refusal must keep 1980-05-10 in the database.
    e.modulo->Parte<TDatosDelRegistro>().tPacientes->Post();
    QCOMPARE(e.Valor(L("SELECT FechaDeNacimiento FROM Pacientes WHERE Control = ?"), {c}).toDate(),
             nacimiento);
}

void TPruebaRegistro::EliminarQuitaSoloLoDelPaciente() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    TPacienteCompleto p(e);
    // 13 rows: the patient and 12 details. The history table shows his 5 entries.
    QCOMPARE(TPacienteCompleto::Filas(e, p.control), 13);
    QCOMPARE(e.modulo->Parte<TDatosPacientes>().tHC->RecordCount(), 5);
    // Cancel (Esc or Enter, the default) deletes nothing.
    AlMostrarse([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    e.seccion->Accion(TSeccion::Eliminar, 1);
    QCOMPARE(TPacienteCompleto::Filas(e, p.control), 13);
    // The second handler checks that the dialog names the current patient before it accepts.
    AlMostrarse([](QWidget* w) {
        auto* d = qobject_cast<TBorrarPaciente*>(w);
        QVERIFY(d);
        QCOMPARE(d->Paciente->text(), L("Borrado, Bruno"));
        d->Aceptar->click();
    });
    e.seccion->Accion(TSeccion::Eliminar, 1);
    // All 13 of the patient's rows are gone, and all 5 of the neighbour's stay.
    QCOMPARE(TPacienteCompleto::Filas(e, p.control), 0);
    QCOMPARE(TPacienteCompleto::Filas(e, p.vecino), 5);
    QCOMPARE(
        e.Contar(QStringLiteral("Turnos"), QStringLiteral("ControlPaciente1 = ?"), {p.control}), 1);
    // After the deletion the remaining patient becomes current, and the detail tables show the
    // neighbour's single address.
    QCOMPARE(e.Actual(), L("Vecino, Vera"));
    QCOMPARE(e.modulo->Parte<TDatosDomicilios>().tDirecciones->RecordCount(), 1);
    QVERIFY(mensajes.textos.isEmpty());
}

// The account item through its widgets: a charge and a payment typed in
// the dialog, the ledger with its running balance, the balance in large
// type, the register's short line of what is owed, and the account
// following the current patient.
void TPruebaRegistro::CuentaCorrienteDelPaciente() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    const int alba = e.Paciente(L("Alba"), L("Ana"));
    const int bravo = e.Paciente(L("Bravo"), L("Beto"));
    e.IrA(alba);
    TPanelCuentaCorriente* panel = e.seccion->pCtaCtePacientes;
    e.MostrarPanel(panel);
    QCOMPARE(panel->TitularCuenta->text(), L("Alba, Ana"));
    // The timer fires once the dialog's modal loop runs inside Accion. It fills the dialog and
    // presses Aceptar. The charge is dated 2 May and the payment 3 May, so the charge lists first.
    const auto cargar = [&](bool pago, const QString& concepto, const QString& importe) {
        TCargarMovimientoDeCuenta* d = panel->Dialogo();
        QTimer::singleShot(0, d, [d, pago, concepto, importe] {
            d->Fecha->setDate(QDate(2026, 5, pago ? 3 : 2));
            (pago ? d->EsPago : d->EsCargo)->click();
            d->Concepto->setText(concepto);
            QTest::keyClicks(d->Importe, importe);
            d->findChild<QPushButton*>(L("Aceptar"))->click();
        });
        e.seccion->Accion(TSeccion::Agregar, 5);
    };
    // "1.500,50" uses a dot for thousands and a comma for decimals: 150050 cents.
    cargar(false, L("Conducto"), L("1.500,50"));
    cargar(true, L("Seña"), L("500"));
    QVERIFY2(mensajes.textos.isEmpty(), qPrintable(mensajes.textos.join(L("|"))));
    TModeloGrilla* m = panel->GrillaCuenta->Modelo();
    QCOMPARE(m->rowCount(), 2);
    // Fecha, Concepto, Cargo, Pago, Saldo.
    QCOMPARE(m->Texto(m->Registro(0), 1), L("Conducto"));
    QCOMPARE(m->Texto(m->Registro(0), 2), L("1.500,50"));
    // Running balance: 1.500,50 after the charge, then 1.500,50 − 500,00 = 1.000,50 after the
    // payment.
    QCOMPARE(m->Texto(m->Registro(0), 4), L("1.500,50"));
    QCOMPARE(m->Texto(m->Registro(1), 3), L("500,00"));
    QCOMPARE(m->Texto(m->Registro(1), 4), L("1.000,50"));
    QVERIFY2(panel->SaldoCuenta->text().contains(L("1.000,50")),
             qPrintable(panel->SaldoCuenta->text()));
    // An amount that is no amount is refused in the dialog, nothing written.
    {
        TCargarMovimientoDeCuenta* d = panel->Dialogo();
        // Aceptar is refused with a message and the dialog stays open, so reject closes it.
        QTimer::singleShot(0, d, [d] {
            QTest::keyClicks(d->Concepto, L("Control"));
            QTest::keyClicks(d->Importe, L("abc"));
            d->findChild<QPushButton*>(L("Aceptar"))->click();
            d->reject();
        });
        e.seccion->Accion(TSeccion::Agregar, 5);
        QCOMPARE(mensajes.textos, QStringList{L("Ingrese un importe mayor a cero")});
        QCOMPARE(m->rowCount(), 2);
        mensajes.Olvidar();
    }
    // The register's line says what the patient owes; the other owes nothing.
    e.MostrarPanel(e.datos);
    // The register's line shows what is owed. Bravo, with no entries, gets an empty line.
    QCOMPARE(e.datos->SaldoDelPaciente->text(), L("Debe $ 1.000,50"));
    e.IrA(bravo);
    QCOMPARE(e.datos->SaldoDelPaciente->text(), QString());
    e.MostrarPanel(panel);
    QCOMPARE(panel->TitularCuenta->text(), L("Bravo, Beto"));
    // The ledger follows the current patient: Bravo has no rows.
    QCOMPARE(m->rowCount(), 0);
    // Deleting the payment, answered OK: the balance is the charge again.
    e.IrA(alba);
    // The last row of the patient account query is the payment, dated after the charge. Eliminar
    // acts on that row.
    TQuery* q = e.modulo->Parte<TDatosCuentas>().Consulta(TTitular::Paciente);
    q->Last();
    e.seccion->Accion(TSeccion::Eliminar, 5);
    QCOMPARE(mensajes.textos.size(), 1);
    QVERIFY(mensajes.textos[0].contains(L("Seña")));
    // Removing the 500,00 payment brings the balance back to the charge: 150050 cents.
    QCOMPARE(e.modulo->Parte<TDatosCuentas>().Saldo(TTitular::Paciente, alba).Centavos(), 150050);
    QCOMPARE(m->rowCount(), 1);
}

// A delete blocked by a lock held on another station must leave every row and the account
// untouched. Once the lock is released, it removes everything of the patient and nothing of the
// neighbour.
void TPruebaRegistro::EliminarEsTodoONada() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    TPacienteCompleto p(e);
    // The patient's account, and a neighbour's that must stay.
    TDatosCuentas& cuentas = e.modulo->Parte<TDatosCuentas>();
    TDatosCuentas::TAsiento cargo;
    // A charge of 150000 cents (1.500,00) is posted to both the patient and the neighbour.
    cargo.Fecha = QDate(2026, 4, 1);
    cargo.Concepto = L("Extracción");
    cargo.Cargo = TImporte::DeCentavos(150000);
    cuentas.Agregar(TTitular::Paciente, p.control, cargo);
    cuentas.Agregar(TTitular::Paciente, p.vecino, cargo);
    // Another station holds the last history entry of the patient.
    TEstacionPacientes otra(oficina.Base());
    otra.IrA(p.control);
    otra.modulo->Parte<TDatosPacientes>().tHC->Last();
    otra.modulo->Parte<TDatosPacientes>().tHC->Edit();
    e.seccion->EliminarPaciente();
    QCOMPARE(mensajes.textos.size(), 1);
    QVERIFY(mensajes.textos[0].contains(QStringLiteral("otro usuario")));
    // The blocked delete left all 13 rows, the balance and the one movement in place.
    QCOMPARE(TPacienteCompleto::Filas(e, p.control), 13);
    QCOMPARE(cuentas.Saldo(TTitular::Paciente, p.control).Centavos(), 150000);
    QCOMPARE(
        cuentas.Movimientos(TTitular::Paciente, p.control, QDate(2000, 1, 1), QDate(2100, 1, 1))
            .size(),
        1);
    // The station shows the rows again and holds no lock on any of them.
    QCOMPARE(e.Actual(), L("Borrado, Bruno"));
    QCOMPARE(e.modulo->Parte<TDatosDomicilios>().tComunicar->RecordCount(), 2);
    QCOMPARE(e.modulo->Parte<TDatosPacientes>().tHC->RecordCount(), 5);
    // The other station can edit a communication row and cancel, which shows that the failed
    // delete left no lock on it.
    otra.modulo->Parte<TDatosDomicilios>().tComunicar->First();
    otra.modulo->Parte<TDatosDomicilios>().tComunicar->Edit();
    otra.modulo->Parte<TDatosDomicilios>().tComunicar->Cancel();
    // Releasing the history entry lets the second delete go through with no message.
    otra.modulo->Parte<TDatosPacientes>().tHC->Cancel();
    mensajes.Olvidar();
    e.seccion->EliminarPaciente();
    QVERIFY(mensajes.textos.isEmpty());
    QCOMPARE(TPacienteCompleto::Filas(e, p.control), 0);
    // The patient's balance is back to an empty TImporte, and the neighbour's charge stays.
    QCOMPARE(cuentas.Saldo(TTitular::Paciente, p.control), TImporte());
    QVERIFY(cuentas.Movimientos(TTitular::Paciente, p.control, QDate(2000, 1, 1), QDate(2100, 1, 1))
                .isEmpty());
    QCOMPARE(cuentas.Saldo(TTitular::Paciente, p.vecino).Centavos(), 150000);
}

// A long history must cost in proportion to its entries: the detail's keys
// read again after every row deleted made it grow with their square.
void TPruebaRegistro::EliminarLeeCadaDetalleUnaVez() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    TPacienteCompleto p(e);
    TConexion* c = e.modulo->Conexion();
    // The 300 extra entries go in one transaction, 600 seconds apart from 9:00 on 1 January 2020,
    // so each has its own time.
    c->EnTransaccion([&] {
        for (int i = 0; i < 300; ++i)
            c->Ejecutar(QStringLiteral("INSERT INTO HistoriasClinicas (Control, Fecha, Texto) "
                                       "VALUES (?, ?, 'control')"),
                        {p.control, QDateTime(QDate(2020, 1, 1), QTime(9, 0)).addSecs(i * 600)});
    });
    e.modulo->Parte<TDatosPacientes>().tHC->Refresh();
    // 305 = the 5 entries from TPacienteCompleto plus the 300 just added.
    QCOMPARE(e.modulo->Parte<TDatosPacientes>().tHC->RecordCount(), 305);
    int lecturas = 0;
    // Counts only the key reads of the history table issued during the delete.
    c->AlEjecutar = [&](const QString& sql, const QVariantList&) {
        if (sql.startsWith(QStringLiteral("SELECT Id")) &&
            sql.contains(QStringLiteral(" FROM HistoriasClinicas")))
            ++lecturas;
    };
    e.seccion->EliminarPaciente();
    // The hook is cleared so later statements are not counted and it does not outlive the test.
    c->AlEjecutar = nullptr;
    QVERIFY(mensajes.textos.isEmpty());
    QCOMPARE(TPacienteCompleto::Filas(e, p.control), 0);
    QCOMPARE(TPacienteCompleto::Filas(e, p.vecino), 5);
    QCOMPARE(e.Actual(), L("Vecino, Vera"));
    // Only the neighbour's single entry is left in the history table.
    QCOMPARE(e.modulo->Parte<TDatosPacientes>().tHC->RecordCount(), 1);
    // At most three key reads, whether the history holds 5 entries or 305.
    QVERIFY2(lecturas <= 3, qPrintable(QStringLiteral("%1 key reads").arg(lecturas)));
}

// The delete dialog still opens on an empty register, with an empty name. Accepting it gives one
// message and deletes nothing.
void TPruebaRegistro::EliminarConRegistroVacio() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    AlMostrarse([](QWidget* w) {
        auto* d = qobject_cast<TBorrarPaciente*>(w);
        QVERIFY(d);
        QCOMPARE(d->Paciente->text(), QString());
        d->Aceptar->click();
    });
    e.seccion->Accion(TSeccion::Eliminar, 1);
    QCOMPARE(mensajes.textos.size(), 1);
    QCOMPARE(mensajes.textos[0], QStringLiteral("No hay ningún registro para eliminar"));
}

void TPruebaRegistro::ConsultaDeTurnosSigueAlPaciente() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    const int ana = e.Paciente(L("Alba"), L("Ana"));
    const int bea = e.Paciente(L("Bea"), L("Bel"));
    TConexion* c = e.modulo->Conexion();
    // Place 1 is stored as attended and place 2 as absent. A key of 0 leaves place 2 without a
    // patient.
    const auto turno = [c](const char* fecha, const char* hora, int p1, int p2) {
        c->Ejecutar(QStringLiteral("INSERT INTO Turnos (Fecha, Hora, ControlPaciente1, "
                                   "EstadoPaciente1, ControlPaciente2, EstadoPaciente2) VALUES "
                                   "(?, ?, ?, 'Asistio', ?, 'Ausente')"),
                    {QLatin1String(fecha), QLatin1String(hora), p1, p2});
    };
    turno("2024-03-02", "09:00:00", ana, 0);
    // Ana holds place 2 here, so this row shows as "Sobreturno" with the place 2 state, Ausente.
    turno("2024-03-01", "10:30:00", bea, ana);
    turno("2024-03-03", "11:00:00", bea, 0);
    e.IrA(ana);
    const TModeloGrilla* m = e.datos->GrillaConsultaDeTurnos->Modelo();
    // The appointment query stays closed, and the grid empty, until the button is pressed.
    QCOMPARE(m->rowCount(), 0);
    QVERIFY(!e.modulo->Parte<TDatosPacientes>().qTurnos->Active());
    e.datos->ActivarConsultaDeTurnos->click();
    QVERIFY(e.modulo->Parte<TDatosPacientes>().qTurnos->Active());
    QCOMPARE(m->rowCount(), 2);
    // Oldest first; the overbooked place reads as such with its own state.
    const auto fila = [m](int f) {
        QStringList r;
        for (int col = 0; col < 4; ++col)
            r << m->Texto(m->Registro(f), col);
        return r;
    };
    QCOMPARE(fila(0), (QStringList{L("01/03/2024"), L("10:30"), L("Sobreturno"), L("Ausente")}));
    QCOMPARE(fila(1), (QStringList{L("02/03/2024"), L("09:00"), L("Turno"), L("Asistio")}));
    // With the query open it follows the patient. Bea has two bookings, on 1 and 3 March.
    e.IrA(bea);
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(fila(1), (QStringList{L("03/03/2024"), L("11:00"), L("Turno"), L("Asistio")}));
    // A second click closes the query. The grid then stays empty, even after moving to another
    // patient.
    e.datos->ActivarConsultaDeTurnos->click();
    QVERIFY(!e.modulo->Parte<TDatosPacientes>().qTurnos->Active());
    QCOMPARE(m->rowCount(), 0);
    e.IrA(ana);
    QCOMPARE(m->rowCount(), 0);
    QVERIFY(mensajes.textos.isEmpty());
}

// While another station edits Alba, Modificar here shows the in-use message. The card stays
// disabled and the table stays in browse state.
void TPruebaRegistro::ModificarPacienteAjeno() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    const int ana = e.Paciente(L("Alba"), L("Ana"));
    TEstacionPacientes otra(oficina.Base());
    otra.IrA(ana);
    otra.seccion->Accion(TSeccion::Modificar, 1);
    QCOMPARE(otra.modulo->Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Edicion);
    e.IrA(ana);
    e.seccion->Accion(TSeccion::Modificar, 1);
    QCOMPARE(mensajes.textos,
             QStringList{L("El registro del paciente esta siendo usado por otro usuario")});
    QVERIFY(!e.datos->PaginaPaciente->isEnabled());
    QVERIFY(!e.datos->PaginaDatosGenerales->isEnabled());
    QCOMPARE(e.modulo->Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Navegacion);
    // Once the other station is done, the same action works.
    otra.modulo->Parte<TDatosDelRegistro>().tPacientes->Cancel();
    mensajes.Olvidar();
    e.seccion->Accion(TSeccion::Modificar, 1);
    QVERIFY(mensajes.textos.isEmpty());
    QVERIFY(e.datos->PaginaPaciente->isEnabled());
}

// Typing in a memo box while another station edits the same patient shows one in-use message. The
// key is dropped and the table stays in browse state.
void TPruebaRegistro::MemoDePacienteAjeno() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    const int ana = e.Paciente(L("Alba"), L("Ana"));
    TEstacionPacientes otra(oficina.Base());
    otra.IrA(ana);
    otra.modulo->Parte<TDatosDelRegistro>().tPacientes->Edit();
    e.IrA(ana);
    e.MostrarPanel(e.datos);
    e.datos->PaginasPacientes->setCurrentWidget(e.datos->PaginaContraindicaciones);
    e.datos->dbContraindicaciones->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(e.datos->dbContraindicaciones, QStringLiteral("x"));
    QCOMPARE(mensajes.textos.size(), 1);
    QVERIFY(mensajes.textos[0].contains(QStringLiteral("otro usuario")));
    QCOMPARE(e.datos->dbContraindicaciones->toPlainText(), QString());
    QCOMPARE(e.modulo->Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Navegacion);
    // The other station's edit is cancelled so the test ends with no record held.
    otra.modulo->Parte<TDatosDelRegistro>().tPacientes->Cancel();
}

// QTEST_MAIN creates the application object and runs every slot. The .moc include that follows is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TPruebaRegistro)
#include "tst_RegistroDePacientes.moc"
