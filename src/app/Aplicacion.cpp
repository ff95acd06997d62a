#include "Aplicacion.h"

#include "Error.h"
#include "Mensajes.h"

TAplicacion::TAplicacion(int& argc, char** argv) : QApplication(argc, argv) {}

bool TAplicacion::notify(QObject* receptor, QEvent* evento) {
    try {
        return QApplication::notify(receptor, evento);
    } catch (const EError& e) {
        Mensajes::Informar(e.Mensaje());
    } catch (const std::exception& e) {
        Mensajes::Informar(QString::fromUtf8(e.what()));
    }
    return false;
}
