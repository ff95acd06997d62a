#pragma once
// A section with one item and one panel, made the way every section is.
#include "Seccion.h"

class TModulo;

class TSeccionNueva : public TSeccion {
    Q_OBJECT
public:
    TSeccionNueva(TModulo& modulo, QWidget* area, QObject* padre = nullptr);

    QString Encabezado() const override { return QStringLiteral("Nueva"); }
    QList<TItem> Items() const override;

private:
    QWidget* pNueva;
};
