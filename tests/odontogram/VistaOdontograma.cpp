// Renders the chart and a sheet of teeth in every state to PNG files, for
// looking at them by eye (not a test). Usage: VistaOdontograma [folder]
// (default /tmp/odontograma); run with QT_QPA_PLATFORM=offscreen.
#include "Dentadura.h"
#include "MarcoOdontograma.h"
#include "PiezaDental.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTextStream>

namespace {

// Magenta shows any pixel of a tooth that the tooth leaves unpainted.
QWidget* Lamina(QSize tamano) {
    auto* w = new QWidget;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(255, 0, 255));
    w->setPalette(p);
    w->setAutoFillBackground(true);
    w->resize(tamano);
    return w;
}

TPiezaDental* Pieza(QWidget* lamina, int columna, int fila, int ancho = 28) {
    auto* t = new TPiezaDental(lamina);
    t->setGeometry(4 + columna * 40, 4 + fila * 40, ancho, ancho);
    return t;
}

void Guardar(const QImage& imagen, const QString& ruta, int escala) {
    imagen
        .scaled(imagen.width() * escala, imagen.height() * escala, Qt::IgnoreAspectRatio,
                Qt::FastTransformation)
        .save(ruta);
    QTextStream(stdout) << ruta << "\n";
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString carpeta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "/tmp/odontograma";
    QDir().mkpath(carpeta);

    TMarcoOdontograma marco;
    marco.show();
    Guardar(marco.grab().toImage(), carpeta + "/marco.png", 1);
    Guardar(marco.Dentadura()->grab().toImage(), carpeta + "/dentadura_x2.png", 2);

    TDentadura angosta;
    angosta.resize(447, 259);
    angosta.show();
    Guardar(angosta.grab().toImage(), carpeta + "/dentadura_447.png", 2);

    // Row 0: face states. Row 1: whole-tooth marks. Row 2: squaring of
    // widths 28, 29, 30, 31, 33 (top face restored to see the geometry).
    QWidget* lamina = Lamina(QSize(4 + 7 * 40, 4 + 3 * 40));
    Pieza(lamina, 0, 0);
    auto* t = Pieza(lamina, 1, 0);
    t->SetLado2(ltArregladaTrabajo);
    t->SetLado5(ltSellador);
    const TLadoTipos estados[] = {ltArreglada, ltTrabajo, ltArregladaTrabajo, ltSellador};
    for (int i = 0; i < 4; ++i) {
        t = Pieza(lamina, 2 + i, 0);
        t->SetLado1(estados[i]);
        t->SetLado2(estados[i]);
        t->SetLado3(estados[i]);
        t->SetLado4(estados[i]);
        t->SetLado5(estados[i]);
    }
    t = Pieza(lamina, 6, 0);
    t->SetLado1(ltArreglada);
    t->SetLado2(ltTrabajo);
    t->SetLado3(ltArregladaTrabajo);
    t->SetLado4(ltSellador);
    t->SetLado5(ltArreglada);
    const TEstadoTipos marcas[] = {etEsta, etNoEsta, etCorona, etCoronaNueva, etExtraer};
    for (int i = 0; i < 5; ++i)
        Pieza(lamina, i, 1)->SetEstado(marcas[i]);
    const int anchos[] = {28, 29, 30, 31, 33};
    for (int i = 0; i < 5; ++i)
        Pieza(lamina, i, 2, anchos[i])->SetLado1(ltArreglada);
    lamina->show();
    Guardar(lamina->grab().toImage(), carpeta + "/piezas_x4.png", 4);
    delete lamina;
    return 0;
}
