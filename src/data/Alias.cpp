#include "Alias.h"

#include "Carpetas.h"
#include "ClavesDeConfiguracion.h"

// The alias lives in its own per-machine file, apart from Zorv.Ini, whose
// keys are the program's own:
//   [Sarvendo]
//   Motor=PostgreSQL        (or SQLite, the default)
//   Servicio=consultorio    (a libpq service: host, port, database, TLS)
//   Archivo=/ruta/Sarvendo.db   (SQLite only; default Datos/Sarvendo.db)
// No password is ever kept here: libpq takes it from its password file.
TAlias TAlias::Leer() {
    TAlias a;
    const QString motor = Ajustes::Motor.Leer().trimmed();
    if (motor.compare(QStringLiteral("PostgreSQL"), Qt::CaseInsensitive) == 0) {
        a.motor = Motor::Postgres;
        a.servicio = Ajustes::Servicio.Leer().trimmed();
        a.baseDeDatos = Ajustes::Base.Leer().trimmed();
        return a;
    }
    a.archivo = Ajustes::Archivo.Leer().trimmed();
    if (a.archivo.isEmpty()) a.archivo = ArchivoPorDefecto();
    return a;
}

QString TAlias::ArchivoPorDefecto() {
    return Carpetas().CarpetaDelPrograma() + QStringLiteral("Datos/Sarvendo.db");
}
