/*
 * Builds one directory section from a row of a constant configuration table. Datos turns the row
 * into the section's items. The constructor builds the register panel and hangs the account,
 * orders or settlement panels on their items; each follows the register's current entry through
 * its data source's DataChange. Accion routes toolbar actions by item to the register or to those
 * panels. Addresses are read through a query shared by all registers and written through the
 * address table, which TDireccionesSueltas reorders and unlinks for each edit or delete.
 */
#include "SeccionDirectorio.h"
#include "DatosDirectorios.h"
#include "DatosDomicilios.h"
#include "DatosLiquidaciones.h"
#include "DatosPedidos.h"

#include "AreasDeDomicilios.h"
#include "AvisosEnEspera.h"
#include "CajaDeDatos.h"
#include "Conexion.h"
#include "ErrorDeDatos.h"
#include "GrillaDatos.h"
#include "Literal.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "PanelCuentaCorriente.h"
#include "PanelLiquidacion.h"
#include "PanelPedidos.h"
#include "Predeterminado.h"
#include "RefrescoDeConsulta.h"
#include "UCargarDireccion.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

// Everything that sets one directory apart from the others: its texts, the panel-name suffix, its
// table and name field, its optional items, its control object names and its messages.
struct TConfiguracionDirectorio {
    const char16_t* Encabezado;
    const char16_t* Sufijo; // of the panels' names
    TDirectorio Directorio;
    const char16_t* Campo;
    // Pedidos and Liquidaciones are never both set below, so at most one of them takes the item
    // after Datos.
    bool Pedidos, Liquidaciones;
    // Controls.
    const char16_t *Grilla, *Titulo, *Buscar, *Paginas, *Nombre;
    const char16_t *Extra, *CampoExtra, *RotuloExtra; // null: no extra field
    const char16_t *GrillaDirecciones, *Divisor;
    // Messages.
    const char16_t *EnUso, *NadaQueEliminar, *Confirmacion, *FalloAlEliminar;
};

namespace {
// Indexed by static_cast<int>(TDirectorio), so the rows must stay in the enum's order.
constexpr TConfiguracionDirectorio Configuraciones[] = {
    {u"Laboratorios",
     u"Laboratorios",
     TDirectorio::Laboratorios,
     u"Laboratorio",
     true,
     false,
     u"GrillaLaboratorios",
     u"Laboratorio",
     u"BuscarLaboratorio",
     u"PaginasLaboratorios",
     u"dbLaboratorio",
     nullptr,
     nullptr,
     nullptr,
     u"GrillaDireccionesLaboratorios",
     u"spLaboratorios",
     u"El registro del Laboratorio esta siendo usado por otro usuario",
     u"No existen registros de Laboratorios para eliminar",
     u"¿Esta seguro que desea eliminar el registro de Laboratorios?",
     u"Se ha producido un error al intentar eliminar el registro de Laboratorios"},
    {u"Obras sociales",
     u"ObrasSociales",
     TDirectorio::ObrasSociales,
     u"ObraSocial",
     false,
     true,
     u"GrillaObrasSociales",
     u"Obras sociales",
     u"BuscarObras",
     u"PaginasObras",
     u"dbObrasSociales",
     u"dbCuitObra",
     u"CUIT",
     u"C.U.I.T:",
     u"GrillaDireccionesObras",
     u"spObras",
     u"El registro de la Obra social esta siendo usado por otro usuario",
     u"No existen registros de Obras sociales para eliminar",
     u"¿Esta seguro que desea eliminar el registro de Obras sociales?",
     u"Se ha producido un error al intentar eliminar el registro de Obras sociales"},
    {u"Proveedores",
     u"Proveedores",
     TDirectorio::Proveedores,
     u"Proveedor",
     false,
     false,
     u"GrillaProveedores",
     u"Proveedores",
     u"BuscarProveedor",
     u"PaginasProveedores",
     u"dbProveedor",
     nullptr,
     nullptr,
     nullptr,
     u"GrillaDireccionesProveedores",
     u"spProveedores",
     u"El registro de Proveedores esta siendo usado por otro usuario",
     u"No existen registros de Proveedores para eliminar",
     u"¿Esta seguro que desea eliminar el registro de Proveedores?",
     u"Se ha producido un error al intentar eliminar el registro de Proveedores"},
    {u"Tarjetas de credito",
     u"Tarjetas",
     TDirectorio::Tarjetas,
     u"Tarjeta",
     false,
     true,
     u"GrillaTarjetas",
     u"Tarjetas de credito",
     u"BuscarTarjeta",
     u"PaginasTarjetas",
     u"dbTarjeta",
     u"dbNroDeComercio",
     u"NroDeComercio",
     u"Nro. de comercio:",
     u"GrillaDireccionesTarjetas",
     u"spTarjetas",
     u"El registro de Tarjetas de credito esta siendo usado por otro usuario",
     u"No existen registros de Tarjetas de credito para eliminar",
     u"¿Esta seguro que desea eliminar el registro de Tarjetas de credito?",
     u"Se ha producido un error al intentar eliminar el registro de Tarjetas de credito"},
};

// Tarjetas, and any value not listed, falls through to TTitular::Tarjeta.
TTitular TitularDe(TDirectorio d) {
    switch (d) {
    case TDirectorio::Laboratorios:
        return TTitular::Laboratorio;
    case TDirectorio::ObrasSociales:
        return TTitular::ObraSocial;
    case TDirectorio::Proveedores:
        return TTitular::Proveedor;
    case TDirectorio::Tarjetas:
        break;
    }
    return TTitular::Tarjeta;
}

// Items are Datos, then Pedidos or Liquidaciones if the row has one, then Cuenta corriente, each
// panel named with the suffix. For Tarjetas that gives three: pDatosTarjetas,
// pLiquidacionesTarjetas and pCtaCteTarjetas. Proveedores gets only two.
TDatosDeSeccion Datos(const TConfiguracionDirectorio& c, TModulo& m) {
    const QString sufijo = L(c.Sufijo);
    TDatosDeSeccion d{
        L(c.Encabezado), {}, m.Parte<TDatosDirectorios>().Fuente(c.Directorio), L(c.Campo)};
    d.Items.append({QStringLiteral("Datos"), QStringLiteral("datos"),
                    QStringLiteral("pDatos") + sufijo, false});
    if (c.Pedidos)
        d.Items.append({QStringLiteral("Pedidos"), QStringLiteral("pedidos"),
                        QStringLiteral("pPedidos") + sufijo, false});
    if (c.Liquidaciones)
        d.Items.append({QStringLiteral("Liquidaciones"), QStringLiteral("liquidaciones"),
                        QStringLiteral("pLiquidaciones") + sufijo, false});
    d.Items.append({QStringLiteral("Cuenta corriente"), QStringLiteral("ctacte"),
                    QStringLiteral("pCtaCte") + sufijo, false});
    return d;
}

// While it lives, the address table is free of its link to the current
// patient, ordered by address number and ranged to one number; whatever way
// the operation ends, the link and the order are given back.
//
// Every step re-reads the table's visible keys, so each is taken while the
// set is small: ordered and ranged while still linked, unlinked only then,
// and linked again before the range goes. Unlinked and unranged, even for a
// moment, the set is every address of the office.
class TDireccionesSueltas {
public:
    // The table's order, master source and master fields are saved before anything changes, so
    // Devolver can put exactly these back.
    TDireccionesSueltas(TTable& t, int numero)
        : t_(t), orden_(t.IndexFieldNames()), maestro_(t.MasterSource()),
          campos_(t.MasterFields()) {
        try {
            t_.SetIndexFieldNames(QStringLiteral("ControlDirecciones"));
            t_.SetRange({numero}, {numero});
            t_.SetMasterSource(nullptr);
        } catch (...) {
            // The partial setup is undone before the error goes on, since a constructor that
            // throws never reaches the destructor.
            Devolver();
            throw;
        }
    }
    ~TDireccionesSueltas() { Devolver(); }
    TDireccionesSueltas(const TDireccionesSueltas&) = delete;
    TDireccionesSueltas& operator=(const TDireccionesSueltas&) = delete;

private:
    void Devolver() noexcept {
        // Each step on its own: a failed re-read must not keep the next one
        // from being given back.
        const auto paso = [](auto fn) {
            try {
                fn();
            } catch (const EErrorDeDatos&) {
            }
        };
        // An edit still open because fn threw between Edit and Post is dropped before the table is
        // relinked.
        paso([this] {
            if (t_.State() == TEstado::Edicion) t_.Cancel();
        });
        paso([this] { t_.SetMasterFields(campos_); });
        paso([this] { t_.SetMasterSource(maestro_); });
        paso([this] { t_.CancelRange(); });
        paso([this] { t_.SetIndexFieldNames(orden_); });
    }

    // The table must outlive this object.
    TTable& t_;
    QString orden_;
    TDataSource* maestro_;
    QString campos_;
};
} // namespace

// c_ refers into the constant table, so it stays valid for the section's life. The base gets its
// items from Datos before any panel is built on them.
TSeccionDirectorio::TSeccionDirectorio(TDirectorio directorio, TModulo& modulo, QWidget* area,
                                       TVistaPrevia* vista, QObject* padre)
    : TSeccionProvisional(Datos(Configuraciones[static_cast<int>(directorio)], modulo), area,
                          padre),
      c_(Configuraciones[static_cast<int>(directorio)]), modulo_(modulo),
      datos_(modulo.Parte<TDatosDirectorios>()), tabla_(datos_.Tabla(c_.Directorio)) {
    ConstruirPanel();
    // The last item is Cuenta corriente in every configuration.
    QWidget* marco = Items().constLast().Panel;
    CuentaCorriente = new TPanelCuentaCorriente(
        modulo_, TitularDe(c_.Directorio), QStringLiteral("CuentaCorriente"),
        [this]() -> TPanelCuentaCorriente::TCuenta {
            // A Control of 0 or less, including -1 for no entry, gives an empty account; otherwise
            // the entry's Control and its name field.
            const int control = ControlActivo();
            if (control <= 0) return {};
            return {control, tabla_->FieldByName(L(c_.Campo))->AsString()};
        },
        vista, marco);
    auto* l = new QVBoxLayout(marco);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(CuentaCorriente);
    // DataChange on the register's source tells the account panel the current entry may have
    // changed.
    connect(datos_.Fuente(c_.Directorio), &TDataSource::DataChange, CuentaCorriente,
            &TPanelCuentaCorriente::SeguirTitular);
    if (c_.Liquidaciones) {
        // Items().value(1) is the item after Datos. Here that is Liquidaciones, since
        // configurations with settlements have no Pedidos.
        QWidget* item = Items().value(1).Panel;
        Liquidacion = new TPanelLiquidacion(
            modulo_, TitularDe(c_.Directorio), QStringLiteral("Liquidacion"),
            [this]() -> TPanelLiquidacion::TEmisor {
                const int control = ControlActivo();
                if (control <= 0) return {};
                return {control, tabla_->FieldByName(L(c_.Campo))->AsString()};
            },
            vista, item);
        auto* li = new QVBoxLayout(item);
        li->setContentsMargins(0, 0, 0, 0);
        li->addWidget(Liquidacion);
        connect(datos_.Fuente(c_.Directorio), &TDataSource::DataChange, Liquidacion,
                &TPanelLiquidacion::SeguirEmisor);
    }
    if (c_.Pedidos) {
        // In the laboratories' configuration the item after Datos is Pedidos.
        QWidget* pedidos = Items().value(1).Panel;
        Pedidos = new TPanelPedidos(
            modulo_,
            [this]() -> TPanelPedidos::TLaboratorio {
                const int control = ControlActivo();
                if (control <= 0) return {};
                return {control, tabla_->FieldByName(L(c_.Campo))->AsString()};
            },
            pedidos);
        auto* lp = new QVBoxLayout(pedidos);
        lp->setContentsMargins(0, 0, 0, 0);
        lp->addWidget(Pedidos);
        connect(datos_.Fuente(c_.Directorio), &TDataSource::DataChange, Pedidos,
                &TPanelPedidos::SeguirLaboratorio);
    }
    // Other stations' changes reach CambiosDeOtraEstacion through this notifier, which the section
    // owns.
    auto* avisos =
        new TAvisosEnEspera([this](const TCambios& c) { CambiosDeOtraEstacion(c); }, this);
    connect(&modulo_, &TModulo::CambiosDeOtraEstacion, avisos, &TAvisosEnEspera::Recibir);
}

void TSeccionDirectorio::CambiosDeOtraEstacion(const TCambios& cambios) {
    try {
        // The register's table is always refreshed; the address query only under the test below.
        TModulo::Refrescar(tabla_, cambios);
        // The address query is shared by the registers: only the one whose
        // addresses are shown reads it again.
        if (Panel->isVisible() && datos_.qDirecciones->DataSource() == datos_.Fuente(c_.Directorio))
            RefrescarConsulta(datos_.qDirecciones, QStringLiteral("Direcciones"), cambios);
    } catch (const EErrorDeDatos&) {
        // Busy or gone for a moment: the next change brings it up to date.
    }
}

void TSeccionDirectorio::ConstruirPanel() {
    // Datos is item 0 in every configuration, so its panel hosts the register.
    Panel = Items().value(0).Panel;
    TDataSource* fuente = datos_.Fuente(c_.Directorio);

    Grilla = new TGrillaDatos(Panel);
    Grilla->setObjectName(L(c_.Grilla));
    Grilla->SetDataSource(fuente);
    // One column only: the directory's name field, 200 wide.
    Grilla->SetColumnas({{L(c_.Campo), L(c_.Titulo), 200}});
    Grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grilla->setSelectionMode(QAbstractItemView::SingleSelection);

    Buscador = new QLineEdit(Panel);
    Buscador->setObjectName(L(c_.Buscar));
    Buscador->setMaxLength(50);
    connect(Buscador, &QLineEdit::textChanged, this, &TSeccionDirectorio::Buscar);

    Paginas = new QTabWidget(Panel);
    Paginas->setObjectName(L(c_.Paginas));

    auto* generales = new QWidget;
    auto* formulario = new QFormLayout(generales);
    Nombre = new TCajaDeDatos(generales);
    Nombre->setObjectName(L(c_.Nombre));
    Nombre->Enlazar(fuente, L(c_.Campo));
    formulario->addRow(QStringLiteral("Nombre:"), Nombre);
    if (c_.Extra) {
        Extra = new TCajaDeDatos(generales);
        Extra->setObjectName(L(c_.Extra));
        Extra->Enlazar(fuente, L(c_.CampoExtra));
        formulario->addRow(L(c_.RotuloExtra), Extra);
    }
    // General data is tab 0 and addresses, added next, are tab 1: the indexes that Entrar and
    // PaginasChange rely on.
    Paginas->addTab(generales, QStringLiteral("Datos generales"));

    auto* domicilios = new QWidget;
    // The list shows the shared address query through dqDirecciones, with type and address
    // columns.
    GrillaDirecciones =
        ListaDeHijos(L(c_.GrillaDirecciones), datos_.dqDirecciones,
                     {{QStringLiteral("Tipo"), QStringLiteral("Tipo"), 70, Qt::AlignCenter},
                      {QStringLiteral("Direccion"), QStringLiteral("Dirección"), 243}},
                     nullptr);
    GrillaDirecciones->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Ctrl+Delete deletes the address through the live query, after the
    // list's own confirmation; the entry's default is left as it is.
    GrillaDirecciones->FijarBorrarConCtrlSupr(true);
    // No striping here: every row in the scroll-bar grey.
    GrillaDirecciones->SetGetCellParams([this](int, int, const TRegistro&, QColor& fondo) {
        fondo = GrillaDirecciones->palette().color(QPalette::Midlight);
    });
    QWidget* areaDirecciones =
        AreaConTitulo(QStringLiteral("Domicilios"), GrillaDirecciones, domicilios);
    QWidget* areaComunicaciones =
        AreaConTitulo(QStringLiteral("Comunicaciones"), new QWidget, domicilios);
    Divisor = DivisorDeDomicilios(areaDirecciones, areaComunicaciones, domicilios);
    Divisor->setObjectName(L(c_.Divisor));
    // Starting split: 140 for the address list, 260 for the communications area.
    Divisor->setSizes({140, 260});
    auto* ld = new QVBoxLayout(domicilios);
    ld->setContentsMargins(0, 0, 0, 0);
    ld->addWidget(Divisor);
    Paginas->addTab(domicilios, L("Domicilios y teléfonos"));
    connect(Paginas, &QTabWidget::currentChanged, this, &TSeccionDirectorio::PaginasChange);

    pmgDirecciones = new QMenu(Panel);
    pmgDirecciones->setObjectName(QStringLiteral("pmgDirecciones"));
    pmdgAgregar =
        pmgDirecciones->addAction(QIcon(QStringLiteral(":/iconos/agregar.png")), "Agregar");
    pmdgModificar =
        pmgDirecciones->addAction(QIcon(QStringLiteral(":/iconos/modificar.png")), "Modificar");
    pmdgEliminar =
        pmgDirecciones->addAction(QIcon(QStringLiteral(":/iconos/eliminar.png")), "Eliminar");
    pmgDirecciones->addSeparator();
    pmdgPredeterminado = pmgDirecciones->addAction(QStringLiteral("Predeterminado"));
    connect(pmgDirecciones, &QMenu::aboutToShow, this, &TSeccionDirectorio::pmgDireccionesPopup);
    connect(pmdgAgregar, &QAction::triggered, this, &TSeccionDirectorio::pmdgAgregarClick);
    connect(pmdgModificar, &QAction::triggered, this, &TSeccionDirectorio::pmdgModificarClick);
    connect(pmdgEliminar, &QAction::triggered, this, &TSeccionDirectorio::pmdgEliminarClick);
    connect(pmdgPredeterminado, &QAction::triggered, this,
            &TSeccionDirectorio::pmdgPredeterminadoClick);
    // The point comes in viewport coordinates, so it is mapped from the viewport to place the menu
    // at the click.
    connect(GrillaDirecciones, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        pmgDirecciones->popup(GrillaDirecciones->viewport()->mapToGlobal(p));
    });

    // The list spans columns 0–1 with the search label and box under it. The tabs fill column 2
    // across both rows and stretch twice as much as the search box's column.
    auto* rejilla = new QGridLayout(Panel);
    rejilla->setContentsMargins(4, 4, 4, 4);
    rejilla->addWidget(Grilla, 0, 0, 1, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("Buscar:"), Panel), 1, 0);
    rejilla->addWidget(Buscador, 1, 1);
    rejilla->addWidget(Paginas, 0, 2, 2, 1);
    rejilla->setColumnStretch(1, 1);
    rejilla->setColumnStretch(2, 2);

    // The address dialog is made once, on the window, and reused by add and modify.
    CargarDireccion = new TCargarDireccion(Panel->window());
}

void TSeccionDirectorio::Mostrar() {
    // The tabs are usable only while the register has a current entry.
    Paginas->setEnabled(tabla_->Active() && !tabla_->IsEmpty());
}

void TSeccionDirectorio::Entrar() {
    TSeccionProvisional::Entrar();
    // Entering always returns to the general data tab.
    Paginas->setCurrentIndex(0);
}

void TSeccionDirectorio::Accion(TAccion accion, int item) {
    // Items are counted from 1 here: Datos is 1 and Cuenta corriente is the last. For Proveedores,
    // with two items, 2 is the account; for Laboratorios, 2 is Pedidos and 3 the account.
    if (item == Items().size()) {
        switch (accion) {
        case TSeccion::Agregar:
            return CuentaCorriente->Agregar();
        case TSeccion::Modificar:
            return CuentaCorriente->Modificar();
        case TSeccion::Eliminar:
            return CuentaCorriente->Eliminar();
        case TSeccion::Imprimir:
            return CuentaCorriente->Imprimir();
        }
    }
    if (Pedidos && item == 2) {
        switch (accion) {
        case TSeccion::Agregar:
            return Pedidos->Agregar();
        case TSeccion::Modificar:
            return Pedidos->Modificar();
        case TSeccion::Eliminar:
            return Pedidos->Eliminar();
        case TSeccion::Imprimir:
            // Orders have nothing to print.
            return;
        }
    }
    if (Liquidacion && item == 2) {
        switch (accion) {
        case TSeccion::Agregar:
            return Liquidacion->Agregar();
        case TSeccion::Modificar:
            return Liquidacion->Modificar();
        case TSeccion::Eliminar:
            return Liquidacion->Eliminar();
        case TSeccion::Imprimir:
            return Liquidacion->Imprimir();
        }
    }
    // Otherwise only "Datos" (the first item) has actions; printing its
    // register does nothing.
    if (item != 1) return;
    switch (accion) {
    case TSeccion::Agregar:
        return Agregar();
    case TSeccion::Modificar:
        return Modificar();
    case TSeccion::Eliminar:
        return Eliminar();
    case TSeccion::Imprimir:
        return;
    }
}

int TSeccionDirectorio::ControlActivo() const {
    // -1 for an inactive or empty table; otherwise the current row's Control.
    if (!tabla_->Active() || tabla_->IsEmpty()) return -1;
    return tabla_->FieldByName(QStringLiteral("Control"))->AsInteger();
}

void TSeccionDirectorio::MostrarDatosGenerales() {
    Paginas->setCurrentIndex(0);
    Nombre->setFocus();
}

void TSeccionDirectorio::Agregar() {
    // Mostrar may have disabled the tabs on an empty register. The new row is posted at once and
    // put back in edit, so the user types into a stored entry.
    Paginas->setEnabled(true);
    tabla_->Append();
    tabla_->Post();
    tabla_->Edit();
    MostrarDatosGenerales();
}

void TSeccionDirectorio::Modificar() {
    if (!tabla_->Active() || tabla_->IsEmpty()) return;
    try {
        // A row already in edit stays as it is. If Edit fails, the entry is reported as in use by
        // another user.
        if (tabla_->State() != TEstado::Edicion) tabla_->Edit();
        MostrarDatosGenerales();
    } catch (const EErrorDeDatos&) {
        Mensajes::Informar(L(c_.EnUso), Panel);
    }
}

void TSeccionDirectorio::Eliminar() {
    if (!tabla_->Active() || tabla_->IsEmpty()) {
        Mensajes::Informar(L(c_.NadaQueEliminar), Panel);
        return;
    }
    if (!Mensajes::Preguntar(L(c_.Confirmacion), true, Panel)) return;
    try {
        // The entry's account, a laboratory's orders and an issuer's
        // settlements go with it, in the same transaction.
        const int control = ControlActivo();
        tabla_->Conexion()->EnTransaccion([&] {
            if (c_.Pedidos) modulo_.Parte<TDatosPedidos>().EliminarDelLaboratorio(control);
            modulo_.Parte<TDatosCuentas>().EliminarCuenta(TitularDe(c_.Directorio), control);
            if (c_.Liquidaciones)
                modulo_.Parte<TDatosLiquidaciones>().EliminarDelEmisor(TitularDe(c_.Directorio),
                                                                       control);
            // The entry's own row goes last, after everything that refers to its Control.
            tabla_->Delete();
        });
    } catch (const EErrorDeDatos&) {
        Mensajes::Informar(L(c_.FalloAlEliminar), Panel);
    }
}

void TSeccionDirectorio::Buscar(const QString& texto) {
    if (!tabla_->Active()) return;
    // Empty text returns to the first entry; otherwise the nearest match under the table's current
    // order.
    if (texto.isEmpty())
        tabla_->First();
    else
        tabla_->FindNearest({texto});
}

void TSeccionDirectorio::PaginasChange(int pagina) {
    TQuery* q = datos_.qDirecciones;
    TDataSource* fuente = datos_.Fuente(c_.Directorio);
    // Only the address tab needs the query, and one already following this register is left open.
    // Otherwise it is closed, moved to this register's source and reopened.
    if (pagina != 1 || q->DataSource() == fuente) return;
    q->Close();
    q->SetDataSource(fuente);
    q->Open();
}

// --- Addresses --------------------------------------------------------------

void TSeccionDirectorio::pmgDireccionesPopup() {
    const TQuery* q = datos_.qDirecciones;
    // Modify, delete and default need a selected address; add stays enabled.
    const bool hay = q->Active() && !q->IsEmpty();
    for (QAction* a : {pmdgModificar, pmdgEliminar, pmdgPredeterminado})
        a->setEnabled(hay);
}

void TSeccionDirectorio::pmdgAgregarClick() {
    // An address needs an entry to belong to.
    const int control = ControlActivo();
    // -1 means there is no current entry to attach the address to.
    if (control < 0) {
        Mensajes::Informar(QStringLiteral("Primero agregue un registro para cargarle domicilios"),
                           Panel);
        return;
    }
    TCargarDireccion& d = *CargarDireccion;
    // A new address starts in the office's own town.
    d.LlenarNueva(*modulo_.tProfesional);
    if (d.exec() != QDialog::Accepted) return;
    TTable* t = modulo_.Parte<TDatosDomicilios>().tDirecciones;
    try {
        // The address table is linked to the current patient; the row is
        // written all the same, and leaves the patient's view as it was.
        t->Append();
        t->FieldByName(QStringLiteral("ControlDirecciones"))
            ->SetAsInteger(modulo_.SacarNumeroDeControl(3));
        // Control ties the new address to the register's entry.
        t->FieldByName(QStringLiteral("Control"))->SetAsInteger(control);
        d.Escribir(*t);
        t->Post();
    } catch (const EErrorDeDatos& e) {
        // A failed write leaves no pending insert behind.
        if (t->State() == TEstado::Insercion) t->Cancel();
        Mensajes::Informar(e, Panel);
        return;
    }
    TQuery* q = datos_.qDirecciones;
    q->Refresh();
    // An entry's first address becomes its default. The query must show this register and hold
    // exactly one row after the refresh.
    if (q->DataSource() == datos_.Fuente(c_.Directorio) && q->RecordCount() == 1)
        pmdgPredeterminadoClick();
}

template <typename F> void TSeccionDirectorio::SobreDireccion(F fn) {
    TQuery* q = datos_.qDirecciones;
    // The number is taken from the query's current row before the table is rearranged.
    const int numero = q->FieldByName(QStringLiteral("ControlDirecciones"))->AsInteger();
    try {
        // sueltas restores the table at the end of the try block, even when fn throws, and so
        // before the message and the refresh.
        TDireccionesSueltas sueltas(*modulo_.Parte<TDatosDomicilios>().tDirecciones, numero);
        // If the number is no longer in the table, fn is not called and nothing is reported.
        if (modulo_.Parte<TDatosDomicilios>().tDirecciones->FindKey({numero}))
            fn(*modulo_.Parte<TDatosDomicilios>().tDirecciones);
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, Panel);
    }
    // Refreshed even after an error, so the list shows what the table now holds.
    q->Refresh();
}

void TSeccionDirectorio::pmdgModificarClick() {
    TQuery* q = datos_.qDirecciones;
    if (!q->Active() || q->IsEmpty()) return;
    TCargarDireccion& d = *CargarDireccion;
    // The dialog opens on the selected address; nothing is written unless it is accepted.
    d.Llenar(*q);
    if (d.exec() != QDialog::Accepted) return;
    SobreDireccion([&d](TTable& t) {
        t.Edit();
        d.Escribir(t);
        t.Post();
    });
}

void TSeccionDirectorio::pmdgEliminarClick() {
    TQuery* q = datos_.qDirecciones;
    if (!q->Active() || q->IsEmpty()) return;
    if (!Mensajes::Preguntar(L("¿Esta seguro que desea eliminar el domicilio?"), false, Panel))
        return;
    SobreDireccion([](TTable& t) { t.Delete(); });
}

void TSeccionDirectorio::pmdgPredeterminadoClick() {
    TQuery* q = datos_.qDirecciones;
    // There must be both a selected address and a register entry to mark it on.
    if (!q->Active() || q->IsEmpty() || tabla_->IsEmpty()) return;
    // The post saves what the user typed into the entry so far; an entry
    // being changed stays in edit.
    if (MarcarPredeterminado(*tabla_, QStringLiteral("Direccion"),
                             q->FieldByName(QStringLiteral("ControlDirecciones"))->AsInteger(),
                             Panel))
        Mensajes::Informar(QStringLiteral("El domicilio ha sido incorporado como predeterminado"),
                           Panel);
}
