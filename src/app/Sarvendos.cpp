#include "Sarvendos.h"

#include "BarraDeNavegacion.h"
#include "Carpetas.h"
#include "CursorOcupado.h"
#include "EnlaceDeDatos.h"
#include "IconoDelPrograma.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "Seccion.h"
#include "UAyuda.h"
#include "UCopiarSistema.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QTextEdit>
#include <QToolButton>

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

struct TBoton {
    QToolButton* TFormaPrincipal::*Miembro;
    const char* Nombre;
    const char* Caption;
    const char* Hint;
    const char* Icono;
    int Izquierda;
    const char* Tecla; // its shortcut, in QKeySequence's portable text, or empty
};

// A box the user types into: the keys of the toolbar's shortcuts that also
// edit text (Supr above all) stay its own.
bool EsCajaDeTexto(const QWidget* w) {
    if (!w) return false;
    if (auto* l = qobject_cast<const QLineEdit*>(w)) return !l->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->isReadOnly();
    if (qobject_cast<const QAbstractSpinBox*>(w)) return true;
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable();
    return false;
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

    area_ = new QWidget(this);
    area_->setObjectName(QStringLiteral("AreaDeTrabajo"));
    area_->setGeometry(110, 69, 680, 500);
    Titulo = LineaDeTitulo(QStringLiteral("Titulo"), area_, 0);
    SeleccionActiva = LineaDeTitulo(QStringLiteral("SeleccionActiva"), area_, 27);
    connect(Outlook1, &TBarraDeNavegacion::TabChange, this, &TFormaPrincipal::Outlook1TabChange);
    connect(Outlook1, &TBarraDeNavegacion::ItemClick, this, &TFormaPrincipal::Outlook1ItemClick);
    ayuda_ = new TAyuda(this);
    CrearAtajos();
}

TFormaPrincipal::~TFormaPrincipal() = default;

void TFormaPrincipal::FijarModulo(TModulo* modulo) {
    modulo_ = modulo;
    if (!lSinServidor) {
        // Over the title line, one line for the whole time the server is out
        // of reach: not a box per failed action.
        lSinServidor = LineaDeTitulo(QStringLiteral("lSinServidor"), this, 69);
        lSinServidor->setGeometry(110, 69, 680, 27);
        QPalette p = lSinServidor->palette();
        p.setColor(QPalette::Window, QColor(176, 32, 32));
        lSinServidor->setPalette(p);
        QFont f = lSinServidor->font();
        f.setPointSize(9);
        lSinServidor->setFont(f);
        lSinServidor->hide();
    }
    if (!modulo_) return;
    const auto mostrar = [this] {
        lSinServidor->setText(QStringLiteral(" ") + modulo_->TextoSinServidor());
        lSinServidor->setVisible(modulo_->SinServidor());
        lSinServidor->raise();
    };
    connect(modulo_, &TModulo::ServidorPerdido, this, mostrar);
    connect(modulo_, &TModulo::ServidorRecuperado, this, mostrar);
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

    if (!secciones_.isEmpty()) {
        Outlook1->SetActiveTab(1);
        Outlook1TabChange(Outlook1->Encabezado(1));
    }
    // Then each section's own first-show steps, in the bar's order (today's
    // date and its slots, the new-patient highlight, the patient record's
    // lists, ...).
    for (TSeccion* s : std::as_const(secciones_))
        s->Mostrar();
}

void TFormaPrincipal::closeEvent(QCloseEvent* e) {
    // What the box being typed in holds belongs to the record that the end
    // of the program posts.
    TEnlaceDeDatos::EscribirCajaConFoco();
    if (!Mensajes::Preguntar(QStringLiteral("¿Esta seguro que desea cerrar el sistema?"), false,
                             this)) {
        e->ignore();
        return;
    }
    CopiaAlCerrar();
    e->accept();
}

void TFormaPrincipal::CrearBarraDeHerramientas(QWidget* barra) {
    const TBoton botones[] = {
        {&TFormaPrincipal::sbAgregar, "sbAgregar", "Agregar", "Agregar elemento", "agregar", 5,
         "Ins"},
        {&TFormaPrincipal::sbModificar, "sbModificar", "Modificar", "Modificar elemento",
         "modificar", 85, "F2"},
        {&TFormaPrincipal::sbImprimir, "sbImprimir", "Imprimir", "Imprimir elemento", "imprimir",
         165, "Ctrl+P"},
        {&TFormaPrincipal::sbEliminar, "sbEliminar", "Eliminar", "Eliminar elemento", "eliminar",
         245, "Del"},
        {&TFormaPrincipal::sbCerrar, "sbCerrar", "Cerrar", "Cerrar el sistema", "cerrar", 325,
         "Ctrl+Q"},
        {&TFormaPrincipal::sbSeteos, "sbSeteos", "Seteos", "Seteos del sistema", "seteos", 625,
         ""},
        {&TFormaPrincipal::sbAcercaDe, "sbAcercaDe", "Acerca de", "", "acercade", 705, ""},
    };
    for (const TBoton& b : botones) {
        auto* boton = new QToolButton(barra);
        boton->setObjectName(QString::fromLatin1(b.Nombre));
        boton->setText(QString::fromUtf8(b.Caption));
        // The hint, and the key in brackets, as the system names it.
        QString hint = QString::fromUtf8(b.Hint);
        if (*b.Tecla) {
            const QString tecla = QKeySequence(QString::fromLatin1(b.Tecla), QKeySequence::PortableText)
                                      .toString(QKeySequence::NativeText);
            hint += (hint.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char('(') + tecla +
                    QLatin1Char(')');
        }
        boton->setToolTip(hint);
        boton->setAccessibleName(QString::fromUtf8(b.Caption));
        boton->setAccessibleDescription(QString::fromUtf8(b.Hint));
        boton->setIcon(QIcon(QStringLiteral(":/iconos/%1.png").arg(QLatin1String(b.Icono))));
        boton->setIconSize(QSize(32, 32));
        boton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        boton->setAutoRaise(true);
        // Tab reaches the buttons and the space bar presses them; a click
        // leaves the focus in the box the user was typing in.
        boton->setFocusPolicy(Qt::TabFocus);
        boton->setGeometry(b.Izquierda, 2, 80, 65);
        this->*b.Miembro = boton;
    }
    connect(sbAgregar, &QToolButton::clicked, this, &TFormaPrincipal::sbAgregarClick);
    connect(sbModificar, &QToolButton::clicked, this, &TFormaPrincipal::sbModificarClick);
    connect(sbImprimir, &QToolButton::clicked, this, &TFormaPrincipal::sbImprimirClick);
    connect(sbEliminar, &QToolButton::clicked, this, &TFormaPrincipal::sbEliminarClick);
    connect(sbCerrar, &QToolButton::clicked, this, &TFormaPrincipal::CerrarSistemaClick);
    connect(sbSeteos, &QToolButton::clicked, this, &TFormaPrincipal::sbSeteosClick);
    connect(sbAcercaDe, &QToolButton::clicked, this, &TFormaPrincipal::sbAcercaDeClick);
}

void TFormaPrincipal::CopiaAlCerrar() {
    // Reads its own settings; an error that stops the copy is shown there
    // and never keeps the program from closing.
    if (copiarSistema_) copiarSistema_->CopiaAlCerrar();
}

void TFormaPrincipal::CrearAtajos() {
    // Window shortcuts: they work wherever the focus is in this window, and
    // never while a dialog of its own is in front.
    const auto atajo = [this](const QKeySequence& tecla, std::function<void()> accion) {
        auto* a = new QShortcut(tecla, this);
        a->setContext(Qt::WindowShortcut);
        connect(a, &QShortcut::activated, this, std::move(accion));
    };
    // Through the toolbar's own buttons, so that a key does exactly what a
    // click does.
    const auto boton = [&atajo](const QKeySequence& tecla, QToolButton* b) {
        atajo(tecla, [b] {
            if (b->isEnabled()) b->click();
        });
    };
    boton(QKeySequence(Qt::Key_Insert), sbAgregar);
    boton(QKeySequence(Qt::Key_F2), sbModificar);
    boton(QKeySequence(Qt::Key_Delete), sbEliminar);
    boton(QKeySequence(Qt::CTRL | Qt::Key_P), sbImprimir);
    boton(QKeySequence(Qt::CTRL | Qt::Key_Q), sbCerrar);
    // Insert, F2 and Supr stay a text box's own (eventFilter).
    qApp->installEventFilter(this);
    const Qt::Key numeros[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4,
                               Qt::Key_5, Qt::Key_6, Qt::Key_7};
    for (int i = 0; i < 7; ++i)
        atajo(QKeySequence(Qt::CTRL | numeros[i]), [this, seccion = i + 1] {
            if (QAbstractButton* b = Outlook1->BotonDeEncabezado(seccion)) b->click();
        });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { OtroItem(1); });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { OtroItem(-1); });
    atajo(QKeySequence(Qt::Key_F1), [this] { MostrarAyuda(); });
}

bool TFormaPrincipal::eventFilter(QObject* objeto, QEvent* evento) {
    // A text box of this window claims Insert, F2 and Supr before the
    // shortcuts see them: Qt then gives it the key instead.
    if (evento->type() == QEvent::ShortcutOverride) {
        auto* w = qobject_cast<QWidget*>(objeto);
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (w && w->window() == this && tecla->modifiers() == Qt::NoModifier &&
            (tecla->key() == Qt::Key_Insert || tecla->key() == Qt::Key_F2 ||
             tecla->key() == Qt::Key_Delete) &&
            EsCajaDeTexto(w))
            evento->accept();
    }
    return QWidget::eventFilter(objeto, evento);
}

void TFormaPrincipal::OtroItem(int paso) {
    TSeccion* seccion = SeccionActiva();
    if (!seccion) return;
    const QList<TSeccion::TItem> items = seccion->Items();
    if (items.isEmpty()) return;
    const int n = static_cast<int>(items.size());
    const int siguiente = ((Outlook1->Tag() - 1 + paso) % n + n) % n;
    if (QAbstractButton* b = Outlook1->BotonDeItem(items[siguiente].Caption)) b->click();
}

void TFormaPrincipal::MostrarAyuda() {
    ayuda_->show();
    ayuda_->raise();
    ayuda_->activateWindow();
}
