#include "SeccionPacientes.h"
#include "DatosDelRegistro.h"
#include "DatosDomicilios.h"
#include "DatosPacientes.h"

#include "AvisosEnEspera.h"
#include "Conexion.h"
#include "DataSource.h"
#include "ErrorDeDatos.h"
#include "MarcoOdontograma.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "PanelCuentaCorriente.h"
#include "PanelDatosPacientes.h"
#include "PanelHistoria.h"
#include "PanelImagenes.h"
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
    auto* avisos =
        new TAvisosEnEspera([this](const TCambios& c) { CambiosDeOtraEstacion(c); }, this);
    connect(&modulo_, &TModulo::CambiosDeOtraEstacion, avisos, &TAvisosEnEspera::Recibir);
    // Dialogs first: the address and communication dialogs read their pick
    // lists once, here, at start-up.
    cargarDireccion_ = std::make_unique<TCargarDireccion>();
    cargarComunicacion_ = std::make_unique<TCargarComunicacion>();
    borrarPaciente_ = std::make_unique<TBorrarPaciente>();
    nuevaHC_ = std::make_unique<TNuevaHC>();
    CargarDireccion = cargarDireccion_.get();
    CargarComunicacion = cargarComunicacion_.get();
    BorrarPaciente = borrarPaciente_.get();
    NuevaHC = nuevaHC_.get();
    cargarImagenes_ = std::make_unique<TCargarImagenes>();
    CargarImagenes = cargarImagenes_.get();

    pDatosPacientes = new TPanelDatosPacientes(modulo_, CargarDireccion, CargarComunicacion, area);
    pHistoriaPacientes = new TPanelHistoria(modulo_, NuevaHC, area);

    pOdontogramaPacientes = new QFrame(area);
    pOdontogramaPacientes->setObjectName(QStringLiteral("pOdontogramaPacientes"));
    (new TMarcoOdontograma(pOdontogramaPacientes))->move(0, 0);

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

    for (QWidget* p :
         std::initializer_list<QWidget*>{pDatosPacientes, pHistoriaPacientes, pOdontogramaPacientes,
                                         pImagenesPacientes, pCtaCtePacientes}) {
        p->setGeometry(0, 54, 680, 446);
        p->hide();
    }

    connect(modulo_.Parte<TDatosDelRegistro>().dPacientes, &TDataSource::DataChange, this,
            &TSeccionPacientes::dPacientesDataChange);
    connect(modulo_.Parte<TDatosDelRegistro>().dPacientes, &TDataSource::DataChange,
            pCtaCtePacientes, &TPanelCuentaCorriente::SeguirTitular);
}

TSeccionPacientes::~TSeccionPacientes() = default;

QList<TSeccion::TItem> TSeccionPacientes::Items() const {
    return {
        {QStringLiteral("Datos"), QStringLiteral("datos"), pDatosPacientes},
        {QStringLiteral("Historia"), QStringLiteral("historia"), pHistoriaPacientes},
        {QStringLiteral("Odontograma"), QStringLiteral("odontograma"), pOdontogramaPacientes},
        {QStringLiteral("Imagenes y video"), QStringLiteral("imagenes"), pImagenesPacientes},
        {QStringLiteral("Cuenta corriente"), QStringLiteral("ctacte"), pCtaCtePacientes},
    };
}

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

void TSeccionPacientes::Entrar() {
    Q_EMIT SeleccionCambiada(TextoSeleccion());
    pDatosPacientes->MostrarPrimeraPagina();
}

void TSeccionPacientes::Mostrar() {
    pDatosPacientes->CargarTiposDeDocumento();
    pDatosPacientes->PacienteBuscado->clear();
}

void TSeccionPacientes::Accion(TAccion accion, int item) {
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
        break;
    case 4:
        // "Eliminar" does nothing here: Ctrl+Delete in the list is the way.
        if (accion == Agregar) pImagenesPacientes->Agregar();
        if (accion == Modificar) pImagenesPacientes->Modificar();
        break;
    case 5:
        if (accion == Agregar) pCtaCtePacientes->Agregar();
        if (accion == Modificar) pCtaCtePacientes->Modificar();
        if (accion == Eliminar) pCtaCtePacientes->Eliminar();
        if (accion == Imprimir) pCtaCtePacientes->Imprimir();
        break;
    default:
        // The odontogram has no actions.
        break;
    }
}

void TSeccionPacientes::ConfirmarEliminarPaciente() {
    const TTable* t = modulo_.Parte<TDatosDelRegistro>().tPacientes;
    BorrarPaciente->FijarPaciente(t->Active() && !t->IsEmpty()
                                      ? t->FieldByName(QStringLiteral("Paciente"))->AsString()
                                      : QString());
    if (BorrarPaciente->exec() == QDialog::Accepted) EliminarPaciente();
}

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
