// Writes the program's icon as PNG files of the given sizes, from the same
// drawing the program uses for its windows, for the package's icon theme
// folders. Run by the build: dibujar_icono carpeta 16 32 48 64 128 256
#include "IconoDelPrograma.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>

int main(int argc, char** argv) {
    // No display at build time.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("uso: dibujar_icono carpeta lado...\n", stderr);
        return 2;
    }
    for (int i = 2; i < args.size(); ++i) {
        const int lado = args[i].toInt();
        const QString carpeta = QStringLiteral("%1/%2x%2/apps").arg(args[1]).arg(lado);
        QDir().mkpath(carpeta);
        if (!DibujoDelPrograma(lado).save(carpeta + QStringLiteral("/ar.sarvendos.Sarvendos.png")))
            return 1;
    }
    return 0;
}
