/*
 * Builds the cash book section and routes its actions. The constructor makes the dialogs and
 * reports once, hands the day report to the closing and print dialogs, and binds the movements
 * list to datos_.dCaja. Toolbar actions go to add, modify, delete or print, whichever item is
 * shown. The last-closing line is rebuilt on entry, after the closing dialog, and on closing
 * changes from elsewhere. Changes reported by other stations and by this one reach
 * CambiosDeOtraEstacion through a single TAvisosEnEspera.
 */
#include "SeccionCaja.h"
#include "DatosCaja.h"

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
// Field names shared by the grid, the closings lookups and the edit path.
const QString Fecha = QStringLiteral("Fecha");
const QString Importe = QStringLiteral("Importe");
} // namespace

TSeccionCaja::TSeccionCaja(TModulo& modulo, QWidget* area, TVistaPrevia* vista, QObject* padre)
    : TSeccion(padre), modulo_(modulo), datos_(modulo.Parte<TDatosCaja>()), vista_(vista) {
    QWidget* ventana = area->window();
    // Without a shared preview window the section owns one in vistaPropia_; from here on vista_
    // points at whichever is used, and both reports are given it.
    if (!vista_) {
        vistaPropia_ = std::make_unique<TVistaPrevia>(ventana);
        vista_ = vistaPropia_.get();
    }
    seleccionarPaciente_ = std::make_unique<TSeleccionarPaciente>(modulo, ventana);
    // Construction order matters: each dialog takes a raw pointer to what was made before it, such
    // as the selector for the movement dialog and both reports for the print dialog.
    cargarCaja_ = std::make_unique<TCargarCaja>(modulo, seleccionarPaciente_.get(), ventana);
    reporteCaja_ = std::make_unique<TReporteCaja>(*modulo.Parte<TDatosCaja>().qrCaja,
                                                  *modulo.Parte<TDatosCaja>().tCierreDeCaja,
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
    GrillaCaja->SetDataSource(datos_.dCaja);
    // Row 0 is passed as record 1, so the first row is white and the second gets the grey-green of
    // ColorDeFila.
    GrillaCaja->SetGetCellParams(
        [](int fila, int, const TRegistro&, QColor& fondo) { fondo = ColorDeFila(fila + 1); });
    connect(GrillaCaja, &TGrillaDatos::DobleClic, this, &TSeccionCaja::ModificarMovimiento);
    // Both station signals feed one receiver, so this station's own changes take the same path as
    // another station's.
    auto* avisos =
        new TAvisosEnEspera([this](const TCambios& c) { CambiosDeOtraEstacion(c); }, this);
    connect(&modulo_, &TModulo::CambiosDeOtraEstacion, avisos, &TAvisosEnEspera::Recibir);
    // A payment "en caja" written from an account on this station: its
    // movement shows here at once, read as another station's would be.
    connect(&modulo_, &TModulo::CambiosDeEstaEstacion, avisos, &TAvisosEnEspera::Recibir);
    auto* l = new QVBoxLayout(pMovimientosCaja);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(GrillaCaja);
    // Hidden until the section is shown; Items gives this frame as the panel of both entries.
    pMovimientosCaja->hide();
    // panel_ is a QPointer, so if the area already deleted the frame, the destructor deletes a
    // null pointer and does nothing.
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

// Items are counted from 1 here: 2 is "Cierre de caja". Entering "Movimientos" does nothing extra.
void TSeccionCaja::EntrarItem(int item) {
    if (item == 2) AbrirCierreDeCaja();
}

void TSeccionCaja::AbrirCierreDeCaja() {
    cerrarCaja_->exec();
    ActualizarUltimoCierre();
}

void TSeccionCaja::ActualizarUltimoCierre() {
    TTable* cierres = datos_.tCierreDeCaja;
    // With the table inactive or without rows, the line says so and the cursor is not moved.
    if (!cierres->Active() || cierres->IsEmpty()) {
        Q_EMIT SeleccionCambiada(QStringLiteral(" Fecha del último cierre: No existen registros"));
        return;
    }
    // The last row is taken as the latest closing; the shared closings cursor stays there
    // afterwards.
    cierres->Last();
    Q_EMIT SeleccionCambiada(QStringLiteral(" Fecha del último cierre: ") +
                             FechaCortaEspanol(cierres->FieldByName(Fecha)->AsDate()));
}

void TSeccionCaja::CambiosDeOtraEstacion(const TCambios& cambios) {
    try {
        // The data follows first; any EErrorDeDatos is caught below, so a failed update only
        // leaves the window behind until the next change.
        datos_.CambiosDeOtraEstacion(cambios);
        // The line belongs to the window only while the book is shown; the
        // next entry into the book works it out again anyway.
        const bool cierres = std::any_of(cambios.begin(), cambios.end(), [](const TCambio& c) {
            return c.Tabla == QLatin1String("CierresDeCaja");
        });
        // Last() moves the closings cursor, so the line is refreshed only in browse state and not
        // while that table is in an edit.
        if (cierres && pMovimientosCaja->isVisible() &&
            datos_.tCierreDeCaja->State() == TEstado::Navegacion)
            ActualizarUltimoCierre();
    } catch (const EErrorDeDatos&) {
        // Busy or gone for a moment: the next change brings it up to date.
    }
}

void TSeccionCaja::Entrar() {
    ActualizarUltimoCierre();
    // The list lands on the newest movement only when there is one to land on.
    if (datos_.tCaja->Active() && !datos_.tCaja->IsEmpty()) datos_.tCaja->Last();
    GrillaCaja->setFocus();
}

// The item argument is ignored: every action works on the movements.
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

bool TSeccionCaja::FechaAbierta(const QDate& ultimoCierre) {
    // An invalid date means nothing refused the write; a valid one is the latest closing, which is
    // then shown in the message.
    if (!ultimoCierre.isValid()) return true;
    Mensajes::Informar(TCargarCaja::MensajeDeFecha(ultimoCierre));
    return false;
}

void TSeccionCaja::CargarMovimientoCaja(int modo) {
    TCargarCaja& d = *cargarCaja_;
    TTable* t = datos_.tCaja;
    if (modo == 1) {
        try {
            // setChecked on a button that is already checked emits no toggled, so the list is
            // reloaded directly; otherwise checking it fires toggled, which reloads.
            if (d.Entrada->isChecked())
                d.EntradaClick();
            else
                d.Entrada->setChecked(true);
        } catch (const EErrorDeArchivo& e) {
            // An unreadable detail list stops the add before the dialog opens.
            Mensajes::Informar(e);
            return;
        }
        d.Fecha->setDate(QDate::currentDate());
        d.Paciente->clear();
        d.Detalle->setEditText(QString());
        d.Importe->setValue(0);
        // The dialog comes back with what was typed until a write succeeds or the user cancels.
        // Example: an expense of 150 on a date that a closing made elsewhere has just shut is
        // refused, the message shows that closing, and the dialog opens again.
        for (;;) {
            if (d.exec() != QDialog::Accepted) return;
            const TImporte valor = TImporte::DeDouble(d.Importe->value());
            // Income is stored positive and expense negative: 150 typed as Salida becomes -150.
            const TImporte importe = d.Entrada->isChecked() ? valor : -valor;
            const QDate fecha = d.Fecha->date();
            if (FechaAbierta(datos_.AgregarMovimiento(fecha, d.Paciente->text(),
                                                      d.Detalle->currentText(), importe)))
                return;
        }
    }

    // Any mode other than 1 edits the current movement; the record is put in edit first, so a lock
    // failure lands in the outer catch.
    try {
        t->Edit();
        const double guardado = t->FieldByName(Importe)->AsFloat();
        // The stored sign chooses the kind. After this line a positive amount has Entrada checked,
        // so the test below reduces to guardado <= 0.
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
        // The box shows the magnitude: a stored -80 opens as Salida with 80, and a stored 0 opens
        // as Salida with 0.
        d.Importe->setValue(d.Entrada->isChecked() ? guardado : -guardado);
        for (;;) {
            if (d.exec() != QDialog::Accepted) {
                // A cancel releases the edit without writing.
                t->Cancel();
                return;
            }
            const TImporte valor = TImporte::DeDouble(d.Importe->value());
            const TImporte importe = d.Entrada->isChecked() ? valor : -valor;
            const QDate fecha = d.Fecha->date();
            try {
                // The write checks the date again under its own lock. On a refused date the dialog
                // reopens with the closing's message, and the record stays in edit throughout.
                if (FechaAbierta(datos_.ModificarMovimiento(fecha, d.Paciente->text(),
                                                            d.Detalle->currentText(), importe)))
                    return;
            } catch (const EMovimientoDeCuenta& e) {
                // Said, and the dialog shown again with what was typed.
                Mensajes::Informar(e);
            }
        }
    } catch (const std::exception&) {
        // Whatever failed, the record is not left in edit holding its lock.
        t->Cancel();
        // This message is shown whatever exception ended the edit.
        Mensajes::Informar(
            QStringLiteral("El movimiento de caja esta siendo usado por otro usuario"));
    }
}

void TSeccionCaja::ModificarMovimiento() {
    TTable* t = datos_.tCaja;
    if (t->IsEmpty()) {
        Mensajes::Informar(QStringLiteral("No existen registros de Caja para modificar"));
        return;
    }
    // Only a closing row on this very date stops the change here; a date before the latest closing
    // is left to the dialog's check on OK and to the write's own check.
    if (datos_.tCierreDeCaja->FindKey({t->FieldByName(Fecha)->AsDate()})) {
        Mensajes::Informar(
            QStringLiteral("No puede modificar registros de Caja con fechas ya cerradas"));
        return;
    }
    CargarMovimientoCaja(2);
}

void TSeccionCaja::EliminarMovimiento() {
    TTable* t = datos_.tCaja;
    if (t->IsEmpty()) {
        Mensajes::Informar(QStringLiteral("No existen registros de Caja para eliminar"));
        return;
    }
    if (datos_.tCierreDeCaja->FindKey({t->FieldByName(Fecha)->AsDate()})) {
        Mensajes::Informar(
            QStringLiteral("No puede eliminar registros de Caja con fechas ya cerradas"));
        return;
    }
    if (!Mensajes::Preguntar(QStringLiteral("¿Esta seguro que desea eliminar el registro de Caja?"),
                             true))
        return;
    try {
        // A valid date back means a closing now covers the movement and nothing was deleted; an
        // invalid one means the row is gone.
        if (datos_.EliminarSiFechaAbierta().isValid())
            Mensajes::Informar(
                QStringLiteral("No puede eliminar registros de Caja con fechas ya cerradas"));
    } catch (const EMovimientoDeCuenta& e) {
        // The account entry behind the movement is being edited elsewhere:
        // nothing deleted, and the person is told why.
        Mensajes::Informar(e);
    } catch (const std::exception&) {
        Mensajes::Informar(
            QStringLiteral("Se ha producido un error al intentar eliminar el registro de Caja"));
    }
}

void TSeccionCaja::ImprimirCaja() {
    // Modal; the report choice and printing happen inside that dialog.
    imprimirCaja_->exec();
}
