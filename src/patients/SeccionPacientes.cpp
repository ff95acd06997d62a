#include "SeccionPacientes.h"

#include "AvisosEnEspera.h"
#include "Conexion.h"
#include "DataSource.h"
#include "ErrorDeDatos.h"
#include "MarcoOdontograma.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "PanelDatosPacientes.h"
#include "PanelHistoria.h"
#include "PanelImagenes.h"
#include "RefrescoDeConsulta.h"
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

TSeccionPacientes::TSeccionPacientes(TModulo& modulo, QWidget* area, QObject* padre)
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

    pCtaCtePacientes = new QFrame(area);
    pCtaCtePacientes->setObjectName(QStringLiteral("pCtaCtePacientes"));
    pCtaCtePacientes->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* rotulo = new QLabel(QStringLiteral("CtaCtePacientes"), pCtaCtePacientes);
    rotulo->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(pCtaCtePacientes))->addWidget(rotulo);

    for (QWidget* p :
         std::initializer_list<QWidget*>{pDatosPacientes, pHistoriaPacientes, pOdontogramaPacientes,
                                         pImagenesPacientes, pCtaCtePacientes}) {
        p->setGeometry(0, 54, 680, 446);
        p->hide();
    }

    connect(modulo_.dPacientes, &TDataSource::DataChange, this,
            &TSeccionPacientes::dPacientesDataChange);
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
    const TTable* t = modulo_.tPacientes;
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
    default:
        // The odontogram and the current account have no actions.
        break;
    }
}

void TSeccionPacientes::ConfirmarEliminarPaciente() {
    const TTable* t = modulo_.tPacientes;
    BorrarPaciente->FijarPaciente(t->Active() && !t->IsEmpty()
                                      ? t->FieldByName(QStringLiteral("Paciente"))->AsString()
                                      : QString());
    if (BorrarPaciente->exec() == QDialog::Accepted) EliminarPaciente();
}

void TSeccionPacientes::EliminarPaciente() {
    TTable* p = modulo_.tPacientes;
    TTable* const detalles[] = {modulo_.tComunicar, modulo_.tDirecciones, modulo_.tHC,
                                modulo_.tImagenes};
    std::vector<TTable*> filtrados;
    try {
        // A detail row left in edit is written first; the patient's own
        // pending changes go with the patient.
        for (TTable* d : detalles)
            if (d->State() == TEstado::Edicion) d->Post();
        if (p->State() == TEstado::Edicion || p->State() == TEstado::Insercion) p->Cancel();
        if (!p->Active() || p->IsEmpty()) {
            p->Delete(); // the store's own error for an empty register
            return;
        }
        // A list may show only some of the patient's rows (the images of
        // one kind): the filter is set aside for the delete, which takes
        // every row of the patient, and the list then shows its choice again.
        for (TTable* d : detalles)
            if (d->Filtered()) {
                filtrados.push_back(d);
                d->SetFiltered(false);
            }
        // One transaction: a row that another station holds, or any store
        // error, undoes every delete made so far, so a patient is never left
        // half deleted. Each detail is read again once, not after every row.
        modulo_.Conexion()->EnTransaccion([&] {
            for (TTable* d : detalles)
                d->EliminarTodos();
            p->Delete();
        });
        for (TTable* d : filtrados)
            d->SetFiltered(true);
    } catch (const EErrorDeDatos& e) {
        for (TTable* d : filtrados)
            if (d->Active()) d->SetFiltered(true);
        // The rolled-back rows are back in the database: show them again.
        for (TTable* d : detalles)
            if (d->Active()) d->Refresh();
        if (p->Active()) p->Refresh();
        Mensajes::Informar(e);
    }
}

// The register first: when the current patient went away, the details
// follow the new one before their own changes are looked at.
void TSeccionPacientes::CambiosDeOtraEstacion(const TCambios& cambios) {
    try {
        for (TTable* t : {modulo_.tPacientes, modulo_.tComunicar, modulo_.tDirecciones, modulo_.tHC,
                          modulo_.tImagenes})
            TModulo::Refrescar(t, cambios);
        RefrescarConsulta(modulo_.qTurnos, QStringLiteral("Turnos"), cambios);
    } catch (const EErrorDeDatos&) {
        // The database was busy or gone for a moment: what is shown stays,
        // and the next change brings it up to date.
    }
}
