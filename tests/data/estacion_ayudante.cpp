// A second station in its own process, for the tests that need one to hold
// a lock and die, or to draw control numbers at the same time as others.
//   estacion_ayudante bloquear <base> <tabla> <apellido> [<desfase ms> <plazo s>]
//       edits that patient, prints LISTO, waits; on SQLite, with its wall
//       clock set off by <desfase ms> and a lease of <plazo s>
//   estacion_ayudante numeros <base> <cantidad>   draws numbers of kind 1, one per line
//   estacion_ayudante ocupar <base> <ms>          holds a write transaction for <ms>,
//       printing LISTO once it has it
// <base> is an SQLite file, or "postgres:<libpq service>".
#include "Alias.h"
#include "Conexion.h"
#include "ConexionSqlite.h"
#include "ErrorDeDatos.h"
#include "NumeroDeControl.h"
#include "Tabla.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) return 2;
    TAlias alias;
    if (a[2].startsWith(QStringLiteral("postgres:"))) {
        alias.motor = TAlias::Motor::Postgres;
        alias.servicio = a[2].mid(9);
    } else {
        alias.archivo = a[2];
    }
    try {
        auto conexion = TConexion::Abrir(alias);
        if (a[1] == QStringLiteral("bloquear")) {
            if (auto* s = dynamic_cast<TConexionSqlite*>(conexion.get()); s && a.size() >= 7) {
                s->FijarDesfaseDeReloj(a[5].toLongLong());
                s->FijarPlazoBloqueo(a[6].toInt());
            }
            TTable t(conexion.get(), a[3]);
            t.SetIndexFieldNames(QStringLiteral("Apellido;Nombre"));
            t.Open();
            if (!t.FindKey({a.value(4)})) return 3;
            t.Edit();
            std::printf("LISTO\n");
            std::fflush(stdout);
            return app.exec();
        }
        if (a[1] == QStringLiteral("ocupar")) {
            conexion->EnTransaccion([&] {
                conexion->Ejecutar(QStringLiteral("UPDATE Control SET Control = Control"));
                std::printf("LISTO\n");
                std::fflush(stdout);
                QThread::msleep(a[3].toULong());
            });
            return 0;
        }
        if (a[1] == QStringLiteral("numeros")) {
            TTable control(conexion.get(), QStringLiteral("Control"));
            const int n = a[3].toInt();
            for (int i = 0; i < n; ++i)
                std::printf("%d\n", NumeroDeControl(control, 1));
            return 0;
        }
    } catch (const EErrorDeDatos& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 2;
}
