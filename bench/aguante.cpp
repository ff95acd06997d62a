// A soak of the store under several stations, each its own process:
//   aguante sqlite|postgres:<servicio> <estaciones> <segundos>
// Every station, for the given time, edits shared records (reads a counter
// under the record's lock, adds one, posts), draws control numbers, and now
// and then opens a second connection. At the end it prints:
//   lost updates    counter increments that a post reported done but the
//                   record does not show
//   lock overlaps   two stations inside the same record's edit at once
//                   (each edit's span taken between Edit returning and Post
//                   being called, on the machine's monotonic clock)
//   duplicate numbers, failed opens, and how much work was done.
#include "Alias.h"
#include "Conexion.h"
#include "ErrorDeDatos.h"
#include "NumeroDeControl.h"
#include "Tabla.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>

namespace {

// Eight shared records; each station picks one at random each round, so stations contend on the
// same records.
constexpr int Registros = 8;

qint64 Monotono() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    // Microseconds on CLOCK_MONOTONIC, which is shared by every process on the machine, so spans
    // from different stations can be compared: 2 s and 500000 ns give 2000500.
    return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

TAlias AliasDe(const QString& base) {
    TAlias a;
    if (base.startsWith(QStringLiteral("postgres:"))) {
        a.motor = TAlias::Motor::Postgres;
        // The nine characters of "postgres:" are dropped to leave the service name.
        a.servicio = base.mid(9);
    } else {
        a.archivo = base;
    }
    return a;
}

QString Nombre(int i) {
    return QStringLiteral("Compartido%1").arg(i);
}

// One station: writes its events, one a line, to salida.
int Estacion(const QString& base, int segundos, const QString& salida) {
    QFile f(salida);
    if (!f.open(QIODevice::WriteOnly)) return 2;
    QTextStream out(&f);
    std::unique_ptr<TConexion> c;
    try {
        c = TConexion::Abrir(AliasDe(base));
        out << "A 1\n";
    } catch (const EErrorDeDatos& e) {
        out << "A 0\nE " << e.Mensaje() << "\n";
        return 1;
    }
    TTable t(c.get(), QStringLiteral("Pacientes"));
    // With Apellido first in the index, FindKey with one value finds the record by its surname.
    t.SetIndexFieldNames(QStringLiteral("Apellido;Nombre"));
    TTable control(c.get(), QStringLiteral("Control"));
    t.Open();
    auto* azar = QRandomGenerator::global();
    QElapsedTimer reloj, ultimaApertura;
    reloj.start();
    ultimaApertura.start();
    QHash<int, int> hechos;
    while (reloj.elapsed() < segundos * 1000LL) {
        QCoreApplication::processEvents();
        const int r = int(azar->bounded(Registros));
        try {
            // Refresh before the lookup, so the counter read reflects the other stations' posts.
            t.Refresh();
            if (!t.FindKey({Nombre(r)})) {
                out << "E no encontrado " << r << "\n";
                continue;
            }
            t.Edit();
        } catch (const EErrorDeDatos&) {
            out << "R\n"; // refused: another station holds it, or the database is busy
            QThread::usleep(azar->bounded(2000));
            continue;
        }
        const qint64 desde = Monotono();
        const int valor = t.FieldByName(QStringLiteral("Control"))->AsInteger();
        // The pause of up to 3 ms widens the edit's span, so that any two edits of the same record
        // held at once would show as an overlap.
        QThread::usleep(azar->bounded(3000));
        t.FieldByName(QStringLiteral("Control"))->SetAsInteger(valor + 1);
        const qint64 hasta = Monotono();
        try {
            t.Post();
            // Only posts that returned are counted; main compares these counts with the record's
            // final counter.
            ++hechos[r];
            out << "I " << r << ' ' << desde << ' ' << hasta << "\n";
        } catch (const EErrorDeDatos& e) {
            out << "P " << e.Mensaje() << "\n";
            try {
                // Cancel ends the failed edit so the next round can edit again; an error from it
                // is ignored.
                t.Cancel();
            } catch (const EErrorDeDatos&) {
            }
        }
        if (azar->bounded(4) == 0) {
            try {
                out << "N " << NumeroDeControl(control, 1) << "\n";
            } catch (const EErrorDeDatos& e) {
                out << "F " << e.Mensaje() << "\n";
            }
        }
        // Every two seconds a second connection is opened, and it closes at the end of the try
        // block.
        if (ultimaApertura.elapsed() > 2000) {
            ultimaApertura.restart();
            try {
                auto otra = TConexion::Abrir(AliasDe(base));
                out << "A 1\n";
            } catch (const EErrorDeDatos& e) {
                out << "A 0\nE " << e.Mensaje() << "\n";
            }
        }
    }
    // The S lines are written only after the time is up.
    for (auto it = hechos.cbegin(); it != hechos.cend(); ++it)
        out << "S " << it.key() << ' ' << it.value() << "\n";
    return 0;
}

int Preparar(const QString& base) {
    try {
        auto c = TConexion::Abrir(AliasDe(base));
        TTable t(c.get(), QStringLiteral("Pacientes"));
        t.Open();
        for (int i = 0; i < Registros; ++i)
            t.AppendRecord({0, Nombre(i), QStringLiteral("x")});
    } catch (const EErrorDeDatos& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Mensaje()));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 6 && a[1] == QStringLiteral("--estacion"))
        return Estacion(a[3], a[4].toInt(), a[5]);
    if (a.size() != 4) {
        std::fprintf(stderr, "uso: aguante sqlite|postgres:<servicio> <estaciones> <segundos>\n");
        return 2;
    }
    // The SQLite file and the station logs live in this folder, which is removed when main
    // returns.
    QTemporaryDir carpeta;
    const QString base =
        a[1] == QStringLiteral("sqlite") ? carpeta.filePath(QStringLiteral("Sarvendo.db")) : a[1];
    const int estaciones = a[2].toInt(), segundos = a[3].toInt();
    if (Preparar(base) != 0) return 1;

    std::vector<std::unique_ptr<QProcess>> procesos;
    for (int i = 0; i < estaciones; ++i) {
        auto p = std::make_unique<QProcess>();
        // Forwarded channels let the stations' own output reach this terminal.
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--estacion"), QString::number(i), base, QString::number(segundos),
                  carpeta.filePath(QStringLiteral("estacion%1.txt").arg(i))});
        procesos.push_back(std::move(p));
    }
    for (auto& p : procesos)
        p->waitForFinished(-1);

    std::map<int, std::vector<std::pair<qint64, qint64>>> tramos; // record -> spans
    std::map<int, qint64> hechos;
    std::multiset<qint64> numeros;
    qint64 rechazos = 0, postsFallidos = 0, sorteosFallidos = 0, aperturas = 0,
           aperturasFallidas = 0;
    QStringList errores;
    for (int i = 0; i < estaciones; ++i) {
        QFile f(carpeta.filePath(QStringLiteral("estacion%1.txt").arg(i)));
        // A station whose log cannot be read counts as a failed open.
        if (!f.open(QIODevice::ReadOnly)) {
            ++aperturasFallidas;
            continue;
        }
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString linea = in.readLine();
            const QStringList p = linea.split(QLatin1Char(' '));
            const QString k = p.value(0);
            if (k == QStringLiteral("I"))
                tramos[p[1].toInt()].push_back({p[2].toLongLong(), p[3].toLongLong()});
            else if (k == QStringLiteral("S"))
                hechos[p[1].toInt()] += p[2].toLongLong();
            else if (k == QStringLiteral("N"))
                numeros.insert(p[1].toLongLong());
            else if (k == QStringLiteral("R"))
                ++rechazos;
            else if (k == QStringLiteral("P")) {
                ++postsFallidos;
                errores << linea;
            } else if (k == QStringLiteral("F")) {
                ++sorteosFallidos;
                errores << linea;
            } else if (k == QStringLiteral("A")) {
                ++aperturas;
                if (p.value(1) == QStringLiteral("0")) ++aperturasFallidas;
            } else if (k == QStringLiteral("E"))
                errores << linea;
        }
    }

    qint64 superpuestos = 0, ediciones = 0;
    for (auto& [r, v] : tramos) {
        // Spans are sorted by start while the latest end is tracked. For spans (0,10), (5,8) and
        // (12,20), the second starts at 5 < 10 and counts once; the third starts at 12, after 10,
        // and does not count.
        std::sort(v.begin(), v.end());
        ediciones += qint64(v.size());
        qint64 fin = v.empty() ? 0 : v[0].second;
        for (size_t j = 1; j < v.size(); ++j) {
            if (v[j].first < fin) ++superpuestos;
            fin = std::max(fin, v[j].second);
        }
    }
    qint64 perdidos = 0;
    try {
        auto c = TConexion::Abrir(AliasDe(base));
        TTable t(c.get(), QStringLiteral("Pacientes"));
        t.SetIndexFieldNames(QStringLiteral("Apellido;Nombre"));
        t.Open();
        for (int r = 0; r < Registros; ++r) {
            if (!t.FindKey({Nombre(r)})) continue;
            // Posted increments minus the counter: a positive remainder means increments that Post
            // reported but the record lacks.
            perdidos += hechos[r] - t.FieldByName(QStringLiteral("Control"))->AsInteger();
        }
    } catch (const EErrorDeDatos& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Mensaje()));
        return 1;
    }
    qint64 duplicados = 0;
    for (auto it = numeros.begin(); it != numeros.end();) {
        // Three copies of 42 add two duplicates, and upper_bound then skips to the next distinct
        // value.
        const auto n = numeros.count(*it);
        duplicados += qint64(n) - 1;
        it = numeros.upper_bound(*it);
    }
    std::printf("motor %s, %d estaciones, %d s\n", qPrintable(a[1]), estaciones, segundos);
    std::printf("ediciones grabadas      %lld\n", static_cast<long long>(ediciones));
    std::printf("ediciones rechazadas    %lld\n", static_cast<long long>(rechazos));
    std::printf("posts fallidos          %lld\n", static_cast<long long>(postsFallidos));
    std::printf("números sacados         %lld\n", static_cast<long long>(numeros.size()));
    std::printf("sorteos fallidos        %lld\n", static_cast<long long>(sorteosFallidos));
    std::printf("aperturas               %lld\n", static_cast<long long>(aperturas));
    std::printf("lost updates            %lld\n", static_cast<long long>(perdidos));
    std::printf("lock overlaps           %lld\n", static_cast<long long>(superpuestos));
    std::printf("duplicate numbers       %lld\n", static_cast<long long>(duplicados));
    std::printf("failed opens            %lld\n", static_cast<long long>(aperturasFallidas));
    for (const QString& e : errores.mid(0, 10))
        std::printf("  %s\n", qPrintable(e));
    // Refused edits, failed posts and failed draws are reported but do not set the exit code; only
    // lost updates, overlaps, duplicates and failed opens do.
    return perdidos || superpuestos || duplicados || aperturasFallidas ? 1 : 0;
}
