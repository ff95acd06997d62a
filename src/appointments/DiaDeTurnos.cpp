// The day's slots: office hours of the weekday, making a day's rows the
// first time any station shows it, and where the cursor stands.
#include "ClavesDeConfiguracion.h"
#include "Conexion.h"
#include "ErrorDeDatos.h"
#include "GrillaDatos.h"
#include "Horarios.h"
#include "Modulo.h"
#include "PanelTurnos.h"
#include "Textos.h"

#include <vector>

namespace {
// Minutes of each hour at which a slot starts, by the slot-length index of
// the settings. Index 0 is offered as "15 minutos" but has always made six
// slots an hour; days already made that way must keep matching new ones.
std::vector<int> MinutosDeTurnos(int duracion) {
    switch (duracion) {
    case 0:
        return {0, 10, 20, 30, 40, 50};
    case 1:
        return {0, 20, 40};
    case 2:
        return {0, 30};
    case 3:
        return {0};
    default:
        return {};
    }
}

int CantidadDeTurnos(TConexion& c, const QVariant& fecha) {
    QSqlQuery& q =
        c.Ejecutar(QStringLiteral("SELECT COUNT(*) FROM Turnos WHERE Fecha = ?"), {fecha});
    const int n = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    return n;
}
} // namespace

void TPanelTurnos::LeerHorarioDelDia(const QString& dia) {
    HoraMananaDesde = LimiteDelHorario(dia, MananaDesde);
    HoraMananaHasta = LimiteDelHorario(dia, MananaHasta);
    HoraTardeDesde = LimiteDelHorario(dia, TardeDesde);
    HoraTardeHasta = LimiteDelHorario(dia, TardeHasta);
}

void TPanelTurnos::ArmarTurnosDelDia() {
    const int duracion = Ajustes::Duracion.Leer();
    const QDate fecha = Fecha();
    TTable* t = modulo_.tTurnos;
    t->DisableControls();
    try {
        if (!t->Active()) t->Open();
        // The range of the day alone is read (never the whole table): the
        // re-read shows what other stations made or booked meanwhile.
        t->SetRange({fecha}, {fecha});
        // The grid is bound once a day's range is set: bound before it, it
        // would read every slot key of the appointment book.
        if (!GrillaTurnos->DataSource()) GrillaTurnos->SetDataSource(modulo_.dTurnos);
        if (t->RecordCount() == 0) {
            AgregarDia(fecha, duracion);
            t->Refresh();
        }
        UbicarCursor();
    } catch (...) {
        t->EnableControls();
        throw;
    }
    t->EnableControls();
}

// Adds the rows of a day that has none. The look and the rows go in one
// write transaction, so two stations making the same new day one after the
// other see each other's rows; where the engine lets both in at once, the
// unique (Fecha, Hora) index refuses the second, which then takes the
// first one's rows.
void TPanelTurnos::AgregarDia(const QDate& fecha, int duracion) {
    const std::vector<int> minutos = MinutosDeTurnos(duracion);
    if (minutos.empty()) return;
    TConexion& c = *modulo_.Conexion();
    const QVariant dia = c.ValorParaSql(fecha, TTipoCampo::Fecha);
    try {
        c.EnTransaccion([&] {
            if (CantidadDeTurnos(c, dia) > 0) return;
            // One statement for the whole day: on a server each statement is
            // a round trip, and a day has up to 144 slots.
            QList<QVariantList> filas;
            const QVariant cero = 0, vacio = QStringLiteral("");
            for (int hora = 0; hora < 24; ++hora)
                for (int minuto : minutos)
                    filas.append({dia, c.ValorParaSql(QTime(hora, minuto), TTipoCampo::Hora), cero,
                                  vacio, vacio, vacio, cero, vacio, vacio, vacio});
            c.InsertarFilas(QStringLiteral("Turnos"),
                            {QStringLiteral("Fecha"), QStringLiteral("Hora"),
                             QStringLiteral("ControlPaciente1"), QStringLiteral("Paciente1"),
                             QStringLiteral("TelefonoPaciente1"), QStringLiteral("EstadoPaciente1"),
                             QStringLiteral("ControlPaciente2"), QStringLiteral("Paciente2"),
                             QStringLiteral("TelefonoPaciente2"),
                             QStringLiteral("EstadoPaciente2")},
                            filas);
        });
    } catch (const EErrorDeDatos&) {
        if (CantidadDeTurnos(c, dia) == 0) throw;
    }
}

void TPanelTurnos::UbicarCursor() {
    TTable* t = modulo_.tTurnos;
    if (!t->Active() || t->RecordCount() == 0) return;
    // Not found (after the day's last slot start): the last slot.
    t->FindNearest({Fecha(), HoraActual()});
}
