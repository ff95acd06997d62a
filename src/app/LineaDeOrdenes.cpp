/*
 * Turns the program's arguments into one action, at most one office folder and the choose flag,
 * and supplies the texts printed for version and help.
 */
#include "LineaDeOrdenes.h"

#include "VersionDelPrograma.h"

TLineaDeOrdenes InterpretarLineaDeOrdenes(const QStringList& argumentos) {
    TLineaDeOrdenes r;
    // Version and help win wherever they stand, as with any GNU program.
    for (const QString& a : argumentos) {
        if (a == QLatin1String("--version") || a == QLatin1String("-v")) {
            r.accion = TLineaDeOrdenes::TAccion::Version;
            return r;
        }
        if (a == QLatin1String("--help") || a == QLatin1String("-h") ||
            a == QLatin1String("--ayuda")) {
            r.accion = TLineaDeOrdenes::TAccion::Ayuda;
            return r;
        }
    }
    bool soloCarpetas = false;
    for (const QString& a : argumentos) {
        // After "--" every argument is taken as a folder, even one starting with '-', so a folder
        // named "-x" can be given as "-- -x"; a second "--" is then a folder too.
        if (!soloCarpetas && a == QLatin1String("--")) {
            soloCarpetas = true;
        } else if (!soloCarpetas && a == QLatin1String("--elegir-consultorio")) {
            // Only sets the flag; parsing goes on, so a folder may still follow or precede it.
            r.elegir = true;
        } else if (!soloCarpetas && a.startsWith(QLatin1Char('-'))) {
            r.accion = TLineaDeOrdenes::TAccion::Error;
            r.error = QStringLiteral("Opción desconocida: %1").arg(a);
            return r;
        } else if (r.carpeta.isEmpty()) {
            r.carpeta = a;
        } else {
            r.accion = TLineaDeOrdenes::TAccion::Error;
            r.error = QStringLiteral("Se indicó más de una carpeta de consultorio: %1").arg(a);
            return r;
        }
    }
    return r;
}

QString TextoDeVersion() {
    // Ends in a newline so the caller can print it as it is.
    return QStringLiteral("Sarvendos ") + VersionCompleta() + QLatin1Char('\n');
}

QString TextoDeAyuda() {
    return QStringLiteral(
        "Uso: sarvendos [OPCIÓN] [CARPETA]\n"
        "Administración de un consultorio odontológico.\n"
        "\n"
        "  CARPETA                 abre el consultorio de esa carpeta (la crea con\n"
        "                          los valores iniciales si no existe) sin cambiar\n"
        "                          el consultorio que esta máquina abre siempre\n"
        "  --elegir-consultorio    pregunta qué carpeta de consultorio abrir y la\n"
        "                          recuerda para los próximos inicios\n"
        "  -h, --help              muestra esta ayuda y termina\n"
        "  -v, --version           muestra la versión y termina\n"
        "\n"
        "Sin CARPETA se abre el consultorio elegido en el primer inicio; un\n"
        "programa instalado con ./run abre la carpeta donde está instalado.\n"
        "Dentro del programa, F1 muestra la guía de uso.\n");
}
