// The trace of clinical changes, on either engine: every insert, change and
// delete of a history entry or a picture's record leaves who, when, where
// and the content before, whatever path wrote it; the trace itself can be
// neither changed nor emptied, not even by the program's own connection; an
// office of the version before gets it on opening.
#include "DatosDelRegistro.h"
#include "DatosPacientes.h"
#include "ErrorDeDatos.h"
#include "EscenaDePacientes.h"
#include "Esquema.h"
#include "LecturaDeReportes.h"
#include "MensajesVistos.h"
#include "OficinaDePrueba.h"
#include "ReporteTrazaClinica.h"
#include "UCambiosDeEntrada.h"
#include "VistaPrevia.h"

#include <QPushButton>

namespace {
// Turns a UTF-8 literal into a QString, so that accented literals such as "Descripción" or "Peña"
// compare correctly with the text read back from the database.
QString L(const char* s) {
    return QString::fromUtf8(s);
}

// One row of an entry's trace as the tests read it. The four texts are kept as the query gives
// them, and Paciente is the patient's control number as an integer.
struct TFilaDeTraza {
    QString Tipo, Usuario, Estacion, Anterior, Nuevo;
    int Paciente = 0;
};

// The trace of one entry, oldest first, as the "Cambios" list reads it.
QVector<TFilaDeTraza> Cambios(TEstacionPacientes& e, const QString& tabla, qint64 clave) {
    // MostrarCambios fills qCambios for the given table and Id, and the loop then copies each row
    // from First to Eof into a plain vector.
    TDatosPacientes& d = e.modulo->Parte<TDatosPacientes>();
    d.MostrarCambios(tabla, clave);
    QVector<TFilaDeTraza> filas;
    for (d.qCambios->First(); !d.qCambios->Eof(); d.qCambios->Next()) {
        // Reads each text column by its name as a string; Paciente is read separately with
        // AsInteger so that it can be compared with the patient's control number.
        auto campo = [&](const char* n) {
            return d.qCambios->FieldByName(QString::fromUtf8(n))->AsString();
        };
        filas.push_back({campo("Tipo"), campo("Usuario"), campo("Estacion"), campo("Anterior"),
                         campo("Nuevo"),
                         d.qCambios->FieldByName(QStringLiteral("Paciente"))->AsInteger()});
    }
    return filas;
}

// Adds an entry to the history or a picture's record to the current
// patient, with `texto` as its text or comment; gives its Id.
qint64 Agregar(TEstacionPacientes& e, bool historia, const QString& texto) {
    TDatosPacientes& d = e.modulo->Parte<TDatosPacientes>();
    // The flag picks the table: tHC for the history, tImagenes for a picture's record; the steps
    // that follow depend on which one was picked.
    TTable* t = historia ? d.tHC : d.tImagenes;
    t->Append();
    if (historia) {
        // A history row is tied to the patient through its Control column, which takes the current
        // patient's control number.
        t->FieldByName(L("Control"))->SetAsInteger(e.Actual("Control").toInt());
        t->FieldByName(L("Fecha"))->SetAsDateTime(QDateTime(QDate(2026, 3, 5), QTime(9, 5)));
        t->FieldByName(L("Texto"))->SetAsString(texto);
    } else {
        // A picture row gets its own number from SacarNumeroDeControl and points to the patient
        // through ControlPaciente instead.
        t->FieldByName(L("Control"))->SetAsInteger(e.modulo->SacarNumeroDeControl(1));
        t->FieldByName(L("ControlPaciente"))->SetAsInteger(e.Actual("Control").toInt());
        t->FieldByName(L("Fecha"))->SetAsDate(QDate(2026, 3, 5));
        t->FieldByName(L("Archivo"))->SetAsString(L("boca.jpg"));
        t->FieldByName(L("Descripcion"))->SetAsString(texto);
    }
    t->Post();
    // After Post the table stays on the new row, so EntradaActual reads that row's Id.
    return TDatosPacientes::EntradaActual(t);
}

// Edits whatever row of the chosen table is current, which is normally the one Agregar just
// posted, and writes Texto for the history or Descripcion for a picture.
void Cambiar(TEstacionPacientes& e, bool historia, const QString& texto) {
    TDatosPacientes& d = e.modulo->Parte<TDatosPacientes>();
    TTable* t = historia ? d.tHC : d.tImagenes;
    t->Edit();
    t->FieldByName(historia ? L("Texto") : L("Descripcion"))->SetAsString(texto);
    t->Post();
}
} // namespace

class TPruebaTrazaClinica : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void AltaCambioYBajaGuardanLoAnterior_data();
    void AltaCambioYBajaGuardanLoAnterior();
    void BorrarPacienteDejaLaBajaDeCadaEntrada();
    void LaTrazaNoSeModificaNiSeBorra_data();
    void LaTrazaNoSeModificaNiSeBorra();
    void OficinaDeLaVersionAnteriorLaRecibe();
    void CambiosDesdeLaHistoriaYTrazaImpresa();
};

// The two history rows differ only in the signed-in user, so the trace's Usuario column is checked
// both empty and filled; the picture row runs without a user.
void TPruebaTrazaClinica::AltaCambioYBajaGuardanLoAnterior_data() {
    QTest::addColumn<bool>("historia");
    QTest::addColumn<QString>("usuario");
    QTest::newRow("historia, sin usuarios") << true << QString();
    QTest::newRow("historia, con usuario") << true << L("Dra. Peña");
    QTest::newRow("imagen, sin usuarios") << false << QString();
}

void TPruebaTrazaClinica::AltaCambioYBajaGuardanLoAnterior() {
    QFETCH(bool, historia);
    QFETCH(QString, usuario);
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    e.modulo->Conexion()->FijarUsuario(usuario);
    e.Paciente(L("Oliva"), L("Olga"));
    const int paciente = e.Actual("Control").toInt();
    const QString tabla = historia ? L("HistoriasClinicas") : L("Imagenes");
    // The trace stores content as labelled fields, so every later check looks for this label
    // followed by the text.
    const QString etiqueta = historia ? L("Texto: ") : L("Descripción: ");

    const qint64 id = Agregar(e, historia, L("Caries en 1.6"));
    QVERIFY(id > 0);
    Cambiar(e, historia, L("Caries en 1.6; obturación"));
    // A post that changes nothing adds nothing to the trace.
    Cambiar(e, historia, L("Caries en 1.6; obturación"));
    TTable* t = historia ? e.modulo->Parte<TDatosPacientes>().tHC
                         : e.modulo->Parte<TDatosPacientes>().tImagenes;
    // Deletes the current row, which is still the entry that was added and changed.
    t->Delete();
    QCOMPARE(e.Contar(tabla, L("Id = ?"), {id}), 0);

    const QVector<TFilaDeTraza> filas = Cambios(e, tabla, id);
    // There are three rows and not four because the second, identical Cambiar changed nothing.
    QCOMPARE(filas.size(), 3);
    QCOMPARE(filas[0].Tipo, L("Alta"));
    QCOMPARE(filas[1].Tipo, L("Modificación"));
    QCOMPARE(filas[2].Tipo, L("Baja"));
    QCOMPARE(filas[0].Anterior, QString());
    QVERIFY2(filas[0].Nuevo.contains(etiqueta + L("Caries en 1.6")), qPrintable(filas[0].Nuevo));
    // The old text can be the last field of Anterior or be followed by other fields on later
    // lines, so either form is accepted.
    QVERIFY2(filas[1].Anterior.endsWith(etiqueta + L("Caries en 1.6")) ||
                 filas[1].Anterior.contains(etiqueta + L("Caries en 1.6\n")),
             qPrintable(filas[1].Anterior));
    QVERIFY(filas[1].Nuevo.contains(etiqueta + L("Caries en 1.6; obturación")));
    // The deleted entry's last content survives it.
    QVERIFY(filas[2].Anterior.contains(etiqueta + L("Caries en 1.6; obturación")));
    QCOMPARE(filas[2].Nuevo, QString());
    // The date written by Agregar shows in year-month-day form within the inserted content.
    QVERIFY2(filas[0].Nuevo.contains(L("Fecha: 2026-03-05")), qPrintable(filas[0].Nuevo));
    for (const TFilaDeTraza& f : filas) {
        QCOMPARE(f.Paciente, paciente);
        QCOMPARE(f.Usuario, usuario);
        // The station is recorded even when no user is signed in.
        QVERIFY(!f.Estacion.isEmpty());
    }
    // The patient's whole trace, for the printed report, holds the same.
    e.modulo->Parte<TDatosPacientes>().LeerTraza();
    TQuery* traza = e.modulo->Parte<TDatosPacientes>().qTraza;
    // LeerTraza fills qTraza with the whole patient's trace; this patient has only the one entry,
    // so it holds the same three rows.
    QCOMPARE(traza->RecordCount(), 3);
    // Any message the code showed during the test would make this fail, and the joined texts are
    // printed when it does.
    QVERIFY2(mensajes.textos.isEmpty(), qPrintable(mensajes.textos.join(L(" | "))));
}

// Deleting the patient must remove the entries and still leave, for each one, its Alta followed by
// a Baja that keeps the content.
void TPruebaTrazaClinica::BorrarPacienteDejaLaBajaDeCadaEntrada() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    e.Paciente(L("Oliva"), L("Olga"));
    const qint64 hc = Agregar(e, true, L("Extracción de 3.8"));
    const qint64 imagen = Agregar(e, false, L("Panorámica"));
    e.modulo->Parte<TDatosPacientes>().EliminarPaciente();
    QCOMPARE(e.Contar(L("HistoriasClinicas"), L("Id = ?"), {hc}), 0);
    for (const auto& [tabla, id, texto] :
         {std::tuple{L("HistoriasClinicas"), hc, L("Texto: Extracción de 3.8")},
          std::tuple{L("Imagenes"), imagen, L("Descripción: Panorámica")}}) {
        const QVector<TFilaDeTraza> filas = Cambios(e, tabla, id);
        QCOMPARE(filas.size(), 2);
        QCOMPARE(filas[1].Tipo, L("Baja"));
        QVERIFY2(filas[1].Anterior.contains(texto), qPrintable(filas[1].Anterior));
    }
}

void TPruebaTrazaClinica::LaTrazaNoSeModificaNiSeBorra_data() {
    QTest::addColumn<QString>("sql");
    QTest::newRow("UPDATE") << L("UPDATE TrazaClinica SET Anterior = 'nada'");
    QTest::newRow("DELETE") << L("DELETE FROM TrazaClinica");
    // Only PostgreSQL gets a TRUNCATE row, because SQLite has no TRUNCATE statement.
    if (TOficinaDePrueba::EnPostgres()) QTest::newRow("TRUNCATE") << L("TRUNCATE TrazaClinica");
}

void TPruebaTrazaClinica::LaTrazaNoSeModificaNiSeBorra() {
    QFETCH(QString, sql);
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    e.Paciente(L("Oliva"), L("Olga"));
    const qint64 id = Agregar(e, true, L("Control anual"));
    Cambiar(e, true, L("Control anual, sin novedades"));
    bool rechazado = false;
    try {
        // The statement runs on the program's own connection, which is expected to be refused;
        // finish releases the query if it does run.
        e.modulo->Conexion()->Ejecutar(sql).finish();
    } catch (const EErrorDeDatos& err) {
        rechazado = true;
        // The refusal text is accepted from either the error's main text or its detail.
        QVERIFY2(QString::fromUtf8(err.what()).contains(L("no se puede modificar ni borrar")) ||
                     err.Detalle().contains(L("no se puede modificar ni borrar")),
                 err.what());
    }
    // If the statement is not refused, the test fails here.
    QVERIFY(rechazado);
    const QVector<TFilaDeTraza> filas = Cambios(e, L("HistoriasClinicas"), id);
    // The trace is untouched: still two rows, and Anterior has not been overwritten with 'nada'.
    QCOMPARE(filas.size(), 2);
    QVERIFY(filas[1].Anterior.contains(L("Texto: Control anual")));
}

// An office of the version before: its entries are kept, and from the first
// change on the trace follows them.
void TPruebaTrazaClinica::OficinaDeLaVersionAnteriorLaRecibe() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    qint64 id = 0;
    {
        TEstacionPacientes e;
        e.Paciente(L("Oliva"), L("Olga"));
        id = Agregar(e, true, L("Primera consulta"));
        TConexion& c = *e.modulo->Conexion();
        if (TOficinaDePrueba::EnPostgres()) {
            // On PostgreSQL each traced table has one trigger to drop.
            c.Ejecutar(L("DROP TRIGGER HistoriasClinicas_traza ON HistoriasClinicas"));
            c.Ejecutar(L("DROP TRIGGER Imagenes_traza ON Imagenes"));
        }
        // SQLite drops a table's triggers with it; the traced tables' own
        // go by name.
        else
            for (const char* n : {"HistoriasClinicas_traza_i", "HistoriasClinicas_traza_u",
                                  "HistoriasClinicas_traza_d", "Imagenes_traza_i",
                                  "Imagenes_traza_u", "Imagenes_traza_d"})
                c.Ejecutar(L("DROP TRIGGER ") + L(n));
        // The table is dropped only after its triggers are gone.
        c.Ejecutar(L("DROP TABLE TrazaClinica"));
        // The trace's row in Cantidades goes too, so the office keeps nothing of the trace.
        c.Ejecutar(L("DELETE FROM Cantidades WHERE Tabla = 'TrazaClinica'")).finish();
        // The trace came with version 8: an office of the version before
        // it, whatever versions came later.
        c.Ejecutar(L("UPDATE Esquema SET Version = 7")).finish();
    }
    // Opening the office runs the upgrade from version 7, which must bring Version up to
    // Esquema::Version.
    TEstacionPacientes e;
    QCOMPARE(e.Valor(L("SELECT Version FROM Esquema"), {}).toInt(), Esquema::Version);
    QCOMPARE(e.Valor(L("SELECT Texto FROM HistoriasClinicas WHERE Id = ?"), {id}).toString(),
             L("Primera consulta"));
    // The upgrade gives back an empty trace: entries that already existed get no Alta rows.
    QCOMPARE(Esquema::Filas(*e.modulo->Conexion(), L("TrazaClinica")), 0);
    // There is a single patient, so moving to it makes its only history row current for Cambiar.
    e.IrA(e.Valor(L("SELECT Control FROM Pacientes"), {}).toInt());
    Cambiar(e, true, L("Primera consulta; radiografía"));
    const QVector<TFilaDeTraza> filas = Cambios(e, L("HistoriasClinicas"), id);
    // Only the Modificación appears, because the entry was written before the trace existed.
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas[0].Tipo, L("Modificación"));
    QVERIFY(filas[0].Anterior.contains(L("Texto: Primera consulta")));
    QCOMPARE(Esquema::Filas(*e.modulo->Conexion(), L("TrazaClinica")), 1);
}

// Through the real widgets: "Cambios..." of the history shows the selected
// entry's trace, read-only; the printed trace holds every change with its
// content before.
void TPruebaTrazaClinica::CambiosDesdeLaHistoriaYTrazaImpresa() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    // The history panel is shown first, so its "Cambios..." button is live.
    e.MostrarPanel(e.historia);
    // No entry yet: the button says so.
    e.Paciente(L("Oliva"), L("Olga"));
    QTest::mouseClick(e.historia->btCambiosHC, Qt::LeftButton);
    QCOMPARE(mensajes.textos,
             QStringList{L("No existen registros de Historias Clinicas para ver sus cambios")});
    mensajes.Olvidar();
    Agregar(e, true, L("Dolor en 2.6"));
    Cambiar(e, true, L("Dolor en 2.6; endodoncia"));

    TCambiosDeEntrada* d = e.seccion->CambiosDeEntrada;
    int filas = -1;
    QString antes, despues;
    bool soloLectura = false;
    AlMostrarse([&](QWidget* w) {
        QCOMPARE(w, static_cast<QWidget*>(d));
        // The expected two rows are the Alta and the Modificación.
        filas = d->GrillaCambios->Modelo()->rowCount();
        // The second row, the change, is the one to look at.
        TGrillaDatos* g = d->GrillaCambios;
        // Clicking the centre of row 1 selects it, which fills dbAnterior and dbNuevo with that
        // change.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->Modelo()->index(1, 0)).center());
        antes = d->dbAnterior->toPlainText();
        despues = d->dbNuevo->toPlainText();
        soloLectura = d->dbAnterior->isReadOnly() && d->dbNuevo->isReadOnly();
        QTest::mouseClick(d->Cerrar, Qt::LeftButton);
    });
    QTest::mouseClick(e.historia->btCambiosHC, Qt::LeftButton);
    QCOMPARE(filas, 2);
    // The text from before the change must not hold the added word.
    QVERIFY2(antes.contains(L("Texto: Dolor en 2.6")) && !antes.contains(L("endodoncia")),
             qPrintable(antes));
    QVERIFY2(despues.contains(L("Texto: Dolor en 2.6; endodoncia")), qPrintable(despues));
    QVERIFY(soloLectura);
    QCOMPARE(mensajes.textos, QStringList());

    TDatosPacientes& datos = e.modulo->Parte<TDatosPacientes>();
    TVistaPrevia vista;
    // The report reads qTraza, which LeerTraza fills on the next line, before the layout.
    TReporteTrazaClinica reporte(*datos.qTraza, *e.modulo->tProfesional, vista);
    datos.LeerTraza();
    reporte.FijarPaciente(L("OLIVA, Olga"));
    // Diagramar lays out the pages; this short trace fits on a single one.
    const auto paginas = reporte.Diagramar();
    QCOMPARE(paginas->CantidadDePaginas(), 1);
    // All of page 1's texts are joined, so each check is a substring search across the whole page.
    const QString texto = TextosDePagina(*paginas, 1).join(L("\n"));
    QVERIFY2(texto.contains(L("Traza de la historia clínica de OLIVA, Olga")), qPrintable(texto));
    QVERIFY2(texto.contains(L("Alta de historia")), qPrintable(texto));
    QVERIFY2(texto.contains(L("Modificación de historia")), qPrintable(texto));
    QVERIFY2(texto.contains(L("Dolor en 2.6; endodoncia")), qPrintable(texto));
    QVERIFY2(texto.contains(L("estación ")), qPrintable(texto));
}

// Makes a main function that runs every private slot of the class as a test.
QTEST_MAIN(TPruebaTrazaClinica)
#include "tst_TrazaClinica.moc"
