// The data module: creation and release steps, the schema's formulas and
// defaults, and control numbers drawn by several stations at once.
#include "Alias.h"
#include "Conexion.h"
#include "DatosCaja.h"
#include "DatosDelRegistro.h"
#include "DatosDirectorios.h"
#include "DatosDomicilios.h"
#include "DatosPacientes.h"
#include "DatosTurnos.h"
#include "ErrorDeDatos.h"
#include "Literal.h"
#include "Mensajes.h"
#include "MensajesVistos.h"
#include "Modulo.h"
#include "NumeroDeControl.h"
#include "OficinaDePrueba.h"
#include "Operador.h"
#include "PlanDeConsulta.h"

#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QtTest>

namespace {
// The data layer's operator as a test sees it: what it was asked and told,
// answering the questions as set. No message box stands behind it.
struct TGrabador : TOperador {
    // dicho holds every text said or asked, and detalles the matching detail, with an empty one
    // for questions, so both lists stay the same length and share indexes.
    QStringList dicho, detalles;
    bool respuesta = false;
    // Registers itself as the data layer's operator and clears it on destruction, so it must be
    // declared before any TModulo that may speak to it, as the tests do.
    TGrabador() { FijarOperador(this); }
    ~TGrabador() override { FijarOperador(nullptr); }
    using TOperador::Informar;
    void Informar(const QString& texto, const QString& detalle) override {
        dicho << texto;
        detalles << detalle;
    }
    bool Preguntar(const QString& texto) override {
        dicho << texto;
        detalles << QString();
        return respuesta;
    }
    // Retry-or-quit questions are recorded like any other question and get the same respuesta.
    bool ReintentarOSalir(const QString& texto) override { return Preguntar(texto); }
    void MensajeSimple(const QString& texto) override { Informar(texto, QString()); }
};
} // namespace

class TPruebaModulo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Set once before any test; NumerosDeControl expects this same text as the title of the
    // message it sees.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Sarvendos")); }
    void CreacionAbreTodoEnOrden();
    void OperadorOyePreguntaYError_data();
    void OperadorOyePreguntaYError();
    void PasoQueFallaDetieneLosSiguientes();
    void LiberacionGrabaLoQueQuedoEnEdicion();
    void LiberacionGrabaCadaTablaPorSuCuenta();
    void HistorialDeTurnosDelPacientePorIndices();
    void CamposCalculados_data();
    void CamposCalculados();
    void ValoresDeRegistrosNuevos();
    void NumerosDeControl();
    void NumerosDesdeCuatroProcesos();
};

void TPruebaModulo::CreacionAbreTodoEnOrden() {
    TOficinaDePrueba oficina;
    TMensajesVistos vistos;
    // Building the module with no message seen means no creation step reported a failure.
    TModulo m;
    QVERIFY2(vistos.textos.isEmpty(), qPrintable(vistos.textos.join(QLatin1Char('\n'))));
    QVERIFY(QDir(oficina.Maquina() + QStringLiteral("/Temp/Zorv")).exists());
    QCOMPARE(m.CarpetaBase(), oficina.Programa());
    QCOMPARE(m.CarpetaDeControlDeRed(), oficina.Programa());
    for (TTable* t :
         {m.Parte<TDatosTurnos>().tTurnos, m.Parte<TDatosTurnos>().tNotas,
          m.Parte<TDatosDelRegistro>().tPacientes, m.Parte<TDatosDelRegistro>().tObrasSociales,
          m.Parte<TDatosDomicilios>().tDirecciones, m.tProfesional,
          m.Parte<TDatosDomicilios>().tComunicar, m.Parte<TDatosPacientes>().tHC,
          m.Parte<TDatosPacientes>().tImagenes, m.Parte<TDatosCaja>().tCaja,
          m.Parte<TDatosCaja>().tCierreDeCaja, m.Parte<TDatosDirectorios>().tLaboratorios,
          m.Parte<TDatosDirectorios>().tProveedores, m.Parte<TDatosDirectorios>().tTarjetas})
        QVERIFY2(t->Active(), qPrintable(t->objectName()));
    // The control table and the patient's appointment query stay closed after creation; the tests
    // open qTurnos themselves, and NumeroDeControl leaves tControl closed after each draw.
    QVERIFY(!m.tControl->Active());
    QVERIFY(!m.Parte<TDatosPacientes>().qTurnos->Active());
    QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->IndexFieldNames(),
             QStringLiteral("Apellido;Nombre"));
    QCOMPARE(m.Parte<TDatosPacientes>().tImagenes->MasterSource(),
             m.Parte<TDatosDelRegistro>().dPacientes);
    // Under SQLite the database file must exist after creation; under PostgreSQL there is no local
    // file to check.
    if (!TOficinaDePrueba::EnPostgres()) QVERIFY(QFile::exists(oficina.Base()));
}

// The register's save question and a store error reach the person through
// the operator the data layer was given, with no window of its own: the
// answer decides whether the change is written, and the engine's words
// travel as the detail.
void TPruebaModulo::OperadorOyePreguntaYError_data() {
    QTest::addColumn<bool>("guardar");
    QTest::newRow("guardar") << true;
    QTest::newRow("no guardar") << false;
}

void TPruebaModulo::OperadorOyePreguntaYError() {
    QFETCH(bool, guardar);
    TOficinaDePrueba oficina;
    TGrabador operador;
    // This answer decides the save question below: true writes the edited name, false keeps the
    // stored one.
    operador.respuesta = guardar;
    {
        TModulo m;
        TTable* p = m.Parte<TDatosDelRegistro>().tPacientes;
        p->AppendRecord({1, L("Alba"), L("Ana")});
        p->AppendRecord({2, L("Borges"), L("Beto")});
        p->First();
        p->Edit();
        p->FieldByName(QStringLiteral("Nombre"))->SetAsString(L("Anabel"));
        // Moving to the next record, not Post, is what raises the save question about the edited
        // patient.
        p->Next();
        QCOMPARE(operador.dicho,
                 QStringList{L("La ficha del paciente ha sido modificada, ¿desea guardar los "
                               "cambios?")});
        // Either answer leaves the table browsing; the stored name read next tells which answer
        // was applied.
        QCOMPARE(p->State(), TEstado::Navegacion);
        QSqlQuery& q = m.Conexion()->Ejecutar(
            QStringLiteral("SELECT Nombre FROM Pacientes WHERE Control = 1"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), guardar ? L("Anabel") : L("Ana"));
        // Releases the query's result set before the test goes on using the same connection.
        q.finish();

        // A laboratory in edit whose row another station deleted: its post
        // at closing fails, and the store's error is told, not thrown.
        TTable* l = m.Parte<TDatosDirectorios>().tLaboratorios;
        l->Append();
        l->Post();
        l->Edit();
        // The second field, taken by index, is changed so the record is left in edit with a
        // pending change.
        l->Fields()[1]->SetAsString(QStringLiteral("cambiado"));
        // The row is deleted behind the table, so the post of the pending edit fails when the
        // module closes at the end of the block.
        m.Conexion()->Ejecutar(QStringLiteral("DELETE FROM Laboratorios"));
        // Cleared here so that the lists hold only what the closing of the module says.
        operador.dicho.clear();
        operador.detalles.clear();
    }
    // Exactly one message comes from the closing: the failed post is reported through the operator
    // instead of being thrown out of the destructor.
    QCOMPARE(operador.dicho.size(), 1);
    QVERIFY2(operador.dicho[0].contains(QStringLiteral("eliminado")),
             qPrintable(operador.dicho[0]));
}

void TPruebaModulo::PasoQueFallaDetieneLosSiguientes() {
    TOficinaDePrueba oficina;
    if (TOficinaDePrueba::EnPostgres()) {
        // A service no station defined: the connection step fails.
        QFile alias(oficina.Maquina() + QStringLiteral("/Alias.Ini"));
        QVERIFY(alias.open(QIODevice::WriteOnly));
        // An Alias.Ini that points the engine at an undefined service, so opening the connection
        // fails.
        alias.write("[Sarvendo]\r\nMotor=PostgreSQL\r\nServicio=no_definido\r\n");
    } else {
        QFile f(oficina.Base());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 2048 bytes of 'q' at the database path make a file that is not a database, so opening it
        // fails.
        f.write(QByteArray(2048, 'q'));
        f.close();
    }
    TMensajesVistos vistos;
    TModulo m;
    // A single message shows the failing step stopped the rest; later steps would otherwise add
    // messages of their own.
    QCOMPARE(vistos.textos.size(), 1);
    QCOMPARE(vistos.titulos[0], Mensajes::Titulo);
    // The engine's own words are the box's detail, never its text.
    const QString motor =
        TOficinaDePrueba::EnPostgres() ? L("\"no_definido\" not found") : L("not a database");
    QVERIFY2(!vistos.textos[0].contains(motor), qPrintable(vistos.textos[0]));
    QVERIFY2(vistos.detalles[0].contains(motor), qPrintable(vistos.detalles[0]));
    // Tables opened after the failing step stay closed.
    QVERIFY(!m.Parte<TDatosTurnos>().tTurnos->Active());
    QVERIFY(!m.Parte<TDatosDirectorios>().tTarjetas->Active());
    // Nothing breaks later: a closed table reports a store error.
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, m.Parte<TDatosDelRegistro>().tPacientes->First());
}

void TPruebaModulo::LiberacionGrabaLoQueQuedoEnEdicion() {
    TOficinaDePrueba oficina;
    TMensajesVistos vistos;
    {
        TModulo m;
        // A patient is posted first and then left in edit with a changed name, so the release has
        // a real edit to save.
        m.Parte<TDatosDelRegistro>().tPacientes->Append();
        m.Parte<TDatosDelRegistro>()
            .tPacientes->FieldByName(QStringLiteral("Apellido"))
            ->SetAsString(QStringLiteral("Grabado"));
        m.Parte<TDatosDelRegistro>().tPacientes->Post();
        m.Parte<TDatosDelRegistro>().tPacientes->Edit();
        m.Parte<TDatosDelRegistro>()
            .tPacientes->FieldByName(QStringLiteral("Nombre"))
            ->SetAsString(QStringLiteral("en edición"));
        m.Parte<TDatosDirectorios>()
            .tLaboratorios->Append(); // a record still being inserted is not written
        m.Parte<TDatosDirectorios>()
            .tLaboratorios->FieldByName(QStringLiteral("Laboratorio"))
            ->SetAsString(QStringLiteral("nunca"));
    }
    // A second module on the same database shows what the first one wrote on release.
    TModulo m;
    QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->RecordCount(), 1);
    QCOMPARE(
        m.Parte<TDatosDelRegistro>().tPacientes->FieldByName(QStringLiteral("Nombre"))->AsString(),
        L("en edición"));
    // The laboratory left in insert mode was dropped, so its table is still empty.
    QCOMPARE(m.Parte<TDatosDirectorios>().tLaboratorios->RecordCount(), 0);
    // And its lock went with it.
    m.Parte<TDatosDelRegistro>().tPacientes->Edit();
    QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Edicion);
    m.Parte<TDatosDelRegistro>().tPacientes->Cancel();
}

// A user's patient and day note survive two other tables whose posts fail
// at the end (their records went from under the edit): every failure is
// shown, and each table is posted on its own.
void TPruebaModulo::LiberacionGrabaCadaTablaPorSuCuenta() {
    TOficinaDePrueba oficina;
    TMensajesVistos vistos;
    {
        TModulo m;
        // Each of the two directory tables gets one posted record that is then put into edit with
        // a change.
        for (TTable* t :
             {m.Parte<TDatosDirectorios>().tTarjetas, m.Parte<TDatosDirectorios>().tLaboratorios}) {
            t->Append();
            t->Post();
            t->Edit();
            t->Fields()[1]->SetAsString(QStringLiteral("cambiado"));
        }
        m.Parte<TDatosDelRegistro>().tPacientes->Append();
        m.Parte<TDatosDelRegistro>().tPacientes->Post();
        m.Parte<TDatosDelRegistro>().tPacientes->Edit();
        m.Parte<TDatosDelRegistro>()
            .tPacientes->FieldByName(QStringLiteral("Apellido"))
            ->SetAsString(QStringLiteral("Tarde"));
        // A note with empty text for a date is appended, then edited, so it is also pending at
        // release.
        m.Parte<TDatosTurnos>().tNotas->AppendRecord({QDate(2024, 5, 6), QString()});
        m.Parte<TDatosTurnos>().tNotas->Edit();
        m.Parte<TDatosTurnos>()
            .tNotas->FieldByName(QStringLiteral("Notas"))
            ->SetAsString(L("Llamar al laboratorio"));
        // The card issuer and the laboratory go from under their edits:
        // their posts, the first step, fail.
        m.Conexion()->Ejecutar(QStringLiteral("DELETE FROM Tarjetas"));
        m.Conexion()->Ejecutar(QStringLiteral("DELETE FROM Laboratorios"));
    }
    // Two messages, one per failed table: the first failed post did not stop the second table's
    // post.
    QCOMPARE(vistos.textos.size(), 2);
    for (const QString& t : vistos.textos)
        QVERIFY2(t.contains(QStringLiteral("eliminado")), qPrintable(t));
    // The later steps ran: the patient's change and the note were written,
    // and their locks went with them.
    TModulo m;
    QCOMPARE(m.Parte<TDatosDelRegistro>()
                 .tPacientes->FieldByName(QStringLiteral("Apellido"))
                 ->AsString(),
             QStringLiteral("Tarde"));
    QCOMPARE(m.Parte<TDatosTurnos>().tNotas->FieldByName(QStringLiteral("Notas"))->AsString(),
             L("Llamar al laboratorio"));
    // Edit followed by Cancel on each table checks that it can be edited again after the release
    // and leaves the data as it is.
    m.Parte<TDatosDelRegistro>().tPacientes->Edit();
    m.Parte<TDatosDelRegistro>().tPacientes->Cancel();
    m.Parte<TDatosTurnos>().tNotas->Edit();
    m.Parte<TDatosTurnos>().tNotas->Cancel();
}

void TPruebaModulo::CamposCalculados_data() {
    QTest::addColumn<QStringList>("partes"); // Calle, Nro, Piso, Dpto, CP, Localidad
    QTest::addColumn<QString>("texto");
    // Each part brings its own leading connector: " nro. ", " Piso …º", " Dpto. ", ", ". Blank
    // parts are dropped and the street is trimmed, so " Mitre " with everything else blank gives
    // "Mitre", and a floor of 2 alone gives " Piso 2º" with its leading blank.
    QTest::newRow("completa") << QStringList{L("Av. Corrientes"), L("1234"),        L("5"), L("B"),
                                             L("1043"),           L("Buenos Aires")}
                              << L("Av. Corrientes nro. 1234 Piso 5º Dpto. B, 1043, Buenos Aires");
    QTest::newRow("solo calle") << QStringList{L(" Mitre "), L(""), L(" "), L(""), L(""), L("")}
                                << L("Mitre");
    QTest::newRow("solo piso") << QStringList{L(""), L(""), L("2"), L(""), L(""), L("")}
                               << L(" Piso 2º");
    QTest::newRow("sin calle") << QStringList{L(""), L("10"), L(""), L(""), L(""), L("Tandil")}
                               << L(" nro. 10, Tandil");
}

void TPruebaModulo::CamposCalculados() {
    QFETCH(QStringList, partes);
    QFETCH(QString, texto);
    TOficinaDePrueba oficina;
    TModulo m;
    // Control 1, surname, and an empty first name.
    m.Parte<TDatosDelRegistro>().tPacientes->AppendRecord({1, L("Perez"), QString()});
    // Address 7 of patient 1: type, the six parts in the order of the data columns, then province
    // and country.
    m.Parte<TDatosDomicilios>().tDirecciones->AppendRecord(
        {7, 1, L("Particular"), partes[0], partes[1], partes[2], partes[3], partes[4], partes[5],
         L("Bs. As."), L("Argentina")});
    // Detached from the patient master so that First reaches this address whatever patient is
    // current.
    m.Parte<TDatosDomicilios>().tDirecciones->SetMasterSource(nullptr);
    m.Parte<TDatosDomicilios>().tDirecciones->First();
    QCOMPARE(m.Parte<TDatosDomicilios>()
                 .tDirecciones->FieldByName(QStringLiteral("Direccion"))
                 ->AsString(),
             texto);
    // The patient's display name keeps the comma and blank when a part is empty.
    m.Parte<TDatosDelRegistro>().tPacientes->First();
    // The empty first name still leaves "Perez, " with its comma and blank.
    QCOMPARE(m.Parte<TDatosDelRegistro>()
                 .tPacientes->FieldByName(QStringLiteral("Paciente"))
                 ->AsString(),
             L("Perez, "));
}

void TPruebaModulo::ValoresDeRegistrosNuevos() {
    TOficinaDePrueba oficina;
    TModulo m;
    // Cash amounts: income and expense columns.
    m.Parte<TDatosCaja>().tCaja->AppendRecord({1, QDate(2024, 1, 2), L("a"), L("b"), 0.0});
    m.Parte<TDatosCaja>().tCaja->AppendRecord({2, QDate(2024, 1, 2), L("a"), L("b"), -1234.5});
    m.Parte<TDatosCaja>().tCaja->First();
    // An amount of 0.0 shows as income "0,00" with the expense blank; -1234.5 shows as expense
    // "1.234,50" with the income blank, using a comma for decimals and a dot for thousands.
    QCOMPARE(m.Parte<TDatosCaja>().tCaja->FieldByName(QStringLiteral("Entradas"))->AsString(),
             L("0,00"));
    QCOMPARE(m.Parte<TDatosCaja>().tCaja->FieldByName(QStringLiteral("Salidas"))->AsString(),
             QString());
    m.Parte<TDatosCaja>().tCaja->Next();
    QCOMPARE(m.Parte<TDatosCaja>().tCaja->FieldByName(QStringLiteral("Entradas"))->AsString(),
             QString());
    QCOMPARE(m.Parte<TDatosCaja>().tCaja->FieldByName(QStringLiteral("Salidas"))->AsString(),
             L("1.234,50"));
    // New patient defaults, and consecutive control numbers across tables.
    m.Parte<TDatosDelRegistro>().tPacientes->Append();
    const int primero = m.Parte<TDatosDelRegistro>()
                            .tPacientes->FieldByName(QStringLiteral("Control"))
                            ->AsInteger();
    QCOMPARE(m.Parte<TDatosDelRegistro>()
                 .tPacientes->FieldByName(QStringLiteral("ObraSocial"))
                 ->AsInteger(),
             -1);
    QCOMPARE(m.Parte<TDatosDelRegistro>()
                 .tPacientes->FieldByName(QStringLiteral("FechaDeAlta"))
                 ->AsDate(),
             QDate::currentDate());
    QCOMPARE(m.Parte<TDatosDelRegistro>()
                 .tPacientes->FieldByName(QStringLiteral("FechaDeNacimiento"))
                 ->AsDate(),
             QDate::currentDate());
    QVERIFY(!m.Parte<TDatosDelRegistro>()
                 .tPacientes->FieldByName(QStringLiteral("Direccion"))
                 ->IsNull());
    m.Parte<TDatosDelRegistro>().tPacientes->Post();
    m.Parte<TDatosDelRegistro>().tPacientes->Append();
    m.Parte<TDatosDelRegistro>().tPacientes->Post();
    m.Parte<TDatosDirectorios>().tLaboratorios->Append();
    m.Parte<TDatosDirectorios>().tLaboratorios->Post();
    m.Parte<TDatosCaja>().tCaja->Append();
    // Control numbers are drawn from one counter shared by tables: first patient primero, second
    // patient primero + 1, the laboratory primero + 2; the cash record is then cancelled.
    QCOMPARE(m.Parte<TDatosDirectorios>()
                 .tLaboratorios->FieldByName(QStringLiteral("Control"))
                 ->AsInteger(),
             primero + 2);
    m.Parte<TDatosCaja>().tCaja->Cancel();
    // The insurer lookup and the appointment-history query.
    m.Parte<TDatosDelRegistro>().tObrasSociales->AppendRecord({500, L("OSDE")});
    m.Parte<TDatosDelRegistro>().tPacientes->First();
    m.Parte<TDatosDelRegistro>().tPacientes->Edit();
    m.Parte<TDatosDelRegistro>()
        .tPacientes->FieldByName(QStringLiteral("ObraSocial"))
        ->SetAsInteger(500);
    m.Parte<TDatosDelRegistro>().tPacientes->Post();
    QCOMPARE(m.Parte<TDatosDelRegistro>()
                 .tPacientes->FieldByName(QStringLiteral("nObraSocial"))
                 ->AsString(),
             L("OSDE"));
    const int control = m.Parte<TDatosDelRegistro>()
                            .tPacientes->FieldByName(QStringLiteral("Control"))
                            ->AsInteger();
    // The first slot names the patient in the first place (third value) and the second in the
    // second place (seventh value); qTurnos labels them "Turno" and "Sobreturno" after that place.
    m.Parte<TDatosTurnos>().tTurnos->AppendRecord(
        {QDate(2024, 3, 1), QTime(10, 0), control, L("X"), QString(), L("Atendido"), 0});
    m.Parte<TDatosTurnos>().tTurnos->AppendRecord({QDate(2024, 3, 2), QTime(9, 30), 0, L("Y"),
                                                   QString(), QString(), control, L("X"), QString(),
                                                   L("Reservado")});
    m.Parte<TDatosPacientes>().qTurnos->Open();
    QCOMPARE(m.Parte<TDatosPacientes>().qTurnos->RecordCount(), 2);
    QCOMPARE(m.Parte<TDatosPacientes>().qTurnos->FieldByName(QStringLiteral("Turno"))->AsString(),
             L("Turno"));
    QCOMPARE(m.Parte<TDatosPacientes>().qTurnos->FieldByName(QStringLiteral("Estado"))->AsString(),
             L("Atendido"));
    m.Parte<TDatosPacientes>().qTurnos->Next();
    QCOMPARE(m.Parte<TDatosPacientes>().qTurnos->FieldByName(QStringLiteral("Turno"))->AsString(),
             L("Sobreturno"));
    QCOMPARE(m.Parte<TDatosPacientes>().qTurnos->FieldByName(QStringLiteral("Estado"))->AsString(),
             L("Reservado"));
    // Hora displays as hh:mm, and the table's fHora gives the same format for 10:00.
    QCOMPARE(m.Parte<TDatosPacientes>().qTurnos->FieldByName(QStringLiteral("Hora"))->DisplayText(),
             L("09:30"));
    m.Parte<TDatosTurnos>().tTurnos->First();
    QCOMPARE(m.Parte<TDatosTurnos>().tTurnos->FieldByName(QStringLiteral("fHora"))->AsString(),
             L("10:00"));
}

void TPruebaModulo::NumerosDeControl() {
    TOficinaDePrueba oficina;
    TMensajesVistos vistos;
    TModulo m;
    // Kinds 1 and 2 give the stored counter plus one (41 to 42, 7 to 8); kind 3, which this UPDATE
    // does not touch, gives 1, and kind 4 gives -1.
    m.Conexion()->Ejecutar(QStringLiteral("UPDATE Control SET Control = 41, ControlComunicar = 7"));
    QCOMPARE(NumeroDeControl(*m.tControl, 1), 42);
    QCOMPARE(NumeroDeControl(*m.tControl, 2), 8);
    QCOMPARE(NumeroDeControl(*m.tControl, 3), 1);
    QCOMPARE(NumeroDeControl(*m.tControl, 4), -1);
    QVERIFY(!m.tControl->Active());
    QVERIFY(vistos.textos.isEmpty());
    // One below the limit: the store raises its error and shows nothing; the
    // data module tells the operator "Game Over"; the counter stays.
    m.Conexion()->Ejecutar(QStringLiteral("UPDATE Control SET Control = ?"), {LimiteDeControl - 2});
    QCOMPARE(NumeroDeControl(*m.tControl, 1), LimiteDeControl - 1);
    QVERIFY_THROWS_EXCEPTION(ENumerosAgotados, NumeroDeControl(*m.tControl, 1));
    QVERIFY(vistos.textos.isEmpty());
    // Through the module the same exhausted draw also shows "Game Over" to the operator before
    // throwing.
    QVERIFY_THROWS_EXCEPTION(ENumerosAgotados, m.SacarNumeroDeControl(1));
    QCOMPARE(vistos.textos, QStringList{QStringLiteral("Game Over")});
    QCOMPARE(vistos.titulos, QStringList{QStringLiteral("Sarvendos")});
    // The same exhausted draw also matches EErrorDeDatos.
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, NumeroDeControl(*m.tControl, 1));
    QSqlQuery& q = m.Conexion()->Ejecutar(QStringLiteral("SELECT Control FROM Control"));
    QVERIFY(q.next());
    // The failed draws left the counter at limit minus 1.
    QCOMPARE(q.value(0).toInt(), LimiteDeControl - 1);
    q.finish();
    // Another station holding the database does not freeze this one: the
    // draw gives up after the store's wait with a clear message.
    m.Conexion()->Ejecutar(QStringLiteral("UPDATE Control SET Control = 1"));
    // The held-lock case is checked only with SQLite, where a second connection to the same file
    // can hold the write lock.
    if (m.Conexion()->Base().driverName() == QStringLiteral("QSQLITE")) {
        TAlias a;
        a.archivo = oficina.Base();
        auto otra = TConexion::Abrir(a);
        QSqlQuery retiene(otra->Base());
        // BEGIN IMMEDIATE on the second connection takes the write lock, so the draw cannot update
        // its counter.
        QVERIFY(retiene.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QElapsedTimer reloj;
        reloj.start();
        try {
            NumeroDeControl(*m.tControl, 1);
            QFAIL("a number was drawn while another station held the database");
        } catch (const EErrorDeDatos& e) {
            QVERIFY(
                e.Mensaje().startsWith(QStringLiteral("No se pudo obtener un número de control")));
        }
        // The draw gives up in under 15 seconds with the "No se pudo obtener" message instead of
        // waiting without end.
        QVERIFY(reloj.elapsed() < 15000);
        retiene.exec(QStringLiteral("ROLLBACK"));
        // Once the lock is released, drawing works again: the counter set to 1 gives 2.
        QCOMPARE(NumeroDeControl(*m.tControl, 1), 2);
        // Both branches leave the counter at limit minus 1, so the patient Append below cannot get
        // a number.
        m.Conexion()->Ejecutar(QStringLiteral("UPDATE Control SET Control = ?"),
                               {LimiteDeControl - 1});
    } else {
        m.Conexion()->Ejecutar(QStringLiteral("UPDATE Control SET Control = ?"),
                               {LimiteDeControl - 1});
    }
    // A new patient cannot be made then, and nothing half-made remains.
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, m.Parte<TDatosDelRegistro>().tPacientes->Append());
    // The failed Append leaves the table browsing, with no half-made record.
    QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Navegacion);
}

void TPruebaModulo::NumerosDesdeCuatroProcesos() {
    TOficinaDePrueba oficina;
    { TModulo m; }
    constexpr int Procesos = 4, Cada = 150;
    std::vector<std::unique_ptr<QProcess>> estaciones;
    for (int i = 0; i < Procesos; ++i) {
        estaciones.push_back(std::make_unique<QProcess>());
        // Each helper gets "numeros", the office's destination and a count, and prints the numbers
        // it drew one per line.
        estaciones.back()->start(
            QStringLiteral(AYUDANTE),
            {QStringLiteral("numeros"), oficina.Destino(), QString::number(Cada)});
    }
    QList<int> todos;
    for (auto& p : estaciones) {
        // Each helper has 60 seconds to finish and must exit with code 0.
        QVERIFY(p->waitForFinished(60000));
        QCOMPARE(p->exitCode(), 0);
        for (const QByteArray& l : p->readAllStandardOutput().split('\n'))
            if (!l.trimmed().isEmpty()) todos << l.trimmed().toInt();
    }
    QCOMPARE(todos.size(), Procesos * Cada);
    std::sort(todos.begin(), todos.end());
    // Distinct and without gaps: 1 .. 600.
    for (int i = 0; i < todos.size(); ++i)
        QCOMPARE(todos[i], i + 1);
}

// A patient's appointment history: every slot that names the patient in
// either place, once, by date and time, read through both indexes even
// with statistics that say most slots are free and overbooking is rare
// (under them an OR, or a union ordered as a whole, walks the whole book).
void TPruebaModulo::HistorialDeTurnosDelPacientePorIndices() {
    TOficinaDePrueba oficina;
    TMensajesVistos vistos;
    TModulo m;
    TConexion& c = *m.Conexion();
    // Slot i falls on 2024-01-01 plus i / 48 days at i % 48 half hours: slot 50 is 2024-01-02
    // 01:00, slot 100 is 2024-01-03 02:00, slot 2000 is 2024-02-11 (41 days on).
    const auto slot = [&](int i, int p1, int p2) {
        c.Ejecutar(QStringLiteral("INSERT INTO Turnos (Fecha, Hora, ControlPaciente1, Paciente1, "
                                  "ControlPaciente2, Paciente2) VALUES (?, ?, ?, ?, ?, ?)"),
                   {c.ValorParaSql(QDate(2024, 1, 1).addDays(i / 48), TTipoCampo::Fecha),
                    c.ValorParaSql(QTime(0, 0).addSecs(i % 48 * 1800), TTipoCampo::Hora), p1,
                    QString(), p2, QString()})
            .finish();
    };
    c.EnTransaccion([&] {
        for (int i = 0; i < 3000; ++i)
            if (i != 100 && i != 50 && i != 2000) slot(i, i % 3 == 0 ? 10 + i % 700 : 0, 0);
        slot(2000, 7, 0); // booked
        slot(100, 0, 7);  // overbooked
        // Slot 50 names patient 7 in both places and must come out once, as "Turno".
        slot(50, 7, 7);   // both places: shown once
    });
    // ANALYZE gathers statistics from the filler, under which the plan must still use the indexes.
    c.Ejecutar(QStringLiteral("ANALYZE")).finish();
    // Patient 7 becomes the current patient, whose history qTurnos reads.
    m.Parte<TDatosDelRegistro>().tPacientes->AppendRecord({7, QStringLiteral("Paz")});
    QString sql;
    QVariantList valores;
    // While qTurnos opens, only the statement naming ControlPaciente2 is kept with its values; the
    // hook is removed straight after.
    c.AlEjecutar = [&](const QString& s, const QVariantList& v) {
        if (s.contains(QStringLiteral("ControlPaciente2"))) {
            sql = s;
            valores = v;
        }
    };
    m.Parte<TDatosPacientes>().qTurnos->Open();
    c.AlEjecutar = nullptr;
    QStringList vistosEnOrden;
    for (m.Parte<TDatosPacientes>().qTurnos->First(); !m.Parte<TDatosPacientes>().qTurnos->Eof();
         m.Parte<TDatosPacientes>().qTurnos->Next())
        vistosEnOrden << m.Parte<TDatosPacientes>()
                                 .qTurnos->FieldByName(QStringLiteral("Fecha"))
                                 ->AsDate()
                                 .toString(Qt::ISODate) +
                             QLatin1Char(' ') +
                             m.Parte<TDatosPacientes>()
                                 .qTurnos->FieldByName(QStringLiteral("Turno"))
                                 ->AsString();
    QCOMPARE(vistosEnOrden, (QStringList{QStringLiteral("2024-01-02 Turno"),
                                         QStringLiteral("2024-01-03 Sobreturno"),
                                         QStringLiteral("2024-02-11 Turno")}));
    // The captured statement's plan must reach Turnos by index; on failure the SQL and the plan
    // are printed.
    const QStringList plan = PlanDeConsulta(c, sql, valores);
    QVERIFY2(PlanPorIndice(plan, QStringLiteral("Turnos")),
             qPrintable(sql + QLatin1Char('\n') + plan.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TPruebaModulo)
#include "tst_Modulo.moc"
