// The encrypted backup: what reaches the backup folder cannot be read
// without the passphrase, a restore with it gives back every file byte for
// byte, and a wrong passphrase or a backup changed by one byte is refused
// with nothing written. The settings keep no passphrase, and changing or
// removing it asks for the current one.
#define SARVENDOS_PRUEBA_CON_BASE
#include "Alias.h"
#include "ArchivoIni.h"
#include "ArchivosDePrueba.h"
#include "CajaDeCarpeta.h"
#include "CifradoDeCopia.h"
#include "ClavesDeConfiguracion.h"
#include "Conexion.h"
#include "DatosDelRegistro.h"
#include "MensajesVistos.h"
#include "Modulo.h"
#include "OficinaDePrueba.h"
#include "UCopiarSistema.h"
#include "URestaurarCopia.h"
#include "USeteos.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {
QString L(const char* s) {
    return QString::fromUtf8(s);
}
const QString Frase = L("muela del juicio 2026");
// A surname that must never be found in the clear in the backup folder.
const QString Marcador = L("Zuloaga-Marcador");

// A test office with a patient in its database and a few media files.
struct TOficinaParaCopiar {
    TOficinaDePrueba oficina;
    QTemporaryDir copias;
    QString destino = copias.path() + L("/Respaldo");
    QString restaurada = copias.path() + L("/Restaurada");
    TOficinaParaCopiar() {
        {
            TModulo m(oficina.Alias());
            TTable* t = m.Parte<TDatosDelRegistro>().tPacientes;
            t->Append();
            t->FieldByName(L("Apellido"))->SetAsString(Marcador);
            t->Post();
        }
        const QString p = oficina.Programa();
        Grabar(p + TCopiarSistema::NombreDelPrograma(), "programa");
        // Larger than one piece of the stream, and not a multiple of it.
        QByteArray foto(200 * 1024 + 7, 'x');
        foto.replace(0, Marcador.size(), Marcador.toUtf8());
        Grabar(p + L("Imagenes/radiografia.jpg"), foto);
        Grabar(p + L("Imagenes/vacia.jpg"), QByteArray());
        Grabar(p + L("Videos/v.avi"), "video " + Marcador.toUtf8());
        TArchivoIni(Carpetas().ZorvIni())
            .EscribirTexto(Claves::SeccionSarvendos, Claves::CopiaPath, destino);
    }
    void Cifrar(const QString& frase = Frase) {
        const TLlaveDeCopia llave = CifradoDeCopia::CrearLlave(frase);
        QVERIFY(llave.Valida());
        Ajustes::CopiaCifrada.Escribir(llave.Texto());
    }
    void Copiar() {
        TCopiarSistema d;
        d.CopiaAlCerrar();
    }
};

// Every file under a folder, by its path inside it.
QStringList Archivos(const QString& carpeta) {
    QStringList r;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << QDir(carpeta).relativeFilePath(it.next());
    r.sort();
    return r;
}

// The file whose byte at `desde` (negative: from the end) is flipped.
void Voltear(const QString& archivo, qint64 desde) {
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const qint64 pos = desde >= 0 ? desde : f.size() + desde;
    f.seek(pos);
    char c = 0;
    f.getChar(&c);
    f.seek(pos);
    f.putChar(char(c ^ 0x01));
}
} // namespace

class TPruebaCopiaCifrada : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void SeRestauraConLaFraseYNadaQuedaLegible();
    void CopiaRechazadaSinEscribirNada_data();
    void CopiaRechazadaSinEscribirNada();
    void AlCifrarSeVanLasCopiasLegiblesAnteriores();
    void SeteosNoGuardanLaFraseYPidenLaActual();
    void RestaurarDesdeElDialogo();
};

void TPruebaCopiaCifrada::SeRestauraConLaFraseYNadaQuedaLegible() {
    TOficinaParaCopiar o;
    TMensajesVistos mensajes;
    o.Cifrar();
    o.Copiar();
    QCOMPARE(mensajes.textos, QStringList());
    // Every file of the office but the program goes encrypted, and nothing
    // of it can be read there: not the patient's name, not the media.
    QStringList esperados{TCopiarSistema::NombreDelPrograma(), L("Sistema.Ini.cifrado")};
    for (const QString& sub : {L("Datos"), L("Imagenes"), L("Videos")})
        for (const QString& a : QDir(o.oficina.Programa() + sub).entryList(QDir::Files))
            if (!a.endsWith(L("-wal")) && !a.endsWith(L("-shm")))
                esperados << sub + L("/") + a + L(".cifrado");
    esperados.sort();
    QCOMPARE(Archivos(o.destino), esperados);
    for (const QString& a : Archivos(o.destino)) {
        const QByteArray bytes = Contenido(o.destino + L("/") + a);
        QVERIFY2(!bytes.contains(Marcador.toUtf8()), qPrintable(a));
        QVERIFY2(!bytes.contains("SQLite format"), qPrintable(a));
    }
    // Nor does this station's private folder keep the database's snapshot.
    QCOMPARE(Archivos(Carpetas().CarpetaPrivada()), QStringList());

    const auto r = CifradoDeCopia::RestaurarCopia(o.destino, o.restaurada, Frase, TPausa{});
    QCOMPARE(int(r.resultado), int(CifradoDeCopia::TRestauracion::TResultado::Hecha));
    for (const QString& a : {L("Imagenes/radiografia.jpg"), L("Imagenes/vacia.jpg"),
                             L("Videos/v.avi"), TCopiarSistema::NombreDelPrograma()})
        QCOMPARE(Contenido(o.restaurada + L("/") + a), Contenido(o.oficina.Programa() + a));
    QCOMPARE(Contenido(o.restaurada + L("/Sistema.Ini")), Contenido(Carpetas().SistemaIni()));
    // The restored database is the office's, patient and all.
    TAlias alias;
    alias.archivo = o.restaurada + L("/Datos/Sarvendo.db");
    TModulo m(alias);
    TTable* t = m.Parte<TDatosDelRegistro>().tPacientes;
    t->First();
    QCOMPARE(t->FieldByName(L("Apellido"))->AsString(), Marcador);
}

void TPruebaCopiaCifrada::CopiaRechazadaSinEscribirNada_data() {
    QTest::addColumn<QString>("frase");
    QTest::addColumn<QString>("archivo"); // of the backup; empty: none touched
    QTest::addColumn<qint64>("byte");     // flipped; negative from the end
    QTest::addColumn<int>("resultado");
    using R = CifradoDeCopia::TRestauracion::TResultado;
    QTest::newRow("frase equivocada")
        << L("muela del juicio 2025") << QString() << qint64(0) << int(R::FraseIncorrecta);
    QTest::newRow("un byte de la base")
        << Frase << L("Datos/Sarvendo.db.cifrado") << qint64(5000) << int(R::Danada);
    QTest::newRow("el último byte de una imagen")
        << Frase << L("Imagenes/radiografia.jpg.cifrado") << qint64(-1) << int(R::Danada);
    QTest::newRow("la clave sellada de un video")
        << Frase << L("Videos/v.avi.cifrado") << qint64(100) << int(R::Danada);
    QTest::newRow("la sal de Sistema.Ini")
        << Frase << L("Sistema.Ini.cifrado") << qint64(10) << int(R::FraseIncorrecta);
    QTest::newRow("la cabecera del flujo de una imagen")
        << Frase << L("Imagenes/vacia.jpg.cifrado") << qint64(160) << int(R::Danada);
}

void TPruebaCopiaCifrada::CopiaRechazadaSinEscribirNada() {
    QFETCH(QString, frase);
    QFETCH(QString, archivo);
    QFETCH(qint64, byte);
    QFETCH(int, resultado);
    TOficinaParaCopiar o;
    TMensajesVistos mensajes;
    o.Cifrar();
    o.Copiar();
    if (!archivo.isEmpty()) Voltear(o.destino + L("/") + archivo, byte);
    // An empty folder is a fine place to restore into, and stays empty.
    QVERIFY(QDir().mkpath(o.restaurada));
    const auto r = CifradoDeCopia::RestaurarCopia(o.destino, o.restaurada, frase, {});
    QCOMPARE(int(r.resultado), resultado);
    QCOMPARE(Archivos(o.restaurada), QStringList());
    QCOMPARE(
        QDir(o.copias.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList{L("Respaldo"), L("Restaurada")}));
    QVERIFY(!CifradoDeCopia::MensajeDeRestauracion(r).isEmpty());
    // A file cut short, or with a byte more, is refused the same way.
    if (archivo.isEmpty()) {
        const QString imagen = o.destino + L("/Imagenes/radiografia.jpg.cifrado");
        const QByteArray entera = Contenido(imagen);
        for (const QByteArray& cambiada : {entera.left(entera.size() - 20), entera + "x"}) {
            Grabar(imagen, cambiada);
            const auto cortada = CifradoDeCopia::RestaurarCopia(o.destino, o.restaurada, Frase, {});
            QCOMPARE(int(cortada.resultado),
                     int(CifradoDeCopia::TRestauracion::TResultado::Danada));
            QCOMPARE(Archivos(o.restaurada), QStringList());
        }
    }
}

// An office that turns encryption on with a readable backup already on the
// disk: the readable files go as their encrypted copies arrive; and back.
void TPruebaCopiaCifrada::AlCifrarSeVanLasCopiasLegiblesAnteriores() {
    TOficinaParaCopiar o;
    TMensajesVistos mensajes;
    o.Copiar();
    QVERIFY(QFile::exists(o.destino + L("/Datos/Sarvendo.db")));
    QVERIFY(QFile::exists(o.destino + L("/Imagenes/radiografia.jpg")));
    o.Cifrar();
    o.Copiar();
    for (const QString& a : Archivos(o.destino)) {
        QVERIFY2(a.endsWith(L(".cifrado")) || a == TCopiarSistema::NombreDelPrograma(),
                 qPrintable(a));
        QVERIFY2(!Contenido(o.destino + L("/") + a).contains(Marcador.toUtf8()), qPrintable(a));
    }
    Ajustes::CopiaCifrada.Escribir(QString());
    o.Copiar();
    for (const QString& a : Archivos(o.destino))
        QVERIFY2(!a.endsWith(L(".cifrado")), qPrintable(a));
    // A readable backup is refused by the restore of encrypted ones.
    const auto r = CifradoDeCopia::RestaurarCopia(o.destino, o.restaurada, Frase, {});
    QCOMPARE(int(r.resultado), int(CifradoDeCopia::TRestauracion::TResultado::SinCifrar));
    QVERIFY(!QFileInfo::exists(o.restaurada));
    QCOMPARE(mensajes.textos, QStringList());
}

void TPruebaCopiaCifrada::SeteosNoGuardanLaFraseYPidenLaActual() {
    TOficinaParaCopiar o;
    TMensajesVistos mensajes;
    TModulo modulo(o.oficina.Alias());
    TSeteos s(modulo);
    s.show();
    s.PaginasSeteos->setCurrentWidget(s.CopiaDeSeguridad);
    QVERIFY(s.EstadoDeCifrado->text().contains(L("SIN CIFRAR")));
    QVERIFY(!s.FraseActual->isEnabled());
    auto cifrar = [&](const QString& actual, const QString& nueva, const QString& repetida) {
        mensajes.Olvidar();
        s.FraseActual->setText(actual);
        s.FraseCopia->setText(nueva);
        s.RepetirFraseCopia->setText(repetida);
        QTest::mouseClick(s.CifrarCopia, Qt::LeftButton);
    };
    cifrar(QString(), L("corta"), L("corta"));
    QCOMPARE(mensajes.textos,
             QStringList{L("La contraseña de la copia debe tener al menos 10 caracteres.")});
    cifrar(QString(), Frase, Frase + L("x"));
    QCOMPARE(mensajes.textos, QStringList{L("Las dos contraseñas nuevas no coinciden.")});
    QCOMPARE(Ajustes::CopiaCifrada.Leer(), QString());
    cifrar(QString(), Frase, Frase);
    QCOMPARE(mensajes.textos.size(), 1);
    const QString guardada = Ajustes::CopiaCifrada.Leer();
    const TLlaveDeCopia llave = TLlaveDeCopia::DeTexto(guardada);
    QVERIFY(llave.Valida());
    QVERIFY(CifradoDeCopia::FraseCorrecta(llave, Frase));
    QVERIFY(!CifradoDeCopia::FraseCorrecta(llave, Frase + L(" ")));
    // Neither the passphrase nor any part of it in the settings file.
    QVERIFY(!Contenido(Carpetas().ZorvIni()).contains("muela"));
    QVERIFY(s.EstadoDeCifrado->text().contains(L("cifrada con contraseña")));
    QVERIFY(s.FraseActual->isEnabled());

    // Changing it, or going back to a readable backup, asks for it.
    cifrar(L("no es esta"), L("otra frase larga"), L("otra frase larga"));
    QCOMPARE(mensajes.textos, QStringList{L("La contraseña actual de la copia no es correcta.")});
    QCOMPARE(Ajustes::CopiaCifrada.Leer(), guardada);
    mensajes.Olvidar();
    s.FraseActual->setText(L("no es esta"));
    QTest::mouseClick(s.NoCifrarCopia, Qt::LeftButton);
    QCOMPARE(mensajes.textos, QStringList{L("La contraseña actual de la copia no es correcta.")});
    QCOMPARE(Ajustes::CopiaCifrada.Leer(), guardada);
    mensajes.Olvidar();
    s.FraseActual->setText(Frase);
    QTest::mouseClick(s.NoCifrarCopia, Qt::LeftButton);
    QCOMPARE(mensajes.textos.size(), 1); // the question, answered yes
    QCOMPARE(Ajustes::CopiaCifrada.Leer(), QString());
    QVERIFY(s.EstadoDeCifrado->text().contains(L("SIN CIFRAR")));
}

void TPruebaCopiaCifrada::RestaurarDesdeElDialogo() {
    TOficinaParaCopiar o;
    TMensajesVistos mensajes;
    o.Cifrar();
    o.Copiar();
    TRestaurarCopia d;
    d.show();
    d.CopiaARestaurar->setText(o.destino);
    d.RestaurarEn->setText(o.restaurada);
    d.FraseDeRestauracion->setText(L("otra cosa"));
    QTest::mouseClick(d.Restaurar, Qt::LeftButton);
    QCOMPARE(mensajes.textos,
             QStringList{L("La contraseña de la copia no es correcta. No se restauró nada.")});
    QVERIFY(!QFileInfo::exists(o.restaurada));
    QVERIFY(d.isVisible());
    mensajes.Olvidar();
    d.FraseDeRestauracion->setText(Frase);
    QTest::mouseClick(d.Restaurar, Qt::LeftButton);
    QCOMPARE(mensajes.textos.size(), 1);
    QVERIFY(mensajes.textos[0].startsWith(L("La copia de seguridad se restauró")));
    QVERIFY(!d.isVisible());
    QCOMPARE(Contenido(o.restaurada + L("/Videos/v.avi")), "video " + Marcador.toUtf8());
}

QTEST_MAIN(TPruebaCopiaCifrada)
#include "tst_CopiaCifrada.moc"
