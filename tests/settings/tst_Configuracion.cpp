// Settings files, pick lists, office folders and the first office delivered
// in defaults/.
#include "ArchivoIni.h"
#include "ArchivosDePrueba.h"
#include "CarpetaDeDefaults.h"
#include "Carpetas.h"
#include "ClavesDeConfiguracion.h"
#include "ComoUsuarioComun.h"
#include "ErrorDeArchivo.h"
#include "Horarios.h"
#include "ListasDeSeleccion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <unistd.h>

// No init here fixes the folders. The first test sees the folders the process works out for
// itself, and later tests call Fijar where they need a given layout.
class TPruebaConfiguracion : public QObject {
    Q_OBJECT

private:
    QTemporaryDir* FCarpeta = nullptr;
    QString Ruta(const QString& nombre) const { return FCarpeta->filePath(nombre); }

private Q_SLOTS:
    void init() {
        FCarpeta = new QTemporaryDir;
        QVERIFY(FCarpeta->isValid());
    }
    // Restores write permission on the folder first, because one test leaves it read-only and the
    // files in it could not be removed otherwise.
    void cleanup() {
        QFile::setPermissions(FCarpeta->path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        delete FCarpeta;
    }

    // Must run first: the process's folders are resolved on first use.
    void CarpetasResueltasAlInicio() {
        const TCarpetas& c = Carpetas();
        // The program folder ends in '/', and the machine folder does not. The derived paths below
        // rely on these forms.
        QCOMPARE(c.CarpetaDelPrograma(), QCoreApplication::applicationDirPath() + '/');
        QVERIFY(c.CarpetaDeMaquina().endsWith(QStringLiteral("/Sarvendos")));
        QCOMPARE(c.CarpetaPrivada(), c.CarpetaDeMaquina() + QStringLiteral("/Temp/Zorv"));
        QCOMPARE(c.ZorvIni(), c.CarpetaDeMaquina() + QStringLiteral("/Zorv.Ini"));
    }

    void CarpetasDeUnaOficinaDePrueba() {
        // Fijar normalises what it is given: the program folder gains a trailing '/', and the
        // machine and private folders lose theirs, as the comparisons below show.
        Carpetas().Fijar(QStringLiteral("/oficina/programa"), QStringLiteral("/oficina/maquina/"),
                         QStringLiteral("/oficina/maquina/Temp/Zorv/"));
        const TCarpetas& c = Carpetas();
        QCOMPARE(c.CarpetaDelPrograma(), QStringLiteral("/oficina/programa/"));
        QCOMPARE(c.CarpetaDeMaquina(), QStringLiteral("/oficina/maquina"));
        QCOMPARE(c.CarpetaPrivada(), QStringLiteral("/oficina/maquina/Temp/Zorv"));
        QCOMPARE(c.SistemaIni(), QStringLiteral("/oficina/programa/Sistema.Ini"));
        QCOMPARE(c.ZorvIni(), QStringLiteral("/oficina/maquina/Zorv.Ini"));
        // Pick lists live under "Datos" in the program folder, named after the list with ".Txt".
        QCOMPARE(c.ListaDeSeleccion(ListasDeSeleccion::EstadoDeTurnos),
                 QStringLiteral("/oficina/programa/Datos/EstadoDeTurnos.Txt"));
    }

    void Lectura_data() {
        QTest::addColumn<QByteArray>("archivo");
        QTest::addColumn<QString>("seccion");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<char>("tipo"); // 'e' entero, 't' texto, 'b' bandera
        QTest::addColumn<QString>("porDefecto");
        QTest::addColumn<QString>("esperado");

        // The rows below share this header and key. "número vacío" uses it with nothing after '='.
        const QByteArray turnos = "[Turnos]\r\nDuracion=";
        QTest::newRow("decimal") << turnos + "3\r\n"
                                 << "Turnos"
                                 << "Duracion" << 'e' << "2"
                                 << "3";
        // The last line needs no line end to be read.
        QTest::newRow("negativo") << turnos + "-5"
                                  << "Turnos"
                                  << "Duracion" << 'e' << "2"
                                  << "-5";
        // Both "0x" and "0X" prefixes take hex digits in either case: 1E is 30.
        QTest::newRow("hex 0x") << turnos + "0x1E"
                                << "Turnos"
                                << "Duracion" << 'e' << "2"
                                << "30";
        QTest::newRow("hex 0X") << turnos + "0X1e"
                                << "Turnos"
                                << "Duracion" << 'e' << "2"
                                << "30";
        QTest::newRow("hex $") << turnos + "$1E"
                               << "Turnos"
                               << "Duracion" << 'e' << "2"
                               << "30";
        // All 32 bits set, read as a signed 32-bit number, gives -1 rather than 4294967295.
        QTest::newRow("hex de 32 bits") << turnos + "$FFFFFFFF"
                                        << "Turnos"
                                        << "Duracion" << 'e' << "2"
                                        << "-1";
        QTest::newRow("blancos alrededor")
            << QByteArray("[Turnos]\r\n  Duracion  =  1  \r\n") << "Turnos"
            << "Duracion" << 'e' << "2"
            << "1";
        // From here to "número vacío", anything that is not a whole number gives the default 7,
        // never 0 or a partial value. That covers a word, digits followed by letters, a prefix
        // with no digits, a bad hex digit, a value beyond 32 bits (99999999999 > 2147483647) and
        // an empty value.
        QTest::newRow("palabra") << turnos + "dos"
                                 << "Turnos"
                                 << "Duracion" << 'e' << "7"
                                 << "7";
        QTest::newRow("número y palabra") << turnos + "12ab"
                                          << "Turnos"
                                          << "Duracion" << 'e' << "7"
                                          << "7";
        QTest::newRow("0x sin cifras") << turnos + "0x"
                                       << "Turnos"
                                       << "Duracion" << 'e' << "7"
                                       << "7";
        QTest::newRow("hex inválido") << turnos + "$1G"
                                      << "Turnos"
                                      << "Duracion" << 'e' << "7"
                                      << "7";
        QTest::newRow("desborde") << turnos + "99999999999"
                                  << "Turnos"
                                  << "Duracion" << 'e' << "7"
                                  << "7";
        QTest::newRow("número vacío") << turnos << "Turnos"
                                      << "Duracion" << 'e' << "7"
                                      << "7";
        QTest::newRow("otro caso de letras") << QByteArray("[TURNOS]\r\nDURACION=3\r\n") << "turnos"
                                             << "duracion" << 'e' << "2"
                                             << "3";
        // Matching in any case includes accented letters: the upper-case É in the file matches é
        // in the key asked for.
        QTest::newRow("acento en mayúscula")
            << QByteArray("[TurnosHoras]\r\nMI\xC9RCOLES1=8\r\n") << "TurnosHoras"
            << "Miércoles1" << 'e' << "0"
            << "8";
        // Accents are not dropped: "Sábado" and "Sabado" are different keys, in both directions,
        // so the default 0 is read.
        QTest::newRow("Sábado no es Sabado") << QByteArray("[TurnosHoras]\r\nS\xE1"
                                                           "bado1=8\r\n")
                                             << "TurnosHoras"
                                             << "Sabado1" << 'e' << "0"
                                             << "0";
        QTest::newRow("Sabado no es Sábado")
            << QByteArray("[TurnosHoras]\r\nSABADO1=8\r\n") << "TurnosHoras"
            << "Sábado1" << 'e' << "0"
            << "0";
        // The search for a key stops at the end of its own section, so K in [A] is not found when
        // [B] is asked for.
        QTest::newRow("clave de otra sección") << QByteArray("[A]\r\nK=1\r\n[B]\r\nX=2\r\n") << "B"
                                               << "K" << 'e' << "9"
                                               << "9";
        // A section that appears twice, even in another case, is not merged: only the first [A] is
        // searched, so the later K=2 is never seen.
        QTest::newRow("sección repetida: vale la primera")
            << QByteArray("[A]\r\nK=1\r\n[B]\r\n[a]\r\nK=2\r\n") << "A"
            << "K" << 'e' << "9"
            << "1";
        QTest::newRow("comentario") << QByteArray("[A]\r\n;K=1\r\n") << "A"
                                    << "K" << 'e' << "9"
                                    << "9";
        // A lone LF or a lone CR also ends a line.
        QTest::newRow("solo LF") << QByteArray("[A]\nX=0\nK=4\n") << "A"
                                 << "K" << 'e' << "9"
                                 << "4";
        QTest::newRow("solo CR") << QByteArray("[A]\rX=0\rK=4") << "A"
                                 << "K" << 'e' << "9"
                                 << "4";

        // A flag is on for any nonzero number and off for 0. A word or a missing key keeps the
        // default.
        QTest::newRow("bandera 2") << QByteArray("[A]\r\nF=2\r\n") << "A"
                                   << "F" << 'b' << "0"
                                   << "1";
        QTest::newRow("bandera 0") << QByteArray("[A]\r\nF=0\r\n") << "A"
                                   << "F" << 'b' << "1"
                                   << "0";
        QTest::newRow("bandera palabra") << QByteArray("[A]\r\nF=si\r\n") << "A"
                                         << "F" << 'b' << "1"
                                         << "1";
        QTest::newRow("bandera ausente") << QByteArray("[A]\r\n") << "A"
                                         << "F" << 'b' << "1"
                                         << "1";

        // Blanks are cut at both ends of a text; inner blanks and backslashes stay.
        QTest::newRow("texto") << QByteArray("[A]\r\nT=  C:\\Copias de hoy  \r\n") << "A"
                               << "T" << 't' << "x"
                               << "C:\\Copias de hoy";
        QTest::newRow("texto vacío no es el defecto") << QByteArray("[A]\r\nT=\r\n") << "A"
                                                      << "T" << 't' << "x"
                                                      << "";
        QTest::newRow("texto ausente") << QByteArray("[A]\r\n") << "A"
                                       << "T" << 't' << "x"
                                       << "x";
        // Bytes are decoded as Windows-1252, including the range 0x80 to 0x9F where it differs
        // from Latin-1.
        QTest::newRow("texto en Windows-1252")
            << QByteArray("[A]\r\nT=Mi\xE9rcoles \xBA \x80 \x9C\r\n") << "A"
            << "T" << 't' << ""
            << "Miércoles º € œ";
        // Only the first '=' splits key from value; later ones belong to the value.
        QTest::newRow("texto con igual") << QByteArray("[A]\r\nT=a=b\r\n") << "A"
                                         << "T" << 't' << ""
                                         << "a=b";
    }
    void Lectura() {
        QFETCH(QByteArray, archivo);
        QFETCH(QString, seccion);
        QFETCH(QString, clave);
        QFETCH(char, tipo);
        QFETCH(QString, porDefecto);
        QFETCH(QString, esperado);
        Grabar(Ruta("Sistema.Ini"), archivo);
        const TArchivoIni ini(Ruta("Sistema.Ini"));
        QString leido;
        // The type letter picks the reader. Each result is turned into text, so one expected
        // column serves all three types.
        if (tipo == 'e')
            leido = QString::number(ini.LeerEntero(seccion, clave, porDefecto.toInt()));
        else if (tipo == 'b')
            leido = ini.LeerBandera(seccion, clave, porDefecto == "1") ? "1" : "0";
        else
            leido = ini.LeerTexto(seccion, clave, porDefecto);
        QCOMPARE(leido, esperado);
    }

    // A missing folder and file make each read give its default, and a schedule limit with no
    // value shows as "00:00".
    void ArchivoAusenteDaLosDefectos() {
        const TArchivoIni ini(Ruta("No/Existe.Ini"));
        QCOMPARE(ini.LeerEntero("Turnos", "Duracion", 2), 2);
        QCOMPARE(ini.LeerBandera("Turnos", "PacientesNuevos", true), true);
        QCOMPARE(ini.LeerTexto("Sarvendos", "CopiaPath", ""), QString());
        QCOMPARE(LimiteDelHorario(Ruta("No/Existe.Ini"), "Lunes", MananaDesde), "00:00");
    }

    // Texts are cut to 2047 characters. A value of exactly 2047 comes back whole. The
    // 3001-character one, with its final 'b', comes back as its first 2047 'a's.
    void TextoHasta2047Caracteres() {
        const QByteArray largo(3000, 'a');
        Grabar(Ruta("Zorv.Ini"),
               "[A]\r\nJusto=" + largo.left(2047) + "\r\nLargo=" + largo + "b\r\n");
        const TArchivoIni ini(Ruta("Zorv.Ini"));
        QCOMPARE(ini.LeerTexto("A", "Justo", "").size(), 2047);
        QCOMPARE(ini.LeerTexto("A", "Largo", ""), QString(2047, 'a'));
    }

    void EscrituraNoTocaLasDemasLineas_data() {
        QTest::addColumn<QByteArray>("antes");
        QTest::addColumn<QString>("seccion");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QByteArray>("despues");

        // Odd but legal lines that a rewrite must copy as they are: a
        // comment, blanks, a byte the code page leaves undefined, trailing
        // blanks, and a last line without a line end.
        const QByteArray cabeza =
            "; Configuraci\xF3n\r\n[Turnos]\r\n Duracion = 2 \r\nRaro=\x81\x90  \r\n"
            "\r\n[TurnosHoras]\r\nLunes1=9";
        // Section and key match in any case. Only the matched line is rewritten as key=value
        // without blanks, keeping the file's spelling "Duracion" rather than the "duracion" asked
        // for.
        QTest::newRow("cambia una clave")
            << cabeza << "TURNOS"
            << "duracion"
            << "3"
            << QByteArray("; Configuraci\xF3n\r\n[Turnos]\r\nDuracion=3\r\nRaro=\x81\x90  \r\n"
                          "\r\n[TurnosHoras]\r\nLunes1=9");
        // A new key goes after the last line of its section, before the blank line that separates
        // it from the next section.
        QTest::newRow("clave nueva al final de su sección")
            << cabeza << "Turnos"
            << "PacientesNuevos"
            << "0"
            << QByteArray("; Configuraci\xF3n\r\n[Turnos]\r\n Duracion = 2 \r\nRaro=\x81\x90  \r\n"
                          "PacientesNuevos=0\r\n\r\n[TurnosHoras]\r\nLunes1=9");
        // When the file's last line has no line end, one is added before the new key, and the new
        // key's line ends with CRLF.
        QTest::newRow("clave nueva tras la última línea sin fin")
            << cabeza << "TurnosHoras"
            << "Miércoles1"
            << "8" << cabeza + "\r\nMi\xE9rcoles1=8\r\n";
        // A new section goes at the end of the file: a line end for the unfinished last line, a
        // blank line, then the header and the key.
        QTest::newRow("sección nueva") << cabeza << "Sarvendos"
                                       << "Copia"
                                       << "1" << cabeza + "\r\n\r\n[Sarvendos]\r\nCopia=1\r\n";
        QTest::newRow("archivo nuevo")
            << QByteArray() << "Sarvendos"
            << "CopiaPath"
            << "/copias" << QByteArray("[Sarvendos]\r\nCopiaPath=/copias\r\n");
        // The new line uses LF alone, as the file does, not CRLF.
        QTest::newRow("sigue los fines de línea del archivo")
            << QByteArray("[A]\nX=1\n") << "A"
            << "Y"
            << "2" << QByteArray("[A]\nX=1\nY=2\n");
        // Each CR and LF in the value becomes a blank, so "uno\r\ndos" is stored as "uno  dos"
        // with two blanks and stays on one line.
        QTest::newRow("saltos en el valor") << QByteArray("[A]\r\n") << "A"
                                            << "T"
                                            << "uno\r\ndos" << QByteArray("[A]\r\nT=uno  dos\r\n");
    }
    void EscrituraNoTocaLasDemasLineas() {
        QFETCH(QByteArray, antes);
        QFETCH(QString, seccion);
        QFETCH(QString, clave);
        QFETCH(QString, valor);
        QFETCH(QByteArray, despues);
        // The "archivo nuevo" row writes nothing first, so the write starts with no file at all.
        if (!antes.isEmpty()) Grabar(Ruta("Sistema.Ini"), antes);
        TArchivoIni(Ruta("Sistema.Ini")).EscribirTexto(seccion, clave, valor);
        QCOMPARE(Contenido(Ruta("Sistema.Ini")), despues);
    }

    void IdaYVuelta() {
        // Zorv.Ini lives in a per-machine folder that a new machine lacks.
        const TArchivoIni ini(Ruta("maquina/Zorv.Ini"));
        // The "maquina" folder does not exist yet; the first write has to create it.
        ini.EscribirTexto("OpenPreview", "Camino", "/fotos/Miércoles º €/");
        // Ω has no Windows-1252 byte, so it is stored and read back as '?'.
        ini.EscribirTexto("OpenPreview", "Filtro", "Ω*.JPG");
        ini.EscribirEntero("Sarvendos", "Copia", -30);
        ini.EscribirBandera("OpenPreview", "Visualizar", true);
        ini.EscribirBandera("Turnos", "PacientesNuevos", false);
        // Section and key are asked for in another case and still found.
        QCOMPARE(ini.LeerTexto("openpreview", "CAMINO", ""), "/fotos/Miércoles º €/");
        QCOMPARE(ini.LeerTexto("OpenPreview", "Filtro", ""), "?*.JPG");
        QCOMPARE(ini.LeerEntero("Sarvendos", "Copia", 1), -30);
        QCOMPARE(ini.LeerBandera("OpenPreview", "Visualizar", false), true);
        QCOMPARE(ini.LeerBandera("Turnos", "PacientesNuevos", true), false);
        const QByteArray bytes = Contenido(Ruta("maquina/Zorv.Ini"));
        // On disk the text is Windows-1252 with CRLF line ends.
        QVERIFY2(bytes.contains("Camino=/fotos/Mi\xE9rcoles \xBA \x80/\r\n"), bytes.constData());
        QVERIFY(bytes.contains("Visualizar=1\r\n"));
        QVERIFY(bytes.contains("PacientesNuevos=0\r\n"));
        // After five writes only Zorv.Ini is in the folder: no temporary or backup file is left.
        QCOMPARE(QDir(Ruta("maquina")).entryList(QDir::Files), QStringList{"Zorv.Ini"});
    }

    void ErrorAlEscribirEnCarpetaDeSoloLectura_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("tipo");
        // An existing .Ini in a folder that cannot be written must fail as Escritura; saving a
        // pick list there must fail as Creacion.
        QTest::newRow("ini") << "Sistema.Ini" << int(EErrorDeArchivo::TTipo::Escritura);
        QTest::newRow("lista") << "EstadoDeTurnos.Txt" << int(EErrorDeArchivo::TTipo::Creacion);
    }
    void ErrorAlEscribirEnCarpetaDeSoloLectura() {
        QFETCH(QString, nombre);
        QFETCH(int, tipo);
        const QString ruta = Ruta(nombre);
        const QByteArray antes = "[Turnos]\r\nDuracion=1\r\n";
        Grabar(ruta, antes);
        // The folder keeps read and enter rights but loses write rights for everyone. Writing a
        // new file or replacing one in it must fail.
        QVERIFY(QFile::setPermissions(FCarpeta->path(), QFile::ReadOwner | QFile::ExeOwner |
                                                            QFile::ReadOther | QFile::ExeOther));

        // Keeps a copy of the error past the catch, so the checks run only after the
        // TComoUsuarioComun block has ended.
        std::optional<EErrorDeArchivo> error;
        {
            TComoUsuarioComun usuario;
            QVERIFY(usuario.Listo());
            try {
                if (nombre.endsWith(".Ini"))
                    TArchivoIni(ruta).EscribirEntero("Turnos", "Duracion", 3);
                else
                    GuardarListaDeSeleccion(ruta, {"Reservado"});
            } catch (const EErrorDeArchivo& e) {
                error = e;
            }
        }
        QVERIFY(error.has_value());
        QCOMPARE(int(error->Tipo()), tipo);
        QCOMPARE(error->Ruta(), ruta);
        QVERIFY2(error->Mensaje().startsWith("No se puede") && error->Mensaje().contains(ruta),
                 error->what());
        // The failed write left the old bytes in place.
        QCOMPARE(Contenido(ruta), antes);
        // No temporary file was left behind beside the original.
        QCOMPARE(QDir(FCarpeta->path()).entryList(QDir::Files), QStringList{nombre});
    }

    // Two stations write their own key of one file over and over while a
    // third reads: every key is always there, and a station's key never
    // goes back to an older value or to the default.
    void DosEstacionesEscribenElMismoArchivo() {
        const QString ruta = Ruta("Sistema.Ini");
        QByteArray inicial = "[Turnos]\r\n";
        // Fija1 to Fija20 hold 101 to 120. A rewrite that lost or damaged any line would show up
        // here as -1 or some other value.
        for (int i = 1; i <= 20; ++i)
            inicial += "Fija" + QByteArray::number(i) + "=" + QByteArray::number(100 + i) + "\r\n";
        Grabar(ruta, inicial);
        constexpr int veces = 200;
        QProcess a, b;
        // Both helpers are started before the loop. Each writes its own key, counting from 1 to
        // 200.
        for (auto [p, clave] : {std::pair{&a, "A"}, std::pair{&b, "B"}})
            p->start(INI_AYUDANTE, {"escribir", ruta, "Turnos", clave, QString::number(veces)});
        QVERIFY(a.waitForStarted() && b.waitForStarted());
        const TArchivoIni ini(ruta);
        int ultimoA = 0, ultimoB = 0, lecturas = 0;
        while (a.state() != QProcess::NotRunning || b.state() != QProcess::NotRunning) {
            for (int i = 1; i <= 20; ++i)
                QCOMPARE(ini.LeerEntero("Turnos", "Fija" + QString::number(i), -1), 100 + i);
            // A missing key reads 0. Once a higher value has been seen, 0 fails the check below,
            // just as an older value would.
            const int va = ini.LeerEntero("Turnos", "A", 0), vb = ini.LeerEntero("Turnos", "B", 0);
            QVERIFY2(va >= ultimoA && vb >= ultimoB,
                     qPrintable(QString("A %1 tras %2, B %3 tras %4")
                                    .arg(va)
                                    .arg(ultimoA)
                                    .arg(vb)
                                    .arg(ultimoB)));
            ultimoA = va;
            ultimoB = vb;
            ++lecturas;
            // These short waits let QProcess notice that a helper has exited, since no event loop
            // runs here; otherwise state() might never change.
            a.waitForFinished(1);
            b.waitForFinished(1);
        }
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        // More than 10 reads show that the checks overlapped the writes rather than running after
        // them.
        QVERIFY(lecturas > 10);
        // Both keys end at 200, so no station's last write was lost to the other's.
        QCOMPARE(ini.LeerEntero("Turnos", "A", 0), veces);
        QCOMPARE(ini.LeerEntero("Turnos", "B", 0), veces);
        QCOMPARE(QDir(FCarpeta->path()).entryList(QDir::Files), QStringList{"Sistema.Ini"});
    }

    // A writer killed at any moment leaves the old file or the new one,
    // never a damaged one; whatever temporary file it left is gone after
    // the next write, and nothing else in the folder is touched.
    void EscrituraInterrumpida() {
        const QString ruta = Ruta("Sistema.Ini");
        Grabar(ruta, "[Turnos]\r\nDuracion=1\r\n");
        // An unrelated file whose name starts with the settings file's name must survive the
        // removal of leftovers.
        Grabar(ruta + ".copia", "mio");
        // As a writer killed between writing and renaming leaves it.
        Grabar(ruta + ".nuevo-k3j9", "[Turnos]\r\nDura");
        const TArchivoIni ini(ruta);
        // This write removes the leftover ".nuevo-" file, as the listing shows, and keeps
        // ".copia".
        ini.EscribirEntero("Turnos", "Otra", 1);
        QCOMPARE(QDir(FCarpeta->path()).entryList(QDir::Files),
                 (QStringList{"Sistema.Ini", "Sistema.Ini.copia"}));

        for (int ronda = 0; ronda < 15; ++ronda) {
            QProcess p;
            // With 0 writes the helper keeps writing Vuelta until it is killed.
            p.start(INI_AYUDANTE, {"escribir", ruta, "Turnos", "Vuelta", "0"});
            QVERIFY(p.waitForStarted());
            // The wait grows from 20 ms to 118 ms over the 15 rounds, so the kill lands at
            // different moments of a write.
            QTest::qWait(20 + ronda * 7);
            p.kill();
            QVERIFY(p.waitForFinished());
            // Duracion is never lost: the killed writer left either the old file or a complete new
            // one.
            QCOMPARE(ini.LeerEntero("Turnos", "Duracion", -1), 1);
            // This write also clears whatever temporary file the killed helper left, as the
            // listing right after shows.
            ini.EscribirEntero("Turnos", "Ronda", ronda);
            QCOMPARE(QDir(FCarpeta->path()).entryList(QDir::Files),
                     (QStringList{"Sistema.Ini", "Sistema.Ini.copia"}));
        }
        QCOMPARE(ini.LeerEntero("Turnos", "Otra", 0), 1);
        // At least one of the helper's writes completed before a kill.
        QVERIFY(ini.LeerEntero("Turnos", "Vuelta", 0) > 0);
    }

    void CargaDeListas_data() {
        QTest::addColumn<QByteArray>("archivo");
        QTest::addColumn<QStringList>("items");
        // An empty file gives an empty list.
        QTest::newRow("vacío") << QByteArray() << QStringList{};
        QTest::newRow("CR LF al final") << QByteArray("A\r\nB\r\n") << QStringList{"A", "B"};
        QTest::newRow("última sin fin") << QByteArray("A\r\nB") << QStringList{"A", "B"};
        QTest::newRow("LF") << QByteArray("A\nB\n") << QStringList{"A", "B"};
        QTest::newRow("CR") << QByteArray("A\rB\r") << QStringList{"A", "B"};
        QTest::newRow("línea vacía en medio")
            << QByteArray("A\r\n\r\nB\r\n") << QStringList{"A", "", "B"};
        // LF then CR counts as two line ends, unlike CR then LF, so an empty item falls between
        // them.
        QTest::newRow("LF y luego CR son dos fines")
            << QByteArray("A\n\rB") << QStringList{"A", "", "B"};
        // The line end of the last line adds no item, but an empty line before it is kept as "".
        QTest::newRow("línea vacía al final") << QByteArray("A\r\n\r\n") << QStringList{"A", ""};
        QTest::newRow("solo un fin de línea") << QByteArray("\r\n") << QStringList{""};
        // Unlike settings, pick-list items keep their blanks.
        QTest::newRow("blancos se conservan") << QByteArray(" A \r\n") << QStringList{" A "};
        QTest::newRow("Windows-1252") << QByteArray("Se\xF1"
                                                    "a\r\nTel\xE9"
                                                    "fono\r\n")
                                      << QStringList{"Seña", "Teléfono"};
    }
    void CargaDeListas() {
        QFETCH(QByteArray, archivo);
        QFETCH(QStringList, items);
        Grabar(Ruta("Lista.Txt"), archivo);
        QCOMPARE(LeerListaDeSeleccion(Ruta("Lista.Txt")), items);
        // Filled beforehand, so the comparison shows the field is replaced whole and not appended
        // to.
        QStringList campo{"viejo"};
        CargarListaDeSeleccion(Ruta("Lista.Txt"), campo);
        QCOMPARE(campo, items);
    }

    void ListaQueNoSeAbreNoReemplazaNada() {
        // The "Datos" folder does not exist, so opening the list fails.
        const QString ruta = Ruta("Datos/NoEsta.Txt");
        QStringList campo{"Reservado", "Atendido"};
        try {
            CargarListaDeSeleccion(ruta, campo);
            QFAIL("sin error de apertura");
        } catch (const EErrorDeArchivo& e) {
            QCOMPARE(e.Tipo(), EErrorDeArchivo::TTipo::Apertura);
            QVERIFY2(e.Mensaje().contains(ruta), e.what());
        }
        // On failure the field keeps its old items.
        QCOMPARE(campo, (QStringList{"Reservado", "Atendido"}));
    }

    void GuardadoDeListas_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QByteArray>("archivo");
        // Each item, the last one included, ends in CRLF; an empty item is an empty line, and text
        // is stored as Windows-1252.
        QTest::newRow("con vacío y acentos") << QStringList{"Seña", "", "€ 10"}
                                             << QByteArray("Se\xF1"
                                                           "a\r\n\r\n\x80 10\r\n");
        // An empty list gives an empty file, which still exists, as the check below shows.
        QTest::newRow("lista vacía") << QStringList{} << QByteArray();
    }
    void GuardadoDeListas() {
        QFETCH(QStringList, items);
        QFETCH(QByteArray, archivo);
        const QString ruta = Ruta("Datos/Lista.Txt");
        // Replaces a longer list whole.
        QDir().mkpath(Ruta("Datos"));
        // A longer list is written first, so any lines the save did not replace would show in the
        // bytes.
        Grabar(ruta, "Uno\r\nDos\r\nTres\r\nCuatro\r\n");
        GuardarListaDeSeleccion(ruta, items);
        QCOMPARE(Contenido(ruta), archivo);
        QVERIFY(QFile::exists(ruta));
        QCOMPARE(LeerListaDeSeleccion(ruta), items);
    }

    void LimitesDelHorario_data() {
        QTest::addColumn<QString>("dia");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<QString>("esperado");
        // Period numbers follow the keys in the file: MananaDesde is 1, MananaHasta 2, TardeDesde
        // 3 and TardeHasta 4. Lunes1=9 with minutes 5 gives "09:05", each part with two digits.
        QTest::newRow("hora y minuto") << "Lunes" << int(MananaDesde) << "09:05";
        QTest::newRow("dos cifras") << "Lunes" << int(TardeHasta) << "20:30";
        // With no minutes key, the minutes are "00".
        QTest::newRow("sin minuto") << "Miércoles" << int(MananaHasta) << "13:00";
        // "$0E" is hex for 14.
        QTest::newRow("hora en hexadecimal") << "Jueves" << int(TardeDesde) << "14:00";
        QTest::newRow("Sabado sin acento") << "Sabado" << int(MananaDesde) << "08:00";
        // The file has only the accented Sábado3, which does not match "Sabado", so both parts are
        // missing.
        QTest::newRow("Sábado acentuado no se lee") << "Sabado" << int(TardeDesde) << "00:00";
        QTest::newRow("ausente") << "Domingo" << int(MananaDesde) << "00:00";
    }
    void LimitesDelHorario() {
        QFETCH(QString, dia);
        QFETCH(int, periodo);
        QFETCH(QString, esperado);
        QDir().mkpath(Ruta("programa"));
        Grabar(Ruta("programa/Sistema.Ini"),
               "[TurnosHoras]\r\nLunes1=9\r\nLunes4=20\r\nMI\xC9RCOLES2=13\r\nJueves3=$0E\r\n"
               "Sabado1=8\r\nS\xE1"
               "bado3=10\r\n"
               "[TurnosMinutos]\r\nLunes1=5\r\nlunes4=30\r\nS\xE1"
               "bado3=10\r\n");
        Carpetas().Fijar(Ruta("programa"), Ruta("maquina"), Ruta("maquina/Temp/Zorv"));
        QCOMPARE(LimiteDelHorario(dia, periodo), esperado);
    }

    void DiaDeLaSemanaEnClaves_data() {
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QString>("dia");
        QTest::newRow("lunes") << QDate(2004, 1, 5) << "Lunes";
        QTest::newRow("miércoles") << QDate(2004, 1, 7) << "Miércoles";
        // The Saturday key has no accent, while the Wednesday key keeps its accent, as the
        // settings files spell them.
        QTest::newRow("sábado") << QDate(2004, 1, 10) << "Sabado";
        QTest::newRow("domingo") << QDate(2004, 1, 11) << "Domingo";
    }
    void DiaDeLaSemanaEnClaves() {
        QFETCH(QDate, fecha);
        QFETCH(QString, dia);
        QCOMPARE(DiaEnClave(fecha), dia);
        // Each name DiaEnClave gives must be one of the names DiasEnClaves lists.
        QVERIFY(DiasEnClaves().contains(dia));
    }

    // The files installed beside the program on a new office.
    void OficinaNueva() {
        const QString defaults = CarpetaDeDefaults();
        QVERIFY2(QFileInfo::exists(defaults + QStringLiteral("/Sistema.Ini")),
                 qPrintable(defaults));
        // Pointing the program folder at defaults/ makes SistemaIni and every pick list resolve to
        // the delivered files.
        Carpetas().Fijar(defaults, Ruta("maquina"), Ruta("maquina/Temp/Zorv"));

        const TArchivoIni sistema(Carpetas().SistemaIni());
        QCOMPARE(sistema.LeerEntero(Claves::SeccionTurnos, Claves::Duracion, -1), 2);
        QCOMPARE(sistema.LeerEntero(Claves::SeccionTurnos, Claves::PacientesNuevos, -1), 1);
        QStringList horario;
        // For each day in DiasEnClaves order, the four limits in period order, from MananaDesde to
        // TardeHasta.
        for (const QString& dia : DiasEnClaves())
            for (int p = MananaDesde; p <= TardeHasta; ++p)
                horario << LimiteDelHorario(dia, p);
        // Five days open morning and afternoon, one open mornings only, and one closed; missing
        // limits show as "00:00".
        QCOMPARE(horario.join(' '), QStringLiteral("09:00 13:00 16:00 20:00 "
                                                   "09:00 13:00 16:00 20:00 "
                                                   "09:00 13:00 16:00 20:00 "
                                                   "09:00 13:00 16:00 20:00 "
                                                   "09:00 13:00 16:00 20:00 "
                                                   "09:00 13:00 00:00 00:00 "
                                                   "00:00 00:00 00:00 00:00"));

        for (const QString& nombre : ListasDeSeleccion::Todas()) {
            const QString ruta = Carpetas().ListaDeSeleccion(nombre);
            const QStringList items = LeerListaDeSeleccion(ruta);
            QVERIFY2(!items.isEmpty() && !items.contains(QString()), qPrintable(nombre));
            // Written as the settings dialog would write it back.
            GuardarListaDeSeleccion(Ruta("copia.Txt"), items);
            QVERIFY2(Contenido(Ruta("copia.Txt")) == Contenido(ruta), qPrintable(nombre));
        }
        const QStringList estados =
            LeerListaDeSeleccion(Carpetas().ListaDeSeleccion(ListasDeSeleccion::EstadoDeTurnos));
        // "Reservado" must be the first state.
        QCOMPARE(estados.value(0), "Reservado");
        // The appointment book colours the state "Asistio" as attended.
        QVERIFY(estados.contains("Asistio"));
        QVERIFY(LeerListaDeSeleccion(Carpetas().ListaDeSeleccion(ListasDeSeleccion::Comunicaciones))
                    .contains("Teléfono particular"));
        QVERIFY(
            LeerListaDeSeleccion(Carpetas().ListaDeSeleccion(ListasDeSeleccion::TiposDeDocumento))
                .contains("DNI"));
    }
};

QTEST_GUILESS_MAIN(TPruebaConfiguracion)
#include "tst_Configuracion.moc"
