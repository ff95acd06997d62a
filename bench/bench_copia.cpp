// The backup at closing on the large office: the database of the benchmark
// office (some hundreds of megabytes) in Datos and a few thousand pictures
// in Imagenes. Times the backup dialog's copy into an empty folder and into
// the same folder again, against `cp -r` of the same program folder, and
// reports the longest time the window went without painting.
//   QT_QPA_PLATFORM=offscreen bench_copia [fotos]
// Not a Google Benchmark program: each figure is one run of a copy of
// hundreds of megabytes, where repetitions would mostly measure the cache.
#include "AnimacionDeCopia.h"
#include "ArchivoIni.h"
#include "CajaDeCarpeta.h"
#include "Carpetas.h"
#include "ClavesDeConfiguracion.h"
#include "CopiaDeArchivos.h"
#include "GeneradorOficina.h"
#include "OrdenEspanol.h"
#include "UCopiarSistema.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Pictures of 60 to 140 KB, made once beside the benchmark office.
QString Fotos(int cantidad) {
    const QString carpeta =
        QDir::tempPath() + QStringLiteral("/sarvendos-bench/fotos-%1").arg(cantidad);
    if (QFile::exists(carpeta + QStringLiteral("/listo"))) return carpeta;
    QDir().mkpath(carpeta);
    QRandomGenerator azar(7);
    for (int i = 0; i < cantidad; ++i) {
        QFile f(carpeta + QStringLiteral("/F%1.JPG").arg(i, 6, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write the pictures");
        QByteArray bytes(60 * 1024 + azar.bounded(80 * 1024), Qt::Uninitialized);
        azar.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        f.write(bytes);
    }
    QFile(carpeta + QStringLiteral("/listo")).open(QIODevice::WriteOnly);
    return carpeta;
}

// Hard links: the office's files without copying them first.
void Enlazar(const QString& desde, const QString& hacia) {
    if (::link(QFile::encodeName(desde).constData(), QFile::encodeName(hacia).constData()) != 0)
        qFatal("cannot link %s", qPrintable(desde));
}

qint64 TamanoDe(const QString& carpeta) {
    qint64 total = 0;
    for (const QFileInfo& i : QDir(carpeta).entryInfoList(QDir::Files))
        total += i.size();
    return total;
}

// The raw reference for the database: SQLite's own backup of the file in
// one step, then PRAGMA integrity_check on the copy with SQLite's default
// cache, as `sqlite3 office.db ".backup copy.db"` and then
// `sqlite3 copy.db "PRAGMA integrity_check"` do (with the Spanish order
// registered, which the name indexes need). Gives the milliseconds of the
// copy and of the check.
std::pair<qint64, qint64> BaseCruda(const QString& origen, const QString& destino) {
    QElapsedTimer t;
    t.start();
    sqlite3 *f = nullptr, *d = nullptr;
    sqlite3_open(QFile::encodeName(origen).constData(), &f);
    sqlite3_open(QFile::encodeName(destino).constData(), &d);
    sqlite3_backup* b = sqlite3_backup_init(d, "main", f, "main");
    if (b) {
        sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
    }
    sqlite3_close(f);
    sqlite3_close(d);
    const qint64 copia = t.restart();
    sqlite3_open(QFile::encodeName(destino).constData(), &d);
    OrdenEspanol::Registrar(d);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d, "PRAGMA integrity_check", -1, &st, nullptr);
    bool sana = false;
    while (sqlite3_step(st) == SQLITE_ROW)
        sana = std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
    sqlite3_finalize(st);
    sqlite3_close(d);
    if (!sana) std::printf("la referencia cruda no dio ok\n");
    return {copia, t.elapsed()};
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int cantidad = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 3000;
    const QString base = OficinaDeLaCorrida();
    const QString fotos = Fotos(cantidad);

    QTemporaryDir raiz(QDir::tempPath() + QStringLiteral("/sarvendos-bench/copia-XXXXXX"));
    const QString programa = raiz.path() + QStringLiteral("/programa/");
    for (const char* sub : {"Datos", "Imagenes", "Videos"})
        QDir().mkpath(programa + QLatin1String(sub));
    Carpetas().Fijar(programa, raiz.path() + QStringLiteral("/maquina"),
                     raiz.path() + QStringLiteral("/maquina/Temp/Zorv"));
    Enlazar(base, programa + QStringLiteral("Datos/Sarvendo.db"));
    for (const QString& f : QDir(fotos).entryList({QStringLiteral("*.JPG")}, QDir::Files))
        Enlazar(fotos + QLatin1Char('/') + f, programa + QStringLiteral("Imagenes/") + f);
    QFile::copy(QStringLiteral(SARVENDOS_DEFAULTS "/Sistema.Ini"), programa + "Sistema.Ini");
    std::printf("oficina: base %.0f MB, %d fotos, %.0f MB de fotos\n",
                TamanoDe(programa + QStringLiteral("Datos")) / 1048576.0, cantidad,
                TamanoDe(programa + QStringLiteral("Imagenes")) / 1048576.0);

    const auto cp = [&](const QString& destino) {
        QElapsedTimer t;
        t.start();
        QProcess::execute(QStringLiteral("cp"),
                          {QStringLiteral("-r"), programa + QLatin1Char('.'), destino});
        QProcess::execute(QStringLiteral("sync"), {});
        return t.elapsed();
    };
    const auto copia = [&](const QString& destino, qint64& espera) {
        TArchivoIni(Carpetas().ZorvIni())
            .EscribirTexto(Claves::SeccionSarvendos, Claves::CopiaPath, destino);
        TCopiarSistema d;
        QElapsedTimer t;
        t.start();
        d.CopiaAlCerrar();
        QProcess::execute(QStringLiteral("sync"), {});
        espera = d.Animar->MayorEsperaMs();
        return t.elapsed();
    };

    // cp first, so that both read from a warm cache.
    const qint64 cp1 = cp(raiz.path() + QStringLiteral("/cp"));
    qint64 espera1 = 0, espera2 = 0;
    const qint64 primera = copia(raiz.path() + QStringLiteral("/Respaldo"), espera1);
    const qint64 segunda = copia(raiz.path() + QStringLiteral("/Respaldo"), espera2);
    const qint64 cp2 = cp(raiz.path() + QStringLiteral("/cp2"));
    std::printf("cp -r                        %7lld ms\n", static_cast<long long>(cp1));
    std::printf("copia de seguridad, primera  %7lld ms  (%.2f x cp)  mayor espera sin pintar "
                "%lld ms\n",
                static_cast<long long>(primera), double(primera) / cp1,
                static_cast<long long>(espera1));
    std::printf("copia de seguridad, segunda  %7lld ms  (%.2f x cp)  mayor espera sin pintar "
                "%lld ms\n",
                static_cast<long long>(segunda), double(segunda) / cp1,
                static_cast<long long>(espera2));
    std::printf("cp -r, otra vez              %7lld ms\n", static_cast<long long>(cp2));
    // Where the time goes: the database alone, and its check alone.
    QElapsedTimer t;
    t.start();
    const TCopiaDeBase r = CopiarBaseSqlite(programa + QStringLiteral("Datos/Sarvendo.db"),
                                            raiz.path() + QStringLiteral("/sola.db"), {});
    const qint64 soloBase = t.elapsed();
    t.restart();
    const QString falla = VerificarBaseSqlite(raiz.path() + QStringLiteral("/sola.db"));
    const qint64 soloVerificacion = t.elapsed();
    std::printf("  de ello: la base con su verificacion %lld ms (%s), la verificacion sola "
                "%lld ms\n",
                static_cast<long long>(soloBase),
                r.resultado == TCopiaDeBase::TResultado::Hecha && falla.isEmpty() ? "sana" : "MAL",
                static_cast<long long>(soloVerificacion));
    const auto [copiaCruda, verificacionCruda] = BaseCruda(
        programa + QStringLiteral("Datos/Sarvendo.db"), raiz.path() + QStringLiteral("/cruda.db"));
    const qint64 cruda = copiaCruda + verificacionCruda;
    std::printf("sqlite3 .backup + integrity_check %lld ms (copia %lld, verificacion %lld); "
                "la base con su verificacion: %.2f x, la copia primera entera: %.2f x\n",
                static_cast<long long>(cruda), static_cast<long long>(copiaCruda),
                static_cast<long long>(verificacionCruda), double(soloBase) / cruda,
                double(primera) / cruda);
    return 0;
}
