// The laboratories' orders on a large office: the overdue orders of every
// laboratory, one laboratory's list, and the appointment dialog's question
// for one patient, each against the same reads through raw sqlite3. The
// office holds SARVENDOS_BENCH_PACIENTES patients (200,000 by default), 20
// laboratories and 100,000 orders whatever its size: most received, 2% not
// received and past due on the day asked, 1% not received and due later.
#include "Alias.h"
#include "Carpetas.h"
#include "Conexion.h"
#include "Consulta.h"
#include "DatosPedidos.h"
#include "Esquema.h"
#include "GeneradorOficina.h"
#include "Modulo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {
int pacientes = 200000;
constexpr int Pedidos = 100000;
constexpr int Laboratorios = 20;
// The day the lists are asked on: fixed, so that every run reads the same rows.
const QDate Hoy(2026, 6, 1);
QString copia;

QByteArray Iso(const QDate& d) {
    return d.toString(Qt::ISODate).toUtf8();
}

// Patients, laboratories and orders, written straight through sqlite3 into
// a database whose schema the store made (its counting and notice triggers
// fire as for any writer).
QString Oficina() {
    const QString base = ArchivoEnCache(QStringLiteral("pedidos"), pacientes);
    if (QFile::exists(base)) return base;
    const QString nueva = OficinaNueva(base);
    {
        TCrudo c(nueva);
        c.Exec("BEGIN");
        sqlite3_stmt* p =
            c.Preparar("INSERT INTO Pacientes (Control, Apellido, Nombre) VALUES (?, ?, ?)");
        for (int i = 1; i <= pacientes; ++i) {
            const QByteArray apellido =
                QStringLiteral("Apellido%1").arg(i * 7919 % pacientes).toUtf8();
            sqlite3_bind_int(p, 1, i);
            sqlite3_bind_text(p, 2, apellido.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(p, 3, "Nombre", -1, SQLITE_STATIC);
            sqlite3_step(p);
            sqlite3_reset(p);
        }
        sqlite3_finalize(p);
        sqlite3_stmt* l =
            c.Preparar("INSERT INTO Laboratorios (Control, Laboratorio) VALUES (?, ?)");
        for (int i = 1; i <= Laboratorios; ++i) {
            const QByteArray nombre = QStringLiteral("Laboratorio %1").arg(i).toUtf8();
            sqlite3_bind_int(l, 1, pacientes + i);
            sqlite3_bind_text(l, 2, nombre.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(l);
            sqlite3_reset(l);
        }
        sqlite3_finalize(l);
        sqlite3_stmt* o = c.Preparar(
            "INSERT INTO Pedidos (Laboratorio, ControlPaciente, Trabajo, Piezas, Color, Enviado, "
            "Entrega, Recibido, Llegado, Importe, Nota, Cargo) VALUES (?, ?, ?, '11', 'A2', ?, ?, "
            "?, ?, ?, '', 0)");
        static const char* trabajos[] = {"Corona", "Puente", "Protesis", "Alineador"};
        for (int i = 0; i < Pedidos; ++i) {
            // Three years of orders before the day asked, a week each.
            const QDate enviado = Hoy.addDays(-3 * 365 + i * 3 * 365 / Pedidos);
            const QDate entrega = enviado.addDays(7);
            const int resto = i % 100;
            const bool llegado = resto >= 3;
            // Not received: two in three already past due on the day asked.
            const QDate vence =
                llegado ? entrega
                        : (resto < 2 ? Hoy.addDays(-1 - i % 60) : Hoy.addDays(1 + i % 20));
            sqlite3_bind_int(o, 1, pacientes + 1 + i % Laboratorios);
            sqlite3_bind_int(o, 2, 1 + int((qint64(i) * 7919) % pacientes));
            sqlite3_bind_text(o, 3, trabajos[i % 4], -1, SQLITE_STATIC);
            const QByteArray e = Iso(qMin(enviado, vence)), v = Iso(vence),
                             r = Iso(entrega.addDays(-1));
            sqlite3_bind_text(o, 4, e.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(o, 5, v.constData(), -1, SQLITE_TRANSIENT);
            if (llegado)
                sqlite3_bind_text(o, 6, r.constData(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(o, 6);
            sqlite3_bind_int(o, 7, llegado ? 1 : 0);
            sqlite3_bind_int64(o, 8, 1000000 + i % 5000000);
            sqlite3_step(o);
            sqlite3_reset(o);
        }
        sqlite3_finalize(o);
        c.Exec("COMMIT");
    }
    GuardarEnCache(nueva, base);
    return base;
}

TModulo* modulo = nullptr;
TDatosPedidos& Datos() {
    if (!modulo) {
        TAlias a;
        a.archivo = copia;
        modulo = new TModulo(a);
    }
    return modulo->Parte<TDatosPedidos>();
}

// Reads every column of every row, as the store reads them.
int Leer(sqlite3_stmt* q) {
    int filas = 0;
    const int columnas = sqlite3_column_count(q);
    while (sqlite3_step(q) == SQLITE_ROW) {
        for (int i = 0; i < columnas; ++i)
            benchmark::DoNotOptimize(sqlite3_column_text(q, i));
        ++filas;
    }
    sqlite3_reset(q);
    return filas;
}

// The list under the laboratories' orders: every overdue order of every
// laboratory, with the laboratory's and the patient's names.
void Atrasados_Store(benchmark::State& st) {
    TDatosPedidos& d = Datos();
    int filas = 0;
    for (auto _ : st)
        filas = d.MostrarAtrasados(Hoy);
    st.counters["filas"] = filas;
}

void Atrasados_Crudo(benchmark::State& st) {
    TCrudo c(copia);
    sqlite3_stmt* q = c.Preparar(
        "SELECT Pedidos.Id, COALESCE(l.Laboratorio, '') AS NombreLaboratorio, "
        "COALESCE(p.Apellido || ', ' || p.Nombre, '') AS Paciente, Pedidos.Trabajo, "
        "Pedidos.Piezas, Pedidos.Enviado, Pedidos.Entrega FROM Pedidos LEFT JOIN Laboratorios l "
        "ON l.Control = Pedidos.Laboratorio LEFT JOIN Pacientes p ON p.Control = "
        "Pedidos.ControlPaciente AND Pedidos.ControlPaciente > 0 WHERE Pedidos.Llegado = 0 AND "
        "Pedidos.Entrega < ? ORDER BY Pedidos.Entrega, Pedidos.Id");
    const QByteArray hoy = Iso(Hoy);
    int filas = 0;
    for (auto _ : st) {
        sqlite3_bind_text(q, 1, hoy.constData(), -1, SQLITE_TRANSIENT);
        filas = Leer(q);
    }
    st.counters["filas"] = filas;
    sqlite3_finalize(q);
}

// One laboratory's list: its 5,000 orders, those not received first.
void PedidosDelLaboratorio_Store(benchmark::State& st) {
    TDatosPedidos& d = Datos();
    int n = 0;
    for (auto _ : st) {
        d.MostrarLaboratorio(pacientes + 1 + n++ % Laboratorios);
        benchmark::DoNotOptimize(d.qPedidos->RecordCount());
    }
    st.counters["filas"] = d.qPedidos->RecordCount();
}

void PedidosDelLaboratorio_Crudo(benchmark::State& st) {
    TCrudo c(copia);
    sqlite3_stmt* q = c.Preparar(
        "SELECT Pedidos.Id, COALESCE(p.Apellido || ', ' || p.Nombre, '') AS Paciente, "
        "Pedidos.Trabajo, Pedidos.Piezas, Pedidos.Color, Pedidos.Enviado, Pedidos.Entrega, "
        "Pedidos.Recibido, CAST(Pedidos.Importe AS VARCHAR(24)) AS Importes, "
        "CAST(Pedidos.Cargo AS VARCHAR(24)) AS Cargos, Pedidos.Nota FROM Pedidos LEFT JOIN "
        "Pacientes p ON p.Control = Pedidos.ControlPaciente AND Pedidos.ControlPaciente > 0 "
        "WHERE Pedidos.Laboratorio = ? ORDER BY Pedidos.Llegado, Pedidos.Entrega, Pedidos.Id");
    int n = 0, filas = 0;
    for (auto _ : st) {
        sqlite3_bind_int(q, 1, pacientes + 1 + n++ % Laboratorios);
        filas = Leer(q);
    }
    st.counters["filas"] = filas;
    sqlite3_finalize(q);
}

// The appointment dialog's line: one patient's orders not in by the day.
void AvisoDelTurno_Store(benchmark::State& st) {
    TDatosPedidos& d = Datos();
    int n = 0;
    for (auto _ : st)
        benchmark::DoNotOptimize(
            d.SinRecibirParaElDia(1 + (n++ * 7919) % pacientes, Hoy.addDays(3), Hoy));
}

void AvisoDelTurno_Crudo(benchmark::State& st) {
    TCrudo c(copia);
    sqlite3_stmt* q = c.Preparar(
        "SELECT o.Id, o.Laboratorio, o.ControlPaciente, o.Trabajo, o.Piezas, o.Color, o.Enviado, "
        "o.Entrega, o.Recibido, o.Importe, o.Nota, o.Cargo, COALESCE(p.Apellido || ', ' || "
        "p.Nombre, '') FROM Pedidos o LEFT JOIN Pacientes p ON p.Control = o.ControlPaciente AND "
        "o.ControlPaciente > 0 WHERE o.ControlPaciente = ? AND o.Llegado = 0 AND (o.Entrega >= ? "
        "OR o.Entrega < ?) ORDER BY o.Entrega, o.Id");
    const QByteArray dia = Iso(Hoy.addDays(3)), hoy = Iso(Hoy);
    int n = 0;
    for (auto _ : st) {
        sqlite3_bind_int(q, 1, 1 + (n++ * 7919) % pacientes);
        sqlite3_bind_text(q, 2, dia.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(q, 3, hoy.constData(), -1, SQLITE_TRANSIENT);
        benchmark::DoNotOptimize(Leer(q));
    }
    sqlite3_finalize(q);
}
} // namespace

BENCHMARK(Atrasados_Store)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(Atrasados_Crudo)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(PedidosDelLaboratorio_Store)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(PedidosDelLaboratorio_Crudo)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(AvisoDelTurno_Store)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(AvisoDelTurno_Crudo)->Unit(benchmark::kMicrosecond)->Iterations(2000);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    pacientes = PacientesDeLaCorrida();
    QTemporaryDir carpeta;
    std::fprintf(stderr, "Oficina de pedidos: %d pacientes...\n", pacientes);
    copia = ProgramaConOficina(carpeta.path(), Oficina());
    benchmark::RunSpecifiedBenchmarks();
    delete modulo;
    return 0;
}
