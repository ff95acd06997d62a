/*
 * Translates engine error codes into short Spanish phrases for the operator and gathers the
 * engine's own words for the technical detail. `Sqlite` maps a result code and `Postgres` maps an
 * SQLSTATE, each to a phrase or to empty when the code is unknown. `Detalle` builds the text kept
 * behind the message.
 */
#include "CausaDelMotor.h"

#include <QSqlError>
#include <QStringList>
#include <sqlite3.h>

namespace CausaDelMotor {

QString Sqlite(int codigo) {
    // SQLite's extended codes keep the primary code in their low eight bits. For example, 517
    // (0x205) masks to 5, SQLITE_BUSY.
    switch (codigo & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("la base de datos está ocupada por otra estación. Espere un "
                              "momento y repita la operación");
    case SQLITE_CANTOPEN:
        return QStringLiteral("no se pudo abrir el archivo. Compruebe que el archivo y su "
                              "carpeta existan y que el disco esté disponible");
    case SQLITE_FULL:
        return QStringLiteral("el disco está lleno. Libere espacio en el disco y repita la "
                              "operación");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("no tiene permiso para escribir en el archivo");
    case SQLITE_IOERR:
        return QStringLiteral("falló la lectura o la escritura del disco. Compruebe el disco y "
                              "repita la operación");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("el archivo de la base de datos está dañado. Llame a su "
                              "servicio técnico");
    case SQLITE_NOMEM:
        return QStringLiteral("no hay memoria suficiente en esta estación");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("ya hay un registro con esos mismos datos");
    case SQLITE_TOOBIG:
        return QStringLiteral("el dato es demasiado grande para la base de datos");
    default:
        // An unknown code gives empty text, and the caller then states only what failed.
        return {};
    }
}

QString Postgres(const QString& estado) {
    // The exact disk-full state is tested before its two-character class "53", so it gets its own
    // phrase rather than the general resources one.
    if (estado == QLatin1String("53100"))
        return QStringLiteral("el disco del servidor de la base de datos está lleno. Avise a "
                              "quien atiende el servidor");
    // An SQLSTATE's first two characters are its class, so a prefix test covers every code in that
    // class.
    if (estado.startsWith(QLatin1String("53")))
        return QStringLiteral("el servidor de la base de datos no tiene recursos suficientes "
                              "(memoria o conexiones). Repita la operación en unos minutos");
    if (estado.startsWith(QLatin1String("08")))
        return QStringLiteral("se perdió la conexión con el servidor de la base de datos");
    if (estado.startsWith(QLatin1String("57P")))
        return QStringLiteral("el servidor de la base de datos se está deteniendo o "
                              "reiniciando. Repita la operación en unos minutos");
    // These three codes all end in the same "busy, try again" phrase that SQLite's busy and locked
    // codes get.
    if (estado == QLatin1String("40001") || estado == QLatin1String("40P01") ||
        estado == QLatin1String("55P03"))
        return QStringLiteral("la base de datos está ocupada por otra estación. Espere un "
                              "momento y repita la operación");
    if (estado.startsWith(QLatin1String("28")))
        return QStringLiteral("el servidor rechazó el usuario o la contraseña de esta estación");
    if (estado == QLatin1String("42501"))
        return QStringLiteral("el usuario de esta estación no tiene permiso para esta operación "
                              "en la base de datos");
    if (estado == QLatin1String("3D000"))
        return QStringLiteral("la base de datos indicada no existe en el servidor");
    if (estado == QLatin1String("23505"))
        return QStringLiteral("ya hay un registro con esos mismos datos");
    if (estado.startsWith(QLatin1String("22")))
        return QStringLiteral("un dato no es válido para la base de datos");
    return {};
}

QString Detalle(const QSqlError& e) {
    // Parts are joined by newlines in this order: driver text, then database text, then the code.
    // Each part is skipped when empty, so an error with none of them gives an empty detail.
    QStringList partes;
    const QString base = e.databaseText().trimmed();
    const QString controlador = e.driverText().trimmed();
    if (!controlador.isEmpty()) partes << controlador;
    // The database text is left out when it only repeats the driver's words.
    if (!base.isEmpty() && base != controlador) partes << base;
    if (!e.nativeErrorCode().isEmpty()) partes << QStringLiteral("Código: ") + e.nativeErrorCode();
    return partes.join(QLatin1Char('\n'));
}

} // namespace CausaDelMotor
