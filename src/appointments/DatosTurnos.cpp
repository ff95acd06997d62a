#include "DatosTurnos.h"

#include "Conexion.h"
#include "DataSource.h"
#include "ErrorDeDatos.h"
#include "Literal.h"
#include "Modulo.h"
#include "Tabla.h"
#include "Textos.h"

#include <QSqlQuery>

namespace {
int CantidadDeTurnos(TConexion& c, const QVariant& fecha) {
    QSqlQuery& q =
        c.Ejecutar(QStringLiteral("SELECT COUNT(*) FROM Turnos WHERE Fecha = ?"), {fecha});
    const int n = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    return n;
}
} // namespace

TDatosTurnos::TDatosTurnos(TModulo& modulo) : TParteDeDatos(modulo) {
    tTurnos = NuevaTabla("Turnos", "Fecha;Hora");
    tNotas = NuevaTabla("Notas", "Fecha");
    dTurnos = NuevaFuente(tTurnos, "dTurnos");
    dNotas = NuevaFuente(tNotas, "dNotas");
    tTurnos->AgregarCampos({Calculado("fHora", TTipoCampo::Texto, 20)});
    tTurnos->OnCalcFields = [this](TDataSet& ds) { tTurnosCalcFields(ds); };
    tTurnos->OnFilterRecord = [this](TDataSet& ds) { return tTurnosFilterRecord(ds); };
    // Closed last of all (this part is made first): the notes written if
    // changed, the slots not.
    AlCerrar({tNotas}, true);
    AlCerrar({tTurnos}, false);
}

void TDatosTurnos::tTurnosCalcFields(TDataSet& ds) {
    ds.FieldByName(QStringLiteral("fHora"))
        ->SetAsString(FormatoCampo::Hora(ds.FieldByName(QStringLiteral("Hora"))->AsTime()));
}

bool TDatosTurnos::tTurnosFilterRecord(TDataSet& ds) {
    return ds.FieldByName(QStringLiteral("Paciente1"))->AsString().trimmed().isEmpty();
}

// Index 0 is offered as "15 minutos" but has always made six slots an hour;
// days already made that way must keep matching new ones.
std::vector<int> TDatosTurnos::MinutosDeTurnos(int duracion) {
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

void TDatosTurnos::FijarDia(const QDate& fecha) {
    if (!tTurnos->Active()) tTurnos->Open();
    // The re-read shows what other stations made or booked meanwhile.
    tTurnos->SetRange({fecha}, {fecha});
}

void TDatosTurnos::CompletarDia(const QDate& fecha, int duracion) {
    if (tTurnos->RecordCount() != 0) return;
    AgregarDia(fecha, duracion);
    tTurnos->Refresh();
}

// Adds the rows of a day that has none. The look and the rows go in one
// write transaction, so two stations making the same new day one after the
// other see each other's rows; where the engine lets both in at once, the
// unique (Fecha, Hora) index refuses the second, which then takes the
// first one's rows.
void TDatosTurnos::AgregarDia(const QDate& fecha, int duracion) {
    const std::vector<int> minutos = MinutosDeTurnos(duracion);
    if (minutos.empty()) return;
    TConexion& c = *Modulo().Conexion();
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

void TDatosTurnos::UbicarEn(const QDate& fecha, const QTime& hora) {
    TTable* t = tTurnos;
    if (!t->Active() || t->RecordCount() == 0) return;
    // Not found (after the day's last slot start): the last slot.
    t->FindNearest({fecha, hora});
}

void TDatosTurnos::FiltrarLibres(bool libres) {
    tTurnos->SetFiltered(libres);
}

TDatosTurnos::TVuelta TDatosTurnos::VolverAlTurno(const std::function<void()>& releer) {
    TTable* t = tTurnos;
    const auto texto = [t](const char* campo) {
        return t->FieldByName(QString::fromLatin1(campo))->AsString();
    };
    TBookmark marca = t->GetBookmark();
    const QString paciente1 = texto("Paciente1"), paciente2 = texto("Paciente2");
    releer();
    try {
        t->GotoBookmark(marca);
    } catch (const EErrorDeDatos&) {
        // Booked elsewhere while the free-slot filter hides booked slots:
        // the slot is gone from the list.
        t->FreeBookmark(marca);
        return TVuelta::Perdido;
    }
    t->FreeBookmark(marca);
    return texto("Paciente1") != paciente1 || texto("Paciente2") != paciente2 ? TVuelta::Cambiado
                                                                              : TVuelta::Igual;
}

bool TDatosTurnos::TomarTurno() {
    try {
        tTurnos->Edit();
        return true;
    } catch (const EErrorDeDatos&) {
        if (tTurnos->State() == TEstado::Edicion) tTurnos->Cancel();
        return false;
    }
}

bool TDatosTurnos::TerminarTurno(bool aceptado) {
    try {
        if (aceptado)
            tTurnos->Post();
        else
            tTurnos->Cancel();
        return true;
    } catch (const EErrorDeDatos&) {
        if (tTurnos->State() == TEstado::Edicion) tTurnos->Cancel();
        return false;
    }
}

void TDatosTurnos::CrearNotaDelDia(const QDate& fecha) {
    TTable* n = tNotas;
    if (!n->Active()) n->Open();
    if (n->FindKey({fecha})) return;
    try {
        n->AppendRecord({fecha, QString()});
    } catch (const EErrorDeDatos&) {
        // Another station made the day's row a moment ago (the date is
        // unique): take theirs.
        n->Refresh();
        if (!n->FindKey({fecha})) throw;
    }
}

void TDatosTurnos::CambiosDeOtraEstacion(const TCambios& cambios) {
    TModulo::Refrescar(tTurnos, cambios);
    TModulo::Refrescar(tNotas, cambios);
}
