/*
 * Static tables for the navigation bar: seven headings and the 19 items beneath them. Each entry
 * ties a section number and an item number to a caption, the objectName of the panel it shows, and
 * an icon. Entries are grouped by section in ascending order. The two cash-book items both name
 * pMovimientosCaja, so the 19 items share 18 panels; CrearPaneles skips a name it has already
 * made.
 */
#pragma once
// The sections of the navigation bar, their items and the panel each item
// shows. The item number is what the toolbar acts on.
#include <QString>
#include <array>

struct TEntradaDeNavegacion {
    // Counts from 1; section n's heading is EncabezadosDeNavegacion[n - 1], so 3 is "Libro diario
    // de caja".
    int Seccion;
    // Counts from 1 and restarts in each section; for example, Pacientes runs from 1 to 5.
    int Item;
    const char16_t* Caption;
    const char16_t* Panel; // objectName of the panel
    // Used as the file name, without ".png".
    const char16_t* Icono; // in the :/iconos resource
};

inline constexpr std::array<const char16_t*, 7> EncabezadosDeNavegacion = {
    u"Turnos",         u"Pacientes",   u"Libro diario de caja", u"Laboratorios",
    u"Obras sociales", u"Proveedores", u"Tarjetas de credito",
};

inline constexpr std::array<TEntradaDeNavegacion, 19> TablaDeNavegacion = {{
    {1, 1, u"Turnos", u"pTurnos", u"turnos"},
    {2, 1, u"Datos", u"pDatosPacientes", u"datos"},
    {2, 2, u"Historia", u"pHistoriaPacientes", u"historia"},
    {2, 3, u"Odontograma", u"pOdontogramaPacientes", u"odontograma"},
    {2, 4, u"Imagenes y video", u"pImagenesPacientes", u"imagenes"},
    {2, 5, u"Cuenta corriente", u"pCtaCtePacientes", u"ctacte"},
    {3, 1, u"Movimientos", u"pMovimientosCaja", u"movimientos"},
    {3, 2, u"Cierre de caja", u"pMovimientosCaja", u"cierre"},
    {4, 1, u"Datos", u"pDatosLaboratorios", u"datos"},
    {4, 2, u"Pedidos", u"pPedidosLaboratorios", u"pedidos"},
    {4, 3, u"Cuenta corriente", u"pCtaCteLaboratorios", u"ctacte"},
    {5, 1, u"Datos", u"pDatosObrasSociales", u"datos"},
    {5, 2, u"Liquidaciones", u"pLiquidacionesObrasSociales", u"liquidaciones"},
    {5, 3, u"Cuenta corriente", u"pCtaCteObrasSociales", u"ctacte"},
    {6, 1, u"Datos", u"pDatosProveedores", u"datos"},
    {6, 2, u"Cuenta corriente", u"pCtaCteProveedores", u"ctacte"},
    {7, 1, u"Datos", u"pDatosTarjetas", u"datos"},
    {7, 2, u"Liquidaciones", u"pLiquidacionesTarjetas", u"liquidaciones"},
    {7, 3, u"Cuenta corriente", u"pCtaCteTarjetas", u"ctacte"},
}};
