/*
 * Builds the modal dialog for a laboratory order and moves an order record into and out of it.
 * Nuevo or Editar loads the working copy pedido_ and the widgets. Habilitar keeps the received
 * date, the amount's read-only state and the charge checkbox in line with pedido_.Cargo and the
 * typed values. Pedido() copies the widgets back over pedido_, so fields the dialog has no widget
 * for pass through unchanged. The patient comes only from the selector dialog, which moves the
 * patients table; PacienteButtonClick reads the chosen row and then puts the table back where it
 * was.
 */
#include "UCargarPedido.h"
#include "DatosDelRegistro.h"

#include "AnioDelCalendario.h"
#include "BotonesDeDialogo.h"
#include "CajaDeNombre.h"
#include "Carpetas.h"
#include "ErrorDeArchivo.h"
#include "ErrorDeDatos.h"
#include "ListasDeSeleccion.h"
#include "Mensajes.h"
#include "PartesDeDialogo.h"
#include "Modulo.h"
#include "Regional.h"
#include "Tabla.h"
#include "USeleccionarPaciente.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Makes a line edit with an object name and a limit on the characters that can be typed.
QLineEdit* Caja(const char* nombre, int largo, QWidget* padre) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setMaxLength(largo);
    return c;
}
} // namespace

// modulo_ is kept by reference, so the module must outlive the dialog. selector may be null, in
// which case the patient button picks nothing.
TCargarPedido::TCargarPedido(TModulo& modulo, TSeleccionarPaciente* selector, QWidget* padre)
    : QDialog(padre), modulo_(modulo), selector_(selector) {
    setObjectName(QStringLiteral("CargarPedido"));
    setWindowTitle(QStringLiteral("Pedido al laboratorio"));
    setModal(true);

    Paciente = new TCajaDeNombre(1,
                                 QStringLiteral("Presione aqui para \r\nmostrar la lista de "
                                                "pacientes"),
                                 this);
    Paciente->setObjectName(QStringLiteral("Paciente"));
    // The order belongs to a registered patient: chosen, never typed.
    Paciente->setReadOnly(true);
    connect(Paciente, &TCajaDeNombre::ButtonClick, this, &TCargarPedido::PacienteButtonClick);

    Trabajo = new QComboBox(this);
    Trabajo->setObjectName(QStringLiteral("Trabajo"));
    // The work combo is editable, but NoInsert keeps typed work out of its list. Its text is
    // limited to 30 characters.
    Trabajo->setEditable(true);
    Trabajo->setInsertPolicy(QComboBox::NoInsert);
    Trabajo->lineEdit()->setMaxLength(30);
    Piezas = Caja("Piezas", 30, this);
    Piezas->setPlaceholderText(QStringLiteral("ej. 11, 21"));
    Color = Caja("Color", 20, this);
    Color->setPlaceholderText(QStringLiteral("ej. A2"));
    Enviado = CajaDeFecha(QStringLiteral("Enviado"), this);
    Entrega = CajaDeFecha(QStringLiteral("Entrega"), this);
    EstaRecibido = new QCheckBox(QStringLiteral("Recibido el"), this);
    EstaRecibido->setObjectName(QStringLiteral("EstaRecibido"));
    Recibido = CajaDeFecha(QStringLiteral("Recibido"), this);
    Importe = Caja("Importe", 20, this);
    Importe->setAlignment(Qt::AlignRight);
    Nota = Caja("Nota", 100, this);
    CargarCuenta = new QCheckBox(
        QStringLiteral("Cargar el importe en la cuenta corriente del laboratorio"), this);
    CargarCuenta->setObjectName(QStringLiteral("CargarCuenta"));

    auto* g = new QGridLayout;
    int fila = 0;
    // Adds a labelled row whose widget spans columns 1 to 3. fila is captured by reference, so
    // each call moves on to the next row. Rows that hold two label and widget pairs are laid out
    // by hand with columns 0 to 3.
    const auto etiqueta = [&](const QString& texto, QWidget* w) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(w);
        g->addWidget(l, fila, 0);
        g->addWidget(w, fila++, 1, 1, 3);
    };
    etiqueta(QStringLiteral("Paciente"), Paciente);
    etiqueta(QStringLiteral("Trabajo"), Trabajo);
    g->addWidget(new QLabel(QStringLiteral("Piezas"), this), fila, 0);
    g->addWidget(Piezas, fila, 1);
    g->addWidget(new QLabel(QStringLiteral("Color"), this), fila, 2);
    g->addWidget(Color, fila++, 3);
    g->addWidget(new QLabel(QStringLiteral("Enviado el"), this), fila, 0);
    g->addWidget(Enviado, fila, 1);
    g->addWidget(new QLabel(QStringLiteral("Entrega el"), this), fila, 2);
    g->addWidget(Entrega, fila++, 3);
    g->addWidget(EstaRecibido, fila, 0);
    g->addWidget(Recibido, fila, 1);
    g->addWidget(new QLabel(QStringLiteral("Importe"), this), fila, 2);
    g->addWidget(Importe, fila++, 3);
    etiqueta(QStringLiteral("Nota"), Nota);
    g->addWidget(CargarCuenta, fila++, 0, 1, 4);
    // Only the input columns (1 and 3) stretch; the label columns keep their natural width.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    auto* botones = BotonesAceptarCancelar(this);
    v->addWidget(botones);
    connect(botones, &QDialogButtonBox::accepted, this, &TCargarPedido::AceptarClick);
    // Habilitar runs again each time the received box is toggled and on every keystroke in the
    // amount, so the charge box follows the typing.
    connect(EstaRecibido, &QCheckBox::toggled, this, [this] { Habilitar(); });
    connect(Importe, &QLineEdit::textChanged, this, [this] { Habilitar(); });
    resize(470, sizeHint().height());
}

// Called from both Nuevo and Editar, so the works list is read again each time the dialog is
// filled.
void TCargarPedido::CargarTrabajos() {
    // An office made before the list existed has no file yet: the usual
    // works, until the list is written in the settings.
    static const QStringList usuales{QStringLiteral("Corona"), QStringLiteral("Puente"),
                                     QStringLiteral("Protesis"), QStringLiteral("Alineador")};
    RellenarDeLista(Trabajo, ListasDeSeleccion::Trabajos, this, &usuales);
}

// The received date is editable only while its box is ticked. Charging is offered only for an
// order not yet charged (Cargo is 0) that is ticked as received and has an amount greater than a
// default TImporte. For example, ticking received and typing 1500 enables the box; clearing the
// amount disables it and unticks it. For an order already charged, the box shows as ticked and
// disabled with the past-tense label.
void TCargarPedido::Habilitar() {
    Recibido->setEnabled(EstaRecibido->isChecked());
    const std::optional<TImporte> importe = TImporte::Leer(Importe->text());
    // Charged once: an order already in the account keeps its amount there.
    Importe->setReadOnly(pedido_.Cargo != 0);
    const bool puede =
        pedido_.Cargo == 0 && EstaRecibido->isChecked() && importe && *importe > TImporte();
    CargarCuenta->setEnabled(puede);
    if (pedido_.Cargo != 0) {
        CargarCuenta->setText(QStringLiteral("Cargado en la cuenta corriente del laboratorio"));
        CargarCuenta->setChecked(true);
    } else {
        CargarCuenta->setText(
            QStringLiteral("Cargar el importe en la cuenta corriente del laboratorio"));
        if (!puede) CargarCuenta->setChecked(false);
    }
}

void TCargarPedido::Nuevo(int laboratorio) {
    // Reset so that the Id, patient or Cargo of an order edited earlier never carries over into a
    // new one.
    pedido_ = {};
    pedido_.Laboratorio = laboratorio;
    CargarTrabajos();
    Paciente->clear();
    Trabajo->setEditText(QString());
    Piezas->clear();
    Color->clear();
    const QDate hoy = QDate::currentDate();
    Enviado->setDate(hoy);
    // A week is the usual turn of a laboratory; the user changes it.
    Entrega->setDate(hoy.addDays(7));
    EstaRecibido->setChecked(false);
    // Set now even though the date box is disabled, so ticking received shows today straight away.
    Recibido->setDate(hoy);
    Importe->clear();
    Nota->clear();
    CargarCuenta->setChecked(false);
    Habilitar();
    Paciente->setFocus();
}

// pedido_ takes the whole order, so its Id, laboratory, patient and Cargo survive into Pedido().
// An invalid Recibido date means the order was not received, and the date box is then preset to
// today.
void TCargarPedido::Editar(const TDatosPedidos::TPedido& p) {
    pedido_ = p;
    CargarTrabajos();
    Paciente->setText(p.NombrePaciente);
    Trabajo->setEditText(p.Trabajo);
    Piezas->setText(p.Piezas);
    Color->setText(p.Color);
    Enviado->setDate(p.Enviado);
    Entrega->setDate(p.Entrega);
    EstaRecibido->setChecked(p.Recibido.isValid());
    Recibido->setDate(p.Recibido.isValid() ? p.Recibido : QDate::currentDate());
    // An amount that is not greater than a default TImporte is shown as an empty box rather than
    // as its text.
    Importe->setText(p.Importe > TImporte() ? p.Importe.Texto() : QString());
    Nota->setText(p.Nota);
    // Always unticked here. Habilitar ticks it again for an order that is already charged.
    CargarCuenta->setChecked(false);
    Habilitar();
    Trabajo->setFocus();
}

// Starts from pedido_, so the patient, laboratory, Id and Cargo come from the filling or from the
// selector, not from the widgets. An unticked received box stores a null QDate, and an unreadable
// amount is stored as a default TImporte.
TDatosPedidos::TPedido TCargarPedido::Pedido() const {
    TDatosPedidos::TPedido p = pedido_;
    p.Trabajo = Trabajo->currentText().trimmed();
    p.Piezas = Piezas->text().trimmed();
    p.Color = Color->text().trimmed();
    p.Enviado = Enviado->date();
    p.Entrega = Entrega->date();
    p.Recibido = EstaRecibido->isChecked() ? Recibido->date() : QDate();
    p.Importe = TImporte::Leer(Importe->text()).value_or(TImporte());
    p.Nota = Nota->text().trimmed();
    return p;
}

// The Cargo check is repeated here so that an order already charged never reports true, even
// though its box shows as ticked.
bool TCargarPedido::CargarEnCuenta() const {
    return pedido_.Cargo == 0 && CargarCuenta->isEnabled() && CargarCuenta->isChecked();
}

// Saves the patients table's position as a bookmark and runs the selector. On acceptance, with at
// least one row, it reads Control and Paciente from the row the table is left on. It then goes
// back to the bookmark and frees it whether or not the jump threw.
void TCargarPedido::PacienteButtonClick() {
    TTable* t = modulo_.Parte<TDatosDelRegistro>().tPacientes;
    TBookmark marca = t->GetBookmark();
    // When selector_ is null or the selector is cancelled, the patient stays as it was, but the
    // table is still restored.
    if (selector_ && selector_->exec() == QDialog::Accepted && t->RecordCount() > 0) {
        pedido_.Paciente = t->FieldByName(QStringLiteral("Control"))->AsInteger();
        pedido_.NombrePaciente = t->FieldByName(QStringLiteral("Paciente"))->AsString();
        Paciente->setText(pedido_.NombrePaciente);
    }
    try {
        t->GotoBookmark(marca);
    } catch (const EErrorDeDatos&) {
        // The patient noted was removed meanwhile: the list stays where it is.
    }
    t->FreeBookmark(marca);
}

// Checks run in order: patient chosen (Paciente above 0), work entered, delivery date not before
// the sending date, received date not before the sending date when ticked, and a valid amount. The
// first failure stops the rest. Equal dates pass.
void TCargarPedido::AceptarClick() {
    // negar returns void, so each check can show its message, move the focus and leave
    // AceptarClick in a single return statement.
    const auto negar = [this](const QString& texto, QWidget* w) {
        Mensajes::Informar(texto, this);
        w->setFocus();
    };
    if (pedido_.Paciente <= 0)
        return negar(QStringLiteral("Elija el paciente del pedido"), Paciente);
    if (Trabajo->currentText().trimmed().isEmpty())
        return negar(QStringLiteral("Ingrese el trabajo pedido"), Trabajo);
    if (Entrega->date() < Enviado->date())
        return negar(QStringLiteral("La fecha de entrega no puede ser anterior a la de envío"),
                     Entrega);
    if (EstaRecibido->isChecked() && Recibido->date() < Enviado->date())
        return negar(QStringLiteral("La fecha de recepción no puede ser anterior a la de envío"),
                     Recibido);
    // The amount is optional here. An empty box passes; otherwise the text must be readable and
    // not negative, so zero is accepted, unlike in the settlement dialogs.
    if (!Importe->text().trimmed().isEmpty()) {
        const std::optional<TImporte> importe = TImporte::Leer(Importe->text());
        if (!importe || importe->EsNegativo())
            return negar(QStringLiteral("Ingrese un importe válido"), Importe);
    }
    accept();
}
