#pragma once
// The four directories (laboratories, health insurers, suppliers, card
// issuers) as sections: the same shape, driven by one table of four
// configurations. The "Datos" panel is an empty frame until the registers
// are built; the other items are raised panels with only their name. The
// selection line follows the current entry's name.
#include "SeccionProvisional.h"

class TModulo;

enum class TDirectorio { Laboratorios, ObrasSociales, Proveedores, Tarjetas };

class TSeccionDirectorio : public TSeccionProvisional {
    Q_OBJECT
public:
    TSeccionDirectorio(TDirectorio directorio, TModulo& modulo, QWidget* area,
                       QObject* padre = nullptr);
    // TO DO with the directory registers: show the first page of the
    // directory's page set on entry, and the toolbar's actions on "Datos".
};
