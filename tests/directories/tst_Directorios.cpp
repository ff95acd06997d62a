// The four directory registers and their addresses, driven through the
// section's own widgets and operations; the behaviour shared by the four is
// checked on each of them.
#include "../patients/EscenaDePacientes.h"
#include "BusquedaDeDatos.h"
#include "CajaDeNombre.h"
#include "Conexion.h"
#include "DatosCuentas.h"
#include "DatosDelRegistro.h"
#include "DatosDirectorios.h"
#include "DatosDomicilios.h"
#include "DatosPedidos.h"
#include "GrillaDatos.h"
#include "MensajesVistos.h"
#include "NumeroDeControl.h"
#include "OficinaDePrueba.h"
#include "PanelPedidos.h"
#include "SeccionDirectorio.h"
#include "UCargarDireccion.h"
#include "UCargarPedido.h"
#include "USeleccionarPaciente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>

namespace {
// Turns the UTF-8 literals used throughout (names with Ñ or ó, questions opening with ¿) into
// QString; every table name, field name and expected message in these tests passes through it.
QString L(const char* s) {
    return QString::fromUtf8(s);
}

// One register's table, its name field, its display name and the four messages the section is
// expected to show for it: entry in use, nothing to delete, delete confirmation and failed delete.
struct TDatosDeRegistro {
    const char *Tabla, *Campo, *Nombre;
    const char *EnUso, *NadaQueEliminar, *Confirmacion, *FalloAlEliminar;
};
// Rows are looked up by the TDirectorio value cast to int, both in R() and in Registros_data, so
// their order must follow that enum's order; tabla() keeps the same order.
const TDatosDeRegistro Registros[] = {
    {"Laboratorios", "Laboratorio", "Laboratorios",
     "El registro del Laboratorio esta siendo usado por otro usuario",
     "No existen registros de Laboratorios para eliminar",
     "¿Esta seguro que desea eliminar el registro de Laboratorios?",
     "Se ha producido un error al intentar eliminar el registro de Laboratorios"},
    {"ObrasSociales", "ObraSocial", "Obras sociales",
     "El registro de la Obra social esta siendo usado por otro usuario",
     "No existen registros de Obras sociales para eliminar",
     "¿Esta seguro que desea eliminar el registro de Obras sociales?",
     "Se ha producido un error al intentar eliminar el registro de Obras sociales"},
    {"Proveedores", "Proveedor", "Proveedores",
     "El registro de Proveedores esta siendo usado por otro usuario",
     "No existen registros de Proveedores para eliminar",
     "¿Esta seguro que desea eliminar el registro de Proveedores?",
     "Se ha producido un error al intentar eliminar el registro de Proveedores"},
    {"Tarjetas", "Tarjeta", "Tarjetas de credito",
     "El registro de Tarjetas de credito esta siendo usado por otro usuario",
     "No existen registros de Tarjetas de credito para eliminar",
     "¿Esta seguro que desea eliminar el registro de Tarjetas de credito?",
     "Se ha producido un error al intentar eliminar el registro de Tarjetas de credito"},
};

// Expected text when an address becomes the entry's default, which the tests see only for an
// entry's first address or for an explicit default.
const QString Predeterminado = L("El domicilio ha sido incorporado como predeterminado");

// One station with one directory section in a shown window.
struct TEstacionDirectorio {
    // An empty base gives the station a module of its own; a base such as oficina.Base() opens a
    // second module on the same store, so two stations can compete for one row. The module is
    // built first because the section is built on a reference to it.
    TEstacionDirectorio(TDirectorio d, const QString& base = QString()) : directorio(d) {
        if (base.isEmpty()) {
            modulo = std::make_unique<TModulo>();
        } else {
            TAlias a;
            a.archivo = base;
            modulo = std::make_unique<TModulo>(a);
        }
        ventana = std::make_unique<QWidget>();
        // The window is sized and the panel is given RectanguloDePanel before anything is shown,
        // so grids and the splitter lay out at a fixed size.
        ventana->resize(680, 500);
        seccion = std::make_unique<TSeccionDirectorio>(d, *modulo, ventana.get());
        seccion->Panel->setGeometry(RectanguloDePanel);
        seccion->Panel->show();
        ventana->show();
        // An active window, so that focus moves (and boxes write) as a user's do.
        QApplication::setActiveWindow(ventana.get());
        // Only a warning here; Activar is the check that fails the test when the window cannot
        // take focus.
        if (!QTest::qWaitForWindowActive(ventana.get())) qWarning("window not active");
    }
    // The window takes the keyboard back, as the window manager gives it
    // back when a dialog closes; the offscreen platform leaves the closed
    // dialog active, and focus then never moves in the window.
    void Activar() {
        // Tests that type into boxes after a dialog has closed must call this first, or the keys
        // and focus changes go nowhere.
        QApplication::setActiveWindow(ventana.get());
        QVERIFY(QTest::qWaitForWindowActive(ventana.get()));
    }
    // The section goes before the window it is parented to, and both go before the module the
    // section was built on.
    ~TEstacionDirectorio() {
        seccion.reset();
        ventana.reset();
        modulo.reset();
    }
    // This station's row of Registros, chosen by its register.
    const TDatosDeRegistro& R() const { return Registros[static_cast<int>(directorio)]; }
    TTable* tabla() const {
        // The insurers' table lives in TDatosDelRegistro, while the other three live in
        // TDatosDirectorios; the array follows Registros' order.
        TTable* t[] = {modulo->Parte<TDatosDirectorios>().tLaboratorios,
                       modulo->Parte<TDatosDelRegistro>().tObrasSociales,
                       modulo->Parte<TDatosDirectorios>().tProveedores,
                       modulo->Parte<TDatosDirectorios>().tTarjetas};
        return t[static_cast<int>(directorio)];
    }
    // Appends a row with only the name set and posts it, bypassing the section's widgets; the
    // returned Control is the key the tests later match against Direcciones, CuentasCorrientes and
    // Pedidos.
    int Entrada(const QString& nombre) {
        TTable* t = tabla();
        t->Append();
        t->FieldByName(L(R().Campo))->SetAsString(nombre);
        t->Post();
        return t->FieldByName(QStringLiteral("Control"))->AsInteger();
    }
    // Name at the table's current record; Busqueda uses it to see where the search box moved the
    // cursor.
    QString Actual() const { return tabla()->FieldByName(L(R().Campo))->AsString(); }
    // Runs a counting statement with positional values and reads the first column of the first
    // row; finish() releases the shared query before the next statement.
    int Contar(const QString& sql, const QVariantList& valores) {
        QSqlQuery& q = modulo->Conexion()->Ejecutar(sql, valores);
        q.next();
        const int n = q.value(0).toInt();
        q.finish();
        return n;
    }

    // Picks both the row of Registros and the table this station works on.
    TDirectorio directorio;
    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<QWidget> ventana;
    std::unique_ptr<TSeccionDirectorio> seccion;
};

// Queues an answer for the next dialog shown, which must be an address dialog: it sets the type to
// "Comercial", the street, and the locality only when one is given, then accepts. It has to be
// called before the action that opens the dialog. With no locality the dialog keeps the town it
// starts with.
void CargarDireccion(const QString& calle, const QString& localidad = QString()) {
    AlMostrarse([calle, localidad](QWidget* w) {
        auto* d = qobject_cast<TCargarDireccion*>(w);
        QVERIFY(d);
        d->eTipo->setEditText(QStringLiteral("Comercial"));
        d->eCalle->setText(calle);
        if (!localidad.isEmpty()) d->eLocalidad->setText(localidad);
        d->accept();
    });
}

// One row per register, named after its table, carrying the index 0 to 3 that the tests cast to
// TDirectorio.
void Registros_data() {
    QTest::addColumn<int>("directorio");
    for (int i = 0; i < 4; ++i)
        QTest::newRow(Registros[i].Tabla) << i;
}
} // namespace

// Slots ending in _data give the matching test one run per register; the rest exercise a single
// register.
class TPruebaDirectorios : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void RegistroVacio_data() { Registros_data(); }
    void RegistroVacio();
    void Busqueda();
    void EliminarDejaLasDirecciones_data() { Registros_data(); }
    void EliminarDejaLasDirecciones();
    void EnUsoEnOtraEstacion_data() { Registros_data(); }
    void EnUsoEnOtraEstacion();
    void LiquidacionesSinEntrada();
    void DireccionesYPredeterminado();
    void DireccionesAgotadas();
    void ConsultaSigueAlRegistroAbierto();
    void ModificarFallidoDevuelveEnlaceYOrden();
    void DireccionesDeUnaOficinaGrande();
    void ObraSocialDelPaciente();
    void PedidosDelLaboratorio();
};

void TPruebaDirectorios::RegistroVacio() {
    QFETCH(int, directorio);
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionDirectorio e(static_cast<TDirectorio>(directorio));
    // Shown while the register is empty: the tabs are disabled and no entry is active (-1).
    e.seccion->Mostrar();
    QVERIFY(!e.seccion->Paginas->isEnabled());
    QCOMPARE(e.seccion->ControlActivo(), -1);
    // Modify on an empty register is silently ignored and leaves the table browsing, while Delete
    // reports that there is nothing to delete, under the standard title.
    e.seccion->Accion(TSeccion::Modificar, 1);
    QVERIFY(mensajes.textos.isEmpty());
    QCOMPARE(e.tabla()->State(), TEstado::Navegacion);
    e.seccion->Accion(TSeccion::Eliminar, 1);
    QCOMPARE(mensajes.textos, QStringList{L(e.R().NadaQueEliminar)});
    QCOMPARE(mensajes.titulos, QStringList{Mensajes::Titulo});

    // A new entry is stored at once, empty, and sorts before the named one.
    e.Entrada(QStringLiteral("Zeta"));
    e.seccion->Accion(TSeccion::Agregar, 1);
    QVERIFY(e.seccion->Paginas->isEnabled());
    QCOMPARE(e.seccion->Paginas->currentIndex(), 0);
    QCOMPARE(e.tabla()->State(), TEstado::Edicion);
    QCOMPARE(e.seccion->Grilla->Modelo()->FilaActual(), 0);
    // Add has already written the row: an empty name, with zero in both address and phone.
    const QString tabla = L(e.R().Tabla);
    QCOMPARE(e.Contar(L("SELECT COUNT(*) FROM ") + tabla + L(" WHERE ") + L(e.R().Campo) +
                          L(" = '' AND Direccion = 0 AND Telefono = 0"),
                      {}),
             1);
    QVERIFY(e.seccion->ControlActivo() > 0);

    // Typing the name and moving away saves it; the list order follows.
    e.seccion->Nombre->setFocus();
    QTest::keyClicks(e.seccion->Nombre, QStringLiteral("Alfa"));
    e.seccion->Buscador->setFocus();
    e.tabla()->Last();
    QCOMPARE(e.Actual(), QStringLiteral("Zeta"));
    e.tabla()->First();
    QCOMPARE(e.Actual(), QStringLiteral("Alfa"));

    // The tabs stay enabled after the last entry goes.
    mensajes.Olvidar();
    e.seccion->Accion(TSeccion::Eliminar, 1);
    e.seccion->Accion(TSeccion::Eliminar, 1);
    QVERIFY(e.tabla()->IsEmpty());
    QCOMPARE(mensajes.textos, (QStringList{L(e.R().Confirmacion), L(e.R().Confirmacion)}));
    // Emptying the register through deletes does not disable the tabs, unlike showing a register
    // that is already empty.
    QVERIFY(e.seccion->Paginas->isEnabled());
}

void TPruebaDirectorios::Busqueda() {
    TOficinaDePrueba oficina;
    TEstacionDirectorio e(TDirectorio::Proveedores);
    for (const char* n : {"Gama", "alfa", "Beta", "Ñandu", "Nube"})
        e.Entrada(L(n));
    // Each search moves to the first name at or after the text, ignoring case. "C" has no match
    // and lands on Gama, the next name. "nuc" sorts after Nube ('b' comes before 'c'), so it lands
    // on Ñandu, which therefore sorts after Nube. The empty text lands on the first name.
    const std::pair<const char*, const char*> casos[] = {
        {"b", "Beta"},    {"Ga", "Gama"}, {"C", "Gama"}, {"ñ", "Ñandu"},
        {"nuc", "Ñandu"}, {"", "alfa"},   {"A", "alfa"},
    };
    for (const auto& [texto, esperado] : casos) {
        e.seccion->Buscador->setText(L(texto));
        QCOMPARE(e.Actual(), L(esperado));
    }
    // The search never filters the list.
    QCOMPARE(e.tabla()->RecordCount(), 5);
    QCOMPARE(e.seccion->Buscador->maxLength(), 50);
}

void TPruebaDirectorios::EliminarDejaLasDirecciones() {
    QFETCH(int, directorio);
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionDirectorio e(static_cast<TDirectorio>(directorio));
    // An entry with one address, which becomes its default and so brings the default message.
    const int control = e.Entrada(QStringLiteral("Uno"));
    e.seccion->Paginas->setCurrentIndex(1);
    CargarDireccion(QStringLiteral("Mitre"));
    e.seccion->pmdgAgregarClick();
    QCOMPARE(mensajes.textos, QStringList{Predeterminado});
    mensajes.Olvidar();
    // The entry's account goes with it, and only with it.
    const TTitular titular = static_cast<TTitular>(directorio + 2);
    TDatosCuentas& cuentas = e.modulo->Parte<TDatosCuentas>();
    TDatosCuentas::TAsiento factura;
    factura.Fecha = QDate(2026, 6, 1);
    factura.Concepto = L("Factura 0001-123");
    factura.Cargo = TImporte::DeCentavos(45000);
    cuentas.Agregar(titular, control, factura);
    cuentas.Agregar(titular, control + 1, factura);
    // Cancel keeps the entry.
    mensajes.respuesta = false;
    e.seccion->Accion(TSeccion::Eliminar, 1);
    QCOMPARE(mensajes.textos, QStringList{L(e.R().Confirmacion)});
    QCOMPARE(e.tabla()->RecordCount(), 1);
    mensajes.Olvidar();
    QCOMPARE(cuentas.Saldo(titular, control).Centavos(), 45000);
    // Confirmed this time: the entry and every account row of its own go, while the neighbour
    // account keeps its charge. The address row stays in Direcciones, but the address query, which
    // follows the now empty table, shows none.
    e.seccion->Accion(TSeccion::Eliminar, 1);
    QCOMPARE(e.tabla()->RecordCount(), 0);
    QCOMPARE(cuentas.Saldo(titular, control), TImporte());
    QCOMPARE(e.Contar(L("SELECT COUNT(*) FROM CuentasCorrientes WHERE Cuenta = ?"), {control}), 0);
    QCOMPARE(cuentas.Saldo(titular, control + 1).Centavos(), 45000);
    QCOMPARE(e.Contar(L("SELECT COUNT(*) FROM Direcciones WHERE Control = ?"), {control}), 1);
    QCOMPARE(e.modulo->Parte<TDatosDirectorios>().qDirecciones->RecordCount(), 0);
}

void TPruebaDirectorios::EnUsoEnOtraEstacion() {
    QFETCH(int, directorio);
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionDirectorio e(static_cast<TDirectorio>(directorio));
    e.Entrada(QStringLiteral("Compartido"));
    // A second station on the same store; showing it while the register already has an entry
    // enables its tabs, and its Modify leaves it editing, so it holds the row.
    TEstacionDirectorio otra(static_cast<TDirectorio>(directorio), oficina.Base());
    // A register that has entries when the window first shows has its tabs.
    otra.seccion->Mostrar();
    QVERIFY(otra.seccion->Paginas->isEnabled());
    otra.seccion->Accion(TSeccion::Modificar, 1);
    QCOMPARE(otra.tabla()->State(), TEstado::Edicion);
    QVERIFY(mensajes.textos.isEmpty());

    // Refresh is needed so this station sees the shared entry before acting on it. Modify then
    // gets the in-use message and stays browsing, and Delete asks first and then reports failure
    // with the row still stored.
    e.tabla()->Refresh();
    e.seccion->Accion(TSeccion::Modificar, 1);
    QCOMPARE(mensajes.textos, QStringList{L(e.R().EnUso)});
    QCOMPARE(e.tabla()->State(), TEstado::Navegacion);
    mensajes.Olvidar();
    e.seccion->Accion(TSeccion::Eliminar, 1);
    QCOMPARE(mensajes.textos, (QStringList{L(e.R().Confirmacion), L(e.R().FalloAlEliminar)}));
    QCOMPARE(e.Contar(L("SELECT COUNT(*) FROM ") + L(e.R().Tabla), {}), 1);

    // Once the other station lets it go, this one may change it.
    otra.tabla()->Cancel();
    mensajes.Olvidar();
    e.seccion->Accion(TSeccion::Modificar, 1);
    QVERIFY(mensajes.textos.isEmpty());
    QCOMPARE(e.tabla()->State(), TEstado::Edicion);
}

void TPruebaDirectorios::LiquidacionesSinEntrada() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionDirectorio e(TDirectorio::ObrasSociales);
    const QList<TSeccion::TItem> items = e.seccion->Items();
    // Action number 2 reaches the second item, as PedidosDelLaboratorio also shows with
    // Items().value(1); for insurers that is the settlements item.
    QCOMPARE(items.size(), 3); // Datos, Liquidaciones, Cuenta corriente
    // With no insurer, the settlement has no line to change and no owner
    // to add one to; the register stays as it was.
    e.seccion->Accion(TSeccion::Modificar, 2);
    e.seccion->Accion(TSeccion::Eliminar, 2);
    QVERIFY(mensajes.textos.isEmpty());
    // Only Add speaks, saying no account is chosen, and it stores no insurer either.
    e.seccion->Accion(TSeccion::Agregar, 2);
    QCOMPARE(mensajes.textos, QStringList{QStringLiteral("No hay ninguna cuenta elegida")});
    QVERIFY(e.tabla()->IsEmpty());
}

// The address counter at its end: "Game Over", and no address is added.
void TPruebaDirectorios::DireccionesAgotadas() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionDirectorio e(TDirectorio::Proveedores);
    e.Entrada(QStringLiteral("Insumos Sur"));
    // Sets the shared address counter to one below LimiteDeControl; the next add then shows "Game
    // Over" as its first message and writes no address row.
    e.modulo->Conexion()->Ejecutar(QStringLiteral("UPDATE Control SET ControlDirecciones = ?"),
                                   {LimiteDeControl - 1});
    e.seccion->Paginas->setCurrentIndex(1);
    CargarDireccion(QStringLiteral("Mitre"));
    e.seccion->pmdgAgregarClick();
    QVERIFY(!mensajes.textos.isEmpty());
    QCOMPARE(mensajes.textos.first(), QStringLiteral("Game Over"));
    QCOMPARE(e.Contar(L("SELECT COUNT(*) FROM Direcciones"), {}), 0);
}

void TPruebaDirectorios::DireccionesYPredeterminado() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionDirectorio e(TDirectorio::Laboratorios);
    // The office's record, with the postal code and town that a new address dialog is expected to
    // start with.
    e.modulo->tProfesional->AppendRecord({L("Dra. Paz")});
    e.modulo->tProfesional->Edit();
    e.modulo->tProfesional->FieldByName(QStringLiteral("CP"))->SetAsString(QStringLiteral("7000"));
    e.modulo->tProfesional->FieldByName(QStringLiteral("Localidad"))
        ->SetAsString(QStringLiteral("Tandil"));
    e.modulo->tProfesional->Post();

    // Without an entry, no address can be added.
    e.seccion->pmdgAgregarClick();
    QCOMPARE(mensajes.textos.size(), 1);
    QCOMPARE(e.Contar(L("SELECT COUNT(*) FROM Direcciones"), {}), 0);
    mensajes.Olvidar();

    const int control = e.Entrada(QStringLiteral("Dental Sur"));
    e.seccion->Paginas->setCurrentIndex(1);
    // The popup's update runs before the menu is checked: with no addresses only Add is enabled,
    // and after the first address Modify and Delete are too.
    e.seccion->pmgDireccionesPopup();
    QVERIFY(e.seccion->pmdgAgregar->isEnabled());
    QVERIFY(!e.seccion->pmdgModificar->isEnabled());
    QVERIFY(!e.seccion->pmdgPredeterminado->isEnabled());

    // The dialog starts in the office's town; the first address is the default.
    QString cp, localidad;
    // The handler reads what the dialog starts with and sets only the street, so the stored
    // address also carries the office's postal code and town.
    AlMostrarse([&cp, &localidad](QWidget* w) {
        auto* d = qobject_cast<TCargarDireccion*>(w);
        QVERIFY(d);
        cp = d->eCP->text();
        localidad = d->eLocalidad->text();
        d->eCalle->setText(QStringLiteral("Mitre"));
        d->accept();
    });
    e.seccion->pmdgAgregarClick();
    QCOMPARE(cp, QStringLiteral("7000"));
    QCOMPARE(localidad, QStringLiteral("Tandil"));
    QCOMPARE(mensajes.textos, QStringList{Predeterminado});
    TQuery* q = e.modulo->Parte<TDatosDirectorios>().qDirecciones;
    QCOMPARE(q->RecordCount(), 1);
    // The first address's number becomes the entry's Direccion, and the query's Direccion column
    // joins street, postal code and town, giving "Mitre, 7000, Tandil".
    const int primera = q->FieldByName(QStringLiteral("ControlDirecciones"))->AsInteger();
    QCOMPARE(e.tabla()->FieldByName(QStringLiteral("Direccion"))->AsInteger(), primera);
    QCOMPARE(q->FieldByName(QStringLiteral("Direccion"))->AsString(),
             QStringLiteral("Mitre, 7000, Tandil"));
    e.seccion->pmgDireccionesPopup();
    QVERIFY(e.seccion->pmdgModificar->isEnabled());
    QVERIFY(e.seccion->pmdgEliminar->isEnabled());

    // A second address leaves the default alone.
    mensajes.Olvidar();
    // A second address brings no message and leaves the entry's Direccion on the first.
    CargarDireccion(QStringLiteral("Sarmiento"));
    e.seccion->pmdgAgregarClick();
    QVERIFY(mensajes.textos.isEmpty());
    QCOMPARE(q->RecordCount(), 2);
    QCOMPARE(e.tabla()->FieldByName(QStringLiteral("Direccion"))->AsInteger(), primera);
    QCOMPARE(e.Contar(L("SELECT COUNT(*) FROM Direcciones WHERE Control = ?"), {control}), 2);

    // Default while the entry's data is being changed: saved, edit goes on.
    e.Activar();
    // Editing the name by hand: End then " 2", so the stored name becomes "Dental Sur 2" only if
    // this edit is saved.
    e.seccion->Accion(TSeccion::Modificar, 1);
    e.seccion->Nombre->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(e.seccion->Nombre, Qt::Key_End);
    QTest::keyClicks(e.seccion->Nombre, QStringLiteral(" 2"));
    // The user goes to the address tab and right-clicks its list.
    e.seccion->Paginas->setCurrentIndex(1);
    e.seccion->GrillaDirecciones->setFocus(Qt::MouseFocusReason);
    // Last moves to the second address, which is the row that the default command acts on.
    q->Last();
    const int segunda = q->FieldByName(QStringLiteral("ControlDirecciones"))->AsInteger();
    QVERIFY(segunda != primera);
    // Making an address the default during an edit stores both the new default and the typed name,
    // as the two counts show, yet leaves the table still editing; Post then ends the edit.
    e.seccion->pmdgPredeterminadoClick();
    QCOMPARE(mensajes.textos, QStringList{Predeterminado});
    QCOMPARE(e.tabla()->State(), TEstado::Edicion);
    QCOMPARE(e.Contar(L("SELECT COUNT(*) FROM Laboratorios WHERE Direccion = ?"), {segunda}), 1);
    QCOMPARE(e.Contar(L("SELECT COUNT(*) FROM Laboratorios WHERE Direccion = ? AND "
                        "Laboratorio = 'Dental Sur 2'"),
                      {segunda}),
             1);
    e.tabla()->Post();

    // Deleting the default address leaves the entry pointing at it.
    mensajes.Olvidar();
    // The address delete asks its own question and leaves one address, while the entry's Direccion
    // still holds the second number.
    e.seccion->pmdgEliminarClick();
    QCOMPARE(mensajes.textos, QStringList{L("¿Esta seguro que desea eliminar el domicilio?")});
    QCOMPARE(q->RecordCount(), 1);
    QCOMPARE(e.tabla()->FieldByName(QStringLiteral("Direccion"))->AsInteger(), segunda);

    // Modify writes the address and gives the table back as it was.
    CargarDireccion(QStringLiteral("Belgrano"));
    // After Modify, the shared tDirecciones table is back on the patients' master source with its
    // Control;Tipo order, so the patients' section is unaffected by its use here.
    e.seccion->pmdgModificarClick();
    QCOMPARE(q->FieldByName(QStringLiteral("Calle"))->AsString(), QStringLiteral("Belgrano"));
    QCOMPARE(e.modulo->Parte<TDatosDomicilios>().tDirecciones->MasterSource(),
             e.modulo->Parte<TDatosDelRegistro>().dPacientes);
    QCOMPARE(e.modulo->Parte<TDatosDomicilios>().tDirecciones->IndexFieldNames(),
             QStringLiteral("Control;Tipo"));

    // Every row in the scroll-bar grey, none striped.
    TModeloGrilla* m = e.seccion->GrillaDirecciones->Modelo();
    const QColor gris = e.seccion->GrillaDirecciones->palette().color(QPalette::Midlight);
    CargarDireccion(QStringLiteral("Rivadavia"));
    e.seccion->pmdgAgregarClick();
    QCOMPARE(q->RecordCount(), 2);
    // With two rows, 1 - current picks the row that is not current (0 gives 1, 1 gives 0); only
    // that row shows the plain background, which must be the palette's Midlight.
    const int otraFila = 1 - m->FilaActual(); // the current row is highlighted
    QCOMPARE(m->data(m->index(otraFila, 1), Qt::BackgroundRole).value<QColor>(), gris);

    // The address area keeps between 100 and 280 pixels, as the patients' does.
    QWidget* area = e.seccion->Divisor->widget(0);
    // The splitter clamps the address area: asking for 400 gives 280, and asking for 20 gives 100.
    e.seccion->Divisor->setSizes({400, 10});
    QCOMPARE(area->height(), 280);
    e.seccion->Divisor->setSizes({20, 400});
    QCOMPARE(area->height(), 100);

    // Ctrl+Delete asks the list's own question, Cancel first; the entry's
    // default stays even when its address goes.
    q->First();
    // Walks the query to the second address; the Eof guard stops the walk at the end, and the
    // comparison below fails if the address was not found.
    while (!q->Eof() &&
           q->FieldByName(QStringLiteral("ControlDirecciones"))->AsInteger() != segunda)
        q->Next();
    QCOMPARE(q->FieldByName(QStringLiteral("ControlDirecciones"))->AsInteger(), segunda);
    mensajes.Olvidar();
    // Ctrl+Delete on the grid asks the grid's own question; declined it keeps both rows, and
    // accepted it removes that address from Direcciones while the laboratory's Direccion keeps its
    // number.
    mensajes.respuesta = false;
    QTest::keyClick(e.seccion->GrillaDirecciones, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(mensajes.textos, QStringList{QStringLiteral("Delete record?")});
    QCOMPARE(q->RecordCount(), 2);
    mensajes.respuesta = true;
    QTest::keyClick(e.seccion->GrillaDirecciones, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(q->RecordCount(), 1);
    QCOMPARE(
        e.Contar(L("SELECT COUNT(*) FROM Direcciones WHERE ControlDirecciones = ?"), {segunda}), 0);
    QCOMPARE(e.Contar(L("SELECT COUNT(*) FROM Laboratorios WHERE Direccion = ?"), {segunda}), 1);
}

void TPruebaDirectorios::ConsultaSigueAlRegistroAbierto() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionDirectorio lab(TDirectorio::Laboratorios);
    // A second section on the same module and window, so the two share one address query.
    auto proveedores = std::make_unique<TSeccionDirectorio>(TDirectorio::Proveedores, *lab.modulo,
                                                            lab.ventana.get());
    lab.Entrada(QStringLiteral("Lab"));
    lab.seccion->Paginas->setCurrentIndex(1);
    CargarDireccion(QStringLiteral("Calle del laboratorio"));
    lab.seccion->pmdgAgregarClick();
    TTable* tp = lab.modulo->Parte<TDatosDirectorios>().tProveedores;
    // The supplier row is stored directly, so the supplier section has an entry without going
    // through its widgets.
    tp->Append();
    tp->FieldByName(QStringLiteral("Proveedor"))->SetAsString(QStringLiteral("Prov"));
    tp->Post();
    // Opening the suppliers' address tab rebinds the shared query to the suppliers' data source;
    // it shows none of the laboratory's addresses until one is added there.
    proveedores->Paginas->setCurrentIndex(1);
    TQuery* q = lab.modulo->Parte<TDatosDirectorios>().qDirecciones;
    QCOMPARE(q->DataSource(), lab.modulo->Parte<TDatosDirectorios>().dProveedores);
    QCOMPARE(q->RecordCount(), 0);
    CargarDireccion(QStringLiteral("Calle del proveedor"));
    proveedores->pmdgAgregarClick();
    QCOMPARE(q->RecordCount(), 1);
    QCOMPARE(q->FieldByName(QStringLiteral("Calle"))->AsString(),
             QStringLiteral("Calle del proveedor"));
    // Entering the laboratories' section shows their first tab and leaves
    // the query where it is; their address tab brings their addresses back.
    lab.seccion->Entrar();
    QCOMPARE(lab.seccion->Paginas->currentIndex(), 0);
    QCOMPARE(q->DataSource(), lab.modulo->Parte<TDatosDirectorios>().dProveedores);
    lab.seccion->Paginas->setCurrentIndex(1);
    QCOMPARE(q->DataSource(), lab.modulo->Parte<TDatosDirectorios>().dLaboratorios);
    QCOMPARE(q->FieldByName(QStringLiteral("Calle"))->AsString(),
             QStringLiteral("Calle del laboratorio"));
    // Released before the station that owns its module and parent window.
    proveedores.reset();
}

void TPruebaDirectorios::ModificarFallidoDevuelveEnlaceYOrden() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionDirectorio e(TDirectorio::Tarjetas);
    e.Entrada(QStringLiteral("Visa"));
    e.seccion->Paginas->setCurrentIndex(1);
    CargarDireccion(QStringLiteral("Florida"));
    e.seccion->pmdgAgregarClick();
    const int numero = e.modulo->Parte<TDatosDirectorios>()
                           .qDirecciones->FieldByName(QStringLiteral("ControlDirecciones"))
                           ->AsInteger();
    // Another station holds the address.
    TEstacionDirectorio otra(TDirectorio::Tarjetas, oficina.Base());
    // The other station detaches its address table from the master, orders it by address number
    // and edits the found row, so that address is held.
    TTable* td = otra.modulo->Parte<TDatosDomicilios>().tDirecciones;
    td->SetMasterSource(nullptr);
    td->SetIndexFieldNames(QStringLiteral("ControlDirecciones"));
    QVERIFY(td->FindKey({numero}));
    td->Edit();

    TTable* t = e.modulo->Parte<TDatosDomicilios>().tDirecciones;
    // The order is saved so it can be compared after the failed operations.
    const QString orden = t->IndexFieldNames();
    mensajes.Olvidar();
    CargarDireccion(QStringLiteral("Corrientes"));
    // The failed Modify shows one message and still gives the table back its master source, master
    // field and order, leaves it browsing, and leaves the query on the old street.
    e.seccion->pmdgModificarClick();
    QCOMPARE(mensajes.textos.size(), 1); // the store's own error
    QCOMPARE(t->MasterSource(), e.modulo->Parte<TDatosDelRegistro>().dPacientes);
    QCOMPARE(t->MasterFields(), QStringLiteral("Control"));
    QCOMPARE(t->IndexFieldNames(), orden);
    QCOMPARE(t->State(), TEstado::Navegacion);
    QCOMPARE(e.modulo->Parte<TDatosDirectorios>()
                 .qDirecciones->FieldByName(QStringLiteral("Calle"))
                 ->AsString(),
             QStringLiteral("Florida"));
    // The same for a delete.
    mensajes.Olvidar();
    // The failed Delete shows two messages, hands the table back the same way, and leaves the
    // address row stored.
    e.seccion->pmdgEliminarClick();
    QCOMPARE(mensajes.textos.size(), 2);
    QCOMPARE(t->MasterSource(), e.modulo->Parte<TDatosDelRegistro>().dPacientes);
    QCOMPARE(t->IndexFieldNames(), orden);
    QCOMPARE(e.Contar(L("SELECT COUNT(*) FROM Direcciones WHERE ControlDirecciones = ?"), {numero}),
             1);
    // Releases the other station's hold on the address.
    td->Cancel();
}

void TPruebaDirectorios::DireccionesDeUnaOficinaGrande() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionDirectorio e(TDirectorio::Proveedores);
    TConexion* c = e.modulo->Conexion();
    // The office's other addresses, far more than any one operation may read.
    constexpr int Otras = 3000;
    const QStringList campos{QStringLiteral("ControlDirecciones"),
                             QStringLiteral("Control"),
                             QStringLiteral("Tipo"),
                             QStringLiteral("Calle"),
                             QStringLiteral("Nro"),
                             QStringLiteral("Piso"),
                             QStringLiteral("Dpto"),
                             QStringLiteral("CP"),
                             QStringLiteral("Localidad"),
                             QStringLiteral("Provincia"),
                             QStringLiteral("Pais")};
    c->EnTransaccion([&] {
        for (int desde = 0; desde < Otras; desde += 1000) {
            QList<QVariantList> filas;
            for (int i = desde; i < desde + 1000; ++i)
                filas << QVariantList{1000000 + i,
                                      900000 + i % 50,
                                      QStringLiteral("Comercial"),
                                      QStringLiteral("Calle %1").arg(i),
                                      QString(),
                                      QString(),
                                      QString(),
                                      QString(),
                                      QString(),
                                      QString(),
                                      QString()};
            c->InsertarFilas(QStringLiteral("Direcciones"), campos, filas);
        }
    });
    // The current patient, whose two addresses the link must show again.
    TTable* p = e.modulo->Parte<TDatosDelRegistro>().tPacientes;
    p->Append();
    p->FieldByName(QStringLiteral("Apellido"))->SetAsString(QStringLiteral("Alba"));
    p->Post();
    const int paciente = p->FieldByName(QStringLiteral("Control"))->AsInteger();
    TTable* t = e.modulo->Parte<TDatosDomicilios>().tDirecciones;
    int numero = 500000;
    for (const char* tipo : {"Particular", "Laboral"}) {
        t->Append();
        t->FieldByName(QStringLiteral("ControlDirecciones"))->SetAsInteger(++numero);
        t->FieldByName(QStringLiteral("Control"))->SetAsInteger(paciente);
        t->FieldByName(QStringLiteral("Tipo"))->SetAsString(L(tipo));
        t->Post();
    }
    QCOMPARE(t->RecordCount(), 2);

    e.Entrada(QStringLiteral("Dental Norte"));
    e.seccion->Paginas->setCurrentIndex(1);
    CargarDireccion(QStringLiteral("Mitre"));
    e.seccion->pmdgAgregarClick();

    // Every query on the address table run while the address is changed
    // and deleted, run again afterwards: the rows it reads.
    QList<QPair<QString, QVariantList>> consultas;
    // From here on, every SELECT that mentions Direcciones is recorded with its values while the
    // address is changed and deleted.
    c->AlEjecutar = [&](const QString& sql, const QVariantList& v) {
        if (sql.startsWith(QStringLiteral("SELECT")) && sql.contains(QStringLiteral("Direcciones")))
            consultas.append({sql, v});
    };
    CargarDireccion(QStringLiteral("Belgrano"));
    e.seccion->pmdgModificarClick();
    QCOMPARE(e.modulo->Parte<TDatosDirectorios>()
                 .qDirecciones->FieldByName(QStringLiteral("Calle"))
                 ->AsString(),
             QStringLiteral("Belgrano"));
    e.seccion->pmdgEliminarClick();
    // The hook is cleared before replaying, because the replay runs through Ejecutar too and would
    // otherwise append to the list being walked.
    c->AlEjecutar = nullptr;
    QVERIFY(e.modulo->Parte<TDatosDirectorios>().qDirecciones->IsEmpty());
    QVERIFY(!consultas.isEmpty());
    int filas = 0;
    // Each recorded statement is run again and its rows are counted; fewer than 100 rows in total,
    // against the 3000 in the table, is the bound the test sets.
    for (const auto& [sql, valores] : consultas) {
        QSqlQuery& q = c->Ejecutar(sql, valores);
        while (q.next())
            ++filas;
        q.finish();
    }
    qInfo("%d queries on the address table read %d rows", int(consultas.size()), filas);
    QVERIFY2(filas < 100, qPrintable(QStringLiteral("%1 rows read").arg(filas)));

    // The patient's addresses are shown again, in their order.
    QCOMPARE(t->MasterSource(), e.modulo->Parte<TDatosDelRegistro>().dPacientes);
    QCOMPARE(t->IndexFieldNames(), QStringLiteral("Control;Tipo"));
    QCOMPARE(t->RecordCount(), 2);
    t->First();
    QCOMPARE(t->FieldByName(QStringLiteral("Tipo"))->AsString(), QStringLiteral("Laboral"));
    // Only the default message and the address delete question appear; the Modify added none.
    QCOMPARE(mensajes.textos,
             (QStringList{Predeterminado, L("¿Esta seguro que desea eliminar el domicilio?")}));
}

void TPruebaDirectorios::ObraSocialDelPaciente() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionDirectorio e(TDirectorio::ObrasSociales);
    // A patients' section on the same module, whose insurer box reads the register that this
    // station changes.
    TSeccionPacientes pacientes(*e.modulo, e.ventana.get());
    TBusquedaDeDatos* caja = pacientes.pDatosPacientes->dbObraSocial;
    e.Entrada(QStringLiteral("OSDE"));
    const int obra = e.Entrada(QStringLiteral("Galeno"));
    e.Entrada(QStringLiteral("Accord"));
    // The patient's insurer box lists the register, in name order, as its
    // pop-up shows the rows.
    const auto lista = [caja] {
        QStringList l;
        for (int i = 0; i < caja->count(); ++i)
            l << caja->itemData(i, Qt::DisplayRole).toString();
        return l;
    };
    QCOMPARE(lista(), (QStringList{QStringLiteral("Accord"), QStringLiteral("Galeno"),
                                   QStringLiteral("OSDE")}));

    TTable* p = e.modulo->Parte<TDatosDelRegistro>().tPacientes;
    p->Append();
    p->FieldByName(QStringLiteral("Apellido"))->SetAsString(QStringLiteral("Alba"));
    // Row 1 in name order is the second entry added, so the patient's ObraSocial becomes that
    // entry's Control.
    caja->Elegir(1);
    p->Post();
    QCOMPARE(p->FieldByName(QStringLiteral("ObraSocial"))->AsInteger(), obra);
    QCOMPARE(caja->currentText(), QStringLiteral("Galeno"));

    // Deleting the insurer leaves the patient's number and an empty name.
    e.seccion->Buscador->setText(QStringLiteral("Galeno"));
    e.seccion->Accion(TSeccion::Eliminar, 1);
    QCOMPARE(lista(), (QStringList{QStringLiteral("Accord"), QStringLiteral("OSDE")}));
    // After a refresh the patient keeps the number, but the joined name nObraSocial comes back
    // empty, and so does the box's text.
    p->Refresh();
    QCOMPARE(p->FieldByName(QStringLiteral("ObraSocial"))->AsInteger(), obra);
    QCOMPARE(p->FieldByName(QStringLiteral("nObraSocial"))->AsString(), QString());
    QCOMPARE(caja->currentText(), QString());
}

// The laboratories' "Pedidos" through the panel, the order's dialog and
// the patient picker: an overdue order added shows first and shaded, in
// the laboratory's list and in the overdue list of all laboratories; marked
// received and charged, it leaves the overdue list and the laboratory's
// account holds its amount; another station holding it gets the in-use
// message, and its change shows here by the change notices; deleted, its
// charge goes with it.
void TPruebaDirectorios::PedidosDelLaboratorio() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionDirectorio e(TDirectorio::Laboratorios);
    // Two patients inserted with fixed numbers and then refreshed in tPacientes, so the picker can
    // find them; 902 is used for the orders made at the end.
    e.modulo->Conexion()->InsertarFilas(L("Pacientes"), {L("Control"), L("Apellido"), L("Nombre")},
                                        {{901, L("Gómez"), L("Ana")}, {902, L("Ruiz"), L("Luis")}});
    e.modulo->Parte<TDatosDelRegistro>().tPacientes->Refresh();
    const int lab = e.Entrada(QStringLiteral("Dental Sur"));
    // The orders item is shown in the panel's place, with the panel hidden, so that its widgets
    // count as visible.
    QWidget* item = e.seccion->Items().value(1).Panel;
    QCOMPARE(item->objectName(), L("pPedidosLaboratorios"));
    e.seccion->Panel->hide();
    item->setGeometry(RectanguloDePanel);
    item->show();
    TPanelPedidos* panel = e.seccion->Pedidos;
    QVERIFY(panel && panel->isVisible());
    QCOMPARE(panel->TitularPedidos->text(), L("Pedidos a Dental Sur"));
    QCOMPARE(panel->lAtrasados->text(), L("No hay pedidos atrasados"));
    TQuery* q = e.modulo->Parte<TDatosPedidos>().qPedidos;
    const QDate hoy = QDate::currentDate();

    // Added through the dialog, the patient chosen in the picker.
    AlMostrarse([&](QWidget* w) {
        auto* d = qobject_cast<TCargarPedido*>(w);
        QVERIFY(d);
        QVERIFY(d->Trabajo->findText(L("Alineador")) >= 0); // the pick list
        AlMostrarse([](QWidget* s) {
            auto* selector = qobject_cast<TSeleccionarPaciente*>(s);
            QVERIFY(selector);
            selector->PacienteBuscado->setText(L("gom"));
            QTest::mouseClick(s->findChild<QPushButton*>(L("Aceptar")), Qt::LeftButton);
        });
        QTest::mouseClick(d->Paciente->Boton(), Qt::LeftButton);
        QCOMPARE(d->Paciente->text(), L("Gómez, Ana"));
        d->Trabajo->setEditText(L("Corona"));
        d->Piezas->setText(L("36"));
        // Sent ten days ago and due yesterday makes the order overdue; the charge box stays
        // disabled until the order is received.
        d->Enviado->setDate(hoy.addDays(-10));
        d->Entrega->setDate(hoy.addDays(-1));
        QVERIFY(!d->CargarCuenta->isEnabled()); // not received yet
        QTest::mouseClick(d->findChild<QPushButton*>(L("Aceptar")), Qt::LeftButton);
    });
    e.seccion->Accion(TSeccion::Agregar, 2);
    QVERIFY2(mensajes.textos.isEmpty(), qPrintable(mensajes.textos.join('|')));
    QCOMPARE(q->RecordCount(), 1);
    // The order's id, kept for the other station's Tomar, Pedido, Modificar and Soltar below.
    const qint64 id = q->GetBookmark().Id;
    QCOMPARE(q->FieldByName(L("Estado"))->AsString(), L("Atrasado"));
    QCOMPARE(q->FieldByName(L("Paciente"))->AsString(), L("Gómez, Ana"));
    // Shaded as overdue (the row's own colour, under the selection's).
    const auto fondo = [&] {
        QColor c;
        panel->GrillaPedidos->Modelo()->GetCellParams(0, 0, q->RegistroEn(0), c);
        return c;
    };
    QCOMPARE(fondo(), QColor(255, 214, 214));
    QCOMPARE(panel->lAtrasados->text(), L("Pedidos atrasados de todos los laboratorios: 1"));
    QCOMPARE(panel->GrillaAtrasados->Modelo()->rowCount(), 1);
    QCOMPARE(e.modulo->Parte<TDatosPedidos>()
                 .qAtrasados->FieldByName(L("NombreLaboratorio"))
                 ->AsString(),
             L("Dental Sur"));

    // Received and charged to the laboratory's account.
    const TImporte importe = TImporte::DeCentavos(1850050);
    AlMostrarse([&](QWidget* w) {
        auto* d = qobject_cast<TCargarPedido*>(w);
        QVERIFY(d);
        QCOMPARE(d->Paciente->text(), L("Gómez, Ana"));
        QCOMPARE(d->Trabajo->currentText(), L("Corona"));
        d->EstaRecibido->setChecked(true);
        d->Recibido->setDate(hoy);
        d->Importe->setText(importe.Texto());
        QVERIFY(d->CargarCuenta->isEnabled());
        d->CargarCuenta->setChecked(true);
        QTest::mouseClick(d->findChild<QPushButton*>(L("Aceptar")), Qt::LeftButton);
    });
    e.seccion->Accion(TSeccion::Modificar, 2);
    QVERIFY2(mensajes.textos.isEmpty(), qPrintable(mensajes.textos.join('|')));
    QCOMPARE(q->FieldByName(L("Estado"))->AsString(), L("Recibido"));
    QCOMPARE(fondo(), QColor(236, 236, 236));
    QCOMPARE(q->FieldByName(L("Importe"))->AsString(), importe.Texto());
    QCOMPARE(panel->lAtrasados->text(), L("No hay pedidos atrasados"));
    QCOMPARE(panel->GrillaAtrasados->Modelo()->rowCount(), 0);
    // The charge made the laboratory's balance equal to the amount.
    QCOMPARE(e.modulo->Parte<TDatosCuentas>().Saldo(TTitular::Laboratorio, lab), importe);

    // Another station holds the order.
    TEstacionDirectorio otra(TDirectorio::Laboratorios, oficina.Base());
    TDatosPedidos& suyos = otra.modulo->Parte<TDatosPedidos>();
    // The other station takes the order, so both Modify and Delete here get the order in-use
    // message.
    suyos.Tomar(id);
    for (auto accion : {TSeccion::Modificar, TSeccion::Eliminar}) {
        mensajes.Olvidar();
        e.seccion->Accion(accion, 2);
        QCOMPARE(mensajes.textos,
                 QStringList{L("El registro del Pedido esta siendo usado por otro usuario")});
    }
    TDatosPedidos::TPedido cambio = *suyos.Pedido(id);
    cambio.Color = L("B1");
    // The change is written and the order is released by the other station; the compare retries
    // for up to 10 seconds until the change notices bring the new colour here.
    suyos.Modificar(id, cambio);
    suyos.Soltar(id);
    QTRY_COMPARE_WITH_TIMEOUT(q->FieldByName(L("Color"))->AsString(), L("B1"), 10000);

    // Deleted here, with the charge it made.
    mensajes.Olvidar();
    // Deleting asks first and also removes the charge, returning the balance to zero; a second
    // delete finds nothing to delete.
    e.seccion->Accion(TSeccion::Eliminar, 2);
    QCOMPARE(mensajes.textos,
             QStringList{L("¿Esta seguro que desea eliminar el registro de Pedidos?")});
    QCOMPARE(q->RecordCount(), 0);
    QCOMPARE(e.modulo->Parte<TDatosCuentas>().Saldo(TTitular::Laboratorio, lab), TImporte());
    mensajes.Olvidar();
    e.seccion->Accion(TSeccion::Eliminar, 2);
    QCOMPARE(mensajes.textos, QStringList{L("No existen registros de Pedidos para eliminar")});

    // The list follows the register's current laboratory.
    const int otro = e.Entrada(QStringLiteral("Otro Laboratorio"));
    QCOMPARE(panel->TitularPedidos->text(), L("Pedidos a Otro Laboratorio"));

    // A laboratory deleted takes its orders, and no other's.
    TDatosPedidos::TPedido p;
    p.Paciente = 902;
    p.Trabajo = L("Puente");
    p.Enviado = hoy;
    p.Entrega = hoy.addDays(5);
    // One order for patient 902 for each laboratory; deleting the current entry, the new one,
    // removes only that laboratory's order.
    for (int l : {lab, otro}) {
        p.Laboratorio = l;
        e.modulo->Parte<TDatosPedidos>().Agregar(p);
    }
    mensajes.Olvidar();
    e.seccion->Accion(TSeccion::Eliminar, 1);
    QCOMPARE(mensajes.textos, QStringList{L(e.R().Confirmacion)});
    QCOMPARE(e.Contar(L("SELECT count(*) FROM Pedidos WHERE Laboratorio = ?"), {otro}), 0);
    QCOMPARE(e.Contar(L("SELECT count(*) FROM Pedidos WHERE Laboratorio = ?"), {lab}), 1);
}

QTEST_MAIN(TPruebaDirectorios)
#include "tst_Directorios.moc"
