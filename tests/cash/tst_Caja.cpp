// The cash book: movements and the closed-day rule, the daily closing, the
// report choice and the two cash reports, on one station and on two
// stations sharing the office database.
#include "Alias.h"
#include "CajaDeImporte.h"
#include "CajaDeNombre.h"
#include "Conexion.h"
#include "DatosCaja.h"
#include "DatosCuentas.h"
#include "DatosDelRegistro.h"
#include "ErrorDeDatos.h"
#include "GrillaDatos.h"
#include "Importe.h"
#include "LecturaDeReportes.h"
#include "MensajesVistos.h"
#include "Modulo.h"
#include "OficinaDePrueba.h"
#include "PanelCuentaCorriente.h"
#include "ReporteCaja.h"
#include "ReporteCajaMes.h"
#include "SeccionCaja.h"
#include "UCargarCaja.h"
#include "UCargarMovimientoDeCuenta.h"
#include "UCerrarCaja.h"
#include "UImprimirCaja.h"
#include "VistaPrevia.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <deque>
#include <functional>
#include <memory>

namespace {
const QString MensajeDeFecha =
    QStringLiteral("La Fecha del movimiento debe ser mayor a la \r\nFecha del último cierre "
                   "realizado: ");
const QString Ocupado = QStringLiteral("El movimiento de caja esta siendo usado por otro usuario");
const QString ErrorDeCierre = QStringLiteral("Se ha producido un error al cerrar la Caja");

// One station: its data module and the cash section on a bare work area.
struct TEstacionCaja {
    explicit TEstacionCaja(const TAlias* alias = nullptr) {
        modulo = alias ? std::make_unique<TModulo>(*alias) : std::make_unique<TModulo>();
        area = std::make_unique<QWidget>();
        area->resize(700, 500);
        seccion = std::make_unique<TSeccionCaja>(*modulo, area.get());
        QObject::connect(seccion.get(), &TSeccion::SeleccionCambiada,
                         [this](const QString& t) { seleccion = t; });
    }
    ~TEstacionCaja() {
        seccion.reset();
        area.reset();
        modulo.reset();
    }
    TTable* caja() const { return modulo->Parte<TDatosCaja>().tCaja; }
    TTable* cierres() const { return modulo->Parte<TDatosCaja>().tCierreDeCaja; }
    TCargarCaja& dialogo() const { return *seccion->CargarCaja(); }

    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<QWidget> area;
    std::unique_ptr<TSeccionCaja> seccion;
    QString seleccion;
};

// Runs one action on each showing of a modal dialog, in order; a showing
// with no action left is cancelled, so that a test never hangs.
class TGuion : public QObject {
public:
    TGuion(QDialog* d, std::deque<std::function<void()>> acciones)
        : dialogo_(d), acciones_(std::move(acciones)) {
        d->installEventFilter(this);
    }
    ~TGuion() override { dialogo_->removeEventFilter(this); }
    int sobrantes = 0; // showings that found no action

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show) {
            QTimer::singleShot(0, this, [this] {
                if (acciones_.empty()) {
                    ++sobrantes;
                    dialogo_->reject();
                    return;
                }
                auto a = std::move(acciones_.front());
                acciones_.pop_front();
                a();
            });
        }
        return false;
    }

private:
    QDialog* dialogo_;
    std::deque<std::function<void()>> acciones_;
};

void Movimiento(TEstacionCaja& e, int control, const QDate& fecha, double importe,
                const QString& nombre = QStringLiteral("Perez, Juan"),
                const QString& detalle = QStringLiteral("Consulta")) {
    e.caja()->AppendRecord({control, fecha, nombre, detalle, importe});
}

void Cierre(TEstacionCaja& e, const QDate& fecha, double inicial, double entradas, double salidas,
            int ce = 1, int cs = 1) {
    e.cierres()->AppendRecord(
        {fecha, inicial, inicial + entradas - salidas, entradas, ce, salidas, cs});
}

int ContarFilas(TEstacionCaja& e, const QString& tabla) {
    QSqlQuery& q = e.modulo->Conexion()->Ejecutar(QStringLiteral("SELECT count(*) FROM ") + tabla);
    const int n = q.next() ? q.value(0).toInt() : -1;
    q.finish();
    return n;
}

int UltimoControl(TEstacionCaja& e) {
    QSqlQuery& q = e.modulo->Conexion()->Ejecutar(QStringLiteral("SELECT Control FROM Control"));
    const int n = q.next() ? q.value(0).toInt() : -1;
    q.finish();
    return n;
}

// Fills the movement dialog and presses Aceptar.
std::function<void()> Llenar(TCargarCaja& d, bool entrada, const QDate& fecha, double importe,
                             const QString& nombre = QStringLiteral("Gomez, Ana")) {
    return [&d, entrada, fecha, importe, nombre] {
        (entrada ? d.Entrada : d.Salida)->setChecked(true);
        d.Fecha->setDate(fecha);
        d.Paciente->setText(nombre);
        d.Detalle->setEditText(QStringLiteral("Arreglo"));
        d.Importe->setValue(importe);
        d.Aceptar->click();
    };
}

std::function<void()> Cancelar(QDialog& d) {
    return [&d] { d.reject(); };
}

const QDate D(2024, 3, 6);

// Puts the cash book's current record on the movement of that number.
bool IrAlMovimiento(TEstacionCaja& e, int control) {
    TTable* t = e.caja();
    for (t->First(); !t->Eof(); t->Next())
        if (t->FieldByName("Control")->AsInteger() == control) return true;
    return false;
}

TDatosCuentas::TAsiento PagoDeCuenta(const QDate& fecha, qint64 centavos) {
    TDatosCuentas::TAsiento a;
    a.Fecha = fecha;
    a.Concepto = QStringLiteral("Pago");
    a.Pago = TImporte::DeCentavos(centavos);
    return a;
}

// A movement's amount in cents; -1 when there is no movement of that number.
qint64 ImporteDe(TEstacionCaja& e, int control) {
    QSqlQuery& q = e.modulo->Conexion()->Ejecutar(
        QStringLiteral("SELECT Importe FROM MovimientosDeCaja WHERE Control = ?"), {control});
    const qint64 c = q.next() ? TImporte::DeDouble(q.value(0).toDouble()).Centavos() : -1;
    q.finish();
    return c;
}

// Two stations, and payments "en caja" written from accounts: patient 5
// owes a charge of 1.000,00 and paid 300,00 on D+1, a day closed since,
// and 200,00 on D+2; supplier 8 was paid 45,00 on D+2.
struct TPagosDeCuenta {
    explicit TPagosDeCuenta(TOficinaDePrueba& oficina) : alias(oficina.Alias()), otra(&alias) {
        TDatosCuentas::TAsiento cargo;
        cargo.Fecha = D;
        cargo.Concepto = QStringLiteral("Corona");
        cargo.Cargo = TImporte::DeCentavos(100000);
        cuentas().Agregar(TTitular::Paciente, 5, cargo);
        const TDatosCuentas::TEnCaja caja{QStringLiteral("Paz, Eva"), QStringLiteral("Honorarios")};
        cuentas().AgregarEnCaja(TTitular::Paciente, 5, PagoDeCuenta(D.addDays(1), 30000), caja,
                                &cerrado);
        cuentas().AgregarEnCaja(TTitular::Paciente, 5, PagoDeCuenta(D.addDays(2), 20000), caja,
                                &abierto);
        cuentas().AgregarEnCaja(TTitular::Proveedor, 8, PagoDeCuenta(D.addDays(2), 4500),
                                {QStringLiteral("Dental Sur"), QStringLiteral("Insumos")},
                                &proveedor);
        Cierre(e, D.addDays(1), 0, 300, 0);
        e.caja()->Refresh();
        movCerrado = cuentas().Movimiento(cerrado)->MovimientoDeCaja;
        movAbierto = cuentas().Movimiento(abierto)->MovimientoDeCaja;
        movProveedor = cuentas().Movimiento(proveedor)->MovimientoDeCaja;
    }
    TDatosCuentas& cuentas() { return e.modulo->Parte<TDatosCuentas>(); }
    qint64 Saldo() { return cuentas().Saldo(TTitular::Paciente, 5).Centavos(); }
    qint64 Importe(int control) { return ImporteDe(e, control); }

    TEstacionCaja e;
    TAlias alias;
    TEstacionCaja otra;
    qint64 cerrado = 0, abierto = 0, proveedor = 0;
    int movCerrado = 0, movAbierto = 0, movProveedor = 0;
};
} // namespace

class TPruebaCaja : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { oficina_ = std::make_unique<TOficinaDePrueba>(); }
    void cleanup() { oficina_.reset(); }

    // The list: columns, amount columns by sign, striping.
    void ListaDeMovimientos() {
        TEstacionCaja e;
        Movimiento(e, 1, D, 1500.5);
        Movimiento(e, 2, D, -20);
        Movimiento(e, 3, D, 0);
        TGrillaDatos* g = e.seccion->GrillaCaja;
        TModeloGrilla* m = g->Modelo();
        QCOMPARE(m->rowCount(), 3);
        const QStringList titulos = {"Fecha", "Nombre", "Detalle", "Entradas", "Salidas"};
        const QList<int> anchos = {90, 163, 180, 100, 100};
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), titulos[c]);
            QCOMPARE(m->Columnas()[c].Ancho, anchos[c]);
        }
        QCOMPARE(m->Columnas()[3].Alineacion & Qt::AlignRight, Qt::AlignRight);
        QCOMPARE(m->Columnas()[0].Alineacion & Qt::AlignHCenter, Qt::AlignHCenter);
        // An income, an expense without sign in its own column, a zero as income.
        QCOMPARE(m->Texto(m->Registro(0), 3), QStringLiteral("1.500,50"));
        QCOMPARE(m->Texto(m->Registro(0), 4), QString());
        QCOMPARE(m->Texto(m->Registro(1), 3), QString());
        QCOMPARE(m->Texto(m->Registro(1), 4), QStringLiteral("20,00"));
        QCOMPARE(m->Texto(m->Registro(2), 3), QStringLiteral("0,00"));
        e.caja()->Last();
        const auto fondo = [m](int f) {
            return m->data(m->index(f, 1), Qt::BackgroundRole).value<QColor>();
        };
        QCOMPARE(fondo(0), QColor(Qt::white));
        QCOMPARE(fondo(1), QColor(225, 230, 225));
    }

    // Entering the section: the last closing named, the last movement chosen.
    void EntradaEnLaSeccion() {
        TEstacionCaja e;
        e.seccion->Entrar();
        QCOMPARE(e.seleccion, QStringLiteral(" Fecha del último cierre: No existen registros"));
        Movimiento(e, 7, D.addDays(1), 10);
        Movimiento(e, 9, D.addDays(1), 10);
        Movimiento(e, 8, D.addDays(1), 10);
        Movimiento(e, 10, D, 10);
        Cierre(e, D.addDays(-3), 0, 0, 0);
        Cierre(e, D, 0, 10, 0);
        e.caja()->First();
        e.cierres()->First();
        e.seccion->Entrar();
        QCOMPARE(e.seleccion, QStringLiteral(" Fecha del último cierre: 06/03/2024"));
        QCOMPARE(e.caja()->FieldByName("Control")->AsInteger(), 9);
    }

    // The date rule of Aceptar, for add and modify alike.
    void ReglaDeFecha_data() {
        QTest::addColumn<bool>("conCierre");
        QTest::addColumn<int>("dias"); // the movement's date from D
        QTest::addColumn<bool>("aceptado");
        QTest::newRow("sin cierre, fecha pasada") << false << -400 << true;
        QTest::newRow("el día del último cierre") << true << 0 << false;
        QTest::newRow("antes del último cierre") << true << -1 << false;
        QTest::newRow("el día siguiente") << true << 1 << true;
    }
    void ReglaDeFecha() {
        QFETCH(bool, conCierre);
        QFETCH(int, dias);
        QFETCH(bool, aceptado);
        TEstacionCaja e;
        TMensajesVistos vistos;
        if (conCierre) Cierre(e, D, 0, 0, 0);
        TCargarCaja& d = e.dialogo();
        bool quedoAbierto = false;
        TGuion g(&d, {[&] {
            Llenar(d, true, D.addDays(dias), 5)();
            quedoAbierto = d.isVisible();
            if (quedoAbierto) {
                QCOMPARE(d.focusWidget(), static_cast<QWidget*>(d.Fecha));
                d.reject();
            }
        }});
        e.seccion->CargarMovimientoCaja(1);
        QCOMPARE(!quedoAbierto, aceptado);
        QCOMPARE(ContarFilas(e, "MovimientosDeCaja"), aceptado ? 1 : 0);
        QCOMPARE(vistos.textos, aceptado
                                    ? QStringList()
                                    : QStringList{MensajeDeFecha + QStringLiteral("06/03/2024")});
    }

    // Adding: the sign rule, one control number per add and none on cancel.
    void AgregarMovimiento() {
        TEstacionCaja e;
        TMensajesVistos vistos;
        TCargarCaja& d = e.dialogo();
        const int antes = UltimoControl(e);
        {
            TGuion g(&d, {Cancelar(d)});
            e.seccion->CargarMovimientoCaja(1);
        }
        QCOMPARE(UltimoControl(e), antes);
        QCOMPARE(ContarFilas(e, "MovimientosDeCaja"), 0);
        {
            TGuion g(&d, {Llenar(d, false, D, 1234.5), Llenar(d, true, D, -3)});
            e.seccion->CargarMovimientoCaja(1);
            e.seccion->CargarMovimientoCaja(1);
        }
        QCOMPARE(UltimoControl(e), antes + 2);
        e.caja()->First();
        QCOMPARE(e.caja()->FieldByName("Control")->AsInteger(), antes + 1);
        QCOMPARE(e.caja()->FieldByName("Importe")->AsFloat(), -1234.5);
        QCOMPARE(e.caja()->FieldByName("Paciente")->AsString(), QStringLiteral("Gomez, Ana"));
        QCOMPARE(e.caja()->FieldByName("Detalle")->AsString(), QStringLiteral("Arreglo"));
        e.caja()->Next();
        // A negative number typed as an income turns it into an expense.
        QCOMPARE(e.caja()->FieldByName("Importe")->AsFloat(), -3.0);
        // The add dialog starts checked on Entrada with today and nothing else.
        TGuion g(&d, {[&] {
            QVERIFY(d.Entrada->isChecked());
            QCOMPARE(d.Fecha->date(), QDate::currentDate());
            QCOMPARE(d.Paciente->text(), QString());
            QCOMPARE(d.Importe->value(), 0.0);
            QVERIFY(d.Detalle->count() > 0); // the income list
            d.reject();
        }});
        e.seccion->CargarMovimientoCaja(1);
        QVERIFY(vistos.textos.isEmpty());
    }

    // Modify and delete against the closed days.
    void DiasCerrados() {
        TEstacionCaja e;
        TMensajesVistos vistos;
        Movimiento(e, 1, D.addDays(-2), 10); // closed day
        Movimiento(e, 2, D.addDays(-1), 20); // skipped, not closed
        Movimiento(e, 3, D.addDays(1), 30);  // open, after the closing
        Cierre(e, D.addDays(-2), 0, 10, 0);
        Cierre(e, D, 10, 0, 0);
        TTable* t = e.caja();
        t->First();
        e.seccion->ModificarMovimiento();
        e.seccion->EliminarMovimiento();
        QCOMPARE(vistos.textos,
                 (QStringList{"No puede modificar registros de Caja con fechas ya cerradas",
                              "No puede eliminar registros de Caja con fechas ya cerradas"}));
        vistos.Olvidar();
        // The skipped day opens for modify but keeps failing until moved on.
        t->Next();
        TCargarCaja& d = e.dialogo();
        bool refusado = false;
        {
            TGuion g(&d, {[&] {
                QCOMPARE(d.Fecha->date(), D.addDays(-1));
                d.Aceptar->click();
                refusado = d.isVisible();
                d.Fecha->setDate(D.addDays(2));
                d.Aceptar->click();
            }});
            e.seccion->ModificarMovimiento();
        }
        QVERIFY(refusado);
        QCOMPARE(vistos.textos, QStringList{MensajeDeFecha + QStringLiteral("06/03/2024")});
        QCOMPARE(t->FieldByName("Fecha")->AsDate(), D.addDays(2));
        QCOMPARE(t->FieldByName("Control")->AsInteger(), 2);
        // A skipped day's movement can be deleted; Cancel on the question keeps it.
        Movimiento(e, 4, D.addDays(-1), 40);
        t->First();
        t->Next();
        QCOMPARE(t->FieldByName("Control")->AsInteger(), 4);
        vistos.Olvidar();
        vistos.respuesta = false;
        e.seccion->EliminarMovimiento();
        QCOMPARE(ContarFilas(e, "MovimientosDeCaja"), 4);
        vistos.respuesta = true;
        e.seccion->EliminarMovimiento();
        QCOMPARE(ContarFilas(e, "MovimientosDeCaja"), 3);
        QCOMPARE(vistos.textos.last(),
                 QStringLiteral("¿Esta seguro que desea eliminar el registro de Caja?"));
    }

    void TablaVacia() {
        TEstacionCaja e;
        TMensajesVistos vistos;
        e.seccion->ModificarMovimiento();
        e.seccion->EliminarMovimiento();
        QCOMPARE(vistos.textos, (QStringList{"No existen registros de Caja para modificar",
                                             "No existen registros de Caja para eliminar"}));
    }

    // An income of 0 opens as "Salida" and stays 0; cancel releases the lock.
    void ModificarCeroYCancelar() {
        TEstacionCaja e;
        TMensajesVistos vistos;
        Movimiento(e, 1, D, 0);
        TCargarCaja& d = e.dialogo();
        {
            TGuion g(&d, {[&] {
                QVERIFY(d.Salida->isChecked());
                QCOMPARE(d.Importe->value(), 0.0);
                d.Aceptar->click();
            }});
            e.caja()->First();
            e.seccion->ModificarMovimiento();
        }
        QCOMPARE(e.caja()->FieldByName("Importe")->AsFloat(), 0.0);
        QCOMPARE(e.caja()->FieldByName("Entradas")->AsString(), QStringLiteral("0,00"));

        TEstacionCaja otra(nullptr);
        {
            TGuion g(&d, {[&] {
                d.Importe->setValue(99);
                // Held while the dialog is open.
                otra.caja()->First();
                QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, otra.caja()->Edit());
                d.reject();
            }});
            e.seccion->ModificarMovimiento();
        }
        QCOMPARE(e.caja()->State(), TEstado::Navegacion);
        otra.caja()->Refresh();
        otra.caja()->First();
        otra.caja()->Edit(); // released
        QCOMPARE(otra.caja()->FieldByName("Importe")->AsFloat(), 0.0);
        // While the other station holds it, modify says so and writes nothing.
        TGuion g(&d, {});
        e.seccion->ModificarMovimiento();
        QCOMPARE(g.sobrantes, 0);
        QCOMPARE(vistos.textos, QStringList{Ocupado});
        otra.caja()->Cancel();
    }

    // Closing figures for the kinds of day.
    void FigurasDelCierre_data() {
        QTest::addColumn<QList<double>>("importes");
        QTest::addColumn<double>("entradas");
        QTest::addColumn<int>("cantEntradas");
        QTest::addColumn<double>("salidas");
        QTest::addColumn<int>("cantSalidas");
        QTest::newRow("solo entradas") << QList<double>{10.5, 20} << 30.5 << 2 << 0.0 << 0;
        QTest::newRow("solo salidas") << QList<double>{-7.25} << 0.0 << 0 << 7.25 << 1;
        QTest::newRow("sin movimientos") << QList<double>{} << 0.0 << 0 << 0.0 << 0;
        QTest::newRow("con un cero") << QList<double>{0, 5, -2, 0} << 5.0 << 1 << 2.0 << 1;
        QTest::newRow("iguales en valor") << QList<double>{3, -3} << 3.0 << 1 << 3.0 << 1;
    }
    void FigurasDelCierre() {
        QFETCH(QList<double>, importes);
        QFETCH(double, entradas);
        QFETCH(int, cantEntradas);
        QFETCH(double, salidas);
        QFETCH(int, cantSalidas);
        TEstacionCaja e;
        TMensajesVistos vistos;
        // The latest closing is after D: its final balance opens D anyway.
        Cierre(e, D.addDays(5), 100, 50, 0);
        int n = 1;
        for (double v : importes)
            Movimiento(e, n++, D, v);
        Movimiento(e, n++, D.addDays(-1), 999); // another day counts nothing
        TCerrarCaja& c = *e.seccion->CerrarCaja();
        c.FechaDeCierre->setDate(D.addDays(-1)); // a day of income before...
        c.FechaDeCierre->setDate(D);             // ...never carries its count here
        QCOMPARE(c.FiguraSaldoInicial(), 150.0);
        QCOMPARE(c.FiguraEntradas(), entradas);
        QCOMPARE(c.CantidadDeEntradas(), cantEntradas);
        QCOMPARE(c.FiguraSalidas(), salidas);
        QCOMPARE(c.CantidadDeSalidas(), cantSalidas);
        QCOMPARE(c.FiguraSaldoFinal(), 150.0 + entradas - salidas);
        QVERIFY(c.ConfirmarCierre->isEnabled());
        QVERIFY(!c.ImprimirCaja->isEnabled());
        c.ConfirmarCierreClick();
        QCOMPARE(vistos.textos,
                 QStringList{QStringLiteral("La Caja del día: 06/03/2024 ha sido cerrada")});
        QVERIFY(!c.ConfirmarCierre->isEnabled());
        QVERIFY(c.ImprimirCaja->isEnabled());
        QVERIFY(e.cierres()->FindKey({D}));
        const auto f = [&](const char* n) { return e.cierres()->FieldByName(n)->AsFloat(); };
        QCOMPARE(f("SaldoInicial"), 150.0);
        QCOMPARE(f("Entradas"), entradas);
        QCOMPARE(f("Salidas"), salidas);
        QCOMPARE(f("SaldoFinal"), 150.0 + entradas - salidas);
        QCOMPARE(e.cierres()->FieldByName("CantidadDeEntradas")->AsInteger(), cantEntradas);
        QCOMPARE(e.cierres()->FieldByName("CantidadDeSalidas")->AsInteger(), cantSalidas);
    }

    // A closed date shows its stored row, not the movements; first closing opens at 0.
    void FechaYaCerrada() {
        TEstacionCaja e;
        TCerrarCaja& c = *e.seccion->CerrarCaja();
        Movimiento(e, 1, D, 40);
        c.FechaDeCierre->setDate(D.addDays(1));
        c.FechaDeCierre->setDate(D);
        QCOMPARE(c.FiguraSaldoInicial(), 0.0);
        QCOMPARE(c.SaldoInicial->text(), QStringLiteral("$ 0,00"));
        QCOMPARE(c.TotalEntradas->text(), QStringLiteral("$ 40,00"));
        Cierre(e, D, 5, 1, 2);
        c.FechaDeCierre->setDate(D.addDays(1));
        c.FechaDeCierre->setDate(D);
        QCOMPARE(c.FiguraEntradas(), 1.0);
        QCOMPARE(c.FiguraSaldoFinal(), 4.0);
        QVERIFY(!c.ConfirmarCierre->isEnabled());
        QVERIFY(c.ImprimirCaja->isEnabled());
    }

    // Amounts add up to the cent over thousands of movements.
    void SumasAlCentavo() {
        TEstacionCaja e;
        TMensajesVistos vistos;
        const QList<double> valores = {0.10, 0.20, 1234567.89, -0.30, -1234.56, 0.01};
        qint64 centavosEntrada = 0, centavosSalida = 0;
        TConexion* cx = e.modulo->Conexion();
        cx->EnTransaccion([&] {
            for (int i = 0; i < 3000; ++i) {
                const double v = valores[i % valores.size()];
                Movimiento(e, i + 1, D, v);
                const qint64 c = qRound64(v * 100);
                (c > 0 ? centavosEntrada : centavosSalida) += c > 0 ? c : -c;
            }
        });
        TCerrarCaja& c = *e.seccion->CerrarCaja();
        c.FechaDeCierre->setDate(D.addDays(1));
        c.FechaDeCierre->setDate(D);
        QCOMPARE(qRound64(c.FiguraEntradas() * 100), centavosEntrada);
        QCOMPARE(qRound64(c.FiguraSalidas() * 100), centavosSalida);
        // Stored exactly at the cent, so what any tool reads adds up too.
        c.ConfirmarCierreClick();
        QVERIFY(e.cierres()->FindKey({D}));
        QCOMPARE(e.cierres()->FieldByName("Entradas")->AsFloat(), centavosEntrada / 100.0);
        QCOMPARE(e.cierres()->FieldByName("SaldoFinal")->AsFloat(),
                 (centavosEntrada - centavosSalida) / 100.0);
        QCOMPARE(c.TotalEntradas->text(), QStringLiteral("$ 617.284.100,00"));
        // What is stored is the amount the box showed, to the cent.
        TCargarCaja& d = e.dialogo();
        QString mostrado;
        TGuion g(&d, {[&] {
            d.Entrada->setChecked(true);
            d.Fecha->setDate(D.addDays(1));
            d.Importe->setValue(1234.565);
            mostrado = d.Importe->text();
            d.Aceptar->click();
        }});
        e.seccion->CargarMovimientoCaja(1);
        e.caja()->Last();
        QVERIFY(!mostrado.isEmpty());
        QCOMPARE(
            TImporte::DeDouble(e.caja()->FieldByName("Importe")->AsFloat()).TextoDeOchoCifras(),
            mostrado);
    }

    // The amount format, shared by the list and the reports.
    void FormatoDeImporte_data() {
        QTest::addColumn<double>("importe");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("reporte");
        QTest::newRow("cero") << 0.0 << "0,00"
                              << "$0,00";
        QTest::newRow("centavos") << 0.1 << "0,10"
                                  << "$0,10";
        QTest::newRow("miles") << 1234.5 << "1.234,50"
                               << "$1.234,50";
        QTest::newRow("ocho cifras") << 1234567.89 << "1.234.567,90"
                                     << "$1.234.567,90";
        QTest::newRow("nueve cifras") << 123456789.0 << "1,2345679E+8"
                                      << "$1,2345679E+8";
        // Eight digits that round up to nine are written as nine are.
        QTest::newRow("redondea a nueve cifras") << 99999999.5 << "1,0000000E+8"
                                                 << "$1,0000000E+8";
        QTest::newRow("ocho cifras justas") << 99999999.49 << "99.999.999,00"
                                            << "$99.999.999,00";
        QTest::newRow("negativo que redondea a nueve cifras") << -99999999.5 << "-1,0000000E+8"
                                                              << "$1,0000000E+8";
        QTest::newRow("negativo") << -20.0 << "-20,00"
                                  << "$20,00";
    }
    void FormatoDeImporte() {
        QFETCH(double, importe);
        QFETCH(QString, lista);
        QFETCH(QString, reporte);
        QCOMPARE(TImporte::DeDouble(importe).TextoDeOchoCifras(), lista);
        QCOMPARE(ImporteDeReporte(importe), reporte);
    }

    // Two stations: a movement for a day the other closed a moment earlier.
    void DosEstacionesMovimientoEnDiaCerrado() {
        TEstacionCaja a;
        TAlias alias = oficina_->Alias();
        TEstacionCaja b(&alias);
        TMensajesVistos vistos;
        b.cierres()->IsEmpty(); // b has read the closings: none yet
        const int antes = UltimoControl(a);
        TCargarCaja& d = b.dialogo();
        TGuion g(&d, {[&] {
                          // a closes D while b's dialog is open
                          TCerrarCaja& c = *a.seccion->CerrarCaja();
                          c.FechaDeCierre->setDate(D.addDays(1));
                          c.FechaDeCierre->setDate(D);
                          c.ConfirmarCierreClick();
                          Llenar(d, true, D, 10)();
                      },
                      Cancelar(d)});
        b.seccion->CargarMovimientoCaja(1);
        QCOMPARE(ContarFilas(a, "MovimientosDeCaja"), 0);
        QCOMPARE(UltimoControl(a), antes);
        QVERIFY(vistos.textos.contains(MensajeDeFecha + QStringLiteral("06/03/2024")));
    }

    // Two stations: the other closes the day while this one asks whether to
    // delete one of its movements; the delete is refused and the movement stays.
    void DosEstacionesBorranEnDiaCerrado() {
        TEstacionCaja a;
        Movimiento(a, 1, D, 10);
        TAlias alias = oficina_->Alias();
        TEstacionCaja b(&alias);
        TMensajesVistos vistos;
        b.caja()->First();
        QCOMPARE(b.caja()->FieldByName("Control")->AsInteger(), 1);
        Mensajes::FijarRespondedor([&](const QString&, const QString& texto, bool pregunta) {
            vistos.textos << texto;
            if (pregunta) Cierre(a, D, 0, 10, 0);
            return true;
        });
        b.seccion->EliminarMovimiento();
        QCOMPARE(vistos.textos,
                 (QStringList{"¿Esta seguro que desea eliminar el registro de Caja?",
                              "No puede eliminar registros de Caja con fechas ya cerradas"}));
        QCOMPARE(ContarFilas(a, "MovimientosDeCaja"), 1);
        QCOMPARE(b.caja()->RecordCount(), 1);
        QCOMPARE(b.caja()->State(), TEstado::Navegacion);
        // Nothing is left locked: the other station can still take the record.
        a.caja()->First();
        a.caja()->Edit();
        a.caja()->Cancel();
    }

    // Closing a day cannot be undone: the Return that reaches the dialog
    // from the date box, which has the focus as it opens, closes nothing;
    // the button's own accelerator does.
    void CierreSinReturn() {
        TEstacionCaja e;
        TMensajesVistos vistos;
        TCerrarCaja& c = *e.seccion->CerrarCaja();
        int trasReturn = -1, trasAtajo = -1;
        TGuion g(&c, {[&] {
            QApplication::setActiveWindow(&c);
            QVERIFY(QTest::qWaitForWindowActive(&c));
            QVERIFY(c.ConfirmarCierre->isEnabled());
            QWidget* foco = QApplication::focusWidget();
            QVERIFY(foco);
            QVERIFY(foco == c.FechaDeCierre || foco->parentWidget() == c.FechaDeCierre);
            QTest::keyClick(foco, Qt::Key_Return);
            QTest::keyClick(foco, Qt::Key_Enter);
            trasReturn = ContarFilas(e, "CierresDeCaja");
            QVERIFY(c.isVisible());
            QTest::keyClick(foco, Qt::Key_C, Qt::AltModifier);
            // An accelerator presses its button as a click shown on it.
            QTest::qWait(300);
            trasAtajo = ContarFilas(e, "CierresDeCaja");
            c.reject();
        }});
        e.seccion->AbrirCierreDeCaja();
        QCOMPARE(g.sobrantes, 0);
        QCOMPARE(trasReturn, 0);
        QCOMPARE(trasAtajo, 1);
        QCOMPARE(vistos.textos.size(), 1); // "La Caja del día: ... ha sido cerrada"
    }

    // The date boxes chosen by their calendar take no keyboard steps; the
    // down arrow opens the calendar instead.
    void FechasSinPasosDeTeclado_data() {
        QTest::addColumn<QString>("caja");
        QTest::addColumn<int>("tecla");
        QTest::newRow("cierre, flecha abajo") << "FechaDeCierre" << int(Qt::Key_Down);
        QTest::newRow("cierre, flecha arriba") << "FechaDeCierre" << int(Qt::Key_Up);
        QTest::newRow("cierre, página abajo") << "FechaDeCierre" << int(Qt::Key_PageDown);
        QTest::newRow("desde, flecha abajo") << "DesdeFecha" << int(Qt::Key_Down);
        QTest::newRow("hasta, flecha abajo") << "HastaFecha" << int(Qt::Key_Down);
    }
    void FechasSinPasosDeTeclado() {
        QFETCH(QString, caja);
        QFETCH(int, tecla);
        TEstacionCaja e;
        TMensajesVistos vistos;
        Cierre(e, D.addDays(-10), 0, 0, 0);
        QDialog* d = caja == QLatin1String("FechaDeCierre")
                         ? static_cast<QDialog*>(e.seccion->CerrarCaja())
                         : static_cast<QDialog*>(e.seccion->ImprimirCajaDialogo());
        d->show();
        QApplication::setActiveWindow(d);
        QVERIFY(QTest::qWaitForWindowActive(d));
        if (auto* entre = d->findChild<QRadioButton*>(QStringLiteral("rbEntreFechas")))
            entre->click();
        auto* f = d->findChild<QDateEdit*>(caja);
        QVERIFY(f && f->isEnabled());
        f->setDate(D);
        f->setFocus();
        QTest::keyClick(f, Qt::Key(tecla));
        QCOMPARE(f->date(), D);
        QCOMPARE(f->calendarWidget()->isVisible(), tecla == Qt::Key_Down);
        f->calendarWidget()->window()->hide();
        d->hide();
    }

    // The amount shows its own form while it is typed, not only once left.
    void ImporteMientrasSeTipea_data() {
        QTest::addColumn<QString>("tipeado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<double>("valor");
        QTest::newRow("miles con decimales") << "1234,5"
                                             << "1.234,50" << 1234.5;
        QTest::newRow("millones") << "1234567"
                                  << "1.234.567,00" << 1234567.0;
        QTest::newRow("decimales sobre los mostrados") << "12,345"
                                                       << "12,34" << 12.34;
        QTest::newRow("separador otra vez") << "5,,7"
                                            << "5,70" << 5.7;
        QTest::newRow("negativo") << "-20,5"
                                  << "-20,50" << -20.5;
    }
    void ImporteMientrasSeTipea() {
        QFETCH(QString, tipeado);
        QFETCH(QString, mostrado);
        QFETCH(double, valor);
        TEstacionCaja e;
        TCargarCaja& d = e.dialogo();
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.Importe->setValue(0);
        d.Importe->setFocus();
        d.Importe->selectAll();
        QTest::keyClicks(d.Importe, tipeado);
        QVERIFY(d.Importe->hasFocus());
        QCOMPARE(d.Importe->text(), mostrado);
        QCOMPARE(d.Importe->value(), valor);
        // Deleting the decimal separator changes nothing.
        d.Importe->findChild<QLineEdit*>()->setCursorPosition(
            int(mostrado.indexOf(QLatin1Char(','))) + 1);
        QTest::keyClick(d.Importe, Qt::Key_Backspace);
        QCOMPARE(d.Importe->text(), mostrado);
        d.hide();
    }

    // Two stations confirm the same date: one closing, the second is told.
    void DosEstacionesCierranElMismoDia() {
        TEstacionCaja a;
        TAlias alias = oficina_->Alias();
        TEstacionCaja b(&alias);
        TMensajesVistos vistos;
        Movimiento(a, 1, D, 10);
        TCerrarCaja& ca = *a.seccion->CerrarCaja();
        TCerrarCaja& cb = *b.seccion->CerrarCaja();
        for (TCerrarCaja* c : {&ca, &cb}) {
            c->FechaDeCierre->setDate(D.addDays(1));
            c->FechaDeCierre->setDate(D);
            QVERIFY(c->ConfirmarCierre->isEnabled());
        }
        ca.ConfirmarCierreClick();
        cb.ConfirmarCierreClick();
        QCOMPARE(vistos.textos.last(), ErrorDeCierre);
        QCOMPARE(ContarFilas(a, "CierresDeCaja"), 1);
        QVERIFY(cb.ConfirmarCierre->isEnabled()); // the dialog stays open
        // The schema itself refuses a second row for the date.
        QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, Cierre(b, D, 0, 0, 0));
    }

    // The month list across a year boundary, and the monthly totals.
    void ListaDeMeses() {
        TEstacionCaja e;
        TMensajesVistos vistos;
        TImprimirCaja& p = *e.seccion->ImprimirCajaDialogo();
        p.FormShow();
        QVERIFY(!p.Imprimir->isEnabled());
        QCOMPARE(p.lbMeses->count(), 0);
        Cierre(e, QDate(2000, 11, 30), 0, 100, 10);
        Cierre(e, QDate(2000, 12, 1), 90, 40, 0);
        Cierre(e, QDate(2000, 12, 31), 130, 20, 30);
        Cierre(e, QDate(2001, 1, 2), 120, 0, 0);
        Cierre(e, QDate(2001, 3, 15), 120, 1, 1);
        Movimiento(e, 1, QDate(2001, 2, 10), 500); // a month without a closing
        p.FormShow();
        QVERIFY(p.Imprimir->isEnabled());
        QStringList lineas;
        for (int i = 0; i < p.lbMeses->count(); ++i)
            lineas << p.lbMeses->item(i)->text();
        QCOMPARE(lineas, (QStringList{"Noviembre del 2000", "Diciembre del 2000", "Enero del 2001",
                                      "Marzo del 2001"}));
        QCOMPARE(p.iFechaMeses,
                 (QStringList{"01/11/2000", "01/12/2000", "01/01/2001", "01/03/2001"}));
        QCOMPARE(p.fFechaMeses,
                 (QStringList{"01/12/2000", "01/01/2001", "01/02/2001", "01/04/2001"}));
        QCOMPARE(p.DesdeFecha->date(), QDate(2000, 11, 30));
        QCOMPARE(p.HastaFecha->date(), QDate(2001, 3, 15));
        QVERIFY(p.rbPorFecha->isChecked());
        QCOMPARE(e.cierres()->FieldByName("Fecha")->AsDate(), QDate(2001, 3, 15));
        QCOMPARE(p.FechaSeleccionada->text(), QStringLiteral("15/03/2001"));
        // Money columns in the currency format, the expense column without sign.
        TModeloGrilla* m = p.GrillaCierresDeCaja->Modelo();
        QCOMPARE(m->Texto(m->Registro(0), 1), QStringLiteral("$ 0,00"));
        QCOMPARE(m->Texto(m->Registro(0), 2), QStringLiteral("$ 100,00"));
        QCOMPARE(m->Texto(m->Registro(0), 3), QStringLiteral("$ 10,00"));
        QVERIFY(p.pPorFecha->isEnabled() && !p.pPorMes->isEnabled());

        // December: both of its closings, the 31st included.
        p.rbPorMEs->click();
        QVERIFY(p.pPorMes->isEnabled() && !p.pPorFecha->isEnabled());
        p.lbMeses->setCurrentRow(1);
        p.ImprimirClick();
        TReporteCajaMes& r = *e.seccion->ReporteCajaMes();
        QCOMPARE(r.lTitulo->Caption, QStringLiteral("Reporte de caja mensual"));
        QCOMPARE(r.lTitulo1->Caption, QStringLiteral("Diciembre del 2000"));
        QCOMPARE(r.TotalEntradas->Caption, QStringLiteral("$60,00"));
        QCOMPARE(r.PromedioEntradas->Caption, QStringLiteral("$30,00"));
        QCOMPARE(r.TotalSalidas->Caption, QStringLiteral("$30,00"));
        QCOMPARE(r.PromedioSalidas->Caption, QStringLiteral("$15,00"));
        QCOMPARE(e.seccion->VistaPrevia()->windowTitle(),
                 QStringLiteral("Reporte de caja - Diciembre del 2000"));
        auto paginas = r.Diagramar();
        const QStringList textos = TextosDePagina(*paginas, 1);
        for (const char* t : {"Reporte de caja mensual", "Diciembre del 2000", "Detalle", "Totales",
                              "Promedios", "Entradas:", "Salidas:", "$60,00", "$15,00"})
            QVERIFY2(textos.contains(QString::fromUtf8(t)), t);

        // Between dates, reversed: zeros.
        p.rbEntreFechas->click();
        p.DesdeFecha->setDate(QDate(2001, 3, 15));
        p.HastaFecha->setDate(QDate(2000, 11, 30));
        p.ImprimirClick();
        QCOMPARE(r.lTitulo->Caption, QStringLiteral("Reporte de caja entre fechas"));
        QVERIFY(r.lTitulo1->Caption.startsWith(QStringLiteral("Del:  ")));
        QVERIFY(r.lTitulo1->Caption.contains(QStringLiteral(" al:  ")));
        for (TEtiqueta* l :
             {r.TotalEntradas, r.PromedioEntradas, r.TotalSalidas, r.PromedioSalidas})
            QCOMPARE(l->Caption, QStringLiteral("$0,00"));
        // Between dates over the whole book: February's movement counts nothing.
        p.DesdeFecha->setDate(QDate(2000, 11, 1));
        p.HastaFecha->setDate(QDate(2001, 12, 31));
        p.ImprimirClick();
        QCOMPARE(r.TotalEntradas->Caption, QStringLiteral("$161,00"));
        QCOMPARE(r.PromedioEntradas->Caption, QStringLiteral("$32,20"));
        p.CerrarClick();
        QVERIFY(!e.modulo->Parte<TDatosCaja>().qConsulta->Active());
        QVERIFY(vistos.textos.isEmpty());
    }

    // The daily report: balances by sign, the lines, totals from the closing.
    void ReporteDiario_data() {
        QTest::addColumn<double>("inicial");
        QTest::addColumn<bool>("conMovimientos");
        QTest::newRow("saldo negativo") << -50.0 << true;
        QTest::newRow("saldo cero, sin movimientos") << 0.0 << false;
        QTest::newRow("saldo positivo") << 75.0 << true;
    }
    void ReporteDiario() {
        QFETCH(double, inicial);
        QFETCH(bool, conMovimientos);
        TEstacionCaja e;
        if (conMovimientos) {
            Movimiento(e, 1, D, 0, QStringLiteral("Cero, Ana"), QStringLiteral("Nada"));
            Movimiento(e, 2, D, -12.5, QStringLiteral("Luz"), QStringLiteral("Factura"));
        }
        Movimiento(e, 3, D.addDays(1), 1000); // another day
        // Totals stored at closing: the report prints them, not the lines.
        Cierre(e, D, inicial, 33, 12.5);
        TCerrarCaja& c = *e.seccion->CerrarCaja();
        c.FechaDeCierre->setDate(D.addDays(1));
        c.FechaDeCierre->setDate(D);
        c.ImprimirCajaClick();
        TReporteCaja& r = *e.seccion->ReporteCaja();
        QCOMPARE(e.seccion->VistaPrevia()->windowTitle(),
                 QStringLiteral("Reporte diario de Caja del día: 06/03/2024"));
        auto paginas = r.Diagramar();
        QCOMPARE(paginas->CantidadDePaginas(), 1);
        const QString ini = ImporteDeReporte(inicial);
        QCOMPARE(r.qrSaldoInicialMas->Caption, inicial >= 0 ? ini : QString());
        QCOMPARE(r.qrSaldoInicialMenos->Caption, inicial >= 0 ? QString() : ini);
        QCOMPARE(r.qrTotalEntradas->Caption, QStringLiteral("$33,00"));
        QCOMPARE(r.qrTotalSalidas->Caption, QStringLiteral("$12,50"));
        const double final = inicial + 33 - 12.5;
        QCOMPARE(r.qrSaldoFinalMas->Caption, final >= 0 ? ImporteDeReporte(final) : QString());
        QCOMPARE(r.qrSaldoFinalMenos->Caption, final >= 0 ? QString() : ImporteDeReporte(final));
        const QStringList t = TextosDePagina(*paginas, 1);
        QVERIFY(t.contains(QStringLiteral("Reporte diario de Caja")));
        QVERIFY(t.contains(QStringLiteral("Saldo Anterior:")));
        QVERIFY(t.contains(QStringLiteral("Totales:")));
        QVERIFY(t.contains(QStringLiteral("Saldo Final:")));
        QCOMPARE(t.contains(QStringLiteral("Cero, Ana")), conMovimientos);
        QVERIFY(!t.contains(QStringLiteral("$1.000,00")));
        if (conMovimientos) {
            // The zero movement under "Entradas", the expense without sign under "Salidas".
            const TTrazo cero = TrazoDe(*paginas, 1, QStringLiteral("$0,00"));
            const TTrazo gasto = TrazoDe(*paginas, 1, QStringLiteral("$12,50"));
            QVERIFY(cero.Area.right() < 10 + 160.1 && cero.Area.right() > 10 + 128.3);
            QVERIFY(gasto.Area.right() > 10 + 160.1);
        } else {
            // Zero opening balance prints "$0,00" under "Entradas".
            QCOMPARE(r.qrSaldoInicialMas->Caption, QStringLiteral("$0,00"));
        }
        e.seccion->VistaPrevia()->CerrarClick();
        QVERIFY(!e.modulo->Parte<TDatosCaja>().qrCaja->Active());
    }

    // A report asked for from a modal dialog opens its preview over that
    // dialog, and the preview takes the user's clicks: paging, printing and
    // closing work without closing the dialog first.
    void VistaPreviaSobreElDialogo_data() {
        QTest::addColumn<bool>("desdeElCierre");
        QTest::newRow("reportes de caja") << false;
        QTest::newRow("cierre de caja") << true;
    }
    void VistaPreviaSobreElDialogo() {
        QFETCH(bool, desdeElCierre);
        TEstacionCaja e;
        TMensajesVistos vistos;
        Movimiento(e, 1, D, 33);
        Cierre(e, D, 0, 33, 0, 1, 0);
        e.area->show();
        QDialog* d = desdeElCierre ? static_cast<QDialog*>(e.seccion->CerrarCaja())
                                   : e.seccion->ImprimirCajaDialogo();
        TVistaPrevia* v = e.seccion->VistaPrevia();
        bool abierta = false, cerrada = false;
        TGuion guion(d, {[&] {
                         if (desdeElCierre) {
                             e.seccion->CerrarCaja()->FechaDeCierre->setDate(D);
                             e.seccion->CerrarCaja()->ImprimirCaja->click();
                         } else {
                             e.seccion->ImprimirCajaDialogo()->Imprimir->click();
                         }
                         abierta = QTest::qWaitForWindowExposed(v);
                         // Through the window, as the system hands a click
                         // over: a window a modal dialog blocks drops it.
                         QTest::mouseClick(v->windowHandle(), Qt::LeftButton, {},
                                           v->Cerrar->mapTo(v, v->Cerrar->rect().center()));
                         cerrada = !v->isVisible();
                         d->reject();
                     }});
        d->exec();
        QVERIFY(abierta);
        QVERIFY2(cerrada, "the preview over the dialog took no click");
        QVERIFY(vistos.textos.isEmpty());
    }

    // The movement dialog's name button never moves the patient register.
    void CalendariosDelReportePorTeclado() {
        // The range's dates take no typing, but their calendars answer the
        // keyboard: F4 opens one, the arrows and Av Pág move, Intro takes.
        TEstacionCaja e;
        TMensajesVistos vistos;
        TImprimirCaja& p = *e.seccion->ImprimirCajaDialogo();
        p.FormShow();
        p.show();
        p.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        p.rbEntreFechas->click();
        p.DesdeFecha->setDate(QDate(2001, 3, 15));
        p.DesdeFecha->setFocus();
        QTest::keyClicks(p.DesdeFecha, QStringLiteral("9"));
        QCOMPARE(p.DesdeFecha->date(), QDate(2001, 3, 15));
        QTest::keyClick(p.DesdeFecha, Qt::Key_F4);
        QCalendarWidget* calendario = p.DesdeFecha->calendarWidget();
        QVERIFY(QTest::qWaitFor([calendario] { return calendario->isVisible(); }));
        const auto tecla = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
        tecla(Qt::Key_Right);
        tecla(Qt::Key_Down);
        tecla(Qt::Key_PageDown);
        tecla(Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([calendario] { return !calendario->isVisible(); }));
        QCOMPARE(p.DesdeFecha->date(), QDate(2001, 4, 23));
        p.hide();
    }

    void BotonDeNombre() {
        TEstacionCaja e;
        TTable* p = e.modulo->Parte<TDatosDelRegistro>().tPacientes;
        p->Append();
        p->FieldByName("Apellido")->SetAsString(QStringLiteral("Alba"));
        p->FieldByName("Nombre")->SetAsString(QStringLiteral("Ana"));
        p->Post();
        p->Append();
        p->FieldByName("Apellido")->SetAsString(QStringLiteral("Zarate"));
        p->FieldByName("Nombre")->SetAsString(QStringLiteral("Luis"));
        p->Post();
        p->First();
        const QString antes = p->FieldByName("Paciente")->AsString();
        TCargarCaja& d = e.dialogo();
        // The picker is the movement dialog's: take it through the button.
        QList<QDialog*> dialogos = e.area->findChildren<QDialog*>();
        QDialog* picker = nullptr;
        for (QDialog* x : dialogos)
            if (x->metaObject()->className() == QByteArray("TSeleccionarPaciente")) picker = x;
        QVERIFY(picker);
        TGuion g(picker, {[&] {
                     p->Last();
                     picker->accept();
                 }});
        d.PacienteButtonClick();
        QVERIFY(d.Paciente->text().startsWith(QStringLiteral("Zarate")));
        QCOMPARE(p->FieldByName("Paciente")->AsString(), antes);
    }

    // A payment "en caja" typed in a patient's account panel: the cash
    // book's list on the same station shows its movement as soon as the
    // payment is written, and another station's list through the change
    // notices.
    void PagoDeCuentaEnLaLista() {
        TEstacionCaja e;
        TAlias alias = oficina_->Alias();
        TEstacionCaja otra(&alias);
        TMensajesVistos vistos;
        Movimiento(e, 1, D, 10);
        // Both lists have read the book as it was.
        TModeloGrilla* lista = e.seccion->GrillaCaja->Modelo();
        TModeloGrilla* otraLista = otra.seccion->GrillaCaja->Modelo();
        e.caja()->Last();
        QTRY_COMPARE(otraLista->rowCount(), 1);
        QCOMPARE(lista->rowCount(), 1);
        QWidget area;
        TPanelCuentaCorriente panel(
            *e.modulo, TTitular::Paciente, QStringLiteral("pCtaCtePacientes"),
            [] {
                return TPanelCuentaCorriente::TCuenta{4, QStringLiteral("Paz, Eva")};
            },
            nullptr, &area);
        TCargarMovimientoDeCuenta* d = panel.Dialogo();
        TGuion g(d, {[d] {
                     d->Fecha->setDate(D.addDays(1));
                     d->EsPago->click();
                     d->Concepto->setText(QStringLiteral("Seña"));
                     QTest::keyClicks(d->Importe, QStringLiteral("250,50"));
                     d->RegistrarEnCaja->setChecked(true);
                     QVERIFY(d->DetalleCaja->count() > 0);
                     d->DetalleCaja->setCurrentIndex(0);
                     d->findChild<QPushButton*>(QStringLiteral("Aceptar"))->click();
                 }});
        panel.Agregar();
        QVERIFY2(vistos.textos.isEmpty(), qPrintable(vistos.textos.join('|')));
        QCOMPARE(ContarFilas(e, "MovimientosDeCaja"), 2);
        // This station's list, with no event handled in between.
        QCOMPARE(lista->rowCount(), 2);
        QCOMPARE(lista->Texto(lista->Registro(1), 1), QStringLiteral("Paz, Eva"));
        QCOMPARE(lista->Texto(lista->Registro(1), 3), QStringLiteral("250,50"));
        // The other station's, by its notices.
        QTRY_COMPARE(otraLista->rowCount(), 2);
        QCOMPARE(otraLista->Texto(otraLista->Registro(1), 1), QStringLiteral("Paz, Eva"));
    }

    // A movement an account's payment wrote, deleted from the cash book:
    // the account's entry goes in the same transaction, the balance
    // following; on a closed day, or while another station edits the
    // entry, neither goes. A movement of the cash book alone deletes no
    // entry.
    void BorrarPagoDeCuentaDesdeLaCaja() {
        TPagosDeCuenta p(*oficina_);
        TEstacionCaja& e = p.e;
        TMensajesVistos vistos;
        // A closed day: neither deleted, by the section nor by the data.
        QVERIFY(IrAlMovimiento(e, p.movCerrado));
        e.seccion->EliminarMovimiento();
        QCOMPARE(vistos.textos,
                 QStringList{"No puede eliminar registros de Caja con fechas ya cerradas"});
        QCOMPARE(e.modulo->Parte<TDatosCaja>().EliminarSiFechaAbierta(), D.addDays(1));
        QVERIFY(p.cuentas().Movimiento(p.cerrado).has_value());
        QCOMPARE(p.Importe(p.movCerrado), 30000);
        vistos.Olvidar();
        // Another station editing the entry: the movement stays too.
        p.otra.modulo->Parte<TDatosCuentas>().Tomar(p.abierto);
        QVERIFY(IrAlMovimiento(e, p.movAbierto));
        e.seccion->EliminarMovimiento();
        QCOMPARE(vistos.textos,
                 (QStringList{"¿Esta seguro que desea eliminar el registro de Caja?",
                              "El movimiento de la cuenta corriente esta siendo usado por otro "
                              "usuario"}));
        QCOMPARE(p.Importe(p.movAbierto), 20000);
        QVERIFY(p.cuentas().Movimiento(p.abierto).has_value());
        QCOMPARE(p.Saldo(), 50000);
        QCOMPARE(e.caja()->State(), TEstado::Navegacion);
        p.otra.modulo->Parte<TDatosCuentas>().Soltar(p.abierto);
        vistos.Olvidar();
        // An open day: the movement and the entry go together, the balance
        // follows, and the other entries stay; the account shown on this
        // station follows at once.
        QWidget area;
        auto* panel = new TPanelCuentaCorriente(
            *e.modulo, TTitular::Paciente, QStringLiteral("pCtaCtePacientes"),
            [] {
                return TPanelCuentaCorriente::TCuenta{5, QStringLiteral("Paz, Eva")};
            },
            nullptr, &area);
        panel->FechaDesde->setDate(D.addYears(-1));
        area.show();
        QCOMPARE(panel->GrillaCuenta->Modelo()->rowCount(), 3);
        QVERIFY(IrAlMovimiento(e, p.movAbierto));
        e.seccion->EliminarMovimiento();
        QCOMPARE(vistos.textos,
                 QStringList{"¿Esta seguro que desea eliminar el registro de Caja?"});
        QCOMPARE(panel->GrillaCuenta->Modelo()->rowCount(), 2);
        QVERIFY2(panel->SaldoCuenta->text().contains(QStringLiteral("700,00")),
                 qPrintable(panel->SaldoCuenta->text()));
        QCOMPARE(p.Importe(p.movAbierto), -1);
        QVERIFY(!p.cuentas().Movimiento(p.abierto).has_value());
        QCOMPARE(p.Saldo(), 70000);
        QVERIFY(p.cuentas().Movimiento(p.cerrado).has_value());
        QVERIFY(p.cuentas().Movimiento(p.proveedor).has_value());
        // A movement written in the cash book alone deletes no entry.
        Movimiento(e, 900, D.addDays(4), 10);
        QVERIFY(IrAlMovimiento(e, 900));
        e.seccion->EliminarMovimiento();
        QCOMPARE(ImporteDe(e, 900), -1);
        QCOMPARE(ContarFilas(e, "CuentasCorrientes"), 3);
    }

    // Such a movement's amount and date belong to the account: changed in
    // the cash book they are refused, the dialog shown again with what was
    // typed, and nothing written; its name and detail change there, an
    // expense's as an income's.
    void CambiarPagoDeCuentaDesdeLaCaja() {
        TPagosDeCuenta p(*oficina_);
        TEstacionCaja& e = p.e;
        TMensajesVistos vistos;
        TCargarCaja& d = e.dialogo();
        const QString negado = QStringLiteral(
            "El movimiento de caja es un pago de una cuenta corriente: su importe y su fecha se "
            "modifican desde la cuenta corriente");
        for (const auto& [fecha, pesos] :
             {std::pair(D.addDays(2), 250.0), std::pair(D.addDays(3), 200.0)}) {
            QVERIFY(IrAlMovimiento(e, p.movAbierto));
            TGuion g(&d, {Llenar(d, true, fecha, pesos, QStringLiteral("Paz, Eva")), [&d, fecha] {
                              QCOMPARE(d.Fecha->date(), fecha);
                              d.reject();
                          }});
            e.seccion->ModificarMovimiento();
            QCOMPARE(vistos.textos, QStringList{negado});
            vistos.Olvidar();
            QCOMPARE(p.Importe(p.movAbierto), 20000);
            QCOMPARE(p.cuentas().Movimiento(p.abierto)->Pago.Centavos(), 20000);
            QCOMPARE(p.cuentas().Movimiento(p.abierto)->Fecha, D.addDays(2));
            QCOMPARE(e.caja()->State(), TEstado::Navegacion);
        }
        for (const int control : {p.movAbierto, p.movProveedor}) {
            QVERIFY(IrAlMovimiento(e, control));
            TGuion g(&d, {[&d] {
                d.Paciente->setText(QStringLiteral("Otro nombre"));
                d.Aceptar->click();
            }});
            e.seccion->ModificarMovimiento();
            QVERIFY2(vistos.textos.isEmpty(), qPrintable(vistos.textos.join('|')));
            QVERIFY(IrAlMovimiento(e, control));
            QCOMPARE(e.caja()->FieldByName("Paciente")->AsString(), QStringLiteral("Otro nombre"));
        }
        QCOMPARE(p.Importe(p.movProveedor), -4500);
        QCOMPARE(p.Saldo(), 50000);
    }

    // The movement of a settlement's payment (an insurer's, an income): its
    // name changes in the cash book like any other; deleting it there is
    // refused, since the settlement would stay paid by a movement that is
    // gone (it is taken back from the settlement, with its entry).
    void PagoDeLiquidacionDesdeLaCaja() {
        TPagosDeCuenta p(*oficina_);
        TEstacionCaja& e = p.e;
        TDatosCuentas::TAsiento a = PagoDeCuenta(D.addDays(2), 175050);
        a.Referencia = TDatosCuentas::ReferenciaDeLiquidacion(1);
        qint64 id = 0;
        QCOMPARE(p.cuentas().AgregarEnCaja(
                     TTitular::ObraSocial, 3, a,
                     {QStringLiteral("OSDE"), QStringLiteral("Pago de obra social")}, &id),
                 QDate());
        const int mov = p.cuentas().Movimiento(id)->MovimientoDeCaja;
        e.caja()->Refresh();
        QCOMPARE(p.Importe(mov), 175050);
        TMensajesVistos vistos;
        TCargarCaja& d = e.dialogo();
        QVERIFY(IrAlMovimiento(e, mov));
        {
            TGuion g(&d, {[&d] {
                d.Paciente->setText(QStringLiteral("OSDE Central"));
                d.Aceptar->click();
            }});
            e.seccion->ModificarMovimiento();
        }
        QVERIFY2(vistos.textos.isEmpty(), qPrintable(vistos.textos.join('|')));
        QVERIFY(IrAlMovimiento(e, mov));
        QCOMPARE(e.caja()->FieldByName("Paciente")->AsString(), QStringLiteral("OSDE Central"));
        e.seccion->EliminarMovimiento();
        QCOMPARE(vistos.textos,
                 (QStringList{"¿Esta seguro que desea eliminar el registro de Caja?",
                              "El pago corresponde a una liquidación: anúlelo desde "
                              "Liquidaciones"}));
        QCOMPARE(p.Importe(mov), 175050);
        QVERIFY(p.cuentas().Movimiento(id).has_value());
        QCOMPARE(p.cuentas().Saldo(TTitular::ObraSocial, 3).Centavos(), -175050);
    }

private:
    std::unique_ptr<TOficinaDePrueba> oficina_;
};

QTEST_MAIN(TPruebaCaja)
#include "tst_Caja.moc"
