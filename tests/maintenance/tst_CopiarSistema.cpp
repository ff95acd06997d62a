// The backup at closing on a test office: when it runs, what it copies and
// leaves, how it fails, and that the database copy is sound and complete
// while another station's process keeps posting. The backup folder is then
// started as an office, which is how an office restores.
#define SARVENDOS_PRUEBA_CON_BASE
#include "AnimacionDeCopia.h"
#include "ArchivosDePrueba.h"
#include "CajaDeCarpeta.h"
#include "ClavesDeConfiguracion.h"
#include "Conexion.h"
#include "CopiaDeArchivos.h"
#include "DatosDelRegistro.h"
#include "MensajesVistos.h"
#include "Modulo.h"
#include "OficinaDePrueba.h"
#include "UCopiarSistema.h"

#include "ArchivoIni.h"
#include "OrdenEspanol.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

void FijarZorv(const QString& clave, const QString& valor) {
    TArchivoIni(Carpetas().ZorvIni()).EscribirTexto(Claves::SeccionSarvendos, clave, valor);
}

// A test office with its database made, its media folders and a few files.
struct TOficinaConArchivos {
    TOficinaDePrueba oficina;
    QTemporaryDir copias;
    QString destino = copias.path() + QStringLiteral("/Respaldo");
    TOficinaConArchivos() {
        TConexion::Abrir(oficina.Alias()); // makes the schema
        const QString p = oficina.Programa();
        Grabar(p + TCopiarSistema::NombreDelPrograma(), "programa");
        QFile::setPermissions(p + TCopiarSistema::NombreDelPrograma(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Grabar(p + QStringLiteral("Datos/.oculto"), "oculto");
        Grabar(p + QStringLiteral("Imagenes/a.jpg"), "foto a");
        Grabar(p + QStringLiteral("Imagenes/sub/b.jpg"), "foto b");
        Grabar(p + QStringLiteral("Videos/v.avi"), "video");
    }
};

// Answers the dialog when it asks, and notes what the copy showed.
struct TObservador {
    TCopiarSistema& d;
    enum TRespuesta { Hacer, NoHacer, CerrarVentana } respuesta = NoHacer;
    bool pregunto = false;
    bool botonesActivosAlCopiar = true;
    bool lineaVisibleAlCopiar = false;
    int altoAlCopiar = 0;
    QTimer reloj;
    explicit TObservador(TCopiarSistema& dialogo) : d(dialogo) {
        reloj.setInterval(20);
        QObject::connect(&reloj, &QTimer::timeout, [this] {
            if (QApplication::activeModalWidget() != &d || !d.isVisible()) return;
            pregunto = true;
            switch (respuesta) {
            case Hacer:
                QTest::mouseClick(d.HacerCopia, Qt::LeftButton);
                break;
            case NoHacer:
                QTest::mouseClick(d.Cancelar, Qt::LeftButton);
                break;
            case CerrarVentana:
                d.close();
                break;
            }
        });
        reloj.start();
        d.AlPausar = [this] {
            botonesActivosAlCopiar = d.HacerCopia->isEnabled() || d.Cancelar->isEnabled();
            lineaVisibleAlCopiar = d.lCopiando->isVisible() && d.Animar->isVisible();
            altoAlCopiar = d.height();
        };
    }
};

QStringList NombresEn(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                                   QDir::Name);
}

} // namespace

class TPruebaCopiarSistema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void CopiaAlCerrar_data();
    void CopiaAlCerrar();
    void AvisoSinCarpetaUnaVezPorDia();
    void QueSeCopiaYQueNo();
    void SegundaCopiaSobreescribeYConserva();
    void CarpetaQueNoSePuedeCrear();
    void CarpetaDelSistemaRechazada_data();
    void CarpetaDelSistemaRechazada();
    void ElegidaEnElDialogoRechazada();
    void BaseDanadaDelConsultorio();
    void BaseConsistenteMientrasOtraEstacionEscribeYRestauracion();
};

void TPruebaCopiarSistema::CopiaAlCerrar_data() {
    QTest::addColumn<bool>("conCarpeta");
    QTest::addColumn<QString>("copia"); // empty: key absent
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<bool>("pregunta");
    QTest::addColumn<bool>("copiado");
    QTest::addColumn<bool>("aviso"); // "no backup was made" said
    const int hacer = TObservador::Hacer, no = TObservador::NoHacer,
              cerrar = TObservador::CerrarVentana;
    QTest::newRow("sin carpeta, copia 1") << false << "1" << hacer << false << false << true;
    QTest::newRow("sin carpeta, copia 0") << false << "0" << hacer << false << false << true;
    QTest::newRow("sin carpeta, copia ausente") << false << "" << hacer << false << false << true;
    QTest::newRow("sin carpeta, copia 2") << false << "2" << hacer << false << false << false;
    QTest::newRow("copia 2") << true << "2" << hacer << false << false << false;
    QTest::newRow("copia ausente") << true << "" << no << false << true << false;
    QTest::newRow("copia 1") << true << "1" << no << false << true << false;
    QTest::newRow("copia 7") << true << "7" << no << false << true << false;
    QTest::newRow("copia 0, no hacer") << true << "0" << no << true << false << false;
    QTest::newRow("copia 0, cierre") << true << "0" << cerrar << true << false << false;
    QTest::newRow("copia 0, hacer") << true << "0" << hacer << true << true << false;
}

void TPruebaCopiarSistema::CopiaAlCerrar() {
    QFETCH(bool, conCarpeta);
    QFETCH(QString, copia);
    QFETCH(int, respuesta);
    QFETCH(bool, pregunta);
    QFETCH(bool, copiado);
    QFETCH(bool, aviso);
    TOficinaConArchivos o;
    if (conCarpeta) FijarZorv(Claves::CopiaPath, o.destino);
    if (!copia.isEmpty()) FijarZorv(Claves::Copia, copia);
    TMensajesVistos mensajes;
    TCopiarSistema d;
    TObservador obs(d);
    obs.respuesta = static_cast<TObservador::TRespuesta>(respuesta);
    d.CopiaAlCerrar();
    QCOMPARE(obs.pregunto, pregunta);
    QCOMPARE(QFile::exists(o.destino + QStringLiteral("/Datos/Sarvendo.db")), copiado);
    QVERIFY(d.isHidden());
    QCOMPARE(mensajes.textos.size(), aviso ? 1 : 0);
    if (aviso) QVERIFY(mensajes.textos[0].startsWith(QStringLiteral("No se hizo la copia")));
    if (copiado) {
        QCOMPARE(obs.lineaVisibleAlCopiar, true);
        QCOMPARE(obs.altoAlCopiar, TCopiarSistema::AltoCopiando);
        // Without a question nobody may stop the copy; asked, the user did.
        QCOMPARE(obs.botonesActivosAlCopiar, pregunta);
        QVERIFY(d.Animar->Pinturas() > 0);
    }
    QCOMPARE(d.height(), TCopiarSistema::AltoEnReposo);
    QVERIFY(!d.lCopiando->isVisible());
}

void TPruebaCopiarSistema::AvisoSinCarpetaUnaVezPorDia() {
    TOficinaConArchivos o;
    TMensajesVistos mensajes;
    TCopiarSistema d;
    d.CopiaAlCerrar();
    QCOMPARE(mensajes.textos.size(), 1);
    QVERIFY(mensajes.textos[0].contains(QStringLiteral("Seteos")));
    QVERIFY(mensajes.textos[0].contains(QStringLiteral("Copia de seguridad")));
    // A second closing the same day (another start) says nothing.
    TCopiarSistema otra;
    otra.CopiaAlCerrar();
    QCOMPARE(mensajes.textos.size(), 1);
    // The next day it is said again, once.
    FijarZorv(Claves::AvisoSinCopia, QDate::currentDate().addDays(-1).toString(Qt::ISODate));
    d.CopiaAlCerrar();
    d.CopiaAlCerrar();
    QCOMPARE(mensajes.textos.size(), 2);
    // Once a folder is chosen, closing copies and says nothing of it.
    FijarZorv(Claves::AvisoSinCopia, QString());
    FijarZorv(Claves::CopiaPath, o.destino);
    d.CopiaAlCerrar();
    QCOMPARE(mensajes.textos.size(), 2);
    QVERIFY(QFile::exists(o.destino + QStringLiteral("/Sistema.Ini")));
}

void TPruebaCopiarSistema::QueSeCopiaYQueNo() {
    TOficinaConArchivos o;
    FijarZorv(Claves::CopiaPath, o.destino);
    TMensajesVistos mensajes;
    TCopiarSistema d;
    d.CopiaAlCerrar();
    QCOMPARE(mensajes.textos, QStringList());
    const QString programa = TCopiarSistema::NombreDelPrograma();
    QCOMPARE(NombresEn(o.destino),
             (QStringList{"Datos", "Imagenes", programa, "Sistema.Ini", "Videos"}));
    QVERIFY(QFileInfo(o.destino + QLatin1Char('/') + programa).isExecutable());
    QCOMPARE(Contenido(o.destino + QStringLiteral("/Sistema.Ini")),
             Contenido(Carpetas().SistemaIni()));
    // No hidden file, no subfolder, no database log, no temporary file.
    QStringList datos = NombresEn(o.oficina.Programa() + QStringLiteral("Datos"));
    datos.removeAll(QStringLiteral(".oculto"));
    datos.removeAll(QStringLiteral("Sarvendo.db-wal"));
    datos.removeAll(QStringLiteral("Sarvendo.db-shm"));
    QCOMPARE(NombresEn(o.destino + QStringLiteral("/Datos")), datos);
    QVERIFY(datos.contains(QStringLiteral("Sarvendo.db")));
    QCOMPARE(NombresEn(o.destino + QStringLiteral("/Imagenes")), QStringList{"a.jpg"});
    QCOMPARE(NombresEn(o.destino + QStringLiteral("/Videos")), QStringList{"v.avi"});
    QCOMPARE(VerificarBaseSqlite(o.destino + QStringLiteral("/Datos/Sarvendo.db")), QString());
    // Zorv.Ini is this machine's, not the office's.
    QVERIFY(!QFile::exists(o.destino + QStringLiteral("/Zorv.Ini")));
}

void TPruebaCopiarSistema::SegundaCopiaSobreescribeYConserva() {
    TOficinaConArchivos o;
    FijarZorv(Claves::CopiaPath, o.destino);
    TCopiarSistema d;
    d.CopiaAlCerrar();
    const QString p = o.oficina.Programa();
    Grabar(p + QStringLiteral("Imagenes/a.jpg"), "foto a retocada");
    QVERIFY(QFile::remove(p + QStringLiteral("Videos/v.avi")));
    {
        TModulo m(o.oficina.Alias());
        m.Parte<TDatosDelRegistro>().tPacientes->Append();
        m.Parte<TDatosDelRegistro>()
            .tPacientes->FieldByName(QStringLiteral("Apellido"))
            ->SetAsString(QStringLiteral("Paz"));
        m.Parte<TDatosDelRegistro>().tPacientes->Post();
    }
    // An office once started from the backup folder leaves a log there; it
    // belongs to the old copy and must not be replayed into the new one.
    Grabar(o.destino + QStringLiteral("/Datos/Sarvendo.db-wal"), QByteArray(4096, 'x'));
    d.CopiaAlCerrar();
    QCOMPARE(Contenido(o.destino + QStringLiteral("/Imagenes/a.jpg")),
             QByteArray("foto a retocada"));
    QCOMPARE(Contenido(o.destino + QStringLiteral("/Videos/v.avi")), QByteArray("video"));
    QCOMPARE(VerificarBaseSqlite(o.destino + QStringLiteral("/Datos/Sarvendo.db")), QString());
    TAlias copia;
    copia.archivo = o.destino + QStringLiteral("/Datos/Sarvendo.db");
    TModulo m(copia);
    QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->RecordCount(), 1);
}

void TPruebaCopiarSistema::CarpetaQueNoSePuedeCrear() {
    TOficinaConArchivos o;
    const QString destino = o.copias.path() + QStringLiteral("/no/existe");
    FijarZorv(Claves::CopiaPath, destino);
    TMensajesVistos mensajes;
    TCopiarSistema d;
    d.CopiaAlCerrar(); // returns: the closing goes on
    QCOMPARE(mensajes.textos.size(), 1);
    QVERIFY2(mensajes.textos[0].contains(destino), qPrintable(mensajes.textos[0]));
    QVERIFY(!QFile::exists(destino));
    QVERIFY(d.isHidden());
    QCOMPARE(d.height(), TCopiarSistema::AltoEnReposo);
    QVERIFY(!d.Animar->Activa());

    // A source folder gone stops the copy the same way, after what came
    // before it was copied.
    FijarZorv(Claves::CopiaPath, o.destino);
    QVERIFY(QDir(o.oficina.Programa() + QStringLiteral("Videos")).removeRecursively());
    mensajes.Olvidar();
    d.CopiaAlCerrar();
    QCOMPARE(mensajes.textos.size(), 1);
    QVERIFY2(mensajes.textos[0].contains(QStringLiteral("Videos")), qPrintable(mensajes.textos[0]));
    QVERIFY(QFile::exists(o.destino + QStringLiteral("/Imagenes/a.jpg")));
}

void TPruebaCopiarSistema::CarpetaDelSistemaRechazada_data() {
    QTest::addColumn<QString>("relativa"); // to the office's temporary folder
    QTest::addColumn<QString>("dice");
    QTest::newRow("la del sistema") << "programa"
                                    << "es la carpeta del sistema";
    QTest::newRow("con barra final") << "programa/"
                                     << "es la carpeta del sistema";
    QTest::newRow("con rodeo") << "maquina/../programa/./"
                               << "es la carpeta del sistema";
    QTest::newRow("Datos") << "programa/Datos"
                           << "está dentro de la carpeta del sistema";
    QTest::newRow("nueva, dentro") << "programa/Respaldo/Hoy"
                                   << "está dentro de la carpeta del sistema";
    QTest::newRow("la que la contiene") << ""
                                        << "contiene la carpeta del sistema";
    QTest::newRow("enlace a ella") << "enlace"
                                   << "es la carpeta del sistema";
    QTest::newRow("dentro, por un enlace") << "enlace/Respaldo"
                                           << "está dentro de la carpeta del sistema";
}

// A backup folder that is the office's folder, lies inside it or holds it is
// refused at closing, with a station still working on the office: nothing
// copied, nothing deleted, and what the station saves afterwards is in the
// database the next station opens.
void TPruebaCopiarSistema::CarpetaDelSistemaRechazada() {
    QFETCH(QString, relativa);
    QFETCH(QString, dice);
    TOficinaConArchivos o;
    const QString raiz = QFileInfo(o.oficina.Programa()).absolutePath() + QStringLiteral("/..");
    const QString todo = QDir::cleanPath(raiz);
    QVERIFY(QFile::link(o.oficina.Programa(), todo + QStringLiteral("/enlace")));
    const QString destino = relativa.isEmpty() ? todo : todo + QLatin1Char('/') + relativa;
    FijarZorv(Claves::CopiaPath, destino);
    FijarZorv(Claves::Copia, QStringLiteral("1"));

    TModulo estacion(o.oficina.Alias());
    const auto agregar = [&](const QString& apellido) {
        estacion.Parte<TDatosDelRegistro>().tPacientes->Append();
        estacion.Parte<TDatosDelRegistro>()
            .tPacientes->FieldByName(QStringLiteral("Apellido"))
            ->SetAsString(apellido);
        estacion.Parte<TDatosDelRegistro>().tPacientes->Post();
    };
    agregar(QStringLiteral("Antes"));
    const QString datos = o.oficina.Programa() + QStringLiteral("Datos");
    const QStringList archivosAntes = NombresEn(datos);
    QVERIFY(archivosAntes.contains(QStringLiteral("Sarvendo.db-wal")));
    const auto inodo = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(o.oficina.Base()).constData(), &st) == 0 ? st.st_ino
                                                                                 : ino_t(0);
    };
    const ino_t inodoAntes = inodo();
    const QStringList todoAntes = NombresEn(todo);

    TMensajesVistos mensajes;
    TCopiarSistema d;
    TObservador obs(d);
    d.CopiaAlCerrar();
    QCOMPARE(mensajes.textos.size(), 1);
    QVERIFY2(mensajes.textos[0].startsWith(QStringLiteral("No se puede hacer la copia de "
                                                          "seguridad en")) &&
                 mensajes.textos[0].contains(dice),
             qPrintable(mensajes.textos[0]));
    QVERIFY(!obs.pregunto);
    QVERIFY(d.isHidden());
    QCOMPARE(NombresEn(datos), archivosAntes);
    QCOMPARE(inodo(), inodoAntes);
    QCOMPARE(NombresEn(todo), todoAntes);
    QVERIFY(!QFile::exists(o.oficina.Programa() + QStringLiteral("Respaldo")));

    // The closing station's last save, and the next station sees it.
    agregar(QStringLiteral("Despues"));
    TModulo otra(o.oficina.Alias());
    QCOMPARE(otra.Parte<TDatosDelRegistro>().tPacientes->RecordCount(), 2);
    QVERIFY(otra.Parte<TDatosDelRegistro>().tPacientes->FindKey(
        {QStringLiteral("Despues"), QString()}));

    // The file work alone never replaces the database it copies either,
    // whatever path names it.
    const QString porEnlace = todo + QStringLiteral("/enlace/Datos/Sarvendo.db");
    QCOMPARE(CopiarBaseSqlite(o.oficina.Base(), porEnlace, {}).resultado,
             TCopiaDeBase::TResultado::NoSePudo);
    QVERIFY(!CopiarArchivo(o.oficina.Base(), porEnlace, {}));
    QCOMPARE(NombresEn(datos), archivosAntes);
    QCOMPARE(inodo(), inodoAntes);
}

// The folder chosen in the asking dialog is judged as the stored one: the
// box keeps its folder, and "Hacer copia" with a refused one copies nothing
// and leaves the dialog open for another choice.
void TPruebaCopiarSistema::ElegidaEnElDialogoRechazada() {
    TOficinaConArchivos o;
    FijarZorv(Claves::CopiaPath, o.destino);
    FijarZorv(Claves::Copia, QStringLiteral("0"));
    TMensajesVistos mensajes;
    TCopiarSistema d;
    bool cerrado = true;
    QTimer::singleShot(0, &d, [&] {
        // A failed check returns from here: the dialog must close all the same.
        struct TCerrarAlFinal {
            TCopiarSistema& d;
            ~TCerrarAlFinal() {
                TCajaDeCarpeta::FijarSelector({});
                if (d.isVisible()) d.CancelarClick();
            }
        } cerrarAlFinal{d};
        TCajaDeCarpeta::FijarSelector(
            [&](const QString&, const QString&) { return o.oficina.Programa(); });
        d.CopiarEn->Elegir();
        TCajaDeCarpeta::FijarSelector({});
        QCOMPARE(d.CopiarEn->text(), QDir::toNativeSeparators(o.destino));
        QCOMPARE(mensajes.textos.size(), 1);
        // A folder stored before this check existed, shown in the box.
        d.CopiarEn->setText(o.oficina.Programa() + QStringLiteral("Datos"));
        QTest::mouseClick(d.HacerCopia, Qt::LeftButton);
        cerrado = !d.isVisible();
        QCOMPARE(mensajes.textos.size(), 2);
        QTest::mouseClick(d.Cancelar, Qt::LeftButton);
    });
    d.CopiaAlCerrar();
    QVERIFY(!cerrado);
    QVERIFY2(mensajes.textos.value(1).contains(QStringLiteral("dentro de la carpeta del sistema")),
             qPrintable(mensajes.textos.join(QLatin1Char('|'))));
    QVERIFY(!QFile::exists(o.destino));
    QVERIFY(!QFile::exists(o.oficina.Programa() + QStringLiteral("Datos/Datos")));
}

void TPruebaCopiarSistema::BaseDanadaDelConsultorio() {
    TOficinaConArchivos o;
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(o.oficina.Base()).constData(), &db), SQLITE_OK);
        OrdenEspanol::Registrar(db);
        sqlite3_exec(db,
                     "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                     "WHERE i < 3000) INSERT INTO Pacientes (Apellido, Nombre, Observaciones) "
                     "SELECT 'Apellido' || i, 'Nombre' || i, printf('%.200c', 'x') FROM n; "
                     "COMMIT; PRAGMA wal_checkpoint(TRUNCATE);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    FijarZorv(Claves::CopiaPath, o.destino);
    TMensajesVistos mensajes;
    TCopiarSistema d;
    d.CopiaAlCerrar();
    QCOMPARE(mensajes.textos, QStringList());
    const QByteArray anterior = Contenido(o.destino + QStringLiteral("/Datos/Sarvendo.db"));

    // A page in the middle of the patients overwritten, as a failing disk
    // would leave it.
    {
        QFile f(o.oficina.Base());
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek((f.size() / 4096 / 2) * 4096));
        f.write(QByteArray(4096, '\x55'));
    }
    QVERIFY(!VerificarBaseSqlite(o.oficina.Base()).isEmpty());
    d.CopiaAlCerrar();
    QCOMPARE(mensajes.textos.size(), 1);
    QVERIFY2(mensajes.textos[0].contains(QStringLiteral("base de datos del consultorio está "
                                                        "dañada")),
             qPrintable(mensajes.textos[0]));
    // What SQLite's check found is the box's detail, not its text.
    const QString hallado = VerificarBaseSqlite(o.oficina.Base());
    QCOMPARE(mensajes.detalles, QStringList{hallado});
    QVERIFY2(!mensajes.textos[0].contains(hallado.left(20)), qPrintable(mensajes.textos[0]));
    // The previous backup's database stays, and no half copy lies beside it.
    QCOMPARE(Contenido(o.destino + QStringLiteral("/Datos/Sarvendo.db")), anterior);
    QCOMPARE(NombresEn(o.destino + QStringLiteral("/Datos")).filter(QStringLiteral("nueva")),
             QStringList());
}

void TPruebaCopiarSistema::BaseConsistenteMientrasOtraEstacionEscribeYRestauracion() {
    TOficinaConArchivos o;
    // A database of some megabytes, so that its copy takes many pieces.
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(o.oficina.Base()).constData(), &db), SQLITE_OK);
        OrdenEspanol::Registrar(db);
        QCOMPARE(sqlite3_exec(db,
                              "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 "
                              "FROM n WHERE i < 20000) INSERT INTO Pacientes (Apellido, Nombre, "
                              "Observaciones) SELECT 'Relleno', printf('%06d', i), "
                              "printf('%.400c', 'x') FROM n; COMMIT;",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
    }
    FijarZorv(Claves::CopiaPath, o.destino);

    QProcess escritora;
    escritora.start(QStringLiteral(ESCRITORA), {o.oficina.Base()});
    QVERIFY(escritora.waitForStarted());
    QList<int> publicados;
    const auto leer = [&] {
        while (escritora.canReadLine())
            publicados << escritora.readLine().trimmed().toInt();
    };
    QTRY_VERIFY_WITH_TIMEOUT((leer(), publicados.size() >= 5), 20000);

    TMensajesVistos mensajes;
    TCopiarSistema d;
    int publicadosAntes = 0;
    int durante = -1;
    // In the middle of the database copy, the copying thread is held while
    // the window's thread, still painting, waits for the other station to
    // post some more; then the copy goes on.
    std::atomic<bool> retenida = false, seguir = false;
    d.EntrePiezas = [&] {
        if (retenida || !QFile::exists(o.destino + QStringLiteral("/Datos/.Sarvendo.db.nueva")))
            return;
        retenida = true;
        QElapsedTimer t;
        t.start();
        while (!seguir && t.elapsed() < 30000)
            QThread::msleep(5);
    };
    d.AlPausar = [&] {
        if (!retenida || seguir) return;
        escritora.waitForReadyRead(100);
        leer();
        const int desde = publicados.size();
        QElapsedTimer t;
        t.start();
        while (publicados.size() < desde + 3 && t.elapsed() < 20000) {
            escritora.waitForReadyRead(200);
            leer();
        }
        durante = publicados.size() - desde;
        seguir = true;
    };
    escritora.waitForReadyRead(100);
    leer();
    publicadosAntes = publicados.size();
    d.CopiaAlCerrar();
    leer();
    escritora.kill();
    escritora.waitForFinished();
    QCOMPARE(mensajes.textos, QStringList());
    QVERIFY2(durante >= 3, "the other station did not post during the copy");

    const QString base = o.destino + QStringLiteral("/Datos/Sarvendo.db");
    QCOMPARE(VerificarBaseSqlite(base), QString());
    QVERIFY(!QFile::exists(base + QStringLiteral("-wal")));

    // Restoring: the backup folder started as an office.
    QTemporaryDir maquina;
    Carpetas().Fijar(o.destino, maquina.path(), maquina.path() + QStringLiteral("/Temp/Zorv"));
    TMensajesVistos avisos;
    TModulo m; // the office's own alias: Datos/Sarvendo.db of its program folder
    QCOMPARE(avisos.textos, QStringList());
    TTable* p = m.Parte<TDatosDelRegistro>().tPacientes;
    QVERIFY(p->Active());
    for (int i = 0; i < publicadosAntes; ++i)
        QVERIFY2(p->FindKey({QStringLiteral("Escritora"),
                             QString::number(publicados[i]).rightJustified(6, QLatin1Char('0'))}),
                 qPrintable(QString::number(publicados[i])));
    QVERIFY(p->FindKey({QStringLiteral("Relleno"), QStringLiteral("020000")}));
    // The copy holds the database at one moment: every post before it, no
    // gap among the posts it holds.
    p->SetRange({QStringLiteral("Escritora")}, {QStringLiteral("Escritora")});
    const int enLaCopia = p->RecordCount();
    QVERIFY(enLaCopia >= publicadosAntes);
    p->Last();
    QCOMPARE(p->FieldByName(QStringLiteral("Nombre"))->AsString().toInt(), enLaCopia);
}

QTEST_MAIN(TPruebaCopiarSistema)
#include "tst_CopiarSistema.moc"
