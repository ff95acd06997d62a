#include "Aplicacion.h"

#include "Error.h"
#include "Mensajes.h"
#include "Operador.h"
#include "Regional.h"

#include <QLibraryInfo>
#include <QTranslator>

TAplicacion::TAplicacion(int& argc, char** argv) : QApplication(argc, argv) {
    QLocale::setDefault(LocalEspanol());
    CargarTraduccionesDeQt();
    // What the data layer asks or tells the person shows as message boxes.
    FijarOperador(&Mensajes::OperadorConCajas());
}

bool TAplicacion::CargarTraduccionesDeQt() {
    // "qtbase" holds the standard buttons and dialogs; the translator looks
    // for the country's file first and falls back to plain Spanish.
    auto* traductor = new QTranslator(QCoreApplication::instance());
    if (!traductor->load(LocalEspanol(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traductor;
        return false;
    }
    return QCoreApplication::installTranslator(traductor);
}

bool TAplicacion::notify(QObject* receptor, QEvent* evento) {
    try {
        return QApplication::notify(receptor, evento);
    } catch (const EError& e) {
        Mensajes::Informar(e);
    } catch (const std::exception& e) {
        Mensajes::Informar(QString::fromUtf8(e.what()));
    }
    return false;
}
