/*
 * Builds the Spanish message of a file error from its kind, the path and an optional cause, and
 * keeps the kind and path for callers that tell cases apart.
 */
#include "ErrorDeArchivo.h"

namespace {

QString ArmarMensaje(EErrorDeArchivo::TTipo tipo, const QString& ruta, const QString& causa) {
    QString verbo;
    switch (tipo) {
    case EErrorDeArchivo::TTipo::Apertura:
        verbo = QStringLiteral("abrir");
        break;
    case EErrorDeArchivo::TTipo::Creacion:
        verbo = QStringLiteral("crear");
        break;
    case EErrorDeArchivo::TTipo::Escritura:
        verbo = QStringLiteral("escribir");
        break;
    }
    QString texto = QStringLiteral("No se puede %1 el archivo \"%2\"").arg(verbo, ruta);
    // With an empty cause the message ends right after the quoted path, with a full stop.
    if (!causa.isEmpty()) texto += QStringLiteral(": ") + causa;
    return texto + QLatin1Char('.');
}

} // namespace

EErrorDeArchivo::EErrorDeArchivo(TTipo tipo, const QString& ruta, const QString& causa)
    : EError(ArmarMensaje(tipo, ruta, causa)), tipo_(tipo), ruta_(ruta) {}
