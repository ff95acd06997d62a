#include "ConexionSqlite.h"

#include "CausaDelMotor.h"
#include "ErrorDeDatos.h"
#include "Esquema.h"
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

// The clinical trace's "who" and "where" for this connection. SQLite has no
// session values, so the triggers ask the program through a function of the
// connection; another program that writes a clinical table without it is
// refused, as it is for the tables kept in the Spanish order.
struct TAutor {
    QByteArray usuario, estacion;
};

namespace {
// How long a statement waits for another station's write before failing:
// long enough for any normal write, short enough that nothing freezes.
constexpr int EsperaMs = 5000;

QString ClaveVista(const QString& tabla, qint64 id, const QString& sesion) {
    return tabla + QLatin1Char('\x1f') + QString::number(id) + QLatin1Char('\x1f') + sesion;
}

// sarvendos_autor(0) is the signed-in user, sarvendos_autor(1) the station.
void AutorSql(sqlite3_context* ctx, int n, sqlite3_value** valores) {
    const auto* autor = static_cast<const TAutor*>(sqlite3_user_data(ctx));
    const QByteArray& v =
        n == 1 && sqlite3_value_int(valores[0]) == 1 ? autor->estacion : autor->usuario;
    sqlite3_result_text(ctx, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

void SoltarAutor(void* autor) {
    delete static_cast<TAutor*>(autor);
}
} // namespace

TConexionSqlite::TConexionSqlite(const QString& archivo) : archivo_(archivo) {
    reloj_.start();
    char nombre[256] = {};
    ::gethostname(nombre, sizeof nombre - 1);
    estacion_ = QString::fromLocal8Bit(nombre);
    ComprobarArchivo(archivo);

    base_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombreConexion_);
    base_.setDatabaseName(QFileInfo(archivo).absoluteFilePath());
    base_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(EsperaMs));
    if (!base_.open())
        Fallar(QStringLiteral("No se pudo abrir la base de datos ") + archivo, base_.lastError());

    sqlite3* h = *static_cast<sqlite3* const*>(base_.driver()->handle().data());
    if (!h || !OrdenEspanol::Registrar(h))
        throw EErrorDeDatos(
            QStringLiteral("No se pudo preparar el orden alfabético de la base de datos"));
    autor_ = new TAutor{{}, estacion_.toUtf8()};
    if (sqlite3_create_function_v2(h, "sarvendos_autor", 1, SQLITE_UTF8, autor_, &AutorSql,
                                   nullptr, nullptr, &SoltarAutor) != SQLITE_OK) {
        delete autor_; // a registration that fails leaves it to us
        autor_ = nullptr;
        throw EErrorDeDatos(
            QStringLiteral("No se pudo preparar la traza de cambios de la base de datos"));
    }

    // A file that is not a database fails here, and one of another program
    // in the schema check; both before anything in the file is changed,
    // its journal mode included.
    QSqlQuery q(base_);
    if (!q.exec(QStringLiteral("PRAGMA schema_version")))
        Fallar(QStringLiteral("El archivo ") + archivo +
                   QStringLiteral(" no es una base de datos válida"),
               q.lastError());
    q.finish();
    Esquema::ComprobarVersion(*this);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    q.finish();

    PrepararEsquema();

    latido_ = new QTimer(this);
    connect(latido_, &QTimer::timeout, this, &TConexionSqlite::Latir);
    latido_->start(plazo_ * 1000 / 3);
}

void TConexionSqlite::ComprobarArchivo(const QString& archivo) {
    const QFileInfo info(archivo);
    const QDir carpeta = info.absoluteDir();
    if (!carpeta.exists())
        throw EErrorDeDatos(QStringLiteral("No existe la carpeta de la base de datos: ") +
                            carpeta.absolutePath());
    const bool escribible =
        ::euidaccess(QFile::encodeName(carpeta.absolutePath()).constData(), W_OK) == 0;
    if (!info.exists()) {
        if (!escribible)
            throw EErrorDeDatos(
                QStringLiteral("No se puede crear la base de datos en la carpeta ") +
                carpeta.absolutePath() + QStringLiteral(": no tiene permiso de escritura"));
        return;
    }
    // Only a file that does not exist is made into a new office. An empty
    // one is a copy that failed or a disk that filled: making it an empty
    // office would look as if the data were gone.
    if (info.size() == 0)
        throw EErrorDeDatos(QStringLiteral("El archivo de la base de datos ") + archivo +
                            QStringLiteral(" está vacío (0 bytes): puede ser una copia que no "
                                           "terminó o un disco lleno. Restaure la base de datos "
                                           "desde una copia de seguridad."));
    // The engine keeps its journal beside the database: without writing in
    // the folder it cannot even read it.
    if (!escribible ||
        ::euidaccess(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK) != 0)
        throw EErrorDeDatos(QStringLiteral("No se puede escribir en la base de datos ") + archivo +
                            QStringLiteral(": no tiene permiso de escritura en el archivo o en "
                                           "la carpeta ") +
                            carpeta.absolutePath());
}

TConexionSqlite::~TConexionSqlite() {
    // The end of the program releases every lock of this session.
    try {
        // A station that holds nothing writes nothing: closing never waits
        // for another station's write.
        if (base_.isOpen() && !(tenidos_.isEmpty() && pendientes_.isEmpty()))
            Ejecutar(QStringLiteral("DELETE FROM Bloqueos WHERE Sesion = ?"), {sesion_});
    } catch (const EErrorDeDatos&) {
        // Their counters stop: others take them over after a lease.
    }
}

qint64 TConexionSqlite::Ahora() const {
    return QDateTime::currentMSecsSinceEpoch() + desfaseMs_;
}

void TConexionSqlite::FijarEspera(int ms) {
    QSqlQuery q(base_);
    q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
}

// The driver binds text as UTF-16, and SQLite takes two leading bytes that
// read as a byte-order mark for one: it drops them (and reads the rest in
// the order they name). A text that starts with U+FEFF, or with U+FFFE,
// would lose its first character, or be garbled whole. One more U+FEFF in
// front is the mark SQLite takes away, so the text reaches it as written.
QVariant TConexionSqlite::ValorAEnlazar(const QVariant& v) const {
    if (v.typeId() != QMetaType::QString) return v;
    const QString t = v.toString();
    if (t.isEmpty() || (t.front() != QChar(0xFEFF) && t.front() != QChar(0xFFFE))) return v;
    return QChar(0xFEFF) + t;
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

QStringList TConexionSqlite::SqlCuentaDeFilas(const QStringList& tablas) const {
    // A trigger per row: SQLite has no statement triggers, and its one
    // writer at a time keeps the counting row from being a point of waiting.
    QStringList r;
    for (const QString& t : tablas) {
        r << QStringLiteral("CREATE TRIGGER %1_Alta AFTER INSERT ON %1 BEGIN UPDATE Cantidades "
                            "SET Filas = Filas + 1 WHERE Tabla = '%1'; END")
                 .arg(t);
        r << QStringLiteral("CREATE TRIGGER %1_Baja AFTER DELETE ON %1 BEGIN UPDATE Cantidades "
                            "SET Filas = Filas - 1 WHERE Tabla = '%1'; END")
                 .arg(t);
    }
    return r;
}

qint64 TConexionSqlite::UltimoId(QSqlQuery& q, const QString&) {
    return q.lastInsertId().toLongLong();
}

void TConexionSqlite::Empezar() {
    QSqlQuery q(base_);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        Fallar(QStringLiteral("No se pudo empezar a grabar en la base de datos"), q.lastError());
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
    tenidos_.insert({tabla, id});
    pendientes_.remove({tabla, id});
}

bool TConexionSqlite::Abandonado(const QString& clave, qint64 latido, qint64 plazoMs) {
    const qint64 ahora = reloj_.elapsed();
    auto it = vistos_.find(clave);
    if (it == vistos_.end() || it->latido != latido) {
        vistos_.insert(clave, {latido, ahora});
        return false;
    }
    return ahora - it->desde >= plazoMs;
}

void TConexionSqlite::TomarBloqueoSincronizado(const QString& tabla, qint64 id) {
    EnTransaccion([&] {
        QSqlQuery& q = Ejecutar(QStringLiteral("SELECT Sesion, Estacion, Pid, Latido, Plazo "
                                               "FROM Bloqueos WHERE Tabla = ? AND Clave = ?"),
                                {tabla, id});
        if (q.next()) {
            const QString sesion = q.value(0).toString();
            const QString estacion = q.value(1).toString();
            const qint64 pid = q.value(2).toLongLong();
            const qint64 latido = q.value(3).toLongLong();
            const qint64 plazo = q.value(4).toLongLong();
            q.finish();
            if (sesion != sesion_ && !TitularMuerto(estacion, pid) &&
                !Abandonado(ClaveVista(tabla, id, sesion), latido, plazo))
                throw EErrorDeDatos(
                    QStringLiteral("El registro está siendo usado por otro usuario (") + estacion +
                    QStringLiteral(")"));
        }
        // Vence is only for whoever reads the table by hand: no station
        // judges a lease by another's clock.
        Ejecutar(
            QStringLiteral("INSERT OR REPLACE INTO Bloqueos (Tabla, Clave, Sesion, Estacion, Pid, "
                           "Vence, Latido, Plazo) VALUES (?, ?, ?, ?, ?, ?, 0, ?)"),
            {tabla, id, sesion_, estacion_, QCoreApplication::applicationPid(),
             Ahora() + plazo_ * qint64(1000), plazo_ * qint64(1000)});
    });
}

void TConexionSqlite::LiberarBloqueo(const QString& tabla, qint64 id) {
    // Kept as pending until the removal commits: a release that met a busy
    // database is tried again on the next beat, and meanwhile its counter
    // no longer moves, so others take it over after a lease at worst.
    tenidos_.remove({tabla, id});
    pendientes_.insert({tabla, id});
    try {
        SinSincronizar([&] {
            Ejecutar(
                QStringLiteral("DELETE FROM Bloqueos WHERE Tabla = ? AND Clave = ? AND Sesion = ?"),
                {tabla, id, sesion_});
        });
        if (!EnTransaccion()) pendientes_.remove({tabla, id});
    } catch (const EErrorDeDatos&) {
    }
}

int TConexionSqlite::EscribirBajoBloqueo(const QString& tabla, qint64 id, const QString& sql,
                                         const QVariantList& valores, bool debeExistir) {
    int n = 0;
    EnTransaccion([&] {
        QSqlQuery& q =
            Ejecutar(QStringLiteral("SELECT Sesion FROM Bloqueos WHERE Tabla = ? AND Clave = ?"),
                     {tabla, id});
        const bool propio = q.next() && q.value(0).toString() == sesion_;
        q.finish();
        // A lease that lapsed may have been taken over by another station:
        // writing now could overwrite its edit.
        if (!propio) {
            tenidos_.remove({tabla, id});
            throw EErrorDeDatos(QStringLiteral(
                "Se perdió el bloqueo del registro: otra estación pudo haberlo modificado"));
        }
        QSqlQuery& w = Ejecutar(sql, valores);
        n = w.numRowsAffected();
        w.finish();
        if (n == 0 && debeExistir) throw EErrorDeDatos(TConexion::RegistroBorrado());
        Ejecutar(QStringLiteral("DELETE FROM Bloqueos WHERE Tabla = ? AND Clave = ?"), {tabla, id});
    });
    tenidos_.remove({tabla, id});
    pendientes_.remove({tabla, id});
    return n;
}

void TConexionSqlite::FijarPlazoBloqueo(int segundos) {
    plazo_ = std::max(1, segundos);
    if (latido_) latido_->start(std::max(200, plazo_ * 1000 / 3));
}

void TConexionSqlite::Latir() {
    if (EnTransaccion()) return; // a beat from a nested event loop waits for the next one
    if (!tenidos_.isEmpty() || !pendientes_.isEmpty()) {
        try {
            SinSincronizar([&] {
                EnTransaccion([&] {
                    for (const TClave& k : std::as_const(pendientes_))
                        Ejecutar(QStringLiteral("DELETE FROM Bloqueos WHERE Tabla = ? AND "
                                                "Clave = ? AND Sesion = ?"),
                                 {k.first, k.second, sesion_});
                    for (const TClave& k : std::as_const(tenidos_))
                        Ejecutar(QStringLiteral("UPDATE Bloqueos SET Latido = Latido + 1, "
                                                "Vence = ? WHERE Tabla = ? AND Clave = ? AND "
                                                "Sesion = ?"),
                                 {Ahora() + plazo_ * qint64(1000), k.first, k.second, sesion_});
                });
            });
            pendientes_.clear();
        } catch (const EErrorDeDatos&) {
            // Busy for longer than the wait: the next beat tries again, well
            // inside the lease.
        }
    }
    Observar();
}

// Watching the others' counters on every beat means a lock left by a dead
// station is free a lease after it stopped, not a lease after someone
// first wanted it. The table holds one row per record in edit.
void TConexionSqlite::Observar() {
    try {
        QSqlQuery& q = Ejecutar(
            QStringLiteral("SELECT Tabla, Clave, Sesion, Latido FROM Bloqueos WHERE Sesion <> ?"),
            {sesion_});
        QHash<QString, TVisto> vistos;
        const qint64 ahora = reloj_.elapsed();
        while (q.next()) {
            const QString k =
                ClaveVista(q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toString());
            const qint64 latido = q.value(3).toLongLong();
            const auto it = vistos_.constFind(k);
            vistos.insert(k, it != vistos_.cend() && it->latido == latido ? *it
                                                                          : TVisto{latido, ahora});
        }
        q.finish();
        vistos_ = std::move(vistos);
    } catch (const EErrorDeDatos&) {
    }
}

// The change log: one row per written record, added by the table's own
// triggers in the writer's transaction, so it commits or rolls back with
// the change. AUTOINCREMENT keeps numbers from being used twice, also after
// the newest rows are trimmed, and a rolled-back write takes its numbers
// with it: the log has no holes but those of trimming.
void TConexionSqlite::PrepararAvisos() {
    Ejecutar(QStringLiteral("CREATE TABLE IF NOT EXISTS Cambios (Id INTEGER PRIMARY KEY "
                            "AUTOINCREMENT, Tabla VARCHAR(40) NOT NULL, Clave BIGINT NOT NULL, "
                            "Tipo CHAR(1) NOT NULL)"));
    // Trimmed by the thousand, so that a write pays for it once in a
    // thousand; the delete is a range of the primary key.
    Ejecutar(QStringLiteral("CREATE TRIGGER IF NOT EXISTS Cambios_recorte AFTER INSERT ON Cambios "
                            "WHEN NEW.Id % 1000 = 0 BEGIN DELETE FROM Cambios WHERE Id <= "
                            "NEW.Id - %1; END")
                 .arg(CambiosGuardados));
    static const struct {
        const char* sufijo;
        const char* evento;
        const char* fila;
        const char* tipo;
    } eventos[] = {
        {"i", "INSERT", "NEW", "I"}, {"u", "UPDATE", "NEW", "U"}, {"d", "DELETE", "OLD", "D"}};
    for (const TDefTabla& t : Esquema::Tablas()) {
        if (!Esquema::ConAvisos(t)) continue;
        // Table names come from the fixed schema, never from input.
        for (const auto& e : eventos)
            Ejecutar(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_cambio_%2 AFTER %3 ON %1 "
                                    "BEGIN INSERT INTO Cambios (Tabla, Clave, Tipo) VALUES "
                                    "('%1', %4.Id, '%5'); END")
                         .arg(t.Nombre, QLatin1String(e.sufijo), QLatin1String(e.evento),
                              QLatin1String(e.fila), QLatin1String(e.tipo)));
    }
}

void TConexionSqlite::FijarUsuario(const QString& usuario) {
    TConexion::FijarUsuario(usuario);
    autor_->usuario = usuario.toUtf8();
}

void TConexionSqlite::PrepararTraza() {
    const QString traza = QString::fromLatin1(Esquema::TablaDeTraza);
    // The trace is never changed nor emptied, by the program or any other.
    for (const char* evento : {"UPDATE", "DELETE"})
        Ejecutar(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_fija_%2 BEFORE %2 ON %1 BEGIN "
                                "SELECT RAISE(ABORT, 'La traza de cambios clínicos no se puede "
                                "modificar ni borrar'); END")
                     .arg(traza, QLatin1String(evento)));
    const QString salto = QStringLiteral("char(10)");
    const QString columnas = QStringLiteral(
        "(Tabla, Clave, Paciente, Tipo, Momento, Usuario, Estacion, Anterior, Nuevo)");
    const QString quien = QStringLiteral("datetime('now', 'localtime'), sarvendos_autor(0), "
                                         "sarvendos_autor(1)");
    for (const Esquema::TTrazada& t : Esquema::Trazadas()) {
        // Names come from the fixed schema, never from input.
        const QString viejo = Esquema::ContenidoSql(t, QStringLiteral("OLD"), salto);
        const QString nuevo = Esquema::ContenidoSql(t, QStringLiteral("NEW"), salto);
        Ejecutar(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_traza_i AFTER INSERT ON %1 "
                                "BEGIN INSERT INTO %2 %3 VALUES ('%1', NEW.Id, NEW.%4, 'Alta', "
                                "%5, '', %6); END")
                     .arg(t.Tabla, traza, columnas, t.Paciente, quien, nuevo));
        // A post that changed nothing of the entry leaves no row.
        Ejecutar(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_traza_u AFTER UPDATE ON %1 "
                                "WHEN (%6) IS NOT (%7) OR OLD.%4 IS NOT NEW.%4 "
                                "BEGIN INSERT INTO %2 %3 VALUES ('%1', NEW.Id, NEW.%4, "
                                "'Modificación', %5, %6, %7); END")
                     .arg(t.Tabla, traza, columnas, t.Paciente, quien, viejo, nuevo));
        Ejecutar(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_traza_d AFTER DELETE ON %1 "
                                "BEGIN INSERT INTO %2 %3 VALUES ('%1', OLD.Id, OLD.%4, 'Baja', "
                                "%5, %6, ''); END")
                     .arg(t.Tabla, traza, columnas, t.Paciente, quien, viejo));
    }
}

QString TConexionSqlite::Causa(const QSqlError& e) const {
    bool numero = false;
    const int codigo = e.nativeErrorCode().toInt(&numero);
    return numero ? CausaDelMotor::Sqlite(codigo) : QString();
}

void TConexionSqlite::RehacerIndicesDeTextos() {
    // Every index that uses the collation, whatever its table.
    Ejecutar(QStringLiteral("REINDEX ") + QLatin1String(OrdenEspanol::NombreColacion)).finish();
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
