// A station writing one settings file from its own process, for the tests
// of several stations writing the same file.
//   ini_ayudante escribir <ruta> <seccion> <clave> <veces>
//     writes clave=1, clave=2, ... clave=<veces>, then prints LISTO; with
//     <veces> 0 it goes on until killed.
#include "ArchivoIni.h"
#include "ErrorDeArchivo.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 6 || a[1] != QStringLiteral("escribir")) return 2;
    const TArchivoIni ini(a[2]);
    const int veces = a[5].toInt();
    try {
        for (int i = 1; veces == 0 || i <= veces; ++i)
            ini.EscribirEntero(a[3], a[4], i);
    } catch (const EErrorDeArchivo& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("LISTO\n");
    return 0;
}
