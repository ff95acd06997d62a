/*
 * Builds the addresses-and-communications tab: two data grids, each over a child table of the
 * domicilios data, sit in titled panels inside a splitter, and each grid opens its own right-click
 * menu. Both menus follow one path. Before a menu opens, its hook enables Modificar, Eliminar and
 * Predeterminado only while the child table is open and has rows. Agregar and Modificar fill a
 * shared dialog, run it modally and, on acceptance, write it into an appended or edited row and
 * post it. A data error cancels the pending insert or edit and is shown to the user, and a
 * patient's first row is marked as the patient's default at once.
 */
#include "PestanaDomicilios.h"
#include "DatosDelRegistro.h"
#include "DatosDomicilios.h"

#include "AreasDeDomicilios.h"
#include "ErrorDeDatos.h"
#include "GrillaDatos.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "PacienteParaCargar.h"
#include "Predeterminado.h"
#include "UCargarComunicacion.h"
#include "UCargarDireccion.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
// Reads a literal as UTF-8, for the messages that hold accented letters or the inverted question
// mark.
QString L(const char* s) {
    return QString::fromUtf8(s);
}
} // namespace

TPestanaDomicilios::TPestanaDomicilios(TModulo& modulo, TCargarDireccion* direccion,
                                       TCargarComunicacion* comunicacion, QWidget* padre)
    : QWidget(padre), modulo_(modulo), direccion_(direccion), comunicacion_(comunicacion) {
    setObjectName(QStringLiteral("Domicilios"));
    const Qt::Alignment centro = Qt::AlignCenter;
    // Each grid lists one data source of the domicilios data; each column entry gives field,
    // caption and width, plus centred alignment for the short columns.
    GrillaDirecciones = ListaDeHijos(
        QStringLiteral("GrillaDirecciones"), modulo_.Parte<TDatosDomicilios>().dDirecciones,
        {{QStringLiteral("Tipo"), QStringLiteral("Tipo"), 70, centro},
         {QStringLiteral("Direccion"), QStringLiteral("Dirección"), 243}},
        this);
    GrillaComunicaciones = ListaDeHijos(
        QStringLiteral("GrillaComunicaciones"), modulo_.Parte<TDatosDomicilios>().dComunicar,
        {{QStringLiteral("Tipo"), QStringLiteral("Tipo"), 70, centro},
         {QStringLiteral("Detalle"), QStringLiteral("Detalle"), 172},
         {QStringLiteral("Otros"), QStringLiteral("Otros"), 70, centro}},
        this);
    PanelDirecciones = AreaConTitulo(QStringLiteral("Domicilios"), GrillaDirecciones, this);
    PanelDirecciones->setObjectName(QStringLiteral("PanelDirecciones"));
    PanelComunicaciones =
        AreaConTitulo(QStringLiteral("Comunicaciones"), GrillaComunicaciones, this);
    PanelComunicaciones->setObjectName(QStringLiteral("PanelComunicaciones"));

    spPacientes = DivisorDeDomicilios(PanelDirecciones, PanelComunicaciones, this);
    spPacientes->setObjectName(QStringLiteral("spPacientes"));
    // Starting heights are 100 for the addresses and 300 for the communications; 100 is the low
    // end of the 100 to 280 range that spPacientesCanResize accepts.
    spPacientes->setSizes({100, 300});
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(spPacientes);

    const QIcon agregar(QStringLiteral(":/iconos/agregar.png"));
    const QIcon modificar(QStringLiteral(":/iconos/modificar.png"));
    const QIcon eliminar(QStringLiteral(":/iconos/eliminar.png"));
    // Builds one context menu and hands its four actions back through the reference parameters;
    // the icons are captured by reference, which holds because the lambda is only called inside
    // this constructor.
    const auto menu = [this, &agregar, &modificar, &eliminar](QMenu*& m, const char* nombre,
                                                              QAction*& a, QAction*& mo,
                                                              QAction*& e, QAction*& p) {
        m = new QMenu(this);
        m->setObjectName(QString::fromLatin1(nombre));
        a = m->addAction(agregar, QStringLiteral("Agregar"));
        mo = m->addAction(modificar, QStringLiteral("Modificar"));
        e = m->addAction(eliminar, QStringLiteral("Eliminar"));
        m->addSeparator();
        p = m->addAction(QStringLiteral("Predeterminado"));
    };
    menu(pmDirecciones, "pmDirecciones", pmdAgregar, pmdModificar, pmdEliminar, pmdPredeterminado);
    menu(pmComunicar, "pmComunicar", pmcAgregar, pmcModificar, pmcEliminar, pmcPredeterminado);
    // Which actions are enabled is worked out each time a menu is about to open, so it follows the
    // table's state at that moment.
    connect(pmDirecciones, &QMenu::aboutToShow, this, &TPestanaDomicilios::pmDireccionesPopup);
    connect(pmComunicar, &QMenu::aboutToShow, this, &TPestanaDomicilios::pmComunicarPopup);
    connect(pmdAgregar, &QAction::triggered, this, &TPestanaDomicilios::pmdAgregarClick);
    connect(pmdModificar, &QAction::triggered, this, &TPestanaDomicilios::pmdModificarClick);
    connect(pmdEliminar, &QAction::triggered, this, &TPestanaDomicilios::pmdEliminarClick);
    connect(pmdPredeterminado, &QAction::triggered, this,
            &TPestanaDomicilios::pmdPredeterminadoClick);
    connect(pmcAgregar, &QAction::triggered, this, &TPestanaDomicilios::pmcAgregarClick);
    connect(pmcModificar, &QAction::triggered, this, &TPestanaDomicilios::pmcModificarClick);
    connect(pmcEliminar, &QAction::triggered, this, &TPestanaDomicilios::pmcEliminarClick);
    connect(pmcPredeterminado, &QAction::triggered, this,
            &TPestanaDomicilios::pmcPredeterminadoClick);
    // The requested point is mapped from the grid's viewport to screen coordinates, and the menu
    // pops up there.
    connect(GrillaDirecciones, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        pmDirecciones->popup(GrillaDirecciones->viewport()->mapToGlobal(p));
    });
    connect(GrillaComunicaciones, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) {
                pmComunicar->popup(GrillaComunicaciones->viewport()->mapToGlobal(p));
            });
    // Ctrl+Delete deletes the selected row after the list's own
    // confirmation, without the questions of the menu.
    GrillaDirecciones->FijarBorrarConCtrlSupr(true);
    GrillaComunicaciones->FijarBorrarConCtrlSupr(true);
}

void TPestanaDomicilios::pmDireccionesPopup() {
    // Only Modificar, Eliminar and Predeterminado need a current row; Agregar is left enabled and
    // makes its own check on the patient.
    const bool hay = modulo_.Parte<TDatosDomicilios>().tDirecciones->Active() &&
                     !modulo_.Parte<TDatosDomicilios>().tDirecciones->IsEmpty();
    for (QAction* a : {pmdModificar, pmdEliminar, pmdPredeterminado})
        a->setEnabled(hay);
}

void TPestanaDomicilios::pmComunicarPopup() {
    const bool hay = modulo_.Parte<TDatosDomicilios>().tComunicar->Active() &&
                     !modulo_.Parte<TDatosDomicilios>().tComunicar->IsEmpty();
    for (QAction* a : {pmcModificar, pmcEliminar, pmcPredeterminado})
        a->setEnabled(hay);
}

// --- Addresses --------------------------------------------------------------

void TPestanaDomicilios::pmdAgregarClick() {
    // Nothing is added when PacienteParaCargar refuses the current patient row.
    if (!PacienteParaCargar(*modulo_.Parte<TDatosDelRegistro>().tPacientes,
                            QStringLiteral("domicilios"), this))
        return;
    TCargarDireccion& d = *direccion_;
    // A new address starts in the office's own town.
    d.LlenarNueva(*modulo_.tProfesional);
    // A cancelled dialog leaves the table untouched, because the row is only appended after the
    // dialog is accepted.
    if (d.exec() != QDialog::Accepted) return;
    TTable* t = modulo_.Parte<TDatosDomicilios>().tDirecciones;
    try {
        // The new row gets a fresh control number and a copy of the current patient's Control
        // before the dialog's fields are written and the row is posted.
        t->Append();
        t->FieldByName(QStringLiteral("ControlDirecciones"))
            ->SetAsInteger(modulo_.SacarNumeroDeControl(3));
        t->FieldByName(QStringLiteral("Control"))
            ->SetAsInteger(modulo_.Parte<TDatosDelRegistro>()
                               .tPacientes->FieldByName(QStringLiteral("Control"))
                               ->AsInteger());
        d.Escribir(*t);
        t->Post();
    } catch (const EErrorDeDatos& e) {
        // If Append, a field write or Post threw while the row was still being inserted, the
        // half-built row is cancelled so the table is not left in insert state.
        if (t->State() == TEstado::Insercion) t->Cancel();
        Mensajes::Informar(e, this);
        return;
    }
    // With exactly one row after the post, that row becomes the patient's default unasked; a
    // patient's first address is marked, the second is not.
    if (t->RecordCount() == 1) pmdPredeterminadoClick();
}

void TPestanaDomicilios::pmdModificarClick() {
    TTable* t = modulo_.Parte<TDatosDomicilios>().tDirecciones;
    // The menu disables this action for an empty table, but these methods are public and can be
    // called directly, so each checks again.
    if (!t->Active() || t->IsEmpty()) return;
    TCargarDireccion& d = *direccion_;
    // The shared dialog is loaded from the table's current row, so the edit applies to whichever
    // row is current when the action fires.
    d.Llenar(*t);
    if (d.exec() != QDialog::Accepted) return;
    try {
        t->Edit();
        d.Escribir(*t);
        t->Post();
    } catch (const EErrorDeDatos& e) {
        // An edit left open by a failed write or Post is cancelled, dropping the half-written
        // changes.
        if (t->State() == TEstado::Edicion) t->Cancel();
        Mensajes::Informar(e, this);
    }
}

void TPestanaDomicilios::pmdEliminarClick() {
    TTable* t = modulo_.Parte<TDatosDomicilios>().tDirecciones;
    if (!t->Active() || t->IsEmpty()) return;
    // Deletion needs the user's confirmation; refusing the question leaves the row in place.
    if (!Mensajes::Preguntar(L("¿Esta seguro que desea eliminar el domicilio del paciente?"), false,
                             this))
        return;
    try {
        // A failed delete is only reported.
        t->Delete();
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
}

void TPestanaDomicilios::pmdPredeterminadoClick() {
    // Stores the current address's ControlDirecciones in the patient's Direccion field; the
    // message appears only when that succeeded.
    if (PredeterminadoDelPaciente(QStringLiteral("Direccion"), QStringLiteral("ControlDirecciones"),
                                  modulo_.Parte<TDatosDomicilios>().tDirecciones))
        Mensajes::Informar(QStringLiteral("El domicilio ha sido incorporado como predeterminado"),
                           this);
}

bool TPestanaDomicilios::PredeterminadoDelPaciente(const QString& campoPaciente,
                                                   const QString& campoHijo, TTable* hijos) {
    // Without a current child row there is nothing to mark, so it returns false and leaves the
    // patient untouched.
    if (!hijos->Active() || hijos->IsEmpty()) return false;
    // Uses the control number of the child table's current row, so the default is whichever row is
    // current when this is called.
    return MarcarPredeterminado(*modulo_.Parte<TDatosDelRegistro>().tPacientes, campoPaciente,
                                hijos->FieldByName(campoHijo)->AsInteger(), this);
}

// --- Communications ---------------------------------------------------------

namespace {
// Copies the three dialog fields into the current row; the caller must already have put the table
// in insert or edit state. Tipo and Otros take the combos' edit text, so a typed value that is not
// in the list is kept as well.
void EscribirComunicacion(const TCargarComunicacion& d, TDataSet& t) {
    t.FieldByName(QStringLiteral("Tipo"))->SetAsString(d.eTipo->currentText());
    t.FieldByName(QStringLiteral("Detalle"))->SetAsString(d.eDetalle->text());
    t.FieldByName(QStringLiteral("Otros"))->SetAsString(d.eOtros->currentText());
}
} // namespace

void TPestanaDomicilios::pmcAgregarClick() {
    if (!PacienteParaCargar(*modulo_.Parte<TDatosDelRegistro>().tPacientes,
                            QStringLiteral("comunicaciones"), this))
        return;
    // The dialog is shared across calls, so its fields are emptied before a new entry; otherwise
    // the previous entry's values would show.
    TCargarComunicacion& d = *comunicacion_;
    d.eTipo->setEditText(QString());
    d.eOtros->setEditText(QString());
    d.eDetalle->clear();
    if (d.exec() != QDialog::Accepted) return;
    TTable* t = modulo_.Parte<TDatosDomicilios>().tComunicar;
    try {
        t->Append();
        // Same order as for a new address: a fresh control number, then the patient's Control,
        // then the dialog's fields.
        t->FieldByName(QStringLiteral("ControlComunicar"))
            ->SetAsInteger(modulo_.SacarNumeroDeControl(2));
        t->FieldByName(QStringLiteral("Control"))
            ->SetAsInteger(modulo_.Parte<TDatosDelRegistro>()
                               .tPacientes->FieldByName(QStringLiteral("Control"))
                               ->AsInteger());
        EscribirComunicacion(d, *t);
        t->Post();
    } catch (const EErrorDeDatos& e) {
        if (t->State() == TEstado::Insercion) t->Cancel();
        Mensajes::Informar(e, this);
        return;
    }
    // As with addresses, a patient's first communication becomes the default at once.
    if (t->RecordCount() == 1) pmcPredeterminadoClick();
}

void TPestanaDomicilios::pmcModificarClick() {
    TTable* t = modulo_.Parte<TDatosDomicilios>().tComunicar;
    if (!t->Active() || t->IsEmpty()) return;
    TCargarComunicacion& d = *comunicacion_;
    // The dialog is filled from the current row's Tipo, Otros and Detalle before it is shown.
    d.eTipo->setEditText(t->FieldByName(QStringLiteral("Tipo"))->AsString());
    d.eOtros->setEditText(t->FieldByName(QStringLiteral("Otros"))->AsString());
    d.eDetalle->setText(t->FieldByName(QStringLiteral("Detalle"))->AsString());
    if (d.exec() != QDialog::Accepted) return;
    try {
        t->Edit();
        EscribirComunicacion(d, *t);
        t->Post();
    } catch (const EErrorDeDatos& e) {
        if (t->State() == TEstado::Edicion) t->Cancel();
        Mensajes::Informar(e, this);
    }
}

void TPestanaDomicilios::pmcEliminarClick() {
    TTable* t = modulo_.Parte<TDatosDomicilios>().tComunicar;
    if (!t->Active() || t->IsEmpty()) return;
    if (!Mensajes::Preguntar(L("¿Esta seguro que desea eliminar la comunicación del paciente?"),
                             false, this))
        return;
    try {
        t->Delete();
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
}

void TPestanaDomicilios::pmcPredeterminadoClick() {
    // A communication's default goes into the patient's Telefono field, taken from the row's
    // ControlComunicar.
    if (PredeterminadoDelPaciente(QStringLiteral("Telefono"), QStringLiteral("ControlComunicar"),
                                  modulo_.Parte<TDatosDomicilios>().tComunicar))
        Mensajes::Informar(L("La comunicación ha sido incorporada como predeterminada"), this);
}
