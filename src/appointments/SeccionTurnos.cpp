/*
 * Builds the appointment section and routes its toolbar to the panel and the report. The
 * constructor makes the patient picker, then the appointment dialog that holds it, then the hidden
 * panel and the report. It also gives the report three providers, which read the panel and the
 * module only at print time. Showing the section brings the calendar back to today. The destructor
 * tears things down in an order that keeps each reference valid.
 */
#include "SeccionTurnos.h"
#include "DatosPedidos.h"
#include "DatosTurnos.h"

#include "Modulo.h"
#include "PanelTurnos.h"
#include "ReporteTurnos.h"
#include "Textos.h"
#include "UCargarTurnos.h"
#include "USeleccionarPaciente.h"

TSeccionTurnos::TSeccionTurnos(TModulo& modulo, QWidget* area, TVistaPrevia& vistaPrevia,
                               QObject* padre)
    : TSeccion(padre) {
    // The picker comes first because the dialog takes its pointer when it is made.
    seleccionarPaciente_ = std::make_unique<TSeleccionarPaciente>(modulo, area->window());
    cargarTurno_ =
        std::make_unique<TCargarTurno>(modulo, seleccionarPaciente_.get(), area->window());
    // A child of area, yet owned by the section: the destructor deletes it, which also removes it
    // from area.
    panel_ = new TPanelTurnos(modulo, cargarTurno_.get(), area);
    panel_->hide();
    connect(panel_, &TPanelTurnos::DiaCambiado, this, &TSeccion::SeleccionCambiada);
    // The report reads the day as this section shows it: the selection line
    // holds the calendar's day heading, the panel the weekday's hours.
    reporteTurnos_ = std::make_unique<TReporteTurnos>(*modulo.Parte<TDatosTurnos>().tTurnos,
                                                      *modulo.tProfesional, vistaPrevia);
    // These lambdas read panel_ when the report runs, so it prints whatever day the calendar then
    // shows.
    reporteTurnos_->SeleccionActiva = [this] { return FechaEnLetras(panel_->Fecha()); };
    reporteTurnos_->Horario = [this] {
        return THorarioDelDia{panel_->HoraMananaDesde, panel_->HoraMananaHasta,
                              panel_->HoraTardeDesde, panel_->HoraTardeHasta};
    };
    // Holds modulo by reference, so the module must outlive the report. Orders are judged against
    // the day shown and today's date.
    reporteTurnos_->PacientesConPedido = [&modulo, this](const QVector<int>& pacientes) {
        return modulo.Parte<TDatosPedidos>().PacientesConPedidoSinRecibir(
            pacientes, panel_->Fecha(), QDate::currentDate());
    };
}

TSeccionTurnos::~TSeccionTurnos() {
    // The report reads the panel; the panel goes before the dialog it holds.
    reporteTurnos_.reset();
    // After this, the members are destroyed in reverse order of declaration: the dialog first,
    // then the picker it points to.
    delete panel_;
}

QString TSeccionTurnos::Encabezado() const {
    return QStringLiteral("Turnos");
}

QList<TSeccion::TItem> TSeccionTurnos::Items() const {
    return {{QStringLiteral("Turnos"), QStringLiteral("turnos"), panel_}};
}

QString TSeccionTurnos::TituloDeItem(int item) const {
    // Items are numbered from 1. An out-of-range number yields a default item, so the title is
    // just the blank. For example, 1 gives " Turnos".
    return QStringLiteral(" ") + Items().value(item - 1).Caption;
}

void TSeccionTurnos::EntrarItem(int) {
    panel_->ArmarTurnosDelDia();
}

void TSeccionTurnos::Entrar() {
    Q_EMIT SeleccionCambiada(FechaEnLetras(panel_->Fecha()));
}

// The item number is ignored, since there is only one item.
void TSeccionTurnos::Accion(TAccion accion, int) {
    switch (accion) {
    case Agregar:
    case Modificar:
        panel_->EditarTurno();
        break;
    case Eliminar:
        panel_->EliminarTurno();
        break;
    case Imprimir:
        reporteTurnos_->Preview();
        break;
    }
}

void TSeccionTurnos::Mostrar() {
    const QDate hoy = QDate::currentDate();
    // Setting the calendar runs the date change only when the date moves.
    if (panel_->Fecha() == hoy)
        panel_->TurnoActivoChange();
    else
        panel_->FijarFecha(hoy);
    panel_->LeerPacientesNuevos();
}
