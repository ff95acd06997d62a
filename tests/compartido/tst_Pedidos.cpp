// The laboratories' orders: states from the dates across month and year
// ends, the lists and what they read, the charge to the laboratory's
// account, refusals, two stations, and a database of the version before.
#include "Conexion.h"
#include "Consulta.h"
#include "DatosCuentas.h"
#include "DatosPedidos.h"
#include "ErrorDeDatos.h"
#include "Esquema.h"
#include "Literal.h"
#include "MensajesVistos.h"
#include "Modulo.h"
#include "OficinaDePrueba.h"
#include "PlanDeConsulta.h"

#include <QSqlQuery>
#include <QtTest>
#include <memory>

namespace {
using TPedido = TDatosPedidos::TPedido;

TPedido Pedido(int laboratorio, int paciente, const QDate& enviado, const QDate& entrega,
               const QDate& recibido = {}, qint64 centavos = 0,
               const QString& trabajo = L("Corona")) {
    TPedido p;
    p.Laboratorio = laboratorio;
    p.Paciente = paciente;
    p.Trabajo = trabajo;
    p.Piezas = L("11, 21");
    p.Color = L("A2");
    p.Enviado = enviado;
    p.Entrega = entrega;
    p.Recibido = recibido;
    p.Importe = TImporte::DeCentavos(centavos);
    return p;
}

qint64 Contar(TConexion& c, const QString& sql, const QVariantList& v = {}) {
    QSqlQuery& q = c.Ejecutar(sql, v);
    const qint64 n = q.next() ? q.value(0).toLongLong() : -1;
    q.finish();
    return n;
}
} // namespace

class TPruebaPedidos : public QObject {
    Q_OBJECT
    std::unique_ptr<TOficinaDePrueba> oficina_;
    std::unique_ptr<TMensajesVistos> vistos_;
    std::unique_ptr<TModulo> modulo_;
    TDatosPedidos& pedidos() { return modulo_->Parte<TDatosPedidos>(); }
    TDatosCuentas& cuentas() { return modulo_->Parte<TDatosCuentas>(); }
    TConexion& conexion() { return *modulo_->Conexion(); }

private Q_SLOTS:
    void init() {
        oficina_ = std::make_unique<TOficinaDePrueba>();
        vistos_ = std::make_unique<TMensajesVistos>();
        modulo_ = std::make_unique<TModulo>(oficina_->Alias());
        conexion().InsertarFilas(L("Pacientes"), {L("Control"), L("Apellido"), L("Nombre")},
                                 {{1, L("Gómez"), L("Ana")}, {2, L("Ruiz"), L("Luis")}});
        conexion().InsertarFilas(L("Laboratorios"), {L("Control"), L("Laboratorio")},
                                 {{10, L("Dental Sur")}, {11, L("Protesis Norte")}});
    }
    void cleanup() {
        modulo_.reset();
        vistos_.reset();
        oficina_.reset();
    }

    // The state on a day from the due and received dates alone, at the
    // ends of months and years and over a leap day; the same cases stored,
    // read back by the overdue list of that day and the laboratory's list.
    void EstadosDesdeLasFechas_data() {
        QTest::addColumn<QDate>("entrega");
        QTest::addColumn<QDate>("recibido");
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<QString>("estado");
        const QDate nada;
        QTest::newRow("vence hoy, fin de año")
            << QDate(2026, 12, 31) << nada << QDate(2026, 12, 31) << "Enviado";
        QTest::newRow("vencio ayer, año nuevo")
            << QDate(2026, 12, 31) << nada << QDate(2027, 1, 1) << "Atrasado";
        QTest::newRow("vence en enero, visto en diciembre")
            << QDate(2027, 1, 2) << nada << QDate(2026, 12, 31) << "Enviado";
        QTest::newRow("fin de enero")
            << QDate(2027, 1, 31) << nada << QDate(2027, 2, 1) << "Atrasado";
        QTest::newRow("fin de febrero")
            << QDate(2027, 2, 28) << nada << QDate(2027, 3, 1) << "Atrasado";
        QTest::newRow("dia bisiesto aun a tiempo")
            << QDate(2028, 2, 29) << nada << QDate(2028, 2, 29) << "Enviado";
        QTest::newRow("dia bisiesto vencido")
            << QDate(2028, 2, 29) << nada << QDate(2028, 3, 1) << "Atrasado";
        QTest::newRow("fin de abril, 30 dias")
            << QDate(2027, 4, 30) << nada << QDate(2027, 5, 1) << "Atrasado";
        QTest::newRow("recibido tarde en otro año")
            << QDate(2026, 12, 30) << QDate(2027, 1, 4) << QDate(2027, 1, 10) << "Recibido";
        QTest::newRow("recibido antes de vencer")
            << QDate(2027, 3, 31) << QDate(2027, 3, 20) << QDate(2027, 4, 2) << "Recibido";
    }
    void EstadosDesdeLasFechas() {
        QFETCH(QDate, entrega);
        QFETCH(QDate, recibido);
        QFETCH(QDate, hoy);
        QFETCH(QString, estado);
        QCOMPARE(TDatosPedidos::TextoDeEstado(TDatosPedidos::Estado(entrega, recibido, hoy)),
                 estado);
        // Stored with an order of every other state around it.
        const QDate enviado = entrega.addDays(-20);
        const qint64 id = pedidos().Agregar(Pedido(10, 1, enviado, entrega, recibido));
        const QDate antes = hoy.addDays(-60);
        pedidos().Agregar(Pedido(10, 2, antes, hoy.addDays(5))); // on time
        pedidos().Agregar(Pedido(10, 2, antes, hoy, hoy));       // received
        const qint64 atrasado = pedidos().Agregar(Pedido(11, 2, antes, hoy.addDays(-40)));
        QList<qint64> esperados{atrasado};
        if (estado == L("Atrasado")) esperados << id;
        QList<qint64> leidos;
        for (const TPedido& p : pedidos().Atrasados(hoy))
            leidos << p.Id;
        QCOMPARE(leidos, esperados);
        const std::optional<TPedido> leido = pedidos().Pedido(id);
        QVERIFY(leido);
        QCOMPARE(leido->Entrega, entrega);
        QCOMPARE(leido->Recibido, recibido);
        QCOMPARE(leido->NombrePaciente, L("Gómez, Ana"));
    }

    // A laboratory's list: its orders only, those not received by due date
    // (so the overdue lead), then the received ones; the state and the
    // amount as the list shows them.
    void ListaDelLaboratorio() {
        const QDate hoy = QDate::currentDate();
        const qint64 recibido = pedidos().Agregar(Pedido(10, 1, hoy.addDays(-30), hoy.addDays(-25),
                                                         hoy.addDays(-26), 1234567, L("Puente")));
        const qint64 aTiempo = pedidos().Agregar(Pedido(10, 2, hoy.addDays(-2), hoy.addDays(3)));
        const qint64 atrasado = pedidos().Agregar(Pedido(10, 1, hoy.addDays(-20), hoy.addDays(-1)));
        pedidos().Agregar(Pedido(11, 1, hoy.addDays(-20), hoy.addDays(-9)));
        pedidos().MostrarLaboratorio(10);
        TQuery* q = pedidos().qPedidos;
        QStringList filas;
        for (q->First(); !q->Eof(); q->Next())
            filas << QString::number(q->GetBookmark().Id) + L(" ") +
                         q->FieldByName(L("Estado"))->AsString() + L(" ") +
                         q->FieldByName(L("Paciente"))->AsString() + L(" ") +
                         q->FieldByName(L("Importe"))->AsString();
        QCOMPARE(filas, (QStringList{QString::number(atrasado) + L(" Atrasado Gómez, Ana "),
                                     QString::number(aTiempo) + L(" Enviado Ruiz, Luis "),
                                     QString::number(recibido) + L(" Recibido Gómez, Ana ") +
                                         TImporte::DeCentavos(1234567).Texto()}));
    }

    // The overdue list and a laboratory's list read only their own rows:
    // both plans seek an index, among thousands of received orders.
    void ListasPorIndice() {
        TConexion& c = conexion();
        QList<QVariantList> filas;
        const QVariant enviado = c.ValorParaSql(QDate(2026, 1, 5), TTipoCampo::Fecha);
        const QVariant entrega = c.ValorParaSql(QDate(2026, 1, 12), TTipoCampo::Fecha);
        for (int i = 0; i < 3000; ++i)
            filas.append({10 + i % 2, 1 + i % 2, L("Corona"), enviado, entrega, entrega, 1, 0, 0});
        c.InsertarFilas(L("Pedidos"),
                        {L("Laboratorio"), L("ControlPaciente"), L("Trabajo"), L("Enviado"),
                         L("Entrega"), L("Recibido"), L("Llegado"), L("Importe"), L("Cargo")},
                        filas);
        const qint64 atrasado =
            pedidos().Agregar(Pedido(11, 2, QDate(2026, 2, 1), QDate(2026, 2, 10)));
        QStringList sentencias;
        QList<QVariantList> valores;
        c.AlEjecutar = [&](const QString& sql, const QVariantList& v) {
            sentencias << sql;
            valores << v;
        };
        const auto atrasados = pedidos().Atrasados(QDate(2026, 3, 1));
        pedidos().MostrarLaboratorio(11);
        pedidos().SinRecibirParaElDia(2, QDate(2026, 3, 2), QDate(2026, 3, 1));
        c.AlEjecutar = nullptr;
        QCOMPARE(atrasados.size(), 1);
        QCOMPARE(atrasados.first().Id, atrasado);
        QCOMPARE(pedidos().qPedidos->RecordCount(), 1501);
        QCOMPARE(sentencias.size(), 3);
        for (int i = 0; i < sentencias.size(); ++i) {
            QString sql = sentencias[i];
            const QStringList plan = PlanDeConsulta(c, sql, valores[i]);
            // The orders' table is named by its alias in the two reads
            // that join the register.
            const QString tabla = sql.contains(L("FROM Pedidos o")) ? L("o") : L("Pedidos");
            QVERIFY2(PlanPorIndice(plan, tabla), qPrintable(sql + L("\n") + plan.join('\n')));
        }
    }

    // A received order's amount charged to its laboratory's account in the
    // same write, once; the account keeps the charge while the order may
    // not be made to disagree with it; deleting the order takes the charge
    // back unless a payment settles it.
    void CargoEnLaCuenta() {
        const QDate d(2026, 11, 30);
        // Not received: refused, and nothing written at all.
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos,
                                 pedidos().Agregar(Pedido(10, 1, d, d.addDays(7), {}, 5000), true));
        QCOMPARE(Esquema::Filas(conexion(), L("Pedidos")), 0);
        const qint64 id =
            pedidos().Agregar(Pedido(10, 1, d, d.addDays(7), d.addDays(6), 4500050), true);
        QCOMPARE(cuentas().Saldo(TTitular::Laboratorio, 10).Centavos(), 4500050);
        const std::optional<TPedido> p = pedidos().Pedido(id);
        QVERIFY(p && p->Cargo > 0);
        const auto cargo = cuentas().Movimiento(p->Cargo);
        QVERIFY(cargo);
        QCOMPARE(cargo->Referencia, TDatosPedidos::Referencia(id));
        QCOMPARE(cargo->Fecha, d.addDays(6));
        QCOMPARE(cargo->Concepto, L("Pedido: Corona - Gómez, Ana"));
        // Asked again: still one charge.
        TPedido cambio = *p;
        cambio.Nota = L("Llegó con el color corregido");
        pedidos().Modificar(id, cambio, true);
        QCOMPARE(cuentas().Saldo(TTitular::Laboratorio, 10).Centavos(), 4500050);
        QCOMPARE(Contar(conexion(), L("SELECT count(*) FROM CuentasCorrientes")), 1);
        QCOMPARE(pedidos().Pedido(id)->Nota, cambio.Nota);
        // What the charge holds cannot change under it.
        TPedido otro = cambio;
        otro.Importe = TImporte::DeCentavos(1);
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, pedidos().Modificar(id, otro));
        otro = cambio;
        otro.Recibido = QDate();
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, pedidos().Modificar(id, otro));
        QCOMPARE(pedidos().Pedido(id)->Recibido, d.addDays(6));
        // A payment settles the charge: the order stays.
        TDatosCuentas::TAsiento pago;
        pago.Fecha = d.addDays(8);
        pago.Concepto = L("Transferencia");
        pago.Pago = TImporte::DeCentavos(4500050);
        pago.Imputacion = p->Cargo;
        const qint64 idPago = cuentas().Agregar(TTitular::Laboratorio, 10, pago);
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, pedidos().Eliminar(id));
        QVERIFY(pedidos().Pedido(id));
        QCOMPARE(cuentas().Saldo(TTitular::Laboratorio, 10).Centavos(), 0);
        // Without it, the order goes with its charge.
        cuentas().Eliminar(idPago);
        pedidos().Eliminar(id);
        QVERIFY(!pedidos().Pedido(id));
        QCOMPARE(cuentas().Saldo(TTitular::Laboratorio, 10).Centavos(), 0);
        QCOMPARE(Contar(conexion(), L("SELECT count(*) FROM CuentasCorrientes")), 0);
        // Received later by a change: charged then.
        const qint64 tarde = pedidos().Agregar(Pedido(11, 2, d, d.addDays(3), {}, 999));
        TPedido llega = *pedidos().Pedido(tarde);
        llega.Recibido = d.addDays(40); // in the new year
        pedidos().Modificar(tarde, llega, true);
        QCOMPARE(cuentas().Saldo(TTitular::Laboratorio, 11).Centavos(), 999);
        QCOMPARE(cuentas().Movimiento(pedidos().Pedido(tarde)->Cargo)->Fecha, QDate(2027, 1, 9));
    }

    void Rechazos_data() {
        QTest::addColumn<int>("caso");
        QTest::newRow("sin laboratorio") << 0;
        QTest::newRow("sin trabajo") << 1;
        QTest::newRow("sin entrega") << 2;
        QTest::newRow("entrega antes del envio") << 3;
        QTest::newRow("recibido antes del envio") << 4;
        QTest::newRow("importe negativo") << 5;
    }
    void Rechazos() {
        QFETCH(int, caso);
        const QDate d(2026, 6, 30);
        TPedido p = Pedido(10, 1, d, d.addDays(2));
        switch (caso) {
        case 0:
            p.Laboratorio = 0;
            break;
        case 1:
            p.Trabajo = L("  ");
            break;
        case 2:
            p.Entrega = QDate();
            break;
        case 3:
            p.Entrega = d.addDays(-1);
            break;
        case 4:
            p.Recibido = d.addDays(-1);
            break;
        case 5:
            p.Importe = TImporte::DeCentavos(-1);
            break;
        }
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, pedidos().Agregar(p));
        const qint64 id = pedidos().Agregar(Pedido(10, 1, d, d.addDays(2)));
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, pedidos().Modificar(id, p));
        QCOMPARE(pedidos().Pedido(id)->Entrega, d.addDays(2));
        QCOMPARE(Esquema::Filas(conexion(), L("Pedidos")), 1);
    }

    // The appointment book's question: a patient's orders not received
    // that will not be in by the day (due that day or later, or already
    // late), for one patient and for the day's patients at once.
    void SinRecibirParaElDia() {
        const QDate hoy(2026, 12, 28), turno(2027, 1, 4);
        const qint64 despues = pedidos().Agregar(Pedido(10, 1, hoy, QDate(2027, 1, 6)));
        pedidos().Agregar(Pedido(10, 1, hoy, QDate(2027, 1, 2))); // in before the day
        pedidos().Agregar(Pedido(10, 2, hoy, QDate(2027, 1, 8), QDate(2026, 12, 29))); // received
        const auto uno = pedidos().SinRecibirParaElDia(1, turno, hoy);
        QCOMPARE(uno.size(), 1);
        QCOMPARE(uno.first().Id, despues);
        QVERIFY(pedidos().SinRecibirParaElDia(2, turno, hoy).isEmpty());
        QVERIFY(pedidos().SinRecibirParaElDia(0, turno, hoy).isEmpty());
        // Due on the day itself: it may come after the appointment.
        QCOMPARE(pedidos().SinRecibirParaElDia(1, QDate(2027, 1, 6), hoy).size(), 1);
        // Late already on hoy: not coming by any day.
        const qint64 atrasado = pedidos().Agregar(Pedido(11, 2, hoy.addDays(-10), hoy.addDays(-1)));
        QCOMPARE(pedidos().SinRecibirParaElDia(2, turno, hoy).value(0).Id, atrasado);
        QCOMPARE(pedidos().PacientesConPedidoSinRecibir({0, 1, 2, 2, 7}, turno, hoy),
                 (QSet<int>{1, 2}));
        QCOMPARE(pedidos().PacientesConPedidoSinRecibir({1}, QDate(2027, 1, 7), hoy), QSet<int>());
        QCOMPARE(pedidos().PacientesConPedidoSinRecibir({}, turno, hoy), QSet<int>());
    }

    // Two stations: an order in edit at one is refused at the other with
    // the in-use message, its change and delete writing nothing; once let
    // go, the other's change lands, and the first sees it through the
    // change notices without reading anything by hand.
    void DosEstaciones() {
        const QDate d(2026, 1, 30);
        const qint64 id = pedidos().Agregar(Pedido(10, 1, d, d.addDays(3)));
        TModulo otra(oficina_->Alias());
        TDatosPedidos& suyos = otra.Parte<TDatosPedidos>();
        suyos.Tomar(id);
        TPedido cambio = *pedidos().Pedido(id);
        cambio.Color = L("B1");
        for (int i = 0; i < 2; ++i) {
            try {
                if (i == 0)
                    pedidos().Modificar(id, cambio);
                else
                    pedidos().Eliminar(id);
                QFAIL("written while in use");
            } catch (const EErrorDeDatos& e) {
                QCOMPARE(e.Mensaje(), TDatosPedidos::EnUso());
            }
        }
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, pedidos().Tomar(id));
        QCOMPARE(pedidos().Pedido(id)->Color, L("A2"));
        pedidos().MostrarLaboratorio(10);
        connect(modulo_.get(), &TModulo::CambiosDeOtraEstacion, &pedidos(),
                &TDatosPedidos::CambiosDeOtraEstacion);
        cambio.Recibido = d.addDays(2);
        suyos.Modificar(id, cambio);
        suyos.Soltar(id);
        QTRY_COMPARE_WITH_TIMEOUT(pedidos().qPedidos->FieldByName(L("Estado"))->AsString(),
                                  L("Recibido"), 10000);
        QCOMPARE(pedidos().qPedidos->FieldByName(L("Color"))->AsString(), L("B1"));
        pedidos().Modificar(id, cambio);
        QVERIFY(suyos.Pedido(id));
        suyos.Eliminar(id);
        QTRY_COMPARE_WITH_TIMEOUT(pedidos().qPedidos->RecordCount(), 0, 10000);
    }

    // A database of the version before: its rows kept, the orders' table
    // made with its indexes, counts and notices, and usable.
    void MigracionDesdeLaVersionAnterior() {
        TConexion& c = conexion();
        c.Ejecutar(L("DROP TABLE Pedidos"));
        c.Ejecutar(L("DELETE FROM Cantidades WHERE Tabla = 'Pedidos'")).finish();
        // The orders came with version 9: an office of version 8.
        c.Ejecutar(L("UPDATE Esquema SET Version = 8")).finish();
        modulo_.reset();
        modulo_ = std::make_unique<TModulo>(oficina_->Alias());
        TConexion& n = conexion();
        QCOMPARE(Contar(n, L("SELECT Version FROM Esquema")), qint64(Esquema::Version));
        QCOMPARE(Esquema::Filas(n, L("Pacientes")), 2);
        QCOMPARE(Esquema::Filas(n, L("Laboratorios")), 2);
        QCOMPARE(Esquema::Filas(n, L("Pedidos")), 0);
        const qint64 id = pedidos().Agregar(
            Pedido(11, 2, QDate(2026, 12, 1), QDate(2026, 12, 20), QDate(2026, 12, 19), 300), true);
        QCOMPARE(Esquema::Filas(n, L("Pedidos")), 1);
        QCOMPARE(pedidos().Pedido(id)->NombrePaciente, L("Ruiz, Luis"));
        QCOMPARE(cuentas().Saldo(TTitular::Laboratorio, 11).Centavos(), 300);
        // Its writes are told to the other stations.
        QVERIFY(Contar(n, L("SELECT count(*) FROM Cantidades WHERE Tabla = 'Pedidos'")) == 1);
        const QStringList plan = PlanDeConsulta(
            n, L("SELECT Id FROM Pedidos WHERE Llegado = 0 AND Entrega < ? ORDER BY Entrega, Id"),
            {n.ValorParaSql(QDate(2026, 12, 1), TTipoCampo::Fecha)});
        QVERIFY2(PlanPorIndice(plan, L("Pedidos")), qPrintable(plan.join('\n')));
    }
};

QTEST_MAIN(TPruebaPedidos)
#include "tst_Pedidos.moc"
