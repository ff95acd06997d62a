// A patient's chart on the user-interface thread of a large office: one
// patient with 2,000 chart entries over 20 years, every other patient with
// one. Opening the chart (its
// entries read, the 52 teeth set, the date, tooth and plan lists filled,
// the chart painted) and switching to another day of its history (the
// chart of that day worked out and painted), each beside the same rows read
// through raw sqlite3 statements.
#include "Alias.h"
#include "Carpetas.h"
#include "Conexion.h"
#include "DatosDelRegistro.h"
#include "DatosOdontograma.h"
#include "GeneradorOficina.h"
#include "MarcoOdontograma.h"
#include "Modulo.h"
#include "PanelOdontograma.h"
#include "SeccionPacientes.h"
#include "Tabla.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {
QString archivo;
TTamanoOficina tamano;
QTemporaryDir* carpeta = nullptr;
QString copia;
constexpr int EntradasDelOdontograma = 2000;
const QDate PrimerDia(2006, 3, 1);

int Paciente() {
    return ControlDelHistorialLargo(tamano);
}

// 2,000 entries over 20 years for the patient with the long history: 400
// visits of five entries each, on teeth and faces that vary, a treatment
// every few entries.
void CargarOdontograma(TConexion& c) {
    QList<QVariantList> filas;
    for (int i = 0; i < EntradasDelOdontograma; ++i) {
        const int visita = i / 5;
        const QDateTime fecha(PrimerDia.addDays(visita * 18), QTime(9 + i % 5, 0));
        const int lado = i % 6;
        const int estado = (i / 6) % 5;
        const bool tratamiento = Odontograma::EsTratamiento(lado, estado);
        const bool hecho = tratamiento && i < 1900; // the last visits' work still planned
        filas.append({Paciente(), c.ValorParaSql(fecha, TTipoCampo::FechaHora),
                      Odontograma::Piezas[size_t((i * 7) % Odontograma::CantidadPiezas)], lado,
                      estado, QString::fromUtf8("Dra. Benítez"), QString(), tratamiento ? 1 : 0,
                      hecho ? 1 : 0,
                      hecho ? c.ValorParaSql(fecha.date().addDays(18), TTipoCampo::Fecha)
                            : QVariant(),
                      tratamiento ? 150000 : 0, 0});
    }
    c.EnTransaccion([&] {
        // Every other patient has a chart too, one finding each, so that
        // the table grows with the office as a real one does.
        c.Ejecutar(QStringLiteral("INSERT INTO EntradasDeOdontograma (Control, Fecha, Pieza, Lado, "
                                  "Estado, Profesional, Nota, Tratamiento, Hecho, Importe, Origen) "
                                  "SELECT Control, ?, 16, 1, 1, '', '', 0, 0, 0, 0 FROM Pacientes "
                                  "WHERE Control <> ?"),
                   {c.ValorParaSql(QDateTime(PrimerDia, QTime(10, 0)), TTipoCampo::FechaHora),
                    Paciente()})
            .finish();
        for (int desde = 0; desde < filas.size(); desde += 200)
            c.InsertarFilas(QStringLiteral("EntradasDeOdontograma"),
                            {QStringLiteral("Control"), QStringLiteral("Fecha"),
                             QStringLiteral("Pieza"), QStringLiteral("Lado"),
                             QStringLiteral("Estado"), QStringLiteral("Profesional"),
                             QStringLiteral("Nota"), QStringLiteral("Tratamiento"),
                             QStringLiteral("Hecho"), QStringLiteral("Realizado"),
                             QStringLiteral("Importe"),
                             QStringLiteral("Origen")},
                            filas.mid(desde, 200));
    });
}

void PrepararPrograma() {
    carpeta = new QTemporaryDir;
    copia = ProgramaConOficina(carpeta->path(), archivo);
    TAlias a;
    a.archivo = copia;
    auto c = TConexion::Abrir(a); // an office of an older generator gets the chart's tables
    CargarOdontograma(*c);
}

// One station with the patient section, the register on the patient with
// the long chart.
struct TEstacion {
    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<QWidget> ventana;
    std::unique_ptr<TSeccionPacientes> seccion;
    TPanelOdontograma* panel = nullptr;

    TEstacion() {
        TAlias a;
        a.archivo = copia;
        modulo = std::make_unique<TModulo>(a);
        ventana = std::make_unique<QWidget>();
        ventana->resize(680, 500);
        seccion = std::make_unique<TSeccionPacientes>(*modulo, ventana.get());
        panel = seccion->pOdontogramaPacientes;
        for (const auto& item : seccion->Items())
            item.Panel->hide();
        ventana->show();
        TTable* p = modulo->Parte<TDatosDelRegistro>().tPacientes;
        p->FindNearest({QString::fromUtf8(ApellidoDelHistorialLargo),
                        QString::fromUtf8(NombreDelHistorialLargo)});
        QApplication::processEvents();
    }
    // What the window paints after a change: the parts it marked, as the
    // event loop paints them.
    void Pintar() { QApplication::processEvents(); }
};

TEstacion* estacion = nullptr;
TEstacion& Estacion() {
    if (!estacion) estacion = new TEstacion;
    return *estacion;
}

void Comprobar(benchmark::State& st, TEstacion& e) {
    const auto& d = e.modulo->Parte<TDatosOdontograma>();
    st.counters["entradas"] = double(d.Entradas().size());
    if (d.Paciente() != Paciente() || int(d.Entradas().size()) != EntradasDelOdontograma)
        st.SkipWithError("the long chart was not shown");
}

// The item "Odontograma" chosen on the patient: entries read, teeth set,
// lists filled, the panel painted.
void AbrirOdontograma_Store(benchmark::State& st) {
    TEstacion& e = Estacion();
    for (auto _ : st) {
        st.PauseTiming();
        e.panel->hide();
        QApplication::processEvents();
        st.ResumeTiming();
        e.panel->show();
        e.Pintar();
    }
    Comprobar(st, e);
}

// Steps a statement to its end reading every column; gives the rows read.
int LeerTodo(sqlite3_stmt* s) {
    int filas = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++filas;
        for (int c = 0, n = sqlite3_column_count(s); c < n; ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(s, c));
    }
    sqlite3_reset(s);
    return filas;
}

const char* const SqlDeEntradas =
    "SELECT Id, Pieza, Lado, Estado, Fecha, Profesional, Nota, Tratamiento, Hecho, Realizado, "
    "Importe, Origen FROM EntradasDeOdontograma WHERE Control = ? ORDER BY Fecha, Id";

void AbrirOdontograma_Crudo(benchmark::State& st) {
    TCrudo r(copia);
    sqlite3_stmt* s = r.Preparar(SqlDeEntradas);
    int filas = 0;
    for (auto _ : st) {
        sqlite3_bind_int(s, 1, Paciente());
        filas = LeerTodo(s);
    }
    st.counters["entradas"] = filas;
    sqlite3_finalize(s);
}

// Another day of the date list: the chart of that day drawn and painted.
void CambiarFecha_Store(benchmark::State& st) {
    TEstacion& e = Estacion();
    e.panel->show();
    e.Pintar();
    QListWidget* fechas = e.panel->ListaDeFechas;
    int i = 0;
    for (auto _ : st) {
        fechas->setCurrentRow(1 + (i++ * 37) % (fechas->count() - 1));
        e.Pintar();
    }
    Comprobar(st, e);
    st.counters["dias"] = fechas->count() - 1;
}

// The same day's rows read again: what a chart read from the database at
// each switch would cost.
void CambiarFecha_Crudo(benchmark::State& st) {
    TCrudo r(copia);
    sqlite3_stmt* s = r.Preparar(
        "SELECT Id, Pieza, Lado, Estado, Fecha, Profesional, Nota, Tratamiento, Hecho, Realizado, "
        "Importe, Origen FROM EntradasDeOdontograma WHERE Control = ? AND Fecha < ? "
        "ORDER BY Fecha, Id");
    int i = 0;
    for (auto _ : st) {
        const QByteArray hasta =
            PrimerDia.addDays(((i++ * 37) % 400) * 18 + 1).toString(Qt::ISODate).toLatin1();
        sqlite3_bind_int(s, 1, Paciente());
        sqlite3_bind_text(s, 2, hasta.constData(), -1, SQLITE_TRANSIENT);
        benchmark::DoNotOptimize(LeerTodo(s));
    }
    sqlite3_finalize(s);
}
} // namespace

BENCHMARK(AbrirOdontograma_Store)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(AbrirOdontograma_Crudo)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(CambiarFecha_Store)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(CambiarFecha_Crudo)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char** argv) {
    PantallaDelBanco();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    archivo = OficinaDeLaCorrida();
    tamano = TamanoDeLaCorrida();
    PrepararPrograma();
    benchmark::RunSpecifiedBenchmarks();
    delete estacion;
    delete carpeta;
    return 0;
}
