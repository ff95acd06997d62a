#pragma once
// The daily cash book as a section: "Movimientos" and "Cierre de caja", both
// on the panel pMovimientosCaja, which is an empty frame until the cash
// movements are built. Entering the section names the last closing in the
// selection line and goes to the last movement.
#include "SeccionProvisional.h"

class TModulo;

class TSeccionCaja : public TSeccionProvisional {
    Q_OBJECT
public:
    TSeccionCaja(TModulo& modulo, QWidget* area, QObject* padre = nullptr);

    void Entrar() override;
    // TO DO with the daily closing: "Cierre de caja" opens the closing
    // dialog and then shows the last closing in the selection line.

private:
    TModulo& modulo_;
};
