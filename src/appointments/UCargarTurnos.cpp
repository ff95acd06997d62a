/*
 * Edits the two patient positions (booked and overbooked) of the appointments table's current row.
 * On each show that the program asks for, FormShow reloads the state list and copies the row's
 * eight fields into the boxes. The picker fills a position's name, hidden Control number and
 * default phone. AvisarPedidos then shows that patient's lab orders not yet received for the
 * slot's day. AceptarClick writes the eight values back into the same fields. The two Anular
 * buttons shift or clear positions, and the caller shows them through MostrarAnular.
 */
#include "UCargarTurnos.h"
#include "DatosDelRegistro.h"
#include "DatosDomicilios.h"
#include "DatosPedidos.h"
#include "DatosTurnos.h"

#include "CajaDeNombre.h"
#include "Carpetas.h"
#include "ErrorDeArchivo.h"
#include "ErrorDeDatos.h"
#include "ListasDeSeleccion.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "Regional.h"
#include "USeleccionarPaciente.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {
const QString Sugerencia = QStringLiteral("Presione aqui para \r\nmostrar la lista de pacientes");

// Reads a field of the table's current row as text.
QString Texto(const TTable* t, const char* campo) {
    return t->FieldByName(QString::fromLatin1(campo))->AsString();
}
} // namespace

TCargarTurno::TCargarTurno(TModulo& modulo, TSeleccionarPaciente* selector, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      modulo_(modulo), selector_(selector) {
    setObjectName(QStringLiteral("CargarTurno"));
    setFixedSize(535, 260);
    ConstruirControles();
}

void TCargarTurno::ConstruirControles() {
    // Tag 1 is the booked position and tag 2 the overbooked one. ButtonClick hands the tag back,
    // so PacienteButtonClick knows which column to fill.
    const auto nombre = [this](const QString& n, int tag) {
        auto* c = new TCajaDeNombre(tag, Sugerencia, this);
        c->setObjectName(n);
        c->setMaxLength(50);
        connect(c, &TCajaDeNombre::ButtonClick, this, &TCargarTurno::PacienteButtonClick);
        return c;
    };
    const auto telefono = [this](const QString& n) {
        auto* c = new QLineEdit(this);
        c->setObjectName(n);
        c->setMaxLength(20);
        return c;
    };
    const auto estado = [this](const QString& n) {
        auto* c = new QComboBox(this);
        c->setObjectName(n);
        // A typed state stays in the edit text and is saved through currentText, but it is never
        // added to the list.
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->lineEdit()->setMaxLength(20);
        return c;
    };
    const auto control = [this](const QString& n) {
        // "0" means no patient. AceptarClick stores this number as the position's Control.
        auto* l = new QLabel(QStringLiteral("0"), this);
        l->setObjectName(n);
        l->hide();
        return l;
    };
    const auto boton = [this](const QString& n, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(n);
        return b;
    };
    Paciente = nombre(QStringLiteral("Paciente"), 1);
    TelefonoPaciente = telefono(QStringLiteral("TelefonoPaciente"));
    EstadoPaciente = estado(QStringLiteral("EstadoPaciente"));
    ControlPaciente = control(QStringLiteral("ControlPaciente"));
    SobreTurno = nombre(QStringLiteral("SobreTurno"), 2);
    TelefonoSobreTurno = telefono(QStringLiteral("TelefonoSobreTurno"));
    EstadoSobreturno = estado(QStringLiteral("EstadoSobreturno"));
    ControlSobreturno = control(QStringLiteral("ControlSobreturno"));
    AnularTurno = boton(QStringLiteral("AnularTurno"), QStringLiteral("Anular turno"));
    AnularSobreTurno =
        boton(QStringLiteral("AnularSobreTurno"), QStringLiteral("Anular sobreturno"));
    const auto aviso = [this](const QString& n) {
        auto* l = new QLabel(this);
        l->setObjectName(n);
        // A line, not a box: dark red on the dialog's own ground.
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(170, 0, 0));
        l->setPalette(p);
        // The column keeps its width: a long warning takes a second line,
        // and every order waited for is in the hint.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    lPedidoPaciente = aviso(QStringLiteral("lPedidoPaciente"));
    lPedidoSobreturno = aviso(QStringLiteral("lPedidoSobreturno"));
    // Raised buttons: flat ones read as plain text beside the boxes.
    for (QPushButton* b : {AnularTurno, AnularSobreTurno}) {
        b->setAutoDefault(false);
        b->hide();
    }
    Aceptar = boton(QStringLiteral("Aceptar"), QStringLiteral("Aceptar"));
    Aceptar->setDefault(true);
    Cancelar = boton(QStringLiteral("Cancelar"), QStringLiteral("Cancelar"));
    Cancelar->setAutoDefault(false);
    connect(Aceptar, &QPushButton::clicked, this, &TCargarTurno::AceptarClick);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(AnularTurno, &QPushButton::clicked, this, &TCargarTurno::AnularTurnoClick);
    connect(AnularSobreTurno, &QPushButton::clicked, this, &TCargarTurno::AnularSobreTurnoClick);

    // Booked patient on the left, overbooked one on the right.
    auto* g = new QGridLayout(this);
    g->setHorizontalSpacing(16);
    g->setVerticalSpacing(2);
    const auto etiqueta = [this](const QString& t, QWidget* buddy) {
        auto* l = new QLabel(t, this);
        l->setBuddy(buddy);
        return l;
    };
    g->addWidget(etiqueta(QStringLiteral("Paciente"), Paciente), 0, 0);
    g->addWidget(Paciente, 1, 0);
    g->addWidget(etiqueta(QStringLiteral("Teléfono del paciente"), TelefonoPaciente), 2, 0);
    g->addWidget(TelefonoPaciente, 3, 0);
    g->addWidget(etiqueta(QStringLiteral("Estado del turno"), EstadoPaciente), 4, 0);
    g->addWidget(EstadoPaciente, 5, 0);
    g->addWidget(AnularTurno, 6, 0, Qt::AlignLeft);
    g->addWidget(etiqueta(QStringLiteral("Sobreturno"), SobreTurno), 0, 1);
    g->addWidget(SobreTurno, 1, 1);
    g->addWidget(etiqueta(QStringLiteral("Teléfono del sobreturno"), TelefonoSobreTurno), 2, 1);
    g->addWidget(TelefonoSobreTurno, 3, 1);
    g->addWidget(etiqueta(QStringLiteral("Estado del turno"), EstadoSobreturno), 4, 1);
    g->addWidget(EstadoSobreturno, 5, 1);
    g->addWidget(AnularSobreTurno, 6, 1, Qt::AlignLeft);
    // The row keeps the buttons' height while they are hidden, so the layout does not jump between
    // the edit and cancel modes.
    g->setRowMinimumHeight(6, AnularTurno->sizeHint().height());
    g->addWidget(lPedidoPaciente, 7, 0);
    g->addWidget(lPedidoSobreturno, 7, 1);
    // Room for two wrapped lines of warning under each column.
    g->setRowMinimumHeight(7, 2 * lPedidoPaciente->fontMetrics().lineSpacing());
    g->setRowStretch(8, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(Aceptar);
    botones->addWidget(Cancelar);
    g->addLayout(botones, 9, 0, 1, 2);
    QWidget* orden[] = {Paciente,           TelefonoPaciente, EstadoPaciente, SobreTurno,
                        TelefonoSobreTurno, EstadoSobreturno, Aceptar,        Cancelar};
    // Chains each widget to the next: 8 widgets give 7 links.
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);
}

void TCargarTurno::MostrarAnular(bool mostrar) {
    AnularTurno->setVisible(mostrar);
    AnularSobreTurno->setVisible(mostrar);
}

void TCargarTurno::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The window system shows the dialog again when it is restored after
    // being minimised with its owner; that is no new show, and refilling
    // would throw away what the user typed.
    if (!e->spontaneous()) FormShow();
}

void TCargarTurno::CargarEstados() {
    QStringList estados;
    try {
        estados =
            LeerListaDeSeleccion(Carpetas().ListaDeSeleccion(ListasDeSeleccion::EstadoDeTurnos));
    } catch (const EErrorDeArchivo& e) {
        // The boxes keep the states of the last show that read the list.
        Mensajes::Informar(e, this);
        return;
    }
    for (QComboBox* c : {EstadoPaciente, EstadoSobreturno}) {
        // Blocking keeps the refill from emitting index changes. clear() also empties the edit
        // text, which FormShow then sets again.
        const QSignalBlocker bloqueo(c);
        c->clear();
        c->addItems(estados);
    }
}

void TCargarTurno::FormShow() {
    // This must come before the setEditText calls below, because refilling the boxes empties their
    // text.
    CargarEstados();
    // Reads whatever row is current, so the caller must place the table on the slot first.
    const TTable* t = modulo_.Parte<TDatosTurnos>().tTurnos;
    setWindowTitle(QStringLiteral("Turno del día: ") +
                   FormatoCampo::FechaCorta(t->FieldByName(QStringLiteral("Fecha"))->AsDate()) +
                   QStringLiteral(" - ") + Texto(t, "fHora") + QStringLiteral(" horas"));
    Paciente->setText(Texto(t, "Paciente1"));
    TelefonoPaciente->setText(Texto(t, "TelefonoPaciente1"));
    ControlPaciente->setText(
        QString::number(t->FieldByName(QStringLiteral("ControlPaciente1"))->AsInteger()));
    EstadoPaciente->setEditText(Texto(t, "EstadoPaciente1"));
    SobreTurno->setText(Texto(t, "Paciente2"));
    TelefonoSobreTurno->setText(Texto(t, "TelefonoPaciente2"));
    ControlSobreturno->setText(
        QString::number(t->FieldByName(QStringLiteral("ControlPaciente2"))->AsInteger()));
    EstadoSobreturno->setEditText(Texto(t, "EstadoPaciente2"));
    AvisarPedidos(1);
    AvisarPedidos(2);
    // Focus goes to the booked position if it is empty; otherwise to the overbooked one.
    if (Paciente->text().trimmed().isEmpty())
        Paciente->setFocus();
    else
        SobreTurno->setFocus();
}

void TCargarTurno::AceptarClick() {
    TTable* t = modulo_.Parte<TDatosTurnos>().tTurnos;
    const auto fijar = [t](const char* campo, const QVariant& v) {
        t->FieldByName(QString::fromLatin1(campo))->SetValue(v);
    };
    fijar("Paciente1", Paciente->text());
    fijar("TelefonoPaciente1", TelefonoPaciente->text());
    fijar("ControlPaciente1", ControlPaciente->text().toInt());
    fijar("EstadoPaciente1", EstadoPaciente->currentText());
    fijar("Paciente2", SobreTurno->text());
    fijar("TelefonoPaciente2", TelefonoSobreTurno->text());
    fijar("ControlPaciente2", ControlSobreturno->text().toInt());
    fijar("EstadoPaciente2", EstadoSobreturno->currentText());
    accept();
}

void TCargarTurno::PacienteButtonClick(int tag) {
    TTable* p = modulo_.Parte<TDatosDelRegistro>().tPacientes;
    // The picker moves the patients table. Its position is restored whether or not a patient was
    // chosen.
    TBookmark marca = p->GetBookmark();
    // The chosen patient is the patients table's current row. An empty table leaves the boxes
    // untouched.
    if (selector_ && selector_->exec() == QDialog::Accepted && p->RecordCount() > 0) {
        const QString nombre = p->FieldByName(QStringLiteral("Paciente"))->AsString();
        const QString control =
            QString::number(p->FieldByName(QStringLiteral("Control"))->AsInteger());
        const QString telefono = TelefonoPredeterminado();
        const bool turno = tag == 1;
        (turno ? static_cast<QLineEdit*>(Paciente) : SobreTurno)->setText(nombre);
        (turno ? ControlPaciente : ControlSobreturno)->setText(control);
        (turno ? TelefonoPaciente : TelefonoSobreTurno)->setText(telefono);
        QComboBox* estado = turno ? EstadoPaciente : EstadoSobreturno;
        // The state resets to the first listed state, or to empty if the list was never read.
        estado->setEditText(estado->count() > 0 ? estado->itemText(0) : QString());
        AvisarPedidos(tag);
    }
    try {
        p->GotoBookmark(marca);
    } catch (const EErrorDeDatos&) {
        // The patient noted was removed meanwhile: the list stays where it is.
    }
    p->FreeBookmark(marca);
}

// The patient's Telefono field holds the ControlComunicar of a contact row, and 0 means none. The
// current row is tried first; otherwise the table is scanned from the start. For example, with 7
// stored and no row numbered 7, the result is empty.
QString TCargarTurno::TelefonoPredeterminado() {
    const int predeterminado = modulo_.Parte<TDatosDelRegistro>()
                                   .tPacientes->FieldByName(QStringLiteral("Telefono"))
                                   ->AsInteger();
    if (predeterminado == 0) return {};
    TTable* c = modulo_.Parte<TDatosDomicilios>().tComunicar;
    const auto numero = [c] {
        return c->FieldByName(QStringLiteral("ControlComunicar"))->AsInteger();
    };
    const auto detalle = [c] { return c->FieldByName(QStringLiteral("Detalle"))->AsString(); };
    if (c->RecordCount() > 0 && numero() == predeterminado) return detalle();
    TBookmark marca = c->GetBookmark();
    QString r;
    c->First();
    while (!c->Eof()) {
        if (numero() == predeterminado) {
            r = detalle();
            break;
        }
        c->Next();
    }
    // The position is only restored when a bookmark was taken, for example not when the table was
    // empty.
    if (marca.Valido()) c->GotoBookmark(marca);
    c->FreeBookmark(marca);
    return r;
}

// Shows the first pending order and how many others there are. For example, three orders give
// "Pedido sin recibir: X, entrega D (y 2 más)", and the tooltip lists all three. A data error
// leaves the list empty and clears the line.
void TCargarTurno::AvisarPedidos(int tag) {
    const bool turno = tag == 1;
    QLabel* linea = turno ? lPedidoPaciente : lPedidoSobreturno;
    const int paciente = (turno ? ControlPaciente : ControlSobreturno)->text().toInt();
    const QDate dia =
        modulo_.Parte<TDatosTurnos>().tTurnos->FieldByName(QStringLiteral("Fecha"))->AsDate();
    QVector<TDatosPedidos::TPedido> pedidos;
    try {
        pedidos =
            modulo_.Parte<TDatosPedidos>().SinRecibirParaElDia(paciente, dia, QDate::currentDate());
    } catch (const EErrorDeDatos&) {
        // Only a warning: the booking goes on without it.
    }
    if (pedidos.isEmpty()) {
        linea->clear();
        linea->setToolTip(QString());
        return;
    }
    const TDatosPedidos::TPedido& p = pedidos.first();
    QString texto = QStringLiteral("Pedido sin recibir: ") + p.Trabajo +
                    QStringLiteral(", entrega ") + FechaCortaEspanol(p.Entrega);
    if (pedidos.size() > 1) texto += QStringLiteral(" (y %1 más)").arg(pedidos.size() - 1);
    linea->setText(texto);
    QStringList todos;
    for (const auto& o : pedidos)
        todos << o.Trabajo + QStringLiteral(" - entrega ") + FechaCortaEspanol(o.Entrega);
    linea->setToolTip(todos.join(QLatin1Char('\n')));
}

void TCargarTurno::AnularTurnoClick() {
    // The overbooked patient moves into the booked position before the right side is cleared.
    // Reversing the order would copy empty boxes.
    Paciente->setText(SobreTurno->text());
    TelefonoPaciente->setText(TelefonoSobreTurno->text());
    ControlPaciente->setText(ControlSobreturno->text());
    EstadoPaciente->setEditText(EstadoSobreturno->currentText());
    AnularSobreTurnoClick();
    // The booked position now holds a different patient, so its warning is recomputed. The
    // overbooked one was redone just above.
    AvisarPedidos(1);
}

void TCargarTurno::AnularSobreTurnoClick() {
    SobreTurno->clear();
    TelefonoSobreTurno->clear();
    EstadoSobreturno->setEditText(QString());
    // Resetting to "0" makes AceptarClick store no Control for the overbooked position.
    ControlSobreturno->setText(QStringLiteral("0"));
    AvisarPedidos(2);
}
