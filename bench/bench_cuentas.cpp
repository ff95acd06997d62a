// The accounts on a large office: opening the account of a patient with
// 5,000 entries (its newest page read with the running balance, the kept
// balance, the list painted), the balance line of the picker, and the
// debtors' list's data, each against the same reads through raw sqlite3.
// The office holds SARVENDOS_BENCH_PACIENTES patients (200,000 by default),
// a third of them with a charge and half of those with a payment, and one
// patient with 5,000 entries. By default every account with a charge owes,
// so the debtors' list grows with the office; with SARVENDOS_BENCH_DEUDORES
// set to N the office is one where most patients paid: N accounts owe
// (spread over the patients and their dates) and every other account is
// settled at 0, so the list is the same size at any size of the office.
#include "Alias.h"
#include "Carpetas.h"
#include "Conexion.h"
#include "DatosCuentas.h"
#include "Esquema.h"
#include "GeneradorOficina.h"
#include "GrillaDatos.h"
#include "Modulo.h"
#include "PanelCuentaCorriente.h"
#include "ReporteCuenta.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {
int pacientes = 200000;
int deudores = 0; // 0: every account with a charge owes
QString copia;
int Largo() {
    return pacientes / 2 + 1;
}
constexpr int EntradasDelLargo = 5000;

// Patients and their ledger, written straight through sqlite3 into a
// database whose schema the store made (its counting and notice triggers
// fire as for any writer).
QString Oficina() {
    const QString base = ArchivoEnCache(
        QStringLiteral("cuentas") + (deudores > 0 ? QStringLiteral("-d%1").arg(deudores) : QString()),
        pacientes);
    if (QFile::exists(base)) return base;
    const QString nueva = OficinaNueva(base);
    {
        TCrudo c(nueva);
        c.Exec("BEGIN");
        sqlite3_stmt* p =
            c.Preparar("INSERT INTO Pacientes (Control, Apellido, Nombre) VALUES (?, ?, ?)");
        sqlite3_stmt* e = c.Preparar(
            "INSERT INTO CuentasCorrientes (TipoDeCuenta, Cuenta, Fecha, Concepto, Debe, Haber) "
            "VALUES (1, ?, ?, ?, ?, ?)");
        sqlite3_stmt* s = c.Preparar("INSERT INTO SaldosDeCuentas (TipoDeCuenta, Cuenta, Saldo, "
                                     "UltimoCargo) VALUES (1, ?, ?, ?)");
        const auto fecha = [](int dias) {
            return QDate(2018, 1, 1).addDays(dias % 3000).toString(Qt::ISODate).toUtf8();
        };
        const auto asiento = [&](int cuenta, const QByteArray& f, const char* concepto, qint64 debe,
                                 qint64 haber) {
            sqlite3_bind_int(e, 1, cuenta);
            sqlite3_bind_text(e, 2, f.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(e, 3, concepto, -1, SQLITE_STATIC);
            sqlite3_bind_int64(e, 4, debe);
            sqlite3_bind_int64(e, 5, haber);
            sqlite3_step(e);
            sqlite3_reset(e);
        };
        // With few debtors, one account with a charge in `paso` owes (the
        // long one always does, its payments being smaller than its charges).
        const int conCargo = pacientes / 3;
        const int paso = deudores > 0 ? std::max(1, conCargo / deudores) : 1;
        int deben = 0, cuentas = 0;
        for (int i = 1; i <= pacientes; ++i) {
            const QByteArray apellido =
                QStringLiteral("Apellido%1").arg(i * 7919 % pacientes).toUtf8();
            sqlite3_bind_int(p, 1, i);
            sqlite3_bind_text(p, 2, apellido.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(p, 3, "Nombre", -1, SQLITE_STATIC);
            sqlite3_step(p);
            sqlite3_reset(p);
            qint64 saldo = 0;
            QByteArray ultimo;
            const int entradas =
                i == Largo() ? EntradasDelLargo : (i % 3 == 0 ? (i % 6 == 0 ? 2 : 1) : 0);
            for (int k = 0; k < entradas; ++k) {
                const bool pago = k % 2 == 1;
                const qint64 importe = pago ? 2500 + i % 1000 : 5000 + (i + k) % 10000;
                const QByteArray f = fecha(i + k);
                asiento(i, f, pago ? "Pago" : "Consulta", pago ? 0 : importe, pago ? importe : 0);
                saldo += pago ? -importe : importe;
                if (!pago && f > ultimo) ultimo = f;
            }
            if (entradas > 0 && i != Largo() && deudores > 0) {
                const bool debe = cuentas++ % paso == 0 && deben < deudores - 1;
                if (debe)
                    ++deben;
                else if (saldo > 0) {
                    // Paid in full: the payment settles the account.
                    asiento(i, fecha(i + entradas), "Pago", 0, saldo);
                    saldo = 0;
                }
            }
            if (entradas > 0) {
                sqlite3_bind_int(s, 1, i);
                sqlite3_bind_int64(s, 2, saldo);
                sqlite3_bind_text(s, 3, ultimo.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(s);
                sqlite3_reset(s);
            }
        }
        sqlite3_finalize(p);
        sqlite3_finalize(e);
        sqlite3_finalize(s);
        c.Exec("COMMIT");
        c.Exec("ANALYZE");
    }
    GuardarEnCache(nueva, base);
    return base;
}

struct TEstacion {
    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<QWidget> ventana;
    TPanelCuentaCorriente* panel = nullptr;
    int cuenta = 0;
    TEstacion() {
        TAlias a;
        a.archivo = copia;
        modulo = std::make_unique<TModulo>(a);
        ventana = std::make_unique<QWidget>();
        ventana->resize(680, 500);
        panel = new TPanelCuentaCorriente(
            *modulo, TTitular::Paciente, QStringLiteral("pCtaCtePacientes"),
            [this] {
                return TPanelCuentaCorriente::TCuenta{cuenta, QStringLiteral("Largo")};
            },
            nullptr, ventana.get());
        panel->setGeometry(0, 0, 680, 446);
        // Every entry of the long account in the range shown.
        panel->FechaDesde->setDate(QDate(2000, 1, 1));
        panel->FechaHasta->setDate(QDate(2100, 1, 1));
        ventana->show();
        QApplication::processEvents();
    }
};
TEstacion* estacion = nullptr;
TEstacion& Estacion() {
    if (!estacion) estacion = new TEstacion;
    return *estacion;
}

// The station's part: the account read and shown, and painted.
void AbrirCuenta_Store(benchmark::State& st) {
    TEstacion& e = Estacion();
    e.cuenta = Largo();
    for (auto _ : st) {
        // Shown again from the database each time, as a move to it does.
        e.panel->SeguirTitular();
        e.panel->GrillaCuenta->viewport()->repaint();
    }
    st.counters["filas"] = e.panel->GrillaCuenta->Modelo()->rowCount();
    st.counters["filas_por_pagina"] = TDatosCuentas::FilasPorPagina;
}

// The same reads the panel makes, through the same plans: the kept balance
// and the indexed sum of the entries after the range (the balance at its
// end), the newest page of the range read backwards through the
// owner-and-date index with the engine's sum of the rows after each, and
// the kept balance again for the large type.
void AbrirCuenta_Crudo(benchmark::State& st) {
    TCrudo c(copia);
    sqlite3_stmt* saldo =
        c.Preparar("SELECT Saldo FROM SaldosDeCuentas WHERE TipoDeCuenta = 1 AND Cuenta = ?");
    sqlite3_stmt* despues = c.Preparar(
        "SELECT CAST(COALESCE(SUM(Debe - Haber), 0) AS BIGINT) FROM CuentasCorrientes WHERE "
        "TipoDeCuenta = 1 AND Cuenta = ? AND Fecha > '2100-01-01'");
    sqlite3_stmt* q = c.Preparar(
        "SELECT Id, Fecha, Concepto, CAST(Debe AS VARCHAR(24)) AS Cargos, CAST(Haber AS "
        "VARCHAR(24)) AS Pagos, MovimientoDeCaja, Referencia, Usuario, CAST(SUM(Debe - Haber) "
        "OVER (ORDER BY Fecha DESC, Id DESC) - Debe + Haber AS VARCHAR(24)) AS Posterior FROM "
        "(SELECT Id, Fecha, Concepto, Debe, Haber, MovimientoDeCaja, Referencia, Usuario FROM "
        "CuentasCorrientes WHERE TipoDeCuenta = 1 AND Cuenta = ? AND Fecha >= '2000-01-01' AND "
        "Fecha <= '2100-01-01' ORDER BY Fecha DESC, Id DESC LIMIT ?) u ORDER BY Fecha, Id");
    int filas = 0;
    for (auto _ : st) {
        const int cuenta = Largo();
        for (sqlite3_stmt* s : {saldo, despues, saldo}) {
            sqlite3_bind_int(s, 1, cuenta);
            sqlite3_step(s);
            benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
            sqlite3_reset(s);
        }
        sqlite3_bind_int(q, 1, cuenta);
        sqlite3_bind_int(q, 2, TDatosCuentas::FilasPorPagina);
        filas = 0;
        while (sqlite3_step(q) == SQLITE_ROW) {
            for (int i = 0; i < 9; ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(q, i));
            ++filas;
        }
        sqlite3_reset(q);
    }
    st.counters["filas"] = filas;
    for (sqlite3_stmt* s : {saldo, despues, q})
        sqlite3_finalize(s);
}

// The picker's and the register's line: one kept balance.
void SaldoDelPaciente_Store(benchmark::State& st) {
    TDatosCuentas& d = Estacion().modulo->Parte<TDatosCuentas>();
    int n = 0;
    for (auto _ : st)
        benchmark::DoNotOptimize(d.Saldo(TTitular::Paciente, 1 + (n++ * 7) % pacientes));
}

void SaldoDelPaciente_Crudo(benchmark::State& st) {
    TCrudo c(copia);
    sqlite3_stmt* s =
        c.Preparar("SELECT Saldo FROM SaldosDeCuentas WHERE TipoDeCuenta = 1 AND Cuenta = ?");
    int n = 0;
    for (auto _ : st) {
        sqlite3_bind_int(s, 1, 1 + (n++ * 7) % pacientes);
        sqlite3_step(s);
        benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
}

// The debtors' list's data: every patient owing, newest debt first, with
// its name and the total.
void Deudores_Store(benchmark::State& st) {
    TDatosCuentas& d = Estacion().modulo->Parte<TDatosCuentas>();
    int cantidad = 0;
    for (auto _ : st)
        benchmark::DoNotOptimize(d.AbrirDeudores(&cantidad));
    st.counters["deudores"] = cantidad;
}

// The printed debtors' list made whole: the data read, and every page laid
// out as printing or the preview's last page needs them.
void ImprimirDeudores_Store(benchmark::State& st) {
    TEstacion& e = Estacion();
    int paginas = 0;
    for (auto _ : st) {
        e.panel->ImprimirDeudores();
        paginas = e.panel->ReporteDeudores()->Diagramar()->CantidadDePaginas();
    }
    st.counters["paginas"] = paginas;
}

void Deudores_Crudo(benchmark::State& st) {
    TCrudo c(copia);
    sqlite3_stmt* q = c.Preparar(
        "SELECT s.Id, p.Apellido || ', ' || p.Nombre AS Paciente, CAST(s.Saldo AS VARCHAR(24)), "
        "s.UltimoCargo FROM SaldosDeCuentas s JOIN Pacientes p ON p.Control = s.Cuenta WHERE "
        "s.TipoDeCuenta = 1 AND s.Saldo > 0 ORDER BY s.UltimoCargo DESC, s.Id DESC");
    int filas = 0;
    for (auto _ : st) {
        filas = 0;
        qint64 total = 0;
        while (sqlite3_step(q) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(q, 1));
            total +=
                QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(q, 2))).toLongLong();
            benchmark::DoNotOptimize(sqlite3_column_text(q, 3));
            ++filas;
        }
        benchmark::DoNotOptimize(total);
        sqlite3_reset(q);
    }
    st.counters["deudores"] = filas;
    sqlite3_finalize(q);
}
} // namespace

BENCHMARK(AbrirCuenta_Store)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(AbrirCuenta_Crudo)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(SaldoDelPaciente_Store)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(SaldoDelPaciente_Crudo)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(Deudores_Store)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Deudores_Crudo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ImprimirDeudores_Store)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    PantallaDelBanco();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    pacientes = PacientesDeLaCorrida();
    deudores = qEnvironmentVariableIntValue("SARVENDOS_BENCH_DEUDORES");
    QTemporaryDir carpeta;
    std::fprintf(stderr, "Oficina de cuentas: %d pacientes, %s deudores...\n", pacientes,
                 deudores > 0 ? qPrintable(QString::number(deudores)) : "un tercio");
    copia = ProgramaConOficina(carpeta.path(), Oficina());
    benchmark::RunSpecifiedBenchmarks();
    delete estacion;
    return 0;
}
