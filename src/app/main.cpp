#include "AbrirOficina.h"
#include "Aplicacion.h"
#include "Arranque.h"
#include "CursorOcupado.h"
#include "IconoDelPrograma.h"
#include "LineaDeOrdenes.h"
#include "Modulo.h"
#include "Sarvendos.h"
#include "UPrimerInicio.h"
#include "VersionDelPrograma.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QSplashScreen>
#include <cstdio>
#include <memory>

namespace {
void Escribir(FILE* a, const QString& texto) {
    std::fputs(texto.toLocal8Bit().constData(), a);
}

// A small window while a start takes long (a large office, a network
// folder): shown only once half a second went by, so that a quick start
// shows nothing but the main window.
class TVentanaDeInicio {
public:
    void Avanzar() {
        if (!ventana_ && reloj_.elapsed() < 500) return;
        if (!ventana_) {
            QPixmap dibujo(300, 120);
            dibujo.fill(Qt::white);
            ventana_ = std::make_unique<QSplashScreen>(dibujo);
            ventana_->setObjectName(QStringLiteral("VentanaDeInicio"));
            ventana_->setPixmap(Dibujo());
            ventana_->show();
        }
        // Paints; input waits until the main window is there.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void Cerrar() { ventana_.reset(); }

private:
    static QPixmap Dibujo() {
        QPixmap p(320, 110);
        p.fill(Qt::white);
        QPainter g(&p);
        g.drawPixmap(16, 23, DibujoDelPrograma(64));
        QFont f = g.font();
        f.setBold(true);
        f.setPointSize(14);
        g.setFont(f);
        g.drawText(QRect(96, 24, 220, 30), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Sarvendos"));
        f.setBold(false);
        f.setPointSize(10);
        g.setFont(f);
        g.drawText(QRect(96, 56, 220, 30), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Abriendo el consultorio..."));
        g.setPen(QColor(160, 160, 160));
        g.drawRect(p.rect().adjusted(0, 0, -1, -1));
        return p;
    }

    QElapsedTimer reloj_ = [] {
        QElapsedTimer r;
        r.start();
        return r;
    }();
    std::unique_ptr<QSplashScreen> ventana_;
};
} // namespace

int main(int argc, char** argv) {
    // Version and help print and end before anything needs a display.
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    const TLineaDeOrdenes previa = InterpretarLineaDeOrdenes(argumentos);
    if (previa.accion == TLineaDeOrdenes::TAccion::Version) {
        Escribir(stdout, TextoDeVersion());
        return 0;
    }
    if (previa.accion == TLineaDeOrdenes::TAccion::Ayuda) {
        Escribir(stdout, TextoDeAyuda());
        return 0;
    }

    TAplicacion app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sarvendos"));
    QApplication::setApplicationVersion(VersionDelPrograma());
    QApplication::setWindowIcon(IconoDelPrograma());
    // Ties the windows to the menu entry the package installs.
    QGuiApplication::setDesktopFileName(QStringLiteral("sarvendos"));
    // Qt took its own options (-platform ...); the rest are ours.
    const TLineaDeOrdenes orden = InterpretarLineaDeOrdenes(app.arguments().mid(1));
    if (orden.accion == TLineaDeOrdenes::TAccion::Error) {
        Escribir(stderr, QStringLiteral("sarvendos: %1\nPruebe «sarvendos --help».\n").arg(orden.error));
        return 2;
    }

    TVentanaDeInicio inicio;
    if (!AbrirOficina(orden)) return 0;
    auto ocupado = std::make_unique<TCursorOcupado>();
    TArranque programa([&inicio] { inicio.Avanzar(); });
    ocupado.reset();
    inicio.Cerrar();
    // The server was out of reach at start and the operator chose "Salir".
    if (programa.Modulo()->SalirAlEmpezar()) return 1;
    // Nobody signed in.
    if (programa.SinIngreso()) return 0;
    // An office without its professional asks for the name, the licence and
    // the backup folder before the window's caption is set.
    programa.PrimerInicio()->PreguntarSiHaceFalta();
    // Closing the main window ends the loop; it is made without a parent,
    // and the last window closed quits.
    programa.FormaPrincipal()->show();
    return app.exec();
}
