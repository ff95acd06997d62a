/*
 * Builds the navigation bar's sections from a table of factory functions, one for each of the
 * seven bar headers and in their order. CrearSecciones calls each factory once with the same data
 * module, work area and preview window. It returns the sections as unique_ptrs in the table's
 * order.
 */
#include "Secciones.h"

#include "SeccionCaja.h"
#include "SeccionDirectorio.h"
#include "SeccionPacientes.h"
#include "SeccionTurnos.h"

namespace {
using TFabrica = TSeccion* (*)(TModulo&, QWidget*, TVistaPrevia&);

// The navigation bar's order; a section's dialogs are made with it, so this
// is also the order in which start-up makes them.
const TFabrica Registro[] = {
    [](TModulo& m, QWidget* a, TVistaPrevia& v) -> TSeccion* {
        return new TSeccionTurnos(m, a, v);
    },
    [](TModulo& m, QWidget* a, TVistaPrevia& v) -> TSeccion* {
        return new TSeccionPacientes(m, a, &v);
    },
    [](TModulo& m, QWidget* a, TVistaPrevia& v) -> TSeccion* { return new TSeccionCaja(m, a, &v); },
    [](TModulo& m, QWidget* a, TVistaPrevia& v) -> TSeccion* {
        // The last four sections share one class, told apart by the TDirectorio value passed
        // first.
        return new TSeccionDirectorio(TDirectorio::Laboratorios, m, a, &v);
    },
    [](TModulo& m, QWidget* a, TVistaPrevia& v) -> TSeccion* {
        return new TSeccionDirectorio(TDirectorio::ObrasSociales, m, a, &v);
    },
    [](TModulo& m, QWidget* a, TVistaPrevia& v) -> TSeccion* {
        return new TSeccionDirectorio(TDirectorio::Proveedores, m, a, &v);
    },
    [](TModulo& m, QWidget* a, TVistaPrevia& v) -> TSeccion* {
        return new TSeccionDirectorio(TDirectorio::Tarjetas, m, a, &v);
    },
};
} // namespace

std::vector<std::unique_ptr<TSeccion>> CrearSecciones(TModulo& modulo, QWidget* area,
                                                      TVistaPrevia& vistaPrevia) {
    std::vector<std::unique_ptr<TSeccion>> r;
    // Registro's order is both the order of construction and the order of the returned vector.
    for (TFabrica f : Registro)
        r.emplace_back(f(modulo, area, vistaPrevia));
    return r;
}
