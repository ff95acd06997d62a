// Times the preview of a 2,000-line report (a synthetic dataset: an SQL
// series, no office data needed) with the frame of every report: the first
// page on screen, all pages laid out, the longest stall of the user-interface
// thread while they are, and one paging or zoom step with its repaint.
// Prints median and worst of several runs, in elapsed time and in processor
// time of the user-interface thread (on a machine shared with other work the
// elapsed time also counts the waits for a processor). A small timing
// program, not a test: the figures depend on the machine.
#include "Alias.h"
#include "Carpetas.h"
#include "Consulta.h"
#include "ControlVistaPrevia.h"
#include "Diagramador.h"
#include "MarcoDeReporte.h"
#include "Modulo.h"
#include "Reporte.h"
#include "VistaPrevia.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
// Builds one long report, then lays out its preview ten times and reports how long each stage
// took. The report's constructor opens a query over a recursive series, lays out the title and
// detail bands, and sets OnPreview to draw the frame and hand the page store to the preview
// window. Each run calls Preview, then turns the event loop until the page store is complete. A
// zero-interval timer measures the gaps between loop turns, and the first Progress signal that
// finds a page forces one repaint. TReloj pairs an elapsed clock with a thread processor clock,
// and TCifras collects their samples for the summary.
constexpr int Lineas = 2000;

class TReporteLargo : public TReporte {
public:
    TReporteLargo(TModulo& modulo, TVistaPrevia& vista) {
        Titulo = QStringLiteral("Reporte largo");
        consulta_ = std::make_unique<TQuery>(modulo.Conexion());
        // The series yields one row for each i from 1 to :cantidad, so the detail band has 2,000
        // rows numbered 1 to 2000.
        consulta_->SetSQL({QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                          "FROM n WHERE i < :cantidad)"),
                           QStringLiteral("SELECT i AS Numero, 'Paciente número ' || i AS Nombre, "
                                          "'4556' || i AS Telefono, 'Sobreturno ' || i AS Otro "
                                          "FROM n")});
        consulta_->SetParam(QStringLiteral("cantidad"), Lineas);
        consulta_->Open();
        FijarDataSet(consulta_.get());
        AgregarMarco(*this);
        BandaTitulo.AgregarEtiqueta(QStringLiteral("t"), QRectF(0, 1, AnchoUtil, 6),
                                    QStringLiteral("Reporte largo"), FuenteDeReporte(12, true),
                                    Qt::AlignHCenter);
        BandaTitulo.Alto = 8;
        const QFont f = FuenteDeReporte(10);
        Detalle.AgregarTexto(QStringLiteral("Numero"), QRectF(1.9, 0.5, 13.2, 4.5),
                             FuenteDeReporte(10, true), Qt::AlignHCenter);
        Detalle.AgregarTexto(QStringLiteral("Nombre"), QRectF(18.5, 0.5, 45, 4.5), f);
        Detalle.AgregarTexto(QStringLiteral("Telefono"), QRectF(65.1, 0.5, 37, 4.5), f);
        Detalle.AgregarTexto(QStringLiteral("Otro"), QRectF(104, 0.5, 45, 4.5), f);
        Detalle.AgregarLineaVertical(17.2, Qt::blue);
        Detalle.AgregarLineaVertical(103.2, Qt::blue);
        Detalle.Alto = 5;
        // Every third row is shaded grey and the rest are white: Numero 3 gives 3 % 3 = 0, so
        // grey, while Numero 4 gives 1, so white.
        Detalle.BeforePrint = [this](TBanda& b) {
            b.Color = Valor(QStringLiteral("Numero")).toInt() % 3 ? QColor(Qt::white)
                                                                  : QColor(220, 220, 220);
        };
        // Keeps references to modulo and vista, so both must outlive the report; main declares
        // them before reporte, so they are destroyed after it.
        OnPreview = [this, &modulo, &vista](TAlmacenDePaginas& a) {
            ArmarMarco(*this, *modulo.tProfesional);
            vista.Mostrar(this, QStringLiteral("Reporte largo"), &a);
        };
    }

private:
    std::unique_ptr<TQuery> consulta_;
};

double CpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Counts only this thread's processor time, in milliseconds: 1 s plus 500,000 ns gives 1000.5.
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Elapsed and processor time from one moment.
struct TReloj {
    QElapsedTimer pared;
    double cpu = 0;
    // Restarts both clocks together, so Pared and Cpu measure from the same moment.
    void Empezar() {
        pared.start();
        cpu = CpuMs();
    }
    double Pared() const { return pared.nsecsElapsed() / 1e6; }
    double Cpu() const { return CpuMs() - cpu; }
};

struct TCifras {
    std::vector<double> pared, cpu;
    void Agregar(const TReloj& r) {
        pared.push_back(r.Pared());
        cpu.push_back(r.Cpu());
    }
    void Agregar(double p, double c) {
        pared.push_back(p);
        cpu.push_back(c);
    }
    void Imprimir(const char* que) {
        std::sort(pared.begin(), pared.end());
        std::sort(cpu.begin(), cpu.end());
        // Sorts each list on its own, so a printed figure for elapsed time and the one for
        // processor time may come from different samples. With 10 samples the p90 index is 9, the
        // worst one, and the median index is 5, the upper of the two middle values.
        auto p90 = [](const std::vector<double>& v) { return v[v.size() * 9 / 10]; };
        std::printf("%-50s transcurrido: mediana %6.2f p90 %6.2f peor %6.2f | hilo: mediana "
                    "%6.2f p90 %6.2f peor %6.2f ms (%zu)\n",
                    que, pared[pared.size() / 2], p90(pared), pared.back(), cpu[cpu.size() / 2],
                    p90(cpu), cpu.back(), cpu.size());
    }
};
} // namespace

int main(int argc, char** argv) {
    // Defaults to the offscreen platform so the program runs without a display; a value already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString programa = dir.path() + QStringLiteral("/programa/");
    QDir().mkpath(programa + QStringLiteral("Datos"));
    Carpetas().Fijar(programa, dir.path() + QStringLiteral("/maquina"),
                     dir.path() + QStringLiteral("/maquina/Temp/Zorv"));
    TAlias alias;
    alias.archivo = programa + QStringLiteral("Datos/Sarvendo.db");
    TModulo modulo(alias);
    TVistaPrevia vista;
    TReporteLargo reporte(modulo, vista);

    TCifras primera, todas, parada, paginar, zoom;
    int paginas = 0;
    for (int corrida = 0; corrida < 10; ++corrida) {
        TReloj reloj;
        bool pintada = false;
        double primeraPared = 0, primeraCpu = 0;
        // The longest time the event loop went without turning while the
        // pages were laid out.
        TReloj vuelta;
        double peorPared = 0, peorCpu = 0;
        // With interval 0 the timer fires on each turn of an idle event loop. Each timeout records
        // the time since the previous one and restarts vuelta, so peor ends as the longest gap.
        QTimer latido;
        latido.setInterval(0);
        QObject::connect(&latido, &QTimer::timeout, [&] {
            peorPared = std::max(peorPared, vuelta.Pared());
            peorCpu = std::max(peorCpu, vuelta.Cpu());
            vuelta.Empezar();
        });
        reloj.Empezar();
        reporte.Preview();
        TAlmacenDePaginas* a = reporte.Almacen();
        // Connected only after Preview returns. The handler repaints once, the first time at least
        // one page exists, and pintada keeps later signals from overwriting the first-page time.
        QObject::connect(a, &TAlmacenDePaginas::Progreso, [&] {
            if (pintada || a->CantidadDePaginas() == 0) return;
            vista.QRPreview1->viewport()->repaint();
            vista.QRPreview1->widget()->repaint();
            primeraPared = reloj.Pared();
            primeraCpu = reloj.Cpu();
            pintada = true;
        });
        // Starts the first gap right before the timer does, so a stall before its first timeout is
        // also counted.
        vuelta.Empezar();
        latido.start();
        // WaitForMoreEvents blocks until an event arrives instead of spinning, so the waiting loop
        // adds no processor time of its own.
        while (!a->Completo())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Taken before the timer stops, so it covers the time from Preview until the store is
        // complete.
        todas.Agregar(reloj);
        latido.stop();
        primera.Agregar(primeraPared, primeraCpu);
        parada.Agregar(peorPared, peorCpu);
        paginas = a->CantidadDePaginas();

        // Forces the repaint right after the click, so the time includes drawing the page rather
        // than only scheduling an update.
        auto paso = [&](QToolButton* b, TCifras& c) {
            TReloj t;
            t.Empezar();
            b->click();
            vista.QRPreview1->widget()->repaint();
            c.Agregar(t);
        };
        // Each run adds 40 paging samples and 30 zoom samples, so after ten runs the totals are
        // 400 and 300.
        for (int i = 0; i < 10; ++i) {
            paso(vista.btnNextPage, paginar);
            paso(vista.btnLastPage, paginar);
            paso(vista.btnPrevPage, paginar);
            paso(vista.btnFirstPage, paginar);
            paso(vista.btnZoom100, zoom);
            paso(vista.btnZoomToWidth, zoom);
            paso(vista.btnZoomToFit, zoom);
        }
    }
    std::printf("Reporte de %d líneas en %d páginas, vista previa %dx%d\n", Lineas, paginas,
                vista.width(), vista.height());
    primera.Imprimir("Primera página en pantalla desde Preview");
    todas.Imprimir("Todas las páginas diagramadas desde Preview");
    parada.Imprimir("Mayor parada del hilo de la interfaz al diagramar");
    paginar.Imprimir("Cambio de página con su repintado");
    zoom.Imprimir("Cambio de zoom con su repintado");
    return 0;
}
