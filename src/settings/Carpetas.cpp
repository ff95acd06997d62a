/*
 * Resolves the process's folders once and builds each settings and data path from them. The
 * constructor derives the defaults from the executable's folder and the user's configuration
 * folder and passes them through Fijar, the same call a test makes, so both get the same separator
 * rules.
 */
#include "Carpetas.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

// Ensures one trailing '/': "/opt/z" becomes "/opt/z/", so SistemaIni and the other program-folder
// paths can append a bare name.
QString ConSeparador(QString carpeta) {
    carpeta = QDir::fromNativeSeparators(carpeta);
    if (!carpeta.endsWith(QLatin1Char('/'))) carpeta += QLatin1Char('/');
    return carpeta;
}

// Drops each trailing '/': "/home/u/Sarvendos//" becomes "/home/u/Sarvendos", so ZorvIni and
// AliasIni add their own '/'.
QString SinSeparador(QString carpeta) {
    carpeta = QDir::fromNativeSeparators(carpeta);
    // The root folder keeps its only separator.
    while (carpeta.size() > 1 && carpeta.endsWith(QLatin1Char('/')))
        carpeta.chop(1);
    return carpeta;
}

} // namespace

TCarpetas::TCarpetas() {
    const QString maquina =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/Sarvendos");
    Fijar(QCoreApplication::applicationDirPath(), maquina, maquina + QStringLiteral("/Temp/Zorv"));
}

TCarpetas& TCarpetas::Instancia() {
    static TCarpetas carpetas;
    return carpetas;
}

void TCarpetas::Fijar(const QString& carpetaDelPrograma, const QString& carpetaDeMaquina,
                      const QString& carpetaPrivada) {
    programa_ = ConSeparador(carpetaDelPrograma);
    maquina_ = SinSeparador(carpetaDeMaquina);
    privada_ = SinSeparador(carpetaPrivada);
}

QString TCarpetas::SistemaIni() const {
    return programa_ + QStringLiteral("Sistema.Ini");
}

QString TCarpetas::ZorvIni() const {
    return maquina_ + QStringLiteral("/Zorv.Ini");
}

QString TCarpetas::AliasIni() const {
    return maquina_ + QStringLiteral("/Alias.Ini");
}

QString TCarpetas::ListaDeSeleccion(const QString& nombre) const {
    return programa_ + QStringLiteral("Datos/") + nombre;
}

QString TCarpetas::CarpetaDeImagenes() const {
    return programa_ + QStringLiteral("Imagenes");
}

QString TCarpetas::CarpetaDeVideos() const {
    return programa_ + QStringLiteral("Videos");
}
