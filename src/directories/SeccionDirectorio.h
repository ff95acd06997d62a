#pragma once
// The four directories (laboratories, health insurers, suppliers, card
// issuers) as sections: the same register panel and operations, driven by
// one table of four configurations. "Datos" shows the register: the list in
// name order, the search box, the entry's data and its addresses; the
// laboratories' "Pedidos" shows the laboratory's orders; "Liquidaciones"
// (insurers and card issuers) shows the entry's settlement of a month;
// "Cuenta corriente" shows the entry's account.
#include "AvisosDeCambios.h"
#include "DatosDirectorios.h"
#include "SeccionProvisional.h"

class QAction;
class QLineEdit;
class QMenu;
class QSplitter;
class QTabWidget;
class TCajaDeDatos;
class TCargarDireccion;
class TGrillaDatos;
class TModulo;
class TPanelCuentaCorriente;
class TPanelLiquidacion;
class TPanelPedidos;
class TTable;
class TVistaPrevia;
struct TConfiguracionDirectorio;

class TSeccionDirectorio : public TSeccionProvisional {
    Q_OBJECT
public:
    TSeccionDirectorio(TDirectorio directorio, TModulo& modulo, QWidget* area,
                       TVistaPrevia* vista = nullptr, QObject* padre = nullptr);

    void Entrar() override;
    void Accion(TAccion accion, int item) override;
    void Mostrar() override;

    // The Control of the register's current entry; -1 while it has none.
    int ControlActivo() const;

    void Agregar();
    void Modificar();
    void Eliminar();
    void Buscar(const QString& texto);
    // The tabs changed: the address query follows this register when its
    // address tab is now shown.
    void PaginasChange(int pagina);
    // Other stations' changes: the register's list and, while they are
    // shown, its entry's addresses follow them; a record in edit here waits.
    void CambiosDeOtraEstacion(const TCambios& cambios);

    void pmgDireccionesPopup();
    void pmdgAgregarClick();
    void pmdgModificarClick();
    void pmdgEliminarClick();
    void pmdgPredeterminadoClick();

    // The register's controls, named as their objects.
    QWidget* Panel = nullptr;
    TGrillaDatos* Grilla = nullptr;
    QLineEdit* Buscador = nullptr;
    QTabWidget* Paginas = nullptr;
    TCajaDeDatos* Nombre = nullptr;
    TCajaDeDatos* Extra = nullptr; // none for laboratories and suppliers
    // The "Cuenta corriente" item: the current entry's account.
    TPanelCuentaCorriente* CuentaCorriente = nullptr;
    // The "Liquidaciones" item of insurers and card issuers; null elsewhere.
    TPanelLiquidacion* Liquidacion = nullptr;
    // The laboratories' "Pedidos" item: the laboratory's orders (null in
    // the other directories).
    TPanelPedidos* Pedidos = nullptr;
    TGrillaDatos* GrillaDirecciones = nullptr;
    QSplitter* Divisor = nullptr;
    QMenu* pmgDirecciones = nullptr;
    QAction *pmdgAgregar = nullptr, *pmdgModificar = nullptr, *pmdgEliminar = nullptr,
            *pmdgPredeterminado = nullptr;
    TCargarDireccion* CargarDireccion = nullptr;

private:
    void ConstruirPanel();
    void MostrarDatosGenerales();
    // Writes the address table's row of the selected address through fn
    // (edit or delete), the table unlinked and ordered by number meanwhile.
    template <typename F> void SobreDireccion(F fn);

    const TConfiguracionDirectorio& c_;
    TModulo& modulo_;
    TDatosDirectorios& datos_;
    TTable* tabla_;
};
