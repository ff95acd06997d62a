/*
 * Builds and drives the account-entry dialog. The caller fills it with Nuevo or Editar, which set
 * the mode flags and then call Habilitar. Habilitar also runs on every toggle of Pago or of the
 * cash box, and enables the cash and settle options only for a new payment. AceptarClick keeps the
 * dialog open until the concept, the amount and the cash concept are valid. After OK, the caller
 * reads Asiento, EnCaja and DetalleDeCaja.
 */
#include "UCargarMovimientoDeCuenta.h"

#include "AnioDelCalendario.h"
#include "BotonesDeDialogo.h"
#include "Carpetas.h"
#include "Error.h"
#include "ListasDeSeleccion.h"
#include "Mensajes.h"
#include "PartesDeDialogo.h"
#include "Regional.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The owners whose payments may pass through the office's cash: a patient
// pays in, the office pays its laboratory and its suppliers out. Insurers
// and card issuers settle by transfer, outside the cash book.
bool ConCaja(TTitular t) {
    // For any other owner, the cash box, its combo and its label are hidden. Nuevo leaves the box
    // unchecked, so EnCaja stays false for them.
    return t == TTitular::Paciente || t == TTitular::Laboratorio || t == TTitular::Proveedor;
}
} // namespace

TCargarMovimientoDeCuenta::TCargarMovimientoDeCuenta(TTitular tipo, QWidget* padre)
    : QDialog(padre), tipo_(tipo) {
    setObjectName(QStringLiteral("CargarMovimientoDeCuenta"));
    setWindowTitle(QStringLiteral("Movimiento de cuenta corriente"));
    setModal(true);

    Fecha = CajaDeFecha(QStringLiteral("Fecha"), this);

    Concepto = new QLineEdit(this);
    Concepto->setObjectName(QStringLiteral("Concepto"));
    Concepto->setMaxLength(80);

    EsCargo = new QRadioButton(QStringLiteral("Cargo"), this);
    EsCargo->setObjectName(QStringLiteral("EsCargo"));
    EsPago = new QRadioButton(QStringLiteral("Pago"), this);
    EsPago->setObjectName(QStringLiteral("EsPago"));
    EsCargo->setChecked(true);

    Importe = new QLineEdit(this);
    Importe->setObjectName(QStringLiteral("Importe"));
    Importe->setMaxLength(20);
    Importe->setAlignment(Qt::AlignRight);

    RegistrarEnCaja = new QCheckBox(QStringLiteral("Registrar en caja"), this);
    RegistrarEnCaja->setObjectName(QStringLiteral("RegistrarEnCaja"));
    RegistrarEnCaja->setVisible(ConCaja(tipo_));
    DetalleCaja = new QComboBox(this);
    DetalleCaja->setObjectName(QStringLiteral("DetalleCaja"));
    DetalleCaja->setEditable(true);
    DetalleCaja->setInsertPolicy(QComboBox::NoInsert);
    // The cash concept can be typed, but typing adds no item to the list. The edit holds at most
    // 50 characters.
    DetalleCaja->lineEdit()->setMaxLength(50);
    DetalleCaja->setVisible(ConCaja(tipo_));

    Imputar = new QCheckBox(QStringLiteral("Imputar al cargo elegido en la lista"), this);
    Imputar->setObjectName(QStringLiteral("Imputar"));

    auto* g = new QGridLayout;
    int fila = 0;
    const auto etiqueta = [&](const QString& texto, QWidget* w) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(w);
        g->addWidget(l, fila, 0);
        g->addWidget(w, fila++, 1);
    };
    etiqueta(QStringLiteral("Fecha"), Fecha);
    etiqueta(QStringLiteral("Concepto"), Concepto);
    auto* tipos = new QHBoxLayout;
    tipos->addWidget(EsCargo);
    tipos->addWidget(EsPago);
    tipos->addStretch();
    g->addLayout(tipos, fila++, 1);
    etiqueta(QStringLiteral("Importe"), Importe);
    g->addWidget(RegistrarEnCaja, fila++, 1);
    auto* lCaja = new QLabel(QStringLiteral("Concepto en caja"), this);
    // The label is hidden along with the controls it names, which leaves its grid row empty for
    // owners without cash.
    lCaja->setVisible(ConCaja(tipo_));
    g->addWidget(lCaja, fila, 0);
    g->addWidget(DetalleCaja, fila++, 1);
    g->addWidget(Imputar, fila++, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    auto* botones = BotonesAceptarCancelar(this);
    v->addWidget(botones);
    connect(botones, &QDialogButtonBox::accepted, this, &TCargarMovimientoDeCuenta::AceptarClick);

    // Both toggles re-run Habilitar. A radio pair emits toggled on both buttons, so watching
    // EsPago alone covers a switch in either direction.
    connect(EsPago, &QRadioButton::toggled, this, [this] { Habilitar(); });
    connect(RegistrarEnCaja, &QCheckBox::toggled, this, [this] { Habilitar(); });
    resize(420, sizeHint().height());
}

void TCargarMovimientoDeCuenta::CargarDetalles() {
    // A patient's cash entries are incomes; every other owner's are outgoings. Nuevo calls this,
    // so the list is read again for each new entry.
    RellenarDeLista(DetalleCaja,
                    tipo_ == TTitular::Paciente ? ListasDeSeleccion::EntradasDeCaja
                                                : ListasDeSeleccion::SalidasDeCaja,
                    this);
}

void TCargarMovimientoDeCuenta::Habilitar() {
    const bool pago = EsPago->isChecked();
    // Cash and settling apply to payments only, and never while editing. Switching back to a
    // charge unchecks the cash box, so EnCaja can't stay true for a charge.
    RegistrarEnCaja->setEnabled(pago && !editando_);
    if (!pago && !editando_) RegistrarEnCaja->setChecked(false);
    DetalleCaja->setEnabled(RegistrarEnCaja->isChecked() && !editando_);
    // Settling also needs a chosen charge. An imputable_ of 0 means none, as after Editar.
    Imputar->setEnabled(pago && imputable_ != 0 && !editando_);
    // A disabled Imputar is unchecked, so Asiento never fills Imputacion for it.
    if (!Imputar->isEnabled()) Imputar->setChecked(false);
}

void TCargarMovimientoDeCuenta::Nuevo(qint64 imputable) {
    editando_ = false;
    imputable_ = imputable;
    Fecha->setDate(QDate::currentDate());
    Concepto->clear();
    EsCargo->setChecked(true);
    EsCargo->setEnabled(true);
    Importe->clear();
    RegistrarEnCaja->setChecked(false);
    Imputar->setChecked(false);
    CargarDetalles();
    // Clears the typed cash concept after the list is refilled.
    DetalleCaja->setEditText(QString());
    Habilitar();
    Fecha->setFocus();
}

void TCargarMovimientoDeCuenta::Editar(const TDatosCuentas::TMovimiento& m) {
    editando_ = true;
    imputable_ = 0;
    Fecha->setDate(m.Fecha);
    Concepto->setText(m.Concepto);
    // A movement with a positive Pago is taken as a payment; otherwise its Cargo is shown.
    const bool pago = m.Pago > TImporte();
    (pago ? EsPago : EsCargo)->setChecked(true);
    // A payment written to the cash book stays a payment.
    EsCargo->setEnabled(m.MovimientoDeCaja == 0);
    Importe->setText((pago ? m.Pago : m.Cargo).Texto());
    // For display only. With editando_ set, Habilitar disables the box and EnCaja returns false,
    // so the cash choice can't change.
    RegistrarEnCaja->setChecked(m.MovimientoDeCaja != 0);
    Imputar->setChecked(m.Imputacion != 0);
    DetalleCaja->setEditText(QString());
    Habilitar();
    Fecha->setFocus();
}

TDatosCuentas::TAsiento TCargarMovimientoDeCuenta::Asiento() const {
    TDatosCuentas::TAsiento a;
    a.Fecha = Fecha->date();
    a.Concepto = Concepto->text().trimmed();
    // An amount that does not parse becomes a zero TImporte here rather than failing.
    const TImporte importe = TImporte::Leer(Importe->text()).value_or(TImporte());
    (EsPago->isChecked() ? a.Pago : a.Cargo) = importe;
    if (Imputar->isChecked()) a.Imputacion = imputable_;
    return a;
}

bool TCargarMovimientoDeCuenta::EnCaja() const {
    // Returns false while editing even if the box shows checked, so an edited entry never reports
    // a cash movement.
    return RegistrarEnCaja->isChecked() && !editando_;
}

QString TCargarMovimientoDeCuenta::DetalleDeCaja() const {
    return DetalleCaja->currentText().trimmed();
}

void TCargarMovimientoDeCuenta::AceptarClick() {
    if (Concepto->text().trimmed().isEmpty()) {
        Mensajes::Informar(QStringLiteral("Ingrese el concepto del movimiento"), this);
        Concepto->setFocus();
        return;
    }
    const std::optional<TImporte> importe = TImporte::Leer(Importe->text());
    // Refuses text that does not parse, and any amount of zero or less, such as "0,00".
    if (!importe || !(*importe > TImporte())) {
        Mensajes::Informar(QStringLiteral("Ingrese un importe mayor a cero"), this);
        Importe->setFocus();
        return;
    }
    // The cash concept is required only when the entry goes to the cash book.
    if (EnCaja() && DetalleDeCaja().isEmpty()) {
        Mensajes::Informar(QStringLiteral("Elija el concepto del movimiento de caja"), this);
        DetalleCaja->setFocus();
        return;
    }
    accept();
}
