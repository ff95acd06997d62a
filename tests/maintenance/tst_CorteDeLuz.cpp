// Power cuts on an SQLite office: the disk keeps what was synced and any
// part of what was not (tests/comun/CorteDeLuz.h). The cut comes at a
// random write while the office works: patients and cash movements posted,
// a new day's slots made, a day's cash closed, a patient deleted (with
// his lists, all or nothing), the backup copied. After every cut the database passes
// integrity_check, opens as usual, and every operation that returned
// before the cut is there (a deleted patient stays deleted). The settings
// files' safe write is cut the same way.
//
// SARVENDOS_CORTES sets the number of cuts (bench/correr_cortes.sh runs a
// long series); the suite's run is short.
#include "ArchivoIni.h"
#include "Carpetas.h"
#include "Conexion.h"
#include "CopiaDeArchivos.h"
#include "CorteDeLuz.h"
#include "DatosCaja.h"
#include "DatosDelRegistro.h"
#include "DatosTurnos.h"
#include "ErrorDeDatos.h"
#include "EscrituraSegura.h"
#include "MensajesVistos.h"
#include "Modulo.h"
#include "OficinaDePrueba.h"
#include "OrdenEspanol.h"
#include "PanelTurnos.h"
#include "SeccionPacientes.h"
#include "UCerrarCaja.h"

#include <QDateEdit>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <map>
#include <random>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
const QDate Primero(2025, 1, 6);

int Cortes(int porDefecto) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("SARVENDOS_CORTES", &ok);
    return ok && n > 0 ? n : porDefecto;
}

// A connection of the test's own on a database file, with the Spanish
// collation that the name indexes use; closed and removed at the end.
class TLectura {
public:
    explicit TLectura(const QString& archivo)
        : nombre_(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
        base_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
        base_.setDatabaseName(archivo);
        if (base_.open()) {
            auto* h = *static_cast<sqlite3* const*>(base_.driver()->handle().data());
            OrdenEspanol::Registrar(h);
        }
    }
    ~TLectura() {
        base_.close();
        base_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre_);
    }
    QStringList Columna(const QString& sql) {
        QStringList r;
        QSqlQuery q(base_);
        if (!q.exec(sql)) return {QStringLiteral("ERROR: ") + q.lastError().text()};
        while (q.next())
            r << q.value(0).toString();
        return r;
    }

private:
    QString nombre_;
    QSqlDatabase base_;
};

// What the office was told was done, as it must be found after any cut.
struct TConfirmado {
    QSet<QString> pacientes, borrados, movimientos;
    std::map<QDate, int> dias; // date -> slots made
    QSet<QDate> cierres;
    QSet<QString> enLaCopia; // patients the last backup made must hold
    int copias = 0;
};
} // namespace

// The disk under the settings files, for the safe write's cut: what is on
// it for sure is what a sync put there. A file's bytes are there once the
// file was synced; a name points at its file once the folder was synced.
// The safe write's syncs and rename come through here (the program's own
// calls, linked into this test); everything else passes untouched.
namespace Disco {
bool activo = false;
QString carpeta;
int llamadas = 0, corteEn = 0;
bool cortado = false;
std::map<ino_t, QByteArray> contenido; // durable bytes by file
std::map<QString, ino_t> entradas;     // durable names of the folder

QString Ruta(int fd) {
    return QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
}
ino_t Inodo(const QString& ruta) {
    struct stat st {};
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? st.st_ino : 0;
}
std::map<QString, ino_t> Listado() {
    std::map<QString, ino_t> r;
    for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden))
        r[n] = Inodo(carpeta + QLatin1Char('/') + n);
    return r;
}
QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Whether this call is the one the power goes at (or comes after it).
bool SinLuz() {
    if (cortado) return true;
    if (++llamadas == corteEn) cortado = true;
    return cortado;
}
void Empezar(const QString& c, int corte) {
    carpeta = c;
    llamadas = 0;
    corteEn = corte;
    cortado = false;
    contenido.clear();
    entradas = Listado();
    for (const auto& [n, i] : entradas)
        contenido[i] = Leer(carpeta + QLatin1Char('/') + n);
    activo = true;
}
// The folder as the disk may hold it after the cut, written to destino:
// each name as the disk last synced it or as it is now, and each file's
// bytes as synced, or, never synced, empty, cut short or whole.
void Reconstruir(const QString& destino, std::mt19937& azar) {
    activo = false;
    const auto ahora = Listado();
    std::map<QString, ino_t> nombres;
    for (const auto& [n, i] : entradas)
        nombres[n] = i;
    for (const auto& [n, i] : ahora)
        if (!entradas.count(n) || azar() % 2) nombres[n] = i;
    for (const auto& [n, i] : entradas)
        if (!ahora.count(n) && azar() % 2) nombres.erase(n);
    QDir().mkpath(destino);
    for (const auto& [n, i] : nombres) {
        QByteArray b;
        if (contenido.count(i)) {
            b = contenido[i];
        } else {
            b = Leer(carpeta + QLatin1Char('/') + n);
            if (ahora.count(n) == 0 || ahora.at(n) != i) b.clear();
            b.truncate(int(azar() % (b.size() + 1)));
        }
        QFile f(destino + QLatin1Char('/') + n);
        if (f.open(QIODevice::WriteOnly)) f.write(b);
    }
}
} // namespace Disco

extern "C" int fsync(int fd) {
    if (Disco::activo) {
        const QString ruta = Disco::Ruta(fd);
        if (ruta == Disco::carpeta || ruta.startsWith(Disco::carpeta + QLatin1Char('/'))) {
            if (Disco::SinLuz()) {
                errno = EIO;
                return -1;
            }
            if (QFileInfo(ruta).isDir())
                Disco::entradas = Disco::Listado();
            else
                Disco::contenido[Disco::Inodo(ruta)] = Disco::Leer(ruta);
        }
    }
    return int(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* de, const char* a) {
    if (Disco::activo && QFile::decodeName(a).startsWith(Disco::carpeta) && Disco::SinLuz()) {
        errno = EIO;
        return -1;
    }
    return int(::syscall(SYS_renameat, AT_FDCWD, de, AT_FDCWD, a));
}

class TPruebaCorteDeLuz : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { CorteDeLuz::Instalar(); }
    void CortesMientrasElConsultorioTrabaja();
    void CortesAlGrabarUnArchivoDeSeteos();
};

void TPruebaCorteDeLuz::CortesMientrasElConsultorioTrabaja() {
    TOficinaDePrueba oficina;
    const QString base = oficina.Base();
    const QString copia = oficina.Programa() + QStringLiteral("Copia.db");
    TMensajesVistos vistos;
    std::mt19937 azar(20261216);
    TConfirmado hecho;
    const int cortes = Cortes(200);
    int recuperados = 0, conPerdida = 0, numero = 0;
    QDate proximoDia = Primero;
    QElapsedTimer reloj;
    reloj.start();
    for (int corte = 0; corte < cortes; ++corte) {
        {
            // The office opens after the last cut as on any morning.
            TModulo m(oficina.Alias());
            QVERIFY2(vistos.textos.isEmpty(), qPrintable(vistos.textos.join(QLatin1Char('|'))));
            QVERIFY(m.Parte<TDatosDelRegistro>().tPacientes->Active());
            QWidget area;
            TSeccionPacientes pacientes(m, &area);
            TPanelTurnos turnos(m, nullptr, &area);
            TCerrarCaja cierre(m, nullptr, &area);
            // Up to a few hundred writes: a cut may come in any operation,
            // and a run of several operations before it.
            CorteDeLuz::Armar(1 + qint64(azar() % 400));
            while (!CorteDeLuz::Cortado()) {
                vistos.Olvidar();
                const QString n = QString::number(++numero);
                try {
                    switch (azar() % 8) {
                    case 0:
                    case 1:
                    case 2: {
                        TTable* p = m.Parte<TDatosDelRegistro>().tPacientes;
                        if (p->State() != TEstado::Navegacion) p->Cancel();
                        p->Append();
                        p->FieldByName(QStringLiteral("Apellido"))
                            ->SetAsString(QStringLiteral("P") + n);
                        p->Post();
                        hecho.pacientes << QStringLiteral("P") + n;
                        break;
                    }
                    case 3:
                        m.Parte<TDatosCaja>().tCaja->AppendRecord({numero, proximoDia,
                                                                   QStringLiteral("Lopez"),
                                                                   QStringLiteral("C") + n, 10.0});
                        hecho.movimientos << QStringLiteral("C") + n;
                        break;
                    case 4: {
                        const QDate dia = proximoDia;
                        turnos.FijarFecha(dia);
                        if (vistos.textos.isEmpty() &&
                            m.Parte<TDatosTurnos>().tTurnos->RecordCount() > 0) {
                            hecho.dias[dia] = m.Parte<TDatosTurnos>().tTurnos->RecordCount();
                            proximoDia = proximoDia.addDays(1);
                        }
                        break;
                    }
                    case 5: {
                        const QDate dia = proximoDia.addDays(-1);
                        if (hecho.cierres.contains(dia) || dia < Primero) break;
                        cierre.FechaDeCierre->setDate(dia.addDays(-1));
                        cierre.FechaDeCierre->setDate(dia);
                        cierre.ConfirmarCierreClick();
                        if (vistos.textos.size() == 1 &&
                            vistos.textos[0].contains(QStringLiteral("ha sido cerrada")))
                            hecho.cierres << dia;
                        break;
                    }
                    case 6: {
                        // A patient with a communication, deleted whole.
                        TTable* p = m.Parte<TDatosDelRegistro>().tPacientes;
                        if (hecho.pacientes.isEmpty() || p->State() != TEstado::Navegacion) break;
                        const QString quien = *hecho.pacientes.begin();
                        if (!p->FindKey({quien}) ||
                            p->FieldByName(QStringLiteral("Apellido"))->AsString() != quien)
                            break;
                        pacientes.EliminarPaciente();
                        if (vistos.textos.isEmpty()) {
                            hecho.pacientes.remove(quien);
                            hecho.borrados << quien;
                        }
                        break;
                    }
                    case 7: {
                        const QSet<QString> antes = hecho.pacientes;
                        const TCopiaDeBase r = CopiarBaseSqlite(base, copia, {});
                        // The copy is written unsynced and the backup syncs
                        // its folder once at the end, as the closing does.
                        // That sync is the file system's, which the VFS does
                        // not see: the copy counts as on disk from here.
                        if (r.resultado == TCopiaDeBase::TResultado::Hecha)
                            SincronizarCarpeta(QFileInfo(copia).absolutePath(), {});
                        if (r.resultado == TCopiaDeBase::TResultado::Hecha) {
                            hecho.enLaCopia = antes;
                            ++hecho.copias;
                        }
                        break;
                    }
                    }
                } catch (const EErrorDeDatos&) {
                    // The disk went away under this operation: not confirmed.
                }
            }
            vistos.Olvidar();
        }
        // Whatever the closing said with the disk gone is not asked about.
        vistos.Olvidar();
        if (CorteDeLuz::Aplicar(azar) > 0) ++conPerdida;

        TLectura l(base);
        QCOMPARE(l.Columna(QStringLiteral("PRAGMA integrity_check")),
                 QStringList{QStringLiteral("ok")});
        const QStringList apellidos = l.Columna(QStringLiteral("SELECT Apellido FROM Pacientes"));
        const QSet<QString> hay(apellidos.begin(), apellidos.end());
        for (const QString& a : std::as_const(hecho.pacientes))
            QVERIFY2(hay.contains(a),
                     qPrintable(QStringLiteral("cut %1: %2 lost").arg(corte).arg(a)));
        for (const QString& a : std::as_const(hecho.borrados))
            QVERIFY2(!hay.contains(a),
                     qPrintable(QStringLiteral("cut %1: %2 back").arg(corte).arg(a)));
        const QStringList detalles =
            l.Columna(QStringLiteral("SELECT Detalle FROM MovimientosDeCaja"));
        for (const QString& d : std::as_const(hecho.movimientos))
            QVERIFY2(detalles.contains(d),
                     qPrintable(QStringLiteral("cut %1: %2").arg(corte).arg(d)));
        for (const auto& [dia, slots] : hecho.dias)
            QCOMPARE(l.Columna(QStringLiteral("SELECT count(*) FROM Turnos WHERE Fecha = '%1'")
                                   .arg(dia.toString(Qt::ISODate))),
                     QStringList{QString::number(slots)});
        const QStringList cerrados = l.Columna(QStringLiteral("SELECT Fecha FROM CierresDeCaja"));
        for (const QDate& d : std::as_const(hecho.cierres))
            QVERIFY2(cerrados.contains(d.toString(Qt::ISODate)),
                     qPrintable(QStringLiteral("cut %1: closing %2").arg(corte).arg(d.toString())));
        if (hecho.copias > 0) {
            // The backup in place is whole, and holds what it was made of.
            TLectura c(copia);
            QCOMPARE(c.Columna(QStringLiteral("PRAGMA integrity_check")),
                     QStringList{QStringLiteral("ok")});
            const QStringList enCopia = c.Columna(QStringLiteral("SELECT Apellido FROM Pacientes"));
            for (const QString& a : std::as_const(hecho.enLaCopia))
                QVERIFY2(enCopia.contains(a) || hecho.borrados.contains(a), qPrintable(a));
        }
        ++recuperados;
    }
    qInfo("%d cuts, %d recovered, %d with unsynced writes lost or torn; checked %lld patients, "
          "%lld deleted, %lld cash movements, %lld new days, %lld closings, %d backups; %lld ms",
          cortes, recuperados, conPerdida, qint64(hecho.pacientes.size()),
          qint64(hecho.borrados.size()), qint64(hecho.movimientos.size()),
          qint64(hecho.dias.size()), qint64(hecho.cierres.size()), hecho.copias, reloj.elapsed());
    // Each kind of work was both confirmed and cut into.
    QVERIFY(hecho.pacientes.size() > 0 && hecho.borrados.size() > 0 &&
            hecho.movimientos.size() > 0 && !hecho.dias.empty() && !hecho.cierres.isEmpty() &&
            hecho.copias > 0);
    // And the cuts did take unsynced writes away, or nothing was tried.
    QVERIFY(conPerdida > 0);
}

// The settings file rewritten again and again, the power cut at a random
// sync or rename of its safe write: after the restart the file holds every
// key, with the value last confirmed or the one being written, never a
// file cut short, missing or from before the last confirmed write.
void TPruebaCorteDeLuz::CortesAlGrabarUnArchivoDeSeteos() {
    QTemporaryDir dir;
    const QString carpeta = QDir(dir.path()).canonicalPath() + QStringLiteral("/maquina");
    const QString seccion = QStringLiteral("Prueba");
    std::mt19937 azar(1216);
    const int cortes = Cortes(200);
    int enCurso = 0, terminadas = 0; // the write under way lost / made it
    for (int corte = 0; corte < cortes; ++corte) {
        QDir(carpeta).removeRecursively();
        QDir().mkpath(carpeta);
        const QString ruta = carpeta + QStringLiteral("/Zorv.Ini");
        TArchivoIni(ruta).EscribirTexto(seccion, QStringLiteral("Fijo"), QStringLiteral("sí"));
        TArchivoIni(ruta).EscribirEntero(seccion, QStringLiteral("Valor"), 0);
        // Each write makes two syncs and a rename here.
        Disco::Empezar(carpeta, 1 + int(azar() % 12));
        int confirmado = 0;
        for (int v = 1; !Disco::cortado && v < 10; ++v) {
            try {
                TArchivoIni(ruta).EscribirEntero(seccion, QStringLiteral("Valor"), v);
                if (!Disco::cortado) confirmado = v;
            } catch (const EError&) {
            }
        }
        const QString despues = dir.path() + QStringLiteral("/despues%1").arg(corte);
        Disco::Reconstruir(despues, azar);
        const TArchivoIni leido(despues + QStringLiteral("/Zorv.Ini"));
        const int valor = leido.LeerEntero(seccion, QStringLiteral("Valor"), -1);
        QVERIFY2(valor == confirmado || valor == confirmado + 1,
                 qPrintable(QStringLiteral("cut %1: %2 read, %3 confirmed")
                                .arg(corte)
                                .arg(valor)
                                .arg(confirmado)));
        QCOMPARE(leido.LeerTexto(seccion, QStringLiteral("Fijo"), QString()), QStringLiteral("sí"));
        ++(valor == confirmado ? enCurso : terminadas);
        QDir(despues).removeRecursively();
    }
    qInfo("settings file: %d cuts; the write under way lost %d times, kept %d; every confirmed "
          "value kept",
          cortes, enCurso, terminadas);
    QVERIFY(enCurso > 0 && terminadas > 0);
}

QTEST_MAIN(TPruebaCorteDeLuz)
#include "tst_CorteDeLuz.moc"
