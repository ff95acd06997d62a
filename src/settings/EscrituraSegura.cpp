#include "EscrituraSegura.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

QString Causa(QFileDevice::FileError error) {
    switch (error) {
    case QFileDevice::PermissionsError:
        return QStringLiteral("permiso denegado");
    case QFileDevice::ResourceError:
        return QStringLiteral("no queda espacio en el disco");
    case QFileDevice::WriteError:
        return QStringLiteral("error de escritura");
    case QFileDevice::RenameError:
        return QStringLiteral("no se pudo reemplazar el archivo anterior");
    default:
        return QString();
    }
}

// The rename is only durable once the folder's entry is on disk too.
void SincronizarCarpeta([[maybe_unused]] const QString& carpeta) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

} // namespace

void EscribirArchivoEntero(const QString& ruta, const QByteArray& contenido,
                           EErrorDeArchivo::TTipo tipoDeError) {
    const QString carpeta = QFileInfo(ruta).absolutePath();
    if (!QDir().mkpath(carpeta))
        throw EErrorDeArchivo(tipoDeError, ruta, QStringLiteral("no se pudo crear la carpeta"));

    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        throw EErrorDeArchivo(tipoDeError, ruta, Causa(archivo.error()));
    if (archivo.write(contenido) != contenido.size() || !archivo.flush()) {
        const QString causa = Causa(archivo.error());
        archivo.cancelWriting();
        throw EErrorDeArchivo(tipoDeError, ruta, causa);
    }
#ifdef Q_OS_UNIX
    if (::fsync(archivo.handle()) != 0) {
        archivo.cancelWriting();
        throw EErrorDeArchivo(tipoDeError, ruta, QStringLiteral("error de escritura"));
    }
#endif
    if (!archivo.commit()) throw EErrorDeArchivo(tipoDeError, ruta, Causa(archivo.error()));
    SincronizarCarpeta(carpeta);
}
