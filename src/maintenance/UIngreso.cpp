/*
 * Runs the sign-in dialog. Pedir builds and shows it only when the users part says sign-in is
 * active; otherwise it answers true at once. Each press of Ingresar passes the user and password
 * to TDatosDeUsuarios::Ingresar. The dialog closes as accepted only on Hecho. Every other answer,
 * or a data error, leaves it open for another try.
 */
#include "UIngreso.h"

#include "CursorOcupado.h"
#include "DatosDeUsuarios.h"
#include "ErrorDeDatos.h"
#include "Mensajes.h"
#include "Modulo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TIngreso::TIngreso(TModulo& modulo, QWidget* padre) : QDialog(padre), modulo_(modulo) {
    setObjectName(QStringLiteral("Ingreso"));
    setWindowTitle(QStringLiteral("Ingresar al sistema"));
    Usuario = new QLineEdit(this);
    Usuario->setObjectName(QStringLiteral("Usuario"));
    Clave = new QLineEdit(this);
    Clave->setObjectName(QStringLiteral("Clave"));
    Clave->setEchoMode(QLineEdit::Password);
    Ingresar = new QPushButton(QStringLiteral("&Ingresar"), this);
    Ingresar->setObjectName(QStringLiteral("Ingresar"));
    Ingresar->setDefault(true);
    Salir = new QPushButton(QStringLiteral("&Salir"), this);
    Salir->setObjectName(QStringLiteral("Salir"));
    connect(Ingresar, &QPushButton::clicked, this, &TIngreso::IngresarClick);
    // Salir rejects the dialog, so Pedir gives false.
    connect(Salir, &QPushButton::clicked, this, &QDialog::reject);
    auto* formulario = new QFormLayout;
    formulario->addRow(QStringLiteral("Usuario:"), Usuario);
    formulario->addRow(QStringLiteral("Contraseña:"), Clave);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(Ingresar);
    botones->addWidget(Salir);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(formulario);
    todo->addLayout(botones);
    resize(320, 120);
}

bool TIngreso::Pedir(TModulo& modulo, QWidget* padre) {
    // No dialog is built when sign-in is off, so a station with no users starts without being
    // asked.
    if (!modulo.Parte<TDatosDeUsuarios>().IngresoActivo()) return true;
    TIngreso d(modulo, padre);
    return d.exec() == QDialog::Accepted;
}

void TIngreso::IngresarClick() {
    TDatosDeUsuarios::TIngreso r;
    try {
        // ocupado lives only inside the try block, so it has ended before any message box below is
        // shown.
        TCursorOcupado ocupado;
        r = modulo_.Parte<TDatosDeUsuarios>().Ingresar(Usuario->text(), Clave->text());
    } catch (const EErrorDeDatos& e) {
        // A data error is shown and the dialog stays open; the password is kept, because the clear
        // below is never reached.
        Mensajes::Informar(e, this);
        return;
    }
    // The password is cleared after every answer, so each new try has to be typed again.
    Clave->clear();
    switch (r.resultado) {
    case TDatosDeUsuarios::TResultado::Hecho:
        accept();
        return;
    case TDatosDeUsuarios::TResultado::Incorrecto:
        Mensajes::Informar(QStringLiteral("El usuario o la contraseña no son correctos."), this);
        break;
    case TDatosDeUsuarios::TResultado::Esperar:
        // r.segundos is put into the text as it is: with 30 the user reads "espere 30 segundos".
        Mensajes::Informar(QStringLiteral("Demasiadas contraseñas equivocadas para este usuario: "
                                          "espere %1 segundos antes de volver a probar.")
                               .arg(r.segundos),
                           this);
        break;
    }
    // Reached only after a refusal, so the cursor goes back to the password for the next try.
    Clave->setFocus();
}
