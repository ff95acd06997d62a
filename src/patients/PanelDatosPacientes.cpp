/*
 * Builds the patient data panel: a grid of dPacientes with a search box under it, what the patient
 * owes, and six tabs whose controls are bound to fields of the current patient. AgregarPaciente
 * and ModificarPaciente put tPacientes into edit, enable the first two tabs and bring up
 * "Paciente". While PacienteNuevo is set, leaving the birth date box and then the affiliate number
 * box steps the tabs forward, and leaving the affiliate number box clears the flag. The age label
 * is worked out again from the birth date text, read as dd/MM/yyyy and counted up to Hoy(),
 * whenever that text changes.
 */
#include "PanelDatosPacientes.h"

#include "DatosDelRegistro.h"
#include "DatosPacientes.h"

#include "AnioDelCalendario.h"
#include "BusquedaDeDatos.h"
#include "CajaDeDatos.h"
#include "Carpetas.h"
#include "ComboDeDatos.h"
#include "ErrorDeArchivo.h"
#include "ErrorDeDatos.h"
#include "GrillaDatos.h"
#include "ListasDeSeleccion.h"
#include "MemoDeDatos.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "PestanaDomicilios.h"
#include "SaldoDelPaciente.h"
#include "Textos.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A sunken, framed label for values that are shown but never typed, at least 21 pixels high
// whatever its text.
QLabel* PanelDeSoloLectura(const char* nombre, QWidget* padre) {
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumHeight(21);
    return l;
}
} // namespace

// The order of construction matters: ConstruirLista makes GrillaPacientes and PacienteBuscado,
// which the left column takes at the end. The tab pages must exist before the Construir calls fill
// them.
TPanelDatosPacientes::TPanelDatosPacientes(TModulo& modulo, TCargarDireccion* direccion,
                                           TCargarComunicacion* comunicacion, QWidget* padre)
    : QFrame(padre), modulo_(modulo) {
    setObjectName(QStringLiteral("pDatosPacientes"));
    resize(680, 446);
    ConstruirLista();

    PaginasPacientes = new QTabWidget(this);
    PaginasPacientes->setObjectName(QStringLiteral("PaginasPacientes"));
    PaginasPacientes->setFixedSize(340, 435);
    // Six captions do not fit one row of 340 pixels, and Qt's tab bar has
    // no second row: the bar scrolls with its arrows instead.
    PaginasPacientes->setUsesScrollButtons(true);
    // Tabs keep their own width instead of stretching across the bar, so the captions overflow to
    // the scroll arrows.
    PaginasPacientes->tabBar()->setExpanding(false);
    // Each page is made without a parent and addTab takes it over. The order of these calls is the
    // tab order that SiguientePagina walks, from Paciente to Consultas.
    const auto pagina = [this](QWidget*& p, const char* nombre, const QString& titulo) {
        p = new QWidget;
        p->setObjectName(QString::fromLatin1(nombre));
        PaginasPacientes->addTab(p, titulo);
    };
    pagina(PaginaPaciente, "PaginaPaciente", QStringLiteral("Paciente"));
    pagina(PaginaDatosGenerales, "PaginaDatosGenerales", QStringLiteral("Datos generales"));
    pagina(PaginaDomicilios, "PaginaDomicilios", QStringLiteral("Domicilios y teléfonos"));
    pagina(PaginaObservaciones, "PaginaObservaciones", QStringLiteral("Observaciones"));
    pagina(PaginaContraindicaciones, "PaginaContraindicaciones",
           QStringLiteral("Contraindicaciones"));
    pagina(PaginaConsultas, "PaginaConsultas", QStringLiteral("Consultas"));
    ConstruirPaginaPaciente();
    ConstruirPaginaDatosGenerales();

    // The addresses tab is one widget filling its page edge to edge.
    Domicilios = new TPestanaDomicilios(modulo_, direccion, comunicacion, PaginaDomicilios);
    (new QVBoxLayout(PaginaDomicilios))->addWidget(Domicilios);
    PaginaDomicilios->layout()->setContentsMargins(0, 0, 0, 0);

    // Each memo fills its page with a 2-pixel margin and is bound to the named field of
    // dPacientes, as the patient boxes are.
    const auto memo = [this](TMemoDeDatos*& m, const char* nombre, QWidget* p, const char* campo) {
        m = new TMemoDeDatos(p);
        m->setObjectName(QString::fromLatin1(nombre));
        m->Enlazar(modulo_.Parte<TDatosDelRegistro>().dPacientes, QString::fromLatin1(campo));
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(m);
    };
    memo(dbObservaciones, "dbObservaciones", PaginaObservaciones, "Observaciones");
    memo(dbContraindicaciones, "dbContraindicaciones", PaginaContraindicaciones,
         "Contraindicaciones");
    ConstruirPaginaConsultas();

    // Until "Agregar" or "Modificar" the two first tabs only show.
    PaginaPaciente->setEnabled(false);
    PaginaDatosGenerales->setEnabled(false);

    // Left column, top to bottom: the list, the search row, the balance, and a stretch that takes
    // any spare height.
    auto* izquierda = new QVBoxLayout;
    izquierda->setSpacing(4);
    izquierda->addWidget(GrillaPacientes);
    auto* busqueda = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Buscar (apellido, nombre):"), this);
    rotulo->setBuddy(PacienteBuscado);
    busqueda->addWidget(rotulo);
    busqueda->addWidget(PacienteBuscado, 1);
    izquierda->addLayout(busqueda);
    SaldoDelPaciente = new TSaldoDelPaciente(modulo_, this);
    izquierda->addWidget(SaldoDelPaciente);
    izquierda->addStretch(1);
    // The tabs stay at the top beside the list instead of centring vertically when the panel is
    // taller.
    auto* todo = new QHBoxLayout(this);
    todo->setContentsMargins(4, 4, 4, 4);
    todo->addLayout(izquierda);
    todo->addWidget(PaginasPacientes, 0, Qt::AlignTop);
}

void TPanelDatosPacientes::ConstruirLista() {
    GrillaPacientes = new TGrillaDatos(this);
    GrillaPacientes->setObjectName(QStringLiteral("GrillaPacientes"));
    GrillaPacientes->SetDataSource(modulo_.Parte<TDatosDelRegistro>().dPacientes);
    // One column, from the field Paciente, 300 pixels wide inside a grid 324 wide.
    GrillaPacientes->SetColumnas(
        {{QStringLiteral("Paciente"), QStringLiteral("Nombre del Paciente"), 300}});
    GrillaPacientes->setFixedSize(324, 395);
    PacienteBuscado = new QLineEdit(this);
    PacienteBuscado->setObjectName(QStringLiteral("PacienteBuscado"));
    PacienteBuscado->setMaxLength(25);
    // Every keystroke searches, so the list follows the text as it is typed.
    connect(PacienteBuscado, &QLineEdit::textChanged, this,
            &TPanelDatosPacientes::PacienteBuscadoChange);
}

void TPanelDatosPacientes::ConstruirPaginaPaciente() {
    QWidget* p = PaginaPaciente;
    // Binds a box on the Paciente tab to a field of dPacientes and stores it in the member passed
    // in.
    const auto caja = [this, p](TCajaDeDatos*& c, const char* nombre, const char* campo) {
        c = new TCajaDeDatos(p);
        c->setObjectName(QString::fromLatin1(nombre));
        c->Enlazar(modulo_.Parte<TDatosDelRegistro>().dPacientes, QString::fromLatin1(campo));
    };
    caja(dbApellido, "dbApellido", "Apellido");
    caja(dbNombre, "dbNombre", "Nombre");
    caja(dbFechaDeNacimiento, "dbFechaDeNacimiento", "FechaDeNacimiento");
    // Ten characters are exactly a dd/MM/yyyy date such as "25/12/1980", the form that
    // dbFechaDeNacimientoChange and the calendar parse.
    dbFechaDeNacimiento->setMaxLength(10);
    Calendario = new QToolButton(p);
    Calendario->setObjectName(QStringLiteral("Calendario"));
    Calendario->setText(QStringLiteral("..."));
    // A click on the button does not take the focus, so the birth date box is not left (and its
    // exit handler does not run) just by opening the calendar.
    Calendario->setFocusPolicy(Qt::NoFocus);
    connect(Calendario, &QToolButton::clicked, this,
            &TPanelDatosPacientes::FechaDeNacimientoCalendario);
    pEdad = PanelDeSoloLectura("pEdad", p);
    dbFechaDeAlta = PanelDeSoloLectura("dbFechaDeAlta", p);
    // The registration day is read straight from tPacientes rather than through a bound box. It is
    // blank while the table is closed, and it is read again on every data change of dPacientes.
    const auto alta = [this] {
        const TTable* t = modulo_.Parte<TDatosDelRegistro>().tPacientes;
        dbFechaDeAlta->setText(
            t->Active() ? t->FieldByName(QStringLiteral("FechaDeAlta"))->AsString() : QString());
    };
    // Tied to the label as context, so the connection ends when the label is destroyed.
    connect(modulo_.Parte<TDatosDelRegistro>().dPacientes, &TDataSource::DataChange, dbFechaDeAlta,
            [alta](TField*) { alta(); });
    // Runs on each keystroke as well as on each patient change, since both change the bound box's
    // text.
    connect(dbFechaDeNacimiento, &QLineEdit::textChanged, this,
            &TPanelDatosPacientes::dbFechaDeNacimientoChange);
    // The bound box took the current patient's date when it was bound, before
    // anyone listened: the patient the register opens on needs its age and
    // registration day now, not at the first move.
    alta();
    dbFechaDeNacimientoChange();
    // Connected only after the first calculation above, so building the panel never runs the exit
    // handler.
    connect(dbFechaDeNacimiento, &TCajaDeDatos::Salida, this,
            &TPanelDatosPacientes::dbFechaDeNacimientoExit);

    auto* fecha = new QHBoxLayout;
    fecha->addWidget(dbFechaDeNacimiento);
    fecha->addWidget(Calendario);
    fecha->addStretch(1);
    auto* f = new QFormLayout(p);
    // Captions sit above their fields, which fits the narrow fixed-width page.
    f->setRowWrapPolicy(QFormLayout::WrapAllRows);
    f->addRow(QStringLiteral("Apellido:"), dbApellido);
    f->addRow(QStringLiteral("Nombres:"), dbNombre);
    f->addRow(QStringLiteral("Fecha de nacimiento:"), fecha);
    f->addRow(QStringLiteral("Edad:"), pEdad);
    f->addRow(QStringLiteral("Fecha de alta:"), dbFechaDeAlta);
}

void TPanelDatosPacientes::ConstruirPaginaDatosGenerales() {
    QWidget* p = PaginaDatosGenerales;
    auto* documento = new QGroupBox(QStringLiteral(" Documento "), p);
    // Bound but still empty: its items come from CargarTiposDeDocumento.
    dbTipoDeDocumento = new TComboDeDatos(documento);
    dbTipoDeDocumento->setObjectName(QStringLiteral("dbTipoDeDocumento"));
    dbTipoDeDocumento->Enlazar(modulo_.Parte<TDatosDelRegistro>().dPacientes,
                               QStringLiteral("TipoDeDocumento"));
    dbNroDeDocumento = new TCajaDeDatos(documento);
    dbNroDeDocumento->setObjectName(QStringLiteral("dbNroDeDocumento"));
    dbNroDeDocumento->Enlazar(modulo_.Parte<TDatosDelRegistro>().dPacientes,
                              QStringLiteral("NroDeDocumento"));
    // A number without decimals, kept in a text field.
    dbNroDeDocumento->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,15}")), dbNroDeDocumento));
    auto* fd = new QFormLayout(documento);
    fd->addRow(QStringLiteral("Tipo:"), dbTipoDeDocumento);
    fd->addRow(QStringLiteral("Nro.:"), dbNroDeDocumento);

    auto* obra = new QGroupBox(QStringLiteral(" Obra social "), p);
    dbObraSocial = new TBusquedaDeDatos(obra);
    dbObraSocial->setObjectName(QStringLiteral("dbObraSocial"));
    dbObraSocial->Enlazar(modulo_.Parte<TDatosDelRegistro>().dPacientes,
                          QStringLiteral("ObraSocial"), QStringLiteral("nObraSocial"),
                          modulo_.Parte<TDatosDelRegistro>().dObrasSociales,
                          QStringLiteral("Control"), QStringLiteral("ObraSocial"));
    dbNroAfiliado = new TCajaDeDatos(obra);
    dbNroAfiliado->setObjectName(QStringLiteral("dbNroAfiliado"));
    dbNroAfiliado->Enlazar(modulo_.Parte<TDatosDelRegistro>().dPacientes,
                           QStringLiteral("NroAfiliado"));
    // The last box of the new-patient walk, so leaving it ends the walk.
    connect(dbNroAfiliado, &TCajaDeDatos::Salida, this, &TPanelDatosPacientes::dbNroAfiliadoExit);
    auto* fo = new QFormLayout(obra);
    fo->addRow(QStringLiteral("Nombre:"), dbObraSocial);
    fo->addRow(QStringLiteral("Nro.:"), dbNroAfiliado);

    auto* l = new QVBoxLayout(p);
    l->addWidget(documento);
    l->addWidget(obra);
    l->addStretch(1);
}

void TPanelDatosPacientes::ConstruirPaginaConsultas() {
    QWidget* p = PaginaConsultas;
    // Starts unticked, so the turns query stays closed and its grid shows nothing until the box is
    // ticked.
    ActivarConsultaDeTurnos = new QCheckBox(QStringLiteral("Activar consulta de turnos"), p);
    ActivarConsultaDeTurnos->setObjectName(QStringLiteral("ActivarConsultaDeTurnos"));
    connect(ActivarConsultaDeTurnos, &QCheckBox::clicked, this,
            &TPanelDatosPacientes::ActivarConsultaDeTurnosClick);
    GrillaConsultaDeTurnos = new TGrillaDatos(p);
    GrillaConsultaDeTurnos->setObjectName(QStringLiteral("GrillaConsultaDeTurnos"));
    GrillaConsultaDeTurnos->SetDataSource(modulo_.Parte<TDatosPacientes>().dqTurnos);
    const Qt::Alignment centro = Qt::AlignCenter;
    GrillaConsultaDeTurnos->SetColumnas(
        {{QStringLiteral("Fecha"), QStringLiteral("Fecha"), 80, centro},
         {QStringLiteral("Hora"), QStringLiteral("Hora"), 50, centro},
         {QStringLiteral("Turno"), QStringLiteral("Turno"), 80, centro},
         {QStringLiteral("Estado"), QStringLiteral("Estado"), 100, centro}});
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(ActivarConsultaDeTurnos);
    l->addWidget(GrillaConsultaDeTurnos, 1);
}

// When the list file cannot be read, the message is shown and the combo is refilled with nothing.
// The items are sorted case-insensitively.
void TPanelDatosPacientes::CargarTiposDeDocumento() {
    QStringList tipos;
    try {
        tipos =
            LeerListaDeSeleccion(Carpetas().ListaDeSeleccion(ListasDeSeleccion::TiposDeDocumento));
    } catch (const EErrorDeArchivo& e) {
        Mensajes::Informar(e, this);
    }
    tipos.sort(Qt::CaseInsensitive);
    // Blocked so that clearing and refilling emit no signals from the combo, and the text it
    // showed is put back afterwards.
    const QSignalBlocker bloqueo(dbTipoDeDocumento);
    const QString actual = dbTipoDeDocumento->currentText();
    dbTipoDeDocumento->clear();
    dbTipoDeDocumento->addItems(tipos);
    dbTipoDeDocumento->setEditText(actual);
}

// Moves the register to the patient nearest the text. A data error is only reported, and the
// search box keeps its text.
void TPanelDatosPacientes::PacienteBuscadoChange(const QString& texto) {
    try {
        modulo_.Parte<TDatosDelRegistro>().BuscarPacienteCercano(texto);
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
}

void TPanelDatosPacientes::dbFechaDeNacimientoChange() {
    // A partial or malformed date such as "05/03/19" is invalid and leaves just a space.
    // "05/03/1990" gives its age counted to Hoy().
    const QDate d = QDate::fromString(dbFechaDeNacimiento->text(), QStringLiteral("dd/MM/yyyy"));
    pEdad->setText(QLatin1Char(' ') + (d.isValid() ? TextoEdad(d, Hoy()) : QString()));
}

void TPanelDatosPacientes::dbFechaDeNacimientoExit() {
    // The age is worked out again before any tab moves, so it shows the final date.
    dbFechaDeNacimientoChange();
    // Only leaving the box leads a new patient on: the text also changes
    // while the date is typed and whenever another patient comes up, and a
    // tab that moved then would pull the box away from under the user.
    if (PacienteNuevo && PaginasPacientes->currentWidget() == PaginaPaciente) SiguientePagina();
}

// The flag is cleared on every exit, new patient or not. A later pass through the boxes then moves
// no tab until AgregarPaciente sets it again.
void TPanelDatosPacientes::dbNroAfiliadoExit() {
    if (PacienteNuevo) SiguientePagina();
    PacienteNuevo = false;
}

// Stops at the last tab; it never wraps back to the first.
void TPanelDatosPacientes::SiguientePagina() {
    const int i = PaginasPacientes->currentIndex();
    if (i + 1 < PaginasPacientes->count()) PaginasPacientes->setCurrentIndex(i + 1);
}

// Opens a modal calendar, starting weeks on Sunday in the Spanish (Argentina) locale with no week
// numbers. The box's date is preselected when it parses; otherwise the calendar's own default
// shows. Activating a day accepts the dialog, and closing it changes nothing.
void TPanelDatosPacientes::FechaDeNacimientoCalendario() {
    QDialog dialogo(this);
    dialogo.setWindowTitle(QStringLiteral("Seleccione la fecha de nacimiento"));
    auto* calendario = new QCalendarWidget(&dialogo);
    calendario->setObjectName(QStringLiteral("CalendarioDeNacimiento"));
    calendario->setFirstDayOfWeek(Qt::Sunday);
    calendario->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    TAnioDelCalendario::Vigilar(calendario);
    const QDate actual =
        QDate::fromString(dbFechaDeNacimiento->text(), QStringLiteral("dd/MM/yyyy"));
    if (actual.isValid()) calendario->setSelectedDate(actual);
    connect(calendario, &QCalendarWidget::activated, &dialogo, &QDialog::accept);
    (new QVBoxLayout(&dialogo))->addWidget(calendario);
    if (dialogo.exec() != QDialog::Accepted) return;
    // When the record cannot go into edit, the chosen date is dropped.
    if (!dbFechaDeNacimiento->Enlace()->ComenzarEdicion()) return;
    // As if typed: the box writes it when left, like any other change.
    dbFechaDeNacimiento->setText(calendario->selectedDate().toString(QStringLiteral("dd/MM/yyyy")));
    // Setting the text also fires textChanged, so the age updates at once. The focus goes back to
    // the box so that leaving it writes the date.
    dbFechaDeNacimiento->Enlace()->Modificado();
    dbFechaDeNacimiento->setFocus();
}

// The turns query is opened or closed on each click, following the box's new state. A data error
// is only reported.
void TPanelDatosPacientes::ActivarConsultaDeTurnosClick() {
    try {
        if (ActivarConsultaDeTurnos->isChecked())
            modulo_.Parte<TDatosPacientes>().qTurnos->Open();
        else
            modulo_.Parte<TDatosPacientes>().qTurnos->Close();
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
}

void TPanelDatosPacientes::HabilitarFicha() {
    PaginaPaciente->setEnabled(true);
    PaginaDatosGenerales->setEnabled(true);
}

void TPanelDatosPacientes::MostrarPrimeraPagina() {
    PaginasPacientes->setCurrentWidget(PaginaPaciente);
}

// PacienteNuevo is set before anything else, so the exit handlers step the tabs, and it is cleared
// again if the add fails.
void TPanelDatosPacientes::AgregarPaciente() {
    TTable* t = modulo_.Parte<TDatosDelRegistro>().tPacientes;
    PacienteNuevo = true;
    try {
        // Append asks the save question for the patient being left; the
        // new row is stored at once and put back into edit, so what is
        // typed next is a record in edit, saved when posted or at the end.
        t->Append();
        t->Post();
        t->Edit();
    } catch (const EErrorDeDatos& e) {
        // The insert is cancelled only if it is still pending. When Post succeeded and Edit
        // failed, the stored row stays and only the message shows.
        if (t->State() == TEstado::Insercion) t->Cancel();
        PacienteNuevo = false;
        Mensajes::Informar(e, this);
        return;
    }
    // Same ending as ModificarPaciente: both tabs enabled, "Paciente" showing, the cursor in the
    // surname.
    HabilitarFicha();
    MostrarPrimeraPagina();
    dbApellido->setFocus();
}

// A record already in edit, as after AgregarPaciente, is not put into edit again. An empty
// register does nothing, and any failure of Edit is reported as the record being in use by another
// user.
void TPanelDatosPacientes::ModificarPaciente() {
    TTable* t = modulo_.Parte<TDatosDelRegistro>().tPacientes;
    PacienteNuevo = false;
    if (t->State() != TEstado::Edicion) {
        if (t->IsEmpty()) return;
        try {
            t->Edit();
        } catch (const EErrorDeDatos&) {
            Mensajes::Informar(
                QStringLiteral("El registro del paciente esta siendo usado por otro usuario"),
                this);
            return;
        }
    }
    HabilitarFicha();
    MostrarPrimeraPagina();
    dbApellido->setFocus();
}
