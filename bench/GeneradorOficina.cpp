/*
 * Builds large SQLite offices for benchmarks, keeps them in cache folders, and supplies the
 * helpers the benchmarks share. OficinaGrande opens a fresh file through the store's connection so
 * the schema exists. It then drops the indexes and bulk-inserts, in one transaction through raw
 * sqlite3 statements, the patients (each given addresses and communications by TDetalles), the
 * appointment slots, the cash movements and the history entries. Afterwards it rebuilds the
 * indexes and renames the finished file into place. TCrudo owns one raw connection set up like the
 * store's, and TIslaCruda prepares on it the statements that place a patient in Apellido, Nombre,
 * Id order and read the page around it.
 */
#include "GeneradorOficina.h"

#include "Alias.h"
#include "Carpetas.h"
#include "Conexion.h"
#include "Esquema.h"
#include "OrdenEspanol.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace {
// Thirty surnames, drawn with r.bounded(30), so that bound must change with the list.
const char* const Apellidos[] = {
    "García",  "Fernández", "González", "Rodríguez", "López",   "Martínez", "Pérez",  "Gómez",
    "Sánchez", "Díaz",      "Álvarez",  "Romero",    "Núñez",   "Muñoz",    "Ibáñez", "Castro",
    "Ortiz",   "Ruiz",      "Peña",     "Suárez",    "Benítez", "Acosta",   "Medina", "Herrera",
    "Aguirre", "Giménez",   "Molina",   "Silva",     "Rojas",   "Sosa"};
// Sixteen names, drawn with r.bounded(16).
const char* const Nombres[] = {"María", "José",   "Juan",   "Ana",      "Luis",  "Carlos",
                               "Laura", "Sofía",  "Martín", "Lucía",    "Diego", "Valentina",
                               "Pablo", "Camila", "Jorge",  "Florencia"};

void Ejecutar(sqlite3* db, const char* sql) {
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b is destroyed when this
// function returns.
void Texto(sqlite3_stmt* s, int i, const QString& t) {
    const QByteArray b = t.toUtf8();
    sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// Reset keeps the bindings, so each caller rebinds every parameter that changes before the next
// Paso.
void Paso(sqlite3_stmt* s) {
    sqlite3_step(s);
    sqlite3_reset(s);
}

// Drops every index the schema made and gives back the statements that make
// them again.
QStringList SacarIndices(sqlite3* db) {
    // Names and statements are collected first and dropped only after the query is finalized, so
    // sqlite_master is not changed while it is being read; indexes with NULL sql are the ones
    // SQLite makes for constraints, which cannot be dropped.
    QStringList sql, nombres;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql "
                       "IS NOT NULL",
                       -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        nombres << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sql << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    }
    sqlite3_finalize(s);
    for (const QString& n : std::as_const(nombres))
        Ejecutar(db, QStringLiteral("DROP INDEX %1").arg(n).toUtf8().constData());
    return sql;
}

// A patient's addresses and communications, one to three of each, the first
// of each the patient's default.
struct TDetalles {
    // The fixed seed makes the addresses and communications the same on every build; Pais is a
    // literal in the statement, so it needs no binding.
    explicit TDetalles(sqlite3* db) : r(7) {
        sqlite3_prepare_v2(db,
                           "INSERT INTO Direcciones (ControlDirecciones, Control, Tipo, Calle, "
                           "Nro, Piso, Dpto, CP, Localidad, Provincia, Pais) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,'Argentina')",
                           -1, &direcciones, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO Comunicar (ControlComunicar, Control, Tipo, Detalle, "
                           "Otros) VALUES (?,?,?,?,?)",
                           -1, &comunicaciones, nullptr);
    }
    // There is no destructor, so the caller finalizes both statements here once the last patient
    // has been added and before the connection closes.
    void Terminar() {
        sqlite3_finalize(direcciones);
        sqlite3_finalize(comunicaciones);
    }
    // Ids come from counters that keep rising across patients, so each patient gets a contiguous
    // run; the firsts are returned as the patient's defaults. For example, a first patient with
    // two addresses gets 1 and 2 and returns 1, and the next patient starts at 3.
    std::pair<int, int> Agregar(int paciente) {
        static const char* const tipos[] = {"Particular", "Laboral", "Correspondencia"};
        static const char* const calles[] = {"San Martín", "Belgrano", "Rivadavia", "Mitre",
                                             "Sarmiento",  "Moreno",   "Alsina",    "Güemes"};
        static const char* const localidades[] = {"Córdoba",  "Rosario", "Mendoza",
                                                  "La Plata", "Salta",   "Neuquén"};
        static const char* const medios[] = {"Teléfono particular", "Celular", "E-mail"};
        static const char* const quienes[] = {"Propio", "Familiar", "Trabajo"};
        const int primeraDireccion = ultimaDireccion + 1;
        // n is 1 to 3, so tipos[k] stays inside its three entries and the first address is
        // "Particular".
        for (int k = 0, n = 1 + int(r.bounded(3)); k < n; ++k) {
            sqlite3_bind_int(direcciones, 1, ++ultimaDireccion);
            sqlite3_bind_int(direcciones, 2, paciente);
            Texto(direcciones, 3, QString::fromUtf8(tipos[k]));
            Texto(direcciones, 4, QString::fromUtf8(calles[r.bounded(8)]));
            Texto(direcciones, 5, QString::number(1 + r.bounded(4000)));
            // Piso and Dpto are each empty half the time, as an empty bound string.
            Texto(direcciones, 6, r.bounded(2) ? QString::number(1 + r.bounded(12)) : QString());
            Texto(direcciones, 7, r.bounded(2) ? QStringLiteral("A") : QString());
            // Postal codes run from 1000 to 8999.
            Texto(direcciones, 8, QString::number(1000 + r.bounded(8000)));
            // One draw feeds both Localidad and Provincia, so the two columns hold the same name.
            const int l = int(r.bounded(6));
            Texto(direcciones, 9, QString::fromUtf8(localidades[l]));
            Texto(direcciones, 10, QString::fromUtf8(localidades[l]));
            Paso(direcciones);
        }
        const int primeraComunicacion = ultimaComunicacion + 1;
        // medios[k] gives the first communication, the one returned as the default, the type
        // "Teléfono particular". Only the third, k == 2, is an e-mail built from the patient's
        // control number; the others are seven-digit numbers from 4000000 to 8999999.
        for (int k = 0, n = 1 + int(r.bounded(3)); k < n; ++k) {
            sqlite3_bind_int(comunicaciones, 1, ++ultimaComunicacion);
            sqlite3_bind_int(comunicaciones, 2, paciente);
            Texto(comunicaciones, 3, QString::fromUtf8(medios[k]));
            Texto(comunicaciones, 4,
                  k == 2 ? QStringLiteral("paciente%1@correo.com.ar").arg(paciente)
                         : QString::number(4000000 + r.bounded(5000000)));
            Texto(comunicaciones, 5, QString::fromUtf8(quienes[r.bounded(3)]));
            Paso(comunicaciones);
        }
        return {primeraDireccion, primeraComunicacion};
    }

    QRandomGenerator r; // apart from the patients' own, so they stay as they were
    sqlite3_stmt *direcciones = nullptr, *comunicaciones = nullptr;
    // Both start at 0, so the first ids are 1; their final values are written into Control at the
    // end so that the store's own numbering continues after them.
    int ultimaDireccion = 0, ultimaComunicacion = 0;
};
} // namespace

// An existing file for the same patient count and generator version is returned as it is; the
// other size fields are not part of the name.
QString OficinaGrande(const QString& carpeta, const TTamanoOficina& t) {
    QDir().mkpath(carpeta);
    const QString archivo =
        carpeta + QStringLiteral("/oficina-%1-v%2.db").arg(t.pacientes).arg(VersionDeOficina);
    if (QFile::exists(archivo)) return archivo;
    // The office is built under a ".haciendo" name and renamed only at the end, so an interrupted
    // build never leaves a file that the check above would accept; a leftover partial file is
    // removed first.
    const QString parcial = archivo + QStringLiteral(".haciendo");
    QFile::remove(parcial);
    {
        TAlias a;
        a.archivo = parcial;
        auto c = TConexion::Abrir(a); // the schema, with its indexes and collation
        // Takes the sqlite3* out of the Qt SQLite driver's handle, so the inserts below run on the
        // store's own connection, which has the schema and its collation, but through the C API.
        sqlite3* db = *static_cast<sqlite3* const*>(c->Base().driver()->handle().data());
        // A fixed seed and a fixed order of draws give the same office on every build.
        QRandomGenerator r(42);
        // No syncs during the build; the file is only put under its final name once it is
        // complete. A negative cache_size is in KiB, so 262144 KiB is 256 MiB of page cache.
        Ejecutar(db, "PRAGMA synchronous=OFF");
        Ejecutar(db, "PRAGMA cache_size=-262144");
        // Rows first, indexes after: building an index from sorted keys is
        // several times faster than keeping it through millions of inserts
        // in random order.
        const QStringList indices = SacarIndices(db);
        // One transaction for every insert up to the COMMIT below.
        Ejecutar(db, "BEGIN");
        sqlite3_stmt* s = nullptr;
        // Direccion and Telefono (parameters 7 and 8) take the first address and communication ids
        // that TDetalles gives for the patient.
        sqlite3_prepare_v2(
            db,
            "INSERT INTO Pacientes (Control, Apellido, Nombre, FechaDeNacimiento, FechaDeAlta, "
            "TipoDeDocumento, NroDeDocumento, ObraSocial, NroAfiliado, Direccion, Telefono) "
            "VALUES (?,?,?,?,?,'DNI',?,-1,'',?,?)",
            -1, &s, nullptr);
        TDetalles detalles(db);
        // Control numbers run from 1 to t.pacientes with no gaps; movements start after them.
        for (int i = 1; i <= t.pacientes; ++i) {
            // A surname plus a varying tail so that the register has many
            // distinct neighbours, as a real one does.
            const QString ap =
                QString::fromUtf8(Apellidos[r.bounded(30)]) +
                (r.bounded(3) == 0
                     ? QString()
                     : QStringLiteral(" ") + QString::fromUtf8(Apellidos[r.bounded(30)]));
            const QString no = QString::fromUtf8(Nombres[r.bounded(16)]) + QStringLiteral(" ") +
                               QString::fromUtf8(Nombres[r.bounded(16)]);
            sqlite3_bind_int(s, 1, i);
            // Both fields are cut to 25 characters.
            Texto(s, 2, ap.left(25));
            Texto(s, 3, no.left(25));
            // Birth dates run from 1940-01-01 plus up to 27999 days, about 76 years.
            Texto(s, 4, QDate(1940, 1, 1).addDays(r.bounded(28000)).toString(Qt::ISODate));
            // Registration dates run up to 8999 days, about 24 years, after 2000-01-01.
            Texto(s, 5, QDate(2000, 1, 1).addDays(r.bounded(9000)).toString(Qt::ISODate));
            Texto(s, 6, QString::number(10000000 + r.bounded(40000000)));
            // The random draws for this patient are made before the override, so the sequence for
            // all later patients is the same as without it; binding 2 and 3 again replaces the
            // drawn name.
            if (i == ControlDelHistorialLargo(t)) {
                Texto(s, 2, QString::fromUtf8(ApellidoDelHistorialLargo));
                Texto(s, 3, QString::fromUtf8(NombreDelHistorialLargo));
            }
            // TDetalles uses the same connection, so its rows go into the same transaction.
            const auto [direccion, telefono] = detalles.Agregar(i);
            sqlite3_bind_int(s, 7, direccion);
            sqlite3_bind_int(s, 8, telefono);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_prepare_v2(
            db,
            "INSERT INTO Turnos (Fecha, Hora, ControlPaciente1, Paciente1, TelefonoPaciente1, "
            "EstadoPaciente1, ControlPaciente2, Paciente2, TelefonoPaciente2, EstadoPaciente2) "
            "VALUES (?,?,?,?,'','',0,'','','')",
            -1, &s, nullptr);
        const QDate inicio(1990, 1, 1);
        // With the default size, 1000000 / 48 = 20833 days of 48 slots give 999984 slots, starting
        // at 1990-01-01.
        for (int d = 0; d < t.dias; ++d) {
            const QString fecha = inicio.addDays(d).toString(Qt::ISODate);
            // Half-hour slots: for k = 19, the hour is 19 / 2 = 9 and the minutes are 19 % 2 * 30
            // = 30, giving "09:30:00".
            for (int k = 0; k < 48; ++k) {
                // Only slots 18 to 39, 09:00 to 19:30, can be taken, each with a chance of one in
                // two; outside them the short-circuit skips the draw.
                const bool ocupado = k >= 18 && k < 40 && r.bounded(2) == 0;
                Texto(s, 1, fecha);
                Texto(s, 2,
                      QStringLiteral("%1:%2:00")
                          .arg(k / 2, 2, 10, QLatin1Char('0'))
                          .arg(k % 2 * 30, 2, 10, QLatin1Char('0')));
                // A taken slot gets a random patient from 1 to t.pacientes, and a free one gets 0.
                sqlite3_bind_int(s, 3, ocupado ? 1 + r.bounded(t.pacientes) : 0);
                Texto(s, 4, ocupado ? QStringLiteral("Paciente") : QString());
                sqlite3_step(s);
                sqlite3_reset(s);
            }
        }
        sqlite3_finalize(s);
        sqlite3_prepare_v2(db,
                           "INSERT INTO MovimientosDeCaja (Control, Fecha, Paciente, Detalle, "
                           "Importe) VALUES (?,?,?,?,?)",
                           -1, &s, nullptr);
        // Control numbers continue after the patients' (t.pacientes + 1 onward), and the dates
        // move on one day every 50 movements, so movement 120 falls two days after 2000-01-01.
        for (int i = 0; i < t.movimientos; ++i) {
            sqlite3_bind_int(s, 1, t.pacientes + 1 + i);
            Texto(s, 2, QDate(2000, 1, 1).addDays(i / 50).toString(Qt::ISODate));
            Texto(s, 3, QStringLiteral("Paciente"));
            Texto(s, 4, QStringLiteral("Consulta"));
            // The amount has a random sign and a magnitude in cents, from 0 to 999.99.
            sqlite3_bind_double(s, 5, (r.bounded(2) ? 1 : -1) * double(r.bounded(100000)) / 100.0);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_prepare_v2(db,
                           "INSERT INTO HistoriasClinicas (Control, Fecha, Texto) VALUES (?,?,?)",
                           -1, &s, nullptr);
        for (int i = 0; i < t.historias; ++i) {
            // The entries go to random patients, on whole hours from 9:00 to 18:00.
            sqlite3_bind_int(s, 1, 1 + r.bounded(t.pacientes));
            Texto(s, 2,
                  QDateTime(QDate(2000, 1, 1).addDays(r.bounded(9000)), QTime(9 + r.bounded(10), 0))
                      .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            Texto(s, 3, QStringLiteral("Control de rutina. Sin novedades."));
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        // The patient whose history is long: entries spread over the years,
        // a few a day, as a patient in treatment for decades would have.
        for (int i = 0; i < t.historiaLarga; ++i) {
            // Three entries a day, at 9:15, 12:15 and 15:15: entry i = 7 falls on day 7 / 3 = 2,
            // at 9 + 1 * 3 = 12:15; 5000 entries span 1667 days.
            sqlite3_bind_int(s, 1, ControlDelHistorialLargo(t));
            Texto(s, 2,
                  QDateTime(QDate(1995, 1, 1).addDays(i / 3), QTime(9 + i % 3 * 3, 15))
                      .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            Texto(s, 3, QStringLiteral("Tratamiento de conducto, sesión %1.").arg(i + 1));
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        detalles.Terminar();
        // Control gets the next free control number, t.pacientes + t.movimientos + 1 (700001 by
        // default), and the last address and communication ids.
        const QByteArray cuenta = QStringLiteral("UPDATE Control SET Control = %1, "
                                                 "ControlDirecciones = %2, ControlComunicar = %3")
                                      .arg(t.pacientes + t.movimientos + 1)
                                      .arg(detalles.ultimaDireccion)
                                      .arg(detalles.ultimaComunicacion)
                                      .toUtf8();
        Ejecutar(db, cuenta.constData());
        // The indexes are rebuilt after COMMIT, each CREATE INDEX in its own autocommit, over the
        // complete data.
        Ejecutar(db, "COMMIT");
        for (const QString& sql : indices)
            Ejecutar(db, sql.toUtf8().constData());
        // ANALYZE gathers the planner's statistics over the complete data, so the benchmarks run
        // with realistic plans.
        Ejecutar(db, "ANALYZE");
        // TRUNCATE folds the write-ahead log into the main file, so the rename below carries all
        // the data.
        Ejecutar(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    }
    // The block above has closed the connection first, so the renamed file is complete.
    QFile::rename(parcial, archivo);
    return archivo;
}

TTamanoOficina TamanoDeLaCorrida() {
    TTamanoOficina t;
    if (qEnvironmentVariableIsSet("SARVENDOS_BENCH_PACIENTES")) {
        const int p = qEnvironmentVariableIntValue("SARVENDOS_BENCH_PACIENTES");
        // Everything scales with p, as the defaults do with 200000: slots 5p, movements 2.5p,
        // entries 5p, and the long history p / 40, capped at 5000. For example, p = 8000 gives 833
        // days, 20000 movements, 40000 entries and 200 long-history entries.
        t = {p, p * 5 / 48, p * 5 / 2, p * 5, std::min(5000, p / 40)};
    }
    return t;
}

QString OficinaDeLaCorrida() {
    const TTamanoOficina t = TamanoDeLaCorrida();
    // Printed before a build that can take long when the file is not yet cached.
    std::fprintf(stderr, "Oficina grande: %d pacientes...\n", t.pacientes);
    return OficinaGrande(QDir::tempPath() + QStringLiteral("/sarvendos-bench"), t);
}

int PacientesDeLaCorrida() {
    const int n = qEnvironmentVariableIntValue("SARVENDOS_BENCH_PACIENTES");
    // An unset, zero or non-numeric value gives 200000.
    return n > 0 ? n : 200000;
}

QString ArchivoEnCache(const QString& nombre, int pacientes) {
    const QString dir = QDir::tempPath() + QStringLiteral("/sarvendos-bench-") + nombre;
    // The folder is created here, so the caller can write to the returned path directly.
    QDir().mkpath(dir);
    return dir + QStringLiteral("/%1-%2-v%3.db").arg(nombre).arg(pacientes).arg(Esquema::Version);
}

QString OficinaNueva(const QString& base) {
    const QString nueva = base + QStringLiteral(".nueva");
    QFile::remove(nueva);
    TAlias a;
    a.archivo = nueva;
    // Opening makes the schema; the returned connection is a temporary, closed at the end of this
    // statement.
    TConexion::Abrir(a);
    return nueva;
}

void GuardarEnCache(const QString& nueva, const QString& base) {
    {
        // The connection closes at the end of this block, before its side files are removed and
        // the file is renamed.
        TCrudo c(nueva);
        c.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    QFile::remove(nueva + QStringLiteral("-wal"));
    QFile::remove(nueva + QStringLiteral("-shm"));
    QFile::rename(nueva, base);
}

QString ProgramaConOficina(const QString& carpeta, const QString& base) {
    const QString programa = carpeta + QStringLiteral("/programa/");
    QDir().mkpath(programa + QStringLiteral("Datos"));
    const QString defaults = QStringLiteral(SARVENDOS_DEFAULTS);
    QFile::copy(defaults + QStringLiteral("/Sistema.Ini"),
                programa + QStringLiteral("Sistema.Ini"));
    // QFile::copy does not overwrite an existing file, so a carpeta used before keeps the copies
    // already in it, including the database copied below.
    for (const QString& n : QDir(defaults + QStringLiteral("/Datos")).entryList(QDir::Files))
        QFile::copy(defaults + QStringLiteral("/Datos/") + n,
                    programa + QStringLiteral("Datos/") + n);
    Carpetas().Fijar(programa, carpeta + QStringLiteral("/maquina"),
                     carpeta + QStringLiteral("/maquina/Temp/Zorv"));
    const QString copia = programa + QStringLiteral("Datos/Sarvendo.db");
    QFile::copy(base, copia);
    return copia;
}

void PantallaDelBanco() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// 24 hours times 6 slots gives 144 free rows. ValorParaSql converts the date and times into the
// form the connection's engine stores.
void InsertarDiaDeTurnos(TConexion& c, const QDate& d) {
    c.EnTransaccion([&] {
        QList<QVariantList> filas;
        const QVariant dia = c.ValorParaSql(d, TTipoCampo::Fecha), cero = 0,
                       vacio = QStringLiteral("");
        for (int h = 0; h < 24; ++h)
            for (int m = 0; m < 60; m += 10)
                filas.append({dia, c.ValorParaSql(QTime(h, m), TTipoCampo::Hora), cero, vacio,
                              vacio, vacio, cero, vacio, vacio, vacio});
        c.InsertarFilas(QStringLiteral("Turnos"),
                        {QStringLiteral("Fecha"), QStringLiteral("Hora"),
                         QStringLiteral("ControlPaciente1"), QStringLiteral("Paciente1"),
                         QStringLiteral("TelefonoPaciente1"), QStringLiteral("EstadoPaciente1"),
                         QStringLiteral("ControlPaciente2"), QStringLiteral("Paciente2"),
                         QStringLiteral("TelefonoPaciente2"), QStringLiteral("EstadoPaciente2")},
                        filas);
    });
}

// A line such as "VmRSS:   204800 kB" yields 204800 after the label, and 204800 / 1024 gives 200
// MB. If the file cannot be read or has no such line, the result is 0.
double RssMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

TCrudo::TCrudo(const QString& base) {
    sqlite3_open(base.toUtf8().constData(), &db);
    OrdenEspanol::Registrar(db);
    Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA busy_timeout=5000");
}

TCrudo::~TCrudo() {
    sqlite3_close(db);
}

sqlite3_stmt* TCrudo::Preparar(const char* sql) {
    sqlite3_stmt* s = nullptr;
    // On failure sqlite3_prepare_v2 leaves s null, and that null is what the caller gets.
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
    return s;
}

void TCrudo::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error);
        // The message from sqlite3_exec must be released with sqlite3_free.
        sqlite3_free(error);
    }
}

TIslaCruda::TIslaCruda(TCrudo& r) {
    valores_ = r.Preparar("SELECT Apellido, Nombre, Id FROM Pacientes WHERE Id = ?");
    // From narrowest to broadest: same surname and name with the Id beyond; same surname with the
    // name beyond; then the surname beyond. Taken in turn, they walk strictly past the record in
    // Apellido, Nombre, Id order without overlapping.
    const char* const donde[3] = {
        "Apellido COLLATE ES = ?1 AND Nombre COLLATE ES = ?2 AND Id %s ?3",
        "Apellido COLLATE ES = ?1 AND Nombre COLLATE ES %s ?2", "Apellido COLLATE ES %s ?1"};
    for (int lado = 0; lado < 2; ++lado)
        for (int k = 0; k < 3; ++k) {
            char condicion[128], sql[512];
            // Side 0 uses "<" with a descending order, walking backward from the record; side 1
            // uses ">" in ascending order.
            std::snprintf(condicion, sizeof condicion, donde[k], lado ? ">" : "<");
            std::snprintf(sql, sizeof sql,
                          "SELECT Id FROM Pacientes WHERE %s ORDER BY Apellido COLLATE ES%s, "
                          "Nombre COLLATE ES%s, Id%s LIMIT ?4",
                          condicion, lado ? "" : " DESC", lado ? "" : " DESC", lado ? "" : " DESC");
            partes_[lado][k] = r.Preparar(sql);
        }
    std::string marcas;
    // 64 placeholders, one for each row of the page.
    for (int i = 0; i < 64; ++i)
        marcas += i ? ",?" : "?";
    pagina_ = r.Preparar(("SELECT Id, * FROM Pacientes WHERE Id IN (" + marcas + ")").c_str());
}

// The statements must be finalized before their TCrudo closes, since sqlite3_close refuses a
// connection with open statements; this object must therefore be destroyed first.
TIslaCruda::~TIslaCruda() {
    sqlite3_finalize(valores_);
    for (auto& lado : partes_)
        for (sqlite3_stmt* s : lado)
            sqlite3_finalize(s);
    sqlite3_finalize(pagina_);
}

int TIslaCruda::Leer(long long id) {
    sqlite3_bind_int64(valores_, 1, id);
    // An unknown id gives 0 keys and reads no page.
    if (sqlite3_step(valores_) != SQLITE_ROW) {
        sqlite3_reset(valores_);
        return 0;
    }
    std::vector<sqlite3_int64> claves[2];
    for (int lado = 0; lado < 2; ++lado)
        for (int k = 0; k < 3 && claves[lado].size() < 64; ++k) {
            sqlite3_stmt* s = partes_[lado][k];
            // The values come straight from valores_'s current row, so valores_ is reset only
            // after both sides have been read.
            sqlite3_bind_value(s, 1, sqlite3_column_value(valores_, 0));
            sqlite3_bind_value(s, 2, sqlite3_column_value(valores_, 1));
            sqlite3_bind_int64(s, 3, id);
            sqlite3_bind_int(s, 4, int(64 - claves[lado].size()));
            while (sqlite3_step(s) == SQLITE_ROW)
                claves[lado].push_back(sqlite3_column_int64(s, 0));
            sqlite3_reset(s);
        }
    sqlite3_reset(valores_);
    // The page: 16 rows before the record, the record and those after.
    std::vector<sqlite3_int64> pagina;
    // The backward keys arrive in descending order and are taken reversed, up to 16 of them, so
    // the page ascends: 16 before, the record, then 47 after.
    for (size_t i = std::min<size_t>(16, claves[0].size()); i > 0; --i)
        pagina.push_back(claves[0][i - 1]);
    pagina.push_back(id);
    for (size_t i = 0; i < claves[1].size() && pagina.size() < 64; ++i)
        pagina.push_back(claves[1][i]);
    for (int i = 0; i < 64; ++i)
        sqlite3_bind_int64(pagina_, i + 1, i < int(pagina.size()) ? pagina[size_t(i)] : -1);
    int filas = 0;
    while (sqlite3_step(pagina_) == SQLITE_ROW)
        for (int c = 0, n = sqlite3_column_count(pagina_); c < n; ++c, ++filas)
            sqlite3_column_text(pagina_, c);
    sqlite3_reset(pagina_);
    // The result counts the keys read on both sides, up to 128, not the rows of the page.
    return int(claves[0].size() + claves[1].size());
}
