// A station in its own process that shows one day at an agreed moment, for
// the test of several stations making the same new day at once.
//   estacion_turnos <program folder> <machine folder> <base> <yyyy-MM-dd> <start, ms since epoch>
// Prints the number of slots its list shows.
#include "Alias.h"
#include "Carpetas.h"
#include "GrillaDatos.h"
#include "Modulo.h"
#include "PanelTurnos.h"
#include "UCargarTurnos.h"
#include "USeleccionarPaciente.h"

#include <QApplication>
#include <QDateTime>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 6) return 2;
    Carpetas().Fijar(a[1], a[2], a[2] + QStringLiteral("/Temp/Zorv"));
    TAlias alias;
    alias.archivo = a[3];
    TModulo modulo(alias);
    TSeleccionarPaciente selector(modulo);
    TCargarTurno dialogo(modulo, &selector);
    TPanelTurnos panel(modulo, &dialogo);
    const qint64 inicio = a[5].toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < inicio)
        QThread::usleep(200);
    panel.FijarFecha(QDate::fromString(a[4], Qt::ISODate));
    std::printf("%d\n", panel.GrillaTurnos->Modelo()->rowCount());
    return 0;
}
