/*
 * Builds and drives the patients section. The constructor makes the shared dialogs, then the five
 * panels (register, history, odontogram, images, current account) as hidden children of the area,
 * and the chart and trace reports when a preview is given. Items lists the panels with their
 * permission flags, and Accion takes an item numbered from 1 in that list's order. Accion checks
 * the permission first, then hands the action to a panel or to the print and delete methods here.
 * The patient table's data source keeps the selection line and the account panel following the
 * current row, and other stations' changes come back through CambiosDeOtraEstacion.
 */
#include "SeccionPacientes.h"
#include "DatosDeUsuarios.h"
#include "DatosDelRegistro.h"
#include "DatosDomicilios.h"
#include "DatosOdontograma.h"
#include "DatosPacientes.h"

#include "AvisosEnEspera.h"
#include "Conexion.h"
#include "DataSource.h"
#include "ErrorDeDatos.h"
#include "Consulta.h"
#include "PanelOdontograma.h"
#include "ReporteOdontograma.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "PanelCuentaCorriente.h"
#include "PanelDatosPacientes.h"
#include "PanelHistoria.h"
#include "PanelImagenes.h"
#include "ReporteTrazaClinica.h"
#include "UCambiosDeEntrada.h"
#include "UBorrarPaciente.h"
#include "UCargarComunicacion.h"
#include "UCargarDireccion.h"
#include "UCargarImagenes.h"
#include "UNuevaHC.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <vector>

TSeccionPacientes::TSeccionPacientes(TModulo& modulo, QWidget* area, TVistaPrevia* vista,
                                     QObject* padre)
    : TSeccion(padre), modulo_(modulo) {
    setObjectName(QStringLiteral("SeccionPacientes"));
    // Changes from other stations arrive on the module's signal and pass through this
    // TAvisosEnEspera, which calls CambiosDeOtraEstacion here. It is parented to the section, so
    // it lives exactly as long as the section does.
    auto* avisos =
        new TAvisosEnEspera([this](const TCambios& c) { CambiosDeOtraEstacion(c); }, this);
    connect(&modulo_, &TModulo::CambiosDeOtraEstacion, avisos, &TAvisosEnEspera::Recibir);
    // Dialogs first: the address and communication dialogs read their pick
    // lists once, here, at start-up.
    cargarDireccion_ = std::make_unique<TCargarDireccion>();
    cargarComunicacion_ = std::make_unique<TCargarComunicacion>();
    borrarPaciente_ = std::make_unique<TBorrarPaciente>();
    nuevaHC_ = std::make_unique<TNuevaHC>();
    // The unique_ptr members own the dialogs, and these raw pointers are the handles the panels
    // receive. Both stay valid until the section is destroyed.
    CargarDireccion = cargarDireccion_.get();
    CargarComunicacion = cargarComunicacion_.get();
    BorrarPaciente = borrarPaciente_.get();
    NuevaHC = nuevaHC_.get();
    cargarImagenes_ = std::make_unique<TCargarImagenes>();
    CargarImagenes = cargarImagenes_.get();
    // The history's "Cambios" dialog reads the trace through the patients' data part it is given
    // here.
    cambiosDeEntrada_ = std::make_unique<TCambiosDeEntrada>(modulo_.Parte<TDatosPacientes>());
    CambiosDeEntrada = cambiosDeEntrada_.get();
    // Without a preview there is no trace report and ReporteTraza stays null. ImprimirTraza checks
    // for that before doing anything else.
    if (vista)
        ReporteTraza = new TReporteTrazaClinica(*modulo_.Parte<TDatosPacientes>().qTraza,
                                                *modulo_.tProfesional, *vista, this);

    // The register panel receives the address and communication dialogs, and the history panel
    // receives NuevaHC, so those dialogs must already exist at this point.
    pDatosPacientes = new TPanelDatosPacientes(modulo_, CargarDireccion, CargarComunicacion, area);
    pHistoriaPacientes = new TPanelHistoria(modulo_, NuevaHC, area);
    pHistoriaPacientes->Cambios = CambiosDeEntrada;

    pOdontogramaPacientes = new TPanelOdontograma(modulo_, area);
    {
        auto& o = modulo_.Parte<TDatosOdontograma>();
        TTable* pacientes = modulo_.Parte<TDatosDelRegistro>().tPacientes;
        // Both reports share the odontogram data, the patient table and the professional's record.
        // The last argument picks the plan (true) or the chart (false). The plan is reached only
        // from the panel's own button, through AlImprimirPlan.
        ReportePlan = std::make_unique<TReporteOdontograma>(o, *pacientes, *modulo_.tProfesional,
                                                            vista, true);
        ReporteCarta = std::make_unique<TReporteOdontograma>(o, *pacientes, *modulo_.tProfesional,
                                                             vista, false);
        pOdontogramaPacientes->AlImprimirPlan = [this] { ImprimirOdontograma(true); };
    }

    pImagenesPacientes = new TPanelImagenes(modulo_, CargarImagenes, area);

    TTable* pacientes = modulo_.Parte<TDatosDelRegistro>().tPacientes;
    pCtaCtePacientes = new TPanelCuentaCorriente(
        modulo_, TTitular::Paciente, QStringLiteral("pCtaCtePacientes"),
        [pacientes]() -> TPanelCuentaCorriente::TCuenta {
            if (!pacientes->Active() || pacientes->IsEmpty() ||
                pacientes->State() == TEstado::Insercion)
                return {};
            return {pacientes->FieldByName(QStringLiteral("Control"))->AsInteger(),
                    pacientes->FieldByName(QStringLiteral("Paciente"))->AsString()};
        },
        vista, area);

    // All five panels occupy the same 680x446 place in the area, starting 54 pixels down, and each
    // one starts hidden.
    for (QWidget* p :
         std::initializer_list<QWidget*>{pDatosPacientes, pHistoriaPacientes, pOdontogramaPacientes,
                                         pImagenesPacientes, pCtaCtePacientes}) {
        p->setGeometry(0, 54, 680, 446);
        p->hide();
    }

    // Both connections use the same DataChange signal. Every move of the current patient row
    // refreshes the selection line and makes the account panel follow the new holder.
    connect(modulo_.Parte<TDatosDelRegistro>().dPacientes, &TDataSource::DataChange, this,
            &TSeccionPacientes::dPacientesDataChange);
    connect(modulo_.Parte<TDatosDelRegistro>().dPacientes, &TDataSource::DataChange,
            pCtaCtePacientes, &TPanelCuentaCorriente::SeguirTitular);
}

TSeccionPacientes::~TSeccionPacientes() = default;

// This list's order fixes the item numbers that Accion and Permitido use: 1 Datos, 2 Historia, 3
// Odontograma, 4 Imagenes, 5 Cuenta corriente. Datos and Cuenta corriente pass no permission flag
// here.
QList<TSeccion::TItem> TSeccionPacientes::Items() const {
    const TDatosDeUsuarios& u = modulo_.Parte<TDatosDeUsuarios>();
    return {
        {QStringLiteral("Datos"), QStringLiteral("datos"), pDatosPacientes},
        {QStringLiteral("Historia"), QStringLiteral("historia"), pHistoriaPacientes,
         u.Puede(TPermiso::Historia)},
        {QStringLiteral("Odontograma"), QStringLiteral("odontograma"), pOdontogramaPacientes,
         u.Puede(TPermiso::Odontograma)},
        {QStringLiteral("Imagenes y video"), QStringLiteral("imagenes"), pImagenesPacientes,
         u.Puede(TPermiso::Imagenes)},
        {QStringLiteral("Cuenta corriente"), QStringLiteral("ctacte"), pCtaCtePacientes},
    };
}

// Items is rebuilt on each call, so the check uses the user's permissions as they stand right now.
bool TSeccionPacientes::Permitido(int item) {
    // Items numbered from 1, as Accion numbers them.
    const QList<TItem> items = Items();
    // An item outside 1..count is let through, and Accion then falls to its default case. For
    // example, item 0 or 6 returns true with no message. Item 2 without the history permission
    // shows the message naming "Historia" and returns false.
    if (item < 1 || item > items.size() || items[item - 1].Habilitado) return true;
    Mensajes::Informar(QStringLiteral("Su usuario no tiene permiso para usar \"%1\".")
                           .arg(items[item - 1].Caption));
    return false;
}

// The text always starts with one space. With the patient table closed, that space is all there
// is.
QString TSeccionPacientes::TextoSeleccion() const {
    const TTable* t = modulo_.Parte<TDatosDelRegistro>().tPacientes;
    return QLatin1Char(' ') +
           (t->Active() ? t->FieldByName(QStringLiteral("Paciente"))->AsString() : QString());
}

void TSeccionPacientes::dPacientesDataChange() {
    Q_EMIT SeleccionCambiada(TextoSeleccion());
}

void TSeccionPacientes::EntrarItem(int item) {
    Q_UNUSED(item);
}

// On entering, the selection line is refreshed and the register panel goes back to its first page.
void TSeccionPacientes::Entrar() {
    Q_EMIT SeleccionCambiada(TextoSeleccion());
    pDatosPacientes->MostrarPrimeraPagina();
}

// Every time the section is shown, the document types are reloaded and the search box is emptied.
void TSeccionPacientes::Mostrar() {
    pDatosPacientes->CargarTiposDeDocumento();
    pDatosPacientes->PacienteBuscado->clear();
}

// An action an item does not handle has no effect. For example, Modificar on item 3 or Imprimir on
// item 1 does nothing.
void TSeccionPacientes::Accion(TAccion accion, int item) {
    if (!Permitido(item)) return;
    switch (item) {
    case 1:
        if (accion == Agregar) pDatosPacientes->AgregarPaciente();
        if (accion == Modificar) pDatosPacientes->ModificarPaciente();
        if (accion == Eliminar) ConfirmarEliminarPaciente();
        break;
    case 2:
        if (accion == Agregar) pHistoriaPacientes->Agregar();
        if (accion == Modificar) pHistoriaPacientes->Modificar();
        if (accion == Eliminar) pHistoriaPacientes->Eliminar();
        if (accion == Imprimir) ImprimirTraza();
        break;
    case 4:
        // "Eliminar" does nothing here: Ctrl+Delete in the list is the way.
        if (accion == Agregar) pImagenesPacientes->Agregar();
        if (accion == Modificar) pImagenesPacientes->Modificar();
        break;
    case 3:
        // Charting is done on the chart itself: a click or a key is an entry.
        if (accion == Eliminar) pOdontogramaPacientes->EliminarEntrada();
        if (accion == Imprimir) ImprimirOdontograma();
        break;
    case 5:
        if (accion == Agregar) pCtaCtePacientes->Agregar();
        if (accion == Modificar) pCtaCtePacientes->Modificar();
        if (accion == Eliminar) pCtaCtePacientes->Eliminar();
        if (accion == Imprimir) pCtaCtePacientes->Imprimir();
        break;
    default:
        // The other items have no actions.
        break;
    }
}

// A patient number of zero or less means the chart has no patient, so nothing is read or shown.
void TSeccionPacientes::ImprimirOdontograma(bool plan) {
    auto& o = modulo_.Parte<TDatosOdontograma>();
    if (o.Paciente() <= 0) {
        Mensajes::Informar(QStringLiteral("Elija un paciente para imprimir su odontograma"));
        return;
    }
    try {
        // The plan's lines are read now, for the patient shown.
        o.qPlan->Close();
        o.qPlan->SetParam(QStringLiteral("Control"), o.Paciente());
        o.qPlan->Open();
        (plan ? ReportePlan : ReporteCarta)->Preview();
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e);
    }
}

// Does nothing when there is no preview. With no current patient row, it only informs the user.
void TSeccionPacientes::ImprimirTraza() {
    if (!ReporteTraza) return;
    const TTable* t = modulo_.Parte<TDatosDelRegistro>().tPacientes;
    if (!t->Active() || t->IsEmpty()) {
        Mensajes::Informar(QStringLiteral("No hay un paciente elegido para imprimir su historia"));
        return;
    }
    try {
        // LeerTraza runs before Preview because the report reads qTraza, which must hold this
        // patient's trace. The name is set before Preview as well, so it appears in the title.
        modulo_.Parte<TDatosPacientes>().LeerTraza();
        ReporteTraza->FijarPaciente(t->FieldByName(QStringLiteral("Paciente"))->AsString());
        ReporteTraza->Preview();
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e);
    }
}

// With no current row, the dialog still opens but names no one. The deletion runs only when the
// dialog is accepted.
void TSeccionPacientes::ConfirmarEliminarPaciente() {
    const TTable* t = modulo_.Parte<TDatosDelRegistro>().tPacientes;
    BorrarPaciente->FijarPaciente(t->Active() && !t->IsEmpty()
                                      ? t->FieldByName(QStringLiteral("Paciente"))->AsString()
                                      : QString());
    if (BorrarPaciente->exec() == QDialog::Accepted) EliminarPaciente();
}

// Any data error from the deletion ends up here as a message instead of leaving the method.
void TSeccionPacientes::EliminarPaciente() {
    try {
        modulo_.Parte<TDatosPacientes>().EliminarPaciente();
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e);
    }
}

void TSeccionPacientes::CambiosDeOtraEstacion(const TCambios& cambios) {
    try {
        modulo_.Parte<TDatosPacientes>().CambiosDeOtraEstacion(cambios);
    } catch (const EErrorDeDatos&) {
        // The database was busy or gone for a moment: what is shown stays,
        // and the next change brings it up to date.
    }
}
