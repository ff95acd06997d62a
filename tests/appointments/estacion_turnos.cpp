// A station in its own process that shows one day at an agreed moment, for
// the test of several stations making the same new day at once.
//   estacion_turnos <program folder> <machine folder> <base> <yyyy-MM-dd> <start, ms since epoch>
// Prints the number of slots its list shows.
//   estacion_turnos ordenes <program folder> <machine folder> <base> <yyyy-MM-dd>
// (<base> there is an SQLite file or "postgres:" and a libpq service)
// Shows that day, prints LISTO and then books slots as told on its input,
// one order a line, "reservar <hh:mm> [<name>]" (no name frees the slot),
// answering each with "LISTO <ms since the epoch, after the commit>" or
// "ERROR <message>"; "fin" ends it.
#include "Alias.h"
#include "Carpetas.h"
#include "DatosTurnos.h"
#include "ErrorDeDatos.h"
#include "GrillaDatos.h"
#include "Modulo.h"
#include "PanelTurnos.h"
#include "UCargarTurnos.h"
#include "USeleccionarPaciente.h"

#include <QApplication>
#include <QDateTime>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <string>

namespace {
int Ordenes(TModulo& modulo, TPanelTurnos& panel, const QDate& dia) {
    panel.FijarFecha(dia);
    std::printf("LISTO\n");
    std::fflush(stdout);
    TTable* t = modulo.Parte<TDatosTurnos>().tTurnos;
    std::string linea;
    while (std::getline(std::cin, linea)) {
        const QString texto = QString::fromStdString(linea);
        if (texto == QStringLiteral("fin")) break;
        try {
            if (!texto.startsWith(QStringLiteral("reservar ")))
                throw EErrorDeDatos(QStringLiteral("orden desconocida"));
            const QString hora = texto.section(QLatin1Char(' '), 1, 1);
            const QString nombre = texto.section(QLatin1Char(' '), 2);
            if (!t->FindKey({dia, QTime::fromString(hora, QStringLiteral("hh:mm"))}))
                throw EErrorDeDatos(QStringLiteral("no hay turno a las ") + hora);
            t->Edit();
            t->FieldByName(QStringLiteral("Paciente1"))->SetAsString(nombre);
            t->Post();
            std::printf("LISTO %lld\n", QDateTime::currentMSecsSinceEpoch());
        } catch (const EErrorDeDatos& e) {
            if (t->State() != TEstado::Navegacion) t->Cancel();
            std::printf("ERROR %s\n", e.what());
        }
        std::fflush(stdout);
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList a = app.arguments();
    const bool ordenes = a.value(1) == QStringLiteral("ordenes");
    if (ordenes) a.removeAt(1);
    if (a.size() < (ordenes ? 5 : 6)) return 2;
    Carpetas().Fijar(a[1], a[2], a[2] + QStringLiteral("/Temp/Zorv"));
    TAlias alias;
    if (ordenes && a[3].startsWith(QStringLiteral("postgres:"))) {
        alias.motor = TAlias::Motor::Postgres;
        alias.servicio = a[3].mid(9);
    } else {
        alias.archivo = a[3];
    }
    TModulo modulo(alias);
    TSeleccionarPaciente selector(modulo);
    TCargarTurno dialogo(modulo, &selector);
    TPanelTurnos panel(modulo, &dialogo);
    if (ordenes) return Ordenes(modulo, panel, QDate::fromString(a[4], Qt::ISODate));
    const qint64 inicio = a[5].toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < inicio)
        QThread::usleep(200);
    panel.FijarFecha(QDate::fromString(a[4], Qt::ISODate));
    std::printf("%d\n", panel.GrillaTurnos->Modelo()->rowCount());
    return 0;
}
