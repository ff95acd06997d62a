/*
 * Settles the office folder for this start: Oficina::Resolver weighs the command line, the
 * program's folder and the stored choice, and when it yields no folder the user picks one in a
 * dialog. The folder is then prepared, the machine folder made and the choice stored when asked,
 * and only after all that works are the program's folders pointed at it.
 */
#include "AbrirOficina.h"

#include "Carpetas.h"
#include "ClavesDeConfiguracion.h"
#include "ErrorDeArchivo.h"
#include "Mensajes.h"
#include "Oficina.h"
#include "UElegirOficina.h"

#include <QCoreApplication>
#include <QDir>

bool AbrirOficina(const TLineaDeOrdenes& orden) {
    const QString ejecutable = QCoreApplication::applicationDirPath();
    TCarpetas& carpetas = Carpetas();
    Oficina::TEleccion eleccion =
        Oficina::Resolver(orden.carpeta, orden.elegir, ejecutable, carpetas.ZorvIni());
    if (eleccion.carpeta.isEmpty()) {
        QString sugerida = Ajustes::Oficina.LeerDe(carpetas.ZorvIni());
        if (sugerida.isEmpty()) sugerida = Oficina::CarpetaPorDefecto();
        TElegirOficina dialogo(QDir::toNativeSeparators(sugerida));
        if (dialogo.exec() != QDialog::Accepted) return false;
        // A folder picked in the dialog is always remembered, and is stored as an absolute path
        // with the system's separators turned back to forward slashes.
        eleccion = {QDir(QDir::fromNativeSeparators(dialogo.Carpeta())).absolutePath(), true};
    }
    try {
        // Only a folder that is not an office yet gets the template: an
        // office's own settings and lists are never touched.
        if (!Oficina::EsOficina(eleccion.carpeta))
            Oficina::Preparar(eleccion.carpeta, Oficina::Plantilla(ejecutable));
        QDir().mkpath(carpetas.CarpetaDeMaquina());
        if (eleccion.recordar) Oficina::Recordar(eleccion.carpeta, carpetas.ZorvIni());
    } catch (const EErrorDeArchivo& e) {
        Mensajes::Informar(QStringLiteral("No se pudo abrir el consultorio en %1.\n%2")
                               .arg(QDir::toNativeSeparators(eleccion.carpeta), e.Mensaje()));
        return false;
    }
    // Runs only after the try block succeeds, so a failed preparation leaves the program's folders
    // as they were.
    carpetas.Fijar(eleccion.carpeta, carpetas.CarpetaDeMaquina(), carpetas.CarpetaPrivada());
    return true;
}
