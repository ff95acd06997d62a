#include "Sarvendos.h"

#include "BarraDeNavegacion.h"
#include "Carpetas.h"
#include "ErrorDeArchivo.h"
#include "IconoDelPrograma.h"
#include "ListasDeSeleccion.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "SeccionTurnos.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

// The pictures live in this library's resource, which a static library only
// brings in when asked.
static void IniciarIconos() {
    Q_INIT_RESOURCE(iconos);
}

namespace {
// The title and selection lines: white bold Arial on grey, 27 pixels high.
QLabel* LineaDeTitulo(const QString& nombre, QWidget* padre, int arriba) {
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setGeometry(0, arriba, 680, 27);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPointSize(11);
    l->setFont(f);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}
} // namespace

TFormaPrincipal::TFormaPrincipal(QWidget* padre) : QWidget(padre) {
    IniciarIconos();
    setObjectName(QStringLiteral("FormaPrincipal"));
    // A fixed single-border window: system menu, minimize and close, no
    // maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(790, 569);
    setWindowIcon(IconoDelPrograma());

    auto* barra = new QFrame(this);
    barra->setObjectName(QStringLiteral("BarraDeHerramientas"));
    barra->setGeometry(0, 0, 790, 69);
    barra->setFrameStyle(QFrame::Panel | QFrame::Raised);
    CrearBarraDeHerramientas(barra);

    Outlook1 = new TBarraDeNavegacion(this);
    Outlook1->setGeometry(0, 69, 110, 500);

    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("AreaDeTrabajo"));
    area->setGeometry(110, 69, 680, 500);
    Titulo = LineaDeTitulo(QStringLiteral("Titulo"), area, 0);
    SeleccionActiva = LineaDeTitulo(QStringLiteral("SeleccionActiva"), area, 27);
    CrearPaneles(area);
    CrearNavegacion();
    CrearDespacho();
}

TFormaPrincipal::~TFormaPrincipal() {
    // The data module outlives the window; leave it no call into a window
    // that is gone.
    if (modulo_) modulo_->AvisarCambioDeRegistro = nullptr;
}

void TFormaPrincipal::AsignarModulo(TModulo* modulo) {
    modulo_ = modulo;
    modulo_->AvisarCambioDeRegistro = [this](TDataSource& d) { RegistroCambiado(d); };
}

void TFormaPrincipal::AsignarCargarTurno(TCargarTurno* dialogo) {
    if (!modulo_) return;
    turnos_->Conectar(*modulo_, dialogo);
    paneles_.insert(QStringLiteral("pTurnos"), turnos_->Panel());
}

void TFormaPrincipal::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (mostrada_) return;
    mostrada_ = true;
    if (const QScreen* pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
    FormShow();
}

void TFormaPrincipal::FormShow() {
    // The media folders beside the program; records only name their files.
    const QDir programa(Carpetas().CarpetaDelPrograma());
    for (const QString& carpeta : {QStringLiteral("Imagenes"), QStringLiteral("Videos")})
        if (!programa.exists(carpeta)) programa.mkdir(carpeta);

    QString profesional;
    if (modulo_ && modulo_->tProfesional->Active() && !modulo_->tProfesional->IsEmpty())
        profesional = modulo_->tProfesional->FieldByName(QStringLiteral("Profesional"))->AsString();
    setWindowTitle(QStringLiteral("Consultorio Odontológico ") + profesional);

    Outlook1->SetActiveTab(1);
    Outlook1TabChange(Outlook1->Encabezado(1));
    // Today's date, and its date change even when the calendar already
    // showed today: it builds today's slots and notes row.
    turnos_->MostrarHoy();
    turnos_->LeerPacientesNuevos();

    // The patient record's document types. The patient panel is not built
    // yet; the list waits here for its drop-down.
    try {
        CargarListaDeSeleccion(Carpetas().ListaDeSeleccion(ListasDeSeleccion::TiposDeDocumento),
                               tiposDeDocumento_);
    } catch (const EErrorDeArchivo& e) {
        Mensajes::Informar(e.Mensaje(), this);
    }
    // TO DO with the patient register: empty the search box PacienteBuscado.
    // TO DO with the directories: enable PaginasLaboratorios, PaginasObras,
    // PaginasProveedores and PaginasTarjetas only when their table has records.
}

void TFormaPrincipal::closeEvent(QCloseEvent* e) {
    if (!Mensajes::Preguntar(QStringLiteral("¿Esta seguro que desea cerrar el sistema?"), false,
                             this)) {
        e->ignore();
        return;
    }
    CopiaAlCerrar();
    e->accept();
}

void TFormaPrincipal::CopiaAlCerrar() {
    // TO DO with the backup copy: copy the system to the backup folder as
    // Zorv.Ini says. Until then closing copies nothing.
}
