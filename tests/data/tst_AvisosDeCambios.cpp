// Change notices between stations: another process writes patients, this
// one watches its list follow within a second, without a re-read of the
// whole register, without touching a record in edit here, and without
// freezing through a burst. Runs on SQLite and on PostgreSQL.
#include "AvisosDeCambios.h"
#include "Conexion.h"
#include "ConexionSqlite.h"
#include "ErrorDeDatos.h"
#include "Esquema.h"
#include "OficinaDePrueba.h"
#include "Tabla.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>
#include <ctime>
#include <memory>

namespace {

// A second station in its own process, writing patients as told.
class TOtraEstacion {
public:
    explicit TOtraEstacion(const QString& destino) {
        p_.start(QStringLiteral(AYUDANTE), {QStringLiteral("ordenes"), destino});
        listo_ =
            p_.waitForStarted() && p_.waitForReadyRead(10000) && p_.readLine().trimmed() == "LISTO";
    }
    ~TOtraEstacion() {
        p_.write("fin\n");
        if (!p_.waitForFinished(10000)) p_.kill();
    }
    bool Lista() const { return listo_; }
    // Runs an order; the answer ("LISTO <ms>" or "ERROR ..."). This
    // station's event loop keeps turning meanwhile, as a window's would.
    QString Orden(const QString& orden, int esperaMs = 30000) {
        p_.write(orden.toUtf8() + '\n');
        QElapsedTimer t;
        t.start();
        while (!p_.canReadLine() && t.elapsed() < esperaMs)
            QTest::qWait(2);
        return QString::fromUtf8(p_.readLine()).trimmed();
    }

private:
    QProcess p_;
    bool listo_ = false;
};

QString Apellido(TTable& t, int pos) {
    const TRegistro r = t.RegistroEn(pos);
    return r.isEmpty() ? QString()
                       : r[t.FieldByName(QStringLiteral("Apellido"))->Indice()].toString();
}

QString Campo(TTable& t, const char* nombre) {
    return t.FieldByName(QString::fromLatin1(nombre))->AsString();
}

// One station: its connection, the patient register in surname order and
// the notices of the others' changes handed to it.
struct TEstacion {
    explicit TEstacion(const TAlias& alias) : conexion(TConexion::Abrir(alias)) {
        pacientes = std::make_unique<TTable>(conexion.get(), QStringLiteral("Pacientes"));
        pacientes->SetIndexFieldNames(QStringLiteral("Apellido;Nombre"));
        pacientes->Open();
        avisos = TAvisosDeCambios::Crear(*conexion);
        QObject::connect(avisos.get(), &TAvisosDeCambios::Cambios, pacientes.get(),
                         [this](const TCambios& c) {
                             TCambios suyos;
                             for (const TCambio& x : c)
                                 if (x.Tabla == QLatin1String("Pacientes")) suyos << x;
                             pacientes->CambiosDeOtros(suyos);
                         });
        QObject::connect(avisos.get(), &TAvisosDeCambios::Perdidos, pacientes.get(), [this] {
            pacientes->CambiosDeOtros({{QStringLiteral("Pacientes"), 0, '*'}});
        });
    }
    std::unique_ptr<TConexion> conexion;
    std::unique_ptr<TTable> pacientes;
    std::unique_ptr<TAvisosDeCambios> avisos;
};

// "Lopez" and, after it, n patients M0000, M0001...; in one statement.
void Sembrar(TConexion& c, int n) {
    QList<QVariantList> filas{{0, QStringLiteral("Lopez"), QStringLiteral("")}};
    for (int i = 0; i < n; ++i)
        filas.append(
            {i + 1, QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("")});
    c.EnTransaccion([&] {
        c.InsertarFilas(
            QStringLiteral("Pacientes"),
            {QStringLiteral("Control"), QStringLiteral("Apellido"), QStringLiteral("Nombre")},
            filas);
    });
}

int Contar(TConexion& c, const QString& sql) {
    QSqlQuery& q = c.Ejecutar(sql);
    const int n = q.next() ? q.value(0).toInt() : -1;
    q.finish();
    return n;
}

constexpr int Sembrados = 600;

// CPU time this process has used, in milliseconds.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}
} // namespace

class TPruebaAvisosDeCambios : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void AltasCambiosYBajasDeOtraEstacion_data();
    void AltasCambiosYBajasDeOtraEstacion();
    void RegistroEnEdicionEsperaYSuGrabacionGana();
    void RafagaDeMilCambiosSinPerderNinguno();
    void EstacionAtrasadaReleeTodo();
    void BaseDeVersionAnteriorAvisa();
    void SesionCortadaPorElServidor();
    void RegistroSinLugarSeguroNoSeLeeEntero();
    void ActualSigueTrasTandasGrandes();
    void TandasQuedanComoUnaLecturaNueva_data();
    void TandasQuedanComoUnaLecturaNueva();
};

void TPruebaAvisosDeCambios::AltasCambiosYBajasDeOtraEstacion_data() {
    QTest::addColumn<bool>("leidoEntero");
    // Read whole: a search placed every key in memory. By its ends: only
    // the first page was read, as when the list is first shown.
    QTest::newRow("claves leidas enteras") << true;
    QTest::newRow("leida por sus extremos") << false;
}

void TPruebaAvisosDeCambios::AltasCambiosYBajasDeOtraEstacion() {
    QFETCH(bool, leidoEntero);
    TOficinaDePrueba oficina;
    TEstacion aqui(oficina.Alias());
    Sembrar(*aqui.conexion, Sembrados);
    TTable& t = *aqui.pacientes;
    t.Close();
    t.Open();
    if (leidoEntero) QVERIFY(t.FindKey({QStringLiteral("Lopez")}));
    t.First();
    QCOMPARE(Campo(t, "Apellido"), QStringLiteral("Lopez"));

    // Whatever comes, the register is never read whole to follow it.
    QStringList leidasEnteras;
    const QRegularExpression todas(QStringLiteral("^SELECT Id FROM Pacientes ORDER BY [^L]*$"));
    aqui.conexion->AlEjecutar = [&](const QString& sql, const QVariantList&) {
        if (todas.match(sql).hasMatch()) leidasEnteras << sql;
    };

    TOtraEstacion otra(oficina.Destino());
    QVERIFY(otra.Lista());

    QVERIFY(otra.Orden(QStringLiteral("alta Aguirre")).startsWith(QStringLiteral("LISTO")));
    QTRY_COMPARE_WITH_TIMEOUT(t.RecordCount(), Sembrados + 2, 1000);
    QCOMPARE(Apellido(t, 0), QStringLiteral("Aguirre"));
    // The current record moved with its key.
    QCOMPARE(Campo(t, "Apellido"), QStringLiteral("Lopez"));
    QCOMPARE(t.RecNo(), 2);

    // A change that moves a record from the middle to the top.
    QVERIFY(
        otra.Orden(QStringLiteral("apellido M0005 Acosta")).startsWith(QStringLiteral("LISTO")));
    QTRY_COMPARE_WITH_TIMEOUT(Apellido(t, 0), QStringLiteral("Acosta"), 1000);
    QCOMPARE(t.RecordCount(), Sembrados + 2);
    QCOMPARE(t.RecNo(), 3);
    QCOMPARE(Apellido(t, 8), QStringLiteral("M0006"));

    // A change to the current record itself shows in it.
    QVERIFY(otra.Orden(QStringLiteral("nombre Lopez Juan")).startsWith(QStringLiteral("LISTO")));
    QTRY_COMPARE_WITH_TIMEOUT(Campo(t, "Nombre"), QStringLiteral("Juan"), 1000);
    QCOMPARE(t.RecNo(), 3);

    QVERIFY(otra.Orden(QStringLiteral("borrar Aguirre")).startsWith(QStringLiteral("LISTO")));
    QTRY_COMPARE_WITH_TIMEOUT(t.RecordCount(), Sembrados + 1, 1000);
    QCOMPARE(Apellido(t, 0), QStringLiteral("Acosta"));
    QCOMPARE(t.RecNo(), 2);

    // At the far end of the list too.
    QVERIFY(otra.Orden(QStringLiteral("alta Zuniga")).startsWith(QStringLiteral("LISTO")));
    QTRY_COMPARE_WITH_TIMEOUT(t.RecordCount(), Sembrados + 2, 1000);
    QCOMPARE(Apellido(t, t.RecordCount() - 1), QStringLiteral("Zuniga"));
    QCOMPARE(Campo(t, "Apellido"), QStringLiteral("Lopez"));

    if (!leidoEntero) QVERIFY2(leidasEnteras.isEmpty(), qPrintable(leidasEnteras.join('\n')));
    aqui.conexion->AlEjecutar = nullptr;
}

void TPruebaAvisosDeCambios::RegistroEnEdicionEsperaYSuGrabacionGana() {
    TOficinaDePrueba oficina;
    TEstacion aqui(oficina.Alias());
    Sembrar(*aqui.conexion, 3);
    TTable& t = *aqui.pacientes;
    t.Close();
    t.Open();
    QVERIFY(t.FindKey({QStringLiteral("Lopez")}));
    t.Edit();
    t.FieldByName(QStringLiteral("Nombre"))->SetAsString(QStringLiteral("Aqui"));

    TOtraEstacion otra(oficina.Destino());
    QVERIFY(otra.Lista());
    // The record is ours while we edit it: the other station cannot write it.
    QVERIFY(otra.Orden(QStringLiteral("nombre Lopez Alla")).startsWith(QStringLiteral("ERROR")));
    QVERIFY(otra.Orden(QStringLiteral("alta Aguirre")).startsWith(QStringLiteral("LISTO")));
    // Several checks go by; the record in edit and the set around it stay.
    QTest::qWait(800);
    QCOMPARE(t.State(), TEstado::Edicion);
    QCOMPARE(Campo(t, "Nombre"), QStringLiteral("Aqui"));
    QCOMPARE(t.RecordCount(), 4);
    QVERIFY(t.Modified());

    t.Post();
    // The waiting change comes in once the edit is over.
    QTRY_COMPARE_WITH_TIMEOUT(t.RecordCount(), 5, 1000);
    QCOMPARE(Apellido(t, 0), QStringLiteral("Aguirre"));
    QCOMPARE(Campo(t, "Apellido"), QStringLiteral("Lopez"));
    QCOMPARE(Campo(t, "Nombre"), QStringLiteral("Aqui"));
    QCOMPARE(t.RecNo(), 2);

    // The lock is free again: the other station's write goes in, and shows here.
    QVERIFY(otra.Orden(QStringLiteral("nombre Lopez Alla")).startsWith(QStringLiteral("LISTO")));
    QTRY_COMPARE_WITH_TIMEOUT(Campo(t, "Nombre"), QStringLiteral("Alla"), 1000);
}

void TPruebaAvisosDeCambios::RafagaDeMilCambiosSinPerderNinguno() {
    TOficinaDePrueba oficina;
    TEstacion aqui(oficina.Alias());
    Sembrar(*aqui.conexion, Sembrados);
    TTable& t = *aqui.pacientes;
    t.Close();
    t.Open();
    QVERIFY(t.FindKey({QStringLiteral("M0300")}));

    TOtraEstacion otra(oficina.Destino());
    QVERIFY(otra.Lista());
    // The longest time the event loop went without turning while the
    // changes came in: what a user would feel as a frozen window.
    QElapsedTimer reloj;
    qint64 anterior = 0, peor = 0;
    QTimer latido;
    QObject::connect(&latido, &QTimer::timeout, [&] {
        const qint64 ahora = reloj.elapsed();
        peor = std::max(peor, ahora - anterior);
        anterior = ahora;
    });
    reloj.start();
    latido.start(5);
    // The other station posts one by one while this one keeps turning.
    const QString respuesta = otra.Orden(QStringLiteral("rafaga 1000"), 120000);
    QVERIFY2(respuesta.startsWith(QStringLiteral("LISTO")), qPrintable(respuesta));
    QTRY_COMPARE_WITH_TIMEOUT(t.RecordCount(), Sembrados + 1000 + 1, 1000);
    QTest::qWait(300);
    latido.stop();
    QCOMPARE(Campo(t, "Apellido"), QStringLiteral("M0300"));
    QCOMPARE(t.RecNo(), 301 + 1);
    QCOMPARE(Apellido(t, Sembrados + 1000), QStringLiteral("Rafaga00999"));
    // How long the window stood still is a figure, not a pass or fail on a
    // shared machine: bench_avisos measures it; here it is only printed.
    qInfo("longest stall while absorbing 1000 changes: %lld ms", peor);
}

void TPruebaAvisosDeCambios::EstacionAtrasadaReleeTodo() {
    if (TOficinaDePrueba::EnPostgres())
        QSKIP("a server hands every notification to a live session: nothing is trimmed");
    TOficinaDePrueba oficina;
    TEstacion aqui(oficina.Alias());
    Sembrar(*aqui.conexion, 3);
    TTable& t = *aqui.pacientes;
    t.Close();
    t.Open();
    QVERIFY(t.FindKey({QStringLiteral("Lopez")}));
    QSignalSpy perdidos(aqui.avisos.get(), &TAvisosDeCambios::Perdidos);
    QSignalSpy cambios(aqui.avisos.get(), &TAvisosDeCambios::Cambios);

    // More changes than the log keeps, while this station does not look.
    const int muchos = TConexionSqlite::CambiosGuardados + 1500;
    {
        auto otra = TConexion::Abrir(oficina.Alias());
        QList<QVariantList> filas;
        for (int i = 0; i < muchos; ++i)
            filas.append(
                {i, QStringLiteral("N%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("")});
        otra->EnTransaccion([&] {
            for (int desde = 0; desde < muchos; desde += 500)
                otra->InsertarFilas(QStringLiteral("Pacientes"),
                                    {QStringLiteral("Control"), QStringLiteral("Apellido"),
                                     QStringLiteral("Nombre")},
                                    filas.mid(desde, 500));
        });
        // The log never grows past what it keeps and one trimming step.
        QVERIFY(Contar(*otra, QStringLiteral("SELECT count(*) FROM Cambios")) <=
                TConexionSqlite::CambiosGuardados + 1000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(perdidos.count(), 1, 1000);
    QCOMPARE(cambios.count(), 0);
    QCOMPARE(t.RecordCount(), 4 + muchos);
    QCOMPARE(Campo(t, "Apellido"), QStringLiteral("Lopez"));
}

void TPruebaAvisosDeCambios::BaseDeVersionAnteriorAvisa() {
    TOficinaDePrueba oficina;
    {
        // A database as the previous version left it: no triggers, no log.
        auto c = TConexion::Abrir(oficina.Alias());
        for (const TDefTabla& d : Esquema::Tablas()) {
            if (!Esquema::ConAvisos(d)) continue;
            if (TOficinaDePrueba::EnPostgres()) {
                c->Ejecutar(QStringLiteral("DROP TRIGGER %1_cambios ON %1").arg(d.Nombre));
            } else {
                for (const char* s : {"i", "u", "d"})
                    c->Ejecutar(QStringLiteral("DROP TRIGGER %1_cambio_%2")
                                    .arg(d.Nombre, QLatin1String(s)));
            }
        }
        if (!TOficinaDePrueba::EnPostgres()) c->Ejecutar(QStringLiteral("DROP TABLE Cambios"));
        c->Ejecutar(QStringLiteral("UPDATE Esquema SET Version = 3"));
    }
    TEstacion aqui(oficina.Alias());
    QCOMPARE(Contar(*aqui.conexion, QStringLiteral("SELECT Version FROM Esquema")),
             Esquema::Version);
    QSignalSpy cambios(aqui.avisos.get(), &TAvisosDeCambios::Cambios);
    auto otra = TConexion::Abrir(oficina.Alias());
    Sembrar(*otra, 1);
    QTRY_COMPARE_WITH_TIMEOUT(cambios.count(), 1, 1000);
    const TCambios c = cambios.at(0).at(0).value<TCambios>();
    QCOMPARE(c.size(), 2);
    QCOMPARE(c[0].Tabla, QStringLiteral("Pacientes"));
    QCOMPARE(c[0].Tipo, 'I');
}

void TPruebaAvisosDeCambios::SesionCortadaPorElServidor() {
    if (!TOficinaDePrueba::EnPostgres()) QSKIP("only a server connection can break");
    TOficinaDePrueba oficina;
    TEstacion aqui(oficina.Alias());
    Sembrar(*aqui.conexion, 3);
    TTable& t = *aqui.pacientes;
    t.Close();
    t.Open();
    QVERIFY(t.FindKey({QStringLiteral("Lopez")}));
    QSignalSpy perdidos(aqui.avisos.get(), &TAvisosDeCambios::Perdidos);
    auto otra = TConexion::Abrir(oficina.Alias());
    // The server ends this station's session, as a restart would.
    QSqlQuery& q = otra->Ejecutar(QStringLiteral(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name "
        "LIKE 'Sarvendos@%' AND pid <> pg_backend_pid()"));
    QVERIFY(q.next() && q.value(0).toBool());
    q.finish();
    // Idle meanwhile, the station does not spin on the closed socket.
    const double antes = CpuMs();
    QTest::qWait(1000);
    const double gastado = CpuMs() - antes;
    QVERIFY2(gastado < 300, qPrintable(QString::number(gastado)));
    // The next operation connects again (the first one finds the session
    // gone); the notices listen again and say that some may have been missed.
    try {
        t.Refresh();
    } catch (const EErrorDeDatos&) {
    }
    t.Refresh();
    QTRY_COMPARE_WITH_TIMEOUT(perdidos.count(), 1, 1000);
    Sembrar(*otra, 0);
    QTRY_COMPARE_WITH_TIMEOUT(t.RecordCount(), 5, 1000);
}

// A record whose order value is null has no certain place for the binary
// search: the register is read again by its ends, never whole.
void TPruebaAvisosDeCambios::RegistroSinLugarSeguroNoSeLeeEntero() {
    TOficinaDePrueba oficina;
    auto c = TConexion::Abrir(oficina.Alias());
    QList<QVariantList> filas;
    for (int i = 0; i < Sembrados; ++i)
        filas.append({i, c->ValorParaSql(QDate(2024, 1, 1).addDays(i), TTipoCampo::Fecha),
                      QStringLiteral("Detalle"), 10.0});
    c->EnTransaccion([&] {
        c->InsertarFilas(QStringLiteral("MovimientosDeCaja"),
                         {QStringLiteral("Control"), QStringLiteral("Fecha"),
                          QStringLiteral("Detalle"), QStringLiteral("Importe")},
                         filas);
    });
    TTable t(c.get(), QStringLiteral("MovimientosDeCaja"));
    t.SetIndexFieldNames(QStringLiteral("Fecha;Control"));
    t.Open();
    QVERIFY(t.FindKey({QDate(2024, 1, 11)}));
    auto avisos = TAvisosDeCambios::Crear(*c);
    QObject::connect(avisos.get(), &TAvisosDeCambios::Cambios, &t,
                     [&t](const TCambios& x) { t.CambiosDeOtros(x); });
    QStringList leidasEnteras;
    const QRegularExpression todas(
        QStringLiteral("^SELECT Id FROM MovimientosDeCaja ORDER BY [^L]*$"));
    c->AlEjecutar = [&](const QString& sql, const QVariantList&) {
        if (todas.match(sql).hasMatch()) leidasEnteras << sql;
    };

    auto otra = TConexion::Abrir(oficina.Alias());
    otra->Ejecutar(QStringLiteral("INSERT INTO MovimientosDeCaja (Control, Fecha, Detalle, "
                                  "Importe) VALUES (?, NULL, ?, ?)"),
                   {999, QStringLiteral("Sin fecha"), 5.0})
        .finish();
    QTRY_COMPARE_WITH_TIMEOUT(t.RecordCount(), Sembrados + 1, 1000);
    QCOMPARE(t.FieldByName(QStringLiteral("Fecha"))->AsDate(), QDate(2024, 1, 11));
    QVERIFY2(leidasEnteras.isEmpty(), qPrintable(leidasEnteras.join('\n')));
    c->AlEjecutar = nullptr;
}

// Large batches of new records before and after the current one, handed
// straight to the register as the notices would: the current record keeps
// its key, however far it moves from either end of the list.
void TPruebaAvisosDeCambios::ActualSigueTrasTandasGrandes() {
    TOficinaDePrueba oficina;
    auto c = TConexion::Abrir(oficina.Alias());
    Sembrar(*c, Sembrados);
    TTable t(c.get(), QStringLiteral("Pacientes"));
    t.SetIndexFieldNames(QStringLiteral("Apellido;Nombre"));
    t.Open();
    QVERIFY(t.FindKey({QStringLiteral("M0300")}));
    auto otra = TConexion::Abrir(oficina.Alias());
    for (int tanda = 0; tanda < 3; ++tanda) {
        TCambios cambios;
        otra->EnTransaccion([&] {
            for (int i = 0; i < 300; ++i) {
                QSqlQuery& q = otra->Ejecutar(
                    QStringLiteral("INSERT INTO Pacientes (Control, Apellido, Nombre) VALUES "
                                   "(?, ?, ?)") +
                        otra->SufijoInsertar(),
                    {0,
                     QStringLiteral("%1%2-%3")
                         .arg(i % 2 ? QLatin1Char('A') : QLatin1Char('Z'))
                         .arg(tanda)
                         .arg(i, 3, 10, QLatin1Char('0')),
                     QString()});
                cambios.append({QStringLiteral("Pacientes"),
                                otra->UltimoId(q, QStringLiteral("Pacientes")), 'I'});
                q.finish();
            }
        });
        t.CambiosDeOtros(cambios);
        QCOMPARE(t.RecordCount(), Sembrados + 1 + 300 * (tanda + 1));
        QCOMPARE(Campo(t, "Apellido"), QStringLiteral("M0300"));
        QCOMPARE(t.RecNo(), 302 + 150 * (tanda + 1));
    }
}

void TPruebaAvisosDeCambios::TandasQuedanComoUnaLecturaNueva_data() {
    QTest::addColumn<bool>("leidoEntero");
    QTest::addColumn<int>("relleno");
    // Small, so that the records of a batch meet in each other's searches;
    // large enough for its ends to stay apart when only they are read.
    QTest::newRow("claves leidas enteras") << true << 50;
    QTest::newRow("leida por sus extremos") << false << 900;
}

// Whatever a batch holds (records whose new places depend on each other,
// several transactions, one record written twice, notices that come a
// batch late), the register ends as a fresh read would show it, row by row.
void TPruebaAvisosDeCambios::TandasQuedanComoUnaLecturaNueva() {
    QFETCH(bool, leidoEntero);
    QFETCH(int, relleno);
    TOficinaDePrueba oficina;
    auto c = TConexion::Abrir(oficina.Alias());
    auto otra = TConexion::Abrir(oficina.Alias());
    // a..g first (Id 1 to 7), then a block in the middle that keeps the
    // ends of the list apart when only they are read.
    QList<QVariantList> filas;
    for (const char* a : {"a", "b", "c", "d", "e", "f", "g"})
        filas.append({0, QString::fromLatin1(a), QStringLiteral("")});
    for (int i = 0; i < relleno; ++i)
        filas.append(
            {0, QStringLiteral("m%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("")});
    otra->EnTransaccion([&] {
        otra->InsertarFilas(
            QStringLiteral("Pacientes"),
            {QStringLiteral("Control"), QStringLiteral("Apellido"), QStringLiteral("Nombre")},
            filas);
    });
    std::vector<qint64> vivos;
    {
        QSqlQuery& q = otra->Ejecutar(QStringLiteral("SELECT Id FROM Pacientes ORDER BY Id"));
        while (q.next())
            vivos.push_back(q.value(0).toLongLong());
        q.finish();
    }
    const qint64 idA = vivos[0], idD = vivos[3], idG = vivos[6], idM = vivos[7 + relleno / 2];

    TTable t(c.get(), QStringLiteral("Pacientes"));
    t.SetIndexFieldNames(QStringLiteral("Apellido;Nombre"));
    t.Open();
    // The current record is never written by the other station: it must
    // keep its key through every batch.
    const qint64 actual = leidoEntero ? idM : idA;
    if (leidoEntero)
        QVERIFY(t.FindKey({QStringLiteral("m%1").arg(relleno / 2, 4, 10, QLatin1Char('0'))}));
    else
        t.First();
    QCOMPARE(t.GetBookmark().Id, actual);
    QStringList leidasEnteras;
    const QRegularExpression todas(QStringLiteral("^SELECT Id FROM Pacientes ORDER BY [^L]*$"));
    c->AlEjecutar = [&](const QString& sql, const QVariantList&) {
        if (todas.match(sql).hasMatch()) leidasEnteras << sql;
    };

    // Row by row against a fresh read on the other connection: the whole
    // list, or the rows at its ends when only they are read.
    const auto Comparar = [&](const QString& cuando) {
        TTable nueva(otra.get(), QStringLiteral("Pacientes"));
        nueva.SetIndexFieldNames(QStringLiteral("Apellido;Nombre"));
        nueva.Open();
        const int n = nueva.RecordCount();
        QCOMPARE(t.RecordCount(), n);
        const int apellido = t.FieldByName(QStringLiteral("Apellido"))->Indice();
        for (int pos = 0; pos < n; ++pos) {
            if (!leidoEntero && pos == 40) pos = std::max(pos, n - 40);
            const qint64 esperado = nueva.BookmarkEn(pos).Id;
            if (t.BookmarkEn(pos).Id != esperado || t.RegistroEn(pos)[apellido].toString() !=
                                                        nueva.RegistroEn(pos)[apellido].toString())
                QFAIL(qPrintable(QStringLiteral("%1: en %2 está %3 \"%4\" y debía estar %5 \"%6\"")
                                     .arg(cuando)
                                     .arg(pos)
                                     .arg(t.BookmarkEn(pos).Id)
                                     .arg(t.RegistroEn(pos)[apellido].toString())
                                     .arg(esperado)
                                     .arg(nueva.RegistroEn(pos)[apellido].toString())));
        }
        QCOMPARE(t.GetBookmark().Id, actual);
    };

    TCambios pendientes;
    const auto Renombrar = [&](qint64 id, const QString& apellido) {
        otra->Ejecutar(QStringLiteral("UPDATE Pacientes SET Apellido = ? WHERE Id = ?"),
                       {apellido, id})
            .finish();
        pendientes.append({QStringLiteral("Pacientes"), id, 'U'});
    };

    // Two records whose new places depend on each other, in one transaction.
    otra->EnTransaccion([&] {
        Renombrar(idG, QStringLiteral("bz"));
        Renombrar(idD, QStringLiteral("a0"));
    });
    t.CambiosDeOtros(pendientes);
    pendientes.clear();
    Comparar(QStringLiteral("a0 y bz"));
    if (QTest::currentTestFailed()) return;
    QStringList primeros;
    for (int pos = 0; pos < 7; ++pos)
        primeros
            << t.RegistroEn(pos)[t.FieldByName(QStringLiteral("Apellido"))->Indice()].toString();
    QCOMPARE(primeros, QString::fromLatin1("a a0 b bz c e f").split(QLatin1Char(' ')));

    // Random batches of new, renamed and deleted records. Names fall
    // before and after the middle block, tie on Spanish order ("áb" and
    // "ab"), and the middle block's records move to either end.
    QRandomGenerator azar(2112);
    const QString letras = QString::fromUtf8("abcáñyzAZ");
    const auto Nombre = [&] {
        QString s;
        for (int i = 0; i < 2; ++i)
            s += letras.at(azar.bounded(int(letras.size())));
        return s;
    };
    const auto Otro = [&] {
        qint64 id = actual;
        while (id == actual)
            id = vivos[size_t(azar.bounded(int(vivos.size())))];
        return id;
    };
    for (int ronda = 0; ronda < 60; ++ronda) {
        const int transacciones = 1 + azar.bounded(3);
        // Now and then a batch of more changes than are placed one by one.
        const int porTransaccion = ronda % 15 == 14 ? 20 : 1 + azar.bounded(6);
        for (int k = 0; k < transacciones; ++k) {
            otra->EnTransaccion([&] {
                for (int i = 0; i < porTransaccion; ++i) {
                    const int que = azar.bounded(10);
                    if (que < 4) {
                        QSqlQuery& q = otra->Ejecutar(
                            QStringLiteral("INSERT INTO Pacientes (Control, Apellido, Nombre) "
                                           "VALUES (?, ?, ?)") +
                                otra->SufijoInsertar(),
                            {0, Nombre(), QStringLiteral("")});
                        const qint64 id = otra->UltimoId(q, QStringLiteral("Pacientes"));
                        q.finish();
                        vivos.push_back(id);
                        pendientes.append({QStringLiteral("Pacientes"), id, 'I'});
                    } else if (que < 8) {
                        Renombrar(Otro(), Nombre());
                    } else {
                        const qint64 id = Otro();
                        otra->Ejecutar(QStringLiteral("DELETE FROM Pacientes WHERE Id = ?"), {id})
                            .finish();
                        vivos.erase(std::find(vivos.begin(), vivos.end(), id));
                        pendientes.append({QStringLiteral("Pacientes"), id, 'D'});
                    }
                }
            });
        }
        // A third of the time the last transaction's notices come with the
        // next batch: its records are already changed when this one is placed.
        if (azar.bounded(3) == 0) {
            const int llegan = int(pendientes.size()) - porTransaccion;
            t.CambiosDeOtros(pendientes.mid(0, llegan));
            pendientes = pendientes.mid(llegan);
            continue;
        }
        t.CambiosDeOtros(pendientes);
        pendientes.clear();
        Comparar(QStringLiteral("ronda %1").arg(ronda));
        if (QTest::currentTestFailed()) return;
    }
    t.CambiosDeOtros(pendientes);
    Comparar(QStringLiteral("al final"));
    if (QTest::currentTestFailed()) return;
    if (!leidoEntero) QVERIFY2(leidasEnteras.isEmpty(), qPrintable(leidasEnteras.join('\n')));
    c->AlEjecutar = nullptr;
}

QTEST_MAIN(TPruebaAvisosDeCambios)
#include "tst_AvisosDeCambios.moc"
