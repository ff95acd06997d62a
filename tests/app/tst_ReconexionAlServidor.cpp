// An office whose server restarts, stops for a while, is down when a
// station starts, or dies and is replaced by its standby: the stations keep
// their windows, say once that the server cannot be reached, come back by
// themselves, and lose nothing acknowledged. Each case has a cluster of its
// own (tests/comun/ServidorDePrueba.h), reached through a libpq service as
// an office's stations reach theirs.
#include "Alias.h"
#include "Conexion.h"
#include "DatosDelRegistro.h"
#include "ErrorDeDatos.h"
#include "MensajesVistos.h"
#include "Modulo.h"
#include "OficinaDePrueba.h"
#include "Sarvendos.h"
#include "SeccionPacientes.h"
#include "ServidorDePrueba.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QtTest>
#include <chrono>
#include <memory>
#include <thread>

namespace {
const QString Servicio = QStringLiteral("sarvendos_corte");

// The stations' service file: one host, or a primary and its standby of
// which only the one that takes writes is chosen.
void EscribirServicio(const QString& carpeta, const QList<const TServidorDePrueba*>& servidores) {
    QStringList hosts, puertos;
    for (const TServidorDePrueba* s : servidores) {
        hosts << s->Host();
        puertos << QString::number(s->Puerto());
    }
    QFile f(carpeta + QStringLiteral("/pg_service.conf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[%1]\nhost=%2\nport=%3\ndbname=postgres\nuser=postgres\n"
                           "target_session_attrs=read-write\n")
                .arg(Servicio, hosts.join(QLatin1Char(',')), puertos.join(QLatin1Char(',')))
                .toUtf8());
    f.close();
    qputenv("PGSERVICEFILE", f.fileName().toLocal8Bit());
    for (const char* v : {"PGHOST", "PGPORT", "PGDATABASE", "PGUSER", "PGSERVICE"})
        qunsetenv(v);
}

TAlias AliasDelServicio() {
    TAlias a;
    a.motor = TAlias::Motor::Postgres;
    a.servicio = Servicio;
    return a;
}

void AgregarPaciente(TModulo& m, const QString& apellido, const QString& nombre = {}) {
    TTable* p = m.Parte<TDatosDelRegistro>().tPacientes;
    p->Append();
    p->FieldByName(QStringLiteral("Apellido"))->SetAsString(apellido);
    p->FieldByName(QStringLiteral("Nombre"))->SetAsString(nombre);
    p->Post();
}

QString Nombre(TModulo& m) {
    return m.Parte<TDatosDelRegistro>()
        .tPacientes->FieldByName(QStringLiteral("Nombre"))
        ->AsString();
}

// A window with a section's work area, shown: the idle station follows the
// notices through the patient register's section, as the program does.
struct TVentana {
    TVentana() {
        ventana.resize(680, 500);
        ventana.show();
    }
    QWidget ventana;
};

QLabel* LineaSinServidor(TFormaPrincipal& forma) {
    return forma.findChild<QLabel*>(QStringLiteral("lSinServidor"));
}
} // namespace

class TPruebaReconexion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void ReinicioBajoDosEstaciones();
    void ServidorDetenidoUnRato();
    void EdicionQueNoSePuedeConservar_data();
    void EdicionQueNoSePuedeConservar();
    void ArranqueConElServidorCaido_data();
    void ArranqueConElServidorCaido();
    void RelevoPorElEspejo();

private:
    // The cluster of the case, started.
    std::unique_ptr<TServidorDePrueba> NuevoServidor() {
        auto s = std::make_unique<TServidorDePrueba>(carpeta_->path(), QStringLiteral("primario"),
                                                     54321);
        if (!s->Crear() || !s->Iniciar()) return nullptr;
        return s;
    }
    std::unique_ptr<QTemporaryDir> carpeta_;
};

void TPruebaReconexion::init() {
    if (!TServidorDePrueba::Disponible()) QSKIP("PostgreSQL 15's server tools are not installed");
    carpeta_ = std::make_unique<QTemporaryDir>();
    QVERIFY(carpeta_->isValid());
}

// One station in edit, one idle, and the server restarted under them: both
// come back by themselves, the edit is posted under its lock taken back,
// and the idle one shows it through the notices it listens to again.
void TPruebaReconexion::ReinicioBajoDosEstaciones() {
    auto servidor = NuevoServidor();
    QVERIFY(servidor);
    EscribirServicio(carpeta_->path(), {servidor.get()});
    TOficinaDePrueba oficina;
    TMensajesVistos vistos;
    TModulo a(AliasDelServicio()), b(AliasDelServicio());
    QVERIFY(a.Parte<TDatosDelRegistro>().tPacientes->Active() &&
            b.Parte<TDatosDelRegistro>().tPacientes->Active());
    TFormaPrincipal forma;
    forma.FijarModulo(&a);
    QLabel* linea = LineaSinServidor(forma);
    QVERIFY(linea);
    TVentana v;
    TSeccionPacientes seccion(b, &v.ventana);
    AgregarPaciente(a, QStringLiteral("Lopez"), QStringLiteral("antes"));
    QVERIFY(b.Parte<TDatosDelRegistro>().tPacientes->FindKey({QStringLiteral("Lopez")}));
    QTRY_COMPARE_WITH_TIMEOUT(Nombre(b), QStringLiteral("antes"), 2000);

    QVERIFY(a.Parte<TDatosDelRegistro>().tPacientes->FindKey({QStringLiteral("Lopez")}));
    a.Parte<TDatosDelRegistro>().tPacientes->Edit();
    a.Parte<TDatosDelRegistro>()
        .tPacientes->FieldByName(QStringLiteral("Nombre"))
        ->SetAsString(QStringLiteral("editado"));

    QVERIFY(servidor->Reiniciar());
    QElapsedTimer desdeLaVuelta;
    desdeLaVuelta.start();
    // Both notice the loss (the line shows on A's window) and come back
    // without anyone touching them.
    QTRY_VERIFY_WITH_TIMEOUT(a.Conexion()->Generacion() >= 1 && !a.SinServidor(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(b.Conexion()->Generacion() >= 1 && !b.SinServidor(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(linea->isHidden(), 2000);
    qInfo("server back to both stations connected: %lld ms", desdeLaVuelta.elapsed());
    QCOMPARE(a.Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Edicion);
    a.Parte<TDatosDelRegistro>().tPacientes->Post();
    QTRY_COMPARE_WITH_TIMEOUT(Nombre(b), QStringLiteral("editado"), 3000);
    qInfo("server back to the other station showing the post: %lld ms", desdeLaVuelta.elapsed());
    // Nothing was lost and nobody was shown a box.
    QCOMPARE(servidor->Psql(QStringLiteral("SELECT Nombre FROM Pacientes")),
             QStringLiteral("editado"));
    QVERIFY2(vistos.textos.isEmpty(), qPrintable(vistos.textos.join(QLatin1Char('|'))));
}

// The server stopped for 20 seconds: the line shows once and goes; a post
// tried meanwhile fails with the store's Spanish error and keeps the record
// in edit; after the server is back the post goes through and both
// stations' posts are all there.
void TPruebaReconexion::ServidorDetenidoUnRato() {
    auto servidor = NuevoServidor();
    QVERIFY(servidor);
    EscribirServicio(carpeta_->path(), {servidor.get()});
    TOficinaDePrueba oficina;
    TMensajesVistos vistos;
    TModulo a(AliasDelServicio()), b(AliasDelServicio());
    TFormaPrincipal forma;
    forma.FijarModulo(&a);
    QLabel* linea = LineaSinServidor(forma);
    QSignalSpy perdido(&a, &TModulo::ServidorPerdido);
    for (int i = 0; i < 5; ++i)
        AgregarPaciente(i % 2 ? a : b, QStringLiteral("Antes%1").arg(i));

    // A new patient being typed when the server goes.
    a.Parte<TDatosDelRegistro>().tPacientes->Append();
    a.Parte<TDatosDelRegistro>()
        .tPacientes->FieldByName(QStringLiteral("Apellido"))
        ->SetAsString(QStringLiteral("Durante"));

    QVERIFY(servidor->Detener());
    QTRY_VERIFY_WITH_TIMEOUT(!linea->isHidden(), 5000);
    QVERIFY(linea->text().contains(QStringLiteral("No se puede conectar con el servidor")));
    QVERIFY(linea->text().contains(Servicio));
    try {
        a.Parte<TDatosDelRegistro>().tPacientes->Post();
        QFAIL("a post without a server was accepted");
    } catch (const ESinServidor& e) {
        QVERIFY(e.Mensaje().contains(QStringLiteral("servidor")));
        QVERIFY2(!e.Mensaje().contains(QStringLiteral("connect"), Qt::CaseInsensitive),
                 qPrintable(e.Mensaje()));
    }
    QCOMPARE(a.Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Insercion);
    QCOMPARE(a.Parte<TDatosDelRegistro>()
                 .tPacientes->FieldByName(QStringLiteral("Apellido"))
                 ->AsString(),
             QStringLiteral("Durante"));
    QTest::qWait(20000);
    // Said once for the whole time, however many tries.
    QCOMPARE(perdido.count(), 1);
    QVERIFY(!linea->isHidden());

    QVERIFY(servidor->Iniciar());
    QElapsedTimer desdeLaVuelta;
    desdeLaVuelta.start();
    QTRY_VERIFY_WITH_TIMEOUT(linea->isHidden(), 10000);
    qInfo("server back to the line gone: %lld ms", desdeLaVuelta.elapsed());
    a.Parte<TDatosDelRegistro>().tPacientes->Post();
    QTRY_VERIFY_WITH_TIMEOUT(!b.SinServidor(), 10000);
    AgregarPaciente(b, QStringLiteral("Despues"));
    QCOMPARE(servidor->Psql(QStringLiteral("SELECT count(*) FROM Pacientes")), QStringLiteral("7"));
    QCOMPARE(perdido.count(), 1);
    QVERIFY2(vistos.textos.isEmpty(), qPrintable(vistos.textos.join(QLatin1Char('|'))));
}

// While A was away, B wrote or holds the record A has in edit: A keeps
// what was typed on screen, is told once which edit could not be kept and
// why, and can no longer post over B's work.
void TPruebaReconexion::EdicionQueNoSePuedeConservar_data() {
    QTest::addColumn<QString>("otra");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("modificado") << QStringLiteral("graba") << QStringLiteral("lo modificó");
    QTest::newRow("en edicion") << QStringLiteral("edita")
                                << QStringLiteral("empezó a modificarlo");
    QTest::newRow("eliminado") << QStringLiteral("borra") << QStringLiteral("lo eliminó");
}

void TPruebaReconexion::EdicionQueNoSePuedeConservar() {
    QFETCH(QString, otra);
    QFETCH(QString, motivo);
    auto servidor = NuevoServidor();
    QVERIFY(servidor);
    EscribirServicio(carpeta_->path(), {servidor.get()});
    TOficinaDePrueba oficina;
    TMensajesVistos vistos;
    TModulo a(AliasDelServicio()), b(AliasDelServicio());
    AgregarPaciente(a, QStringLiteral("Lopez"), QStringLiteral("antes"));
    QVERIFY(a.Parte<TDatosDelRegistro>().tPacientes->FindKey({QStringLiteral("Lopez")}));
    a.Parte<TDatosDelRegistro>().tPacientes->Edit();
    a.Parte<TDatosDelRegistro>()
        .tPacientes->FieldByName(QStringLiteral("Nombre"))
        ->SetAsString(QStringLiteral("de A"));

    // Nothing runs A's event loop here: A learns of the restart only after
    // B, whose own statements connect again, has done its part.
    QVERIFY(servidor->Reiniciar());
    TTable* p = b.Parte<TDatosDelRegistro>().tPacientes;
    try {
        p->Refresh();
    } catch (const EErrorDeDatos&) {
    }
    QVERIFY(p->FindKey({QStringLiteral("Lopez")}));
    if (otra == QStringLiteral("borra")) {
        p->Delete();
    } else {
        p->Edit();
        if (otra == QStringLiteral("graba")) {
            p->FieldByName(QStringLiteral("Nombre"))->SetAsString(QStringLiteral("de B"));
            p->Post();
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(a.Conexion()->Generacion() >= 1 && !vistos.textos.isEmpty(), 15000);
    QCOMPARE(vistos.textos.size(), 1);
    QVERIFY2(vistos.textos[0].contains(QStringLiteral("Pacientes")) &&
                 vistos.textos[0].contains(motivo),
             qPrintable(vistos.textos[0]));
    // What A typed is still on screen, and cannot be written over B's work.
    QCOMPARE(a.Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Edicion);
    QCOMPARE(Nombre(a), QStringLiteral("de A"));
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, a.Parte<TDatosDelRegistro>().tPacientes->Post());
    a.Parte<TDatosDelRegistro>().tPacientes->Cancel();
    const QString esperado = otra == QStringLiteral("graba")   ? QStringLiteral("de B")
                             : otra == QStringLiteral("edita") ? QStringLiteral("antes")
                                                               : QString();
    QCOMPARE(servidor->Psql(QStringLiteral("SELECT Nombre FROM Pacientes")), esperado);
    if (p->State() == TEstado::Edicion) p->Cancel();
}

// The server down at start: one Spanish box naming it, with "Reintentar"
// and "Salir". "Reintentar" once it is up opens the office as usual;
// "Salir" ends there, without a second box.
void TPruebaReconexion::ArranqueConElServidorCaido_data() {
    QTest::addColumn<bool>("reintentar");
    QTest::newRow("Reintentar") << true;
    QTest::newRow("Salir") << false;
}

void TPruebaReconexion::ArranqueConElServidorCaido() {
    QFETCH(bool, reintentar);
    auto servidor = NuevoServidor();
    QVERIFY(servidor);
    EscribirServicio(carpeta_->path(), {servidor.get()});
    QVERIFY(servidor->Detener());
    TOficinaDePrueba oficina;
    QStringList textos;
    // The program's own operator, the message boxes, answered here.
    FijarOperador(&Mensajes::OperadorConCajas());
    Mensajes::FijarRespondedor([&](const QString&, const QString& texto, bool pregunta) {
        textos << texto;
        if (!pregunta || !reintentar) return false;
        // The operator goes to the server, starts it, and comes back.
        return textos.size() > 1 || servidor->Iniciar();
    });
    {
        TModulo m(AliasDelServicio());
        Mensajes::FijarRespondedor({});
        FijarOperador(nullptr);
        QCOMPARE(textos.size(), 1);
        QVERIFY2(textos[0].contains(QStringLiteral("No se puede conectar con el servidor")) &&
                     textos[0].contains(Servicio),
                 qPrintable(textos[0]));
        for (const char* ingles : {"connect to", "No such file", "server", "socket"})
            QVERIFY2(!textos[0].contains(QLatin1String(ingles)), qPrintable(textos[0]));
        QCOMPARE(m.SalirAlEmpezar(), !reintentar);
        QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->Active(), reintentar);
        if (reintentar) AgregarPaciente(m, QStringLiteral("Primero"));
    }
    if (reintentar)
        QCOMPARE(servidor->Psql(QStringLiteral("SELECT Apellido FROM Pacientes")),
                 QStringLiteral("Primero"));
}

// A primary with a synchronous standby; the primary is killed while a
// station posts in a loop, the standby promoted. Every post acknowledged is
// on the new primary, and the station goes on posting without a restart.
void TPruebaReconexion::RelevoPorElEspejo() {
    TServidorDePrueba primario(carpeta_->path(), QStringLiteral("primario"), 54321);
    TServidorDePrueba espejo(carpeta_->path(), QStringLiteral("espejo"), 54322);
    QVERIFY(primario.Crear({QStringLiteral("synchronous_standby_names = 'espejo'")}));
    QVERIFY(primario.Iniciar());
    QVERIFY(espejo.CrearEspejoDe(primario, QStringLiteral("espejo")));
    QVERIFY(espejo.Iniciar());
    QTRY_COMPARE_WITH_TIMEOUT(
        primario.Psql(QStringLiteral("SELECT sync_state FROM pg_stat_replication")),
        QStringLiteral("sync"), 20000);
    EscribirServicio(carpeta_->path(), {&primario, &espejo});
    TOficinaDePrueba oficina;
    TMensajesVistos vistos;
    TModulo m(AliasDelServicio());
    QVERIFY(m.Parte<TDatosDelRegistro>().tPacientes->Active());

    QStringList confirmados, fallidos;
    bool promovido = false, muerto = false;
    std::thread verdugo;
    QElapsedTimer reloj;
    qint64 muerteMs = -1;
    reloj.start();
    for (int i = 0; confirmados.size() < 120 && reloj.elapsed() < 90000; ++i) {
        if (confirmados.size() == 40 && !muerto) {
            muerto = true;
            // The kill lands while the loop posts, not between two posts.
            verdugo = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                primario.Matar();
            });
            muerteMs = reloj.elapsed();
        }
        const QString apellido = QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'));
        try {
            if (m.Parte<TDatosDelRegistro>().tPacientes->State() == TEstado::Insercion)
                m.Parte<TDatosDelRegistro>().tPacientes->Cancel();
            AgregarPaciente(m, apellido);
            confirmados << apellido;
        } catch (const EErrorDeDatos&) {
            fallidos << apellido;
            if (verdugo.joinable() && !promovido) {
                // The office's administrator promotes the standby.
                verdugo.join();
                QVERIFY(espejo.Promover());
                promovido = true;
            }
            QTest::qWait(100);
        }
    }
    if (verdugo.joinable()) verdugo.join();
    QVERIFY(promovido);
    QCOMPARE(confirmados.size(), 120);
    qInfo("failover: %lld posts failed while the standby took over; 80 more posted within "
          "%lld ms of the kill",
          qint64(fallidos.size()), reloj.elapsed() - muerteMs);
    const QStringList enEspejo =
        espejo.Psql(QStringLiteral("SELECT Apellido FROM Pacientes ORDER BY Apellido"))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& a : std::as_const(confirmados))
        QVERIFY2(enEspejo.contains(a), qPrintable(a));
    // A post whose answer the kill cut off may have been written all the
    // same; nothing else is there.
    for (const QString& a : enEspejo)
        QVERIFY2(confirmados.contains(a) || fallidos.contains(a), qPrintable(a));
    QCOMPARE(espejo.Psql(QStringLiteral("SELECT pg_is_in_recovery()")), QStringLiteral("f"));
}

QTEST_MAIN(TPruebaReconexion)
#include "tst_ReconexionAlServidor.moc"
