// A second station in its own process, for the tests that need one to hold
// a lock and die, or to draw control numbers at the same time as others.
//   estacion_ayudante bloquear <base> <tabla> <apellido> [<desfase ms> <plazo s>]
//       edits that patient, prints LISTO, waits; on SQLite, with its wall
//       clock set off by <desfase ms> and a lease of <plazo s>
//   estacion_ayudante numeros <base> <cantidad>   draws numbers of kind 1, one per line
//   estacion_ayudante ocupar <base> <ms>          holds a write transaction for <ms>,
//       printing LISTO once it has it
//   estacion_ayudante ordenes <base>              writes patients as told on its input,
//       one order a line, answering each with "LISTO <ms since the epoch, after
//       the commit>" or "ERROR <message>":
//         alta <surname>, apellido <surname> <new surname>, nombre <surname> <new name>,
//         borrar <surname>, rafaga <count> (that many new patients, one post each),
//         editar <surname> (takes the record and keeps it), grabar <new name> (posts it)
// <base> is an SQLite file, or "postgres:<libpq service>".
#include "Alias.h"
#include "Conexion.h"
#include "ConexionSqlite.h"
#include "ErrorDeDatos.h"
#include "NumeroDeControl.h"
#include "Tabla.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <string>

namespace {
// The orders of a second station that writes while the test watches.
int Ordenes(TConexion& conexion) {
    TTable t(&conexion, QStringLiteral("Pacientes"));
    t.SetIndexFieldNames(QStringLiteral("Apellido;Nombre"));
    t.Open();
    const auto ir = [&t](const QString& apellido) {
        if (!t.FindKey({apellido})) throw EErrorDeDatos(QStringLiteral("no está ") + apellido);
    };
    const auto campo = [&t](const char* n) { return t.FieldByName(QString::fromLatin1(n)); };
    std::string linea;
    while (std::getline(std::cin, linea)) {
        const QStringList o = QString::fromStdString(linea).split(QLatin1Char(' '));
        try {
            if (o[0] == QStringLiteral("fin")) return 0;
            if (o[0] == QStringLiteral("alta")) {
                t.AppendRecord({0, o.value(1), QString()});
            } else if (o[0] == QStringLiteral("apellido") || o[0] == QStringLiteral("nombre")) {
                ir(o.value(1));
                t.Edit();
                campo(o[0] == QStringLiteral("apellido") ? "Apellido" : "Nombre")
                    ->SetAsString(o.value(2));
                t.Post();
            } else if (o[0] == QStringLiteral("borrar")) {
                ir(o.value(1));
                t.Delete();
            } else if (o[0] == QStringLiteral("rafaga")) {
                for (int i = 0, n = o.value(1).toInt(); i < n; ++i)
                    t.AppendRecord(
                        {0, QStringLiteral("Rafaga%1").arg(i, 5, 10, QLatin1Char('0')), QString()});
            } else if (o[0] == QStringLiteral("editar")) {
                ir(o.value(1));
                t.Edit();
            } else if (o[0] == QStringLiteral("grabar")) {
                campo("Nombre")->SetAsString(o.value(1));
                t.Post();
            } else {
                throw EErrorDeDatos(QStringLiteral("orden desconocida"));
            }
            std::printf("LISTO %lld\n", QDateTime::currentMSecsSinceEpoch());
        } catch (const EErrorDeDatos& e) {
            if (t.State() != TEstado::Navegacion) t.Cancel();
            std::printf("ERROR %s\n", e.what());
        }
        std::fflush(stdout);
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < (a.value(1) == QStringLiteral("ordenes") ? 3 : 4)) return 2;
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
        if (a[1] == QStringLiteral("ordenes")) {
            std::printf("LISTO\n");
            std::fflush(stdout);
            return Ordenes(*conexion);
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
