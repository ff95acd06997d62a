#include "EscrituraSegura.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

QString CausaErrno(int e) {
    switch (e) {
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("permiso denegado");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("no queda espacio en el disco");
    default:
        return QStringLiteral("error de escritura");
    }
}

// The rename is only durable once the folder's entry is on disk too.
void SincronizarCarpeta(const QString& carpeta) {
    const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Waits at most ms for an exclusive lock on fd. The wait blocks in the
// kernel, which wakes a waiter the moment the holder lets go: polling would
// let a station that writes often keep the lock from one that writes
// rarely. A thread does the blocking so that the wait can be bounded; when
// it gives up, the thread lets go of whatever it gets later.
bool EsperarCerrojo(int fd, int ms) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK) return false;
    struct TEstado {
        std::mutex m;
        std::condition_variable cv;
        bool hecho = false, tomado = false, abandonado = false;
    };
    auto estado = std::make_shared<TEstado>();
    // The copy shares the open file description, and with it the lock.
    const int copia = ::dup(fd);
    if (copia < 0) return false;
    std::thread([estado, copia] {
        int r;
        do
            r = ::flock(copia, LOCK_EX);
        while (r != 0 && errno == EINTR);
        std::lock_guard g(estado->m);
        if (estado->abandonado && r == 0) ::flock(copia, LOCK_UN);
        ::close(copia);
        estado->hecho = true;
        estado->tomado = r == 0;
        estado->cv.notify_all();
    }).detach();
    std::unique_lock g(estado->m);
    if (!estado->cv.wait_for(g, std::chrono::milliseconds(ms), [&] { return estado->hecho; })) {
        estado->abandonado = true;
        return false;
    }
    return estado->tomado;
}

// One writer of a file at a time, among all processes and machines that
// reach its folder. The lock file is removed by its holder before letting
// go, so whoever got the lock on a removed file tries again on the new one.
// A writer that dies loses its lock with its process.
class TTurnoDeEscritura {
public:
    TTurnoDeEscritura(const QString& ruta, EErrorDeArchivo::TTipo tipo)
        : cerrojo_(QFile::encodeName(ruta + QStringLiteral(".lock"))) {
        const QString carpeta = QFileInfo(ruta).absolutePath();
        if (!QDir().mkpath(carpeta))
            throw EErrorDeArchivo(tipo, ruta, QStringLiteral("no se pudo crear la carpeta"));
        QElapsedTimer reloj;
        reloj.start();
        for (;;) {
            const int fd = ::open(cerrojo_.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0) throw EErrorDeArchivo(tipo, ruta, CausaErrno(errno));
            const qint64 resto = EscrituraSegura::EsperaMs - reloj.elapsed();
            if (resto <= 0 || !EsperarCerrojo(fd, int(resto))) {
                ::close(fd);
                throw EErrorDeArchivo(tipo, ruta,
                                      QStringLiteral("otra estación lo está escribiendo"));
            }
            struct stat tenido, actual;
            if (::fstat(fd, &tenido) == 0 && ::stat(cerrojo_.constData(), &actual) == 0 &&
                tenido.st_ino == actual.st_ino && tenido.st_dev == actual.st_dev) {
                fd_ = fd;
                return;
            }
            ::close(fd);
        }
    }
    ~TTurnoDeEscritura() {
        ::unlink(cerrojo_.constData());
        ::close(fd_);
    }
    TTurnoDeEscritura(const TTurnoDeEscritura&) = delete;
    TTurnoDeEscritura& operator=(const TTurnoDeEscritura&) = delete;

private:
    QByteArray cerrojo_;
    int fd_ = -1;
};

// Under the lock no other write of this file is under way: any temporary
// file of it was left by a writer that was killed.
void QuitarTemporalesAbandonados(const QString& ruta) {
    const QFileInfo info(EscrituraSegura::PrefijoTemporal(ruta));
    QDir carpeta = info.absoluteDir();
    const QStringList restos =
        carpeta.entryList({info.fileName() + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QString& r : restos)
        carpeta.remove(r);
}

void EscribirConTurno(const QString& ruta, const QByteArray& contenido,
                      EErrorDeArchivo::TTipo tipo) {
    QuitarTemporalesAbandonados(ruta);
    const QString carpeta = QFileInfo(ruta).absolutePath();
    QFile temporal(EscrituraSegura::PrefijoTemporal(ruta) +
                   QString::number(QRandomGenerator::global()->generate64(), 36));
    if (!temporal.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw EErrorDeArchivo(tipo, ruta, Causa(temporal.error()));
    const auto Fallar = [&](const QString& causa) {
        temporal.close();
        temporal.remove();
        throw EErrorDeArchivo(tipo, ruta, causa);
    };
    if (temporal.write(contenido) != contenido.size() || !temporal.flush())
        Fallar(Causa(temporal.error()));
    if (::fsync(temporal.handle()) != 0) Fallar(CausaErrno(errno));
    // Keep the old file's permissions: an office may have made it readable
    // by everyone.
    const QFileInfo antes(ruta);
    if (antes.exists()) temporal.setPermissions(antes.permissions());
    temporal.close();
    if (std::rename(QFile::encodeName(temporal.fileName()).constData(),
                    QFile::encodeName(ruta).constData()) != 0) {
        const int e = errno;
        temporal.remove();
        throw EErrorDeArchivo(tipo, ruta,
                              e == ENOSPC ? CausaErrno(e)
                                          : QStringLiteral("no se pudo reemplazar el archivo "
                                                           "anterior"));
    }
    SincronizarCarpeta(carpeta);
}

} // namespace

QString EscrituraSegura::PrefijoTemporal(const QString& ruta) {
    return ruta + QStringLiteral(".nuevo-");
}

void EscribirArchivoEntero(const QString& ruta, const QByteArray& contenido,
                           EErrorDeArchivo::TTipo tipoDeError) {
    TTurnoDeEscritura turno(ruta, tipoDeError);
    EscribirConTurno(ruta, contenido, tipoDeError);
}

void ModificarArchivo(const QString& ruta,
                      const std::function<QByteArray(const std::optional<QByteArray>&)>& cambiar,
                      EErrorDeArchivo::TTipo tipoDeError) {
    TTurnoDeEscritura turno(ruta, tipoDeError);
    std::optional<QByteArray> actual;
    // Opened, not asked whether it exists: only "not found" means absent.
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            throw EErrorDeArchivo(tipoDeError, ruta, QStringLiteral("no se pudo leer"));
    } else {
        QFile archivo;
        if (!archivo.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            throw EErrorDeArchivo(tipoDeError, ruta, QStringLiteral("no se pudo leer"));
        }
        actual = archivo.readAll();
        if (archivo.error() != QFileDevice::NoError)
            throw EErrorDeArchivo(tipoDeError, ruta, QStringLiteral("no se pudo leer"));
    }
    EscribirConTurno(ruta, cambiar(actual), tipoDeError);
}
