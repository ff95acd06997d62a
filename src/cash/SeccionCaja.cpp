#include "SeccionCaja.h"

#include "AvisosEnEspera.h"
#include "CajaDeImporte.h"
#include "CajaDeNombre.h"
#include "Conexion.h"
#include "ErrorDeArchivo.h"
#include "ErrorDeDatos.h"
#include "GrillaDatos.h"
#include "Importe.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "Regional.h"
#include "ReporteCaja.h"
#include "ReporteCajaMes.h"
#include "UCargarCaja.h"
#include "UCerrarCaja.h"
#include "UImprimirCaja.h"
#include "USeleccionarPaciente.h"
#include "VistaPrevia.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString Fecha = QStringLiteral("Fecha");
const QString Importe = QStringLiteral("Importe");

// Raised inside a movement's transaction when its day is closed: for a write,
// when its date is not after the latest closing (carried for the message);
// for a delete, when a closing has its very date.
struct EFechaCerrada {
    QDate UltimoCierre;
};
} // namespace

TSeccionCaja::TSeccionCaja(TModulo& modulo, QWidget* area, TVistaPrevia* vista, QObject* padre)
    : TSeccion(padre), modulo_(modulo), vista_(vista) {
    QWidget* ventana = area->window();
    if (!vista_) {
        vistaPropia_ = std::make_unique<TVistaPrevia>(ventana);
        vista_ = vistaPropia_.get();
    }
    seleccionarPaciente_ = std::make_unique<TSeleccionarPaciente>(modulo, ventana);
    cargarCaja_ = std::make_unique<TCargarCaja>(modulo, seleccionarPaciente_.get(), ventana);
    reporteCaja_ = std::make_unique<TReporteCaja>(*modulo.qrCaja, *modulo.tCierreDeCaja,
                                                  *modulo.tProfesional, *vista_);
    cerrarCaja_ = std::make_unique<TCerrarCaja>(modulo, reporteCaja_.get(), ventana);
    reporteCajaMes_ = std::make_unique<TReporteCajaMes>(*modulo.tProfesional, *vista_);
    imprimirCaja_ =
        std::make_unique<TImprimirCaja>(modulo, reporteCaja_.get(), reporteCajaMes_.get(), ventana);

    pMovimientosCaja = new QFrame(area);
    pMovimientosCaja->setObjectName(QStringLiteral("pMovimientosCaja"));
    GrillaCaja = new TGrillaDatos(pMovimientosCaja);
    GrillaCaja->setObjectName(QStringLiteral("GrillaCaja"));
    const Qt::Alignment izquierda = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
    GrillaCaja->SetColumnas({
        {Fecha, QStringLiteral("Fecha"), 90, Qt::AlignCenter},
        {QStringLiteral("Paciente"), QStringLiteral("Nombre"), 163, izquierda},
        {QStringLiteral("Detalle"), QStringLiteral("Detalle"), 180, izquierda},
        {QStringLiteral("Entradas"), QStringLiteral("Entradas"), 100, derecha},
        {QStringLiteral("Salidas"), QStringLiteral("Salidas"), 100, derecha},
    });
    GrillaCaja->SetDataSource(modulo_.dCaja);
    GrillaCaja->SetGetCellParams(
        [](int fila, int, const TRegistro&, QColor& fondo) { fondo = ColorDeFila(fila + 1); });
    connect(GrillaCaja, &TGrillaDatos::DobleClic, this, &TSeccionCaja::ModificarMovimiento);
    auto* avisos =
        new TAvisosEnEspera([this](const TCambios& c) { CambiosDeOtraEstacion(c); }, this);
    connect(&modulo_, &TModulo::CambiosDeOtraEstacion, avisos, &TAvisosEnEspera::Recibir);
    auto* l = new QVBoxLayout(pMovimientosCaja);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(GrillaCaja);
    pMovimientosCaja->hide();
    panel_ = pMovimientosCaja;
}

TSeccionCaja::~TSeccionCaja() {
    // The area may be gone first, taking the panel with it.
    delete panel_.data();
}

QColor TSeccionCaja::ColorDeFila(int numeroDeRegistro) {
    return numeroDeRegistro % 2 ? QColor(Qt::white) : QColor(225, 230, 225);
}

QString TSeccionCaja::Encabezado() const {
    return QStringLiteral("Libro diario de caja");
}

QList<TSeccion::TItem> TSeccionCaja::Items() const {
    return {{QStringLiteral("Movimientos"), QStringLiteral("movimientos"), pMovimientosCaja},
            {QStringLiteral("Cierre de caja"), QStringLiteral("cierre"), pMovimientosCaja}};
}

void TSeccionCaja::EntrarItem(int item) {
    if (item == 2) AbrirCierreDeCaja();
}

void TSeccionCaja::AbrirCierreDeCaja() {
    cerrarCaja_->exec();
    ActualizarUltimoCierre();
}

void TSeccionCaja::ActualizarUltimoCierre() {
    TTable* cierres = modulo_.tCierreDeCaja;
    if (!cierres->Active() || cierres->IsEmpty()) {
        Q_EMIT SeleccionCambiada(QStringLiteral(" Fecha del último cierre: No existen registros"));
        return;
    }
    cierres->Last();
    Q_EMIT SeleccionCambiada(QStringLiteral(" Fecha del último cierre: ") +
                             FechaCortaEspanol(cierres->FieldByName(Fecha)->AsDate()));
}

void TSeccionCaja::CambiosDeOtraEstacion(const TCambios& cambios) {
    try {
        TModulo::Refrescar(modulo_.tCaja, cambios);
        TModulo::Refrescar(modulo_.tCierreDeCaja, cambios);
        // The line belongs to the window only while the book is shown; the
        // next entry into the book works it out again anyway.
        const bool cierres = std::any_of(cambios.begin(), cambios.end(), [](const TCambio& c) {
            return c.Tabla == QLatin1String("CierresDeCaja");
        });
        if (cierres && pMovimientosCaja->isVisible() &&
            modulo_.tCierreDeCaja->State() == TEstado::Navegacion)
            ActualizarUltimoCierre();
    } catch (const EErrorDeDatos&) {
        // Busy or gone for a moment: the next change brings it up to date.
    }
}

void TSeccionCaja::Entrar() {
    ActualizarUltimoCierre();
    if (modulo_.tCaja->Active() && !modulo_.tCaja->IsEmpty()) modulo_.tCaja->Last();
    GrillaCaja->setFocus();
}

void TSeccionCaja::Accion(TAccion accion, int) {
    switch (accion) {
    case Agregar:
        CargarMovimientoCaja(1);
        break;
    case Modificar:
        ModificarMovimiento();
        break;
    case Eliminar:
        EliminarMovimiento();
        break;
    case Imprimir:
        ImprimirCaja();
        break;
    }
}

bool TSeccionCaja::GrabarSiFechaAbierta(const QDate& fecha, const std::function<void()>& escribir) {
    TConexion* c = modulo_.tCaja->Conexion();
    try {
        c->EnTransaccion([&] {
            // Under the closings' write lock, so that no closing can come
            // between this look and the commit.
            c->BloquearTabla(QStringLiteral("CierresDeCaja"));
            QSqlQuery& q = c->Ejecutar(QStringLiteral("SELECT max(Fecha) FROM CierresDeCaja"));
            QVariant ultimo = q.next() ? q.value(0) : QVariant();
            q.finish();
            if (!ultimo.isNull()) {
                const QDate u = c->ValorDesdeSql(ultimo, TTipoCampo::Fecha).toDate();
                if (u.isValid() && fecha <= u) throw EFechaCerrada{u};
            }
            escribir();
        });
        return true;
    } catch (const EFechaCerrada& e) {
        // The dialog did not know that closing yet: the closings are read
        // again so that it does from now on.
        modulo_.tCierreDeCaja->Refresh();
        Mensajes::Informar(TCargarCaja::MensajeDeFecha(e.UltimoCierre));
        return false;
    }
}

void TSeccionCaja::CargarMovimientoCaja(int modo) {
    TCargarCaja& d = *cargarCaja_;
    TTable* t = modulo_.tCaja;
    if (modo == 1) {
        try {
            if (d.Entrada->isChecked())
                d.EntradaClick();
            else
                d.Entrada->setChecked(true);
        } catch (const EErrorDeArchivo& e) {
            Mensajes::Informar(e);
            return;
        }
        d.Fecha->setDate(QDate::currentDate());
        d.Paciente->clear();
        d.Detalle->setEditText(QString());
        d.Importe->setValue(0);
        for (;;) {
            if (d.exec() != QDialog::Accepted) return;
            const TImporte valor = TImporte::DeDouble(d.Importe->value());
            const TImporte importe = d.Entrada->isChecked() ? valor : -valor;
            const QDate fecha = d.Fecha->date();
            const bool hecho = GrabarSiFechaAbierta(fecha, [&] {
                // Drawn only now, after OK and after the date was found open:
                // a refused movement uses no number.
                const int numero = modulo_.SacarNumeroDeControl(1);
                t->AppendRecord({numero, fecha, d.Paciente->text(), d.Detalle->currentText(),
                                 importe.ComoDouble()});
            });
            if (hecho) return;
        }
    }

    try {
        t->Edit();
        const double guardado = t->FieldByName(Importe)->AsFloat();
        if (guardado > 0) d.Entrada->setChecked(true);
        if (!d.Entrada->isChecked() || guardado <= 0) {
            // An amount of 0 opens as an expense.
            if (d.Salida->isChecked())
                d.EntradaClick();
            else
                d.Salida->setChecked(true);
        } else {
            d.EntradaClick();
        }
        d.Fecha->setDate(t->FieldByName(Fecha)->AsDate());
        d.Paciente->setText(t->FieldByName(QStringLiteral("Paciente"))->AsString());
        d.Detalle->setEditText(t->FieldByName(QStringLiteral("Detalle"))->AsString());
        d.Importe->setValue(d.Entrada->isChecked() ? guardado : -guardado);
        for (;;) {
            if (d.exec() != QDialog::Accepted) {
                t->Cancel();
                return;
            }
            const TImporte valor = TImporte::DeDouble(d.Importe->value());
            const TImporte importe = d.Entrada->isChecked() ? valor : -valor;
            const QDate fecha = d.Fecha->date();
            if (GrabarSiFechaAbierta(fecha, [&] {
                    t->FieldByName(Fecha)->SetAsDate(fecha);
                    t->FieldByName(QStringLiteral("Paciente"))->SetAsString(d.Paciente->text());
                    t->FieldByName(QStringLiteral("Detalle"))
                        ->SetAsString(d.Detalle->currentText());
                    t->FieldByName(Importe)->SetAsFloat(importe.ComoDouble());
                    t->Post();
                }))
                return;
        }
    } catch (const std::exception&) {
        // Whatever failed, the record is not left in edit holding its lock.
        t->Cancel();
        Mensajes::Informar(
            QStringLiteral("El movimiento de caja esta siendo usado por otro usuario"));
    }
}

void TSeccionCaja::ModificarMovimiento() {
    TTable* t = modulo_.tCaja;
    if (t->IsEmpty()) {
        Mensajes::Informar(QStringLiteral("No existen registros de Caja para modificar"));
        return;
    }
    if (modulo_.tCierreDeCaja->FindKey({t->FieldByName(Fecha)->AsDate()})) {
        Mensajes::Informar(
            QStringLiteral("No puede modificar registros de Caja con fechas ya cerradas"));
        return;
    }
    CargarMovimientoCaja(2);
}

void TSeccionCaja::EliminarMovimiento() {
    TTable* t = modulo_.tCaja;
    if (t->IsEmpty()) {
        Mensajes::Informar(QStringLiteral("No existen registros de Caja para eliminar"));
        return;
    }
    if (modulo_.tCierreDeCaja->FindKey({t->FieldByName(Fecha)->AsDate()})) {
        Mensajes::Informar(
            QStringLiteral("No puede eliminar registros de Caja con fechas ya cerradas"));
        return;
    }
    if (!Mensajes::Preguntar(QStringLiteral("¿Esta seguro que desea eliminar el registro de Caja?"),
                             true))
        return;
    const QDate fecha = t->FieldByName(Fecha)->AsDate();
    TConexion* c = t->Conexion();
    try {
        c->EnTransaccion([&] {
            // The day may have been closed on another station while the
            // question was up: looked at again under the closings' write
            // lock, so that no closing comes between this look and the delete.
            c->BloquearTabla(QStringLiteral("CierresDeCaja"));
            QSqlQuery& q =
                c->Ejecutar(QStringLiteral("SELECT count(*) FROM CierresDeCaja WHERE Fecha = ?"),
                            {c->ValorParaSql(fecha, TTipoCampo::Fecha)});
            const bool cerrado = q.next() && q.value(0).toInt() > 0;
            q.finish();
            if (cerrado) throw EFechaCerrada{fecha};
            t->Delete();
        });
    } catch (const EFechaCerrada&) {
        modulo_.tCierreDeCaja->Refresh();
        Mensajes::Informar(
            QStringLiteral("No puede eliminar registros de Caja con fechas ya cerradas"));
    } catch (const std::exception&) {
        Mensajes::Informar(
            QStringLiteral("Se ha producido un error al intentar eliminar el registro de Caja"));
    }
}

void TSeccionCaja::ImprimirCaja() {
    imprimirCaja_->exec();
}
