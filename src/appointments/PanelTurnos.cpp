#include "PanelTurnos.h"
#include "DatosTurnos.h"

#include "AnioDelCalendario.h"
#include "AvisosEnEspera.h"
#include "Seccion.h"

#include "ClavesDeConfiguracion.h"
#include "GrillaDatos.h"
#include "Horario.h"
#include "Horarios.h"
#include "MemoDeDatos.h"
#include "Modulo.h"
#include "Regional.h"
#include "Textos.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {
const QColor ColorNuevo(225, 230, 225);
const QColor ColorAsistio(240, 205, 165);
const QString Asistio = QStringLiteral("Asistio");
} // namespace

TPanelTurnos::TPanelTurnos(TModulo& modulo, TCargarTurno* cargarTurno, QWidget* padre)
    : QWidget(padre), modulo_(modulo), datos_(modulo.Parte<TDatosTurnos>()),
      cargarTurno_(cargarTurno) {
    setObjectName(QStringLiteral("pTurnos"));
    resize(RectanguloDePanel.size());
    ConstruirControles();
    LeerPacientesNuevos();
}

void TPanelTurnos::LeerPacientesNuevos() {
    PacientesNuevos->setChecked(Ajustes::PacientesNuevos.Leer());
}

void TPanelTurnos::ConstruirControles() {
    MarcoFecha = new QGroupBox(QStringLiteral("Seleccione la fecha de consulta"), this);
    MarcoFecha->setObjectName(QStringLiteral("MarcoFecha"));
    TurnoActivo = new QCalendarWidget(MarcoFecha);
    TurnoActivo->setObjectName(QStringLiteral("TurnoActivo"));
    TurnoActivo->setLocale(LocalEspanol());
    // Outside the years the database holds a typed year is refused, aloud.
    TAnioDelCalendario::Vigilar(TurnoActivo);
    TurnoActivo->setFirstDayOfWeek(Qt::Sunday);
    TurnoActivo->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    TurnoActivo->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    TurnoActivo->setGridVisible(false);
    // A panel of 680 pixels holds the calendar beside the three columns of
    // the list only with a slightly smaller face here.
    QFont chica = TurnoActivo->font();
    chica.setPointSizeF(chica.pointSizeF() * 0.9);
    TurnoActivo->setFont(chica);
    // Red marks today alone: weekends are drawn as any other day.
    for (Qt::DayOfWeek d : {Qt::Saturday, Qt::Sunday}) {
        QTextCharFormat f = TurnoActivo->weekdayTextFormat(Qt::Monday);
        TurnoActivo->setWeekdayTextFormat(d, f);
    }
    MarcarHoy();
    SetearActual = new QPushButton(QStringLiteral("Ir al día de &hoy"), MarcoFecha);
    SetearActual->setObjectName(QStringLiteral("SetearActual"));
    SetearActual->setFlat(true);
    auto* marco = new QVBoxLayout(MarcoFecha);
    marco->setContentsMargins(4, 4, 4, 4);
    marco->addWidget(TurnoActivo);
    marco->addWidget(SetearActual, 0, Qt::AlignHCenter);
    marco->addStretch(1);

    PaginasTurnos = new QTabWidget(this);
    PaginasTurnos->setObjectName(QStringLiteral("PaginasTurnos"));
    PaginaTurnos = new QWidget;
    PaginaTurnos->setObjectName(QStringLiteral("PaginaTurnos"));
    PaginaNotas = new QWidget;
    PaginaNotas->setObjectName(QStringLiteral("PaginaNotas"));
    PaginasTurnos->addTab(PaginaTurnos, QStringLiteral("Turnos"));
    PaginasTurnos->addTab(PaginaNotas, QStringLiteral("Notas"));

    GrillaTurnos = new TGrillaDatos(PaginaTurnos);
    GrillaTurnos->setObjectName(QStringLiteral("GrillaTurnos"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(font().pointSizeF());
    GrillaTurnos->setFont(arial);
    GrillaTurnos->SetColumnas({
        {QStringLiteral("fHora"), QStringLiteral("Hora"), 50, Qt::AlignCenter},
        {QStringLiteral("Paciente1"), QStringLiteral("Paciente"), 181,
         Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("Paciente2"), QStringLiteral("Sobreturno"), 181,
         Qt::AlignLeft | Qt::AlignVCenter},
    });
    GrillaTurnos->SetGetCellParams([this](int f, int c, const TRegistro& r, QColor& fondo) {
        GrillaTurnosGetCellParams(f, c, r, fondo);
    });
    ActivarFiltro = new QCheckBox(QStringLiteral("Mostrar solo turnos &Libres"), PaginaTurnos);
    ActivarFiltro->setObjectName(QStringLiteral("ActivarFiltro"));
    PacientesNuevos = new QCheckBox(QStringLiteral("Resaltar pacientes &Nuevos"), PaginaTurnos);
    PacientesNuevos->setObjectName(QStringLiteral("PacientesNuevos"));
    auto* casillas = new QHBoxLayout;
    casillas->addWidget(ActivarFiltro);
    casillas->addWidget(PacientesNuevos);
    casillas->addStretch(1);
    auto* turnos = new QVBoxLayout(PaginaTurnos);
    turnos->setContentsMargins(4, 4, 4, 4);
    turnos->addWidget(GrillaTurnos, 1);
    turnos->addLayout(casillas);

    NotasDelDia = new TMemoDeDatos(PaginaNotas);
    NotasDelDia->setObjectName(QStringLiteral("NotasDelDia"));
    NotasDelDia->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette blanco = NotasDelDia->palette();
    blanco.setColor(QPalette::Base, Qt::white);
    NotasDelDia->setPalette(blanco);
    NotasDelDia->Enlazar(datos_.dNotas, QStringLiteral("Notas"));
    auto* notas = new QVBoxLayout(PaginaNotas);
    notas->setContentsMargins(0, 0, 0, 0);
    notas->addWidget(NotasDelDia);

    // The list shows its three columns whole; the calendar takes what is left.
    int ancho = 2 * GrillaTurnos->frameWidth() +
                GrillaTurnos->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < 3; ++c)
        ancho += GrillaTurnos->columnWidth(c);
    GrillaTurnos->setMinimumWidth(ancho);
    GrillaTurnos->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* todo = new QHBoxLayout(this);
    todo->setContentsMargins(2, 2, 2, 2);
    todo->setSpacing(2);
    todo->addWidget(MarcoFecha, 0);
    todo->addWidget(PaginasTurnos, 1);

    connect(TurnoActivo, &QCalendarWidget::selectionChanged, this, [this] {
        if (TurnoActivo->selectedDate() != fechaMostrada_) TurnoActivoChange();
    });
    connect(SetearActual, &QPushButton::clicked, this, &TPanelTurnos::SetearActualClick);
    connect(ActivarFiltro, &QCheckBox::clicked, this, &TPanelTurnos::ActivarFiltroClick);
    connect(PacientesNuevos, &QCheckBox::clicked, this, &TPanelTurnos::PacientesNuevosClick);
    connect(PaginasTurnos, &QTabWidget::currentChanged, this, &TPanelTurnos::PaginasTurnosChange);
    connect(GrillaTurnos, &TGrillaDatos::DobleClic, this, &TPanelTurnos::EditarTurno);
    connect(NotasDelDia, &TMemoDeDatos::Entrada, this, &TPanelTurnos::NotasDelDiaEnter);
    connect(NotasDelDia, &TMemoDeDatos::Salida, this, &TPanelTurnos::NotasDelDiaExit);
    auto* avisos =
        new TAvisosEnEspera([this](const TCambios& c) { CambiosDeOtraEstacion(c); }, this);
    connect(&modulo_, &TModulo::CambiosDeOtraEstacion, avisos, &TAvisosEnEspera::Recibir);
}

void TPanelTurnos::MarcarHoy() {
    QTextCharFormat rojo;
    rojo.setForeground(Qt::red);
    rojo.setFontWeight(QFont::Bold);
    TurnoActivo->setDateTextFormat(QDate(), QTextCharFormat());
    TurnoActivo->setDateTextFormat(QDate::currentDate(), rojo);
}

QDate TPanelTurnos::Fecha() const {
    return TurnoActivo->selectedDate();
}

void TPanelTurnos::FijarFecha(const QDate& fecha) {
    if (fecha == TurnoActivo->selectedDate() && fecha == fechaMostrada_) return;
    if (fecha == TurnoActivo->selectedDate())
        TurnoActivoChange(); // first showing of the calendar's own date
    else
        TurnoActivo->setSelectedDate(fecha);
}

void TPanelTurnos::SetearActualClick() {
    MarcarHoy(); // the program may have been open since yesterday
    FijarFecha(QDate::currentDate());
    // Today may already be the selected date while the user leafs through
    // other months: the calendar comes back to today's month all the same.
    TurnoActivo->showSelectedDate();
}

void TPanelTurnos::TurnoActivoChange() {
    const QDate fecha = Fecha();
    // A note being typed belongs to the day it was typed on.
    GuardarNotaPendiente();
    fechaMostrada_ = fecha;
    Q_EMIT DiaCambiado(FechaEnLetras(fecha));
    LeerHorarioDelDia(DiaEnClave(fecha));
    ArmarTurnosDelDia();
    // The slots from now on, not the night hours above them.
    GrillaTurnos->MostrarActualArriba();
    CrearNotaDelDia();
    if (PaginasTurnos->currentWidget() == PaginaTurnos)
        GrillaTurnos->setFocus();
    else
        NotasDelDia->setFocus();
}

void TPanelTurnos::ActivarFiltroClick() {
    datos_.FiltrarLibres(ActivarFiltro->isChecked());
    UbicarCursor();
    GrillaTurnos->MostrarActualArriba();
}

void TPanelTurnos::PacientesNuevosClick() {
    Ajustes::PacientesNuevos.Escribir(PacientesNuevos->isChecked());
    GrillaTurnos->Repintar();
}

void TPanelTurnos::GrillaTurnosGetCellParams(int fila, int columna, const TRegistro& registro,
                                             QColor& fondo) {
    Q_UNUSED(fila);
    const TTable* t = datos_.tTurnos;
    const auto valor = [&](const char* campo) {
        const TField* f = t->FindField(QString::fromLatin1(campo));
        return f && f->Indice() < registro.size() ? registro[f->Indice()] : QVariant();
    };
    // 1. Office hours: the scroll-bar grey of the system is the palette's
    // Midlight, the grey that the style gives to scroll-bar grooves.
    fondo = FueraDeHorario(valor("fHora").toString(), HoraMananaDesde, HoraMananaHasta,
                           HoraTardeDesde, HoraTardeHasta)
                ? palette().color(QPalette::Active, QPalette::Midlight)
                : QColor(Qt::white);
    if (columna != 1 && columna != 2) return;
    const bool turno = columna == 1;
    const QString nombre = valor(turno ? "Paciente1" : "Paciente2").toString();
    if (nombre.isEmpty()) return;
    // 2. A name typed without choosing a registered patient.
    if (PacientesNuevos->isChecked() &&
        valor(turno ? "ControlPaciente1" : "ControlPaciente2").toInt() == 0)
        fondo = ColorNuevo;
    // 3. An attended booking.
    if (valor(turno ? "EstadoPaciente1" : "EstadoPaciente2").toString() == Asistio)
        fondo = ColorAsistio;
    // 4. The selected row takes the selection colour in the list model.
}

void TPanelTurnos::PaginasTurnosChange(int pagina) {
    // The page set may already have put the focus into the memo while
    // changing pages; a refusal then was said once and is not asked again.
    const bool rechazada = notaRechazada_;
    notaRechazada_ = false;
    if (PaginasTurnos->widget(pagina) == PaginaNotas) {
        if (!rechazada && !NotasDelDia->hasFocus()) NotasDelDia->setFocus();
    } else {
        GrillaTurnos->setFocus();
    }
}
