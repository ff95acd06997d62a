#include "Alias.h"

#include "ArchivoIni.h"
#include "Carpetas.h"

// The alias lives in its own per-machine file, apart from Zorv.Ini, whose
// keys are the program's own:
//   [Sarvendo]
//   Motor=PostgreSQL        (or SQLite, the default)
//   Servicio=consultorio    (a libpq service: host, port, database, TLS)
//   Archivo=/ruta/Sarvendo.db   (SQLite only; default Datos/Sarvendo.db)
// No password is ever kept here: libpq takes it from its password file.
TAlias TAlias::Leer() {
    TAlias a;
    const TArchivoIni ini(Carpetas().CarpetaDeMaquina() + QStringLiteral("/Alias.Ini"));
    const QString seccion = QStringLiteral("Sarvendo");
    const QString motor =
        ini.LeerTexto(seccion, QStringLiteral("Motor"), QStringLiteral("SQLite")).trimmed();
    if (motor.compare(QStringLiteral("PostgreSQL"), Qt::CaseInsensitive) == 0) {
        a.motor = Motor::Postgres;
        a.servicio = ini.LeerTexto(seccion, QStringLiteral("Servicio"), QStringLiteral("sarvendos"))
                         .trimmed();
        a.baseDeDatos = ini.LeerTexto(seccion, QStringLiteral("Base"), QString()).trimmed();
        return a;
    }
    a.archivo = ini.LeerTexto(seccion, QStringLiteral("Archivo"), QString()).trimmed();
    if (a.archivo.isEmpty()) a.archivo = ArchivoPorDefecto();
    return a;
}

QString TAlias::ArchivoPorDefecto() {
    return Carpetas().CarpetaDelPrograma() + QStringLiteral("Datos/Sarvendo.db");
}
