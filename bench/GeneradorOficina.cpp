#include "GeneradorOficina.h"

#include "Alias.h"
#include "Conexion.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <cstdio>
#include <sqlite3.h>

namespace {
const char* const Apellidos[] = {
    "García",  "Fernández", "González", "Rodríguez", "López",   "Martínez", "Pérez",  "Gómez",
    "Sánchez", "Díaz",      "Álvarez",  "Romero",    "Núñez",   "Muñoz",    "Ibáñez", "Castro",
    "Ortiz",   "Ruiz",      "Peña",     "Suárez",    "Benítez", "Acosta",   "Medina", "Herrera",
    "Aguirre", "Giménez",   "Molina",   "Silva",     "Rojas",   "Sosa"};
const char* const Nombres[] = {"María", "José",   "Juan",   "Ana",      "Luis",  "Carlos",
                               "Laura", "Sofía",  "Martín", "Lucía",    "Diego", "Valentina",
                               "Pablo", "Camila", "Jorge",  "Florencia"};

void Ejecutar(sqlite3* db, const char* sql) {
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

void Texto(sqlite3_stmt* s, int i, const QString& t) {
    const QByteArray b = t.toUtf8();
    sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}
} // namespace

QString OficinaGrande(const QString& carpeta, const TTamanoOficina& t) {
    QDir().mkpath(carpeta);
    const QString archivo = carpeta + QStringLiteral("/oficina-%1.db").arg(t.pacientes);
    if (QFile::exists(archivo)) return archivo;
    const QString parcial = archivo + QStringLiteral(".haciendo");
    QFile::remove(parcial);
    {
        TAlias a;
        a.archivo = parcial;
        auto c = TConexion::Abrir(a); // the schema, with its indexes and collation
        sqlite3* db = *static_cast<sqlite3* const*>(c->Base().driver()->handle().data());
        QRandomGenerator r(42);
        Ejecutar(db, "PRAGMA synchronous=OFF");
        Ejecutar(db, "BEGIN");
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(
            db,
            "INSERT INTO Pacientes (Control, Apellido, Nombre, FechaDeNacimiento, FechaDeAlta, "
            "TipoDeDocumento, NroDeDocumento, ObraSocial, NroAfiliado, Direccion, Telefono) "
            "VALUES (?,?,?,?,?,'DNI',?,-1,'',0,0)",
            -1, &s, nullptr);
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
            Texto(s, 2, ap.left(25));
            Texto(s, 3, no.left(25));
            Texto(s, 4, QDate(1940, 1, 1).addDays(r.bounded(28000)).toString(Qt::ISODate));
            Texto(s, 5, QDate(2000, 1, 1).addDays(r.bounded(9000)).toString(Qt::ISODate));
            Texto(s, 6, QString::number(10000000 + r.bounded(40000000)));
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
        for (int d = 0; d < t.dias; ++d) {
            const QString fecha = inicio.addDays(d).toString(Qt::ISODate);
            for (int k = 0; k < 48; ++k) {
                const bool ocupado = k >= 18 && k < 40 && r.bounded(2) == 0;
                Texto(s, 1, fecha);
                Texto(s, 2,
                      QStringLiteral("%1:%2:00")
                          .arg(k / 2, 2, 10, QLatin1Char('0'))
                          .arg(k % 2 * 30, 2, 10, QLatin1Char('0')));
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
        for (int i = 0; i < t.movimientos; ++i) {
            sqlite3_bind_int(s, 1, t.pacientes + 1 + i);
            Texto(s, 2, QDate(2000, 1, 1).addDays(i / 50).toString(Qt::ISODate));
            Texto(s, 3, QStringLiteral("Paciente"));
            Texto(s, 4, QStringLiteral("Consulta"));
            sqlite3_bind_double(s, 5, (r.bounded(2) ? 1 : -1) * double(r.bounded(100000)) / 100.0);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_prepare_v2(db,
                           "INSERT INTO HistoriasClinicas (Control, Fecha, Texto) VALUES (?,?,?)",
                           -1, &s, nullptr);
        for (int i = 0; i < t.historias; ++i) {
            sqlite3_bind_int(s, 1, 1 + r.bounded(t.pacientes));
            Texto(s, 2,
                  QDateTime(QDate(2000, 1, 1).addDays(r.bounded(9000)), QTime(9 + r.bounded(10), 0))
                      .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            Texto(s, 3, QStringLiteral("Control de rutina. Sin novedades."));
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        const QByteArray cuenta = QStringLiteral("UPDATE Control SET Control = %1")
                                      .arg(t.pacientes + t.movimientos + 1)
                                      .toUtf8();
        Ejecutar(db, cuenta.constData());
        Ejecutar(db, "COMMIT");
        Ejecutar(db, "ANALYZE");
        Ejecutar(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    }
    QFile::rename(parcial, archivo);
    return archivo;
}

QString OficinaDeLaCorrida() {
    TTamanoOficina t;
    if (qEnvironmentVariableIsSet("SARVENDOS_BENCH_PACIENTES")) {
        const int p = qEnvironmentVariableIntValue("SARVENDOS_BENCH_PACIENTES");
        t = {p, p * 5 / 48, p * 5 / 2, p * 5};
    }
    std::fprintf(stderr, "Oficina grande: %d pacientes...\n", t.pacientes);
    return OficinaGrande(QDir::tempPath() + QStringLiteral("/sarvendos-bench"), t);
}
