/*
 * Builds the system settings dialog as seven tabs and writes most changes straight into the stored
 * settings as each control changes or each box is left, not on closing. The professional tab is
 * bound to modulo_'s data source. The schedule, lists, folders, backup and users tabs read and
 * write through Ajustes, the selection-list files, CifradoDeCopia and TDatosDeUsuarios. FormShow
 * runs on each real showing and resets the day, duration and list; the other tabs are refilled in
 * PaginasSeteosChange when the user switches to them. Saves go through GuardarOMostrarLoGuardado,
 * which on a file error shows the stored value again and rethrows; CerrarClick posts a pending
 * edit of the professional's record before closing.
 */
#include "USeteos.h"

#include "CajaDeCarpeta.h"
#include "CajaDeDatos.h"
#include "Carpetas.h"
#include "CifradoDeCopia.h"
#include "ClavesDeConfiguracion.h"
#include "CursorOcupado.h"
#include "DataSet.h"
#include "DatosDeUsuarios.h"
#include "EnlaceDeDatos.h"
#include "ErrorDeArchivo.h"
#include "ErrorDeDatos.h"
#include "Flechas.h"
#include "Horarios.h"
#include "ListasDeSeleccion.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "Relleno.h"
#include "UCopiarSistema.h"
#include "URestaurarCopia.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The row order is the index into ListasDeSeleccion::Todas() (see ArchivoDeLista). A name added or
// moved here must match that list at the same position, or the editor loads and saves the wrong
// file.
const QStringList& NombresDeListas() {
    static const QStringList n{QStringLiteral("Tipos de direcciones"),
                               QStringLiteral("Tipos de comunicaciones"),
                               QStringLiteral("Detalles de comunicaciones"),
                               QStringLiteral("Tipos de documentos"),
                               QStringLiteral("Estado de turnos"),
                               QStringLiteral("Entradas de caja"),
                               QStringLiteral("Salidas de caja"),
                               QStringLiteral("Trabajos de laboratorio")};
    return n;
}

// Pads with zeros to two places for the time panels: 7 shows as "07", and 45 stays "45".
QString DosDigitos(int valor) {
    return RellenarIzquierda(QString::number(valor), QStringLiteral("0"), 2);
}

// Folder boxes carry tags 11-14 for images and 21-24 for videos. The tens pick the kind and the
// units pick the slot, so tag 23 reads CarpetaDeVideos(3) and tag 12 reads CarpetaDeImagenes(2).
TAjuste<QString> AjusteDeCarpeta(int tag) {
    return tag >= 20 ? Ajustes::CarpetaDeVideos(tag % 10) : Ajustes::CarpetaDeImagenes(tag % 10);
}

// A bound text shown read-only, in bold italics.
QLabel* EtiquetaDeDatos(TDataSource* fuente, const QString& campo, QWidget* padre) {
    auto* l = new QLabel(padre);
    l->setObjectName(QStringLiteral("db") + campo);
    QFont f = l->font();
    f.setBold(true);
    f.setItalic(true);
    l->setFont(f);
    // The label's text is set through the link's callback, so it follows the field in the data
    // source rather than being set once.
    auto* enlace = new TEnlaceDeDatos(l, [l](const QString& t) { l->setText(t); });
    enlace->Enlazar(fuente, campo);
    return l;
}

} // namespace

TSeteos::TSeteos(TModulo& modulo, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      modulo_(modulo) {
    setObjectName(QStringLiteral("Seteos"));
    setWindowTitle(QStringLiteral("Seteos del sistema"));

    PaginasSeteos = new QTabWidget(this);
    PaginasSeteos->setObjectName(QStringLiteral("PaginasSeteos"));
    // Names each page and adds it as a tab in call order, which is the tab order. The returned
    // pointers are what PaginasSeteosChange compares against to know which tab was reached.
    const auto pagina = [this](QWidget* w, const char* nombre, const QString& titulo) {
        w->setObjectName(QString::fromLatin1(nombre));
        PaginasSeteos->addTab(w, titulo);
        return w;
    };
    tsProfesional = pagina(ConstruirProfesional(), "tsProfesional", QStringLiteral("Profesional"));
    tsTurnos = pagina(ConstruirTurnos(), "tsTurnos", QStringLiteral("Turnos"));
    tsListas = pagina(ConstruirListas(), "tsListas", QStringLiteral("Listas"));
    TabSheet1 = pagina(ConstruirCarpetas(), "TabSheet1", QStringLiteral("Carpetas"));
    // The Odontograma tab is an empty page.
    TabSheet4 = pagina(new QWidget, "TabSheet4", QStringLiteral("Odontograma"));
    CopiaDeSeguridad =
        pagina(ConstruirCopia(), "CopiaDeSeguridad", QStringLiteral("Copia de seguridad"));
    tsUsuarios = pagina(ConstruirUsuarios(), "tsUsuarios", QStringLiteral("Usuarios"));
    // Connected after all tabs exist, so the first addTab, which makes a tab current, does not run
    // PaginasSeteosChange while the dialog is half built.
    connect(PaginasSeteos, &QTabWidget::currentChanged, this, &TSeteos::PaginasSeteosChange);

    Cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    Cerrar->setObjectName(QStringLiteral("Cerrar"));
    Cerrar->setDefault(true);
    connect(Cerrar, &QPushButton::clicked, this, &TSeteos::CerrarClick);

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(PaginasSeteos);
    todo->addWidget(Cerrar, 0, Qt::AlignRight);
    setFixedSize(560, 400);
}

QWidget* TSeteos::ConstruirProfesional() {
    auto* w = new QWidget;
    // Every field on this tab is bound to modulo_.dProfesional; the name and licence at the top
    // are display-only labels.
    TDataSource* fuente = modulo_.dProfesional;
    auto* arriba = new QGridLayout;
    const auto negrita = [](const QString& t) {
        auto* l = new QLabel(t);
        QFont f = l->font();
        f.setBold(true);
        f.setItalic(true);
        l->setFont(f);
        return l;
    };
    arriba->addWidget(negrita(QStringLiteral("Profesional:")), 0, 0);
    arriba->addWidget(EtiquetaDeDatos(fuente, QStringLiteral("Profesional"), w), 0, 1);
    arriba->addWidget(negrita(QStringLiteral("Matrícula nro.:")), 1, 0);
    arriba->addWidget(EtiquetaDeDatos(fuente, QStringLiteral("Matricula"), w), 1, 1);
    arriba->setColumnStretch(1, 1);

    // Builds one sub-tab with a label and a data box per (title, field) pair, one pair per row.
    // Each box's object name is "db" plus the field name.
    const auto hoja = [fuente](const QList<std::pair<QString, QString>>& campos) {
        auto* h = new QWidget;
        auto* g = new QGridLayout(h);
        int fila = 0;
        for (const auto& [titulo, campo] : campos) {
            auto* caja = new TCajaDeDatos(h);
            caja->setObjectName(QStringLiteral("db") + campo);
            caja->Enlazar(fuente, campo);
            auto* l = new QLabel(titulo, h);
            l->setBuddy(caja);
            g->addWidget(l, fila, 0);
            g->addWidget(caja, fila, 1);
            ++fila;
        }
        // The stretch row after the last field keeps the fields packed at the top.
        g->setRowStretch(fila, 1);
        return h;
    };
    auto* interior = new QTabWidget(w);
    interior->setObjectName(QStringLiteral("PaginasProfesional"));
    interior->addTab(hoja({{QStringLiteral("Calle"), QStringLiteral("Calle")},
                           {QStringLiteral("Nro."), QStringLiteral("Nro")},
                           {QStringLiteral("Piso"), QStringLiteral("Piso")},
                           {QStringLiteral("Dpto."), QStringLiteral("Dpto")},
                           {QStringLiteral("C.P."), QStringLiteral("CP")},
                           {QStringLiteral("Localidad"), QStringLiteral("Localidad")},
                           {QStringLiteral("Provincia"), QStringLiteral("Provincia")},
                           {QStringLiteral("Pais"), QStringLiteral("Pais")}}),
                     QStringLiteral("Domicilio"));
    interior->addTab(hoja({{QStringLiteral("Teléfono"), QStringLiteral("Telefono")},
                           {QStringLiteral("Fax"), QStringLiteral("Fax")},
                           {QStringLiteral("Celular"), QStringLiteral("Celular")},
                           {QStringLiteral("Correo electrónico"), QStringLiteral("Email")}}),
                     QStringLiteral("Comunicaciones"));
    auto* capa = new QVBoxLayout(w);
    capa->addLayout(arriba);
    capa->addWidget(interior);
    return w;
}

QWidget* TSeteos::ConstruirTurnos() {
    auto* w = new QWidget;
    auto* dias = new QGroupBox(QStringLiteral(" Días "), w);
    dias->setObjectName(QStringLiteral("Dias"));
    // Button ids are positions in DiasEnClaves(), which DiasClick turns back into a day key.
    Dias = new QButtonGroup(this);
    auto* capaDias = new QVBoxLayout(dias);
    for (int i = 0; i < DiasEnClaves().size(); ++i) {
        auto* r = new QRadioButton(DiasEnClaves()[i], dias);
        Dias->addButton(r, i);
        capaDias->addWidget(r);
    }
    connect(Dias, &QButtonGroup::idClicked, this, &TSeteos::DiasClick);

    // One time field: hour arrows, hour display, ":", minute display,
    // minute arrows. Names: c/p + M/T (morning, afternoon) + D/H (from, to)
    // + H/M (hour, minute).
    const auto campo = [this](const QString& codigo, int periodo) {
        auto* fila = new QHBoxLayout;
        fila->setSpacing(2);
        const auto panel = [](const QString& nombre) {
            // Panels start at "00" and are filled from the stored time by MostrarHora or
            // PaginasSeteosChange.
            auto* p = new QLabel(QStringLiteral("00"));
            p->setObjectName(nombre);
            p->setAlignment(Qt::AlignCenter);
            p->setFixedSize(26, 22);
            p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            p->setAutoFillBackground(true);
            QPalette pal = p->palette();
            pal.setColor(QPalette::Window, Qt::white);
            p->setPalette(pal);
            return p;
        };
        // Each arrow pair gets the period. CambiarHora and CambiarMinutos take the Click argument
        // as that period, write it to the settings and index the lists below with it minus one.
        // Hours step by 1 within 0-23, and minutes by 5 within 0-55.
        auto* horas = new TFlechas(periodo, 0, 23, 1);
        horas->setObjectName(QStringLiteral("c") + codigo + QLatin1Char('H'));
        auto* minutos = new TFlechas(periodo, 0, 55, 5);
        minutos->setObjectName(QStringLiteral("c") + codigo + QLatin1Char('M'));
        // For screen readers: "Hora, mañana desde" and so on.
        const QString cual =
            (codigo.startsWith(QLatin1Char('M')) ? QStringLiteral("mañana ")
                                                 : QStringLiteral("tarde ")) +
            (codigo.endsWith(QLatin1Char('D')) ? QStringLiteral("desde") : QStringLiteral("hasta"));
        horas->setAccessibleName(QStringLiteral("Hora, ") + cual);
        minutos->setAccessibleName(QStringLiteral("Minutos, ") + cual);
        QLabel* ph = panel(QStringLiteral("p") + codigo + QLatin1Char('H'));
        QLabel* pm = panel(QStringLiteral("p") + codigo + QLatin1Char('M'));
        connect(horas, &TFlechas::Click, this, &TSeteos::CambiarHora);
        connect(minutos, &TFlechas::Click, this, &TSeteos::CambiarMinutos);
        fila->addWidget(horas);
        fila->addWidget(ph);
        fila->addWidget(new QLabel(QStringLiteral(":")));
        fila->addWidget(pm);
        fila->addWidget(minutos);
        fila->addStretch();
        // Appended in build order: morning from, morning to, afternoon from, afternoon to. Because
        // they are looked up by period minus one, the periods handed in must run 1 to 4 in that
        // same order.
        FlechasHora << horas;
        FlechasMinutos << minutos;
        PanelesHora << ph;
        PanelesMinutos << pm;
        return fila;
    };
    const auto medioDia = [&](const QString& titulo, const QString& letra, int primerPeriodo) {
        auto* g = new QGroupBox(titulo, w);
        auto* capa = new QGridLayout(g);
        capa->addWidget(new QLabel(QStringLiteral("Desde:")), 0, 0);
        capa->addLayout(campo(letra + QLatin1Char('D'), primerPeriodo), 0, 1);
        capa->addWidget(new QLabel(QStringLiteral("Hasta:")), 1, 0);
        // The "to" field takes the period after the "from" field.
        capa->addLayout(campo(letra + QLatin1Char('H'), primerPeriodo + 1), 1, 1);
        return g;
    };
    auto* manana = medioDia(QStringLiteral(" Mañana "), QStringLiteral("M"), MananaDesde);
    auto* tarde = medioDia(QStringLiteral(" Tarde "), QStringLiteral("T"), TardeDesde);

    auto* duracion = new QGroupBox(QStringLiteral(" Duración del turno "), w);
    duracion->setObjectName(QStringLiteral("cDuracion"));
    // Ids 0-3 are the stored duration value itself, not minutes: id 2 is "30 minutos".
    cDuracion = new QButtonGroup(this);
    auto* capaDuracion = new QHBoxLayout(duracion);
    const QStringList largos{QStringLiteral("15 minutos"), QStringLiteral("20 minutos"),
                             QStringLiteral("30 minutos"), QStringLiteral("60 minutos")};
    for (int i = 0; i < largos.size(); ++i) {
        auto* r = new QRadioButton(largos[i], duracion);
        cDuracion->addButton(r, i);
        capaDuracion->addWidget(r);
    }
    connect(cDuracion, &QButtonGroup::idClicked, this, &TSeteos::CambiarDuracion);

    auto* capa = new QGridLayout(w);
    capa->addWidget(dias, 0, 0, 2, 1);
    capa->addWidget(manana, 0, 1);
    capa->addWidget(tarde, 1, 1);
    capa->addWidget(duracion, 2, 0, 1, 2);
    return w;
}

QWidget* TSeteos::ConstruirListas() {
    auto* w = new QWidget;
    auto* izq = new QGroupBox(QStringLiteral("Listas disponibles"), w);
    ListasDisponibles = new QListWidget(izq);
    ListasDisponibles->setObjectName(QStringLiteral("ListasDisponibles"));
    ListasDisponibles->addItems(NombresDeListas());
    (new QVBoxLayout(izq))->addWidget(ListasDisponibles);
    // currentRowChanged carries the row; ListasDisponiblesClick ignores it and reads the row again
    // through ArchivoDeLista.
    connect(ListasDisponibles, &QListWidget::currentRowChanged, this,
            &TSeteos::ListasDisponiblesClick);

    auto* der = new QGroupBox(QStringLiteral("Elementos de la lista seleccionada"), w);
    Elementos = new QPlainTextEdit(der);
    Elementos->setObjectName(QStringLiteral("Elementos"));
    Elementos->setLineWrapMode(QPlainTextEdit::NoWrap);
    Elementos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Each edit enables Actualizar, except while ListasDisponiblesClick fills the editor.
    connect(Elementos, &QPlainTextEdit::textChanged, this, &TSeteos::ElementosChange);
    Actualizar = new QPushButton(QStringLiteral("Actualizar lista"), der);
    Actualizar->setObjectName(QStringLiteral("Actualizar"));
    connect(Actualizar, &QPushButton::clicked, this, &TSeteos::ActualizarClick);
    auto* capaDer = new QVBoxLayout(der);
    capaDer->addWidget(Elementos);
    capaDer->addWidget(Actualizar, 0, Qt::AlignRight);

    auto* capa = new QHBoxLayout(w);
    capa->addWidget(izq, 2);
    capa->addWidget(der, 3);
    return w;
}

QWidget* TSeteos::ConstruirCarpetas() {
    auto* w = new QWidget;
    PaginasCarpetas = new QTabWidget(w);
    PaginasCarpetas->setObjectName(QStringLiteral("PaginasCarpetas"));
    // Two sub-tabs of four boxes each. The base 10 or 20 plus the slot 1-4 gives tags 11-14 and
    // 21-24, which AjusteDeCarpeta and BotonCarpetasClick split again.
    for (const auto& [titulo, letra, base] :
         {std::tuple{QStringLiteral("Imagenes"), QLatin1Char('i'), 10},
          std::tuple{QStringLiteral("Videos"), QLatin1Char('v'), 20}}) {
        auto* hoja = new QWidget;
        auto* g = new QGridLayout(hoja);
        for (int i = 1; i <= 4; ++i) {
            auto* c = new TCajaDeCarpeta(base + i, QStringLiteral("Seleccione carpeta"), hoja);
            c->setObjectName(letra + QStringLiteral("Carpeta") + QString::number(i));
            // Entering a box reloads the stored folder, and leaving it saves what it holds. Before
            // its chooser opens, the start folder is set (see the three handlers below).
            connect(c, &TCajaDeCarpeta::Entrada, this, &TSeteos::CarpetasEnter);
            connect(c, &TCajaDeCarpeta::Salida, this, &TSeteos::CarpetasExit);
            connect(c, &TCajaDeCarpeta::AntesDeElegir, this, &TSeteos::BotonCarpetasClick);
            g->addWidget(new QLabel(QStringLiteral("Carpeta:")), i - 1, 0);
            g->addWidget(c, i - 1, 1);
            CajasDeCarpetas << c;
        }
        // The stretch after the four rows keeps them at the top.
        g->setRowStretch(4, 1);
        PaginasCarpetas->addTab(hoja, titulo);
    }
    (new QVBoxLayout(w))->addWidget(PaginasCarpetas);
    return w;
}

QWidget* TSeteos::ConstruirCopia() {
    auto* w = new QWidget;
    auto* opciones = new QGroupBox(QStringLiteral(" Opciones de la copia de seguridad "), w);
    opciones->setObjectName(QStringLiteral("OpcionesCopia"));
    // Ids 0-2 are the stored backup option; the folder box is enabled only for 0 and 1.
    OpcionesCopia = new QButtonGroup(this);
    auto* capaOpciones = new QVBoxLayout(opciones);
    const QStringList textos{QStringLiteral("Recordar hacer copia de seguridad"),
                             QStringLiteral("Hacer copia de seguridad sin avisar"),
                             QStringLiteral("No hacer copia de seguridad")};
    for (int i = 0; i < textos.size(); ++i) {
        auto* r = new QRadioButton(textos[i], opciones);
        OpcionesCopia->addButton(r, i);
        capaOpciones->addWidget(r);
    }
    connect(OpcionesCopia, &QButtonGroup::idClicked, this, &TSeteos::OpcionesCopiaClick);

    DirectorioDeCopia = new TCajaDeCarpeta(
        0, QStringLiteral("Indique la carpeta en donde hacer la copia de seguridad"), w);
    DirectorioDeCopia->setObjectName(QStringLiteral("DirectorioDeCopia"));
    connect(DirectorioDeCopia, &TCajaDeCarpeta::Entrada, this, &TSeteos::DirectorioDeCopiaEnter);
    connect(DirectorioDeCopia, &TCajaDeCarpeta::Salida, this, &TSeteos::DirectorioDeCopiaExit);
    // Empty, the chooser would open in the working folder, which is the
    // program folder: one click would pick the office's own folder.
    connect(DirectorioDeCopia, &TCajaDeCarpeta::AntesDeElegir, this, [this] {
        DirectorioDeCopia->FijarCarpetaInicial(
            DirectorioDeCopia->text().isEmpty() ? QDir::homePath() : DirectorioDeCopia->text());
    });
    TCopiarSistema::RechazarCarpetasDelSistema(DirectorioDeCopia, this);

    auto* cifrado = new QGroupBox(QStringLiteral(" Cifrado de la copia "), w);
    cifrado->setObjectName(QStringLiteral("CifradoCopia"));
    EstadoDeCifrado = new QLabel(cifrado);
    EstadoDeCifrado->setObjectName(QStringLiteral("EstadoDeCifrado"));
    EstadoDeCifrado->setWordWrap(true);
    auto frase = [cifrado](const char* nombre) {
        auto* f = new QLineEdit(cifrado);
        f->setObjectName(QString::fromLatin1(nombre));
        f->setEchoMode(QLineEdit::Password);
        return f;
    };
    FraseActual = frase("FraseActual");
    FraseCopia = frase("FraseCopia");
    RepetirFraseCopia = frase("RepetirFraseCopia");
    auto boton = [cifrado](const QString& texto, const char* nombre) {
        auto* b = new QPushButton(texto, cifrado);
        b->setObjectName(QString::fromLatin1(nombre));
        // These buttons never become the default when focused, so Enter in a passphrase box goes
        // to Cerrar and does not press them.
        b->setAutoDefault(false);
        return b;
    };
    CifrarCopia = boton(QStringLiteral("Cifrar con esta contraseña"), "CifrarCopia");
    NoCifrarCopia = boton(QStringLiteral("Copiar sin cifrar"), "NoCifrarCopia");
    RestaurarCopia = boton(QStringLiteral("Restaurar una copia cifrada..."), "RestaurarCopia");
    connect(CifrarCopia, &QPushButton::clicked, this, &TSeteos::CifrarCopiaClick);
    connect(NoCifrarCopia, &QPushButton::clicked, this, &TSeteos::NoCifrarCopiaClick);
    connect(RestaurarCopia, &QPushButton::clicked, this, &TSeteos::RestaurarCopiaClick);
    // Built once and kept; Mostrar empties it on each use.
    Restaurar = new TRestaurarCopia(this);
    auto* formulario = new QFormLayout;
    formulario->addRow(QStringLiteral("Contraseña actual:"), FraseActual);
    formulario->addRow(QStringLiteral("Contraseña nueva:"), FraseCopia);
    formulario->addRow(QStringLiteral("Repetir la nueva:"), RepetirFraseCopia);
    auto* botones = new QHBoxLayout;
    botones->addWidget(CifrarCopia);
    botones->addWidget(NoCifrarCopia);
    botones->addWidget(RestaurarCopia);
    auto* capaCifrado = new QVBoxLayout(cifrado);
    capaCifrado->addWidget(EstadoDeCifrado);
    capaCifrado->addLayout(formulario);
    capaCifrado->addLayout(botones);

    auto* capa = new QVBoxLayout(w);
    capa->addWidget(opciones);
    capa->addWidget(new QLabel(QStringLiteral("Hacer copia de seguridad en:")));
    capa->addWidget(DirectorioDeCopia);
    capa->addWidget(cifrado);
    capa->addStretch();
    return w;
}

void TSeteos::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A restore after a minimise is no new showing.
    if (!e->spontaneous()) FormShow();
}

void TSeteos::FormShow() {
    // Kept for BotonCarpetasClick, which starts an empty box's chooser below the program folder.
    carpetaDelPrograma_ = Carpetas().CarpetaDelPrograma();
    carpetaDeWindows_ = Carpetas().CarpetaDeMaquina();
    // setChecked does not emit idClicked, so DiasClick is called by hand to load the first day's
    // times.
    Dias->button(0)->setChecked(true);
    DiasClick(0);
    MostrarDuracion();
    // Choosing the row that is already chosen would not reload it.
    if (ListasDisponibles->currentRow() == 0)
        ListasDisponiblesClick();
    else
        ListasDisponibles->setCurrentRow(0);
    Actualizar->setEnabled(false);
    // Showing the first tab is no switch: the folder and backup tabs are
    // filled when the user goes to them.
    mostrando_ = true;
    PaginasSeteos->setCurrentIndex(0);
    mostrando_ = false;
}

void TSeteos::MostrarDuracion() {
    const int duracion = Ajustes::Duracion.Leer();
    if (QAbstractButton* b = cDuracion->button(duracion))
        b->setChecked(true);
    else if (QAbstractButton* marcado = cDuracion->checkedButton()) {
        // A value outside 0-3 chooses nothing.
        cDuracion->setExclusive(false);
        // An exclusive group will not let its checked button be unchecked, so exclusivity is
        // lifted for that one step. For example, a stored 4 has no button, so the previously
        // checked one is cleared and none shows.
        marcado->setChecked(false);
        cDuracion->setExclusive(true);
    }
}

void TSeteos::MostrarOpcionDeCopia() {
    // Without a folder "copy without asking" would copy nothing: the option
    // shown is then the reminder, unless one was chosen.
    const bool sinCarpeta = Ajustes::CopiaPath.Leer().isEmpty();
    const int opcion = sinCarpeta
                           ? Ajustes::Copia.ConDefecto(Claves::CopiaSinCarpetaPorDefecto).Leer()
                           : Ajustes::Copia.Leer();
    // An option outside 0-2 leaves the radio buttons as they were and disables the folder box.
    if (QAbstractButton* b = OpcionesCopia->button(opcion)) b->setChecked(true);
    DirectorioDeCopia->setEnabled(opcion == 0 || opcion == 1);
}

void TSeteos::GuardarOMostrarLoGuardado(const std::function<void()>& guardar,
                                        const std::function<void()>& mostrarLoGuardado) {
    // Only file errors are caught, and any other exception leaves without a redisplay. A second
    // file error while redisplaying is dropped, so the first one is what gets rethrown.
    try {
        guardar();
    } catch (const EErrorDeArchivo&) {
        // The file kept its old value: the dialog shows it again, and the
        // error goes on to the general handler, which says why.
        try {
            mostrarLoGuardado();
        } catch (const EErrorDeArchivo&) {
        }
        throw;
    }
}

void TSeteos::PaginasSeteosChange(int indice) {
    // While FormShow moves to the first tab, nothing is loaded.
    if (mostrando_) return;
    QWidget* pagina = PaginasSeteos->widget(indice);
    if (pagina == tsTurnos) {
        // The arrows already hold the stored times from DiasClick; only the panels are written
        // again.
        for (int i = 0; i < 4; ++i) {
            EscribirPanel(PanelesHora[i], FlechasHora[i]->Position());
            EscribirPanel(PanelesMinutos[i], FlechasMinutos[i]->Position());
        }
    } else if (pagina == TabSheet1) {
        // Goes back to the images sub-tab, and all eight boxes show the stored folders.
        PaginasCarpetas->setCurrentIndex(0);
        for (TCajaDeCarpeta* c : CajasDeCarpetas)
            c->setText(AjusteDeCarpeta(c->Tag()).Leer());
    } else if (pagina == tsUsuarios) {
        MostrarUsuarios();
    } else if (pagina == CopiaDeSeguridad) {
        // The folder is filled first, and MostrarOpcionDeCopia then enables or disables the box
        // for the option it shows.
        DirectorioDeCopiaEnter();
        MostrarOpcionDeCopia();
        MostrarCifrado();
    }
}

void TSeteos::EscribirPanel(QLabel* panel, int valor) {
    panel->setText(DosDigitos(valor));
}

void TSeteos::DiasClick(int dia) {
    // A position outside DiasEnClaves() gives an empty day key. All four periods of the chosen day
    // are then loaded.
    dia_ = DiasEnClaves().value(dia);
    for (int periodo = 1; periodo <= 4; ++periodo)
        MostrarHora(periodo);
}

void TSeteos::MostrarHora(int periodo) {
    const int i = periodo - 1;
    // Arrows are set from the stored values and the panels read back from the arrows, so the
    // panels show what the arrows hold.
    FlechasHora[i]->FijarPosicion(Ajustes::HoraDelHorario(dia_, periodo).Leer());
    FlechasMinutos[i]->FijarPosicion(Ajustes::MinutosDelHorario(dia_, periodo).Leer());
    EscribirPanel(PanelesHora[i], FlechasHora[i]->Position());
    EscribirPanel(PanelesMinutos[i], FlechasMinutos[i]->Position());
}

void TSeteos::CambiarHora(int tag) {
    // value() gives null for a tag outside 1-4, so an unknown sender does nothing.
    TFlechas* f = FlechasHora.value(tag - 1);
    if (!f) return;
    // The panel changes at once, before the save. A failed save brings the arrows and panel back
    // to the stored time through MostrarHora.
    EscribirPanel(PanelesHora[tag - 1], f->Position());
    GuardarOMostrarLoGuardado([&] { Ajustes::HoraDelHorario(dia_, tag).Escribir(f->Position()); },
                              [&] { MostrarHora(tag); });
}

void TSeteos::CambiarMinutos(int tag) {
    TFlechas* f = FlechasMinutos.value(tag - 1);
    if (!f) return;
    // Works as in CambiarHora, but for the minute arrows of the same period.
    EscribirPanel(PanelesMinutos[tag - 1], f->Position());
    GuardarOMostrarLoGuardado(
        [&] { Ajustes::MinutosDelHorario(dia_, tag).Escribir(f->Position()); },
        [&] { MostrarHora(tag); });
}

void TSeteos::CambiarDuracion(int indice) {
    // The button id is written as is; see the ids in ConstruirTurnos.
    GuardarOMostrarLoGuardado([&] { Ajustes::Duracion.Escribir(indice); },
                              [&] { MostrarDuracion(); });
}

QString TSeteos::ArchivoDeLista() const {
    const int fila = ListasDisponibles->currentRow();
    // No chosen row (-1) or a row past ListasDeSeleccion::Todas() gives an empty name.
    if (fila < 0 || fila >= ListasDeSeleccion::Todas().size()) return QString();
    return Carpetas().ListaDeSeleccion(ListasDeSeleccion::Todas()[fila]);
}

void TSeteos::ListasDisponiblesClick() {
    Actualizar->setEnabled(false);
    QStringList lineas;
    try {
        lineas = LeerListaDeSeleccion(ArchivoDeLista());
    } catch (const EErrorDeArchivo&) {
        // An unreadable list is shown empty, without a word.
    }
    // The flag keeps ElementosChange from enabling Actualizar for text that came from the file.
    cargandoLista_ = true;
    Elementos->setPlainText(lineas.join(QLatin1Char('\n')));
    cargandoLista_ = false;
    Actualizar->setEnabled(false);
}

void TSeteos::ElementosChange() {
    if (!cargandoLista_) Actualizar->setEnabled(true);
}

void TSeteos::ActualizarClick() {
    const QString archivo = ArchivoDeLista();
    // With no list chosen there is no file, and nothing is saved.
    if (archivo.isEmpty()) return;
    // Each line is an item, as in the file: a line end after the last item
    // (Enter pressed there, once or more) starts no empty item, and an
    // empty editor is an empty list. An empty line between two items stays.
    QStringList lineas = Elementos->toPlainText().split(QLatin1Char('\n'));
    while (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    // Failing, the editor keeps what was typed and "Actualizar lista" stays
    // enabled, so that nothing typed is lost and the save can be tried again.
    GuardarListaDeSeleccion(archivo, lineas);
    Actualizar->setEnabled(false);
}

void TSeteos::CarpetasEnter(int tag) {
    // Only the box whose tag matches is reloaded; the eight tags are distinct by construction.
    for (TCajaDeCarpeta* c : CajasDeCarpetas)
        if (c->Tag() == tag) c->setText(AjusteDeCarpeta(tag).Leer());
}

void TSeteos::CarpetasExit(int tag) {
    for (TCajaDeCarpeta* c : CajasDeCarpetas)
        if (c->Tag() == tag)
            GuardarOMostrarLoGuardado([&] { AjusteDeCarpeta(tag).Escribir(c->text()); },
                                      [&] { CarpetasEnter(tag); });
}

void TSeteos::BotonCarpetasClick(int tag) {
    for (TCajaDeCarpeta* c : CajasDeCarpetas) {
        if (c->Tag() != tag) continue;
        // A box with text opens its chooser there. An empty box opens below the program folder, in
        // Videos for tags 20 and up and in Imagenes otherwise.
        if (!c->text().isEmpty())
            c->FijarCarpetaInicial(c->text());
        else
            c->FijarCarpetaInicial(carpetaDelPrograma_ + (tag >= 20 ? QStringLiteral("Videos")
                                                                    : QStringLiteral("Imagenes")));
    }
}

void TSeteos::OpcionesCopiaClick(int opcion) {
    // The box follows the choice before the save. If the save fails, MostrarOpcionDeCopia sets
    // both back from the stored option.
    DirectorioDeCopia->setEnabled(opcion == 0 || opcion == 1);
    GuardarOMostrarLoGuardado([&] { Ajustes::Copia.Escribir(opcion); },
                              [&] { MostrarOpcionDeCopia(); });
}

void TSeteos::DirectorioDeCopiaEnter() {
    DirectorioDeCopia->setText(Ajustes::CopiaPath.Leer());
}

void TSeteos::DirectorioDeCopiaExit() {
    // Saves the text as typed, empty included; a failed save reloads the stored folder.
    GuardarOMostrarLoGuardado([&] { Ajustes::CopiaPath.Escribir(DirectorioDeCopia->text()); },
                              [&] { DirectorioDeCopiaEnter(); });
}

void TSeteos::CerrarClick() {
    // Enter reaches the default button without the box being left: the box
    // must write what was typed (a field, a folder key) before anything is
    // saved.
    if (QWidget* f = focusWidget()) f->clearFocus();
    // Only an edit or insert in progress is closed; an inactive table, or one in any other state,
    // is left alone.
    TTable* t = modulo_.tProfesional;
    if (t && t->Active() && (t->State() == TEstado::Edicion || t->State() == TEstado::Insercion)) {
        try {
            if (t->Modified())
                t->Post();
            else
                t->Cancel(); // nothing typed: only the lock goes
        } catch (const EErrorDeDatos& e) {
            // On a data error the dialog stays open, so the user can correct the field and close
            // again.
            Mensajes::Informar(e, this);
            return;
        }
    }
    accept();
}

void TSeteos::MostrarCifrado() {
    // The stored key text is parsed, and only a valid key counts as encrypted.
    const bool cifrada = TLlaveDeCopia::DeTexto(Ajustes::CopiaCifrada.Leer()).Valida();
    EstadoDeCifrado->setText(
        cifrada ? QStringLiteral("La copia de seguridad se guarda cifrada con contraseña.")
                : QStringLiteral("La copia de seguridad se guarda SIN CIFRAR: quien tenga el disco "
                                 "de la copia puede leer las historias clínicas."));
    // The current passphrase and "Copiar sin cifrar" are only of use when a key is set.
    FraseActual->setEnabled(cifrada);
    NoCifrarCopia->setEnabled(cifrada);
    // All three passphrase boxes are emptied each time the state is shown, including after each
    // save.
    for (QLineEdit* f : {FraseActual, FraseCopia, RepetirFraseCopia})
        f->clear();
}

namespace {
// Counted in QString units (UTF-16), so ten ordinary letters pass.
constexpr int LargoMinimoDeFrase = 10;

// A passphrase already set is asked for before it is changed or taken
// away: whoever sits at the station must not make the next backups
// readable to himself. True when there is none or it was typed right.
bool FraseActualCorrecta(QLineEdit* actual, QWidget* padre) {
    const TLlaveDeCopia llave = TLlaveDeCopia::DeTexto(Ajustes::CopiaCifrada.Leer());
    if (!llave.Valida()) return true;
    // The passphrase check runs under a busy cursor.
    TCursorOcupado ocupado;
    if (CifradoDeCopia::FraseCorrecta(llave, actual->text())) return true;
    Mensajes::Informar(QStringLiteral("La contraseña actual de la copia no es correcta."), padre);
    return false;
}
} // namespace

void TSeteos::CifrarCopiaClick() {
    if (!CifradoDeCopia::Disponible()) {
        Mensajes::Informar(QStringLiteral("Esta estación no puede cifrar: falta la biblioteca de "
                                          "cifrado."),
                           this);
        return;
    }
    // The checks run in order: library, length, match, then the current passphrase. A slip in the
    // new one is therefore reported before the old one is verified.
    if (FraseCopia->text().size() < LargoMinimoDeFrase) {
        Mensajes::Informar(QStringLiteral("La contraseña de la copia debe tener al menos %1 "
                                          "caracteres.")
                               .arg(LargoMinimoDeFrase),
                           this);
        return;
    }
    if (FraseCopia->text() != RepetirFraseCopia->text()) {
        Mensajes::Informar(QStringLiteral("Las dos contraseñas nuevas no coinciden."), this);
        return;
    }
    if (!FraseActualCorrecta(FraseActual, this)) return;
    TLlaveDeCopia llave;
    {
        TCursorOcupado ocupado;
        // The key is made from the new passphrase under a busy cursor. An invalid key stops here,
        // before anything is written.
        llave = CifradoDeCopia::CrearLlave(FraseCopia->text());
    }
    if (!llave.Valida()) {
        Mensajes::Informar(QStringLiteral("No se pudo preparar el cifrado (falta memoria)."), this);
        return;
    }
    // If the write fails, the exception leaves here after the stored state is shown again, so
    // neither the refresh below nor the success message runs.
    GuardarOMostrarLoGuardado([&] { Ajustes::CopiaCifrada.Escribir(llave.Texto()); },
                              [&] { MostrarCifrado(); });
    // Refreshes the status and clears the passphrase boxes after a successful write.
    MostrarCifrado();
    Mensajes::Informar(QStringLiteral("Desde la próxima copia, la copia de seguridad se guardará "
                                      "cifrada. Guarde la contraseña en un lugar seguro: sin ella "
                                      "la copia no se puede restaurar."),
                       this);
}

void TSeteos::NoCifrarCopiaClick() {
    // The current passphrase is checked before the confirmation, so a wrong one ends the action
    // without a question.
    if (!FraseActualCorrecta(FraseActual, this)) return;
    if (!Mensajes::Preguntar(QStringLiteral("¿Guardar las próximas copias de seguridad sin cifrar? "
                                            "Quien tenga el disco de la copia podrá leer las "
                                            "historias clínicas."),
                             true, this))
        return;
    // The stored key is replaced by empty text, with the same error handling as in
    // CifrarCopiaClick.
    GuardarOMostrarLoGuardado([&] { Ajustes::CopiaCifrada.Escribir(QString()); },
                              [&] { MostrarCifrado(); });
    MostrarCifrado();
}

void TSeteos::RestaurarCopiaClick() {
    Restaurar->Mostrar();
}

QWidget* TSeteos::ConstruirUsuarios() {
    auto* w = new QWidget;
    EstadoDeIngreso = new QLabel(w);
    EstadoDeIngreso->setObjectName(QStringLiteral("EstadoDeIngreso"));
    EstadoDeIngreso->setWordWrap(true);
    NuevoUsuario = new QLineEdit(w);
    NuevoUsuario->setObjectName(QStringLiteral("NuevoUsuario"));
    // Names longer than 50 characters cannot be typed.
    NuevoUsuario->setMaxLength(50);
    ClaveDeUsuario = new QLineEdit(w);
    ClaveDeUsuario->setObjectName(QStringLiteral("ClaveDeUsuario"));
    ClaveDeUsuario->setEchoMode(QLineEdit::Password);
    RepetirClaveDeUsuario = new QLineEdit(w);
    RepetirClaveDeUsuario->setObjectName(QStringLiteral("RepetirClaveDeUsuario"));
    RepetirClaveDeUsuario->setEchoMode(QLineEdit::Password);
    RolDeUsuario = new QComboBox(w);
    RolDeUsuario->setObjectName(QStringLiteral("RolDeUsuario"));
    for (TRol r : {TRol::Recepcion, TRol::Clinico, TRol::Administrador})
        RolDeUsuario->addItem(TDatosDeUsuarios::NombreDelRol(r), int(r));
    // Its text depends on whether login is active and is set in MostrarUsuarios.
    AgregarUsuario = new QPushButton(w);
    AgregarUsuario->setObjectName(QStringLiteral("AgregarUsuario"));
    AgregarUsuario->setAutoDefault(false);
    QuitarIngreso = new QPushButton(QStringLiteral("Quitar el ingreso con usuarios"), w);
    QuitarIngreso->setObjectName(QStringLiteral("QuitarIngreso"));
    QuitarIngreso->setAutoDefault(false);
    connect(AgregarUsuario, &QPushButton::clicked, this, &TSeteos::AgregarUsuarioClick);
    connect(QuitarIngreso, &QPushButton::clicked, this, &TSeteos::QuitarIngresoClick);
    auto* formulario = new QFormLayout;
    formulario->addRow(QStringLiteral("Usuario:"), NuevoUsuario);
    formulario->addRow(QStringLiteral("Contraseña:"), ClaveDeUsuario);
    formulario->addRow(QStringLiteral("Repetir contraseña:"), RepetirClaveDeUsuario);
    formulario->addRow(QStringLiteral("Rol:"), RolDeUsuario);
    auto* capa = new QVBoxLayout(w);
    capa->addWidget(EstadoDeIngreso);
    capa->addLayout(formulario);
    capa->addWidget(AgregarUsuario);
    capa->addWidget(QuitarIngreso);
    capa->addStretch();
    return w;
}

void TSeteos::MostrarUsuarios() {
    const bool activo = modulo_.Parte<TDatosDeUsuarios>().IngresoActivo();
    EstadoDeIngreso->setText(
        activo ? QStringLiteral("El programa pide usuario y contraseña al empezar.")
               : QStringLiteral("El programa no pide usuario al empezar: quien use esta "
                                "estación ve y cambia todo. Para pedirlo, cree el primer "
                                "usuario, que será administrador."));
    AgregarUsuario->setText(activo ? QStringLiteral("Agregar usuario")
                                   : QStringLiteral("Pedir usuario al empezar"));
    // The first user is an administrator.
    if (!activo) RolDeUsuario->setCurrentIndex(RolDeUsuario->findData(int(TRol::Administrador)));
    // The role can be changed only once login is active, and removing login is offered only then
    // too.
    RolDeUsuario->setEnabled(activo);
    QuitarIngreso->setEnabled(activo);
    for (QLineEdit* c : {NuevoUsuario, ClaveDeUsuario, RepetirClaveDeUsuario})
        c->clear();
}

void TSeteos::AgregarUsuarioClick() {
    // Only the match is checked here. Any other rule on the name or password is left to
    // CrearUsuario, whose data error is shown and keeps the fields as typed.
    if (ClaveDeUsuario->text() != RepetirClaveDeUsuario->text()) {
        Mensajes::Informar(QStringLiteral("Las dos contraseñas no coinciden."), this);
        return;
    }
    TDatosDeUsuarios& u = modulo_.Parte<TDatosDeUsuarios>();
    // Read before creating, since the new user makes login active.
    const bool primero = !u.IngresoActivo();
    try {
        TCursorOcupado ocupado;
        u.CrearUsuario(NuevoUsuario->text(), ClaveDeUsuario->text(),
                       static_cast<TRol>(RolDeUsuario->currentData().toInt()));
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
        return;
    }
    // Read before MostrarUsuarios empties the boxes; it is trimmed for the message only.
    const QString usuario = NuevoUsuario->text().trimmed();
    MostrarUsuarios();
    Mensajes::Informar(
        primero ? QStringLiteral("Desde el próximo inicio el programa pedirá usuario y contraseña. "
                                 "El usuario %1 es administrador: sólo él cambia los seteos y "
                                 "agrega usuarios.")
                      .arg(usuario)
                : QStringLiteral("Se agregó el usuario %1.").arg(usuario),
        this);
}

void TSeteos::QuitarIngresoClick() {
    if (!Mensajes::Preguntar(QStringLiteral("¿Dejar de pedir usuario al empezar? Se borran todos "
                                            "los usuarios, y quien use una estación verá y "
                                            "cambiará todo."),
                             true, this))
        return;
    try {
        modulo_.Parte<TDatosDeUsuarios>().DesactivarIngreso();
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
        return;
    }
    // On success the tab is refreshed and shows login as inactive.
    MostrarUsuarios();
}
