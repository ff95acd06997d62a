// The cash book on a large office: 500,000 movements, 200 on each working
// day over about ten years, and a closing for every working day. Times on
// the user-interface thread: entering the section (a fresh station, so the
// tables are read for the first time), the closing dialog's figures for a
// day of 200 movements, the month list of the report choice, a monthly
// totals report laid out, and adding one movement with its post. Each has a
// raw prepared sqlite3 statement beside it for the ratio.
#include "Alias.h"
#include "Carpetas.h"
#include "Conexion.h"
#include "DatosCaja.h"
#include "Modulo.h"
#include "ReporteCajaMes.h"
#include "SeccionCaja.h"
#include "UCargarCaja.h"
#include "UCerrarCaja.h"
#include "UImprimirCaja.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {
// Points at the temporary folder owned by main; it is set before Generar runs and stays valid only
// while main is running.
QTemporaryDir* carpeta = nullptr;
// Path of the generated database: every station and every raw statement opens this same file.
QString base;
const QDate Primero(2014, 1, 1);
// The last working day that Generar wrote. The closing-figures benchmark and the raw day query
// both derive their dates from it.
QDate ultimoDia;

// The working days from Primero, 200 movements each, a closing each.
void Generar() {
    const QString programa = carpeta->path() + QStringLiteral("/programa/");
    QDir().mkpath(programa + QStringLiteral("Datos"));
    const QString defaults = QStringLiteral(SARVENDOS_DEFAULTS);
    // Each name carries a leading slash. mid(1) drops it because programa already ends in '/'. For
    // example "/Datos/SalidasDeCaja.Txt" lands at programa + "Datos/SalidasDeCaja.Txt".
    for (const char* f : {"/Sistema.Ini", "/Datos/EntradasDeCaja.Txt", "/Datos/SalidasDeCaja.Txt"})
        QFile::copy(defaults + QLatin1String(f), programa + QLatin1String(f).mid(1));
    Carpetas().Fijar(programa, carpeta->path() + QStringLiteral("/maquina"),
                     carpeta->path() + QStringLiteral("/maquina/Temp/Zorv"));
    base = programa + QStringLiteral("Datos/Sarvendo.db");
    {
        TAlias a;
        a.archivo = base;
        // The module lives only inside this block, so it is destroyed at the brace, before the raw
        // connection below opens the file.
        TModulo m(a); // makes the schema
    }
    sqlite3* db = nullptr;
    sqlite3_open(base.toUtf8().constData(), &db);
    // All 500,000 movements and every closing go in one transaction, committed at the end.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *mov = nullptr, *cie = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO MovimientosDeCaja (Control, Fecha, Paciente, Detalle, Importe) "
                       "VALUES (?,?,?,?,?)",
                       -1, &mov, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO CierresDeCaja (Fecha, SaldoInicial, SaldoFinal, Entradas, "
                       "CantidadDeEntradas, Salidas, CantidadDeSalidas) VALUES (?,?,?,?,?,?,?)",
                       -1, &cie, nullptr);
    int control = 1;
    qint64 saldo = 0;
    QDate d = Primero;
    // Each working day adds exactly 200 and 500,000 is a multiple of 200, so the loop stops after
    // 2,500 working days with control at 500,001.
    while (control <= 500000) {
        // Weekdays only: dayOfWeek is 1 for Monday through 5 for Friday.
        if (d.dayOfWeek() <= 5) {
            const QByteArray f = d.toString(Qt::ISODate).toLatin1();
            qint64 ent = 0, sal = 0;
            int ce = 0, cs = 0;
            for (int i = 0; i < 200; ++i, ++control) {
                // Amounts are whole cents, so the day's sums stay exact until they are divided by
                // 100 when bound. Every fourth number is an outflow. Control 4 gives -(4+100) =
                // -104, i.e. -1.04. Control 5 gives 5+10 = 15, i.e. 0.15.
                const qint64 c =
                    (control % 4 == 0) ? -(control % 9000 + 100) : control % 50000 + 10;
                (c > 0 ? ent : sal) += c > 0 ? c : -c;
                (c > 0 ? ce : cs) += 1;
                sqlite3_bind_int(mov, 1, control);
                sqlite3_bind_text(mov, 2, f.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(mov, 3, "Perez, Juan", -1, SQLITE_STATIC);
                sqlite3_bind_text(mov, 4, "Consulta", -1, SQLITE_STATIC);
                sqlite3_bind_double(mov, 5, c / 100.0);
                sqlite3_step(mov);
                sqlite3_reset(mov);
            }
            sqlite3_bind_text(cie, 1, f.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(cie, 2, saldo / 100.0);
            sqlite3_bind_double(cie, 3, (saldo + ent - sal) / 100.0);
            sqlite3_bind_double(cie, 4, ent / 100.0);
            sqlite3_bind_int(cie, 5, ce);
            sqlite3_bind_double(cie, 6, sal / 100.0);
            sqlite3_bind_int(cie, 7, cs);
            sqlite3_step(cie);
            sqlite3_reset(cie);
            saldo += ent - sal;
            ultimoDia = d;
        }
        d = d.addDays(1);
    }
    sqlite3_finalize(mov);
    sqlite3_finalize(cie);
    // control is now one past the last number used (500,001). The Control table is set to it, so
    // new movements are numbered after the generated ones.
    const QByteArray cuenta =
        QStringLiteral("UPDATE Control SET Control = %1").arg(control).toLatin1();
    sqlite3_exec(db, cuenta.constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct TEstacion {
    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<QWidget> area;
    std::unique_ptr<TSeccionCaja> seccion;
    TEstacion() {
        TAlias a;
        a.archivo = base;
        modulo = std::make_unique<TModulo>(a);
        area = std::make_unique<QWidget>();
        seccion = std::make_unique<TSeccionCaja>(*modulo, area.get());
    }
    // Releases the section first, then its parent widget, then the module that both use.
    ~TEstacion() {
        seccion.reset();
        area.reset();
        modulo.reset();
    }
};

// One station for the operations that need no fresh start; let go before
// the application ends.
std::unique_ptr<TEstacion> estacion;
// Built on first use and shared by every benchmark that does not need a fresh start. Later
// benchmarks see the rows earlier ones added.
TEstacion& Estacion() {
    if (!estacion) estacion = std::make_unique<TEstacion>();
    return *estacion;
}

// Only Entrar is timed. Building the station and tearing it down run with the timer paused, so
// each iteration measures a first read of the tables.
void BM_EntrarEnLaSeccion(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<TEstacion>();
        state.ResumeTiming();
        e->seccion->Entrar();
        benchmark::DoNotOptimize(e->modulo->Parte<TDatosCaja>().tCaja->RecNo());
        state.PauseTiming();
        // Where the section left the list: the last movement of the book.
        state.counters["control"] =
            e->modulo->Parte<TDatosCaja>().tCaja->FieldByName("Control")->AsInteger();
        e.reset();
        state.ResumeTiming();
    }
}

void BM_FigurasDelCierre(benchmark::State& state) {
    TEstacion& e = Estacion();
    TCerrarCaja& c = *e.seccion->CerrarCaja();
    // A day of 200 movements not closed yet: its closing row is removed.
    const QDate dia = ultimoDia.addDays(7);
    // The 200 rows are added in one transaction, numbered from 900000, above every generated
    // control. With i % 4, 150 rows are entries of 10.5 and 50 are outflows of -3.25.
    e.modulo->Conexion()->EnTransaccion([&] {
        for (int i = 0; i < 200; ++i)
            e.modulo->Parte<TDatosCaja>().tCaja->AppendRecord(
                {900000 + i, dia, QStringLiteral("Perez, Juan"), QStringLiteral("Consulta"),
                 (i % 4 ? 10.5 : -3.25)});
    });
    // Only setting the date and computing the figures is timed. The day's movements were added
    // before the loop.
    for (auto _ : state) {
        c.FechaDeCierre->setDate(dia);
        c.CalcularCierre();
        benchmark::DoNotOptimize(c.FiguraSaldoFinal());
    }
}

void BM_ListaDeMeses(benchmark::State& state) {
    TImprimirCaja& p = *Estacion().seccion->ImprimirCajaDialogo();
    for (auto _ : state) {
        // FormShow refills the month list on every call. The counter below records the count left
        // after the last fill.
        p.FormShow();
        benchmark::DoNotOptimize(p.lbMeses->count());
    }
    state.counters["meses"] = p.lbMeses->count();
}

void BM_ReporteMensual(benchmark::State& state) {
    TEstacion& e = Estacion();
    TImprimirCaja& p = *e.seccion->ImprimirCajaDialogo();
    p.FormShow();
    p.rbPorMEs->click();
    // Picks the middle month: with N months listed, row N / 2.
    p.lbMeses->setCurrentRow(p.lbMeses->count() / 2);
    for (auto _ : state) {
        p.ImprimirClick();
        // Each iteration times both the report's preparation by ImprimirClick and the layout of
        // its pages.
        auto paginas = e.seccion->ReporteCajaMes()->Diagramar();
        benchmark::DoNotOptimize(paginas.get());
    }
}

// The movement dialog accepted at once on every showing.
class TAceptar : public QObject {
public:
    // Watches the dialog's own events. Each time it is shown, a click on Aceptar is queued, so the
    // click runs from the event loop after the show, not inside the Show event.
    explicit TAceptar(TCargarCaja& d) : d_(d) { d.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* ev) override {
        if (ev->type() == QEvent::Show)
            QMetaObject::invokeMethod(d_.Aceptar, "click", Qt::QueuedConnection);
        // Returning false lets the Show event reach the dialog as usual.
        return false;
    }
    TCargarCaja& d_;
};

void BM_AgregarMovimiento(benchmark::State& state) {
    TEstacion& e = Estacion();
    TCargarCaja& d = *e.seccion->CargarCaja();
    TAceptar aceptar(d);
    for (auto _ : state) {
        // The queued click accepts the dialog, so each call returns after one movement has been
        // posted.
        e.seccion->CargarMovimientoCaja(1); // today: after the latest closing
        benchmark::DoNotOptimize(e.modulo->Parte<TDatosCaja>().tCaja->RecNo());
    }
}

// Raw statements for the ratios.
void Crudo(benchmark::State& state, const char* sql,
           const std::function<void(sqlite3_stmt*)>& atar) {
    sqlite3* db = nullptr;
    sqlite3_open(base.toUtf8().constData(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    for (auto _ : state) {
        atar(s);
        while (sqlite3_step(s) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_double(s, 0));
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
}

void BM_Crudo_UltimoCierreYMovimiento(benchmark::State& state) {
    // Two scalar subqueries in one row: the latest closing date and the latest movement's Id.
    Crudo(state,
          "SELECT (SELECT max(Fecha) FROM CierresDeCaja), (SELECT Id FROM MovimientosDeCaja "
          "ORDER BY Fecha DESC, Control DESC LIMIT 1)",
          [](sqlite3_stmt*) {});
}

void BM_Crudo_qCaja(benchmark::State& state) {
    const QByteArray f = ultimoDia.toString(Qt::ISODate).toLatin1();
    // Both halves of the union use ?1, so one bind sets the date for both.
    Crudo(state,
          "select sum(Importe), Count(Importe) from MovimientosDeCaja Where Importe > 0 and Fecha "
          "= ?1 union select sum(Importe), Count(Importe) from MovimientosDeCaja Where Importe < 0 "
          "and Fecha = ?1",
          [f](sqlite3_stmt* s) { sqlite3_bind_text(s, 1, f.constData(), -1, SQLITE_TRANSIENT); });
}

void BM_Crudo_Meses(benchmark::State& state) {
    Crudo(state, "SELECT DISTINCT substr(Fecha, 1, 7) FROM CierresDeCaja", [](sqlite3_stmt*) {});
}

void BM_Crudo_qConsulta(benchmark::State& state) {
    // June 2018 lies inside the generated span that starts in 2014, so the range holds closings.
    Crudo(state,
          "select sum(Entradas), avg(Entradas), sum(Salidas), avg(Salidas) from CierresDeCaja "
          "Where Fecha >= '2018-06-01' and Fecha <= '2018-06-30'",
          [](sqlite3_stmt*) {});
}

void BM_Crudo_Insertar(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(base.toUtf8().constData(), &db);
    // With synchronous FULL, each COMMIT waits for the write to reach the disk, like a single
    // posted movement.
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO MovimientosDeCaja (Control, Fecha, Paciente, Detalle, Importe) "
                       "VALUES (?,'2099-01-01','Perez','Consulta',1.0)",
                       -1, &s, nullptr);
    // Starts at 2,000,000, above both the generated numbers and the 900000 range used by the
    // closing benchmark.
    int n = 2000000;
    for (auto _ : state) {
        // Each iteration is one insert in its own immediate transaction, so the time includes
        // taking the write lock and committing.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int(s, 1, n++);
        sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
}
} // namespace

// Only five iterations, since each one builds and destroys a whole station. The list pairs each
// user-interface measure with its raw statement.
BENCHMARK(BM_EntrarEnLaSeccion)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Crudo_UltimoCierreYMovimiento)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FigurasDelCierre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crudo_qCaja)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListaDeMeses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crudo_Meses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReporteMensual)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crudo_qConsulta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgregarMovimiento)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crudo_Insertar)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // dir lives until main returns, so the folder and database stay in place for every benchmark.
    carpeta = &dir;
    Generar();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The shared station is released while app and dir still exist.
    estacion.reset();
    return 0;
}
