// The appointment book on the user-interface thread of a large office:
// showing a day, moving one day forward (to a day already made, and to a
// new one), and one keystroke in the patient picker's search box. Each
// operation includes painting the list it changes.
#include "Alias.h"
#include "Carpetas.h"
#include "GeneradorOficina.h"
#include "GrillaDatos.h"
#include "Modulo.h"
#include "PanelTurnos.h"
#include "UCargarTurnos.h"
#include "USeleccionarPaciente.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
QString archivo;

struct TEscena {
    QTemporaryDir dir;
    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<TSeleccionarPaciente> selector;
    std::unique_ptr<TCargarTurno> dialogo;
    std::unique_ptr<TPanelTurnos> panel;

    explicit TEscena(benchmark::State* reloj = nullptr) {
        // A program folder with the office's defaults, over a copy of the
        // large database so that new days do not grow the cached one.
        const QString programa = dir.path() + QStringLiteral("/programa/");
        QDir().mkpath(programa + QStringLiteral("Datos"));
        const QString defaults = QStringLiteral(SARVENDOS_DEFAULTS);
        QFile::copy(defaults + QStringLiteral("/Sistema.Ini"),
                    programa + QStringLiteral("Sistema.Ini"));
        QFile::copy(defaults + QStringLiteral("/Datos/EstadoDeTurnos.Txt"),
                    programa + QStringLiteral("Datos/EstadoDeTurnos.Txt"));
        Carpetas().Fijar(programa, dir.path() + QStringLiteral("/maquina"),
                         dir.path() + QStringLiteral("/maquina/Temp/Zorv"));
        TAlias a;
        a.archivo = programa + QStringLiteral("Datos/Sarvendo.db");
        QFile::copy(archivo, a.archivo);
        if (reloj) reloj->ResumeTiming();
        modulo = std::make_unique<TModulo>(a);
        selector = std::make_unique<TSeleccionarPaciente>(*modulo);
        dialogo = std::make_unique<TCargarTurno>(*modulo, selector.get());
        panel = std::make_unique<TPanelTurnos>(*modulo, dialogo.get());
        panel->resize(680, 446);
        panel->show();
        panel->FijarFecha(QDate(2024, 3, 6));
        Pintar(panel->GrillaTurnos);
    }
    ~TEscena() {
        panel.reset();
        dialogo.reset();
        selector.reset();
        modulo.reset();
    }
    static void Pintar(QAbstractItemView* v) {
        QApplication::processEvents();
        v->viewport()->repaint();
    }
};

TEscena* escena = nullptr;

// Start-up of the data and of the appointment section: the data module
// opening every table, the dialogs, the panel and today's list painted.
void Arrancar(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming(); // the copy of the office is not part of it
        auto e = std::make_unique<TEscena>(&st);
        st.PauseTiming(); // nor is the teardown
        e.reset();
        st.ResumeTiming();
    }
}

TEscena& Escena() {
    if (!escena) escena = new TEscena;
    return *escena;
}

// Two days already made, shown in turn.
void MostrarDia(benchmark::State& st) {
    TEscena& e = Escena();
    const QDate dias[] = {QDate(2024, 3, 6), QDate(2010, 7, 15)};
    int i = 0;
    for (auto _ : st) {
        e.panel->FijarFecha(dias[i++ % 2]);
        TEscena::Pintar(e.panel->GrillaTurnos);
    }
    st.counters["filas"] = e.panel->GrillaTurnos->Modelo()->rowCount();
}

void DiaSiguiente(benchmark::State& st) {
    TEscena& e = Escena();
    e.panel->FijarFecha(QDate(2030, 1, 1));
    for (auto _ : st) {
        e.panel->FijarFecha(e.panel->Fecha().addDays(1));
        TEscena::Pintar(e.panel->GrillaTurnos);
    }
}

// Days after the last one of the office: each is made as it is shown.
void DiaSiguienteNuevo(benchmark::State& st) {
    TEscena& e = Escena();
    static QDate fecha(2060, 1, 1);
    for (auto _ : st) {
        fecha = fecha.addDays(1);
        e.panel->FijarFecha(fecha);
        TEscena::Pintar(e.panel->GrillaTurnos);
    }
}

void TeclaEnBuscador(benchmark::State& st) {
    TEscena& e = Escena();
    e.selector->show();
    const QStringList textos = {QStringLiteral("G"),   QStringLiteral("Ga"),
                                QStringLiteral("Gar"), QStringLiteral("Garc"),
                                QStringLiteral("M"),   QStringLiteral("Mar"),
                                QStringLiteral("Per"), QStringLiteral("Perez, J"),
                                QStringLiteral("S"),   QStringLiteral("Sua")};
    int i = 0;
    for (auto _ : st) {
        e.selector->PacienteBuscado->setText(textos[i++ % textos.size()]);
        TEscena::Pintar(e.selector->GrillaDeBusqueda);
    }
    e.selector->hide();
    st.counters["pacientes"] = e.selector->GrillaDeBusqueda->Modelo()->rowCount();
}
} // namespace

BENCHMARK(Arrancar)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(MostrarDia)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(DiaSiguiente)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(DiaSiguienteNuevo)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(TeclaEnBuscador)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    archivo = OficinaDeLaCorrida();
    QElapsedTimer reloj;
    reloj.start();
    Escena();
    std::fprintf(stderr, "Apertura del módulo y del panel: %lld ms\n",
                 static_cast<long long>(reloj.elapsed()));
    benchmark::RunSpecifiedBenchmarks();
    delete escena;
    return 0;
}
