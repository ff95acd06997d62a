// Settings bound to their file, section, key, type and default: what each
// one reads from the bytes a file holds, that nothing is kept between two
// uses, and where a write lands.
#include "ArchivosDePrueba.h"
#include "Carpetas.h"
#include "ClavesDeConfiguracion.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

#include <functional>

namespace {

// The settings the table below reads, by a name a row can hold.
const QMap<QString, std::function<QVariant()>>& Lectores() {
    static const QMap<QString, std::function<QVariant()>> lectores = {
        {"Duracion", [] { return QVariant(Ajustes::Duracion.Leer()); }},
        {"PacientesNuevos", [] { return QVariant(Ajustes::PacientesNuevos.Leer()); }},
        {"HoraMiercoles3", [] { return QVariant(Ajustes::HoraDelHorario("Miércoles", 3).Leer()); }},
        {"MinutosSabado1", [] { return QVariant(Ajustes::MinutosDelHorario("Sabado", 1).Leer()); }},
        {"Copia", [] { return QVariant(Ajustes::Copia.Leer()); }},
        {"CopiaSinCarpeta", [] { return QVariant(Ajustes::Copia.ConDefecto(0).Leer()); }},
        {"Oficina", [] { return QVariant(Ajustes::Oficina.Leer()); }},
        {"Videos2", [] { return QVariant(Ajustes::CarpetaDeVideos(2).Leer()); }},
        {"Filtro", [] { return QVariant(Ajustes::FiltroDelNavegador.Leer()); }},
        {"FiltroDeVideos",
         [] {
             return QVariant(Ajustes::FiltroDelNavegador.EnSeccion("OpenPreviewVideos").Leer());
         }},
        {"Visualizar", [] { return QVariant(Ajustes::VisualizarDelNavegador.Leer()); }},
        {"Motor", [] { return QVariant(Ajustes::Motor.Leer()); }},
        {"Servicio", [] { return QVariant(Ajustes::Servicio.Leer()); }},
    };
    return lectores;
}

} // namespace

class TPruebaAjuste : public QObject {
    Q_OBJECT

private:
    QTemporaryDir* FCarpeta = nullptr;
    // The trailing slash matters: Ruta joins "Sistema.Ini" straight onto this path, so without it
    // the file would land beside the folder instead of in it.
    QString Programa() const { return FCarpeta->filePath("oficina") + '/'; }
    QString Maquina() const { return FCarpeta->filePath("maquina"); }
    // The file a row names, where an office keeps it.
    QString Ruta(const QString& archivo) const {
        // Sistema.Ini goes in the program folder and every other name, such as Zorv.Ini or
        // Alias.Ini, in the machine folder, so a row that puts Duracion in Zorv.Ini checks that
        // the setting does not look there.
        return archivo == "Sistema.Ini" ? Programa() + archivo : Maquina() + '/' + archivo;
    }

private Q_SLOTS:
    // Each test function and each data row gets a new temporary office with "oficina" and
    // "maquina" folders, so no file from one row is seen by the next.
    void init() {
        FCarpeta = new QTemporaryDir;
        QVERIFY(FCarpeta->isValid());
        QVERIFY(QDir().mkpath(Programa()) && QDir().mkpath(Maquina()));
        // The settings take their folders from Carpetas at each use, so this must run before any
        // Leer in a test.
        Carpetas().Fijar(Programa(), Maquina(), Maquina() + "/Temp/Zorv");
    }
    // Deleting the QTemporaryDir removes the folder with every file a row wrote into it.
    void cleanup() { delete FCarpeta; }

    void Lectura_data() {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QByteArray>("contenido"); // Windows-1252; empty: no file
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<QVariant>("esperado");

        // Turns the plain C strings into the column types, so each row fits on one call.
        auto fila = [](const char* nombre, const char* archivo, const QByteArray& contenido,
                       const char* ajuste, const QVariant& esperado) {
            QTest::newRow(nombre) << QString(archivo) << contenido << QString(ajuste) << esperado;
        };
        // Whole numbers.
        fila("duración sin archivo", "Sistema.Ini", {}, "Duracion", 2);
        fila("duración escrita", "Sistema.Ini", "[Turnos]\r\nDuracion=3\r\n", "Duracion", 3);
        // Section and key names match in any letter case, and blanks around '=' are dropped, so
        // "[TURNOS]" with "duracion = 0" still reads 0 and not the default 2.
        fila("duración en otro caso de letras", "Sistema.Ini", "[TURNOS]\r\nduracion = 0\r\n",
             "Duracion", 0);
        // A value that is not a number gives the default 2, not 0.
        fila("duración que no es número", "Sistema.Ini", "[Turnos]\r\nDuracion=tres\r\n",
             "Duracion", 2);
        // A leading '$' marks hexadecimal, so "$1" reads as 1.
        fila("duración en hexadecimal", "Sistema.Ini", "[Turnos]\r\nDuracion=$1\r\n", "Duracion",
             1);
        fila("duración en otra sección", "Sistema.Ini", "[Sarvendos]\r\nDuracion=3\r\n", "Duracion",
             2);
        fila("duración en el archivo de la máquina", "Zorv.Ini", "[Turnos]\r\nDuracion=3\r\n",
             "Duracion", 2);
        // The key is made from the day name and the period number; the accented day name, stored
        // as a Windows-1252 byte in the file, still matches, giving 14.
        fila("hora con acento en la clave", "Sistema.Ini", "[TurnosHoras]\r\nMi\xE9rcoles3=14\r\n",
             "HoraMiercoles3", 14);
        // Only the same period number matches: "Miércoles2" does not answer for period 3, so its
        // default 0 is read.
        fila("hora de otro período", "Sistema.Ini", "[TurnosHoras]\r\nMi\xE9rcoles2=14\r\n",
             "HoraMiercoles3", 0);
        fila("minutos del sábado", "Sistema.Ini", "[TurnosMinutos]\r\nSabado1=45\r\n",
             "MinutosSabado1", 45);
        fila("copia sin archivo", "Zorv.Ini", {}, "Copia", 1);
        // ConDefecto changes only the default. The unrelated CopiaPath key leaves Copia missing,
        // so the new default 0 is read instead of 1.
        fila("copia con otro defecto", "Zorv.Ini", "[Sarvendos]\r\nCopiaPath=/c\r\n",
             "CopiaSinCarpeta", 0);
        fila("copia escrita gana al otro defecto", "Zorv.Ini", "[Sarvendos]\r\nCopia=2\r\n",
             "CopiaSinCarpeta", 2);
        // Switches: any number but 0 is on; what is not a number is the default.
        fila("pacientes nuevos sin archivo", "Sistema.Ini", {}, "PacientesNuevos", true);
        fila("pacientes nuevos apagado", "Sistema.Ini", "[Turnos]\r\nPacientesNuevos=0\r\n",
             "PacientesNuevos", false);
        fila("pacientes nuevos con 7", "Sistema.Ini", "[Turnos]\r\nPacientesNuevos=7\r\n",
             "PacientesNuevos", true);
        // "no" is not a number, so the default true stays; only a number can turn a switch off.
        fila("pacientes nuevos con texto", "Sistema.Ini", "[Turnos]\r\nPacientesNuevos=no\r\n",
             "PacientesNuevos", true);
        fila("visualizar sin archivo", "Zorv.Ini", {}, "Visualizar", false);
        fila("visualizar encendido", "Zorv.Ini", "[OpenPreview]\r\nVisualizar=1\r\n", "Visualizar",
             true);
        // Texts: present and empty is empty, not the default.
        fila("filtro sin archivo", "Zorv.Ini", {}, "Filtro", "*.JPG;*.BMP");
        fila("filtro vacío", "Zorv.Ini", "[OpenPreview]\r\nFiltro=\r\n", "Filtro", "");
        fila("filtro de otro navegador", "Zorv.Ini", "[OpenPreview]\r\nFiltro=*.AVI\r\n",
             "FiltroDeVideos", "*.JPG;*.BMP");
        fila("filtro en su sección", "Zorv.Ini", "[OpenPreviewVideos]\r\nFiltro=*.AVI\r\n",
             "FiltroDeVideos", "*.AVI");
        fila("oficina en Windows-1252", "Zorv.Ini", "[Sarvendos]\r\nOficina=/datos/a\xF1o\r\n",
             "Oficina", "/datos/año");
        // Images and videos both use the key Path2 but in different sections, so the section
        // picked by CarpetaDeVideos decides which path is read.
        fila("carpeta de videos 2", "Zorv.Ini",
             "[SarvendosImagenes]\r\nPath2=/fotos\r\n[SarvendosVideos]\r\nPath2=/clips\r\n",
             "Videos2", "/clips");
        fila("motor sin alias", "Alias.Ini", {}, "Motor", "SQLite");
        fila("motor escrito", "Alias.Ini", "[Sarvendo]\r\nMotor=PostgreSQL\r\n", "Motor",
             "PostgreSQL");
        // Motor is read only from Alias.Ini, so the same key in Zorv.Ini leaves the default.
        fila("motor en Zorv.Ini no cuenta", "Zorv.Ini", "[Sarvendo]\r\nMotor=PostgreSQL\r\n",
             "Motor", "SQLite");
        fila("servicio sin clave", "Alias.Ini", "[Sarvendo]\r\nMotor=PostgreSQL\r\n", "Servicio",
             "sarvendos");
    }
    void Lectura() {
        QFETCH(QString, archivo);
        QFETCH(QByteArray, contenido);
        QFETCH(QString, ajuste);
        QFETCH(QVariant, esperado);
        // An empty row writes nothing, so the setting finds no file and must give its default.
        if (!contenido.isEmpty()) Grabar(Ruta(archivo), contenido);
        // Guards against a misspelled row name: value() on an unknown name gives an empty
        // std::function, and calling one throws std::bad_function_call.
        QVERIFY2(Lectores().contains(ajuste), qPrintable(ajuste));
        const QVariant leido = Lectores().value(ajuste)();
        // The type is checked apart from the value, so a switch read as an int or a text read as a
        // number fails here on its own.
        QCOMPARE(leido.metaType(), esperado.metaType());
        QCOMPARE(leido, esperado);
    }

    // Nothing is kept between two uses: what another station wrote in
    // between is what the next use reads, from the same setting object.
    void OtraEstacionEscribeEntreDosUsos() {
        // A reference to the shared setting object itself, so the rereads below are proven on that
        // very object and not on a fresh copy.
        const TAjuste<int>& duracion = Ajustes::Duracion;
        const TAjuste<QString> camino = Ajustes::CaminoDelNavegador.ConDefecto("/inicial/");
        QCOMPARE(duracion.Leer(), 2);
        QCOMPARE(camino.Leer(), QString("/inicial/"));

        // The other station is another process: it writes 1, 2 and 3.
        QProcess otra;
        // The helper writes Duracion 1, 2 and 3 from a separate process, so nothing in this
        // process's memory can carry the new value.
        otra.start(INI_AYUDANTE, {"escribir", Ruta("Sistema.Ini"), "Turnos", "Duracion", "3"});
        // Waits up to 30000 ms. Exit code 0 means every write succeeded; the helper returns 1 on a
        // file error and 2 on bad arguments.
        QVERIFY(otra.waitForFinished(30000));
        QCOMPARE(otra.exitCode(), 0);
        QCOMPARE(duracion.Leer(), 3);

        Grabar(Ruta("Zorv.Ini"), "[OpenPreview]\r\nCamino=/fotos/\r\n");
        QCOMPARE(camino.Leer(), QString("/fotos/"));
        Grabar(Ruta("Zorv.Ini"), "[OpenPreview]\r\nCamino=/otras/\r\n");
        QCOMPARE(camino.Leer(), QString("/otras/"));
        // With the file gone, the read falls back to this object's own default and not to the last
        // value it saw.
        QFile::remove(Ruta("Zorv.Ini"));
        QCOMPARE(camino.Leer(), QString("/inicial/"));
    }

    // The folders are asked for at each use: a setting declared before the
    // office was chosen reads the office chosen.
    void SigueALaOficinaElegida() {
        Grabar(Ruta("Sistema.Ini"), "[Turnos]\r\nDuracion=1\r\n");
        QCOMPARE(Ajustes::Duracion.Leer(), 1);
        QTemporaryDir otra;
        QVERIFY(otra.isValid());
        Grabar(otra.filePath("Sistema.Ini"), "[Turnos]\r\nDuracion=3\r\n");
        // Only the program folder changes. Duracion was declared before this call and still
        // follows it.
        Carpetas().Fijar(otra.path(), Maquina(), Maquina() + "/Temp/Zorv");
        QCOMPARE(Ajustes::Duracion.Leer(), 3);
        // LeerDe reads the path it is given, whatever the chosen folders are, so it still finds
        // the first office's 1.
        QCOMPARE(Ajustes::Duracion.LeerDe(Ruta("Sistema.Ini")), 1);
    }

    // Each type is written in its file's form, into its own file and
    // section, leaving the other lines as they were.
    void Escritura() {
        // The comment line and the unrelated Otra key must come through every write unchanged.
        const QByteArray sistema = "; consultorio\r\n[Turnos]\r\nDuracion=2\r\nOtra=x\r\n";
        Grabar(Ruta("Sistema.Ini"), sistema);
        Ajustes::Duracion.Escribir(0);
        Ajustes::PacientesNuevos.Escribir(false);
        Ajustes::HoraDelHorario("Miércoles", 1).Escribir(9);
        // Duracion is replaced where it stands. PacientesNuevos is added at the end of Turnos as
        // 0. The new TurnosHoras section follows a blank line, with the accented key stored as a
        // Windows-1252 byte.
        QCOMPARE(Contenido(Ruta("Sistema.Ini")),
                 QByteArray("; consultorio\r\n[Turnos]\r\nDuracion=0\r\nOtra=x\r\n"
                            "PacientesNuevos=0\r\n\r\n[TurnosHoras]\r\nMi\xE9rcoles1=9\r\n"));

        // Zorv.Ini did not exist; it is created holding only this section, with true stored as 1.
        Ajustes::VisualizarDelNavegador.EnSeccion("OpenPreviewVideos").Escribir(true);
        Ajustes::CaminoDelNavegador.EnSeccion("OpenPreviewVideos").Escribir("/clips/año/");
        QCOMPARE(Contenido(Ruta("Zorv.Ini")),
                 QByteArray("[OpenPreviewVideos]\r\nVisualizar=1\r\nCamino=/clips/a\xF1o/\r\n"));
        // Nothing was written to a setting of Alias.Ini, so that file is never created.
        QVERIFY(!QFile::exists(Ruta("Alias.Ini")));

        // Written where a path says, before the process's folders are settled.
        Ajustes::Oficina.EscribirEn(FCarpeta->filePath("otra/Zorv.Ini"), "/consultorio");
        // The "otra" folder did not exist; EscribirEn created it along with the file at the given
        // path.
        QCOMPARE(Contenido(FCarpeta->filePath("otra/Zorv.Ini")),
                 QByteArray("[Sarvendos]\r\nOficina=/consultorio\r\n"));
        // The machine's own Zorv.Ini got nothing, so Oficina still reads its empty default there.
        QCOMPARE(Ajustes::Oficina.Leer(), QString());
    }
};

// Builds a main that creates a QCoreApplication and runs the private slots in order, each one
// between init and cleanup.
QTEST_GUILESS_MAIN(TPruebaAjuste)
#include "tst_Ajuste.moc"
