#include "BotonesDeDialogo.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

// Builds the two-button box, parented to the dialog. Only rejected() is connected (to reject()),
// so the caller decides what accepting does.
QDialogButtonBox* BotonesAceptarCancelar(QDialog* dialogo) {
    auto* botones = new QDialogButtonBox(dialogo);
    auto* aceptar = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    aceptar->setObjectName(QStringLiteral("Aceptar"));
    // Enter in the dialog presses "Aceptar".
    aceptar->setDefault(true);
    auto* cancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("Cancelar"));
    QObject::connect(botones, &QDialogButtonBox::rejected, dialogo, &QDialog::reject);
    return botones;
}
