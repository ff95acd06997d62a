#include "CopiaDeArchivos.h"

#include "ErrorDeArchivo.h"
#include "OrdenEspanol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Pieces small enough that the window paints several times a second on a
// slow disk, large enough that the calls cost nothing beside the copying.
constexpr qint64 BytesPorPieza = 1 << 20;
constexpr int PaginasPorPaso = 256;

struct TConexionPropia {
    sqlite3* db = nullptr;
    ~TConexionPropia() {
        if (db) sqlite3_close_v2(db);
    }
    QString Error() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(); }
    int Codigo() const { return db ? sqlite3_errcode(db) : 0; }
};

bool Abrir(TConexionPropia& c, const QString& archivo, int banderas) {
    if (sqlite3_open_v2(QFile::encodeName(archivo).constData(), &c.db, banderas, nullptr) !=
        SQLITE_OK)
        return false;
    // Another station's write transaction holds the file for a moment only.
    sqlite3_busy_timeout(c.db, 10000);
    // The indexes of the names are in Spanish order: the check compares
    // their keys and needs the collation.
    return OrdenEspanol::Registrar(c.db);
}

bool Ejecutar(TConexionPropia& c, const char* sql) {
    return sqlite3_exec(c.db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void BorrarRastros(const QString& base) {
    for (const char* sufijo : {"-wal", "-shm", "-journal"})
        QFile::remove(base + QLatin1String(sufijo));
}

// Renames over an existing file in one step; QFile::rename refuses to.
bool Reemplazar(const QString& desde, const QString& hacia) {
    std::error_code e;
    std::filesystem::rename(QFile::encodeName(desde).constData(),
                            QFile::encodeName(hacia).constData(), e);
    return !e;
}

// Runs trabajo on a worker thread and lets the window paint until it ends:
// for the single calls that can take seconds (a check, a sync, unlinking a
// large old copy).
template <typename F> auto EnOtroHilo(F trabajo, const TPausa& pausa) {
    auto resultado = std::async(std::launch::async, std::move(trabajo));
    if (pausa)
        while (resultado.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            pausa();
    return resultado.get();
}

// The real path of a folder or file: links followed, and for one that does
// not exist yet, its nearest existing folder's real path with the rest
// added, so that a folder the backup would create is judged where it lands.
QString CaminoReal(const QString& camino) {
    QString resto;
    QFileInfo info(QDir::cleanPath(QFileInfo(camino).absoluteFilePath()));
    while (!info.exists()) {
        const QString padre = info.absolutePath();
        resto = QLatin1Char('/') + info.fileName() + resto;
        if (padre == info.absoluteFilePath()) break; // the root
        info = QFileInfo(padre);
    }
    const QString real = info.canonicalFilePath();
    return QDir::cleanPath((real.isEmpty() ? info.absoluteFilePath() : real) + resto);
}

bool MismoArchivo(const QString& a, const QString& b) {
    return CaminoReal(a) == CaminoReal(b);
}

} // namespace

TRelacionDeCarpetas RelacionDeCarpetas(const QString& copia, const QString& origen) {
    const QString c = CaminoReal(copia), o = CaminoReal(origen);
    const auto debajo = [](const QString& hijo, const QString& padre) {
        return hijo.startsWith(padre.endsWith(QLatin1Char('/')) ? padre : padre + QLatin1Char('/'));
    };
    if (c == o) return TRelacionDeCarpetas::Igual;
    if (debajo(c, o)) return TRelacionDeCarpetas::Dentro;
    if (debajo(o, c)) return TRelacionDeCarpetas::Contiene;
    return TRelacionDeCarpetas::Aparte;
}

QStringList ArchivosDeLaCarpeta(const QString& carpeta) {
    const QDir dir(carpeta);
    if (!dir.exists() || !QFileInfo(carpeta).isReadable())
        throw EErrorDeArchivo(EErrorDeArchivo::TTipo::Apertura, carpeta,
                              QStringLiteral("la carpeta no existe o no se puede leer"));
    // Without QDir::Hidden and QDir::System, hidden files and sockets,
    // fifos and devices are left out.
    return dir.entryList(QDir::Files, QDir::Name);
}

void CrearCarpeta(const QString& carpeta) {
    const QFileInfo info(carpeta);
    if (info.isDir()) return;
    if (!QDir().mkdir(carpeta))
        throw EErrorDeArchivo(EErrorDeArchivo::TTipo::Creacion, carpeta,
                              QStringLiteral("no se pudo crear la carpeta"));
}

bool CopiarArchivo(const QString& origen, const QString& destino, const TPausa& pausa) {
    if (MismoArchivo(origen, destino)) return false;
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly)) return false;
    const QFileInfo d(destino);
    // Hidden, so that a piece left by a copy cut short is never listed.
    QFile salida(d.absolutePath() + QStringLiteral("/.") + d.fileName() +
                 QStringLiteral(".copiando"));
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    bool bien = true;
    while (bien && !entrada.atEnd()) {
        const QByteArray pieza = entrada.read(BytesPorPieza);
        bien = entrada.error() == QFileDevice::NoError && salida.write(pieza) == pieza.size();
        if (pausa) pausa();
    }
    salida.close();
    bien = bien && salida.error() == QFileDevice::NoError && Reemplazar(salida.fileName(), destino);
    if (!bien) {
        salida.remove();
        return false;
    }
    // The program file must still run from the backup.
    QFile::setPermissions(destino, entrada.permissions());
    return true;
}

void SincronizarCarpeta(const QString& carpeta, const TPausa& pausa) {
    const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    EnOtroHilo([fd] { ::syncfs(fd); }, pausa);
    ::close(fd);
}

namespace {
QString Verificar(const QString& archivo) {
    TConexionPropia c;
    if (!QFileInfo::exists(archivo)) return QStringLiteral("el archivo no existe");
    if (!Abrir(c, archivo, SQLITE_OPEN_READWRITE)) return c.Error();
    // The check looks every index entry up in its table: through the
    // default cache of 2 MB most of those look-ups read their page again.
    // The file is mapped whole instead (pages read where they lie, shared
    // with the system's cache) and the cache sized for it where the map is
    // not allowed, up to 1 GB.
    const qint64 bytes = QFileInfo(archivo).size();
    const qint64 kb = std::min<qint64>(bytes / 1024 + 1024, 1 << 20);
    Ejecutar(c, QStringLiteral("PRAGMA mmap_size=%1").arg(bytes + (1 << 20)).toUtf8().constData());
    Ejecutar(c, QStringLiteral("PRAGMA cache_size=-%1").arg(kb).toUtf8().constData());
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c.db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
        return c.Error();
    QStringList hallado;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        hallado << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    if (rc != SQLITE_DONE) hallado << c.Error();
    sqlite3_finalize(st);
    if (hallado == QStringList{QStringLiteral("ok")}) return QString();
    return hallado.mid(0, 5).join(QStringLiteral("; "));
}
} // namespace

QString VerificarBaseSqlite(const QString& archivo, const TPausa& pausa) {
    // SQLite walks each table's whole tree inside one step of the check,
    // over a second on a large office: it runs on its own connection on a
    // worker thread while the window paints.
    return EnOtroHilo([archivo] { return Verificar(archivo); }, pausa);
}

TCopiaDeBase CopiarBaseSqlite(const QString& origen, const QString& destino, const TPausa& pausa) {
    TCopiaDeBase r;
    // Replacing the office's own file would leave every station writing
    // into an unlinked one, and its log would be deleted under them.
    if (MismoArchivo(origen, destino)) {
        r.detalle = QStringLiteral("el destino es la misma base de datos");
        return r;
    }
    const QFileInfo d(destino);
    // Hidden, so a backup folder that is itself copied never lists it.
    const QString temporal =
        d.absolutePath() + QStringLiteral("/.") + d.fileName() + QStringLiteral(".nueva");
    QFile::remove(temporal);
    BorrarRastros(temporal);
    {
        TConexionPropia fuente, copia;
        if (!QFileInfo::exists(origen) ||
            !Abrir(fuente, origen, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX)) {
            r.detalle = fuente.Error();
            r.codigo = fuente.Codigo();
            return r;
        }
        // One read transaction held over every step: the copy is the
        // database at its first read, other stations go on writing to the
        // log meanwhile, and the backup is never restarted by their posts.
        if (!Ejecutar(fuente, "BEGIN") || !Ejecutar(fuente, "SELECT count(*) FROM sqlite_schema")) {
            r.detalle = fuente.Error();
            r.codigo = fuente.Codigo();
            return r;
        }
        if (!Abrir(copia, temporal,
                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX)) {
            r.detalle = copia.Error();
            r.codigo = copia.Codigo();
            QFile::remove(temporal);
            return r;
        }
        // The backup's own syncs would stop the window for seconds; the
        // whole backup is synced once at its end (SincronizarCarpeta).
        Ejecutar(copia, "PRAGMA synchronous=OFF");
        sqlite3_backup* b = sqlite3_backup_init(copia.db, "main", fuente.db, "main");
        if (!b) {
            r.detalle = copia.Error();
            r.codigo = copia.Codigo();
        } else {
            int rc;
            while ((rc = sqlite3_backup_step(b, PaginasPorPaso)) == SQLITE_OK ||
                   rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                if (rc != SQLITE_OK) QThread::msleep(20);
                if (pausa) pausa();
            }
            if (sqlite3_backup_finish(b) != SQLITE_OK || rc != SQLITE_DONE) {
                r.detalle =
                    copia.Error().isEmpty() ? QString::fromUtf8(sqlite3_errstr(rc)) : copia.Error();
                r.codigo = rc != SQLITE_DONE ? rc : copia.Codigo();
            } else
                r.resultado = TCopiaDeBase::TResultado::Hecha;
        }
        Ejecutar(fuente, "COMMIT");
    }
    if (r.resultado != TCopiaDeBase::TResultado::Hecha) {
        QFile::remove(temporal);
        BorrarRastros(temporal);
        return r;
    }
    const QString falla = VerificarBaseSqlite(temporal, pausa);
    if (!falla.isEmpty()) {
        QFile::remove(temporal);
        BorrarRastros(temporal);
        // A copy that fails while the office's database passes was spoilt on
        // the way (the backup disk); one that fails with it shows damage
        // that every later backup would carry.
        const QString fallaDelOrigen = VerificarBaseSqlite(origen, pausa);
        r.resultado = fallaDelOrigen.isEmpty() ? TCopiaDeBase::TResultado::CopiaDanada
                                               : TCopiaDeBase::TResultado::BaseDanada;
        r.detalle = fallaDelOrigen.isEmpty() ? falla : fallaDelOrigen;
        return r;
    }
    BorrarRastros(temporal);
    // A log left beside the previous copy (an office once started from the
    // backup folder) belongs to that copy and would be replayed into this
    // one.
    BorrarRastros(destino);
    // Replacing unlinks the previous copy, hundreds of megabytes.
    if (!EnOtroHilo([&] { return Reemplazar(temporal, destino); }, pausa)) {
        QFile::remove(temporal);
        r.resultado = TCopiaDeBase::TResultado::NoSePudo;
        r.detalle = QStringLiteral("no se pudo reemplazar la copia anterior");
    }
    return r;
}
