// The whole program on the large office, from the start of its process to
// its first painted window, and the process's memory at that moment. Each
// run is a new process: this program starting itself as the station, which
// runs what main() runs (application object, start-up, main window shown)
// on an office folder whose database is a copy of the generated one, and
// says when the window's first frame is painted.
#include "Aplicacion.h"
#include "Arranque.h"
#include "Carpetas.h"
#include "GeneradorOficina.h"
#include "IconoDelPrograma.h"
#include "Sarvendos.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTableView>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {
const char* const Estacion = "--estacion";

QString oficina; // folder with programa/ and maquina/

// Kilobytes of a line of /proc/self/status ("VmRSS:", "VmHWM:").
long Memoria(const char* linea) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(linea)) return l.mid(int(qstrlen(linea))).trimmed().split(' ')[0].toLong();
    return 0;
}

// Waits for the window's first paint, lets the frame end (the children
// paint in the same pass), then reports and leaves at once: closing would
// start the backup of the whole office.
class TPrimeraPintura : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !visto_) {
            visto_ = true;
            QTimer::singleShot(0, [o] {
                // Lists that gave their view many rows: a view lays out each
                // one, so they are what grows with the office.
                for (auto* v : o->findChildren<QTableView*>())
                    if (v->model() && v->model()->rowCount() > 1000)
                        std::fprintf(stderr, "Lista %s con %d filas en su vista\n",
                                     qPrintable(v->objectName()), v->model()->rowCount());
                std::printf("PINTADO %ld %ld\n", Memoria("VmRSS:"), Memoria("VmHWM:"));
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(o, e);
    }

private:
    bool visto_ = false;
};

int Estacion_(int argc, char** argv, const QString& carpeta) {
    TAplicacion app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sarvendos"));
    QApplication::setWindowIcon(IconoDelPrograma());
    Carpetas().Fijar(carpeta + QStringLiteral("/programa/"), carpeta + QStringLiteral("/maquina"),
                     carpeta + QStringLiteral("/maquina/Temp/Zorv"));
    TArranque programa;
    TPrimeraPintura pintura;
    programa.FormaPrincipal()->installEventFilter(&pintura);
    programa.FormaPrincipal()->show();
    return app.exec();
}

// An office folder beside the generated database: the defaults and a copy
// of the database, made once (the first start migrates it and makes the
// day's slots, which later starts find made).
QString PrepararOficina(const QString& base) {
    const QString carpeta = QFileInfo(base).absolutePath() + QStringLiteral("/arranque-") +
                            QFileInfo(base).completeBaseName();
    const QString programa = carpeta + QStringLiteral("/programa/");
    const QString db = programa + QStringLiteral("Datos/Sarvendo.db");
    if (QFile::exists(db)) return carpeta;
    QDir().mkpath(carpeta + QStringLiteral("/maquina"));
    const QString defaults = QStringLiteral(SARVENDOS_DEFAULTS);
    QDirIterator it(defaults, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString origen = it.next();
        const QString destino = programa + QDir(defaults).relativeFilePath(origen);
        QDir().mkpath(QFileInfo(destino).absolutePath());
        QFile::copy(origen, destino);
    }
    std::fprintf(stderr, "Copiando la oficina para el arranque...\n");
    QFile::copy(base, db + QStringLiteral(".copia"));
    QFile::rename(db + QStringLiteral(".copia"), db);
    return carpeta;
}

struct TCorrida {
    double ms = -1;
    double rssMb = 0, picoMb = 0;
};

TCorrida Arrancar() {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer reloj;
    reloj.start();
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(Estacion), oficina});
    TCorrida r;
    QByteArray salida;
    while (!salida.contains('\n') && p.waitForReadyRead(120000))
        salida += p.readAllStandardOutput();
    if (salida.startsWith("PINTADO")) {
        r.ms = double(reloj.nsecsElapsed()) / 1e6;
        const QList<QByteArray> v = salida.trimmed().split(' ');
        r.rssMb = v.value(1).toDouble() / 1024.0;
        r.picoMb = v.value(2).toDouble() / 1024.0;
    }
    p.waitForFinished(30000);
    return r;
}

void Arranque(benchmark::State& st) {
    TCorrida ultima;
    for (auto _ : st) {
        ultima = Arrancar();
        if (ultima.ms < 0) {
            st.SkipWithError("la estación no llegó a pintar su ventana");
            return;
        }
        st.SetIterationTime(ultima.ms / 1000.0);
    }
    st.counters["RSS_MB"] = ultima.rssMb;
    st.counters["Pico_MB"] = ultima.picoMb;
}
} // namespace

BENCHMARK(Arranque)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv) {
    if (argc >= 3 && qstrcmp(argv[1], Estacion) == 0) {
        const QString carpeta = QString::fromLocal8Bit(argv[2]);
        int n = 1;
        return Estacion_(n, argv, carpeta);
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    oficina = PrepararOficina(OficinaDeLaCorrida());
    // The first start after the copy writes (schema, the day's slots): not timed.
    if (Arrancar().ms < 0) {
        std::fprintf(stderr, "La estación no llegó a pintar su ventana\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
