#pragma once
// Where the database alias points. Absent a per-machine setting, it is an
// SQLite file in the program folder's Datos.
#include <QString>

struct TAlias {
    enum class Motor { Sqlite, Postgres };
    Motor motor = Motor::Sqlite;
    QString archivo;     // SQLite: the database file
    QString servicio;    // PostgreSQL: a libpq service name
    QString baseDeDatos; // PostgreSQL: optional database name over the service's

    // Reads the per-machine alias file; absent, the SQLite default in the
    // program folder.
    static TAlias Leer();
    static QString ArchivoPorDefecto();
};
