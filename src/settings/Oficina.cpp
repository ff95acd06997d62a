/*
 * Chooses the office folder a start opens and sets up new ones. Resolver tries the command line,
 * the program's folder, then the folder stored in Zorv.Ini, each except the first checked by
 * EsOficina; an empty choice means the caller asks. Preparar creates the folder and adds the
 * template files it lacks, and Recordar stores the choice.
 */
#include "Oficina.h"

#include "ClavesDeConfiguracion.h"
#include "ErrorDeArchivo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Oficina {

bool EsOficina(const QString& carpeta) {
    return !carpeta.isEmpty() && QFileInfo(QDir(carpeta).filePath(QStringLiteral("Sistema.Ini"))).isFile();
}

TEleccion Resolver(const QString& argumento, bool elegirOtra, const QString& carpetaDelEjecutable,
                   const QString& zorvIni) {
    // A command-line folder is taken even when it holds no Sistema.Ini yet, and recordar stays
    // false so it is not stored.
    if (!argumento.isEmpty()) return {QDir(argumento).absolutePath(), false};
    // Asking for another office skips both the program's folder and the stored one.
    if (elegirOtra) return {};
    if (EsOficina(carpetaDelEjecutable)) return {QDir(carpetaDelEjecutable).absolutePath(), false};
    const QString guardada = Ajustes::Oficina.LeerDe(zorvIni);
    // A stored office that is gone (an unplugged drive, a folder moved away)
    // is asked for again rather than silently made anew and empty.
    if (EsOficina(guardada)) return {guardada, false};
    return {};
}

QString CarpetaPorDefecto() {
    QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when no documents location is reported.
    if (documentos.isEmpty()) documentos = QDir::homePath();
    return QDir(documentos).filePath(QStringLiteral("Sarvendos"));
}

QString Plantilla(const QString& carpetaDelEjecutable) {
    const QString instalada = QDir::cleanPath(carpetaDelEjecutable +
                                              QStringLiteral("/../../share/sarvendos/plantilla"));
    if (EsOficina(instalada)) return instalada;
#ifdef SARVENDOS_PLANTILLA_DEL_FUENTE
    const QString delFuente = QStringLiteral(SARVENDOS_PLANTILLA_DEL_FUENTE);
    if (EsOficina(delFuente)) return delFuente;
#endif
    return {};
}

void Preparar(const QString& carpeta, const QString& plantilla) {
    if (!QDir().mkpath(carpeta))
        throw EErrorDeArchivo(EErrorDeArchivo::TTipo::Creacion, carpeta,
                              QStringLiteral("no se pudo crear la carpeta"));
    if (plantilla.isEmpty()) return;
    const QDir origen(plantilla);
    QDirIterator it(plantilla, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString archivo = it.next();
        const QString destino = QDir(carpeta).filePath(origen.relativeFilePath(archivo));
        // Existing files are skipped, so running Preparar on a filled office only adds what is
        // missing and keeps the office's edits.
        if (QFileInfo::exists(destino)) continue;
        // Only files are iterated, so template subfolders are made as their files are copied and
        // empty ones are not reproduced.
        QDir().mkpath(QFileInfo(destino).absolutePath());
        if (!QFile::copy(archivo, destino))
            throw EErrorDeArchivo(EErrorDeArchivo::TTipo::Creacion, destino,
                                  QStringLiteral("no se pudo copiar de la plantilla"));
        // The template is read only where it is installed; the office's copy
        // is the office's to change.
        QFile::setPermissions(destino, QFile::permissions(destino) | QFile::WriteOwner);
    }
}

void Recordar(const QString& carpeta, const QString& zorvIni) {
    // The absolute path is stored so a relative folder still resolves when started from another
    // working directory.
    Ajustes::Oficina.EscribirEn(zorvIni, QDir(carpeta).absolutePath());
}

} // namespace Oficina
