/*
 * Builds and checks three modal dialogs used around a settlement: one line of it, the payment that
 * closes it, and the choice of card payments taken from the cash book. Each dialog is filled by a
 * call (Nueva or Editar, Nuevo, Llenar) before it is shown, and its values are read back through
 * getters once it is accepted. The OK button goes to an AceptarClick that runs the checks and
 * calls accept() only when all pass, so a failed check leaves the dialog open with the focus on
 * the field at fault. The TTitular given at construction decides some labels, which fields show
 * and the default cash book concept.
 */
#include "UCargarLineaDeLiquidacion.h"

#include "AnioDelCalendario.h"
#include "BotonesDeDialogo.h"
#include "Carpetas.h"
#include "Error.h"
#include "ListasDeSeleccion.h"
#include "Literal.h"
#include "Mensajes.h"
#include "PartesDeDialogo.h"
#include "Regional.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
// Makes a line edit with an object name, so findChild can locate it, and a limit on the characters
// that can be typed.
QLineEdit* CajaDeTexto(const char* nombre, int largo, QWidget* padre) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setMaxLength(largo);
    return e;
}

// Passes only text that TImporte::Leer can read as an amount strictly greater than a default
// TImporte. Empty, unreadable and not-greater amounts all fail the same way: a message, the focus
// back on the box, and false, so the caller returns before accept().
bool ImporteValido(QLineEdit* caja, QWidget* dialogo) {
    const std::optional<TImporte> importe = TImporte::Leer(caja->text());
    if (importe && *importe > TImporte()) return true;
    Mensajes::Informar(QStringLiteral("Ingrese un importe mayor a cero"), dialogo);
    caja->setFocus();
    return false;
}
} // namespace

// --- A line -----------------------------------------------------------------

TCargarLineaDeLiquidacion::TCargarLineaDeLiquidacion(TTitular tipo, QWidget* padre)
    : QDialog(padre) {
    setObjectName(QStringLiteral("CargarLineaDeLiquidacion"));
    setWindowTitle(L("Línea de liquidación"));
    setModal(true);
    Fecha = CajaDeFecha(QStringLiteral("Fecha"), this);
    Nombre = CajaDeTexto("Nombre", 50, this);
    Afiliado = CajaDeTexto("Afiliado", 30, this);
    Concepto = CajaDeTexto("Concepto", 80, this);
    Importe = CajaDeTexto("Importe", 20, this);
    Importe->setAlignment(Qt::AlignRight);
    // Each state item carries its enum value as data, so Habilitar and Linea read currentData, not
    // the index. Editar selects by index, which depends on Presentada being added first (index 0)
    // and Rechazada second (index 1).
    Estado = new QComboBox(this);
    Estado->setObjectName(QStringLiteral("Estado"));
    Estado->addItem(QStringLiteral("Presentada"), int(TEstadoDeLinea::Presentada));
    Estado->addItem(QStringLiteral("Rechazada"), int(TEstadoDeLinea::Rechazada));
    Motivo = CajaDeTexto("Motivo", 80, this);

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Fecha"), Fecha);
    // A card holder's line names a person and an amount; any other kind of holder names a patient
    // and the amount claimed.
    f->addRow(tipo == TTitular::Tarjeta ? QStringLiteral("Nombre") : QStringLiteral("Paciente"),
              Nombre);
    // The affiliate box is hidden rather than left out, so Nueva, Editar and Linea still clear,
    // fill and read it for every kind of holder.
    if (tipo == TTitular::ObraSocial)
        f->addRow(L("Nro. de afiliado"), Afiliado);
    else
        Afiliado->hide();
    f->addRow(QStringLiteral("Concepto"), Concepto);
    f->addRow(tipo == TTitular::Tarjeta ? QStringLiteral("Importe") : QStringLiteral("Reclamado"),
              Importe);
    f->addRow(QStringLiteral("Estado"), Estado);
    f->addRow(QStringLiteral("Motivo del rechazo"), Motivo);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    auto* botones = BotonesAceptarCancelar(this);
    v->addWidget(botones);
    // Accepted is routed through AceptarClick rather than straight to accept(), so the checks run
    // first.
    connect(botones, &QDialogButtonBox::accepted, this, &TCargarLineaDeLiquidacion::AceptarClick);
    connect(Estado, &QComboBox::currentIndexChanged, this, [this] { Habilitar(); });
    resize(460, sizeHint().height());
}

void TCargarLineaDeLiquidacion::Habilitar() {
    Motivo->setEnabled(Estado->currentData().toInt() == int(TEstadoDeLinea::Rechazada));
}

// The date starts at today when MesDe(today) equals mes, and at mes itself otherwise. For example,
// loading a line into the current month gives today, while loading into an earlier month gives
// that month's date value.
void TCargarLineaDeLiquidacion::Nueva(const QDate& mes) {
    const QDate hoy = QDate::currentDate();
    Fecha->setDate(TDatosLiquidaciones::MesDe(hoy) == mes ? hoy : mes);
    for (QLineEdit* e : {Nombre, Afiliado, Concepto, Importe, Motivo})
        e->clear();
    Estado->setCurrentIndex(0);
    // Called explicitly because setCurrentIndex(0) emits no currentIndexChanged when the index is
    // already 0, and Motivo would keep its old enabled state.
    Habilitar();
    Fecha->setFocus();
}

// Fills every field from a stored line, Afiliado included even when it is hidden. The state box is
// moved to index 1 for Rechazada and to 0 for any other state.
void TCargarLineaDeLiquidacion::Editar(const TDatosLiquidaciones::TLinea& l) {
    Fecha->setDate(l.Fecha);
    Nombre->setText(l.Nombre);
    Afiliado->setText(l.Afiliado);
    Concepto->setText(l.Concepto);
    Importe->setText(l.Importe.Texto());
    Estado->setCurrentIndex(l.Estado == TEstadoDeLinea::Rechazada ? 1 : 0);
    Motivo->setText(l.Motivo);
    Habilitar();
    Fecha->setFocus();
}

// Builds a line from the widgets, trimming each text. An amount that TImporte::Leer cannot read
// becomes a default TImporte. The reason is kept only for a rejected line, so a reason typed
// before switching back to Presentada is dropped.
TDatosLiquidaciones::TLinea TCargarLineaDeLiquidacion::Linea() const {
    TDatosLiquidaciones::TLinea l;
    l.Fecha = Fecha->date();
    l.Nombre = Nombre->text().trimmed();
    l.Afiliado = Afiliado->text().trimmed();
    l.Concepto = Concepto->text().trimmed();
    l.Importe = TImporte::Leer(Importe->text()).value_or(TImporte());
    l.Estado = static_cast<TEstadoDeLinea>(Estado->currentData().toInt());
    l.Motivo = l.Estado == TEstadoDeLinea::Rechazada ? Motivo->text().trimmed() : QString();
    return l;
}

// Checks run in a fixed order: name, concept, amount, then the reason, which is needed only while
// Motivo is enabled (that is, the state is Rechazada). The first failure stops the rest.
void TCargarLineaDeLiquidacion::AceptarClick() {
    // Returns true when the box is missing text. Because the text is trimmed, a box holding only
    // spaces counts as empty.
    const auto falta = [this](QLineEdit* e, const QString& texto) {
        if (!e->text().trimmed().isEmpty()) return false;
        Mensajes::Informar(texto, this);
        e->setFocus();
        return true;
    };
    if (falta(Nombre, QStringLiteral("Ingrese el nombre"))) return;
    if (falta(Concepto, QStringLiteral("Ingrese el concepto"))) return;
    if (!ImporteValido(Importe, this)) return;
    if (Motivo->isEnabled() && falta(Motivo, QStringLiteral("Ingrese el motivo del rechazo")))
        return;
    accept();
}

// --- The payment ------------------------------------------------------------

TPagarLiquidacion::TPagarLiquidacion(TTitular tipo, QWidget* padre) : QDialog(padre), tipo_(tipo) {
    setObjectName(QStringLiteral("PagarLiquidacion"));
    setWindowTitle(L("Pago de la liquidación"));
    setModal(true);
    Titulo = new QLabel(this);
    Titulo->setObjectName(QStringLiteral("TituloPago"));
    QFont negrita = Titulo->font();
    negrita.setBold(true);
    Titulo->setFont(negrita);
    Fecha = CajaDeFecha(QStringLiteral("Fecha"), this);
    Importe = CajaDeTexto("Importe", 20, this);
    Importe->setAlignment(Qt::AlignRight);
    RegistrarEnCaja = new QCheckBox(QStringLiteral("Registrar en caja"), this);
    RegistrarEnCaja->setObjectName(QStringLiteral("RegistrarEnCaja"));
    // The concept combo is editable, but NoInsert keeps typed text out of its list. Its text is
    // limited to 50 characters.
    DetalleCaja = new QComboBox(this);
    DetalleCaja->setObjectName(QStringLiteral("DetalleCaja"));
    DetalleCaja->setEditable(true);
    DetalleCaja->setInsertPolicy(QComboBox::NoInsert);
    DetalleCaja->lineEdit()->setMaxLength(50);

    auto* f = new QFormLayout;
    f->addRow(Titulo);
    f->addRow(QStringLiteral("Fecha"), Fecha);
    f->addRow(QStringLiteral("Importe cobrado"), Importe);
    f->addRow(RegistrarEnCaja);
    f->addRow(QStringLiteral("Concepto en caja"), DetalleCaja);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    auto* botones = BotonesAceptarCancelar(this);
    v->addWidget(botones);
    connect(botones, &QDialogButtonBox::accepted, this, &TPagarLiquidacion::AceptarClick);
    // Ticking the box enables the concept combo directly, with no slot of this class in between.
    connect(RegistrarEnCaja, &QCheckBox::toggled, DetalleCaja, &QWidget::setEnabled);
    resize(420, sizeHint().height());
}

// The title is the holder's name, " - " and the month's text. The amount starts at what is owed,
// and the payment starts outside the cash book.
void TPagarLiquidacion::Nuevo(const QString& titular, const QDate& mes, const TImporte& aPagar) {
    Titulo->setText(titular + QStringLiteral(" - ") + TDatosLiquidaciones::TextoDelMes(mes));
    Fecha->setDate(QDate::currentDate());
    Importe->setText(aPagar.Texto());
    RegistrarEnCaja->setChecked(false);
    // Disabled by hand because setChecked(false) on a box that is already unchecked emits no
    // toggled signal.
    DetalleCaja->setEnabled(false);
    // The pick list is reloaded each time the dialog is filled, before the default concept is
    // written over the edit text.
    RellenarDeLista(DetalleCaja, ListasDeSeleccion::EntradasDeCaja, this);
    // Not "Cobro con tarjeta": that detail marks a patient's card payment,
    // which the next settlement would offer again.
    DetalleCaja->setEditText(tipo_ == TTitular::ObraSocial ? QStringLiteral("Pago de obra social")
                                                           : QStringLiteral("Otros ingresos"));
    Fecha->setFocus();
}

QDate TPagarLiquidacion::FechaDePago() const {
    return Fecha->date();
}

// Text that cannot be read gives a default TImporte. AceptarClick has already refused such text
// unless it is called without an accepted dialog.
TImporte TPagarLiquidacion::ImporteDelPago() const {
    return TImporte::Leer(Importe->text()).value_or(TImporte());
}

// Trimmed, so a concept made only of spaces reads as empty. AceptarClick refuses that while the
// box is ticked.
QString TPagarLiquidacion::DetalleDeCaja() const {
    return RegistrarEnCaja->isChecked() ? DetalleCaja->currentText().trimmed() : QString();
}

// First the amount must be greater than a default TImporte. Then, only when the payment goes to
// the cash book, a non-empty concept is required.
void TPagarLiquidacion::AceptarClick() {
    if (!ImporteValido(Importe, this)) return;
    if (RegistrarEnCaja->isChecked() && DetalleDeCaja().isEmpty()) {
        Mensajes::Informar(QStringLiteral("Elija el concepto del movimiento de caja"), this);
        DetalleCaja->setFocus();
        return;
    }
    accept();
}

// --- Card payments to take --------------------------------------------------

TElegirCobros::TElegirCobros(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("ElegirCobros"));
    setWindowTitle(QStringLiteral("Cobros con tarjeta del libro de caja"));
    setModal(true);
    ListaDeCobros = new QListWidget(this);
    ListaDeCobros->setObjectName(QStringLiteral("ListaDeCobros"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(L("Marque los cobros de esta tarjeta:"), this));
    v->addWidget(ListaDeCobros);
    auto* botones = BotonesAceptarCancelar(this);
    v->addWidget(botones);
    // Accepted calls accept() directly: no check runs, so unticking every row is allowed and gives
    // an empty Elegidos.
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    resize(520, 360);
}

// Keeps its own copy of the payments, so each row can be traced back to its payment by position.
// Every row shows the short date, the name, " - ", the detail and the amount as currency.
void TElegirCobros::Llenar(const QVector<TDatosLiquidaciones::TCobro>& cobros) {
    cobros_ = cobros;
    ListaDeCobros->clear();
    for (const auto& c : cobros) {
        auto* item = new QListWidgetItem(FechaCortaEspanol(c.Fecha) + QStringLiteral("   ") +
                                             c.Nombre + QStringLiteral(" - ") + c.Detalle +
                                             QStringLiteral("   ") + c.Importe.TextoDeMoneda(),
                                         ListaDeCobros);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

// Returns the Movimiento of each ticked row, in list order. Row i is matched with cobros_[i]
// because Llenar added the rows in the same order as the vector.
QVector<int> TElegirCobros::Elegidos() const {
    QVector<int> r;
    for (int i = 0; i < ListaDeCobros->count(); ++i)
        if (ListaDeCobros->item(i)->checkState() == Qt::Checked) r.push_back(cobros_[i].Movimiento);
    return r;
}
