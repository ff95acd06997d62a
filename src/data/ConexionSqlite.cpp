#include "ConexionSqlite.h"

#include "ErrorDeDatos.h"
#include "OrdenEspanol.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <sqlite3.h>
#include <unistd.h>

namespace {
// Lease expiries are kept in milliseconds: whole seconds would make a lease
// renewed a moment ago look lapsed at the next tick of the clock.
qint64 Ahora() {
    return QDateTime::currentMSecsSinceEpoch();
}
// How long a statement waits for another station's write before failing:
// long enough for any normal write, short enough that nothing freezes.
constexpr int EsperaMs = 5000;
} // namespace

TConexionSqlite::TConexionSqlite(const QString& archivo) : archivo_(archivo) {
    char nombre[256] = {};
    ::gethostname(nombre, sizeof nombre - 1);
    estacion_ = QString::fromLocal8Bit(nombre);
    const QFileInfo info(archivo);
    const QDir carpeta = info.absoluteDir();
    if (!carpeta.exists())
        throw EErrorDeDatos(QStringLiteral("No existe la carpeta de la base de datos: ") +
                            carpeta.absolutePath());
    if (!info.exists() &&
        ::euidaccess(QFile::encodeName(carpeta.absolutePath()).constData(), W_OK) != 0)
        throw EErrorDeDatos(QStringLiteral("No se puede crear la base de datos en la carpeta ") +
                            carpeta.absolutePath() +
                            QStringLiteral(": no tiene permiso de escritura"));

    base_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombreConexion_);
    base_.setDatabaseName(info.absoluteFilePath());
    base_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(EsperaMs));
    if (!base_.open())
        Fallar(QStringLiteral("No se pudo abrir la base de datos ") + archivo, base_.lastError());

    sqlite3* h = *static_cast<sqlite3* const*>(base_.driver()->handle().data());
    if (!h || !OrdenEspanol::Registrar(h))
        throw EErrorDeDatos(
            QStringLiteral("No se pudo preparar el orden alfabético de la base de datos"));

    // A file that is not a database fails here, before anything is written.
    QSqlQuery q(base_);
    if (!q.exec(QStringLiteral("PRAGMA schema_version")))
        Fallar(QStringLiteral("El archivo ") + archivo +
                   QStringLiteral(" no es una base de datos válida"),
               q.lastError());
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    q.finish();

    PrepararEsquema();

    latido_ = new QTimer(this);
    connect(latido_, &QTimer::timeout, this, &TConexionSqlite::Renovar);
    latido_->start(plazo_ * 1000 / 3);
}

TConexionSqlite::~TConexionSqlite() {
    // The end of the program releases every lock of this session.
    try {
        if (base_.isOpen())
            Ejecutar(QStringLiteral("DELETE FROM Bloqueos WHERE Sesion = ?"), {sesion_});
    } catch (const EErrorDeDatos&) {
        // The leases lapse by themselves.
    }
}

QString TConexionSqlite::ExprOrden(const QString& campo, TTipoCampo tipo) const {
    if (tipo == TTipoCampo::Texto || tipo == TTipoCampo::Memo)
        return campo + QStringLiteral(" COLLATE ES");
    return campo;
}

QString TConexionSqlite::TipoSql(const TDefCampo& def) const {
    switch (def.Tipo) {
    case TTipoCampo::Entero:
    case TTipoCampo::Corto:
        return QStringLiteral("INTEGER");
    case TTipoCampo::Flotante:
    case TTipoCampo::Moneda:
        return QStringLiteral("REAL");
    default:
        return QStringLiteral("TEXT");
    }
}

QString TConexionSqlite::ClavePrimaria() const {
    return QStringLiteral("Id INTEGER PRIMARY KEY AUTOINCREMENT");
}

qint64 TConexionSqlite::UltimoId(QSqlQuery& q, const QString&) {
    return q.lastInsertId().toLongLong();
}

void TConexionSqlite::Empezar() {
    QSqlQuery q(base_);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        Fallar(QStringLiteral("La base de datos está ocupada por otra estación"), q.lastError());
}

bool TConexionSqlite::TitularMuerto(const QString& estacion, qint64 pid) const {
    if (estacion != estacion_ || pid <= 0) return false;
    if (pid == QCoreApplication::applicationPid()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Lock rows only coordinate live stations: after a power cut nobody holds
// anything, so their writes need not wait for the disk. In WAL mode a
// NORMAL commit is atomic but not synced, which keeps an edit to one sync,
// that of the record's own post.
void TConexionSqlite::SinSincronizar(const std::function<void()>& fn) {
    if (EnTransaccion()) {
        fn();
        return;
    }
    QSqlQuery p(base_);
    p.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    try {
        fn();
    } catch (...) {
        p.exec(QStringLiteral("PRAGMA synchronous=FULL"));
        throw;
    }
    p.exec(QStringLiteral("PRAGMA synchronous=FULL"));
}

void TConexionSqlite::TomarBloqueo(const QString& tabla, qint64 id) {
    SinSincronizar([&] { TomarBloqueoSincronizado(tabla, id); });
}

void TConexionSqlite::TomarBloqueoSincronizado(const QString& tabla, qint64 id) {
    EnTransaccion([&] {
        QSqlQuery& q = Ejecutar(QStringLiteral("SELECT Sesion, Estacion, Pid, Vence FROM Bloqueos "
                                               "WHERE Tabla = ? AND Clave = ?"),
                                {tabla, id});
        if (q.next()) {
            const QString sesion = q.value(0).toString();
            const QString estacion = q.value(1).toString();
            const qint64 pid = q.value(2).toLongLong();
            const qint64 vence = q.value(3).toLongLong();
            q.finish();
            if (sesion != sesion_ && vence > Ahora() && !TitularMuerto(estacion, pid))
                throw EErrorDeDatos(
                    QStringLiteral("El registro está siendo usado por otro usuario (") + estacion +
                    QStringLiteral(")"));
        }
        Ejecutar(
            QStringLiteral("INSERT OR REPLACE INTO Bloqueos (Tabla, Clave, Sesion, Estacion, Pid, "
                           "Vence) VALUES (?, ?, ?, ?, ?, ?)"),
            {tabla, id, sesion_, estacion_, QCoreApplication::applicationPid(),
             Ahora() + plazo_ * qint64(1000)});
    });
    ++bloqueosTomados_;
}

void TConexionSqlite::LiberarBloqueo(const QString& tabla, qint64 id) {
    SinSincronizar([&] {
        Ejecutar(
            QStringLiteral("DELETE FROM Bloqueos WHERE Tabla = ? AND Clave = ? AND Sesion = ?"),
            {tabla, id, sesion_});
    });
}

void TConexionSqlite::EscribirBajoBloqueo(const QString& tabla, qint64 id,
                                          const std::function<void()>& fn) {
    EnTransaccion([&] {
        QSqlQuery& q =
            Ejecutar(QStringLiteral("SELECT Sesion FROM Bloqueos WHERE Tabla = ? AND Clave = ?"),
                     {tabla, id});
        const bool propio = q.next() && q.value(0).toString() == sesion_;
        q.finish();
        // A lease that lapsed may have been taken over by another station:
        // writing now could overwrite its edit.
        if (!propio)
            throw EErrorDeDatos(QStringLiteral(
                "Se perdió el bloqueo del registro: otra estación pudo haberlo modificado"));
        fn();
        Ejecutar(QStringLiteral("DELETE FROM Bloqueos WHERE Tabla = ? AND Clave = ?"), {tabla, id});
    });
}

void TConexionSqlite::FijarPlazoBloqueo(int segundos) {
    plazo_ = std::max(1, segundos);
    if (latido_) latido_->start(std::max(200, plazo_ * 1000 / 3));
}

void TConexionSqlite::Renovar() {
    try {
        SinSincronizar([&] {
            Ejecutar(QStringLiteral("UPDATE Bloqueos SET Vence = ? WHERE Sesion = ?"),
                     {Ahora() + plazo_ * qint64(1000), sesion_});
        });
    } catch (const EErrorDeDatos&) {
        // Busy for longer than the wait: the next beat tries again, well
        // inside the lease.
    }
}

int TConexionSqlite::SacarNumero(const QString& columna, int limite) {
    int resultado = -1;
    EnTransaccion([&] {
        // The column name comes from the fixed table of counters, never from input.
        QSqlQuery& q =
            Ejecutar(QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM Control"));
        if (!q.next())
            throw EErrorDeDatos(QStringLiteral("La tabla de números de control está vacía"));
        const qint64 ultimo = q.value(0).toLongLong();
        q.finish();
        if (ultimo + 1 >= limite) return;
        Ejecutar(QStringLiteral("UPDATE Control SET ") + columna + QStringLiteral(" = ?"),
                 {ultimo + 1});
        resultado = static_cast<int>(ultimo + 1);
    });
    return resultado;
}
