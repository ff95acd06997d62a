// A second station in its own process that posts one patient after another
// until it is killed, printing the number of each patient once its post has
// returned (so a number read from its output is a committed record):
//   estacion_escritora <base>
// Patients are "Escritora", name the number padded to six digits.
#include "Alias.h"
#include "Conexion.h"
#include "ErrorDeDatos.h"
#include "Tabla.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 2) return 2;
    TAlias alias;
    alias.archivo = a[1];
    try {
        auto conexion = TConexion::Abrir(alias);
        TTable t(conexion.get(), QStringLiteral("Pacientes"));
        t.SetIndexFieldNames(QStringLiteral("Apellido;Nombre"));
        t.Open();
        t.SetRange({QStringLiteral("Escritora")}, {QStringLiteral("Escritora")});
        for (int i = 1;; ++i) {
            t.Append();
            t.FieldByName(QStringLiteral("Apellido"))->SetAsString(QStringLiteral("Escritora"));
            t.FieldByName(QStringLiteral("Nombre"))
                ->SetAsString(QString::number(i).rightJustified(6, QLatin1Char('0')));
            t.Post();
            std::printf("%d\n", i);
            std::fflush(stdout);
        }
    } catch (const EErrorDeDatos& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
