/*
 * Builds the confirmation shown before a patient is deleted: a heading, the patient's name in bold
 * red, a framed list of what is deleted with the patient, the question, and Aceptar and Cancelar
 * wired to accept and reject. FijarPaciente sets the name before exec, and showEvent puts the
 * focus on Cancelar each time the dialog is opened by the program.
 */
#include "UBorrarPaciente.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// The flags give a title bar, a system menu and a close button, with the fixed-size hint.
TBorrarPaciente::TBorrarPaciente(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("BorrarPaciente"));
    setWindowTitle(QStringLiteral("Eliminar registro del paciente"));

    auto* encabezado =
        new QLabel(QStringLiteral("Se eliminarán los siguientes registros pertenecientes al "
                                  "paciente:"),
                   this);
    encabezado->setWordWrap(true);
    Paciente = new QLabel(this);
    Paciente->setObjectName(QStringLiteral("Paciente"));
    Paciente->setAlignment(Qt::AlignCenter);
    QFont negrita = Paciente->font();
    negrita.setBold(true);
    Paciente->setFont(negrita);
    Paciente->setStyleSheet(QStringLiteral("color: red"));

    auto* datos = new QLabel(QStringLiteral("Datos a eliminar:"), this);
    auto* caja = new QLabel(this);
    caja->setObjectName(QStringLiteral("Lista"));
    caja->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    caja->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    caja->setAutoFillBackground(true);
    caja->setBackgroundRole(QPalette::Base);
    // An empty first line, then one item a line, as the office has always seen it.
    caja->setText(QStringLiteral("\nDatos generales\nDirecciones\nComunicaciones\nHistoria "
                                 "clinica\nOdontograma\nImagenes\nCuente corriente"));
    auto* pregunta = new QLabel(QStringLiteral("¿Esta seguro que desea continuar?"), this);

    Aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    Aceptar->setObjectName(QStringLiteral("Aceptar"));
    // Without auto-default, focusing Aceptar never makes it the default, so Enter keeps going to
    // Cancelar.
    Aceptar->setAutoDefault(false);
    Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    Cancelar->setDefault(true);
    connect(Aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(Aceptar);
    botones->addWidget(Cancelar);
    botones->addStretch(1);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(encabezado);
    todo->addWidget(Paciente);
    todo->addWidget(datos);
    todo->addWidget(caja);
    todo->addWidget(pregunta);
    todo->addLayout(botones);
    // The size is fixed after the layout is built, so the frame cannot be resized.
    setFixedSize(340, 330);
}

void TBorrarPaciente::FijarPaciente(const QString& paciente) {
    Paciente->setText(paciente);
}

// A show that comes from the window system, such as restoring a minimized window, leaves focus
// where the user left it. A show that comes from the program, such as exec, puts focus back on
// Cancelar.
void TBorrarPaciente::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous()) Cancelar->setFocus();
}
