/*
 * Builds the section's single panel as a hidden child of the work area and offers it as one item,
 * "Prueba".
 */
#include "SeccionNueva.h"

#include <QWidget>

TSeccionNueva::TSeccionNueva(TModulo& modulo, QWidget* area, QObject* padre)
    : TSeccion(padre), pNueva(new QWidget(area)) {
    Q_UNUSED(modulo);
    pNueva->setObjectName(QStringLiteral("pNueva"));
    pNueva->hide();
}

QList<TSeccion::TItem> TSeccionNueva::Items() const {
    return {{QStringLiteral("Prueba"), QStringLiteral("nueva"), pNueva}};
}
