/*
 * Builds the parts shared by entry dialogs: the accept/cancel strip and editable combo boxes
 * filled from pick lists in the Datos folder. List paths come from Carpetas().ListaDeSeleccion and
 * are read by LeerListaDeSeleccion; read errors are shown with Mensajes::Informar rather than
 * passed on.
 */
#include "PartesDeDialogo.h"

#include "Carpetas.h"
#include "ErrorDeArchivo.h"
#include "ListasDeSeleccion.h"
#include "Mensajes.h"

#include <QComboBox>
#include <QFile>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

QWidget* BotoneraDeDialogo(QDialog* dialogo) {
    auto* tira = new QFrame(dialogo);
    tira->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), tira);
    aceptar->setObjectName(QStringLiteral("Aceptar"));
    // Enter presses Aceptar; with autoDefault off, Cancelar does not take the default when it has
    // focus, so Enter still accepts.
    aceptar->setDefault(true);
    aceptar->setAutoDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), tira);
    cancelar->setObjectName(QStringLiteral("Cancelar"));
    cancelar->setAutoDefault(false);
    QObject::connect(aceptar, &QPushButton::clicked, dialogo, &QDialog::accept);
    // QDialog already rejects on Esc.
    QObject::connect(cancelar, &QPushButton::clicked, dialogo, &QDialog::reject);
    auto* fila = new QHBoxLayout(tira);
    fila->setContentsMargins(6, 4, 6, 4);
    fila->addStretch(1);
    fila->addWidget(aceptar);
    fila->addWidget(cancelar);
    return tira;
}

void RellenarDeLista(QComboBox* combo, const QString& lista, QWidget* padre,
                     const QStringList* siFalta) {
    // clear() also wipes the edit text, so what was typed is kept here and put back at the end.
    const QString escrito = combo->currentText();
    combo->clear();
    const QString ruta = Carpetas().ListaDeSeleccion(lista);
    try {
        // The fallback is used only when one is given and the file does not exist; an existing
        // file that cannot be read still raises and is reported.
        combo->addItems(siFalta && !QFile::exists(ruta) ? *siFalta : LeerListaDeSeleccion(ruta));
    } catch (const EError& e) {
        Mensajes::Informar(e, padre);
    }
    combo->setEditText(escrito);
}

QComboBox* ComboDeLista(const QString& lista, int largo, QWidget* padre) {
    auto* c = new QComboBox(padre);
    c->setEditable(true);
    // Typed text is not added to the list as a new item.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(4);
    c->lineEdit()->setMaxLength(largo);
    try {
        c->addItems(LeerListaDeSeleccion(Carpetas().ListaDeSeleccion(lista)));
    } catch (const EErrorDeArchivo& e) {
        // A missing list leaves the box empty; the dialog still works.
        Mensajes::Informar(e, padre);
    }
    return c;
}
