// Which office folder a start opens, and a new office made from the
// template without touching an office's own files.
#include "ArchivoIni.h"
#include "ArchivosDePrueba.h"
#include "CarpetaDeDefaults.h"
#include "ClavesDeConfiguracion.h"
#include "ErrorDeArchivo.h"
#include "Oficina.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Each test builds its folders under a fresh QTemporaryDir, so no case sees another's files or the
// real home folder.
class TPruebaOficina : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows show the order Resolver follows. An argument wins over everything, even over
    // elegirOtra. Otherwise elegirOtra gives no folder. Otherwise the program folder is used if it
    // is an office, then the stored folder if it is still one. Failing all of these, an empty
    // folder comes back, which the row names call asking. No row expects recordar to be true.
    void Resolver_data() {
        // Folders of the case, under one temporary folder: "programa" (the
        // executable's folder), "guardada" (stored in Zorv.Ini), "argumento".
        QTest::addColumn<bool>("programaEsOficina");
        QTest::addColumn<QString>("guardada"); // "", "oficina" or "ida" (gone)
        QTest::addColumn<bool>("conArgumento");
        QTest::addColumn<bool>("elegirOtra");
        QTest::addColumn<QString>("abre"); // "", "programa", "guardada", "argumento"
        QTest::addColumn<bool>("recordar");
        QTest::newRow("primer inicio instalado") << false << "" << false << false << "" << false;
        QTest::newRow("./run: el programa en su oficina")
            << true << "oficina" << false << false << "programa" << false;
        QTest::newRow("instalado, oficina guardada")
            << false << "oficina" << false << false << "guardada" << false;
        QTest::newRow("la guardada ya no está: se pregunta")
            << false << "ida" << false << false << "" << false;
        QTest::newRow("argumento gana y no se guarda")
            << true << "oficina" << true << false << "argumento" << false;
        QTest::newRow("elegir otra pregunta aunque haya una")
            << false << "oficina" << false << true << "" << false;
        QTest::newRow("argumento y elegir: el argumento")
            << false << "oficina" << true << true << "argumento" << false;
    }
    // Only the folders a row needs are made, so an absent one tells Resolver something: an
    // argument folder that was never created is still chosen.
    void Resolver() {
        QFETCH(bool, programaEsOficina);
        QFETCH(QString, guardada);
        QFETCH(bool, conArgumento);
        QFETCH(bool, elegirOtra);
        QFETCH(QString, abre);
        QFETCH(bool, recordar);
        QTemporaryDir raiz;
        const QString programa = raiz.filePath(QStringLiteral("programa"));
        QDir().mkpath(programa);
        // An empty Sistema.Ini is all this case writes to make the program folder count as an
        // office.
        if (programaEsOficina) Grabar(programa + QStringLiteral("/Sistema.Ini"), "");
        const QString zorv = raiz.filePath(QStringLiteral("maquina/Zorv.Ini"));
        // Only Zorv.Ini's folder is made here; writing the file is left to Oficina::Recordar.
        QDir().mkpath(raiz.filePath(QStringLiteral("maquina")));
        const QString otra = raiz.filePath(QStringLiteral("guardada"));
        // For "ida" the path is stored but never created, so Zorv.Ini points at a folder that is
        // not there.
        if (guardada == QLatin1String("oficina")) Grabar(otra + QStringLiteral("/Sistema.Ini"), "");
        if (!guardada.isEmpty()) Oficina::Recordar(otra, zorv);
        const QString argumento = raiz.filePath(QStringLiteral("argumento"));
        const Oficina::TEleccion e =
            Oficina::Resolver(conArgumento ? argumento : QString(), elegirOtra, programa, zorv);
        // raiz.filePath(abre) rebuilds the same path the case created from the column's name; an
        // empty abre expects a null QString.
        const QString esperada = abre.isEmpty() ? QString() : raiz.filePath(abre);
        QCOMPARE(e.carpeta, esperada);
        QCOMPARE(e.recordar, recordar);
    }

    // A relative argument, with no program folder or Zorv.Ini given, is made absolute against the
    // process's current folder.
    void ArgumentoRelativo() {
        const Oficina::TEleccion e =
            Oficina::Resolver(QStringLiteral("consultorio"), false, QString(), QString());
        QCOMPARE(e.carpeta, QDir::current().absoluteFilePath(QStringLiteral("consultorio")));
    }

    void PrepararCopiaSoloLoQueFalta() {
        QTemporaryDir raiz;
        const QString oficina = raiz.filePath(QStringLiteral("Documentos/Mi consultorio"));
        // A new office: the whole template, in a folder made with its parents.
        Oficina::Preparar(oficina, CarpetaDeDefaults());
        QVERIFY(Oficina::EsOficina(oficina));
        QCOMPARE(Contenido(oficina + QStringLiteral("/Sistema.Ini")),
                 Contenido(CarpetaDeDefaults() + QStringLiteral("/Sistema.Ini")));
        const QStringList listas =
            QDir(CarpetaDeDefaults() + QStringLiteral("/Datos")).entryList(QDir::Files, QDir::Name);
        // Guards the comparisons below: with an empty template Datos they would pass trivially and
        // listas.first() would be invalid.
        QVERIFY(!listas.isEmpty());
        QCOMPARE(QDir(oficina + QStringLiteral("/Datos")).entryList(QDir::Files, QDir::Name),
                 listas);
        // An office's own files stay; one it lost comes back from the template.
        Grabar(oficina + QStringLiteral("/Sistema.Ini"), "[Turnos]\r\nDuracion=0\r\n");
        QFile::remove(oficina + QStringLiteral("/Datos/") + listas.first());
        Oficina::Preparar(oficina, CarpetaDeDefaults());
        QCOMPARE(Contenido(oficina + QStringLiteral("/Sistema.Ini")),
                 QByteArray("[Turnos]\r\nDuracion=0\r\n"));
        QVERIFY(QFile::exists(oficina + QStringLiteral("/Datos/") + listas.first()));
    }

    // The parent path is an ordinary file, so the office folder cannot be created and Preparar
    // must throw EErrorDeArchivo.
    void PrepararDondeNoSePuede() {
        QTemporaryDir raiz;
        Grabar(raiz.filePath(QStringLiteral("archivo")), "no es carpeta");
        QVERIFY_THROWS_EXCEPTION(EErrorDeArchivo,
                                 Oficina::Preparar(raiz.filePath(QStringLiteral("archivo/oficina")),
                                                   CarpetaDeDefaults()));
    }

    void PlantillaInstaladaJuntoAlPrograma() {
        // /usr/lib/sarvendos/Sarvendos finds /usr/share/sarvendos/plantilla.
        QTemporaryDir raiz;
        const QString usr = raiz.filePath(QStringLiteral("usr"));
        QDir().mkpath(usr + QStringLiteral("/lib/sarvendos"));
        // The template here holds only Sistema.Ini; the expected path has no trailing slash.
        Grabar(usr + QStringLiteral("/share/sarvendos/plantilla/Sistema.Ini"), "");
        QCOMPARE(Oficina::Plantilla(usr + QStringLiteral("/lib/sarvendos")),
                 usr + QStringLiteral("/share/sarvendos/plantilla"));
    }

    // Only the start and end of the path are checked, not the folders between the home folder and
    // Sarvendos.
    void PorDefectoEnDocumentos() {
        const QString c = Oficina::CarpetaPorDefecto();
        QVERIFY(c.endsWith(QStringLiteral("/Sarvendos")));
        QVERIFY(c.startsWith(QDir::homePath()));
    }
};

QTEST_GUILESS_MAIN(TPruebaOficina)
#include "tst_Oficina.moc"
