// The settlements on a large office: a busy month's settlement of an
// insurer and of a card issuer opened in their panels (the lines read, the
// totals summed, the payment looked up, the list painted), and the month's
// candidates read from the charts and from the cash book, each against the
// same reads through raw sqlite3. The office holds SARVENDOS_BENCH_PACIENTES
// patients (200,000 by default) spread over 50 insurers, a treatment done
// for each, half as many settlement lines and cash movements over three
// earlier years; the busy month (March 2026) holds the same work at every
// size: 2,000 treatments and lines of insurer 1, 3,000 card payments in the
// cash book and in card issuer 1's settlement, and 3,000 other movements.
#include "Alias.h"
#include "Carpetas.h"
#include "Conexion.h"
#include "DatosLiquidaciones.h"
#include "Esquema.h"
#include "GeneradorOficina.h"
#include "GrillaDatos.h"
#include "Modulo.h"
#include "PanelLiquidacion.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {
// The default size; main replaces it with PacientesDeLaCorrida() before Oficina() runs. It also
// keys the cache file, so each size builds and keeps a file of its own.
int pacientes = 200000;
// The path of the working copy set in main. The station and every raw connection open this same
// file, so the Store and Crudo sides read identical data.
QString copia;
constexpr int ObrasSociales = 50, Tarjetas = 5;
constexpr int TratamientosDelMes = 2000, CobrosDelMes = 3000, OtrosDelMes = 3000;
const QDate MesOcupado(2026, 3, 1);

// Gives the ISO text form the raw queries compare against, e.g. 2026-03-01 becomes "2026-03-01".
QByteArray Dia(const QDate& d) {
    return d.toString(Qt::ISODate).toUtf8();
}

// Returns the cached office for this size if it exists. Otherwise it builds one in three passes:
// raw inserts in a single transaction, chart entries through the store's connection, then ANALYZE.
// Only after all three does the file go into the cache.
QString Oficina() {
    const QString base = ArchivoEnCache(QStringLiteral("liquidaciones"), pacientes);
    if (QFile::exists(base)) return base;
    const QString nueva = OficinaNueva(base);
    {
        TCrudo c(nueva);
        c.Exec("BEGIN");
        sqlite3_stmt* p = c.Preparar("INSERT INTO Pacientes (Control, Apellido, Nombre, "
                                     "ObraSocial, NroAfiliado) VALUES (?, ?, 'Nombre', ?, ?)");
        sqlite3_stmt* l = c.Preparar(
            "INSERT INTO LineasDeLiquidacion (TipoDeCuenta, Cuenta, Mes, Fecha, Paciente, Nombre, "
            "Afiliado, Concepto, Importe, Comision, Estado, Motivo) VALUES (?, ?, ?, ?, ?, "
            "'Apellido, Nombre', '123', 'Pieza 36, cara 5 (centro): Trabajo a realizar', ?, ?, "
            "?, '')");
        sqlite3_stmt* m = c.Preparar("INSERT INTO MovimientosDeCaja (Control, Fecha, Paciente, "
                                     "Detalle, Importe) VALUES (?, ?, 'Apellido, Nombre', ?, ?)");
        const auto paciente = [&](int i) {
            // The multiplier scatters surnames so that Control order and alphabetical order
            // differ. For example, i = 1 at 200,000 patients gives Apellido7919.
            const QByteArray apellido =
                QStringLiteral("Apellido%1").arg(i * 7919 % pacientes).toUtf8();
            const QByteArray afiliado = QByteArray::number(i * 13);
            sqlite3_bind_int(p, 1, i);
            // SQLITE_TRANSIENT makes sqlite copy the text, because the QByteArray dies when the
            // lambda returns.
            sqlite3_bind_text(p, 2, apellido.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(p, 3, 1 + i % ObrasSociales);
            sqlite3_bind_text(p, 4, afiliado.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(p);
            sqlite3_reset(p);
        };
        const auto linea = [&](int tipo, int cuenta, const QDate& d, int control, qint64 importe,
                               int estado) {
            // Mes is always the first of the line's month. A line dated 2026-03-17 gets Mes
            // "2026-03-01", the value every month query below filters on.
            const QByteArray mes = Dia(QDate(d.year(), d.month(), 1)), f = Dia(d);
            sqlite3_bind_int(l, 1, tipo);
            sqlite3_bind_int(l, 2, cuenta);
            sqlite3_bind_text(l, 3, mes.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(l, 4, f.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(l, 5, control);
            sqlite3_bind_int64(l, 6, importe);
            // Only type 5 (card) lines carry a commission: 3.5% rounded to the nearest unit. For
            // example, 500000 gives (175000000 + 5000) / 10000 = 17500.
            sqlite3_bind_int64(l, 7, tipo == 5 ? (importe * 350 + 5000) / 10000 : 0);
            // Estado 2 is the value the totals query counts and sums apart from every other state.
            sqlite3_bind_int(l, 8, estado);
            sqlite3_step(l);
            sqlite3_reset(l);
        };
        int movimientos = 0;
        const auto movimiento = [&](const QDate& d, const char* detalle, double importe) {
            const QByteArray f = Dia(d);
            // Controls are numbered 1, 2, 3… in insertion order by one counter shared by the past
            // and the busy month.
            sqlite3_bind_int(m, 1, ++movimientos);
            sqlite3_bind_text(m, 2, f.constData(), -1, SQLITE_TRANSIENT);
            // SQLITE_STATIC is enough because every detalle passed in is a string literal.
            sqlite3_bind_text(m, 3, detalle, -1, SQLITE_STATIC);
            sqlite3_bind_double(m, 4, importe);
            sqlite3_step(m);
            sqlite3_reset(m);
        };
        // The office's past: three years before the busy month.
        const QDate inicio(2023, 1, 1);
        for (int i = 1; i <= pacientes; ++i) {
            paciente(i);
            // Offsets run 0..1094 from 2023-01-01, so the latest possible date is 2025-12-31. Past
            // data never falls in the busy month.
            const QDate d = inicio.addDays(i * 37 % 1095);
            // Only even patients get a settlement line and a cash movement, giving half as many of
            // each as patients.
            if (i % 2 == 0) {
                // Every fourth patient's line is a card line (type 5, issuer 1..5); the other even
                // ones are insurer lines (type 3, insurer 1..50). Every tenth patient's line has
                // estado 2.
                const bool tarjeta = i % 4 == 0;
                linea(tarjeta ? 5 : 3, tarjeta ? 1 + i % Tarjetas : 1 + i % ObrasSociales, d, i,
                      100000 + i % 50000, i % 10 == 0 ? 2 : 1);
                movimiento(d, i % 3 == 0 ? "Cobro con tarjeta" : "Consulta", 1000 + i % 500);
            }
        }
        // The busy month, the same at every size.
        for (int k = 0; k < TratamientosDelMes; ++k) {
            // Multiples of 50 all belong to insurer 1, since 50m % 50 = 0. The modulus keeps them
            // between 50 and pacientes − 50. For example, at 200,000 patients k = 1 gives 50 × (1
            // + 7 % 3999) = 400.
            const int control = 50 * (1 + k * 7 % (pacientes / 50 - 1)); // insurer 1's
            const QDate d = MesOcupado.addDays(k % 31);
            // Lines with k = 0, 25, 50 and so on are state 2: 80 of the 2,000.
            linea(3, 1, d, control, 150000 + k, k % 25 == 0 ? 2 : 0);
        }
        for (int k = 0; k < CobrosDelMes; ++k) {
            const QDate d = MesOcupado.addDays(k % 31);
            // Each k adds one card payment, one consultation movement and one line of card issuer
            // 1's settlement with no patient (control 0).
            movimiento(d, "Cobro con tarjeta", 5000 + k % 900);
            movimiento(d, "Consulta", 3000);
            linea(5, 1, d, 0, 500000 + k % 90000, 0);
        }
        sqlite3_finalize(p);
        sqlite3_finalize(l);
        sqlite3_finalize(m);
        // The statements are finalized before COMMIT so nothing holds the transaction open.
        c.Exec("COMMIT");
    }
    {
        // The chart entries through the store: its triggers keep the
        // clinical trace with functions of its own connection. A treatment
        // done for every patient over the three years, and the busy month's
        // for insurer 1's patients.
        TAlias a;
        a.archivo = nueva;
        // This pass goes through TConexion rather than raw sqlite3, because the triggers on
        // EntradasDeOdontograma need the functions that connection registers.
        auto c = TConexion::Abrir(a);
        c->EnTransaccion([&] {
            // Realizado repeats the date formula used for the settlement lines, so each past
            // treatment falls on the same day as its patient's line.
            c->Ejecutar(QStringLiteral(
                            "INSERT INTO EntradasDeOdontograma (Control, Fecha, Pieza, Lado, "
                            "Estado, Profesional, Nota, Tratamiento, Hecho, Realizado, Importe, "
                            "Origen) SELECT Control, '2022-12-01 09:00:00', 36, 5, 2, 'Dra.', '', "
                            "1, 1, date('2023-01-01', '+' || (Control * 37 % 1095) || ' days'), "
                            "100000 + Control % 50000, 0 FROM Pacientes"))
                .finish();
            QList<QVariantList> filas;
            // Uses the same control and day formulas as the busy-month lines, so each of insurer
            // 1's lines has a matching done treatment.
            for (int k = 0; k < TratamientosDelMes; ++k)
                filas.append({50 * (1 + k * 7 % (pacientes / 50 - 1)),
                              QStringLiteral("2022-12-01 09:00:00"), 36, 5, 2,
                              QStringLiteral("Dra."), QString(), 1, 1,
                              c->ValorParaSql(MesOcupado.addDays(k % 31), TTipoCampo::Fecha),
                              150000 + k, 0});
            // Rows go in batches of 200; the 2,000 rows take ten calls.
            for (int desde = 0; desde < filas.size(); desde += 200)
                c->InsertarFilas(QStringLiteral("EntradasDeOdontograma"),
                                 {QStringLiteral("Control"), QStringLiteral("Fecha"),
                                  QStringLiteral("Pieza"), QStringLiteral("Lado"),
                                  QStringLiteral("Estado"), QStringLiteral("Profesional"),
                                  QStringLiteral("Nota"), QStringLiteral("Tratamiento"),
                                  QStringLiteral("Hecho"), QStringLiteral("Realizado"),
                                  QStringLiteral("Importe"), QStringLiteral("Origen")},
                                 filas.mid(desde, 200));
        });
    }
    {
        TCrudo c(nueva);
        // Gathers the planner's statistics once, so both the store's queries and the raw ones are
        // planned with them.
        c.Exec("ANALYZE");
    }
    GuardarEnCache(nueva, base);
    return base;
}

// One station with both panels on the busy month.
struct TEstacion {
    // Declared before ventana, so it is destroyed after it: the panels, children of ventana, go
    // before the module they use.
    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<QWidget> ventana;
    TPanelLiquidacion *obra = nullptr, *tarjeta = nullptr;
    TEstacion() {
        TAlias a;
        a.archivo = copia;
        modulo = std::make_unique<TModulo>(a);
        ventana = std::make_unique<QWidget>();
        ventana->resize(900, 1000);
        // The emitter lambda always returns account 1, matching the Cuenta = 1 the raw queries
        // read.
        obra = new TPanelLiquidacion(
            *modulo, TTitular::ObraSocial, QStringLiteral("Liquidacion"),
            [] {
                return TPanelLiquidacion::TEmisor{1, QStringLiteral("OS 1")};
            },
            nullptr, ventana.get());
        tarjeta = new TPanelLiquidacion(
            *modulo, TTitular::Tarjeta, QStringLiteral("Liquidacion"),
            [] {
                return TPanelLiquidacion::TEmisor{1, QStringLiteral("Tarjeta 1")};
            },
            nullptr, ventana.get());
        // Gives both panels room in the 900×1000 window so each has a visible list to paint.
        obra->setGeometry(0, 0, 900, 480);
        tarjeta->setGeometry(0, 500, 900, 480);
        obra->MesLiquidacion->setDate(MesOcupado);
        tarjeta->MesLiquidacion->setDate(MesOcupado);
        ventana->show();
        // Lets the first show and paint finish here rather than inside a timed iteration.
        QApplication::processEvents();
    }
};
TEstacion* estacion = nullptr;
// Built on first use only, so running just the Crudo benchmarks never builds the widgets. The one
// station is shared by every Store benchmark and deleted in main.
TEstacion& Estacion() {
    if (!estacion) estacion = new TEstacion;
    return *estacion;
}

// Each iteration reloads the panel's settlement and forces a synchronous repaint of the list. The
// row counter comes from the panel's own totals.
void Abrir(benchmark::State& st, TPanelLiquidacion* panel) {
    for (auto _ : st) {
        panel->SeguirEmisor();
        panel->GrillaLiquidacion->viewport()->repaint();
    }
    st.counters["filas"] = panel->Totales().Lineas;
}

// The same reads by hand: the month's totals, every line of the month (the
// store reads only those the list shows) and the settlement's own row.
void AbrirCrudo(benchmark::State& st, int tipo) {
    TCrudo c(copia);
    // Returns one row: the line count, the count in state 2, the amount outside and inside state
    // 2, and the commission outside it. COALESCE turns an empty month's NULL sums into 0.
    sqlite3_stmt* suma = c.Preparar(
        "SELECT count(*), CAST(COALESCE(SUM(CASE WHEN Estado = 2 THEN 1 ELSE 0 END), 0) AS "
        "BIGINT), CAST(COALESCE(SUM(CASE WHEN Estado <> 2 THEN Importe ELSE 0 END), 0) AS "
        "BIGINT), CAST(COALESCE(SUM(CASE WHEN Estado = 2 THEN Importe ELSE 0 END), 0) AS "
        "BIGINT), CAST(COALESCE(SUM(CASE WHEN Estado <> 2 THEN Comision ELSE 0 END), 0) AS "
        "BIGINT) FROM LineasDeLiquidacion WHERE TipoDeCuenta = ? AND Cuenta = 1 AND Mes = "
        "'2026-03-01'");
    sqlite3_stmt* q =
        c.Preparar("SELECT Id, Fecha, Nombre, Afiliado, Concepto, CAST(Importe AS VARCHAR(24)), "
                   "CAST(Comision AS VARCHAR(24)), Estado, Motivo FROM LineasDeLiquidacion WHERE "
                   "TipoDeCuenta = ? AND Cuenta = 1 AND Mes = '2026-03-01' ORDER BY Fecha, Id");
    // This finds no row when the month has no settlement; the loop below then simply reads
    // nothing.
    sqlite3_stmt* cab = c.Preparar(
        "SELECT Id, Arancel, FechaDePago, Pagado, Asiento, MovimientoDeCaja FROM Liquidaciones "
        "WHERE TipoDeCuenta = ? AND Cuenta = 1 AND Mes = '2026-03-01'");
    // Holds the rows of the last iteration only, which is what the counter reports.
    int filas = 0;
    for (auto _ : st) {
        sqlite3_bind_int(suma, 1, tipo);
        while (sqlite3_step(suma) == SQLITE_ROW)
            for (int i = 0; i < 5; ++i)
                benchmark::DoNotOptimize(sqlite3_column_int64(suma, i));
        sqlite3_reset(suma);
        sqlite3_bind_int(q, 1, tipo);
        filas = 0;
        while (sqlite3_step(q) == SQLITE_ROW) {
            for (int i = 0; i < 9; ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(q, i));
            ++filas;
        }
        sqlite3_reset(q);
        sqlite3_bind_int(cab, 1, tipo);
        while (sqlite3_step(cab) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_int64(cab, 4));
        sqlite3_reset(cab);
    }
    st.counters["filas"] = filas;
    sqlite3_finalize(suma);
    sqlite3_finalize(q);
    sqlite3_finalize(cab);
}

void LiquidacionObraSocial_Store(benchmark::State& st) {
    Abrir(st, Estacion().obra);
}
void LiquidacionObraSocial_Crudo(benchmark::State& st) {
    // Type 3 is the insurer type and type 5 the card type, as the generator writes them.
    AbrirCrudo(st, 3);
}
void LiquidacionTarjeta_Store(benchmark::State& st) {
    Abrir(st, Estacion().tarjeta);
}
void LiquidacionTarjeta_Crudo(benchmark::State& st) {
    AbrirCrudo(st, 5);
}

// The month's card payments the cash book offers.
void CobrosDelMes_Store(benchmark::State& st) {
    TDatosLiquidaciones& d = Estacion().modulo->Parte<TDatosLiquidaciones>();
    int n = 0;
    for (auto _ : st)
        n = int(d.CobrosConTarjeta(MesOcupado).size());
    st.counters["filas"] = n;
}
void CobrosDelMes_Crudo(benchmark::State& st) {
    TCrudo c(copia);
    // A movement counts only when it is positive, its detail starts with the card text, and no
    // settlement line or settlement points at it.
    sqlite3_stmt* q = c.Preparar(
        "SELECT m.Control, m.Fecha, m.Paciente, m.Detalle, m.Importe FROM MovimientosDeCaja m "
        "WHERE m.Fecha >= '2026-03-01' AND m.Fecha <= '2026-03-31' AND m.Importe > 0 AND "
        "m.Detalle LIKE 'Cobro con tarjeta%' AND NOT EXISTS (SELECT 1 FROM LineasDeLiquidacion "
        "l WHERE l.Movimiento = m.Control) AND NOT EXISTS (SELECT 1 FROM Liquidaciones x WHERE "
        "x.MovimientoDeCaja = m.Control) ORDER BY m.Fecha, m.Control");
    int filas = 0;
    for (auto _ : st) {
        filas = 0;
        while (sqlite3_step(q) == SQLITE_ROW) {
            for (int i = 0; i < 5; ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(q, i));
            ++filas;
        }
        // The query has no parameters, so resetting is enough to rerun it.
        sqlite3_reset(q);
    }
    st.counters["filas"] = filas;
    sqlite3_finalize(q);
}

// The month's treatments done for insurer 1, as taking them from the
// charts reads them: the first time adds them to its settlement, every
// later time reads them again and finds them taken.
void TratamientosDelMes_Store(benchmark::State& st) {
    TDatosLiquidaciones& d = Estacion().modulo->Parte<TDatosLiquidaciones>();
    int n = 0;
    for (auto _ : st)
        n += d.ImportarTratamientos(1, MesOcupado);
    st.counters["agregadas"] = n;
}
void TratamientosDelMes_Crudo(benchmark::State& st) {
    TCrudo c(copia);
    sqlite3_stmt* q = c.Preparar(
        "SELECT e.Id, e.Control, e.Realizado, e.Pieza, e.Lado, e.Estado, e.Nota, e.Importe, "
        "p.Apellido, p.Nombre, p.NroAfiliado FROM EntradasDeOdontograma e JOIN Pacientes p ON "
        "p.Control = e.Control WHERE e.Realizado >= '2026-03-01' AND e.Realizado <= '2026-03-31' "
        "AND e.Tratamiento <> 0 AND e.Hecho <> 0 AND p.ObraSocial = 1 AND NOT EXISTS (SELECT 1 "
        "FROM LineasDeLiquidacion l WHERE l.Entrada = e.Id) ORDER BY e.Realizado, e.Id");
    for (auto _ : st) {
        // Takes the write lock before reading and holds it to COMMIT, though nothing is written.
        c.Exec("BEGIN IMMEDIATE");
        while (sqlite3_step(q) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(q, 8));
        sqlite3_reset(q);
        c.Exec("COMMIT");
    }
    sqlite3_finalize(q);
}
} // namespace

// Each benchmark runs a fixed 20 iterations, reported in milliseconds.
BENCHMARK(LiquidacionObraSocial_Store)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(LiquidacionObraSocial_Crudo)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(LiquidacionTarjeta_Store)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(LiquidacionTarjeta_Crudo)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(CobrosDelMes_Store)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(CobrosDelMes_Crudo)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(TratamientosDelMes_Store)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(TratamientosDelMes_Crudo)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    PantallaDelBanco();
    QApplication app(argc, argv);
    // Removes the benchmark library's own flags from argc/argv before the size is read.
    benchmark::Initialize(&argc, argv);
    pacientes = PacientesDeLaCorrida();
    // The temporary folder is removed when main returns, after the station that reads from it.
    QTemporaryDir carpeta;
    std::fprintf(stderr, "Oficina de liquidaciones: %d pacientes...\n", pacientes);
    // Builds the office or takes it from the cache, then copies it into the temporary folder.
    copia = ProgramaConOficina(carpeta.path(), Oficina());
    benchmark::RunSpecifiedBenchmarks();
    // Deletes the station's widgets and module while the QApplication and the folder still exist.
    delete estacion;
    return 0;
}
