/*
 * Decides whether a path lies on a network file system by asking statfs for the type of its
 * nearest existing folder, so a database not made yet is judged by where it would go. Known
 * network types answer true at once, while FUSE mounts are judged by the type name QStorageInfo
 * reports.
 */
#include "EnCarpetaDeRed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <sys/vfs.h>

namespace {
// Magic numbers of statfs(2)'s f_type.
constexpr unsigned long Nfs = 0x6969;
constexpr unsigned long Smb = 0x517B;
constexpr unsigned long Cifs = 0xFF534D42;
constexpr unsigned long Smb2 = 0xFE534D42;
constexpr unsigned long Coda = 0x73757245;
constexpr unsigned long Afs = 0x5346414F;
constexpr unsigned long Ceph = 0x00C36400;
constexpr unsigned long Fuse = 0x65735546;

// The nearest existing folder: a database not made yet is made there.
QString Existente(const QString& archivo) {
    QFileInfo i(archivo);
    if (i.exists()) return i.absoluteFilePath();
    QDir d = i.absoluteDir();
    while (!d.exists() && d.cdUp()) {
    }
    return d.absolutePath();
}
} // namespace

QString TipoDeSistemaDeArchivos(const QString& archivo) {
    return QString::fromLatin1(QStorageInfo(Existente(archivo)).fileSystemType());
}

bool EnCarpetaDeRed(const QString& archivo) {
    const QString ruta = Existente(archivo);
    struct statfs s {};
    // A path statfs cannot examine counts as local.
    if (::statfs(QFile::encodeName(ruta).constData(), &s) != 0) return false;
    switch (static_cast<unsigned long>(s.f_type)) {
    case Nfs:
    case Smb:
    case Cifs:
    case Smb2:
    case Coda:
    case Afs:
    case Ceph:
        return true;
    case Fuse: {
        // FUSE is local or remote by its driver: sshfs and other network ones.
        const QString tipo = TipoDeSistemaDeArchivos(ruta);
        // Matched as substrings of the reported type, so any type name containing one of these
        // counts as remote.
        return tipo.contains(QStringLiteral("sshfs")) || tipo.contains(QStringLiteral("smb")) ||
               tipo.contains(QStringLiteral("nfs")) || tipo.contains(QStringLiteral("davfs")) ||
               tipo.contains(QStringLiteral("gvfs"));
    }
    // Every other type, including the local ones, answers false.
    default:
        return false;
    }
}
