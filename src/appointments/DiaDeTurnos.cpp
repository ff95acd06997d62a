// The day's slots on the panel: office hours of the weekday, the day read
// (and made, the first time any station shows it) and where the cursor
// stands.
#include "ClavesDeConfiguracion.h"
#include "DatosTurnos.h"
#include "GrillaDatos.h"
#include "Horarios.h"
#include "PanelTurnos.h"

void TPanelTurnos::LeerHorarioDelDia(const QString& dia) {
    HoraMananaDesde = LimiteDelHorario(dia, MananaDesde);
    HoraMananaHasta = LimiteDelHorario(dia, MananaHasta);
    HoraTardeDesde = LimiteDelHorario(dia, TardeDesde);
    HoraTardeHasta = LimiteDelHorario(dia, TardeHasta);
}

void TPanelTurnos::ArmarTurnosDelDia() {
    const int duracion = Ajustes::Duracion.Leer();
    const QDate fecha = Fecha();
    TTable* t = datos_.tTurnos;
    t->DisableControls();
    try {
        datos_.FijarDia(fecha);
        // The grid is bound once a day's range is set: bound before it, it
        // would read every slot key of the appointment book.
        if (!GrillaTurnos->DataSource()) GrillaTurnos->SetDataSource(datos_.dTurnos);
        datos_.CompletarDia(fecha, duracion);
        UbicarCursor();
    } catch (...) {
        t->EnableControls();
        throw;
    }
    t->EnableControls();
}

void TPanelTurnos::UbicarCursor() {
    datos_.UbicarEn(Fecha(), HoraActual());
}
