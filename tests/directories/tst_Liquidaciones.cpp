// The settlements with insurers and card issuers: totals to the cent, the
// month's lines taken once from the charts and the cash book through their
// indexes, the payment written with its account entry and cash movement or
// not at all, two stations, and a database of the version before.
#include "Conexion.h"
#include "DatosCuentas.h"
#include "DatosLiquidaciones.h"
#include "ErrorDeDatos.h"
#include "Esquema.h"
#include "Literal.h"
#include "MensajesVistos.h"
#include "Modulo.h"
#include "OficinaDePrueba.h"
#include "PlanDeConsulta.h"

#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>

namespace {
using TLinea = TDatosLiquidaciones::TLinea;
const QDate Marzo(2026, 3, 1);

// Builds an unsaved line whose amount is given in cents through TImporte::DeCentavos and whose
// concept is always "Consulta". The defaults give a presented line under a fixed name with no
// reason, so callers only spell out what a case changes.
TLinea Linea(const QDate& fecha, qint64 centavos, const QString& nombre = L("Pérez, Ana"),
             TEstadoDeLinea estado = TEstadoDeLinea::Presentada, const QString& motivo = {}) {
    TLinea l;
    l.Fecha = fecha;
    l.Nombre = nombre;
    l.Concepto = L("Consulta");
    l.Importe = TImporte::DeCentavos(centavos);
    l.Estado = estado;
    l.Motivo = motivo;
    return l;
}

// Returns the first column of the first row as an integer, or -1 when the statement yields no row.
// Finishing the query afterwards releases the statement before the connection runs the next one.
qint64 Contar(TConexion& c, const QString& sql, const QVariantList& v = {}) {
    QSqlQuery& q = c.Ejecutar(sql, v);
    const qint64 n = q.next() ? q.value(0).toLongLong() : -1;
    q.finish();
    return n;
}

// Turns a date into the connection's own SQL form for date fields, so inserted rows and query
// parameters match the form the store reads.
QVariant F(TConexion& c, const QDate& d) {
    return c.ValorParaSql(d, TTipoCampo::Fecha);
}

// Inserts a cash closing for day d with every balance and count at zero. The tests use it only to
// make that day closed, so that a payment or its undoing dated on it is refused.
void Cerrar(TConexion& c, const QDate& d) {
    c.Ejecutar(L("INSERT INTO CierresDeCaja (Fecha, SaldoInicial, SaldoFinal, Entradas, "
                 "CantidadDeEntradas, Salidas, CantidadDeSalidas) VALUES (?, 0, 0, 0, 0, 0, 0)"),
               {F(c, d)})
        .finish();
}

// A chart entry: a treatment (done on `realizado`, or planned when null) or
// a finding.
void Entrada(TConexion& c, int paciente, int pieza, int lado, int estado, bool tratamiento,
             const QDate& realizado, qint64 centavos, const QString& nota = {}) {
    // Fecha is always 2 January 2026, 09:00 UTC, so only Realizado places an entry in a month.
    // Hecho is 1 and Realizado is set only when `realizado` is valid; otherwise Realizado gets a
    // typed null date. A finding is written with Tratamiento 0.
    c.Ejecutar(
         L("INSERT INTO EntradasDeOdontograma (Control, Fecha, Pieza, Lado, Estado, "
           "Profesional, Nota, Tratamiento, Hecho, Realizado, Importe, Origen) VALUES (?, ?, "
           "?, ?, ?, 'Dra. X', ?, ?, ?, ?, ?, 0)"),
         {paciente,
          c.ValorParaSql(QDateTime(QDate(2026, 1, 2), QTime(9, 0), Qt::UTC), TTipoCampo::FechaHora),
          pieza, lado, estado, nota, tratamiento ? 1 : 0, realizado.isValid() ? 1 : 0,
          realizado.isValid() ? F(c, realizado) : QVariant(QMetaType(QMetaType::QDate)), centavos})
        .finish();
}

// Writes the cash-book row with an explicit Control number, so the tests can name movements by
// that number (ImportarCobros(20, Marzo, {1, 2})). The amount is a double in whole currency units,
// not in cents.
void Movimiento(TConexion& c, int control, const QDate& d, const QString& detalle, double importe,
                const QString& nombre = L("Gómez, Luis")) {
    c.Ejecutar(L("INSERT INTO MovimientosDeCaja (Control, Fecha, Paciente, Detalle, Importe) "
                 "VALUES (?, ?, ?, ?, ?)"),
               {control, F(c, d), nombre, detalle, importe})
        .finish();
}
} // namespace

// init and cleanup rebuild the whole fixture around every test slot, so no test sees rows written
// by another.
class TPruebaLiquidaciones : public QObject {
    Q_OBJECT
    std::unique_ptr<TOficinaDePrueba> oficina_;
    std::unique_ptr<TMensajesVistos> vistos_;
    std::unique_ptr<TModulo> modulo_;
    // These helpers reach the module's parts by type. The module exists only between init and
    // cleanup, so they may be called only inside a test.
    TDatosLiquidaciones& datos() { return modulo_->Parte<TDatosLiquidaciones>(); }
    TDatosCuentas& cuentas() { return modulo_->Parte<TDatosCuentas>(); }
    TConexion& conexion() { return *modulo_->Conexion(); }

private Q_SLOTS:
    // The office is built first because the module is opened on the office's alias.
    void init() {
        oficina_ = std::make_unique<TOficinaDePrueba>();
        vistos_ = std::make_unique<TMensajesVistos>();
        modulo_ = std::make_unique<TModulo>(oficina_->Alias());
    }
    // Teardown runs in reverse order: the module, which holds the connection to the office's
    // database, goes before the office.
    void cleanup() {
        modulo_.reset();
        vistos_.reset();
        oficina_.reset();
    }

    // The commission of one line: the rate in hundredths of a percent,
    // rounded to the nearest cent with a half cent going up.
    void ComisionRedondeada_data() {
        // Amounts are in cents and rates in hundredths of a percent, so 350 means 3,50 %.
        QTest::addColumn<qint64>("importe");
        QTest::addColumn<int>("arancel");
        QTest::addColumn<qint64>("comision");
        QTest::newRow("exacta") << qint64(10000) << 350 << qint64(350);
        // 333 × 350 = 116550; divided by 10000 that is 11,655 cents, which rounds up to 12.
        QTest::newRow("11,655 sube") << qint64(333) << 350 << qint64(12);
        // 1 × 5000 / 10000 is exactly half a cent and goes up to 1. With 4999 the result is 0,4999
        // and goes down to 0.
        QTest::newRow("medio centavo sube") << qint64(1) << 5000 << qint64(1);
        QTest::newRow("menos de medio baja") << qint64(1) << 4999 << qint64(0);
        QTest::newRow("sin arancel") << qint64(12345) << 0 << qint64(0);
        // A rate of 10000 is 100 %, so the commission equals the amount. The product 987654321098
        // × 10000 is about 9,9e15, which still fits in qint64.
        QTest::newRow("todo") << qint64(987654321098) << 10000 << qint64(987654321098);
        // 50000000000 × 275 = 1,375e13, which needs 64 bits; divided by 10000 it gives 1375000000
        // cents.
        QTest::newRow("mas de 32 bits") << qint64(50000000000) << 275 << qint64(1375000000);
    }
    void ComisionRedondeada() {
        QFETCH(qint64, importe);
        QFETCH(int, arancel);
        QFETCH(qint64, comision);
        QCOMPARE(TDatosLiquidaciones::Comision(TImporte::DeCentavos(importe), arancel).Centavos(),
                 comision);
    }

    // A card issuer's month: each line's commission rounded on its own,
    // the totals the sums of the lines' cents (rejected lines apart), and a
    // new rate working every commission out again; the list shows the same.
    void TotalesAlCentavo() {
        const int visa = 7;
        datos().FijarArancel(visa, Marzo, 350);
        // At 3,50 % each 333 gives 12, 10001 gives 350 and 99999 gives 3500 (3499,965 rounded up),
        // while 1 gives 0, for 3886 in all. The sum of 111000 cents taken whole would give only
        // 3885, which shows that rounding happens line by line.
        const qint64 importes[] = {333, 333, 333, 10001, 99999, 1};
        for (qint64 i : importes)
            datos().Agregar(TTitular::Tarjeta, visa, Marzo, Linea(QDate(2026, 3, 4), i));
        // This rejected line of 5000 is one of the 7 lines and the one rejected line. It stays out
        // of Presentado and out of the commission, and shows up only in Rechazado.
        datos().Agregar(
            TTitular::Tarjeta, visa, Marzo,
            Linea(QDate(2026, 3, 31), 5000, L("X"), TEstadoDeLinea::Rechazada, L("Contracargo")));
        // Another issuer and another month stay apart.
        datos().Agregar(TTitular::Tarjeta, visa + 1, Marzo, Linea(QDate(2026, 3, 4), 700));
        datos().Agregar(TTitular::Tarjeta, visa, Marzo.addMonths(1), Linea(QDate(2026, 4, 1), 9));
        // The expected totals are rebuilt with the same half-up formula, (i × rate + 5000) /
        // 10000, applied to each line. This formula is valid because every amount here is
        // positive.
        const auto comprobar = [&](int arancel) {
            qint64 bruto = 0, comision = 0;
            for (qint64 i : importes) {
                bruto += i;
                comision += (i * arancel + 5000) / 10000;
            }
            const auto t = datos().Mostrar(TTitular::Tarjeta, visa, QDate(2026, 3, 17));
            QCOMPARE(t.Lineas, 7);
            QCOMPARE(t.Rechazadas, 1);
            QCOMPARE(t.Presentado.Centavos(), bruto);
            QCOMPARE(t.Rechazado.Centavos(), 5000);
            QCOMPARE(t.Comision.Centavos(), comision);
            QCOMPARE(t.Neto.Centavos(), bruto - comision);
            // The same figures from the stored lines.
            const auto s =
                TDatosLiquidaciones::Sumar(datos().Lineas(TTitular::Tarjeta, visa, Marzo));
            QCOMPARE(s.Neto, t.Neto);
            QCOMPARE(s.Comision, t.Comision);
        };
        comprobar(350);
        QCOMPARE(datos().Mostrar(TTitular::Tarjeta, visa, Marzo).Comision.Centavos(),
                 qint64(12 * 3 + 350 + 3500 + 0));
        // Changing the rate must work every stored commission out again. At 1,25 %, each 333
        // becomes 333 × 125 + 5000 = 46625, which divided by 10000 gives 4 cents.
        datos().FijarArancel(visa, Marzo, 125);
        comprobar(125);
        // The list: first line, its amounts as text.
        TQuery* q = datos().Consulta(TTitular::Tarjeta);
        q->First();
        QCOMPARE(q->FieldByName(L("Reclamado"))->AsString(), L("3,33"));
        QCOMPARE(q->FieldByName(L("ComisionTexto"))->AsString(), L("0,04"));
        QCOMPARE(q->FieldByName(L("NetoTexto"))->AsString(), L("3,29"));
        q->Last();
        QCOMPARE(q->FieldByName(L("Situacion"))->AsString(), L("Rechazada: Contracargo"));
        // A new month starts with the rate of the latest one before it:
        // April's, made while March's was 3,50 %.
        QCOMPARE(datos().Cabecera(TTitular::Tarjeta, visa, QDate(2026, 6, 1)).Arancel, 350);
        datos().FijarArancel(visa, QDate(2026, 4, 1), 125);
        QCOMPARE(datos().Cabecera(TTitular::Tarjeta, visa, QDate(2026, 6, 1)).Arancel, 125);
        // April's only line is 9 cents, and 9 × 125 + 5000 = 6125, which divided by 10000 rounds
        // down to 0.
        QCOMPARE(datos().Lineas(TTitular::Tarjeta, visa, QDate(2026, 4, 1))[0].Comision.Centavos(),
                 0);
        // An issuer deleted takes its settlements, and no other's.
        datos().EliminarDelEmisor(TTitular::Tarjeta, visa);
        QCOMPARE(Esquema::Filas(conexion(), L("LineasDeLiquidacion")), 1);
        QCOMPARE(Esquema::Filas(conexion(), L("Liquidaciones")), 1);
        QCOMPARE(datos().Mostrar(TTitular::Tarjeta, visa + 1, Marzo).Presentado.Centavos(), 700);
    }

    // Lines refused: outside the month, without name or amount, rejected
    // without a reason, marked paid by hand; nothing is written.
    void LineasRechazadas() {
        // Each case pairs an invalid line with a fragment that the refusal's message must contain.
        const struct {
            TLinea l;
            const char* mensaje;
        } casos[] = {
            {Linea(QDate(2026, 4, 1), 100), "del mes de la liquidación"},
            {Linea(QDate(2026, 3, 2), 0), "mayor a cero"},
            {Linea(QDate(2026, 3, 2), 100, L(" ")), "Ingrese el nombre"},
            {Linea(QDate(2026, 3, 2), 100, L("A"), TEstadoDeLinea::Rechazada), "motivo"},
            {Linea(QDate(2026, 3, 2), 100, L("A"), TEstadoDeLinea::Pagada), "pago"},
        };
        // If Agregar returns without throwing, the case fails with its own fragment as the failure
        // text.
        for (const auto& caso : casos) {
            try {
                datos().Agregar(TTitular::ObraSocial, 1, Marzo, caso.l);
                QFAIL(caso.mensaje);
            } catch (const EErrorDeDatos& e) {
                QVERIFY2(e.Mensaje().contains(L(caso.mensaje)), qPrintable(e.Mensaje()));
            }
        }
        // The Proveedor owner type is refused for settlements even with a valid line.
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, datos().Agregar(TTitular::Proveedor, 1, Marzo,
                                                                Linea(QDate(2026, 3, 2), 1)));
        // None of the refused lines may leave a row behind.
        QCOMPARE(Esquema::Filas(conexion(), L("LineasDeLiquidacion")), 0);
    }

    // An insurer's month from the charts: the treatments done in it for its
    // patients, once each, named as the chart names them, read through the
    // index by the day done.
    void TratamientosDelOdontograma() {
        // Patients 10 and 12 belong to insurer 3, and patient 11 belongs to insurer 4.
        TConexion& c = conexion();
        const int os = 3, otra = 4;
        c.InsertarFilas(
            L("Pacientes"),
            {L("Control"), L("Apellido"), L("Nombre"), L("ObraSocial"), L("NroAfiliado")},
            {{10, L("Peña"), L("María"), os, L("123-45/6")},
             {11, L("Ruiz"), L("Juan"), otra, L("9")},
             {12, L("Sosa"), L("Eva"), os, L("77")}});
        // Only three entries qualify for insurer 3 in March: patient 10's on 1 and 31 March and
        // patient 12's on 15 March. The others test the edges: 1 April, 28 February, a planned
        // entry with no date, a finding, and another insurer's patient.
        Entrada(c, 10, 36, 5, 2, true, QDate(2026, 3, 1), 1500000, L("composite"));
        Entrada(c, 10, 18, 0, 4, true, QDate(2026, 3, 31), 800000);
        Entrada(c, 10, 21, 0, 3, true, QDate(2026, 4, 1), 111);  // next month
        Entrada(c, 10, 22, 0, 3, true, QDate(2026, 2, 28), 222); // month before
        Entrada(c, 10, 23, 0, 3, true, QDate(), 333);            // planned only
        Entrada(c, 10, 24, 1, 1, false, QDate(2026, 3, 5), 0);   // a finding
        Entrada(c, 11, 11, 1, 2, true, QDate(2026, 3, 10), 444); // another insurer's
        Entrada(c, 12, 46, 0, 4, true, QDate(2026, 3, 15), 250050);

        QStringList sentencias;
        QList<QVariantList> valores;
        // The hook records every statement that reads EntradasDeOdontograma, together with its
        // values. This lets the test count how many statements the import runs and ask for the
        // plan of the one it ran.
        c.AlEjecutar = [&](const QString& sql, const QVariantList& v) {
            if (sql.contains(L("FROM EntradasDeOdontograma"))) {
                sentencias << sql;
                valores << v;
            }
        };
        // The return value is the number of lines added.
        QCOMPARE(datos().ImportarTratamientos(os, QDate(2026, 3, 20)), 3);
        c.AlEjecutar = nullptr;
        // A single statement must cover all of the insurer's patients rather than one statement
        // per patient.
        QCOMPARE(sentencias.size(), 1);
        // The plan is asked for with the very values the import bound, so it matches the real
        // execution.
        const QStringList plan = PlanDeConsulta(c, sentencias[0], valores[0]);
        // The tables by their aliases in the statement.
        QVERIFY2(PlanPorIndice(plan, L("e")), qPrintable(plan.join('\n')));
        QVERIFY2(PlanPorIndice(plan, L("p")), qPrintable(plan.join('\n')));

        // The checks expect lines ordered by the day done: 1 March, then 15 March (Sosa), then 31
        // March.
        const auto lineas = datos().Lineas(TTitular::ObraSocial, os, Marzo);
        QCOMPARE(lineas.size(), 3);
        QCOMPARE(lineas[0].Fecha, QDate(2026, 3, 1));
        // The name comes from the patient as "Apellido, Nombre". The member number and the patient
        // id are carried over as well.
        QCOMPARE(lineas[0].Nombre, L("Peña, María"));
        QCOMPARE(lineas[0].Afiliado, L("123-45/6"));
        QCOMPARE(lineas[0].Paciente, 10);
        QCOMPARE(lineas[0].Concepto,
                 L("Pieza 36, cara 5 (centro): Trabajo a realizar - composite"));
        QCOMPARE(lineas[1].Nombre, L("Sosa, Eva"));
        QCOMPARE(lineas[1].Concepto, L("Pieza 46, pieza entera: Extracción"));
        QCOMPARE(lineas[2].Fecha, QDate(2026, 3, 31));
        QCOMPARE(datos().Mostrar(TTitular::ObraSocial, os, Marzo).Presentado.Centavos(),
                 1500000 + 250050 + 800000);
        // Taken again: nothing twice.
        QCOMPARE(datos().ImportarTratamientos(os, Marzo), 0);
        QCOMPARE(Esquema::Filas(c, L("LineasDeLiquidacion")), 3);
        // The settlement's list reads its own rows by their index.
        const QStringList lista = PlanDeConsulta(
            c,
            L("SELECT Id FROM LineasDeLiquidacion WHERE TipoDeCuenta = ? AND Cuenta = ? AND Mes "
              "= ? ORDER BY Fecha, Id"),
            {3, os, F(c, Marzo)});
        QVERIFY2(PlanPorIndice(lista, L("LineasDeLiquidacion")), qPrintable(lista.join('\n')));
    }

    // The cash book's card payments: the month's income whose detail says
    // so, offered until a settlement holds it, and taken into one only.
    void CobrosDeCaja() {
        // Only movements 1, 2 and 7 are March incomes whose detail begins with the card text.
        // Movement 3 has a different detail, 4 is negative, 5 is in April and 6 is in February.
        TConexion& c = conexion();
        Movimiento(c, 1, QDate(2026, 3, 2), L("Cobro con tarjeta"), 1000.10);
        Movimiento(c, 2, QDate(2026, 3, 31), L("Cobro con tarjeta Visa"), 333.33);
        Movimiento(c, 3, QDate(2026, 3, 5), L("Consulta"), 50);
        Movimiento(c, 4, QDate(2026, 3, 6), L("Cobro con tarjeta"), -20);
        Movimiento(c, 5, QDate(2026, 4, 1), L("Cobro con tarjeta"), 70);
        Movimiento(c, 6, QDate(2026, 2, 28), L("Cobro con tarjeta"), 80);
        Movimiento(c, 7, QDate(2026, 3, 9), L("Cobro con tarjeta"), 12.5);
        // The checks expect the offered payments in date order, so movement 7 on 9 March sits
        // between 1 and 2.
        const auto cobros = datos().CobrosConTarjeta(QDate(2026, 3, 15));
        QCOMPARE(cobros.size(), 3);
        QCOMPARE(cobros[0].Movimiento, 1);
        // 1000,10 in the cash book becomes 100010 cents.
        QCOMPARE(cobros[0].Importe.Centavos(), 100010);
        QCOMPARE(cobros[2].Movimiento, 2);
        datos().FijarArancel(20, Marzo, 300);
        // At 3 % the lines are 100010 and 33333 cents, which total 133343. Their commissions are
        // (30003000 + 5000) / 10000 = 3000 and (9999900 + 5000) / 10000 = 1000.
        QCOMPARE(datos().ImportarCobros(20, Marzo, {1, 2}), 2);
        const auto t = datos().Mostrar(TTitular::Tarjeta, 20, Marzo);
        QCOMPARE(t.Presentado.Centavos(), 133343);
        QCOMPARE(t.Comision.Centavos(), 3000 + 1000); // 30,003 → 30,00; 9,9999 → 10,00
        // Only movement 7 is still offered, because 1 and 2 are now held.
        QCOMPARE(datos().CobrosConTarjeta(Marzo).size(), 1);
        // Another issuer cannot take what the first holds.
        QCOMPARE(datos().ImportarCobros(21, Marzo, {1, 2}), 0);
        QCOMPARE(datos().ImportarCobros(21, Marzo, {7}), 1);
        QVERIFY(datos().CobrosConTarjeta(Marzo).isEmpty());
        // A line deleted offers its payment again.
        const qint64 id = datos().Lineas(TTitular::Tarjeta, 21, Marzo).first().Id;
        // Removing the line that held movement 7 makes that movement available again.
        datos().Eliminar(id);
        QCOMPARE(datos().CobrosConTarjeta(Marzo).size(), 1);
    }

    // The payment: the account entry, the cash income when asked, the lines
    // paid and the settlement marked, all or nothing.
    void PagoConCuentaYCaja() {
        TConexion& c = conexion();
        const int os = 3;
        const QDate cerrado(2026, 4, 10), abierto(2026, 4, 11);
        Cerrar(c, cerrado);
        // The two presented lines total 150000 + 25050 = 175050, the amount paid below. The
        // rejected 9999 is not part of it.
        datos().Agregar(TTitular::ObraSocial, os, Marzo, Linea(QDate(2026, 3, 2), 150000));
        datos().Agregar(TTitular::ObraSocial, os, Marzo, Linea(QDate(2026, 3, 3), 25050));
        datos().Agregar(TTitular::ObraSocial, os, Marzo,
                        Linea(QDate(2026, 3, 4), 9999, L("B"), TEstadoDeLinea::Rechazada,
                              L("Sin autorización")));
        // Asserts that nothing of a payment exists: no account entry, no cash row, a zero balance,
        // no payment on the header, and no line marked paid.
        const auto nada = [&] {
            QCOMPARE(Esquema::Filas(c, L("CuentasCorrientes")), 0);
            QCOMPARE(Esquema::Filas(c, L("MovimientosDeCaja")), 0);
            QCOMPARE(cuentas().Saldo(TTitular::ObraSocial, os), TImporte());
            QVERIFY(!datos().Cabecera(TTitular::ObraSocial, os, Marzo).Pago);
            for (const TLinea& l : datos().Lineas(TTitular::ObraSocial, os, Marzo))
                QVERIFY(l.Estado != TEstadoDeLinea::Pagada);
        };
        // The counter value is read here and compared after the refused payment.
        const qint64 numero = Contar(c, L("SELECT Control FROM Control"));
        // On a closed day: the closing's date, nothing written, no number.
        QCOMPARE(datos().Pagar(TTitular::ObraSocial, os, Marzo, cerrado,
                               TImporte::DeCentavos(175050), L("OSDE"), L("Pago de obra social")),
                 cerrado);
        nada();
        QCOMPARE(Contar(c, L("SELECT Control FROM Control")), numero);
        // On an open day: every row written.
        QCOMPARE(datos().Pagar(TTitular::ObraSocial, os, Marzo, abierto,
                               TImporte::DeCentavos(175050), L("OSDE"), L("Pago de obra social")),
                 QDate());
        const auto cab = datos().Cabecera(TTitular::ObraSocial, os, Marzo);
        QVERIFY(cab.Pago);
        QCOMPARE(cab.Pago->Fecha, abierto);
        QCOMPARE(cab.Pago->Importe.Centavos(), 175050);
        const auto asiento = cuentas().Movimiento(cab.Pago->Asiento);
        QVERIFY(asiento);
        QCOMPARE(asiento->Pago.Centavos(), 175050);
        QCOMPARE(asiento->Titular, TTitular::ObraSocial);
        QCOMPARE(asiento->Cuenta, os);
        QCOMPARE(asiento->Concepto, L("Liquidación 03/2026"));
        QCOMPARE(asiento->MovimientoDeCaja, cab.Pago->MovimientoDeCaja);
        // The payment takes the insurer's balance down by the amount paid, to −175050.
        QCOMPARE(cuentas().Saldo(TTitular::ObraSocial, os).Centavos(), -175050);
        // An insurer's payment is an income of the cash book.
        QCOMPARE(Contar(c,
                        L("SELECT CAST(Importe * 100 AS INTEGER) FROM MovimientosDeCaja WHERE "
                          "Control = ? AND Detalle = 'Pago de obra social' AND Paciente = "
                          "'OSDE'"),
                        {cab.Pago->MovimientoDeCaja}),
                 175050);
        const auto lineas = datos().Lineas(TTitular::ObraSocial, os, Marzo);
        QCOMPARE(lineas[0].Estado, TEstadoDeLinea::Pagada);
        QCOMPARE(lineas[1].Estado, TEstadoDeLinea::Pagada);
        QCOMPARE(lineas[2].Estado, TEstadoDeLinea::Rechazada);
        // A second payment is refused after writing its entry and movement
        // inside the transaction: both are undone.
        try {
            datos().Pagar(TTitular::ObraSocial, os, Marzo, abierto, TImporte::DeCentavos(1),
                          L("OSDE"), L("Pago de obra social"));
            QFAIL("paid twice");
        } catch (const EErrorDeDatos& e) {
            QVERIFY2(e.Mensaje().contains(L("ya fue pagada")), qPrintable(e.Mensaje()));
        }
        // Still one entry and one movement: only the first payment's rows remain after the refused
        // second payment.
        QCOMPARE(Esquema::Filas(c, L("CuentasCorrientes")), 1);
        QCOMPARE(Esquema::Filas(c, L("MovimientosDeCaja")), 1);
        // A paid settlement keeps its lines; its entry is the settlement's.
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, datos().Agregar(TTitular::ObraSocial, os, Marzo,
                                                                Linea(QDate(2026, 3, 9), 1)));
        // Once paid, the settlement's lines cannot be removed, and its account entry can be
        // neither deleted nor changed through the accounts part.
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, datos().Eliminar(lineas[0].Id));
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, cuentas().Eliminar(cab.Pago->Asiento));
        TDatosCuentas::TAsiento otro = *asiento;
        otro.Pago = TImporte::DeCentavos(1);
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, cuentas().Modificar(cab.Pago->Asiento, otro));
        // Taken back on a closed day: refused whole.
        Cerrar(c, abierto);
        QCOMPARE(datos().AnularPago(TTitular::ObraSocial, os, Marzo), abierto);
        QVERIFY(datos().Cabecera(TTitular::ObraSocial, os, Marzo).Pago);
        QVERIFY(cuentas().Movimiento(cab.Pago->Asiento));
        QCOMPARE(datos().Lineas(TTitular::ObraSocial, os, Marzo)[0].Estado, TEstadoDeLinea::Pagada);
        // A card issuer's payment outside the cash book, then taken back.
        datos().Agregar(TTitular::Tarjeta, 5, Marzo, Linea(QDate(2026, 3, 2), 1000));
        QCOMPARE(datos().Pagar(TTitular::Tarjeta, 5, Marzo, QDate(2026, 5, 2),
                               TImporte::DeCentavos(1000), L("Visa"), QString()),
                 QDate());
        const auto tarjeta = datos().Cabecera(TTitular::Tarjeta, 5, Marzo);
        QVERIFY(tarjeta.Pago && tarjeta.Pago->MovimientoDeCaja == 0);
        QCOMPARE(Esquema::Filas(c, L("MovimientosDeCaja")), 1);
        QCOMPARE(cuentas().Saldo(TTitular::Tarjeta, 5).Centavos(), -1000);
        // A successful undoing returns an invalid date, removes the entry, brings the balance back
        // to zero and returns the line to Presentada.
        QCOMPARE(datos().AnularPago(TTitular::Tarjeta, 5, Marzo), QDate());
        QVERIFY(!datos().Cabecera(TTitular::Tarjeta, 5, Marzo).Pago);
        QCOMPARE(cuentas().Saldo(TTitular::Tarjeta, 5), TImporte());
        QVERIFY(!cuentas().Movimiento(tarjeta.Pago->Asiento));
        QCOMPARE(datos().Lineas(TTitular::Tarjeta, 5, Marzo)[0].Estado, TEstadoDeLinea::Presentada);
        // An empty settlement has nothing to pay.
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos,
                                 datos().Pagar(TTitular::Tarjeta, 6, Marzo, QDate(2026, 5, 2),
                                               TImporte::DeCentavos(1), L("X"), QString()));
        QCOMPARE(Esquema::Filas(c, L("CuentasCorrientes")), 1);
    }

    // Another station changing a line: refused here with the store's in-use
    // error until it lets go.
    void LineaEnUso() {
        // Agregar returns the new line's id.
        const qint64 id =
            datos().Agregar(TTitular::ObraSocial, 2, Marzo, Linea(QDate(2026, 3, 2), 500));
        // A second module on the same alias plays another station with its own connection; Tomar
        // holds the line there.
        TModulo otra(oficina_->Alias());
        otra.Parte<TDatosLiquidaciones>().Tomar(id);
        TLinea cambio =
            Linea(QDate(2026, 3, 2), 400, L("A"), TEstadoDeLinea::Rechazada, L("Falta firma"));
        try {
            datos().Modificar(id, cambio);
            QFAIL("changed while in use");
        } catch (const EErrorDeDatos& e) {
            QVERIFY2(e.Mensaje().contains(L("siendo usado por otro usuario")),
                     qPrintable(e.Mensaje()));
        }
        // Deleting is refused as well, and the stored amount stays at 500.
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, datos().Eliminar(id));
        QCOMPARE(datos().Linea(id)->Importe.Centavos(), 500);
        // After Soltar releases the line, the change goes through, and the other station reads the
        // new state, the reason and a rejected total of 400.
        otra.Parte<TDatosLiquidaciones>().Soltar(id);
        datos().Modificar(id, cambio);
        const auto visto = otra.Parte<TDatosLiquidaciones>().Linea(id);
        QCOMPARE(visto->Estado, TEstadoDeLinea::Rechazada);
        QCOMPARE(visto->Motivo, L("Falta firma"));
        QCOMPARE(otra.Parte<TDatosLiquidaciones>()
                     .Mostrar(TTitular::ObraSocial, 2, Marzo)
                     .Rechazado.Centavos(),
                 400);
    }

    // Two stations paying one settlement at the same moment, each on its
    // own connection: one payment, one entry, one cash movement.
    void DosEstacionesPagan() {
        // Insurer 9's March settlement has one line of 777, the amount both stations pay.
        datos().Agregar(TTitular::ObraSocial, 9, Marzo, Linea(QDate(2026, 3, 2), 777));
        const TAlias alias = oficina_->Alias();
        // The counters are atomic because both threads update them.
        std::atomic<int> pagos{0}, rechazos{0}, otros{0};
        // Each thread opens its own module, and so its own connection, inside the thread. Any
        // result other than success or the "ya fue pagada" refusal counts as otros, including a
        // returned closing date.
        const auto estacion = [&] {
            try {
                TModulo m(alias);
                const QDate r = m.Parte<TDatosLiquidaciones>().Pagar(
                    TTitular::ObraSocial, 9, Marzo, QDate(2026, 4, 2), TImporte::DeCentavos(777),
                    L("OS"), L("Pago de obra social"));
                if (r.isValid())
                    ++otros;
                else
                    ++pagos;
            } catch (const EErrorDeDatos& e) {
                if (e.Mensaje().contains(L("ya fue pagada")))
                    ++rechazos;
                else
                    ++otros;
            } catch (...) {
                ++otros;
            }
        };
        // QThread::create runs the lambda in a new thread. Each thread is given up to 120000 ms to
        // finish.
        std::unique_ptr<QThread> a(QThread::create(estacion)), b(QThread::create(estacion));
        a->start();
        b->start();
        QVERIFY(a->wait(120000) && b->wait(120000));
        QCOMPARE(pagos.load(), 1);
        // Exactly one station pays. The other may be refused for the settlement already being paid
        // or fail some other way, as long as only one entry and one cash movement exist.
        QCOMPARE(rechazos.load() + otros.load(), 1);
        QCOMPARE(Esquema::Filas(conexion(), L("CuentasCorrientes")), 1);
        QCOMPARE(Esquema::Filas(conexion(), L("MovimientosDeCaja")), 1);
        QCOMPARE(cuentas().Saldo(TTitular::ObraSocial, 9).Centavos(), -777);
    }

    // A database of the version before: its rows kept, the settlements'
    // tables and the chart's new index made, and usable.
    void MigracionDesdeLaVersionAnterior() {
        // The rows written here must survive the upgrade: two patients, one March treatment of
        // 4200 cents for insurer 3, and an account entry that leaves a balance of 5 cents.
        TConexion& c = conexion();
        c.InsertarFilas(L("Pacientes"), {L("Control"), L("Apellido"), L("ObraSocial")},
                        {{1, L("Uno"), 3}, {2, L("Dos"), 0}});
        Entrada(c, 1, 11, 0, 3, true, QDate(2026, 3, 3), 4200);
        cuentas().Agregar(
            TTitular::ObraSocial, 3,
            TDatosCuentas::TAsiento{
                QDate(2026, 1, 2), L("Saldo"), TImporte::DeCentavos(5), {}, {}, 0, 0});
        // Dropping the settlements' tables and the chart index, deleting their rows from
        // Cantidades and setting the version back by one leaves the database as the version before
        // would have it.
        c.Ejecutar(L("DROP TABLE LineasDeLiquidacion"));
        c.Ejecutar(L("DROP TABLE Liquidaciones"));
        c.Ejecutar(L("DROP INDEX EntradasDeOdontograma_i1"));
        c.Ejecutar(L("DELETE FROM Cantidades WHERE Tabla IN ('Liquidaciones', "
                     "'LineasDeLiquidacion')"))
            .finish();
        c.Ejecutar(L("UPDATE Esquema SET Version = ?"), {Esquema::Version - 1}).finish();
        // Reopening the module on the same alias runs the upgrade, after which the stored version
        // must equal Esquema::Version.
        modulo_.reset();
        modulo_ = std::make_unique<TModulo>(oficina_->Alias());
        TConexion& n = conexion();
        QCOMPARE(Contar(n, L("SELECT Version FROM Esquema")), qint64(Esquema::Version));
        QCOMPARE(Esquema::Filas(n, L("Pacientes")), 2);
        QCOMPARE(Esquema::Filas(n, L("EntradasDeOdontograma")), 1);
        QCOMPARE(cuentas().Saldo(TTitular::ObraSocial, 3).Centavos(), 5);
        // PostgreSQL stores unquoted names in lower case, so the index is looked up there as
        // entradasdeodontograma_i1. SQLite keeps the name as written, and the lookup goes through
        // sqlite_master.
        const QString indice = TOficinaDePrueba::EnPostgres()
                                   ? L("SELECT count(*) FROM pg_indexes WHERE indexname = "
                                       "'entradasdeodontograma_i1'")
                                   : L("SELECT count(*) FROM sqlite_master WHERE type = 'index' "
                                       "AND name = 'EntradasDeOdontograma_i1'");
        QCOMPARE(Contar(n, indice), 1);
        // The recreated tables work: the one March treatment is imported as a 4200-cent line,
        // creating one settlement.
        QCOMPARE(datos().ImportarTratamientos(3, Marzo), 1);
        QCOMPARE(Esquema::Filas(n, L("LineasDeLiquidacion")), 1);
        QCOMPARE(Esquema::Filas(n, L("Liquidaciones")), 1);
        QCOMPARE(datos().Mostrar(TTitular::ObraSocial, 3, Marzo).Presentado.Centavos(), 4200);
    }
};

// QTEST_MAIN supplies main(), which runs every private slot, each between init and cleanup. The
// moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TPruebaLiquidaciones)
#include "tst_Liquidaciones.moc"
