// Not a test: times decoding a 6,000 by 4,000 JPEG for the viewer and for
// the browser's preview, and the process's peak memory around each.
// Usage: medir_imagenes --hacer <file.jpg> makes the picture; then
// medir_imagenes <file.jpg> measures, in a process that never held it whole.
#include "Pantalla.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <sys/resource.h>

static long PicoKb() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) return 2;
    const QString ruta = args.last();
    if (args.size() > 2) {
        QImage grande(6000, 4000, QImage::Format_RGB32);
        QPainter p(&grande);
        QLinearGradient g(0, 0, 6000, 4000);
        g.setColorAt(0, Qt::black);
        g.setColorAt(1, Qt::white);
        p.fillRect(grande.rect(), g);
        p.end();
        return grande.save(ruta, "JPG", 90) ? 0 : 1;
    }
    std::printf("peak before: %ld kB\n", PicoKb());
    for (const auto& [nombre, caja] :
         {std::pair{"viewer", QSize(318, 410)}, std::pair{"preview", QSize(238, 239)}}) {
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            const QImage img = TPantalla::ImagenAjustada(ruta, caja);
            std::printf("%s: %lld ms, %dx%d, peak %ld kB\n", nombre, t.elapsed(), img.width(),
                        img.height(), PicoKb());
        }
    }
    return 0;
}
