// The table store on one station and on two: order, navigation, edits,
// look-ups, ranges, links, filters, queries, locks and bad input.
#include "Alias.h"
#include "ComoUsuarioComun.h"
#include "Conexion.h"
#include "ConexionSqlite.h"
#include "Consulta.h"
#include "DataSource.h"
#include "ErrorDeDatos.h"
#include "Esquema.h"
#include "Literal.h"
#include "OficinaDePrueba.h"
#include "OrdenEspanol.h"
#include "PlanDeConsulta.h"
#include "Tabla.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

#include <csignal>
#include <optional>
#include <sqlite3.h>

namespace {
struct TEstacion {
    std::unique_ptr<TConexion> conexion;
    explicit TEstacion(const TOficinaDePrueba& oficina) {
        conexion = TConexion::Abrir(oficina.Alias());
    }
    std::unique_ptr<TTable> Pacientes() {
        auto t = std::make_unique<TTable>(conexion.get(), QStringLiteral("Pacientes"));
        t->SetIndexFieldNames(QStringLiteral("Apellido;Nombre"));
        t->Open();
        return t;
    }
};

void AgregarPaciente(TTable& t, int control, const QString& apellido, const QString& nombre = {}) {
    t.AppendRecord({control, apellido, nombre, QDate(1980, 1, 1), QDate(2020, 1, 1), QString(),
                    QString(), -1});
}

// Starts a helper station and waits until it says it is ready.
bool Ayudante(QProcess& p, const QStringList& argumentos) {
    p.start(QStringLiteral(AYUDANTE), argumentos);
    if (!p.waitForStarted() || !p.waitForReadyRead(10000)) return false;
    return p.readLine().trimmed() == "LISTO";
}

QStringList Apellidos(TTable& t) {
    QStringList r;
    for (t.First(); !t.Eof(); t.Next())
        r << t.FieldByName(QStringLiteral("Apellido"))->AsString();
    return r;
}
} // namespace

class TPruebaTablaStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void OrdenEspanolEnSqlYCliente();
    void LetrasExtranjerasEnOrdenYBusqueda_data();
    void LetrasExtranjerasEnOrdenYBusqueda();
    void OrdenRehechoDesdeLaVersion4();
    void NavegacionYEstados();
    void EdicionInsercionYBorrado();
    void TextosCortadosYValoresInvalidos();
    void TextoCortadoEnCaracteresEnteros_data();
    void TextoCortadoEnCaracteresEnteros();
    void TextoConCaracterNulo();
    void TextoConMarcaDeOrdenTalCual_data();
    void TextoConMarcaDeOrdenTalCual();
    void BusquedasConMenosValores();
    void BusquedaCercana_data();
    void BusquedaCercana();
    void IndiceCambiadoEnMarcha();
    void OrdenSeMantieneTrasGrabar();
    void RangosEnlacesYFiltros();
    void EventosYOrdenDeUnMovimiento();
    void MarcadoresYControlesPausados();
    void Consultas();
    void BloqueosEntreDosEstaciones();
    void LiberacionDelBloqueo_data();
    void LiberacionDelBloqueo();
    void EliminarTodosDeUnRango();
    void BloqueoDeEstacionMuertaYPlazo();
    void RelojesDesfasados_data();
    void RelojesDesfasados();
    void CancelConLaBaseOcupada();
    void AbrirMientrasOtraEstacionEscribe();
    void EdicionDeRegistroBorradoPorOtro();
    void EntradasMalas();
    void ConexionPerdidaConElServidor();
    void ErroresDelMotorEnEspanol_data();
    void ErroresDelMotorEnEspanol();
    void MovimientoTrasGrabarQueReordena_data();
    void MovimientoTrasGrabarQueReordena();
    void CercanoConPrimerValorVacio_data();
    void CercanoConPrimerValorVacio();
    void FechasQueNoSePuedenGuardar_data();
    void FechasQueNoSePuedenGuardar();
    void FechasEnLosExtremosSeGuardanFielmente();
    void BusquedaConDosValoresUsaElIndice();
    void UltimoSinLeerTodasLasClaves();
    void RegistroSinPosicionesComoLeidoEntero_data();
    void RegistroSinPosicionesComoLeidoEntero();
    void GrabarTrasEntrarPorElFinal_data();
    void GrabarTrasEntrarPorElFinal();
    void BusquedaConCuentaDeOtraEstacion_data();
    void BusquedaConCuentaDeOtraEstacion();
    void AvisoDiferidoConLaBaseCaida();
    void CuentaDeFilasEntreDosEstaciones();
    void CuentaDeFilasDesdeLaVersion2();
    void TablaNuevaDeUnaVersionPosterior();
    void EditarYGrabarEnPocasIdasYVueltas();
};

void TPruebaTablaStore::OrdenEspanolEnSqlYCliente() {
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    auto t = e.Pacientes();
    const QStringList nombres{L("Ñandú"), L("Perez"), L("PEREZ"),   L("Nuñez"),
                              L("Pérez"), L("Nunez"), L("Oliva"),   L("perez"),
                              L("Paz"),   L("Nuzzo"), L("Álvarez"), L("Zapata")};
    int n = 1;
    for (const QString& a : nombres)
        AgregarPaciente(*t, n++, a);
    const QStringList orden = Apellidos(*t);
    // Pérez in any case and accent are neighbours; ñ follows every n.
    QCOMPARE(orden.mid(0, 1), QStringList{L("Álvarez")});
    QCOMPARE(orden.mid(1, 4), (QStringList{L("Nunez"), L("Nuñez"), L("Nuzzo"), L("Ñandú")}));
    QCOMPARE(orden.mid(5, 1), QStringList{L("Oliva")});
    QCOMPARE(orden.mid(6, 1), QStringList{L("Paz")});
    QStringList perez = orden.mid(7, 4);
    for (const QString& p : perez)
        QCOMPARE(OrdenEspanol::Comparar(p, L("perez")), 0);
    QCOMPARE(orden.last(), L("Zapata"));
    // The client compares as SQL orders.
    for (int i = 1; i < orden.size(); ++i)
        QVERIFY(OrdenEspanol::Comparar(orden[i - 1], orden[i]) <= 0);
    QVERIFY(OrdenEspanol::Comparar(L("nz"), L("ña")) < 0);
    QVERIFY(OrdenEspanol::Comparar(L("ñz"), L("o")) < 0);
    // FindNearest with any spelling lands on the first of them.
    t->FindNearest({L("PÉREZ")});
    QCOMPARE(t->RecNo(), 8);
    t->FindNearest({L("ñ")});
    QCOMPARE(t->FieldByName(QStringLiteral("Apellido"))->AsString(), L("Ñandú"));
}

namespace {
// Surnames of other languages beside Spanish ones, in the order of their
// Ids: Strauß before Strauss, so that their tie shows in the order.
const QStringList Extranjeros{L("Strauß"), L("Zapata"), L("Šimić"),   L("Simon"),    L("Sierra"),
                              L("Łukasz"), L("Lucas"),  L("Luz"),     L("Ødegaard"), L("Oca"),
                              L("Olmos"),  L("Æbelø"),  L("Abad"),    L("Aguirre"),  L("Ýñigo"),
                              L("Ynigo"),  L("Yuste"),  L("Strauss"), L("Stein")};
// Their letters read as their base letters (ø as o, æ as ae, ß as ss), ñ
// after n, equal names by Id.
const QStringList ExtranjerosEnOrden{
    L("Abad"),     L("Æbelø"), L("Aguirre"), L("Lucas"), L("Łukasz"), L("Luz"),   L("Oca"),
    L("Ødegaard"), L("Olmos"), L("Sierra"),  L("Šimić"), L("Simon"),  L("Stein"), L("Strauß"),
    L("Strauss"),  L("Ynigo"), L("Ýñigo"),   L("Yuste"), L("Zapata")};

void AgregarExtranjeros(TTable& t) {
    int n = 1;
    for (const QString& a : Extranjeros)
        AgregarPaciente(t, n++, a);
}

void ComprobarOrdenExtranjero(TTable& t) {
    const QStringList orden = Apellidos(t);
    QCOMPARE(orden, ExtranjerosEnOrden);
    // The client compares as SQL orders.
    for (int i = 1; i < orden.size(); ++i)
        QVERIFY2(OrdenEspanol::Comparar(orden[i - 1], orden[i]) <= 0,
                 qPrintable(orden[i - 1] + L(" / ") + orden[i]));
}
} // namespace

void TPruebaTablaStore::LetrasExtranjerasEnOrdenYBusqueda_data() {
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<QString>("hallado");
    QTest::addColumn<QString>("igual"); // the name spelt without its marks
    QTest::newRow("sin la marca") << L("Sim") << L("Šimić") << L("simic");
    QTest::newRow("con marcas y en mayúsculas") << L("ŠIMIĆ") << L("Šimić") << L("SIMIC");
    QTest::newRow("l con trazo") << L("luk") << L("Łukasz") << L("LUKASZ");
    QTest::newRow("o con trazo") << L("ODE") << L("Ødegaard") << L("odegaard");
    QTest::newRow("ligadura") << L("aeb") << L("Æbelø") << L("AEBELO");
    QTest::newRow("eszett, el primero de los iguales")
        << L("strauss") << L("Strauß") << L("STRAUSS");
    QTest::newRow("ñ tras n") << L("yñ") << L("Ýñigo") << L("YÑIGO");
    QTest::newRow("n antes de ñ") << L("yn") << L("Ynigo") << L("ynigo");
}

// The same order on both engines, and a search typed without the foreign
// marks lands on the name that has them.
void TPruebaTablaStore::LetrasExtranjerasEnOrdenYBusqueda() {
    QFETCH(QString, escrito);
    QFETCH(QString, hallado);
    QFETCH(QString, igual);
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    auto t = e.Pacientes();
    AgregarExtranjeros(*t);
    ComprobarOrdenExtranjero(*t);
    if (QTest::currentTestFailed()) return;
    t->First();
    t->FindNearest({escrito});
    QCOMPARE(t->FieldByName(L("Apellido"))->AsString(), hallado);
    // A look-up by key finds it spelt without the marks, in a new set too.
    auto otra = e.Pacientes();
    QVERIFY(otra->FindKey({igual}));
    QCOMPARE(otra->FieldByName(L("Apellido"))->AsString(), hallado);
    QCOMPARE(OrdenEspanol::Comparar(igual, hallado), 0);
}

namespace {
// A collation that orders by code units, as no Spanish order does.
int PorUnidades(void*, int na, const void* a, int nb, const void* b) {
    const int r = memcmp(a, b, size_t(std::min(na, nb)));
    return r != 0 ? r : na - nb;
}
} // namespace

// A database of the version before, whose indexes of names were built in
// another order: opened by this program it is migrated, its indexes built
// again, and it is found in the order and by the look-ups of the new one.
void TPruebaTablaStore::OrdenRehechoDesdeLaVersion4() {
    TOficinaDePrueba oficina;
    {
        TEstacion e(oficina);
        auto t = e.Pacientes();
        AgregarExtranjeros(*t);
        e.conexion->Ejecutar(L("UPDATE Esquema SET Version = 4")).finish();
    }
    if (!TOficinaDePrueba::EnPostgres()) {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(oficina.Base()).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_create_collation(db, "ES", SQLITE_UTF16_ALIGNED, nullptr, &PorUnidades),
                 SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "REINDEX ES", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    TEstacion e(oficina);
    QSqlQuery& v = e.conexion->Ejecutar(L("SELECT Version FROM Esquema"));
    QVERIFY(v.next());
    QCOMPARE(v.value(0).toInt(), Esquema::Version);
    v.finish();
    if (!TOficinaDePrueba::EnPostgres()) {
        QSqlQuery& c = e.conexion->Ejecutar(L("PRAGMA integrity_check"));
        QVERIFY(c.next());
        QCOMPARE(c.value(0).toString(), L("ok"));
        c.finish();
    }
    auto t = e.Pacientes();
    ComprobarOrdenExtranjero(*t);
    if (QTest::currentTestFailed()) return;
    // A seek in the index: found only when the index is in the new order.
    QVERIFY(t->FindKey({L("Simic")}));
    QCOMPARE(t->FieldByName(L("Apellido"))->AsString(), L("Šimić"));
    t->FindNearest({L("luk")});
    QCOMPARE(t->FieldByName(L("Apellido"))->AsString(), L("Łukasz"));
}

void TPruebaTablaStore::NavegacionYEstados() {
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    auto t = e.Pacientes();
    QVERIFY(t->IsEmpty());
    QVERIFY(t->Eof() && t->Bof());
    QCOMPARE(t->RecNo(), 0);
    for (int i = 0; i < 5; ++i)
        AgregarPaciente(*t, i + 1, QStringLiteral("A%1").arg(i));
    QCOMPARE(t->RecordCount(), 5);
    t->First();
    QCOMPARE(t->RecNo(), 1);
    QVERIFY(t->Bof());
    t->Next();
    QCOMPARE(t->RecNo(), 2);
    QVERIFY(!t->Bof() && !t->Eof());
    t->Last();
    QCOMPARE(t->RecNo(), 5);
    t->Next();
    QVERIFY(t->Eof());
    QCOMPARE(t->RecNo(), 5);
    t->Prior();
    QCOMPARE(t->RecNo(), 4);
    t->SetRecNo(2);
    QCOMPARE(t->FieldByName(QStringLiteral("Apellido"))->AsString(), QStringLiteral("A1"));
    QCOMPARE(t->State(), TEstado::Navegacion);
    t->Close();
    QCOMPARE(t->State(), TEstado::Inactivo);
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, t->First());
}

void TPruebaTablaStore::EdicionInsercionYBorrado() {
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    auto t = e.Pacientes();
    AgregarPaciente(*t, 1, QStringLiteral("Bravo"));
    AgregarPaciente(*t, 2, QStringLiteral("Delta"));
    // AppendRecord fills in stored order and posts.
    QVERIFY(t->FindKey({QStringLiteral("Bravo")}));
    QCOMPARE(t->FieldByName(QStringLiteral("Control"))->AsInteger(), 1);
    QCOMPARE(t->FieldByName(QStringLiteral("ObraSocial"))->AsInteger(), -1);
    // Nulls read as 0 and empty.
    QCOMPARE(t->FieldByName(QStringLiteral("Telefono"))->AsInteger(), 0);
    QCOMPARE(t->FieldByName(QStringLiteral("Observaciones"))->AsString(), QString());
    QVERIFY(t->FieldByName(QStringLiteral("Telefono"))->IsNull());

    t->Edit();
    QCOMPARE(t->State(), TEstado::Edicion);
    QVERIFY(!t->Modified());
    t->FieldByName(QStringLiteral("Apellido"))->SetAsString(QStringLiteral("Echo"));
    QVERIFY(t->Modified());
    t->Cancel();
    QCOMPARE(t->FieldByName(QStringLiteral("Apellido"))->AsString(), QStringLiteral("Bravo"));
    t->Edit();
    t->FieldByName(QStringLiteral("Apellido"))->SetAsString(QStringLiteral("Echo"));
    t->Post();
    // The posted record moved to its place in the order and stays current.
    QCOMPARE(Apellidos(*t), (QStringList{QStringLiteral("Delta"), QStringLiteral("Echo")}));
    QVERIFY(t->FindKey({QStringLiteral("Echo")}));
    QCOMPARE(t->RecNo(), 2);

    // Append runs OnNewRecord; Cancel of an insert goes back where it was.
    int nuevos = 0;
    t->OnNewRecord = [&](TDataSet& ds) {
        ++nuevos;
        ds.FieldByName(QStringLiteral("Control"))->SetAsInteger(99);
    };
    t->First();
    t->Append();
    QCOMPARE(nuevos, 1);
    QCOMPARE(t->State(), TEstado::Insercion);
    QCOMPARE(t->FieldByName(QStringLiteral("Control"))->AsInteger(), 99);
    t->Cancel();
    QCOMPARE(t->RecordCount(), 2);
    QCOMPARE(t->RecNo(), 1);
    t->Insert();
    t->FieldByName(QStringLiteral("Apellido"))->SetAsString(QStringLiteral("Alfa"));
    t->Post();
    QCOMPARE(t->RecNo(), 1);
    QCOMPARE(t->RecordCount(), 3);
    // Memo to and from lines.
    t->Edit();
    t->FieldByName(QStringLiteral("Observaciones"))
        ->GuardarLineas({QStringLiteral("uno"), QString(), QStringLiteral("tres")});
    t->Post();
    QCOMPARE(t->FieldByName(QStringLiteral("Observaciones"))->LeerLineas(),
             (QStringList{QStringLiteral("uno"), QString(), QStringLiteral("tres")}));
    // Delete leaves the cursor on the next record.
    t->Delete();
    QCOMPARE(Apellidos(*t), (QStringList{QStringLiteral("Delta"), QStringLiteral("Echo")}));
    // Another station sees the posts after a refresh.
    TEstacion otra(oficina);
    auto t2 = otra.Pacientes();
    QCOMPARE(t2->RecordCount(), 2);
    AgregarPaciente(*t2, 5, QStringLiteral("Foxtrot"));
    QCOMPARE(t->RecordCount(), 2);
    t->Refresh();
    QCOMPARE(t->RecordCount(), 3);
}

void TPruebaTablaStore::TextosCortadosYValoresInvalidos() {
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    auto t = e.Pacientes();
    AgregarPaciente(*t, 1, QString(40, QLatin1Char('x')));
    t->First();
    QCOMPARE(t->FieldByName(QStringLiteral("Apellido"))->AsString().size(), 25);
    QSqlQuery q(e.conexion->Base());
    QVERIFY(q.exec(QStringLiteral("SELECT length(Apellido), FechaDeNacimiento FROM Pacientes")) &&
            q.next());
    QCOMPARE(q.value(0).toInt(), 25);
    // Dates are stored as ISO text that any tool reads.
    QCOMPARE(q.value(1).toString(), QStringLiteral("1980-01-01"));
    q.finish();
    t->Edit();
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, t->FieldByName(QStringLiteral("FechaDeNacimiento"))
                                                ->SetAsString(QStringLiteral("31/02/2001")));
    QVERIFY_THROWS_EXCEPTION(
        EErrorDeDatos,
        t->FieldByName(QStringLiteral("Control"))->SetAsString(QStringLiteral("doce")));
    QVERIFY(!t->Modified());
    QCOMPARE(t->FieldByName(QStringLiteral("FechaDeNacimiento"))->AsDate(), QDate(1980, 1, 1));
    t->Cancel();
    // Writing outside an edit is refused.
    QVERIFY_THROWS_EXCEPTION(
        EErrorDeDatos,
        t->FieldByName(QStringLiteral("Apellido"))->SetAsString(QStringLiteral("y")));
}

void TPruebaTablaStore::TextoCortadoEnCaracteresEnteros_data() {
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<QString>("guardado");
    const QString cara = QString::fromUtf8("\U0001F600"), kanji = QString::fromUtf8("\U00020BB7");
    QTest::newRow("treinta caras") << cara.repeated(30) << cara.repeated(25);
    QTest::newRow("el corte cae en la cara")
        << QString(24, QLatin1Char('a')) + cara + QStringLiteral("b")
        << QString(24, QLatin1Char('a')) + cara;
    QTest::newRow("nombre con ideogramas")
        << QString(24, QLatin1Char('a')) + kanji + kanji << QString(24, QLatin1Char('a')) + kanji;
    QTest::newRow("acentos") << QString::fromUtf8("ñ").repeated(30)
                             << QString::fromUtf8("ñ").repeated(25);
}

// Text longer than its field is cut on whole characters, the field's size
// counted in characters: nothing is stored as a replacement character.
void TPruebaTablaStore::TextoCortadoEnCaracteresEnteros() {
    QFETCH(QString, escrito);
    QFETCH(QString, guardado);
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    auto t = e.Pacientes();
    AgregarPaciente(*t, 1, escrito);
    TEstacion otra(oficina);
    auto t2 = otra.Pacientes();
    t2->First();
    QCOMPARE(t2->FieldByName(QStringLiteral("Apellido"))->AsString(), guardado);
}

// On the server a NUL in text is refused with the store's own error, and
// the table stays as it was and readable.
void TPruebaTablaStore::TextoConCaracterNulo() {
    if (!TOficinaDePrueba::EnPostgres()) QSKIP("the file engine keeps a NUL like any character");
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    auto t = e.Pacientes();
    AgregarPaciente(*t, 1, QStringLiteral("Uno"));
    AgregarPaciente(*t, 2, QStringLiteral("Dos"));
    const QString nulo = QStringLiteral("secreto") + QChar(0) + QStringLiteral("x");
    const auto Refusado = [&](const std::function<void()>& fn) {
        try {
            fn();
            return QStringLiteral("aceptado");
        } catch (const EErrorDeDatos& error) {
            return error.Mensaje();
        }
    };
    for (const QString& m : {Refusado([&] { AgregarPaciente(*t, 3, nulo); }),
                             Refusado([&] { t->SetRange({nulo}, {nulo}); }),
                             Refusado([&] { t->FindNearest({nulo}); })}) {
        QVERIFY2(m.contains(QStringLiteral("carácter nulo")) &&
                     !m.contains(QStringLiteral("secreto")),
                 qPrintable(m));
    }
    QCOMPARE(t->State(), TEstado::Navegacion);
    QCOMPARE(Apellidos(*t), (QStringList{QStringLiteral("Dos"), QStringLiteral("Uno")}));
    t->SetRange({QStringLiteral("Uno")}, {QStringLiteral("Uno")});
    QCOMPARE(Apellidos(*t), QStringList{QStringLiteral("Uno")});
}

void TPruebaTablaStore::TextoConMarcaDeOrdenTalCual_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("leido");
    const QChar marca(0xFEFF), invertida(0xFFFE);
    const QString lopez = QStringLiteral("Lopez");
    QTest::newRow("marca al principio") << marca + lopez << marca + lopez;
    QTest::newRow("solo la marca") << QString(marca) << QString(marca);
    QTest::newRow("dos marcas") << QString(2, marca) + lopez << QString(2, marca) + lopez;
    QTest::newRow("marca en medio") << QStringLiteral("Lo") + marca + QStringLiteral("pez")
                                    << QStringLiteral("Lo") + marca + QStringLiteral("pez");
    // Bound as it came, it read as a mark of the other byte order and the
    // whole text was stored garbled. It is stored whole; the file engine,
    // which gives text to the driver only in UTF-16, hands this
    // noncharacter back as U+FFFD.
    QTest::newRow("marca invertida")
        << invertida + lopez
        << (TOficinaDePrueba::EnPostgres() ? invertida : QChar(0xFFFD)) + lopez;
}

// A leading U+FEFF is a character like any other: what is written is what
// the database holds and what every read gives back.
void TPruebaTablaStore::TextoConMarcaDeOrdenTalCual() {
    QFETCH(QString, texto);
    QFETCH(QString, leido);
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    auto t = e.Pacientes();
    AgregarPaciente(*t, 1, texto, texto);
    // Stored whole: the database counts every character and holds the
    // rest of the text as written.
    QSqlQuery& q = e.conexion->Ejecutar(
        QStringLiteral("SELECT length(Apellido), length(Nombre), substr(Apellido, 2) FROM "
                       "Pacientes"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), int(texto.size()));
    QCOMPARE(q.value(1).toInt(), int(texto.size()));
    QCOMPARE(e.conexion->ValorLeido(q, 2).toString(), leido.mid(1));
    q.finish();

    TEstacion otra(oficina);
    auto t2 = otra.Pacientes();
    t2->First();
    QCOMPARE(t2->FieldByName(QStringLiteral("Apellido"))->AsString(), leido);
    QCOMPARE(t2->FieldByName(QStringLiteral("Nombre"))->AsString(), leido);
    // Found by itself, and read again by an edit, which writes it back.
    QVERIFY(t2->FindKey({texto}));
    t2->Edit();
    QCOMPARE(t2->FieldByName(QStringLiteral("Apellido"))->AsString(), leido);
    t2->FieldByName(QStringLiteral("Observaciones"))->SetAsString(texto);
    t2->Post();
    TQuery consulta(otra.conexion.get());
    consulta.SetSQL({QStringLiteral("select Apellido, Observaciones from Pacientes")});
    consulta.Open();
    QCOMPARE(consulta.FieldByName(QStringLiteral("Apellido"))->AsString(), leido);
    QCOMPARE(consulta.FieldByName(QStringLiteral("Observaciones"))->AsString(), leido);
    QSqlQuery& largo =
        e.conexion->Ejecutar(QStringLiteral("SELECT length(Observaciones) FROM Pacientes"));
    QVERIFY(largo.next());
    QCOMPARE(largo.value(0).toInt(), int(texto.size()));
    largo.finish();
}

void TPruebaTablaStore::BusquedasConMenosValores() {
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    auto t = e.Pacientes();
    AgregarPaciente(*t, 1, QStringLiteral("Gomez"), QStringLiteral("Ana"));
    AgregarPaciente(*t, 2, QStringLiteral("Gomez"), QStringLiteral("Luis"));
    AgregarPaciente(*t, 3, QStringLiteral("Lopez"), QStringLiteral("Juan"));
    AgregarPaciente(*t, 4, QStringLiteral("Ruiz"), QStringLiteral("Eva"));
    t->SetRecNo(4);
    QVERIFY(t->FindKey({QStringLiteral("GOMEZ")}));
    QCOMPARE(t->RecNo(), 1);
    QVERIFY(t->FindKey({QStringLiteral("Gomez"), QStringLiteral("Luis")}));
    QCOMPARE(t->RecNo(), 2);
    QVERIFY(!t->FindKey({QStringLiteral("Gomez"), QStringLiteral("Zoe")}));
    QCOMPARE(t->RecNo(), 2); // not moved
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, t->FindKey({1, 2, 3}));
}

void TPruebaTablaStore::BusquedaCercana_data() {
    QTest::addColumn<QVariantList>("valores");
    QTest::addColumn<int>("recno");
    QTest::newRow("prefijo") << QVariantList{QStringLiteral("g")} << 1;
    QTest::newRow("segundo campo")
        << QVariantList{QStringLiteral("gomez"), QStringLiteral("b")} << 2;
    QTest::newRow("pasado el grupo")
        << QVariantList{QStringLiteral("Gomez"), QStringLiteral("Z")} << 3;
    QTest::newRow("entre dos") << QVariantList{QStringLiteral("M")} << 4;
    QTest::newRow("tras el ultimo") << QVariantList{QStringLiteral("Zz")} << 4; // the last
    QTest::newRow("vacio") << QVariantList{QString()} << 1;
}

void TPruebaTablaStore::BusquedaCercana() {
    QFETCH(QVariantList, valores);
    QFETCH(int, recno);
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    auto t = e.Pacientes();
    AgregarPaciente(*t, 1, QStringLiteral("Gomez"), QStringLiteral("Ana"));
    AgregarPaciente(*t, 2, QStringLiteral("Gomez"), QStringLiteral("Luis"));
    AgregarPaciente(*t, 3, QStringLiteral("Lopez"), QStringLiteral("Juan"));
    AgregarPaciente(*t, 4, QStringLiteral("Ruiz"), QStringLiteral("Eva"));
    t->SetRecNo(2);
    t->FindNearest(valores);
    QCOMPARE(t->RecNo(), recno);
}

void TPruebaTablaStore::IndiceCambiadoEnMarcha() {
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    auto t = e.Pacientes();
    AgregarPaciente(*t, 3, QStringLiteral("A"));
    AgregarPaciente(*t, 1, QStringLiteral("C"));
    AgregarPaciente(*t, 2, QStringLiteral("B"));
    QVERIFY(t->FindKey({QStringLiteral("C")}));
    t->SetIndexFieldNames(QStringLiteral("Control"));
    // The current record stays current under the new order.
    QCOMPARE(t->RecNo(), 1);
    QCOMPARE(Apellidos(*t),
             (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
    QVERIFY(t->FindKey({2}));
    QCOMPARE(t->FieldByName(QStringLiteral("Apellido"))->AsString(), QStringLiteral("B"));
}

// Posts and deletes place records without reading the whole set again: after
// every step the set must be exactly what a fresh read gives.
void TPruebaTablaStore::OrdenSeMantieneTrasGrabar() {
    TOficinaDePrueba oficina;
    TEstacion e(oficina), otra(oficina);
    auto t = e.Pacientes();
    const QStringList apellidos{L("Pérez"), L("perez"),   L("PEREZ"),  L("Núñez"), L("Nunez"),
                                L("Ñandú"), L("Álvarez"), L("Zapata"), L("Paz"),   QString()};
    const QStringList nombres{L("Ana"), L("ana"), QString(), L("Luis"), L("Ñoño")};
    QRandomGenerator azar(7);
    const auto Controles = [](TTable& tabla) {
        QList<int> r;
        for (tabla.First(); !tabla.Eof(); tabla.Next())
            r << tabla.FieldByName(QStringLiteral("Control"))->AsInteger();
        return r;
    };
    int control = 0;
    for (int paso = 0; paso < 80; ++paso) {
        const int accion = t->RecordCount() < 5 ? 0 : int(azar.bounded(3));
        const QString apellido = apellidos[int(azar.bounded(apellidos.size()))];
        const QString nombre = nombres[int(azar.bounded(nombres.size()))];
        if (accion == 0) {
            t->Append();
            t->FieldByName(QStringLiteral("Control"))->SetAsInteger(++control);
            t->FieldByName(QStringLiteral("Apellido"))->SetAsString(apellido);
            t->FieldByName(QStringLiteral("Nombre"))->SetAsString(nombre);
            t->Post();
        } else {
            t->SetRecNo(1 + int(azar.bounded(t->RecordCount())));
            const int elegido = t->FieldByName(QStringLiteral("Control"))->AsInteger();
            if (accion == 1) {
                t->Edit();
                t->FieldByName(QStringLiteral("Apellido"))->SetAsString(apellido);
                t->FieldByName(QStringLiteral("Nombre"))->SetAsString(nombre);
                t->Post();
                // The written record stays current.
                QCOMPARE(t->FieldByName(QStringLiteral("Control"))->AsInteger(), elegido);
            } else {
                t->Delete();
            }
        }
        auto fresca = otra.Pacientes();
        QCOMPARE(Controles(*t), Controles(*fresca));
        // Each record is found at its place by its bookmark: the key map is
        // made once, and the moves since are replayed on it.
        QList<QPair<TBookmark, int>> marcas;
        for (t->First(); !t->Eof(); t->Next())
            marcas << qMakePair(t->GetBookmark(),
                                t->FieldByName(QStringLiteral("Control"))->AsInteger());
        for (const auto& [marca, c] : marcas) {
            t->GotoBookmark(marca);
            QCOMPARE(t->FieldByName(QStringLiteral("Control"))->AsInteger(), c);
        }
    }
}

void TPruebaTablaStore::RangosEnlacesYFiltros() {
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    auto pac = e.Pacientes();
    AgregarPaciente(*pac, 10, QStringLiteral("Uno"));
    AgregarPaciente(*pac, 20, QStringLiteral("Dos"));
    TDataSource dPac(pac.get());
    TTable hc(e.conexion.get(), QStringLiteral("HistoriasClinicas"));
    hc.SetIndexFieldNames(QStringLiteral("Control;Fecha"));
    hc.Open();
    for (int i = 0; i < 3; ++i)
        hc.AppendRecord(
            {10, QDateTime(QDate(2024, 1, 1 + i), QTime(9, 0)), QStringLiteral("u%1").arg(i)});
    hc.AppendRecord({20, QDateTime(QDate(2024, 2, 1), QTime(9, 0)), QStringLiteral("d")});
    hc.SetMasterSource(&dPac);
    hc.SetMasterFields(QStringLiteral("Control"));
    QVERIFY(pac->FindKey({QStringLiteral("Uno")}));
    QCOMPARE(hc.RecordCount(), 3);
    QVERIFY(pac->FindKey({QStringLiteral("Dos")}));
    QCOMPARE(hc.RecordCount(), 1);
    QCOMPARE(hc.FieldByName(QStringLiteral("Texto"))->AsString(), QStringLiteral("d"));
    // Removing the link shows everything; restoring it follows the master again.
    hc.SetMasterSource(nullptr);
    QCOMPARE(hc.RecordCount(), 4);
    hc.SetMasterSource(&dPac);
    QCOMPARE(hc.RecordCount(), 1);
    hc.SetMasterSource(nullptr);
    // Range on the leading field, bounds included; then on two fields.
    hc.SetRange({10}, {10});
    QCOMPARE(hc.RecordCount(), 3);
    hc.SetRange({10, QDateTime(QDate(2024, 1, 2), QTime(0, 0))},
                {20, QDateTime(QDate(2024, 1, 3), QTime(0, 0))});
    QCOMPARE(hc.RecordCount(), 2);
    hc.CancelRange();
    QCOMPARE(hc.RecordCount(), 4);
    // A filter handler on top of a range.
    hc.SetRange({10}, {10});
    hc.OnFilterRecord = [](TDataSet& ds) {
        return ds.FieldByName(QStringLiteral("Texto"))->AsString() != QStringLiteral("u1");
    };
    hc.SetFiltered(true);
    QCOMPARE(hc.RecordCount(), 2);
    hc.FindNearest({10, QDateTime(QDate(2024, 1, 2), QTime(0, 0))});
    QCOMPARE(hc.FieldByName(QStringLiteral("Texto"))->AsString(),
             QStringLiteral("u2")); // u1 is hidden
    hc.SetFiltered(false);
    QCOMPARE(hc.RecordCount(), 3);
}

void TPruebaTablaStore::EventosYOrdenDeUnMovimiento() {
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    auto t = e.Pacientes();
    AgregarPaciente(*t, 1, QStringLiteral("A"));
    AgregarPaciente(*t, 2, QStringLiteral("B"));
    QStringList registro;
    t->BeforeScroll = [&](TDataSet& ds) {
        registro << QStringLiteral("antes:") + QString::number(int(ds.State()));
    };
    t->BeforePost = [&](TDataSet&) { registro << QStringLiteral("grabar"); };
    t->AfterScroll = [&](TDataSet& ds) {
        registro << QStringLiteral("despues:") +
                        ds.FieldByName(QStringLiteral("Apellido"))->AsString();
    };
    int cambios = 0;
    TDataSource fuente(t.get());
    QObject::connect(&fuente, &TDataSource::DataChange, [&](TField* f) {
        if (!f) ++cambios;
    });
    t->First();
    registro.clear();
    t->Edit();
    t->FieldByName(QStringLiteral("Nombre"))->SetAsString(QStringLiteral("x"));
    cambios = 0;
    t->Next();
    // BeforeScroll sees the edit, then the changed record is posted, then it moves.
    QCOMPARE(registro, (QStringList{QStringLiteral("antes:2"), QStringLiteral("grabar"),
                                    QStringLiteral("despues:B")}));
    QVERIFY(cambios >= 1);
    QVERIFY(t->FindKey({QStringLiteral("A")}));
    QCOMPARE(t->FieldByName(QStringLiteral("Nombre"))->AsString(), QStringLiteral("x"));
    // An edit without changes just leaves edit.
    registro.clear();
    t->Edit();
    t->Next();
    QCOMPARE(registro, (QStringList{QStringLiteral("antes:2"), QStringLiteral("despues:B")}));
    QCOMPARE(t->State(), TEstado::Navegacion);
}

void TPruebaTablaStore::MarcadoresYControlesPausados() {
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    auto t = e.Pacientes();
    for (int i = 0; i < 4; ++i)
        AgregarPaciente(*t, i, QStringLiteral("P%1").arg(i));
    t->SetRecNo(3);
    TBookmark b = t->GetBookmark();
    t->First();
    AgregarPaciente(*t, 9, QStringLiteral("P0a")); // shifts positions
    t->GotoBookmark(b);
    QCOMPARE(t->FieldByName(QStringLiteral("Apellido"))->AsString(), QStringLiteral("P2"));
    t->FreeBookmark(b);
    QVERIFY(!b.Valido());
    int avisos = 0;
    TDataSource fuente(t.get());
    QObject::connect(&fuente, &TDataSource::DataChange, [&](TField*) { ++avisos; });
    t->DisableControls();
    t->First();
    t->Next();
    t->Next();
    QCOMPARE(avisos, 0);
    t->EnableControls();
    QCOMPARE(avisos, 1);
}

void TPruebaTablaStore::Consultas() {
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    TTable caja(e.conexion.get(), QStringLiteral("MovimientosDeCaja"));
    caja.SetIndexFieldNames(QStringLiteral("Fecha;Control"));
    caja.Open();
    const QDate d(2024, 5, 6);
    caja.AppendRecord({1, d, QStringLiteral("a"), QStringLiteral("x"), 100.0});
    caja.AppendRecord({2, d, QStringLiteral("b"), QStringLiteral("x"), 50.5});
    caja.AppendRecord({3, d, QStringLiteral("c"), QStringLiteral("x"), -30.0});
    caja.AppendRecord({4, d.addDays(1), QStringLiteral("d"), QStringLiteral("x"), 7.0});
    TQuery q(e.conexion.get());
    q.SetSQL({QStringLiteral("select sum(Importe), Count(Importe) from MovimientosDeCaja "),
              QStringLiteral("Where Importe > 0 "), QStringLiteral("and Fecha = :xFecha"),
              QStringLiteral("union"),
              QStringLiteral("select sum(Importe), Count(Importe) from MovimientosDeCaja "),
              QStringLiteral("Where Importe < 0"), QStringLiteral("and Fecha = :xFecha")});
    QCOMPARE(q.Params(), QStringList{QStringLiteral("xFecha")});
    q.SetParam(QStringLiteral("xFecha"), d);
    q.Open();
    QCOMPARE(q.RecordCount(), 2);
    QList<QPair<double, int>> filas;
    for (q.First(); !q.Eof(); q.Next())
        filas << qMakePair(q.FieldByName(QStringLiteral("SUM OF Importe"))->AsFloat(),
                           q.FieldByName(QStringLiteral("COUNT OF Importe"))->AsInteger());
    std::sort(filas.begin(), filas.end());
    QCOMPARE(filas, (QList<QPair<double, int>>{{-30.0, 1}, {150.5, 2}}));
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, q.SetParam(QStringLiteral("otro"), 1));

    // Parameters from the data source's same-named field; re-run on each move.
    TDataSource fuente(&caja);
    TQuery porFecha(e.conexion.get());
    porFecha.SetSQL({QStringLiteral("Select * from MovimientosDeCaja where Fecha = :Fecha")});
    porFecha.SetDataSource(&fuente);
    caja.First();
    porFecha.Open();
    QCOMPARE(porFecha.RecordCount(), 3);
    caja.Last();
    QCOMPARE(porFecha.RecordCount(), 1);
    QCOMPARE(porFecha.FieldByName(QStringLiteral("Paciente"))->AsString(), QStringLiteral("d"));

    // A live query writes back to its table.
    TQuery viva(e.conexion.get());
    viva.SetSQL({QStringLiteral("Select * from MovimientosDeCaja where Control = :Control")});
    viva.SetRequestLive(true);
    viva.SetParam(QStringLiteral("Control"), 2);
    viva.Open();
    viva.Edit();
    viva.FieldByName(QStringLiteral("Detalle"))->SetAsString(QStringLiteral("cambiado"));
    viva.Post();
    caja.Refresh();
    QVERIFY(caja.FindKey({d, 2}));
    QCOMPARE(caja.FieldByName(QStringLiteral("Detalle"))->AsString(), QStringLiteral("cambiado"));
    // Input that looks like SQL is only ever a value.
    viva.Close();
    viva.SetParam(QStringLiteral("Control"), QStringLiteral("2 or 1=1"));
    if (TOficinaDePrueba::EnPostgres()) {
        // The server refuses text for a number outright, instead of
        // comparing it as SQLite does; either way it selects nothing.
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, viva.Open());
        QVERIFY(!viva.Active());
    } else {
        viva.Open();
        QCOMPARE(viva.RecordCount(), 0);
    }
    caja.Refresh();
    QCOMPARE(caja.RecordCount(), 4);
}

void TPruebaTablaStore::BloqueosEntreDosEstaciones() {
    TOficinaDePrueba oficina;
    TEstacion a(oficina), b(oficina);
    auto ta = a.Pacientes();
    AgregarPaciente(*ta, 1, QStringLiteral("Uno"));
    AgregarPaciente(*ta, 2, QStringLiteral("Dos"));
    auto tb = b.Pacientes();
    QVERIFY(ta->FindKey({QStringLiteral("Uno")}));
    QVERIFY(tb->FindKey({QStringLiteral("Uno")}));
    // Another record is free meanwhile.
    ta->Edit();
    QVERIFY(tb->FindKey({QStringLiteral("Dos")}));
    tb->Edit();
    tb->Cancel();
    // The end of a station releases its locks.
    ta.reset();
    a.conexion.reset();
    QVERIFY(tb->FindKey({QStringLiteral("Uno")}));
    tb->Edit();
    tb->FieldByName(QStringLiteral("Nombre"))->SetAsString(QStringLiteral("B"));
    tb->Post();
}

void TPruebaTablaStore::LiberacionDelBloqueo_data() {
    QTest::addColumn<QString>("liberacion");
    for (const char* l : {"Post", "Cancel", "Close"})
        QTest::newRow(l) << QString::fromLatin1(l);
}

void TPruebaTablaStore::LiberacionDelBloqueo() {
    // One station's edit refuses the other's edit and delete at once, until
    // the first lets the record go.
    QFETCH(QString, liberacion);
    TOficinaDePrueba oficina;
    TEstacion a(oficina), b(oficina);
    auto ta = a.Pacientes();
    AgregarPaciente(*ta, 1, QStringLiteral("Uno"));
    auto tb = b.Pacientes();
    QVERIFY(ta->FindKey({QStringLiteral("Uno")}));
    QVERIFY(tb->FindKey({QStringLiteral("Uno")}));
    ta->Edit();
    QElapsedTimer reloj;
    reloj.start();
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, tb->Edit());
    QVERIFY2(reloj.elapsed() < 2000, "refused at once, not after a wait");
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, tb->Delete());
    QCOMPARE(tb->State(), TEstado::Navegacion);
    if (liberacion == QLatin1String("Post")) {
        ta->Post();
    } else if (liberacion == QLatin1String("Cancel")) {
        ta->Cancel();
    } else {
        ta->Close();
        ta->Open();
    }
    tb->Edit();
    QCOMPARE(tb->State(), TEstado::Edicion);
    tb->Cancel();
}

void TPruebaTablaStore::EliminarTodosDeUnRango() {
    // Only the range's rows go, and none while another station holds one.
    TOficinaDePrueba oficina;
    TEstacion a(oficina), b(oficina);
    auto ta = a.Pacientes();
    for (int i = 1; i <= 6; ++i)
        AgregarPaciente(*ta, i, i <= 4 ? QStringLiteral("Gómez") : QStringLiteral("Pérez"),
                        QString::number(i));
    ta->SetRange({QStringLiteral("Gómez")}, {QStringLiteral("Gómez")});
    QCOMPARE(ta->RecordCount(), 4);
    auto tb = b.Pacientes();
    QVERIFY(tb->FindKey({QStringLiteral("Gómez"), QStringLiteral("3")}));
    tb->Edit();
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, ta->EliminarTodos());
    tb->Cancel();
    tb->Refresh();
    QCOMPARE(tb->RecordCount(), 6);
    // The rows locked before the refused one were let go: the other station
    // edits them.
    QVERIFY(tb->FindKey({QStringLiteral("Gómez"), QStringLiteral("1")}));
    tb->Edit();
    tb->Cancel();
    ta->Refresh();
    ta->Last();
    ta->Edit(); // a record in edit goes with the rest
    ta->EliminarTodos();
    QCOMPARE(ta->RecordCount(), 0);
    QCOMPARE(ta->State(), TEstado::Navegacion);
    tb->Refresh();
    QCOMPARE(Apellidos(*tb), (QStringList{QStringLiteral("Pérez"), QStringLiteral("Pérez")}));
}

void TPruebaTablaStore::BloqueoDeEstacionMuertaYPlazo() {
    TOficinaDePrueba oficina;
    {
        TEstacion e(oficina);
        auto t = e.Pacientes();
        AgregarPaciente(*t, 1, QStringLiteral("Uno"));
    }
    // A second process holds the lock and is killed.
    QProcess otra;
    otra.start(QStringLiteral(AYUDANTE), {QStringLiteral("bloquear"), oficina.Destino(),
                                          QStringLiteral("Pacientes"), QStringLiteral("Uno")});
    QVERIFY(otra.waitForStarted());
    QVERIFY(otra.waitForReadyRead(10000));
    QCOMPARE(otra.readLine().trimmed(), QByteArray("LISTO"));
    TEstacion e(oficina);
    auto t = e.Pacientes();
    QVERIFY(t->FindKey({QStringLiteral("Uno")}));
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, t->Edit());
    otra.kill();
    QVERIFY(otra.waitForFinished());
    if (TOficinaDePrueba::EnPostgres()) {
        // The server ends the dead process's session as soon as it reads
        // the closed socket, a matter of milliseconds, not of a lease.
        QElapsedTimer reloj;
        reloj.start();
        while (t->State() != TEstado::Edicion && reloj.elapsed() < 3000) {
            try {
                t->Edit();
            } catch (const EErrorDeDatos&) {
                QTest::qWait(20);
            }
        }
        QCOMPARE(t->State(), TEstado::Edicion);
        t->Cancel();
        return; // no leases on the server: the rest is SQLite's
    }
    // Its process is known dead on this machine: free at once.
    t->Edit();
    QCOMPARE(t->State(), TEstado::Edicion);
    t->Cancel();

    // A live holder renews its lease on its heartbeat: while its event loop
    // runs, the lock outlasts any number of leases.
    {
        TEstacion viva(oficina);
        viva.conexion->FijarPlazoBloqueo(1);
        auto tv = viva.Pacientes();
        QVERIFY(tv->FindKey({QStringLiteral("Uno")}));
        tv->Edit();
        QTest::qWait(2500);
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, t->Edit());
        tv->Cancel();
    }

    // A holder that stops renewing (another machine, a frozen station) is
    // refused to others only until its lease lapses; then it cannot post.
    TEstacion lenta(oficina);
    lenta.conexion->FijarPlazoBloqueo(1);
    auto tl = lenta.Pacientes();
    QVERIFY(tl->FindKey({QStringLiteral("Uno")}));
    tl->Edit();
    // Stop its heartbeat by not running the event loop. The judge goes by
    // what it saw: first sight of the lock refuses, a lease of a still
    // heartbeat after that frees it.
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, t->Edit());
    QThread::msleep(1200);
    t->Edit();
    t->FieldByName(QStringLiteral("Nombre"))->SetAsString(QStringLiteral("nuevo"));
    t->Post();
    tl->FieldByName(QStringLiteral("Nombre"))->SetAsString(QStringLiteral("viejo"));
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, tl->Post());
    t->Refresh();
    QCOMPARE(t->FieldByName(QStringLiteral("Nombre"))->AsString(), QStringLiteral("nuevo"));
}

void TPruebaTablaStore::RelojesDesfasados_data() {
    QTest::addColumn<qint64>("desfaseTitular");
    QTest::addColumn<qint64>("desfaseJuez");
    QTest::newRow("quien juzga, un minuto adelantado") << qint64(0) << qint64(60000);
    QTest::newRow("quien tiene el bloqueo, un minuto atrasado") << qint64(-60000) << qint64(0);
}

// A lock is judged by whether its holder's heartbeat moves, on the judging
// station's own clock: a station whose wall clock is off never takes a
// live lock, and still takes a frozen one after a lease.
void TPruebaTablaStore::RelojesDesfasados() {
    if (TOficinaDePrueba::EnPostgres()) QSKIP("the server's locks have no leases");
    QFETCH(qint64, desfaseTitular);
    QFETCH(qint64, desfaseJuez);
    TOficinaDePrueba oficina;
    TEstacion juez(oficina);
    auto t = juez.Pacientes();
    AgregarPaciente(*t, 1, QStringLiteral("Uno"));
    QProcess titular;
    QVERIFY(Ayudante(titular, {QStringLiteral("bloquear"), oficina.Destino(),
                               QStringLiteral("Pacientes"), QStringLiteral("Uno"),
                               QString::number(desfaseTitular), QStringLiteral("1")}));
    auto* sqlite = dynamic_cast<TConexionSqlite*>(juez.conexion.get());
    QVERIFY(sqlite);
    sqlite->FijarDesfaseDeReloj(desfaseJuez);
    sqlite->FijarPlazoBloqueo(1);
    QVERIFY(t->FindKey({QStringLiteral("Uno")}));
    // Three leases of a live holder: refused every time.
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 3000) {
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, t->Edit());
        QTest::qWait(100);
    }
    // The holder freezes: its counter stands still, and after a lease the
    // record is free.
    ::kill(pid_t(titular.processId()), SIGSTOP);
    reloj.restart();
    while (t->State() != TEstado::Edicion && reloj.elapsed() < 5000) {
        try {
            t->Edit();
        } catch (const EErrorDeDatos&) {
            QTest::qWait(50);
        }
    }
    ::kill(pid_t(titular.processId()), SIGCONT);
    titular.kill();
    titular.waitForFinished();
    QCOMPARE(t->State(), TEstado::Edicion);
    QVERIFY2(reloj.elapsed() >= 500, qPrintable(QString::number(reloj.elapsed())));
    t->Post();
}

// A Cancel whose release meets a database busy for longer than the wait
// still drops the changes; the release is tried again on the heartbeat, so
// the record does not stay locked.
void TPruebaTablaStore::CancelConLaBaseOcupada() {
    if (TOficinaDePrueba::EnPostgres()) QSKIP("the lock table is SQLite's");
    TOficinaDePrueba oficina;
    TEstacion a(oficina), b(oficina);
    // A beats every second; B could take A's row over only after watching
    // it still for 3 s.
    a.conexion->FijarPlazoBloqueo(3);
    auto ta = a.Pacientes();
    AgregarPaciente(*ta, 1, QStringLiteral("Uno"));
    QVERIFY(ta->FindKey({QStringLiteral("Uno")}));
    ta->Edit();
    ta->FieldByName(QStringLiteral("Nombre"))->SetAsString(QStringLiteral("descartado"));
    QProcess ocupada;
    QVERIFY(
        Ayudante(ocupada, {QStringLiteral("ocupar"), oficina.Destino(), QStringLiteral("1000")}));
    dynamic_cast<TConexionSqlite&>(*a.conexion).FijarEspera(100);
    bool fallo = false;
    try {
        ta->Cancel();
    } catch (const EErrorDeDatos&) {
        fallo = true;
        ta->Cancel();
    }
    QCOMPARE(ta->State(), TEstado::Navegacion);
    QCOMPARE(ta->FieldByName(QStringLiteral("Nombre"))->AsString(), QString());
    QVERIFY(ocupada.waitForFinished());
    // Only A's retried release can free it this soon.
    auto tb = b.Pacientes();
    QVERIFY(tb->FindKey({QStringLiteral("Uno")}));
    QElapsedTimer reloj;
    reloj.start();
    while (tb->State() != TEstado::Edicion && reloj.elapsed() < 2500) {
        try {
            tb->Edit();
        } catch (const EErrorDeDatos&) {
            QTest::qWait(50);
        }
    }
    QCOMPARE(tb->State(), TEstado::Edicion);
    tb->Cancel();
    QVERIFY2(!fallo, "Cancel reported the busy database instead of dropping the changes");
}

// Opening reads the schema version without a write transaction, so a
// station opens while another holds the database for writing.
void TPruebaTablaStore::AbrirMientrasOtraEstacionEscribe() {
    TOficinaDePrueba oficina;
    { TEstacion primera(oficina); }
    QProcess ocupada;
    QVERIFY(
        Ayudante(ocupada, {QStringLiteral("ocupar"), oficina.Destino(), QStringLiteral("8000")}));
    QElapsedTimer reloj;
    reloj.start();
    try {
        TEstacion otra(oficina);
        auto t = otra.Pacientes();
        QCOMPARE(t->RecordCount(), 0);
    } catch (const EErrorDeDatos& e) {
        QFAIL(qPrintable(e.Mensaje()));
    }
    QVERIFY2(reloj.elapsed() < 3000, qPrintable(QString::number(reloj.elapsed())));
    ocupada.kill();
    ocupada.waitForFinished();
}

void TPruebaTablaStore::EdicionDeRegistroBorradoPorOtro() {
    TOficinaDePrueba oficina;
    TEstacion a(oficina), b(oficina);
    auto ta = a.Pacientes();
    AgregarPaciente(*ta, 1, QStringLiteral("Uno"));
    AgregarPaciente(*ta, 2, QStringLiteral("Dos"));
    auto tb = b.Pacientes();
    QVERIFY(ta->FindKey({QStringLiteral("Uno")}));
    QVERIFY(tb->FindKey({QStringLiteral("Uno")}));
    // B changes it: A's edit re-reads and shows B's values.
    tb->Edit();
    tb->FieldByName(QStringLiteral("Nombre"))->SetAsString(QStringLiteral("de B"));
    tb->Post();
    ta->Edit();
    QCOMPARE(ta->FieldByName(QStringLiteral("Nombre"))->AsString(), QStringLiteral("de B"));
    ta->Cancel();
    // B deletes it: A's edit fails and changes nothing.
    tb->Delete();
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, ta->Edit());
    QCOMPARE(ta->State(), TEstado::Navegacion);
    ta->Refresh();
    QCOMPARE(ta->RecordCount(), 1);
    if (TOficinaDePrueba::EnPostgres()) return;
    // A delete the database refuses changes nothing and leaves no lock.
    a.conexion->Ejecutar(QStringLiteral("CREATE TRIGGER NoBorrar BEFORE DELETE ON Pacientes "
                                        "BEGIN SELECT RAISE(ABORT, 'prohibido'); END"));
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, ta->Delete());
    QCOMPARE(ta->RecordCount(), 1);
    tb->Refresh();
    tb->Edit();
    QCOMPARE(tb->State(), TEstado::Edicion);
    tb->Cancel();
}

void TPruebaTablaStore::EntradasMalas() {
    TOficinaDePrueba oficina;
    if (TOficinaDePrueba::EnPostgres()) {
        // A database made by a newer version of the program.
        {
            TEstacion e(oficina);
            e.conexion->Ejecutar(QStringLiteral("UPDATE Esquema SET Version = 99"));
        }
        try {
            TEstacion e(oficina);
            QFAIL("a newer schema was accepted");
        } catch (const EErrorDeDatos& e) {
            QVERIFY(e.Mensaje().contains(QStringLiteral("más nueva")));
        }
        return; // files and folders are SQLite's
    }
    // A file that is not a database is refused and never overwritten.
    const QString ajeno = oficina.Programa() + QStringLiteral("Datos/ajeno.db");
    QFile f(ajeno);
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QByteArray contenido(4096, 'z');
    f.write(contenido);
    f.close();
    TAlias a;
    a.archivo = ajeno;
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, TConexion::Abrir(a));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), contenido);
    f.close();
    // Another program's database is refused before anything in it changes,
    // its journal mode included.
    {
        const QString otra = oficina.Programa() + QStringLiteral("Datos/otra.db");
        {
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otra"));
            db.setDatabaseName(otra);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE Cosas (Nombre TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Cosas VALUES ('x')")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("otra"));
        QFile o(otra);
        QVERIFY(o.open(QIODevice::ReadOnly));
        const QByteArray antes = o.readAll();
        o.close();
        a.archivo = otra;
        try {
            TConexion::Abrir(a);
            QFAIL("another program's database was accepted");
        } catch (const EErrorDeDatos& e) {
            QVERIFY2(e.Mensaje().contains(QStringLiteral("no es una base de datos de este")),
                     qPrintable(e.Mensaje()));
        }
        QVERIFY(o.open(QIODevice::ReadOnly));
        QVERIFY(o.readAll() == antes);
        o.close();
    }
    // An empty file (a copy that failed, a full disk) is not made into an
    // empty office.
    {
        const QString vacia = oficina.Programa() + QStringLiteral("Datos/vacia.db");
        QFile v(vacia);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.close();
        a.archivo = vacia;
        try {
            TConexion::Abrir(a);
            QFAIL("an empty file was made into an office");
        } catch (const EErrorDeDatos& e) {
            QVERIFY2(e.Mensaje().contains(QStringLiteral("vacío")), qPrintable(e.Mensaje()));
        }
        QCOMPARE(QFileInfo(vacia).size(), qint64(0));
    }
    // A missing folder.
    a.archivo = oficina.Programa() + QStringLiteral("no/existe/base.db");
    try {
        TConexion::Abrir(a);
        QFAIL("a missing folder was accepted");
    } catch (const EErrorDeDatos& e) {
        QVERIFY(e.Mensaje().contains(QStringLiteral("No existe la carpeta")));
    }
    // A read-only folder: no database can be made there.
    {
        const QString carpeta = oficina.Programa() + QStringLiteral("solo-lectura");
        QVERIFY(QDir().mkpath(carpeta));
        const auto lectura = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        // Every folder above it must be passable by the ordinary user.
        for (QDir d(carpeta); d.cdUp() && d.absolutePath() != QDir::tempPath();)
            QFile::setPermissions(d.absolutePath(), lectura | QFile::WriteOwner);
        QVERIFY(QFile::setPermissions(carpeta, lectura));
        a.archivo = carpeta + QStringLiteral("/base.db");
        TComoUsuarioComun usuario;
        QVERIFY(usuario.Listo());
        try {
            TConexion::Abrir(a);
            QFAIL("a database was made in a read-only folder");
        } catch (const EErrorDeDatos& e) {
            QVERIFY2(e.Mensaje().contains(QStringLiteral("permiso de escritura")),
                     qPrintable(e.Mensaje()));
        }
        QVERIFY(!QFile::exists(a.archivo));
    }
    // A good database in such a folder is refused for the folder, not as
    // something that is no database.
    {
        const QString carpeta = oficina.Programa() + QStringLiteral("solo-lectura");
        const auto lectura = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QFile::setPermissions(carpeta, lectura | QFile::WriteOwner);
        { auto c = TConexion::Abrir(oficina.Alias()); }
        QVERIFY(QFile::copy(oficina.Base(), a.archivo));
        QFile::setPermissions(a.archivo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                             QFile::WriteOther);
        QVERIFY(QFile::setPermissions(carpeta, lectura));
        TComoUsuarioComun usuario;
        QVERIFY(usuario.Listo());
        try {
            TConexion::Abrir(a);
            QFAIL("a database in a read-only folder was opened");
        } catch (const EErrorDeDatos& e) {
            QVERIFY2(e.Mensaje().contains(QStringLiteral("No se puede escribir")) &&
                         e.Mensaje().contains(carpeta),
                     qPrintable(e.Mensaje()));
        }
    }
    // A database made by a newer version of the program.
    a.archivo = oficina.Base();
    {
        auto c = TConexion::Abrir(a);
        c->Ejecutar(QStringLiteral("UPDATE Esquema SET Version = 99"));
    }
    try {
        TConexion::Abrir(a);
        QFAIL("a newer schema was accepted");
    } catch (const EErrorDeDatos& e) {
        QVERIFY(e.Mensaje().contains(QStringLiteral("más nueva")));
    }
}

namespace {
// Runs fn, which must fail with the store's error, and gives that error.
template <typename F> std::optional<EErrorDeDatos> ErrorDe(F fn) {
    try {
        fn();
    } catch (const EErrorDeDatos& e) {
        return e;
    }
    return std::nullopt;
}

// Sets an environment variable for the life of the object.
struct TVariableDeEntorno {
    QByteArray nombre, antes;
    bool habia;
    TVariableDeEntorno(const char* n, const QByteArray& valor)
        : nombre(n), antes(qgetenv(n)), habia(qEnvironmentVariableIsSet(n)) {
        qputenv(n, valor);
    }
    ~TVariableDeEntorno() {
        if (habia)
            qputenv(nombre.constData(), antes);
        else
            qunsetenv(nombre.constData());
    }
};
} // namespace

void TPruebaTablaStore::ErroresDelMotorEnEspanol_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("dicho"); // in the message
    QTest::addColumn<QString>("motor"); // the engine's words: in the detail only
    const bool pg = TOficinaDePrueba::EnPostgres();
    if (!pg) {
        QTest::newRow("ocupada") << L("ocupada") << L("ocupada por otra estación")
                                 << L("database is locked");
        QTest::newRow("disco lleno")
            << L("lleno") << L("el disco está lleno") << L("database or disk is full");
        QTest::newRow("archivo que no abre")
            << L("no abre") << L("No se pudo abrir") << L("unable to open database file");
    }
    QTest::newRow("registro repetido")
        << L("repetido") << L("ya hay un registro con esos mismos datos")
        << (pg ? L("duplicate key") : L("UNIQUE constraint failed"));
    // Needs only libpq, no server: it runs beside either engine.
    QTest::newRow("servidor apagado")
        << L("apagado") << L("el servidor no responde") << L("failed");
}

// The engines' words (English) never reach the operator's message; they
// are the error's detail, for the box's details button.
void TPruebaTablaStore::ErroresDelMotorEnEspanol() {
    QFETCH(QString, caso);
    QFETCH(QString, dicho);
    QFETCH(QString, motor);
    TOficinaDePrueba oficina;
    std::optional<EErrorDeDatos> error;
    if (caso == L("apagado")) {
        // Nothing listens on port 1: libpq is refused at once.
        TVariableDeEntorno host("PGHOST", "127.0.0.1"), puerto("PGPORT", "1");
        TAlias a;
        a.motor = TAlias::Motor::Postgres;
        error = ErrorDe([&] { TConexion::Abrir(a); });
    } else if (caso == L("no abre")) {
        // A folder where the file should be.
        TAlias a;
        a.archivo = oficina.Programa() + L("Datos/carpeta.db");
        QVERIFY(QDir().mkpath(a.archivo));
        error = ErrorDe([&] { TConexion::Abrir(a); });
    } else {
        TEstacion e(oficina);
        auto t = e.Pacientes();
        if (caso == L("ocupada")) {
            QProcess ocupada;
            QVERIFY(Ayudante(ocupada, {L("ocupar"), oficina.Destino(), L("3000")}));
            dynamic_cast<TConexionSqlite&>(*e.conexion).FijarEspera(100);
            error = ErrorDe([&] { AgregarPaciente(*t, 1, L("Uno")); });
            ocupada.kill();
            ocupada.waitForFinished();
        } else if (caso == L("lleno")) {
            // The database may not grow: as a disk with no room left.
            QSqlQuery& q = e.conexion->Ejecutar(L("PRAGMA page_count"));
            QVERIFY(q.next());
            const int paginas = q.value(0).toInt();
            q.finish();
            e.conexion->Ejecutar(L("PRAGMA max_page_count = %1").arg(paginas)).finish();
            error = ErrorDe([&] {
                for (int i = 1; i <= 200; ++i)
                    AgregarPaciente(*t, i,
                                    L("Apellido %1 ").arg(i) + QString(500, QLatin1Char('x')));
            });
        } else if (caso == L("repetido")) {
            e.conexion->InsertarFilas(L("Notas"), {L("Fecha")}, {{L("2024-05-06")}});
            error = ErrorDe(
                [&] { e.conexion->InsertarFilas(L("Notas"), {L("Fecha")}, {{L("2024-05-06")}}); });
        }
    }
    QVERIFY2(error.has_value(), "the fault was not met");
    const QString mensaje = error->Mensaje();
    QVERIFY2(mensaje.contains(dicho), qPrintable(mensaje));
    QVERIFY2(!mensaje.contains(motor, Qt::CaseInsensitive), qPrintable(mensaje));
    QVERIFY2(error->Detalle().contains(motor, Qt::CaseInsensitive), qPrintable(error->Detalle()));
}

void TPruebaTablaStore::ConexionPerdidaConElServidor() {
    if (!TOficinaDePrueba::EnPostgres()) QSKIP("only a server connection can break");
    TOficinaDePrueba oficina;
    TEstacion a(oficina), b(oficina);
    auto ta = a.Pacientes();
    AgregarPaciente(*ta, 1, QStringLiteral("Uno"));
    QVERIFY(ta->FindKey({QStringLiteral("Uno")}));
    ta->Edit();
    // The server ends A's session, as a restart would.
    QSqlQuery& q = b.conexion->Ejecutar(QStringLiteral(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name "
        "LIKE 'Sarvendos@%' AND pid <> pg_backend_pid()"));
    QVERIFY(q.next() && q.value(0).toBool());
    q.finish();
    // A's post fails with a store error naming the lost connection...
    ta->FieldByName(QStringLiteral("Nombre"))->SetAsString(QStringLiteral("perdido"));
    try {
        ta->Post();
        QFAIL("a post on a lost connection was accepted");
    } catch (const EErrorDeDatos& e) {
        QVERIFY2(e.Mensaje().contains(QStringLiteral("conexión")), qPrintable(e.Mensaje()));
    }
    // ...its lock went with the session: B may edit at once...
    auto tb = b.Pacientes();
    QVERIFY(tb->FindKey({QStringLiteral("Uno")}));
    tb->Edit();
    tb->Cancel();
    // ...and A's next operation connects again.
    ta->Cancel();
    ta->Refresh();
    QCOMPARE(ta->RecordCount(), 1);
    QCOMPARE(ta->FieldByName(QStringLiteral("Nombre"))->AsString(), QString());
    ta->Edit();
    ta->FieldByName(QStringLiteral("Nombre"))->SetAsString(QStringLiteral("de nuevo"));
    ta->Post();
    tb->Refresh();
    QVERIFY(tb->FindKey({QStringLiteral("Uno")}));
    QCOMPARE(tb->FieldByName(QStringLiteral("Nombre"))->AsString(), QStringLiteral("de nuevo"));
}

// A move posts the record in edit before it works out where to go: renaming
// "Suarez" to "Alvarez" moves it to the front, and each kind of move must
// still land where it was asked to.
void TPruebaTablaStore::MovimientoTrasGrabarQueReordena_data() {
    QTest::addColumn<QString>("movimiento");
    QTest::addColumn<QString>("destino");
    QTest::newRow("marcador") << QStringLiteral("marcador") << QStringLiteral("Gomez");
    // Searches for the record's new key find it in its new place.
    QTest::newRow("FindKey") << QStringLiteral("FindKey") << QStringLiteral("Alvarez");
    QTest::newRow("FindNearest") << QStringLiteral("FindNearest") << QStringLiteral("Alvarez");
    // One step from where the record stands after its post.
    QTest::newRow("Next") << QStringLiteral("Next") << QStringLiteral("Gomez");
}

void TPruebaTablaStore::MovimientoTrasGrabarQueReordena() {
    QFETCH(QString, movimiento);
    QFETCH(QString, destino);
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    auto t = e.Pacientes();
    AgregarPaciente(*t, 1, QStringLiteral("Gomez"), QStringLiteral("Ana"));
    AgregarPaciente(*t, 2, QStringLiteral("Lopez"), QStringLiteral("Juan"));
    AgregarPaciente(*t, 3, QStringLiteral("Suarez"), QStringLiteral("Eva"));
    QVERIFY(t->FindKey({QStringLiteral("Gomez")}));
    const TBookmark gomez = t->GetBookmark();
    QVERIFY(t->FindKey({QStringLiteral("Suarez")}));
    QStringList eventos;
    t->BeforeScroll = [&](TDataSet& ds) {
        eventos << QStringLiteral("antes:") +
                       ds.FieldByName(QStringLiteral("Apellido"))->AsString();
    };
    t->BeforePost = [&](TDataSet&) { eventos << QStringLiteral("grabar"); };
    t->Edit();
    t->FieldByName(QStringLiteral("Apellido"))->SetAsString(QStringLiteral("Alvarez"));
    if (movimiento == QStringLiteral("marcador"))
        t->GotoBookmark(gomez);
    else if (movimiento == QStringLiteral("FindKey"))
        QVERIFY(t->FindKey({QStringLiteral("Alvarez"), QStringLiteral("Eva")}));
    else if (movimiento == QStringLiteral("FindNearest"))
        t->FindNearest({QStringLiteral("Al")});
    else
        t->Next();
    QCOMPARE(eventos, (QStringList{QStringLiteral("antes:Alvarez"), QStringLiteral("grabar")}));
    QCOMPARE(t->State(), TEstado::Navegacion);
    QCOMPARE(t->FieldByName(QStringLiteral("Apellido"))->AsString(), destino);
    QCOMPARE(Apellidos(*t), (QStringList{QStringLiteral("Alvarez"), QStringLiteral("Gomez"),
                                         QStringLiteral("Lopez")}));
}

// An empty first value is the lowest surname, and the first name after it
// still counts.
void TPruebaTablaStore::CercanoConPrimerValorVacio_data() {
    QTest::addColumn<QVariantList>("valores");
    QTest::addColumn<QString>("paciente");
    QTest::newRow(", Zoe") << QVariantList{QString(), QStringLiteral("Zoe")} << L(", Zoe");
    QTest::newRow(", zo") << QVariantList{QString(), QStringLiteral("zo")} << L(", Zoe");
    QTest::newRow(", B") << QVariantList{QString(), QStringLiteral("B")} << L(", Zoe");
    QTest::newRow(", Zz: the next surname")
        << QVariantList{QString(), QStringLiteral("Zz")} << L("Gomez, Ana");
    QTest::newRow("empty alone: the first") << QVariantList{QString()} << L(", Ana");
    QTest::newRow("null first value")
        << QVariantList{QVariant(), QStringLiteral("Zoe")} << L(", Zoe");
}

void TPruebaTablaStore::CercanoConPrimerValorVacio() {
    QFETCH(QVariantList, valores);
    QFETCH(QString, paciente);
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    auto t = e.Pacientes();
    AgregarPaciente(*t, 1, QStringLiteral("Gomez"), QStringLiteral("Ana"));
    AgregarPaciente(*t, 2, QString(), QStringLiteral("Zoe"));
    AgregarPaciente(*t, 3, QString(), QStringLiteral("Ana"));
    AgregarPaciente(*t, 4, QStringLiteral("Ruiz"), QStringLiteral("Eva"));
    t->Last();
    t->FindNearest(valores);
    QCOMPARE(t->FieldByName(QStringLiteral("Apellido"))->AsString() + QStringLiteral(", ") +
                 t->FieldByName(QStringLiteral("Nombre"))->AsString(),
             paciente);
}

// A date the database cannot hold faithfully is refused with the store's
// error, and nothing is written: not by a field, not by a record added from
// values, not by a statement's bound value.
void TPruebaTablaStore::FechasQueNoSePuedenGuardar_data() {
    QTest::addColumn<QVariant>("fecha");
    QTest::newRow("1899") << QVariant(QDate(1899, 12, 31));
    QTest::newRow("10000") << QVariant(QDate(10000, 1, 1));
    QTest::newRow("before year 1") << QVariant(QDate(-5, 3, 1));
    QTest::newRow("date and time of 1700") << QVariant(QDateTime(QDate(1700, 1, 1), QTime(9, 0)));
}

void TPruebaTablaStore::FechasQueNoSePuedenGuardar() {
    QFETCH(QVariant, fecha);
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    auto t = e.Pacientes();
    AgregarPaciente(*t, 1, QStringLiteral("Gomez"));
    t->Edit();
    try {
        t->FieldByName(QStringLiteral("FechaDeNacimiento"))->SetValue(fecha);
        QFAIL("the date was taken");
    } catch (const EErrorDeDatos& error) {
        QVERIFY2(error.Mensaje().contains(QStringLiteral("1900 y 9999")),
                 qPrintable(error.Mensaje()));
    }
    QCOMPARE(t->FieldByName(QStringLiteral("FechaDeNacimiento"))->AsDate(), QDate(1980, 1, 1));
    t->Cancel();
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos,
                             t->AppendRecord({2, QStringLiteral("Lopez"), QString(), fecha}));
    QCOMPARE(t->State(), TEstado::Navegacion);
    // The last guard: a value bound straight into a statement (as a new day's
    // slots are written).
    QVERIFY_THROWS_EXCEPTION(
        EErrorDeDatos,
        e.conexion->Ejecutar(QStringLiteral("INSERT INTO Turnos (Fecha, Hora) VALUES (?, ?)"),
                             {e.conexion->ValorParaSql(fecha, TTipoCampo::Fecha),
                              e.conexion->ValorParaSql(QTime(9, 0), TTipoCampo::Hora)}));
    QSqlQuery& q = e.conexion->Ejecutar(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM Pacientes), (SELECT COUNT(*) FROM Turnos)"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toInt(), 0);
    q.finish();
}

void TPruebaTablaStore::FechasEnLosExtremosSeGuardanFielmente() {
    TOficinaDePrueba oficina;
    TEstacion e(oficina), otra(oficina);
    auto t = e.Pacientes();
    t->AppendRecord(
        {1, QStringLiteral("Primero"), QString(), QDate(1900, 1, 1), QDate(9999, 12, 31)});
    auto leida = otra.Pacientes();
    QCOMPARE(leida->FieldByName(QStringLiteral("FechaDeNacimiento"))->AsDate(), QDate(1900, 1, 1));
    QCOMPARE(leida->FieldByName(QStringLiteral("FechaDeAlta"))->AsDate(), QDate(9999, 12, 31));
}

// The search by surname and first name seeks in the index on both engines,
// with statistics collected, instead of scanning it.
void TPruebaTablaStore::BusquedaConDosValoresUsaElIndice() {
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    e.conexion->EnTransaccion([&] {
        for (int i = 0; i < 400; ++i)
            e.conexion
                ->Ejecutar(QStringLiteral("INSERT INTO Pacientes (Control, Apellido, Nombre) "
                                          "VALUES (?, ?, ?)"),
                           {i, L("Pérez %1").arg(i % 40), L("Juan %1").arg(i)})
                .finish();
    });
    e.conexion->Ejecutar(QStringLiteral("ANALYZE")).finish();
    auto t = e.Pacientes();
    QString sql;
    QVariantList valores;
    e.conexion->AlEjecutar = [&](const QString& s, const QVariantList& v) {
        if (s.contains(QStringLiteral("LIMIT 1"))) {
            sql = s;
            valores = v;
        }
    };
    t->FindNearest({L("pérez 12"), L("juan 3")});
    e.conexion->AlEjecutar = nullptr;
    QCOMPARE(t->FieldByName(QStringLiteral("Nombre"))->AsString(), L("Juan 332"));
    QVERIFY(!sql.isEmpty());
    const QStringList plan = PlanDeConsulta(*e.conexion, sql, valores);
    QVERIFY2(PlanPorIndice(plan, QStringLiteral("Pacientes")),
             qPrintable(sql + QLatin1Char('\n') + plan.join(QLatin1Char('\n'))));
}

// Opening and going to the last record of a large ordered set reads no list
// of every key; the list still walks both ways, through keys read by pages
// from each end, until the ends meet.
void TPruebaTablaStore::UltimoSinLeerTodasLasClaves() {
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    constexpr int N = 700;
    e.conexion->EnTransaccion([&] {
        for (int i = 0; i < N; ++i)
            e.conexion
                ->Ejecutar(
                    QStringLiteral("INSERT INTO Pacientes (Control, Apellido, Nombre) "
                                   "VALUES (?, ?, ?)"),
                    {i, L("Apellido %1").arg((i * 7919) % N, 4, 10, QLatin1Char('0')), L("x")})
                .finish();
    });
    auto t = e.Pacientes();
    QStringList todas;
    e.conexion->AlEjecutar = [&](const QString& s, const QVariantList&) { todas << s; };
    t->Last();
    e.conexion->AlEjecutar = nullptr;
    // The size of the whole table is read from its kept count: COUNT(*)
    // would walk an index of every record.
    for (const QString& s : todas)
        QVERIFY2(s.contains(QStringLiteral("LIMIT")) ||
                     s.contains(QStringLiteral("FROM Cantidades")) ||
                     s.contains(QStringLiteral("WHERE Id IN")),
                 qPrintable(s));
    QCOMPARE(t->RecordCount(), N);
    QCOMPARE(t->RecNo(), N);
    QCOMPARE(t->FieldByName(QStringLiteral("Apellido"))->AsString(),
             L("Apellido %1").arg(N - 1, 4, 10, QLatin1Char('0')));
    // Back to the first record, each one in its place.
    for (int i = N - 1; i >= 0; --i) {
        QCOMPARE(t->FieldByName(QStringLiteral("Apellido"))->AsString(),
                 L("Apellido %1").arg(i, 4, 10, QLatin1Char('0')));
        t->Prior();
    }
    QVERIFY(t->Bof());
    // A fresh open: the first record, then the last, then a jump between.
    auto otra = e.Pacientes();
    QCOMPARE(otra->FieldByName(QStringLiteral("Apellido"))->AsString(), L("Apellido 0000"));
    otra->Last();
    otra->SetRecNo(N / 2);
    QCOMPARE(otra->FieldByName(QStringLiteral("Apellido"))->AsString(),
             L("Apellido %1").arg(N / 2 - 1, 4, 10, QLatin1Char('0')));
    QVERIFY(otra->FindKey({L("Apellido 0123")}));
    QCOMPARE(otra->RecNo(), 124);
}

// A register of 3,000 records whose positions are not known yet: a search,
// a bookmark or a post lands in the middle by a few seeks, and every walk,
// RecNo and edit from there gives exactly what a register read whole gives
// (the same register on another station, read whole through a filter that
// lets everything through). Surnames come twice with the same name, so
// the order's last part, the key, decides between them.
void TPruebaTablaStore::RegistroSinPosicionesComoLeidoEntero_data() {
    QTest::addColumn<QString>("pasos");
    // k:FindKey c:FindNearest n/p:Next/Prior that many times, one by one
    // m:MoveBy s:SetRecNo f/l:First/Last r:RecNo e:surname edited and posted
    // a:new record posted x:the current record deleted b:bookmark kept/gone back
    QTest::newRow("búsqueda y pasos por los bordes de lo leído")
        << L("k:Apellido 0750|n:300|p:600|r|n:5|r");
    QTest::newRow("búsqueda cercana y saltos de página")
        << L("c:Apellido 1234x|m:40|m:-40|m:900|r|m:-2000|r|n:3");
    QTest::newRow("búsqueda, luego los extremos") << L("k:Apellido 0400|l|p:2|r|f|n:2|r");
    QTest::newRow("hasta el final y el principio desde el medio")
        << L("k:Apellido 1490|n:40|r|k:Apellido 0003|p:10|r");
    QTest::newRow("marcador en el medio") << L("k:Apellido 1100|b|f|b|n:2|r");
    QTest::newRow("RecNo y SetRecNo") << L("k:Apellido 0900|r|s:1700|r|p:3|r|s:40|n:2|r");
    QTest::newRow("edición que lo mueve lejos")
        << L("k:Apellido 0750|e:Apellido 0100z|r|n:3|p:6|r|e:Apellido 1400z|p:2|r");
    QTest::newRow("edición que no lo mueve") << L("k:Apellido 0750|e:Apellido 0750|n:2|r");
    QTest::newRow("alta en el medio y borrado")
        << L("k:Apellido 0600|a:Apellido 0900b|r|n:2|p:4|x|r|n:1|x|p:1|r");
    QTest::newRow("borrado tras una búsqueda") << L("k:Apellido 1000|x|r|n:2|p:3|r");
}

void TPruebaTablaStore::RegistroSinPosicionesComoLeidoEntero() {
    QFETCH(QString, pasos);
    TOficinaDePrueba oficina;
    TEstacion e(oficina), e2(oficina);
    constexpr int N = 3000;
    e.conexion->EnTransaccion([&] {
        for (int i = 0; i < N; ++i)
            e.conexion
                ->Ejecutar(QStringLiteral("INSERT INTO Pacientes (Control, Apellido, Nombre) "
                                          "VALUES (?, ?, ?)"),
                           {i, L("Apellido %1").arg((i * 7919) % (N / 2), 4, 10, QLatin1Char('0')),
                            L("n%1").arg(i % 2)})
                .finish();
    });
    auto t = e.Pacientes();
    auto entera = e2.Pacientes();
    entera->OnFilterRecord = [](TDataSet&) { return true; };
    entera->SetFiltered(true);
    QCOMPARE(entera->RecordCount(), N);
    QStringList sentencias;
    e.conexion->AlEjecutar = [&](const QString& sql, const QVariantList&) { sentencias << sql; };
    const auto apellido = [](TTable& x) {
        return x.FieldByName(QStringLiteral("Apellido"))->AsString();
    };
    const auto igual = [&](const QString& paso) {
        QVERIFY2(t->GetBookmark().Id == entera->GetBookmark().Id,
                 qPrintable(paso + L(": ") + apellido(*t) + L(" / ") + apellido(*entera)));
        QCOMPARE(apellido(*t), apellido(*entera));
        QCOMPARE(t->Eof(), entera->Eof());
        QCOMPARE(t->Bof(), entera->Bof());
        QCOMPARE(t->RecordCount(), entera->RecordCount());
    };
    const auto releer = [&](qint64 id) {
        entera->Refresh();
        entera->GotoBookmark({id});
    };
    TBookmark marca;
    for (const QString& paso : pasos.split(QLatin1Char('|'))) {
        const QChar op = paso[0];
        const QString arg = paso.mid(2);
        if (op == QLatin1Char('k')) {
            QVERIFY(t->FindKey({arg}));
            QVERIFY(entera->FindKey({arg}));
        } else if (op == QLatin1Char('c')) {
            t->FindNearest({arg});
            entera->FindNearest({arg});
        } else if (op == QLatin1Char('n') || op == QLatin1Char('p')) {
            for (int i = 0; i < arg.toInt(); ++i) {
                op == QLatin1Char('n') ? t->Next() : t->Prior();
                op == QLatin1Char('n') ? entera->Next() : entera->Prior();
                igual(paso);
                if (QTest::currentTestFailed()) return;
            }
        } else if (op == QLatin1Char('m')) {
            t->MoveBy(arg.toInt());
            entera->MoveBy(arg.toInt());
        } else if (op == QLatin1Char('s')) {
            t->SetRecNo(arg.toInt());
            entera->SetRecNo(arg.toInt());
        } else if (op == QLatin1Char('f')) {
            t->First();
            entera->First();
        } else if (op == QLatin1Char('l')) {
            t->Last();
            entera->Last();
        } else if (op == QLatin1Char('r')) {
            QCOMPARE(t->RecNo(), entera->RecNo());
        } else if (op == QLatin1Char('b')) {
            if (marca.Valido()) {
                t->GotoBookmark(marca);
                entera->GotoBookmark(marca);
            } else {
                marca = t->GetBookmark();
            }
        } else if (op == QLatin1Char('e')) {
            t->Edit();
            t->FieldByName(QStringLiteral("Apellido"))->SetValue(arg);
            t->Post();
            releer(t->GetBookmark().Id);
        } else if (op == QLatin1Char('a')) {
            AgregarPaciente(*t, 9000, arg, L("n0"));
            releer(t->GetBookmark().Id);
        } else if (op == QLatin1Char('x')) {
            const int antes = entera->RecNo();
            t->Delete();
            entera->Refresh();
            entera->SetRecNo(std::min(antes, entera->RecordCount()));
        }
        igual(paso);
        if (QTest::currentTestFailed()) return;
    }
    e.conexion->AlEjecutar = nullptr;
    // Nothing read every key: each read of keys had a limit or named them.
    for (const QString& s : sentencias)
        QVERIFY2(!s.startsWith(QStringLiteral("SELECT Id FROM Pacientes")) ||
                     s.contains(QStringLiteral("LIMIT")) ||
                     s.contains(QStringLiteral("WHERE Id =")),
                 qPrintable(s));
}

// A large register entered only by its end (the cash book's Last()): a
// post or a delete there reads again the count and the ends, never every
// key, and the written record is the current one, in its exact place.
void TPruebaTablaStore::GrabarTrasEntrarPorElFinal_data() {
    QTest::addColumn<bool>("porElPrincipio"); // First() instead of Last()
    QTest::addColumn<QString>("accion");
    QTest::addColumn<QString>("apellido"); // written; empty for a delete
    QTest::newRow("alta al final") << false << L("alta") << L("Zurita");
    QTest::newRow("alta entre los últimos") << false << L("alta") << L("Apellido 2995b");
    QTest::newRow("alta al final desde el principio") << true << L("alta") << L("Zurita");
    QTest::newRow("alta al principio") << true << L("alta") << L("Abad");
    QTest::newRow("edición que lo mueve hacia atrás")
        << false << L("edicion") << L("Apellido 2990b");
    QTest::newRow("edición que no lo mueve") << false << L("edicion") << L("Apellido 2999");
    QTest::newRow("borrado del último") << false << L("borrado") << QString();
    QTest::newRow("borrado entre los últimos") << false << L("borrado atras") << QString();
    QTest::newRow("borrado del primero") << true << L("borrado") << QString();
}

void TPruebaTablaStore::GrabarTrasEntrarPorElFinal() {
    QFETCH(bool, porElPrincipio);
    QFETCH(QString, accion);
    QFETCH(QString, apellido);
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    constexpr int N = 3000;
    QStringList esperado;
    {
        QList<QVariantList> filas;
        for (int i = 0; i < N; ++i) {
            // Keys in another order than the surnames.
            const QString a = L("Apellido %1").arg((i * 7919) % N, 4, 10, QLatin1Char('0'));
            filas << QVariantList{i, a, L("x")};
            esperado << a;
        }
        for (int i = 0; i < N; i += 500)
            e.conexion->InsertarFilas(QStringLiteral("Pacientes"),
                                      {L("Control"), L("Apellido"), L("Nombre")},
                                      filas.mid(i, 500));
    }
    const auto ordenar = [](QStringList& l) {
        std::sort(l.begin(), l.end(), [](const QString& a, const QString& b) {
            return OrdenEspanol::Comparar(a, b) < 0;
        });
    };
    ordenar(esperado);
    auto t = e.Pacientes();
    TField* campo = t->FieldByName(QStringLiteral("Apellido"));
    if (porElPrincipio)
        t->First();
    else
        t->Last();
    if (accion == L("borrado atras")) t->MoveBy(-5);
    // Every key read by the post, counted from the statements' LIMITs: a
    // statement reading keys without one reads the whole set.
    int claves = 0;
    e.conexion->AlEjecutar = [&](const QString& s, const QVariantList&) {
        if (!s.startsWith(QStringLiteral("SELECT Id FROM Pacientes"))) return;
        static const QRegularExpression limite(QStringLiteral("LIMIT (\\d+)"));
        const QRegularExpressionMatch m = limite.match(s);
        QVERIFY2(m.hasMatch(), qPrintable(s));
        claves += m.captured(1).toInt();
    };
    if (accion == L("alta")) {
        AgregarPaciente(*t, N + 1, apellido, L("x"));
        esperado << apellido;
    } else if (accion == L("edicion")) {
        esperado.removeOne(campo->AsString());
        t->Edit();
        campo->SetValue(apellido);
        t->Post();
        esperado << apellido;
    } else {
        apellido = esperado.value(t->RecNo()); // the one that takes its place
        esperado.removeOne(campo->AsString());
        if (apellido.isEmpty()) apellido = esperado.constLast();
        t->Delete();
    }
    e.conexion->AlEjecutar = nullptr;
    if (QTest::currentTestFailed()) return;
    ordenar(esperado);
    QVERIFY2(claves < 1000, qPrintable(QString::number(claves)));
    QCOMPARE(t->RecordCount(), int(esperado.size()));
    QCOMPARE(campo->AsString(), apellido);
    QCOMPARE(t->RecNo(), int(esperado.indexOf(apellido)) + 1);
    // The list still runs both ways from there, each record in its place.
    const int aqui = t->RecNo();
    for (int i = aqui - 1; i >= 0 && !t->Bof(); --i) {
        QCOMPARE(campo->AsString(), esperado[i]);
        t->Prior();
    }
    QVERIFY(t->Bof());
    QCOMPARE(t->RecNo(), 1);
    QStringList vistos;
    for (t->First(); !t->Eof(); t->Next())
        vistos << campo->AsString();
    QCOMPARE(vistos, esperado);
}

// A register counted (not read) before another station added or deleted
// records, and not yet told of it: a search that finds a record by its
// index lands on keys the count does not agree with. The record found is
// current, in its place, and the list is the one the database holds now.
// (The day's note was found this way while the other station had just made
// it: the count said none.)
void TPruebaTablaStore::BusquedaConCuentaDeOtraEstacion_data() {
    QTest::addColumn<QStringList>("antes");
    QTest::addColumn<QString>("cambio"); // +surname added, -surname deleted by the other
    QTest::addColumn<QString>("buscado");
    QTest::newRow("vacío, el otro agrega") << QStringList{} << L("+Nota") << L("Nota");
    QTest::newRow("el otro agrega al principio")
        << QStringList{L("B"), L("D")} << L("+A") << L("A");
    QTest::newRow("el otro agrega al final") << QStringList{L("B"), L("D")} << L("+E") << L("E");
    QTest::newRow("el otro agrega en el medio, se busca otro")
        << QStringList{L("B"), L("D")} << L("+C") << L("D");
    QTest::newRow("el otro borra") << QStringList{L("B"), L("C"), L("D")} << L("-C") << L("D");
    QTest::newRow("el otro borra el último")
        << QStringList{L("B"), L("C"), L("D")} << L("-D") << L("B");
}

void TPruebaTablaStore::BusquedaConCuentaDeOtraEstacion() {
    QFETCH(QStringList, antes);
    QFETCH(QString, cambio);
    QFETCH(QString, buscado);
    TOficinaDePrueba oficina;
    TEstacion a(oficina), b(oficina);
    auto ta = a.Pacientes();
    for (int i = 0; i < antes.size(); ++i)
        AgregarPaciente(*ta, i + 1, antes[i]);
    auto tb = b.Pacientes();
    QCOMPARE(tb->RecordCount(), int(antes.size())); // counted, no key read
    QStringList ahora = antes;
    if (cambio.startsWith(QLatin1Char('+'))) {
        AgregarPaciente(*ta, 99, cambio.mid(1));
        ahora << cambio.mid(1);
        std::sort(ahora.begin(), ahora.end());
    } else {
        QVERIFY(ta->FindKey({cambio.mid(1)}));
        ta->Delete();
        ahora.removeOne(cambio.mid(1));
    }
    // No event loop runs: B has not heard of the change.
    QVERIFY(tb->FindKey({buscado}));
    QCOMPARE(tb->FieldByName(QStringLiteral("Apellido"))->AsString(), buscado);
    QCOMPARE(tb->RecNo(), int(ahora.indexOf(buscado)) + 1);
    QCOMPARE(tb->RecordCount(), int(ahora.size()));
    QCOMPARE(Apellidos(*tb), ahora);
}

// Lists are told of the positions an island moved once control is back in
// the event loop. A detail that reads its records again then, and meets
// the database gone for a moment (a server restarting), lets no error out
// of the event loop, and follows its master again once it is back.
void TPruebaTablaStore::AvisoDiferidoConLaBaseCaida() {
    TOficinaDePrueba oficina;
    TEstacion e(oficina);
    // More than the first screen reads: the search lands on an island,
    // whose place is found out (at the end) after it was estimated.
    {
        QList<QVariantList> filas;
        for (int i = 0; i < 600; ++i)
            filas << QVariantList{100 + i, L("Apellido %1").arg(i, 3, 10, QLatin1Char('0')),
                                  L("x")};
        filas << QVariantList{10, L("Uno"), L("x")} << QVariantList{20, L("Dos"), L("x")};
        e.conexion->InsertarFilas(QStringLiteral("Pacientes"),
                                  {L("Control"), L("Apellido"), L("Nombre")}, filas);
    }
    TTable hc(e.conexion.get(), QStringLiteral("HistoriasClinicas"));
    hc.SetIndexFieldNames(QStringLiteral("Control;Fecha"));
    hc.Open();
    hc.AppendRecord({20, QDateTime(QDate(2024, 2, 1), QTime(9, 0)), QStringLiteral("d")});
    auto pac = e.Pacientes(); // no position known yet
    TDataSource dPac(pac.get());
    hc.SetMasterSource(&dPac);
    hc.SetMasterFields(QStringLiteral("Control"));
    // "Uno" has no entries: the detail reads again at every notice.
    QVERIFY(pac->FindKey({QStringLiteral("Uno")}));
    QCOMPARE(hc.RecordCount(), 0);
    bool caida = true;
    int rechazadas = 0;
    e.conexion->AlEjecutar = [&](const QString&, const QVariantList&) {
        if (!caida) return;
        ++rechazadas;
        throw EErrorDeDatos(QStringLiteral("el servidor se está reiniciando"));
    };
    try {
        QTest::qWait(100);
    } catch (const EErrorDeDatos& x) {
        e.conexion->AlEjecutar = nullptr;
        QFAIL(qPrintable(L("un error salió del bucle de eventos: ") + x.Mensaje()));
    }
    QVERIFY(rechazadas > 0);
    caida = false;
    e.conexion->AlEjecutar = nullptr;
    QTest::qWait(1200); // told again once the database is back
    QCOMPARE(pac->FieldByName(QStringLiteral("Apellido"))->AsString(), QStringLiteral("Uno"));
    QVERIFY(pac->FindKey({QStringLiteral("Dos")}));
    QCOMPARE(hc.RecordCount(), 1);
    QCOMPARE(hc.FieldByName(QStringLiteral("Texto"))->AsString(), QStringLiteral("d"));
}

namespace {
qint64 Contadas(TConexion& c, const QString& tabla) {
    QSqlQuery& q = c.Ejecutar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla));
    const qint64 n = q.next() ? q.value(0).toLongLong() : -1;
    q.finish();
    return n;
}

// The kept count of every table against a real count, on one station.
void CuentasExactas(TConexion& c) {
    for (const TDefTabla& t : Esquema::Tablas())
        QCOMPARE(Esquema::Filas(c, t.Nombre), Contadas(c, t.Nombre));
}
} // namespace

// Each table's kept row count follows inserts and deletes of two stations,
// one row or many at a time, and a transaction rolled back leaves it as it
// was; a register opened afresh shows that count, a ranged one its range's.
void TPruebaTablaStore::CuentaDeFilasEntreDosEstaciones() {
    TOficinaDePrueba oficina;
    TEstacion a(oficina), b(oficina);
    CuentasExactas(*a.conexion);
    auto ta = a.Pacientes();
    auto tb = b.Pacientes();
    for (int i = 0; i < 3; ++i)
        AgregarPaciente(*ta, i + 1, L("A%1").arg(i));
    for (int i = 0; i < 2; ++i)
        AgregarPaciente(*tb, i + 10, L("B%1").arg(i));
    QCOMPARE(Esquema::Filas(*b.conexion, L("Pacientes")), 5);
    QVERIFY(ta->FindKey({L("A1")}));
    ta->Delete();
    b.conexion->InsertarFilas(L("Pacientes"), {L("Control"), L("Apellido")},
                              {{20, L("C0")}, {21, L("C1")}, {22, L("C2")}, {23, L("C3")}});
    a.conexion->Ejecutar(L("DELETE FROM Pacientes WHERE Apellido IN ('C1', 'C2')")).finish();
    QCOMPARE(Esquema::Filas(*a.conexion, L("Pacientes")), 6);
    CuentasExactas(*b.conexion);
    b.conexion->Ejecutar(L("DELETE FROM Pacientes WHERE Apellido = 'B0'")).finish();
    // A transaction that fails takes its count changes with it.
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, a.conexion->EnTransaccion([&] {
        a.conexion->InsertarFilas(L("Pacientes"), {L("Control"), L("Apellido")},
                                  {{30, L("D0")}, {31, L("D1")}});
        AgregarPaciente(*ta, 32, L("D2"));
        throw EErrorDeDatos(L("a propósito"));
    }));
    QCOMPARE(Esquema::Filas(*a.conexion, L("Pacientes")), 5);
    CuentasExactas(*a.conexion);
    auto otra = b.Pacientes();
    QCOMPARE(otra->RecordCount(), 5);
    otra->Last();
    QCOMPARE(otra->FieldByName(L("Apellido"))->AsString(), L("C3"));
    otra->SetRange({L("B")}, {L("C9")});
    QCOMPARE(otra->RecordCount(), 3);
}

// A database of the previous version gets the counts on opening: exact,
// whatever was written before, and kept from then on.
void TPruebaTablaStore::CuentaDeFilasDesdeLaVersion2() {
    TOficinaDePrueba oficina;
    {
        // A version 2 database: the same tables without the counts.
        TEstacion e(oficina);
        TConexion& c = *e.conexion;
        if (TOficinaDePrueba::EnPostgres()) {
            c.Ejecutar(L("DROP FUNCTION CantidadesAltas() CASCADE"));
            c.Ejecutar(L("DROP FUNCTION CantidadesBajas() CASCADE"));
        } else {
            QStringList disparadores;
            // The counts' triggers only: the change notices' come with the
            // next version and are made again, whatever is there, and so
            // do the clinical trace's.
            QSqlQuery& q = c.Ejecutar(L("SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                        "AND name NOT LIKE '%cambio%' AND name NOT GLOB "
                                        "'*_traza_*' AND name NOT GLOB '*_fija_*'"));
            while (q.next())
                disparadores << q.value(0).toString();
            q.finish();
            QCOMPARE(disparadores.size(), 2 * Esquema::Tablas().size());
            for (const QString& d : disparadores)
                c.Ejecutar(L("DROP TRIGGER %1").arg(d));
        }
        c.Ejecutar(L("DROP TABLE Cantidades"));
        c.Ejecutar(L("UPDATE Esquema SET Version = 2")).finish();
        c.InsertarFilas(L("Pacientes"), {L("Control"), L("Apellido")},
                        {{1, L("Uno")}, {2, L("Dos")}, {3, L("Tres")}});
        c.InsertarFilas(L("Notas"), {L("Fecha")}, {{L("2024-05-06")}});
    }
    TEstacion e(oficina);
    QSqlQuery& v = e.conexion->Ejecutar(L("SELECT Version FROM Esquema"));
    QVERIFY(v.next());
    QCOMPARE(v.value(0).toInt(), Esquema::Version);
    v.finish();
    QCOMPARE(Esquema::Filas(*e.conexion, L("Pacientes")), 3);
    QCOMPARE(Esquema::Filas(*e.conexion, L("Notas")), 1);
    CuentasExactas(*e.conexion);
    auto t = e.Pacientes();
    AgregarPaciente(*t, 4, L("Cuatro"));
    QCOMPARE(Esquema::Filas(*e.conexion, L("Pacientes")), 4);
    QCOMPARE(e.Pacientes()->RecordCount(), 4);
}

// A table that a later version added (here Notas, taken out of a database
// that is then called version 4) is made on opening with what the earlier
// steps gave every other table: its kept count and its change notices; the
// rows of the other tables stay.
void TPruebaTablaStore::TablaNuevaDeUnaVersionPosterior() {
    TOficinaDePrueba oficina;
    {
        TEstacion e(oficina);
        TConexion& c = *e.conexion;
        c.InsertarFilas(L("Pacientes"), {L("Control"), L("Apellido")},
                        {{1, L("Uno")}, {2, L("Dos")}});
        c.Ejecutar(L("DROP TABLE Notas"));
        c.Ejecutar(L("DELETE FROM Cantidades WHERE Tabla = 'Notas'")).finish();
        c.Ejecutar(L("UPDATE Esquema SET Version = 4")).finish();
    }
    TEstacion e(oficina);
    TConexion& c = *e.conexion;
    QSqlQuery& v = c.Ejecutar(L("SELECT Version FROM Esquema"));
    QVERIFY(v.next());
    QCOMPARE(v.value(0).toInt(), Esquema::Version);
    v.finish();
    QCOMPARE(Esquema::Filas(c, L("Pacientes")), 2);
    QCOMPARE(Esquema::Filas(c, L("Notas")), 0);
    c.InsertarFilas(L("Notas"), {L("Fecha")}, {{L("2024-05-06")}, {L("2024-05-07")}});
    QCOMPARE(Esquema::Filas(c, L("Notas")), 2);
    CuentasExactas(c);
    // Its writes are told to the other stations like every table's.
    const QString avisos = TOficinaDePrueba::EnPostgres()
                               ? L("SELECT count(*) FROM pg_trigger WHERE tgname = 'notas_cambios'")
                               : L("SELECT count(*) FROM Cambios WHERE Tabla = 'Notas'");
    QSqlQuery& a = c.Ejecutar(avisos);
    QVERIFY(a.next());
    QCOMPARE(a.value(0).toInt(), TOficinaDePrueba::EnPostgres() ? 1 : 2);
    a.finish();
}

// Edit to Post of one record: every statement sent, transaction ends
// included, is a round trip to a server. The lock still keeps the other
// station out until the post, and a record deleted meanwhile is not written.
void TPruebaTablaStore::EditarYGrabarEnPocasIdasYVueltas() {
    TOficinaDePrueba oficina;
    TEstacion a(oficina), b(oficina);
    auto ta = a.Pacientes();
    AgregarPaciente(*ta, 1, L("Uno"));
    AgregarPaciente(*ta, 2, L("Dos"));
    auto tb = b.Pacientes();
    QVERIFY(ta->FindKey({L("Uno")}));
    QStringList enviadas;
    a.conexion->AlEjecutar = [&](const QString& s, const QVariantList&) { enviadas << s; };
    ta->Edit();
    QVERIFY(tb->FindKey({L("Uno")}));
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, tb->Edit());
    // A field outside the order: the record stays in its place.
    ta->FieldByName(L("Observaciones"))->SetAsString(L("Primero"));
    ta->Post();
    a.conexion->AlEjecutar = nullptr;
    // PostgreSQL: the lock, the read, the write that checks the lock, the
    // release. SQLite writes its lock rows in transactions of its own.
    if (TOficinaDePrueba::EnPostgres())
        QVERIFY2(enviadas.size() <= 4, qPrintable(enviadas.join(QLatin1Char('\n'))));
    tb->Edit();
    QCOMPARE(tb->FieldByName(L("Observaciones"))->AsString(), L("Primero"));
    tb->Cancel();
    // A record deleted meanwhile: the post fails and writes nothing.
    ta->Edit();
    b.conexion->Ejecutar(L("DELETE FROM Pacientes WHERE Apellido = 'Uno'")).finish();
    ta->FieldByName(L("Observaciones"))->SetAsString(L("Perdido"));
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, ta->Post());
    ta->Cancel();
    QCOMPARE(Contadas(*b.conexion, L("Pacientes")), 1);
}

QTEST_GUILESS_MAIN(TPruebaTablaStore)
#include "tst_TablaStore.moc"
