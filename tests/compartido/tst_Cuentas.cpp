// The accounts' ledger: balances kept to the cent, payments written with
// their cash movement or not at all, the chart's charges, two stations on
// one account, the debtors read from the index of the accounts that owe,
// and databases of the versions before.
#include "Alias.h"
#include "Conexion.h"
#include "DatosCuentas.h"
#include "ErrorDeDatos.h"
#include "Esquema.h"
#include "Literal.h"
#include "MensajesVistos.h"
#include "Modulo.h"
#include "OficinaDePrueba.h"
#include "PlanDeConsulta.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <map>
#include <memory>

namespace {
using TAsiento = TDatosCuentas::TAsiento;

TAsiento Cargo(const QDate& fecha, qint64 centavos, const QString& concepto = L("Consulta")) {
    TAsiento a;
    a.Fecha = fecha;
    a.Concepto = concepto;
    a.Cargo = TImporte::DeCentavos(centavos);
    return a;
}
TAsiento Pago(const QDate& fecha, qint64 centavos, const QString& concepto = L("Pago")) {
    TAsiento a;
    a.Fecha = fecha;
    a.Concepto = concepto;
    a.Pago = TImporte::DeCentavos(centavos);
    return a;
}

// Whether the database has an index of that name (folded to lower case
// by PostgreSQL).
QString HayIndice(TConexion& c, const QString& nombre) {
    return c.Base().driverName() == L("QSQLITE")
               ? L("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND lower(name) = "
                   "'%1'")
                     .arg(nombre.toLower())
               : L("SELECT count(*) FROM pg_indexes WHERE indexname = '%1'").arg(nombre.toLower());
}

// The accounts of the debtors' fixture: patients owing (two charged the
// same day), one settled and one in credit, a supplier owing, and many
// patients' accounts settled at 0 that the list must never read.
struct TDeudoresDePrueba {
    QVector<int> esperados{5, 2, 1}; // newest charge first, then the later row
    qint64 total = 70000 + 20050 + 700;
    int saldadas = 3000;
    void Cargar(TConexion& c, TDatosCuentas& cuentas) const {
        QList<QVariantList> pacientes;
        for (int i = 1; i <= 5; ++i)
            pacientes.append({i, L("Apellido%1").arg(i), L("X")});
        c.InsertarFilas(L("Pacientes"), {L("Control"), L("Apellido"), L("Nombre")}, pacientes);
        cuentas.Agregar(TTitular::Paciente, 1, Cargo(QDate(2025, 3, 1), 70000));
        cuentas.Agregar(TTitular::Paciente, 2, Cargo(QDate(2026, 5, 1), 20050));
        cuentas.Agregar(TTitular::Paciente, 3, Cargo(QDate(2026, 6, 1), 100));
        cuentas.Agregar(TTitular::Paciente, 3, Pago(QDate(2026, 6, 2), 100));
        cuentas.Agregar(TTitular::Paciente, 4, Pago(QDate(2026, 7, 1), 900));
        cuentas.Agregar(TTitular::Paciente, 5, Cargo(QDate(2026, 5, 1), 700));
        cuentas.Agregar(TTitular::Proveedor, 6, Cargo(QDate(2026, 8, 1), 300));
        QList<QVariantList> filas;
        for (int i = 0; i < saldadas; ++i)
            filas.append({1, 100 + i, qint64(0),
                          c.ValorParaSql(QDate(2026, 1, 1).addDays(i % 365), TTipoCampo::Fecha)});
        c.InsertarFilas(L("SaldosDeCuentas"),
                        {L("TipoDeCuenta"), L("Cuenta"), L("Saldo"), L("UltimoCargo")}, filas);
    }
    // The patients' list and the printed list's data: only those owing, in
    // order, with their total.
    void Comprobar(TDatosCuentas& cuentas) const {
        QVector<int> vistos;
        for (const auto& d : cuentas.Deudores(TTitular::Paciente))
            vistos << d.Cuenta;
        QCOMPARE(vistos, esperados);
        QCOMPARE(cuentas.Deudores(TTitular::Paciente, 2).size(), 2);
        int cantidad = 0;
        QCOMPARE(cuentas.AbrirDeudores(&cantidad).Centavos(), total);
        QCOMPARE(cantidad, int(esperados.size()));
        QCOMPARE(cuentas.qDeudores->FieldByName(L("Paciente"))->AsString(), L("Apellido5, X"));
    }
};

qint64 Contar(TConexion& c, const QString& sql, const QVariantList& v = {}) {
    QSqlQuery& q = c.Ejecutar(sql, v);
    const qint64 n = q.next() ? q.value(0).toLongLong() : -1;
    q.finish();
    return n;
}

// A closing of the day, as the cash book writes it.
void Cerrar(TConexion& c, const QDate& d) {
    c.Ejecutar(L("INSERT INTO CierresDeCaja (Fecha, SaldoInicial, SaldoFinal, Entradas, "
                 "CantidadDeEntradas, Salidas, CantidadDeSalidas) VALUES (?, 0, 0, 0, 0, 0, 0)"),
               {c.ValorParaSql(d, TTipoCampo::Fecha)})
        .finish();
}
} // namespace

class TPruebaCuentas : public QObject {
    Q_OBJECT
    std::unique_ptr<TOficinaDePrueba> oficina_;
    std::unique_ptr<TMensajesVistos> vistos_;
    std::unique_ptr<TModulo> modulo_;
    TDatosCuentas& cuentas() { return modulo_->Parte<TDatosCuentas>(); }
    TConexion& conexion() { return *modulo_->Conexion(); }

private Q_SLOTS:
    void init() {
        oficina_ = std::make_unique<TOficinaDePrueba>();
        vistos_ = std::make_unique<TMensajesVistos>();
        modulo_ = std::make_unique<TModulo>(oficina_->Alias());
    }
    void cleanup() {
        modulo_.reset();
        vistos_.reset();
        oficina_.reset();
    }

    // Random charges and payments over several accounts, some changed and
    // some deleted: every kept balance, the opening balances and the
    // debtors agree with sums made apart, to the cent.
    void SumasAlCentavo() {
        QRandomGenerator azar(20261217);
        struct TVisto {
            TTitular titular;
            int cuenta;
            QDate fecha;
            qint64 neto;
        };
        std::map<qint64, TVisto> vistos;
        const QDate base(2026, 1, 1);
        const TTitular titulares[] = {TTitular::Paciente, TTitular::Proveedor,
                                      TTitular::Laboratorio};
        // One outer transaction keeps 10,000 writes quick on a server; each
        // write is still the routine's own.
        conexion().EnTransaccion([&] {
            for (int i = 0; i < 10000; ++i) {
                const TTitular t = titulares[azar.bounded(3)];
                const int cuenta = 1 + azar.bounded(40);
                const QDate f = base.addDays(azar.bounded(365));
                // Amounts up to a hundred million pesos: beyond 32 bits of cents.
                const qint64 centavos = 1 + azar.bounded(Q_INT64_C(10000000000));
                const bool cargo = azar.bounded(3) != 0;
                const TAsiento a = cargo ? Cargo(f, centavos) : Pago(f, centavos);
                const qint64 id = cuentas().Agregar(t, cuenta, a);
                vistos[id] = {t, cuenta, f, cargo ? centavos : -centavos};
            }
        });
        int cambiados = 0, borrados = 0;
        for (auto it = vistos.begin(); it != vistos.end();) {
            const int suerte = azar.bounded(20);
            if (suerte == 0) {
                QCOMPARE(cuentas().Eliminar(it->first), QDate());
                it = vistos.erase(it);
                ++borrados;
                continue;
            }
            if (suerte == 1) {
                const QDate f = base.addDays(azar.bounded(365));
                const qint64 centavos = 1 + azar.bounded(100000);
                QCOMPARE(cuentas().Modificar(it->first, Pago(f, centavos)), QDate());
                it->second.fecha = f;
                it->second.neto = -centavos;
                ++cambiados;
            }
            ++it;
        }
        QVERIFY(cambiados > 100 && borrados > 100);
        std::map<std::pair<int, int>, qint64> saldos, antes;
        const QDate corte = base.addDays(180);
        for (const auto& [id, v] : vistos) {
            saldos[{int(v.titular), v.cuenta}] += v.neto;
            if (v.fecha < corte) antes[{int(v.titular), v.cuenta}] += v.neto;
        }
        QCOMPARE(int(saldos.size()), 120);
        for (const auto& [clave, saldo] : saldos) {
            const TTitular t = static_cast<TTitular>(clave.first);
            QCOMPARE(cuentas().Saldo(t, clave.second).Centavos(), saldo);
            QCOMPARE(cuentas().SaldoAntesDe(t, clave.second, corte).Centavos(), antes[clave]);
        }
        // The debtors are exactly the accounts owed, newest charge first.
        const auto deudores = cuentas().Deudores(TTitular::Proveedor);
        int owed = 0;
        for (const auto& [clave, saldo] : saldos)
            if (clave.first == int(TTitular::Proveedor) && saldo > 0) ++owed;
        QCOMPARE(int(deudores.size()), owed);
        for (int i = 1; i < deudores.size(); ++i)
            QVERIFY(deudores[i - 1].UltimoCargo >= deudores[i].UltimoCargo);
        for (const auto& d : deudores)
            QCOMPARE(d.Saldo.Centavos(), (saldos[{int(TTitular::Proveedor), d.Cuenta}]));
        // The ledger shown adds up to the kept balance, line by line.
        cuentas().MostrarCuenta(TTitular::Paciente, 7, base, base.addDays(400));
        TQuery* q = cuentas().Consulta(TTitular::Paciente);
        QVERIFY(q->RecordCount() > 0);
        QCOMPARE(q->FieldByName(L("Saldo"))->AsString(),
                 cuentas().Saldo(TTitular::Paciente, 7).Texto());
    }

    // A ledger of 100,000 entries: showing a balance is one read of the
    // kept row, adding an entry reads no sum of the ledger, and the balance
    // of an account written among the others is still its exact sum. The
    // other accounts' 99,000 entries are put in at once; the account looked
    // at is written entry by entry.
    void SaldoSinLeerElLibro() {
        TConexion& c = conexion();
        QList<QVariantList> filas;
        for (int i = 0; i < 99000; ++i)
            filas.append({1, 1000 + i % 990, c.ValorParaSql(QDate(2026, 3, 1), TTipoCampo::Fecha),
                          L("Consulta"), qint64(100 + i), qint64(0)});
        c.EnTransaccion([&] {
            for (int desde = 0; desde < filas.size(); desde += 1000)
                c.InsertarFilas(L("CuentasCorrientes"),
                                {L("TipoDeCuenta"), L("Cuenta"), L("Fecha"), L("Concepto"),
                                 L("Debe"), L("Haber")},
                                filas.mid(desde, 1000));
        });
        qint64 esperado = 0;
        c.EnTransaccion([&] {
            for (int i = 0; i < 1000; ++i) {
                const qint64 centavos = 100 + i * 7;
                cuentas().Agregar(TTitular::Paciente, 500,
                                  i % 4 ? Cargo(QDate(2026, 3, 1), centavos)
                                        : Pago(QDate(2026, 3, 2), centavos));
                esperado += i % 4 ? centavos : -centavos;
            }
        });
        QCOMPARE(Esquema::Filas(c, L("CuentasCorrientes")), 100000);
        QStringList sentencias;
        c.AlEjecutar = [&](const QString& sql, const QVariantList&) { sentencias << sql; };
        QCOMPARE(cuentas().Saldo(TTitular::Paciente, 500).Centavos(), esperado);
        QCOMPARE(sentencias.size(), 1);
        QVERIFY(sentencias[0].contains(L("FROM SaldosDeCuentas")));
        sentencias.clear();
        cuentas().Agregar(TTitular::Paciente, 500, Cargo(QDate(2026, 3, 3), 1));
        QVERIFY(!sentencias.isEmpty());
        for (const QString& s : sentencias)
            QVERIFY2(!s.contains(L("SUM("), Qt::CaseInsensitive), qPrintable(s));
        c.AlEjecutar = nullptr;
        QCOMPARE(cuentas().Saldo(TTitular::Paciente, 500).Centavos(), esperado + 1);
        // The opening balance of a statement sums this account's rows only.
        QCOMPARE(cuentas().SaldoAntesDe(TTitular::Paciente, 500, QDate(2026, 3, 3)).Centavos(),
                 esperado);
    }

    // A long account shown a page at a time: each page holds the newest
    // entries of the range in date order, and every row's running balance
    // is the account's exact sum up to it (entries before and after the
    // range, and several on one day, included), found without the older
    // entries; another page keeps the current entry, and the last one ends
    // at the start of the range. The whole range (a statement) gives the
    // same balances.
    void LibroPorPaginas() {
        const int pagina = TDatosCuentas::FilasPorPagina;
        const QDate desde(2025, 1, 1), hasta(2025, 12, 31);
        QRandomGenerator azar(4242);
        struct TEntrada {
            qint64 id;
            QDate fecha;
            qint64 neto;
        };
        std::vector<TEntrada> entradas;
        const auto agregar = [&](const QDate& f) {
            const qint64 centavos = 1 + azar.bounded(500000);
            const bool pago = azar.bounded(3) == 0;
            const qint64 id = cuentas().Agregar(TTitular::Paciente, 9,
                                                pago ? Pago(f, centavos) : Cargo(f, centavos));
            entradas.push_back({id, f, pago ? -centavos : centavos});
            // Another account's entry between each: never in this ledger.
            cuentas().Agregar(TTitular::Paciente, 10, Cargo(f, 77));
        };
        const int enRango = 2 * pagina + 37;
        conexion().EnTransaccion([&] {
            for (int i = 0; i < 30; ++i)
                agregar(desde.addDays(-1 - azar.bounded(400)));
            for (int i = 0; i < enRango; ++i)
                agregar(desde.addDays(azar.bounded(desde.daysTo(hasta) + 1)));
            for (int i = 0; i < 25; ++i)
                agregar(hasta.addDays(1 + azar.bounded(60)));
        });
        // The balance after each entry, summed apart in (date, number) order.
        std::sort(entradas.begin(), entradas.end(), [](const TEntrada& a, const TEntrada& b) {
            return std::pair(a.fecha, a.id) < std::pair(b.fecha, b.id);
        });
        std::map<qint64, qint64> saldo;
        std::vector<qint64> idsDelRango;
        qint64 suma = 0;
        for (const TEntrada& e : entradas) {
            suma += e.neto;
            saldo[e.id] = suma;
            if (e.fecha >= desde && e.fecha <= hasta) idsDelRango.push_back(e.id);
        }
        QCOMPARE(int(idsDelRango.size()), enRango);
        TQuery* q = cuentas().Consulta(TTitular::Paciente);
        // The rows shown are the newest `filas` of the range, each balance exact.
        const auto comprobar = [&](int filas) {
            QCOMPARE(q->RecordCount(), filas);
            const qint64 id0 = q->GetBookmark().Id;
            q->First();
            for (int i = 0; i < filas; ++i, q->Next()) {
                const qint64 id = q->GetBookmark().Id;
                QCOMPARE(id, idsDelRango[enRango - filas + i]);
                QCOMPARE(q->FieldByName(L("Saldo"))->AsString(),
                         TImporte::DeCentavos(saldo[id]).Texto());
            }
            q->GotoBookmark({id0});
        };
        cuentas().MostrarCuenta(TTitular::Paciente, 9, desde, hasta, pagina);
        comprobar(pagina);
        // The newest entry is the current one, with the balance at the end of the range.
        QCOMPARE(q->GetBookmark().Id, idsDelRango.back());
        QVERIFY(cuentas().HayMas(TTitular::Paciente));
        const qint64 elegido = idsDelRango[enRango - pagina + 3];
        q->GotoBookmark({elegido});
        QVERIFY(cuentas().MostrarMas(TTitular::Paciente));
        comprobar(2 * pagina);
        QCOMPARE(q->GetBookmark().Id, elegido);
        QVERIFY(cuentas().MostrarMas(TTitular::Paciente));
        comprobar(enRango);
        QVERIFY(!cuentas().HayMas(TTitular::Paciente));
        QVERIFY(!cuentas().MostrarMas(TTitular::Paciente));
        // The whole range at once, as a statement reads it.
        cuentas().MostrarCuenta(TTitular::Paciente, 9, desde, hasta);
        comprobar(enRango);
        QVERIFY(!cuentas().HayMas(TTitular::Paciente));
        // A range holding fewer entries than a page: all of them, no more to read.
        cuentas().MostrarCuenta(TTitular::Paciente, 9, hasta.addDays(1), hasta.addDays(100),
                                pagina);
        QCOMPARE(q->RecordCount(), 25);
        QCOMPARE(q->FieldByName(L("Saldo"))->AsString(),
                 cuentas().Saldo(TTitular::Paciente, 9).Texto());
        QVERIFY(!cuentas().HayMas(TTitular::Paciente));
    }

    // Wrong entries are refused with a Spanish reason and write nothing.
    void AsientosRechazados_data() {
        QTest::addColumn<qint64>("cargo");
        QTest::addColumn<qint64>("pago");
        QTest::addColumn<QString>("concepto");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("sin importe") << qint64(0) << qint64(0) << L("X") << L("cargo o un pago");
        QTest::newRow("los dos") << qint64(5) << qint64(5) << L("X") << L("cargo o un pago");
        QTest::newRow("negativo") << qint64(-5) << qint64(0) << L("X") << L("cargo o un pago");
        QTest::newRow("sin concepto") << qint64(5) << qint64(0) << L("  ") << L("concepto");
    }
    void AsientosRechazados() {
        QFETCH(qint64, cargo);
        QFETCH(qint64, pago);
        QFETCH(QString, concepto);
        QFETCH(QString, motivo);
        TAsiento a;
        a.Fecha = QDate(2026, 5, 5);
        a.Concepto = concepto;
        a.Cargo = TImporte::DeCentavos(cargo);
        a.Pago = TImporte::DeCentavos(pago);
        try {
            cuentas().Agregar(TTitular::Paciente, 1, a);
            QFAIL("accepted");
        } catch (const EErrorDeDatos& e) {
            QVERIFY2(e.Mensaje().contains(motivo), qPrintable(e.Mensaje()));
        }
        QCOMPARE(Esquema::Filas(conexion(), L("CuentasCorrientes")), 0);
    }

    // A payment "en caja": both rows or neither, under the closed-day rule,
    // for writing, changing and deleting.
    void PagoEnCaja() {
        TConexion& c = conexion();
        const QDate cerrado(2026, 6, 10), abierto(2026, 6, 11);
        Cerrar(c, cerrado);
        const auto movimientos = [&] {
            return Contar(c, L("SELECT count(*) FROM MovimientosDeCaja"));
        };
        const auto numeroAntes = Contar(c, L("SELECT Control FROM Control"));
        TAsiento a = Pago(cerrado, 12345);
        // Refused on the closed day: neither row, no number drawn.
        QCOMPARE(
            cuentas().AgregarEnCaja(TTitular::Paciente, 3, a, {L("Perez, Ana"), L("Honorarios")}),
            cerrado);
        QCOMPARE(Esquema::Filas(c, L("CuentasCorrientes")), 0);
        QCOMPARE(movimientos(), 0);
        QCOMPARE(Contar(c, L("SELECT Control FROM Control")), numeroAntes);
        QCOMPARE(cuentas().Saldo(TTitular::Paciente, 3), TImporte());
        // On an open day: the entry names its movement; a patient's is income.
        a.Fecha = abierto;
        qint64 id = 0;
        QCOMPARE(cuentas().AgregarEnCaja(TTitular::Paciente, 3, a,
                                         {L("Perez, Ana"), L("Honorarios")}, &id),
                 QDate());
        const auto m = cuentas().Movimiento(id);
        QVERIFY(m && m->MovimientoDeCaja > 0);
        QSqlQuery& q = c.Ejecutar(L("SELECT Paciente, Detalle, Importe FROM MovimientosDeCaja "
                                    "WHERE Control = ?"),
                                  {m->MovimientoDeCaja});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), L("Perez, Ana"));
        QCOMPARE(q.value(1).toString(), L("Honorarios"));
        QCOMPARE(TImporte::DeDouble(q.value(2).toDouble()).Centavos(), 12345);
        q.finish();
        QCOMPARE(cuentas().Saldo(TTitular::Paciente, 3).Centavos(), -12345);
        // A supplier's payment is an expense.
        qint64 idProveedor = 0;
        QCOMPARE(cuentas().AgregarEnCaja(TTitular::Proveedor, 2, Pago(abierto, 500),
                                         {L("Dental Sur"), L("Insumos")}, &idProveedor),
                 QDate());
        const int movProveedor = cuentas().Movimiento(idProveedor)->MovimientoDeCaja;
        QCOMPARE(Contar(c,
                        L("SELECT CAST(Importe * 100 AS INTEGER) FROM MovimientosDeCaja WHERE "
                          "Control = ?"),
                        {movProveedor}),
                 -500);
        // Changed: the movement follows; moved onto the closed day: refused.
        QCOMPARE(cuentas().Modificar(id, Pago(abierto.addDays(1), 20000)), QDate());
        QCOMPARE(Contar(c,
                        L("SELECT CAST(Importe * 100 AS INTEGER) FROM MovimientosDeCaja WHERE "
                          "Control = ?"),
                        {m->MovimientoDeCaja}),
                 20000);
        QCOMPARE(cuentas().Modificar(id, Pago(cerrado, 1)), cerrado);
        QCOMPARE(cuentas().Movimiento(id)->Pago.Centavos(), 20000);
        QCOMPARE(cuentas().Saldo(TTitular::Paciente, 3).Centavos(), -20000);
        // Deleting takes the movement along; on a closed day neither goes.
        QCOMPARE(cuentas().Eliminar(idProveedor), QDate());
        QCOMPARE(Contar(c, L("SELECT count(*) FROM MovimientosDeCaja WHERE Control = ?"),
                        {movProveedor}),
                 0);
        Cerrar(c, abierto.addDays(1));
        QCOMPARE(cuentas().Eliminar(id), abierto.addDays(1));
        QVERIFY(cuentas().Movimiento(id).has_value());
        QCOMPARE(movimientos(), 1);
        QCOMPARE(cuentas().Saldo(TTitular::Paciente, 3).Centavos(), -20000);
        // A charge is never written to the cash book.
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos,
                                 cuentas().AgregarEnCaja(TTitular::Paciente, 3,
                                                         Cargo(abierto.addDays(5), 100),
                                                         {L("X"), L("Honorarios")}));
    }

    // The chart's treatments: charged once, taken back only while nothing
    // refers to the charge.
    void Tratamientos() {
        TConexion& c = conexion();
        const QDate d(2026, 7, 1);
        const qint64 id = cuentas().CargarTratamiento(
            9, L("Conducto 36"), TImporte::DeCentavos(800000), L("odontograma:41"), d);
        QVERIFY(id > 0);
        QCOMPARE(cuentas().Saldo(TTitular::Paciente, 9).Centavos(), 800000);
        try {
            cuentas().CargarTratamiento(9, L("Conducto 36"), TImporte::DeCentavos(800000),
                                        L("odontograma:41"), d);
            QFAIL("charged twice");
        } catch (const EErrorDeDatos& e) {
            QCOMPARE(e.Mensaje(), L("El tratamiento ya fue cargado en la cuenta corriente"));
        }
        QCOMPARE(cuentas().Saldo(TTitular::Paciente, 9).Centavos(), 800000);
        // A payment that settles it keeps it.
        TAsiento pago = Pago(d.addDays(2), 300000);
        pago.Imputacion = id;
        const qint64 idPago = cuentas().Agregar(TTitular::Paciente, 9, pago);
        QString motivo;
        QVERIFY(!cuentas().QuitarTratamiento(L("odontograma:41"), &motivo));
        QVERIFY2(motivo.contains(L("pagos imputados")), qPrintable(motivo));
        QVERIFY(cuentas().Movimiento(id).has_value());
        QCOMPARE(cuentas().Saldo(TTitular::Paciente, 9).Centavos(), 500000);
        // Deleting the charge by hand is refused for the same reason.
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, cuentas().Eliminar(id));
        // A station editing the charge keeps it too.
        {
            TModulo otra(oficina_->Alias());
            otra.Parte<TDatosCuentas>().Tomar(id);
            QVERIFY(cuentas().Eliminar(idPago).isNull());
            QVERIFY(!cuentas().QuitarTratamiento(L("odontograma:41"), &motivo));
            QVERIFY2(motivo.contains(L("usado por otro usuario")), qPrintable(motivo));
            otra.Parte<TDatosCuentas>().Soltar(id);
        }
        QVERIFY(cuentas().QuitarTratamiento(L("odontograma:41"), &motivo));
        QVERIFY(motivo.isEmpty());
        QVERIFY(!cuentas().Movimiento(id).has_value());
        QCOMPARE(cuentas().Saldo(TTitular::Paciente, 9), TImporte());
        QCOMPARE(Contar(c, L("SELECT count(*) FROM SaldosDeCuentas WHERE Cuenta = 9 AND "
                             "UltimoCargo IS NULL")),
                 1);
        // Taken back once more (nothing left): nothing to do, no error.
        QVERIFY(cuentas().QuitarTratamiento(L("odontograma:41")));
        // A payment settles only a charge of its own account.
        const qint64 otro = cuentas().CargarTratamiento(10, L("Corona"), TImporte::DeCentavos(5),
                                                        L("odontograma:42"), d);
        TAsiento ajeno = Pago(d, 5);
        ajeno.Imputacion = otro;
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, cuentas().Agregar(TTitular::Paciente, 11, ajeno));
    }

    // Another station holding an entry: changing or deleting it here is
    // refused with the store's in-use error and changes nothing.
    void EntradaEnUso() {
        const qint64 id =
            cuentas().Agregar(TTitular::Laboratorio, 4, Cargo(QDate(2026, 2, 2), 900));
        TModulo otra(oficina_->Alias());
        otra.Parte<TDatosCuentas>().Tomar(id);
        try {
            cuentas().Modificar(id, Cargo(QDate(2026, 2, 2), 1));
            QFAIL("changed while in use");
        } catch (const EErrorDeDatos& e) {
            QVERIFY2(e.Mensaje().contains(L("siendo usado por otro usuario")),
                     qPrintable(e.Mensaje()));
        }
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, cuentas().Eliminar(id));
        QCOMPARE(cuentas().Saldo(TTitular::Laboratorio, 4).Centavos(), 900);
        otra.Parte<TDatosCuentas>().Soltar(id);
        QCOMPARE(cuentas().Modificar(id, Cargo(QDate(2026, 2, 2), 1)), QDate());
        QCOMPARE(otra.Parte<TDatosCuentas>().Saldo(TTitular::Laboratorio, 4).Centavos(), 1);
    }

    // Two stations adding to one new account at the same time, each on its
    // own thread and connection: nothing lost, the balance the sum.
    void DosEstacionesALaVez() {
        const TAlias alias = oficina_->Alias();
        constexpr int porEstacion = 150;
        std::atomic<int> fallas{0};
        const auto estacion = [&](qint64 centavos) {
            try {
                TModulo m(alias);
                for (int i = 0; i < porEstacion; ++i)
                    m.Parte<TDatosCuentas>().Agregar(TTitular::Paciente, 77,
                                                     Cargo(QDate(2026, 8, 1), centavos));
            } catch (...) {
                ++fallas;
            }
        };
        std::unique_ptr<QThread> a(QThread::create(estacion, 1)), b(QThread::create(estacion, 100));
        a->start();
        b->start();
        QVERIFY(a->wait(120000) && b->wait(120000));
        QCOMPARE(fallas.load(), 0);
        QCOMPARE(Esquema::Filas(conexion(), L("CuentasCorrientes")), 2 * porEstacion);
        QCOMPARE(cuentas().Saldo(TTitular::Paciente, 77).Centavos(), porEstacion * 101);
        QCOMPARE(Contar(conexion(), L("SELECT count(*) FROM SaldosDeCuentas")), 1);
    }

    // Deleting an owner's account takes every entry and its balance, and
    // nothing of other accounts.
    void EliminarCuenta() {
        cuentas().Agregar(TTitular::Paciente, 5, Cargo(QDate(2026, 1, 1), 10));
        cuentas().Agregar(TTitular::Paciente, 5, Pago(QDate(2026, 1, 2), 3));
        cuentas().Agregar(TTitular::Proveedor, 5, Cargo(QDate(2026, 1, 1), 7));
        cuentas().EliminarCuenta(TTitular::Paciente, 5);
        QCOMPARE(Esquema::Filas(conexion(), L("CuentasCorrientes")), 1);
        QCOMPARE(cuentas().Saldo(TTitular::Paciente, 5), TImporte());
        QCOMPARE(cuentas().Saldo(TTitular::Proveedor, 5).Centavos(), 7);
    }

    // The debtors' lists read the index of the accounts that owe, already
    // in their order: no settled account walked, no sort, whatever the
    // number of settled accounts.
    void DeudoresPorSuIndice() {
        TConexion& c = conexion();
        const TDeudoresDePrueba fijo;
        fijo.Cargar(c, cuentas());
        QStringList sentencias;
        QList<QVariantList> valores;
        c.AlEjecutar = [&](const QString& sql, const QVariantList& v) {
            if (!sql.contains(L("FROM SaldosDeCuentas"))) return;
            sentencias << sql;
            valores << v;
        };
        fijo.Comprobar(cuentas());
        c.AlEjecutar = nullptr;
        QCOMPARE(sentencias.size(), 3); // the kind's list, its first rows, the printed list
        for (int i = 0; i < sentencias.size(); ++i) {
            // PostgreSQL asked with sorts discouraged: whether the index
            // can give the rows in order (a sort then remains only when no
            // index can).
            const QStringList plan = PlanDeConsulta(c, sentencias[i], valores[i], true);
            const QString texto = sentencias[i] + L("\n") + plan.join(L("\n"));
            const QString tabla =
                sentencias[i].contains(L("SaldosDeCuentas s")) ? L("s") : L("SaldosDeCuentas");
            QVERIFY2(PlanPorIndice(plan, tabla), qPrintable(texto));
            QVERIFY2(texto.contains(L("saldosdecuentas_p0"), Qt::CaseInsensitive),
                     qPrintable(texto));
            // SQLite's "USE TEMP B-TREE FOR ORDER BY", PostgreSQL's Sort node.
            for (const QString& l : plan)
                QVERIFY2(!l.contains(L("TEMP B-TREE")) && !l.trimmed().startsWith(L("Sort")) &&
                             !l.contains(L("->  Sort")) && !l.contains(L("Incremental Sort")),
                         qPrintable(texto));
        }
    }

    // A database of the version before: its rows kept, the ledger made
    // and usable, with its counts and the other stations' notices.
    void MigracionDesdeLaVersionAnterior() {
        TConexion& c = conexion();
        c.InsertarFilas(L("Pacientes"), {L("Control"), L("Apellido")},
                        {{1, L("Uno")}, {2, L("Dos")}});
        Cerrar(c, QDate(2026, 1, 1));
        c.Ejecutar(L("DROP TABLE CuentasCorrientes"));
        c.Ejecutar(L("DROP TABLE SaldosDeCuentas"));
        c.Ejecutar(L("DELETE FROM Cantidades WHERE Tabla IN ('CuentasCorrientes', "
                     "'SaldosDeCuentas')"))
            .finish();
        c.Ejecutar(L("UPDATE Esquema SET Version = ?"), {Esquema::Version - 1}).finish();
        modulo_.reset();
        modulo_ = std::make_unique<TModulo>(oficina_->Alias());
        TConexion& n = conexion();
        QCOMPARE(Contar(n, L("SELECT Version FROM Esquema")), qint64(Esquema::Version));
        QCOMPARE(Esquema::Filas(n, L("Pacientes")), 2);
        QCOMPARE(Contar(n, L("SELECT count(*) FROM CierresDeCaja")), 1);
        cuentas().Agregar(TTitular::Paciente, 1, Cargo(QDate(2026, 1, 5), 250));
        QCOMPARE(Esquema::Filas(n, L("CuentasCorrientes")), 1);
        QCOMPARE(Esquema::Filas(n, L("SaldosDeCuentas")), 1);
        QCOMPARE(cuentas().Saldo(TTitular::Paciente, 1).Centavos(), 250);
    }

    // A ledger of the version before the index of cash movements: its
    // entries kept, the index made, and a movement's entry found by it.
    void MigracionDelIndiceDeCaja() {
        TConexion& c = conexion();
        qint64 id = 0;
        QCOMPARE(cuentas().AgregarEnCaja(TTitular::Paciente, 2, Pago(QDate(2026, 2, 2), 900),
                                         {L("Paz, Eva"), L("Honorarios")}, &id),
                 QDate());
        cuentas().Agregar(TTitular::Paciente, 2, Cargo(QDate(2026, 2, 1), 5000));
        const bool sqlite = c.Base().driverName() == L("QSQLITE");
        const QString hayIndice =
            sqlite ? L("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                       "lower(name) = 'cuentascorrientes_i2'")
                   : L("SELECT count(*) FROM pg_indexes WHERE indexname = 'cuentascorrientes_i2'");
        QCOMPARE(Contar(c, hayIndice), 1);
        c.Ejecutar(L("DROP INDEX CuentasCorrientes_i2"));
        c.Ejecutar(L("UPDATE Esquema SET Version = ?"), {Esquema::Version - 1}).finish();
        modulo_.reset();
        modulo_ = std::make_unique<TModulo>(oficina_->Alias());
        TConexion& n = conexion();
        QCOMPARE(Contar(n, L("SELECT Version FROM Esquema")), qint64(Esquema::Version));
        QCOMPARE(Contar(n, hayIndice), 1);
        QCOMPARE(Esquema::Filas(n, L("CuentasCorrientes")), 2);
        QCOMPARE(cuentas().Saldo(TTitular::Paciente, 2).Centavos(), 4100);
        const int movimiento = cuentas().Movimiento(id)->MovimientoDeCaja;
        const auto asiento = cuentas().AsientoDeCaja(movimiento);
        QVERIFY(asiento.has_value());
        QCOMPARE(asiento->Id, id);
        QVERIFY(!cuentas().AsientoDeCaja(movimiento + 1000).has_value());
    }

    // Balances of the version before the index of the accounts that owe:
    // every row kept, the index made, and the lists right.
    void MigracionDelIndiceDeDeudores() {
        TConexion& c = conexion();
        const TDeudoresDePrueba fijo;
        fijo.Cargar(c, cuentas());
        const qint64 saldos = Esquema::Filas(c, L("SaldosDeCuentas"));
        const qint64 asientos = Esquema::Filas(c, L("CuentasCorrientes"));
        QCOMPARE(saldos, qint64(6 + fijo.saldadas));
        QCOMPARE(Contar(c, HayIndice(c, L("SaldosDeCuentas_p0"))), 1);
        c.Ejecutar(L("DROP INDEX SaldosDeCuentas_p0"));
        c.Ejecutar(L("UPDATE Esquema SET Version = ?"), {Esquema::Version - 1}).finish();
        modulo_.reset();
        modulo_ = std::make_unique<TModulo>(oficina_->Alias());
        TConexion& n = conexion();
        QCOMPARE(Contar(n, L("SELECT Version FROM Esquema")), qint64(Esquema::Version));
        QCOMPARE(Contar(n, HayIndice(n, L("SaldosDeCuentas_p0"))), 1);
        QCOMPARE(Esquema::Filas(n, L("SaldosDeCuentas")), saldos);
        QCOMPARE(Contar(n, L("SELECT count(*) FROM SaldosDeCuentas")), saldos);
        QCOMPARE(Esquema::Filas(n, L("CuentasCorrientes")), asientos);
        QCOMPARE(Contar(n, L("SELECT count(*) FROM SaldosDeCuentas WHERE Saldo = 0")),
                 qint64(fijo.saldadas + 1));
        QCOMPARE(cuentas().Saldo(TTitular::Proveedor, 6).Centavos(), 300);
        QCOMPARE(cuentas().Saldo(TTitular::Paciente, 4).Centavos(), -900);
        fijo.Comprobar(cuentas());
    }
};

QTEST_MAIN(TPruebaCuentas)
#include "tst_Cuentas.moc"
