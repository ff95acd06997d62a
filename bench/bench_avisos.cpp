// Change notices between two stations, each in its own process with the
// appointment panel shown:
//  - the delay from a booking's post on one station to the repaint of that
//    slot on the other (100 bookings: median and worst);
//  - the longest time this station's event loop stood still while the
//    other one made a burst of 1,000 posts;
//  - what the check costs a station that sits idle: CPU time per minute of
//    the whole process with the check running and with it stopped.
//   bench_avisos [postgres]
// With "postgres" the office is on the server that the libpq environment
// names (bench/correr_avisos.sh starts a throwaway one); otherwise SQLite.
// The program runs itself a second time as the station that books.
#include "Alias.h"
#include "Carpetas.h"
#include "DatosTurnos.h"
#include "ErrorDeDatos.h"
#include "GrillaDatos.h"
#include "Modulo.h"
#include "PanelTurnos.h"
#include "UCargarTurnos.h"
#include "USeleccionarPaciente.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {
const QDate Dia(2024, 3, 6);
constexpr int Reservas = 100;
constexpr int SegundosQuieto = 30;

qint64 Microsegundos() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

TAlias AliasDe(const QString& destino) {
    TAlias a;
    if (destino == QStringLiteral("postgres"))
        a.motor = TAlias::Motor::Postgres; // the libpq environment names the server
    else
        a.archivo = destino;
    return a;
}

struct TEstacion {
    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<TSeleccionarPaciente> selector;
    std::unique_ptr<TCargarTurno> dialogo;
    std::unique_ptr<TPanelTurnos> panel;
    explicit TEstacion(const TAlias& a) {
        modulo = std::make_unique<TModulo>(a);
        selector = std::make_unique<TSeleccionarPaciente>(*modulo);
        dialogo = std::make_unique<TCargarTurno>(*modulo, selector.get());
        panel = std::make_unique<TPanelTurnos>(*modulo, dialogo.get());
        panel->HoraActual = [] { return QTime(8, 0); };
        panel->resize(680, 446);
        panel->show();
        panel->FijarFecha(Dia);
    }
    ~TEstacion() {
        panel.reset();
        dialogo.reset();
        selector.reset();
        modulo.reset();
    }
};

QString Hora(int i) {
    // The day's 48 half-hour slots (the office's default length), in turn;
    // each booking writes a new name.
    return QTime(0, 0).addSecs((i % 48) * 1800).toString(QStringLiteral("hh:mm"));
}

// The second station: books as told, answering with the time after the commit.
int Reservar(const QStringList& a) {
    // reservar <engine> <program folder> <machine folder> <database>
    Carpetas().Fijar(a[3], a[4], a[4] + QStringLiteral("/Temp/Zorv"));
    TEstacion e(AliasDe(a[5]));
    TTable* t = e.modulo->Parte<TDatosTurnos>().tTurnos;
    std::printf("LISTO\n");
    std::fflush(stdout);
    std::string linea;
    while (std::getline(std::cin, linea)) {
        const QStringList o = QString::fromStdString(linea).split(QLatin1Char(' '));
        if (o.value(0) == QStringLiteral("rafaga")) {
            // One post after another, each in its own transaction.
            try {
                for (int i = 0, n = o.value(1).toInt(); i < n; ++i) {
                    if (!t->FindKey({Dia, QTime::fromString(Hora(i), QStringLiteral("hh:mm"))}))
                        throw EErrorDeDatos(QStringLiteral("no hay turno"));
                    t->Edit();
                    t->FieldByName(QStringLiteral("Paciente1"))
                        ->SetAsString(QStringLiteral("Rafaga%1").arg(i, 4, 10, QLatin1Char('0')));
                    t->Post();
                }
                std::printf("LISTO\n");
            } catch (const EErrorDeDatos& e) {
                std::printf("ERROR %s\n", e.what());
            }
            std::fflush(stdout);
            continue;
        }
        if (o.size() < 3) break;
        try {
            if (!t->FindKey({Dia, QTime::fromString(o[1], QStringLiteral("hh:mm"))}))
                throw EErrorDeDatos(QStringLiteral("no hay turno"));
            t->Edit();
            t->FieldByName(QStringLiteral("Paciente1"))->SetAsString(o[2]);
            const qint64 antes = Microsegundos();
            t->Post();
            std::printf("%lld %lld\n", antes, Microsegundos());
        } catch (const EErrorDeDatos& e) {
            std::printf("ERROR %s\n", e.what());
        }
        std::fflush(stdout);
    }
    return 0;
}

// Notes the first paint of the list that shows the awaited name.
class TVigia : public QObject {
public:
    TVigia(TEstacion& e) : e_(e) { e.panel->GrillaTurnos->viewport()->installEventFilter(this); }
    void Esperar(const QString& hora, const QString& nombre) {
        hora_ = hora;
        nombre_ = nombre;
        pintado_ = 0;
    }
    qint64 Pintado() const { return pintado_; }
    // Told after the awaited paint, from the next pass of the event loop.
    std::function<void()> AlPintar;

protected:
    bool eventFilter(QObject*, QEvent* ev) override {
        if (ev->type() == QEvent::Paint && !nombre_.isEmpty() && pintado_ == 0 && Muestra()) {
            pintado_ = Microsegundos();
            if (AlPintar)
                QTimer::singleShot(0, this, [this] {
                    if (AlPintar) AlPintar();
                });
        }
        return false;
    }

private:
    bool Muestra() const {
        const TModeloGrilla* m = e_.panel->GrillaTurnos->Modelo();
        for (int f = 0; f < m->rowCount(); ++f) {
            const TRegistro r = m->Registro(f);
            if (m->Texto(r, 0) == hora_) return m->Texto(r, 1) == nombre_;
        }
        return false;
    }
    TEstacion& e_;
    QString hora_, nombre_;
    qint64 pintado_ = 0;
};

double CpuPorMinutoQuieto(int segundos) {
    const double antes = CpuMs();
    QElapsedTimer reloj;
    reloj.start();
    QEventLoop bucle;
    QTimer::singleShot(segundos * 1000, &bucle, &QEventLoop::quit);
    bucle.exec();
    return (CpuMs() - antes) * 60.0 / (reloj.elapsed() / 1000.0);
}

int Observar(const QString& motor) {
    QTemporaryDir dir;
    const QString programa = dir.path() + QStringLiteral("/programa/");
    QDir().mkpath(programa + QStringLiteral("Datos"));
    const QString defaults = QStringLiteral(SARVENDOS_DEFAULTS);
    QFile::copy(defaults + QStringLiteral("/Sistema.Ini"),
                programa + QStringLiteral("Sistema.Ini"));
    QFile::copy(defaults + QStringLiteral("/Datos/EstadoDeTurnos.Txt"),
                programa + QStringLiteral("Datos/EstadoDeTurnos.Txt"));
    const QString maquina = dir.path() + QStringLiteral("/maquina");
    Carpetas().Fijar(programa, maquina, maquina + QStringLiteral("/Temp/Zorv"));
    const QString destino = motor == QStringLiteral("postgres")
                                ? motor
                                : programa + QStringLiteral("Datos/Sarvendo.db");
    TEstacion aqui(AliasDe(destino));
    TVigia vigia(aqui);

    QProcess otra;
    otra.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    otra.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("reservar"), motor, programa, dir.path() + QStringLiteral("/otra"),
                destino});
    if (!otra.waitForStarted() || !otra.waitForReadyRead(30000) ||
        otra.readLine().trimmed() != "LISTO") {
        std::fprintf(stderr, "la otra estación no arrancó\n");
        return 1;
    }
    // From the moment Post returned on the other station, and from the
    // moment it was called (the write itself included). On a server the
    // notice leaves at the commit, while Post still frees the lock and
    // re-reads its own set: the repaint here can come before it returns,
    // and the first figure be below zero.
    std::vector<double> demoras, desdeLaLlamada;
    for (int i = 0; i < Reservas; ++i) {
        const QString nombre = QStringLiteral("Paciente%1").arg(i, 3, 10, QLatin1Char('0'));
        // Bookings come at any moment, not in step with this station's
        // checks: a random pause before each.
        {
            QEventLoop pausa;
            QTimer::singleShot(int(QRandomGenerator::global()->bounded(400)), &pausa,
                               &QEventLoop::quit);
            pausa.exec();
        }
        vigia.Esperar(Hora(i), nombre);
        otra.write(QStringLiteral("reservar %1 %2\n").arg(Hora(i), nombre).toUtf8());
        // Waits in an event loop, as a window does: nothing turns but events.
        QByteArray grabado;
        QEventLoop bucle;
        const auto quizasListo = [&] {
            if (grabado.isEmpty() && otra.canReadLine()) grabado = otra.readLine().trimmed();
            if (!grabado.isEmpty() && vigia.Pintado() != 0) bucle.quit();
        };
        QObject::connect(&otra, &QProcess::readyReadStandardOutput, &bucle, quizasListo);
        vigia.AlPintar = quizasListo;
        QTimer::singleShot(10000, &bucle, &QEventLoop::quit);
        bucle.exec();
        vigia.AlPintar = nullptr;
        if (vigia.Pintado() == 0 || grabado.isEmpty() || grabado.startsWith("ERROR")) {
            std::fprintf(stderr, "reserva %d: no se vio (%s)\n", i, grabado.constData());
            return 1;
        }
        const QList<QByteArray> tiempos = grabado.split(' ');
        desdeLaLlamada.push_back((vigia.Pintado() - tiempos.value(0).toLongLong()) / 1000.0);
        demoras.push_back((vigia.Pintado() - tiempos.value(1).toLongLong()) / 1000.0);
    }
    // A burst of a thousand posts on the other station, one after another:
    // the longest this station's event loop went without turning meanwhile.
    {
        constexpr int Rafaga = 1000;
        QElapsedTimer reloj;
        qint64 anterior = 0, peor = 0;
        QTimer latido;
        QObject::connect(&latido, &QTimer::timeout, [&] {
            const qint64 ahora = reloj.elapsed();
            peor = std::max(peor, ahora - anterior);
            anterior = ahora;
        });
        const QString ultimo = QStringLiteral("Rafaga%1").arg(Rafaga - 1, 4, 10, QLatin1Char('0'));
        vigia.Esperar(Hora(Rafaga - 1), ultimo);
        QByteArray respuesta;
        QEventLoop bucle;
        const auto quizasListo = [&] {
            if (respuesta.isEmpty() && otra.canReadLine()) respuesta = otra.readLine().trimmed();
            if (!respuesta.isEmpty() && vigia.Pintado() != 0) bucle.quit();
        };
        QObject::connect(&otra, &QProcess::readyReadStandardOutput, &bucle, quizasListo);
        vigia.AlPintar = quizasListo;
        QTimer::singleShot(600000, &bucle, &QEventLoop::quit);
        reloj.start();
        latido.start(5);
        otra.write(QStringLiteral("rafaga %1\n").arg(Rafaga).toUtf8());
        bucle.exec();
        latido.stop();
        vigia.AlPintar = nullptr;
        if (respuesta != "LISTO" || vigia.Pintado() == 0) {
            std::fprintf(stderr, "ráfaga: no terminó (%s)\n", respuesta.constData());
            return 1;
        }
        std::printf("%s: a burst of %d posts on the other station, %.1f s: longest stall of this "
                    "station's event loop %lld ms\n",
                    qPrintable(motor), Rafaga, reloj.elapsed() / 1000.0, peor);
        std::fflush(stdout);
    }
    otra.closeWriteChannel();
    otra.waitForFinished(10000);

    const auto informar = [&](std::vector<double>& v, const char* desde) {
        std::sort(v.begin(), v.end());
        const double mediana = (v[Reservas / 2 - 1] + v[Reservas / 2]) / 2;
        std::printf("%s: from %s on one station to the repaint on the other, %d bookings: "
                    "median %.1f ms, worst %.1f ms\n",
                    qPrintable(motor), desde, Reservas, mediana, v.back());
    };
    informar(demoras, "the return of Post");
    informar(desdeLaLlamada, "the call of Post");
    std::fflush(stdout);
    const double con = CpuPorMinutoQuieto(SegundosQuieto);
    aqui.modulo->Avisos()->FijarIntervalo(3600 * 1000);
    const double sin = CpuPorMinutoQuieto(SegundosQuieto);
    std::printf("%s: idle CPU per minute, %d s each: %.1f ms with the check, %.1f ms with it "
                "stopped (the check: %.1f ms per minute)\n",
                qPrintable(motor), SegundosQuieto, con, sin, con - sin);
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.value(1) == QStringLiteral("reservar")) return Reservar(a);
    return Observar(a.value(1) == QStringLiteral("postgres") ? QStringLiteral("postgres")
                                                             : QStringLiteral("sqlite"));
}
