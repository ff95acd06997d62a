/*
 * Builds the movement dialog's controls and grid, and handles its buttons. Toggling either kind
 * button reloads the detail list from that kind's file and keeps the typed text. The calculator's
 * result replaces the amount. The name button opens the patient selector and puts the patient's
 * cursor back afterwards. OK passes through the date check against the latest closing, while
 * Cancel rejects with no check.
 */
#include "UCargarCaja.h"
#include "DatosCaja.h"
#include "DatosDelRegistro.h"

#include "AnioDelCalendario.h"
#include "CajaDeImporte.h"
#include "CajaDeNombre.h"
#include "Calculadora.h"
#include "Carpetas.h"
#include "ErrorDeArchivo.h"
#include "ErrorDeDatos.h"
#include "ListasDeSeleccion.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "Regional.h"
#include "USeleccionarPaciente.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {
// The "\r\n" splits the hint over two lines.
const QString Sugerencia = QStringLiteral("Presione aqui para \r\nmostrar la lista de pacientes");
}

TCargarCaja::TCargarCaja(TModulo& modulo, TSeleccionarPaciente* selector, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      modulo_(modulo), selector_(selector) {
    setObjectName(QStringLiteral("CargarCaja"));
    setWindowTitle(QStringLiteral("Carga de Movimientos de Caja"));

    Entrada = new QRadioButton(QStringLiteral("Entrada"), this);
    Entrada->setObjectName(QStringLiteral("Entrada"));
    Salida = new QRadioButton(QStringLiteral("Salida"), this);
    Salida->setObjectName(QStringLiteral("Salida"));
    // A click, and a check made by the program, both reload the list.
    connect(Entrada, &QRadioButton::toggled, this, [this](bool on) {
        if (on) EntradaClick();
    });
    connect(Salida, &QRadioButton::toggled, this, [this](bool on) {
        if (on) EntradaClick();
    });

    Fecha = CajaDeFecha(QStringLiteral("Fecha"), this);

    Paciente = new TCajaDeNombre(1, Sugerencia, this);
    Paciente->setObjectName(QStringLiteral("Paciente"));
    Paciente->setMaxLength(50);
    connect(Paciente, &TCajaDeNombre::ButtonClick, this, [this](int) { PacienteButtonClick(); });

    Detalle = new QComboBox(this);
    Detalle->setObjectName(QStringLiteral("Detalle"));
    Detalle->setEditable(true);
    // NoInsert keeps typed details out of the list, which comes only from the selection file.
    Detalle->setInsertPolicy(QComboBox::NoInsert);
    Detalle->lineEdit()->setMaxLength(50);

    Importe = new TCajaDeImporte(this);
    Importe->setObjectName(QStringLiteral("Importe"));
    BotonCalculadora = new QToolButton(this);
    BotonCalculadora->setObjectName(QStringLiteral("BotonCalculadora"));
    BotonCalculadora->setText(QStringLiteral("="));
    BotonCalculadora->setToolTip(QStringLiteral("Calculadora"));
    // Without focus, tabbing passes over the button from the amount box.
    BotonCalculadora->setFocusPolicy(Qt::NoFocus);
    Calculadora = new TCalculadora(this);
    connect(BotonCalculadora, &QToolButton::clicked, this, &TCargarCaja::ImporteCalculadoraClick);
    connect(Calculadora, &TCalculadora::Resultado, this, [this](double v) {
        Importe->setValue(v);
        Importe->setFocus();
    });

    Aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    Aceptar->setObjectName(QStringLiteral("Aceptar"));
    // Return presses Aceptar, which runs the date check; it does not accept directly.
    Aceptar->setDefault(true);
    connect(Aceptar, &QPushButton::clicked, this, &TCargarCaja::AceptarClick);
    Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* g = new QGridLayout(this);
    auto* tipo = new QHBoxLayout;
    tipo->addWidget(Entrada);
    tipo->addWidget(Salida);
    tipo->addStretch();
    g->addLayout(tipo, 0, 1);
    // Each label goes in column 0 with its control as buddy; the controls sit in column 1.
    const auto etiqueta = [this, g](const QString& texto, QWidget* control, int fila) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(control);
        g->addWidget(l, fila, 0);
    };
    etiqueta(QStringLiteral("Fecha"), Fecha, 1);
    g->addWidget(Fecha, 1, 1, Qt::AlignLeft);
    etiqueta(QStringLiteral("Nombre"), Paciente, 2);
    g->addWidget(Paciente, 2, 1);
    etiqueta(QStringLiteral("Detalle"), Detalle, 3);
    g->addWidget(Detalle, 3, 1);
    etiqueta(QStringLiteral("Importe"), Importe, 4);
    auto* importe = new QHBoxLayout;
    importe->setSpacing(0);
    importe->addWidget(Importe);
    importe->addWidget(BotonCalculadora);
    importe->addStretch();
    g->addLayout(importe, 4, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Aceptar);
    botones->addWidget(Cancelar);
    g->addLayout(botones, 5, 0, 1, 2);
    Importe->setMinimumWidth(120);
    Fecha->setMinimumWidth(110);
    setFixedSize(400, 210);
}

void TCargarCaja::EntradaClick() {
    const QString ruta =
        Carpetas().ListaDeSeleccion(Entrada->isChecked() ? ListasDeSeleccion::EntradasDeCaja
                                                         : ListasDeSeleccion::SalidasDeCaja);
    const QStringList items = LeerListaDeSeleccion(ruta); // raises when unreadable
    // clear() also empties the edit text, so the typed detail is kept and written back after the
    // items are loaded.
    const QString escrito = Detalle->currentText();
    Detalle->clear();
    Detalle->addItems(items);
    Detalle->setEditText(escrito);
}

QString TCargarCaja::MensajeDeFecha(const QDate& ultimoCierre) {
    return QStringLiteral("La Fecha del movimiento debe ser mayor a la \r\nFecha del último cierre "
                          "realizado: ") +
           FechaCortaEspanol(ultimoCierre);
}

void TCargarCaja::AceptarClick() {
    TTable* cierres = modulo_.Parte<TDatosCaja>().tCierreDeCaja;
    // With no closing yet, any date is accepted.
    if (cierres->IsEmpty()) {
        accept();
        return;
    }
    // The cursor moves to the last row, which is taken as the latest closing.
    cierres->Last();
    const QDate ultimo = cierres->FieldByName(QStringLiteral("Fecha"))->AsDate();
    // Strictly later: with a latest closing on 10/03, a movement dated 10/03 is refused and 11/03
    // passes.
    if (Fecha->date() > ultimo) {
        accept();
        return;
    }
    Mensajes::Informar(MensajeDeFecha(ultimo), this);
    Fecha->setFocus();
}

void TCargarCaja::PacienteButtonClick() {
    TTable* p = modulo_.Parte<TDatosDelRegistro>().tPacientes;
    // The selector moves the patients cursor; the bookmark lets it return. The name is read from
    // the current record only after OK and only if the table has rows.
    TBookmark marca = p->GetBookmark();
    if (selector_ && selector_->exec() == QDialog::Accepted && p->RecordCount() > 0)
        Paciente->setText(p->FieldByName(QStringLiteral("Paciente"))->AsString());
    // The patients section's selection stays where it was.
    try {
        p->GotoBookmark(marca);
    } catch (const EErrorDeDatos&) {
        // The patient noted was removed meanwhile.
    }
    // The bookmark is freed whether or not the return succeeded.
    p->FreeBookmark(marca);
}

void TCargarCaja::ImporteCalculadoraClick() {
    // The calculator opens at the amount box and starts from its current value.
    Calculadora->Mostrar(Importe, Importe->value());
}
