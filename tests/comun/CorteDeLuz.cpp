/*
 * Simulates a power cut beneath SQLite by registering a VFS that wraps the default one. Every
 * write and truncate is counted. After Armar(n), the n-th of them fails, and from then on every
 * write, truncate, sync and delete fails too. Before an unsynced change reaches a file, the
 * sectors it touches are saved as they were, along with the file's size at its last sync; a
 * successful sync forgets them. Once all connections are closed, Aplicar undoes each file's
 * unsynced changes at random (dropped, torn or kept) and removes the -shm files. The calls go
 * Instalar, then Armar, then the work under test, then closing the connections, then Aplicar (or
 * Desarmar, which resets without touching files).
 */
#include "CorteDeLuz.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <new>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Old bytes are saved, and torn writes happen, in blocks aligned to multiples of 512.
constexpr std::int64_t Sector = 512;

// What a file held on disk before its unsynced writes, sector by sector,
// and its size at its last sync.
struct TPendiente {
    // Stays -1 until the first unsynced change reads the file's size. Bytes at or past this size
    // have no earlier content to restore.
    std::int64_t tamanoDurable = -1;
    std::map<std::int64_t, QByteArray> antes; // sector offset -> bytes (short at the end)
};

// State shared by every connection and file, always accessed under m.
struct TEstado {
    std::mutex m;
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    // Set when the armed count runs out. It stays set until Aplicar or Desarmar.
    bool cortado = false;
    std::int64_t armado = 0; // writes left before the cut; 0: none pending
    // Also counts the write that causes the cut, but none after it.
    std::int64_t escrituras = 0;
    std::map<std::string, TPendiente> pendientes; // by file name
};
TEstado& E() {
    static TEstado e;
    return e;
}

// base comes first so that SQLite's sqlite3_file* can be cast to TArchivo*. SQLite allocates
// szOsFile = sizeof(TArchivo) bytes for each file.
struct TArchivo {
    sqlite3_file base; // must be first
    sqlite3_file* real;
    // The key into pendientes. It is empty for files opened without a name.
    std::string nombre;
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<TArchivo*>(f)->real;
}

// Before bytes [desde, hasta) of f change without a sync: what the disk
// holds there now, for the sectors not remembered yet. Caller holds the lock.
void Recordar(TArchivo* a, std::int64_t desde, std::int64_t hasta) {
    if (a->nombre.empty()) return; // temporary files of a statement
    TPendiente& p = E().pendientes[a->nombre];
    // Read only once per sync period. Later writes grow the file, but the size to restore stays
    // the one at the last sync.
    if (p.tamanoDurable < 0) {
        sqlite3_int64 t = 0;
        a->real->pMethods->xFileSize(a->real, &t);
        p.tamanoDurable = t;
    }
    // With desde 1000 and hasta 1600, s starts at 512 and covers the sectors at 512, 1024 and
    // 1536.
    for (std::int64_t s = desde / Sector * Sector; s < hasta; s += Sector) {
        // The first copy saved is kept, since it holds the bytes as of the last sync.
        if (p.antes.count(s) || s >= p.tamanoDurable) continue;
        // The last durable sector may be short. With a durable size of 1300, the sector at 1024
        // saves 276 bytes.
        const std::int64_t n = std::min(Sector, p.tamanoDurable - s);
        QByteArray b(int(n), '\0');
        // A short read fills zeros, which is what a hole reads as.
        a->real->pMethods->xRead(a->real, b.data(), int(n), s);
        p.antes.emplace(s, b);
    }
}

// Counts a write; false when the power is gone (this write is lost too).
bool Pasa() {
    TEstado& e = E();
    if (e.cortado) return false;
    ++e.escrituras;
    // Armar(3) lets writes 1 and 2 through, and the 3rd sets cortado and is lost.
    if (e.armado > 0 && --e.armado == 0) {
        e.cortado = true;
        return false;
    }
    return true;
}

int xClose(sqlite3_file* f) {
    auto* a = reinterpret_cast<TArchivo*>(f);
    const int r = a->real->pMethods->xClose(a->real);
    sqlite3_free(a->real);
    a->real = nullptr;
    return r;
}
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return Real(f)->pMethods->xRead(Real(f), b, n, o);
}
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    auto* a = reinterpret_cast<TArchivo*>(f);
    {
        std::lock_guard<std::mutex> l(E().m);
        // A refused write is never passed to Recordar and never reaches the real file.
        if (!Pasa()) return SQLITE_IOERR_WRITE;
        // The old bytes must be saved before the write overwrites them.
        Recordar(a, o, o + n);
    }
    return a->real->pMethods->xWrite(a->real, b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 t) {
    auto* a = reinterpret_cast<TArchivo*>(f);
    {
        std::lock_guard<std::mutex> l(E().m);
        if (!Pasa()) return SQLITE_IOERR_TRUNCATE;
        sqlite3_int64 tam = 0;
        a->real->pMethods->xFileSize(a->real, &tam);
        // A shrink saves the bytes it cuts off, from t up to the current size.
        if (tam > t) Recordar(a, t, tam);
    }
    return a->real->pMethods->xTruncate(a->real, t);
}
int xSync(sqlite3_file* f, int flags) {
    auto* a = reinterpret_cast<TArchivo*>(f);
    {
        std::lock_guard<std::mutex> l(E().m);
        // Once the cut has happened, syncs fail, so the file's pending record survives for
        // Aplicar.
        if (E().cortado) return SQLITE_IOERR_FSYNC;
    }
    const int r = a->real->pMethods->xSync(a->real, flags);
    if (r == SQLITE_OK) {
        std::lock_guard<std::mutex> l(E().m);
        // A successful sync makes the current bytes durable, so nothing is left to undo, and the
        // next write reads the size afresh.
        E().pendientes.erase(a->nombre);
    }
    return r;
}
int xFileSize(sqlite3_file* f, sqlite3_int64* t) {
    return Real(f)->pMethods->xFileSize(Real(f), t);
}
int xLock(sqlite3_file* f, int n) {
    return Real(f)->pMethods->xLock(Real(f), n);
}
int xUnlock(sqlite3_file* f, int n) {
    return Real(f)->pMethods->xUnlock(Real(f), n);
}
int xCheckReservedLock(sqlite3_file* f, int* r) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int xShmMap(sqlite3_file* f, int i, int t, int b, void volatile** p) {
    return Real(f)->pMethods->xShmMap(Real(f), i, t, b, p);
}
int xShmLock(sqlite3_file* f, int o, int n, int fl) {
    return Real(f)->pMethods->xShmLock(Real(f), o, n, fl);
}
void xShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int xShmUnmap(sqlite3_file* f, int d) {
    return Real(f)->pMethods->xShmUnmap(Real(f), d);
}
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
    // No memory-mapped reads: every read goes through xRead.
    Q_UNUSED(f);
    Q_UNUSED(o);
    Q_UNUSED(n);
    *p = nullptr;
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
    Q_UNUSED(f);
    Q_UNUSED(o);
    Q_UNUSED(p);
    return SQLITE_OK;
}

// Version 3 table. Every method except xFetch and xUnfetch forwards to the inner file.
const sqlite3_io_methods Metodos = {3,
                                    xClose,
                                    xRead,
                                    xWrite,
                                    xTruncate,
                                    xSync,
                                    xFileSize,
                                    xLock,
                                    xUnlock,
                                    xCheckReservedLock,
                                    xFileControl,
                                    xSectorSize,
                                    xDeviceCharacteristics,
                                    xShmMap,
                                    xShmLock,
                                    xShmBarrier,
                                    xShmUnmap,
                                    xFetch,
                                    xUnfetch};

int xOpen(sqlite3_vfs* v, const char* nombre, sqlite3_file* f, int flags, int* salida) {
    Q_UNUSED(v);
    auto* a = reinterpret_cast<TArchivo*>(f);
    sqlite3_vfs* real = E().real;
    // pMethods stays null until the inner open succeeds, so SQLite does not call xClose on a file
    // that failed to open.
    a->base.pMethods = nullptr;
    // SQLite hands over raw memory, so the string is constructed in place.
    new (&a->nombre) std::string(nombre ? nombre : "");
    a->real = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
    if (!a->real) return SQLITE_NOMEM;
    std::memset(a->real, 0, size_t(real->szOsFile));
    const int r = real->xOpen(real, nombre, a->real, flags, salida);
    if (r != SQLITE_OK || !a->real->pMethods) {
        sqlite3_free(a->real);
        a->real = nullptr;
        a->nombre.~basic_string();
        return r;
    }
    a->base.pMethods = &Metodos;
    return r;
}
int xDelete(sqlite3_vfs* v, const char* nombre, int sincronizar) {
    Q_UNUSED(v);
    {
        std::lock_guard<std::mutex> l(E().m);
        if (E().cortado) return SQLITE_IOERR_DELETE;
        // A deleted file has nothing left to restore.
        E().pendientes.erase(nombre);
    }
    return E().real->xDelete(E().real, nombre, sincronizar);
}
int xAccess(sqlite3_vfs* v, const char* n, int fl, int* r) {
    Q_UNUSED(v);
    return E().real->xAccess(E().real, n, fl, r);
}
int xFullPathname(sqlite3_vfs* v, const char* n, int t, char* s) {
    Q_UNUSED(v);
    return E().real->xFullPathname(E().real, n, t, s);
}
void* xDlOpen(sqlite3_vfs* v, const char* n) {
    Q_UNUSED(v);
    return E().real->xDlOpen(E().real, n);
}
void xDlError(sqlite3_vfs* v, int n, char* s) {
    Q_UNUSED(v);
    E().real->xDlError(E().real, n, s);
}
void (*xDlSym(sqlite3_vfs* v, void* h, const char* s))(void) {
    Q_UNUSED(v);
    return E().real->xDlSym(E().real, h, s);
}
void xDlClose(sqlite3_vfs* v, void* h) {
    Q_UNUSED(v);
    E().real->xDlClose(E().real, h);
}
int xRandomness(sqlite3_vfs* v, int n, char* s) {
    Q_UNUSED(v);
    return E().real->xRandomness(E().real, n, s);
}
int xSleep(sqlite3_vfs* v, int us) {
    Q_UNUSED(v);
    return E().real->xSleep(E().real, us);
}
int xCurrentTime(sqlite3_vfs* v, double* t) {
    Q_UNUSED(v);
    return E().real->xCurrentTime(E().real, t);
}
int xGetLastError(sqlite3_vfs* v, int n, char* s) {
    Q_UNUSED(v);
    // A VFS of an earlier version may not provide xGetLastError.
    return E().real->xGetLastError ? E().real->xGetLastError(E().real, n, s) : 0;
}
int xCurrentTimeInt64(sqlite3_vfs* v, sqlite3_int64* t) {
    Q_UNUSED(v);
    return E().real->xCurrentTimeInt64(E().real, t);
}

} // namespace

namespace CorteDeLuz {

void Instalar() {
    TEstado& e = E();
    std::lock_guard<std::mutex> l(e.m);
    // A second call does nothing.
    if (e.real) return;
    e.real = sqlite3_vfs_find(nullptr);
    e.vfs.iVersion = 2;
    e.vfs.szOsFile = int(sizeof(TArchivo));
    // The default VFS found above is wrapped and, with makeDflt set to 1, replaced as the default,
    // so every connection opened afterwards goes through this layer.
    e.vfs.mxPathname = e.real->mxPathname;
    e.vfs.zName = "corte-de-luz";
    e.vfs.xOpen = xOpen;
    e.vfs.xDelete = xDelete;
    e.vfs.xAccess = xAccess;
    e.vfs.xFullPathname = xFullPathname;
    e.vfs.xDlOpen = xDlOpen;
    e.vfs.xDlError = xDlError;
    e.vfs.xDlSym = xDlSym;
    e.vfs.xDlClose = xDlClose;
    e.vfs.xRandomness = xRandomness;
    e.vfs.xSleep = xSleep;
    e.vfs.xCurrentTime = xCurrentTime;
    e.vfs.xGetLastError = xGetLastError;
    e.vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    sqlite3_vfs_register(&e.vfs, 1);
}

void Armar(std::int64_t escrituras) {
    std::lock_guard<std::mutex> l(E().m);
    // At least 1, so Armar(0) cuts at the very first write.
    E().armado = std::max<std::int64_t>(1, escrituras);
    E().escrituras = 0;
}

void Desarmar() {
    std::lock_guard<std::mutex> l(E().m);
    E().armado = 0;
    // Clears pending records without changing any file.
    E().cortado = false;
    E().pendientes.clear();
}

bool Cortado() {
    std::lock_guard<std::mutex> l(E().m);
    return E().cortado;
}

std::int64_t Escrituras() {
    std::lock_guard<std::mutex> l(E().m);
    return E().escrituras;
}

int Aplicar(std::mt19937& azar) {
    std::lock_guard<std::mutex> l(E().m);
    int perdieron = 0;
    for (auto& [nombre, p] : E().pendientes) {
        // The file's own descriptor, behind SQLite's back: every connection
        // is closed by now.
        const int fd = ::open(nombre.c_str(), O_WRONLY);
        if (fd < 0) continue; // gone (a backup's temporary copy renamed)
        struct stat st {};
        ::fstat(fd, &st);
        const int modo = int(azar() % 3); // 0 dropped, 1 torn, 2 all kept
        bool perdio = false;
        if (modo != 2) {
            for (const auto& [o, b] : p.antes) {
                // Torn: each saved sector is restored with a chance of one in two.
                if (modo == 1 && azar() % 2) continue;
                perdio = true;
                ::pwrite(fd, b.constData(), size_t(b.size()), o);
            }
            // What grew past the last sync: gone with a drop, and either
            // zeros or the new bytes, sector by sector, when torn.
            if (st.st_size > p.tamanoDurable) {
                perdio = true;
                if (modo == 0) {
                    ::ftruncate(fd, p.tamanoDurable);
                } else {
                    // Torn growth: each sector past the durable size is zeroed with a chance of
                    // one in two; the last sector may be short.
                    const QByteArray ceros(int(Sector), '\0');
                    for (std::int64_t s = p.tamanoDurable; s < st.st_size; s += Sector)
                        if (azar() % 2)
                            ::pwrite(fd, ceros.constData(),
                                     size_t(std::min<std::int64_t>(Sector, st.st_size - s)), s);
                }
            }
        }
        ::close(fd);
        // The shared-memory index lives in memory only.
        QString base = QString::fromStdString(nombre);
        // Strips "-wal" or "-journal" down to the database's name. A database file's own name has
        // no suffix to strip.
        for (const QString& sufijo : {QStringLiteral("-wal"), QStringLiteral("-journal")})
            if (base.endsWith(sufijo)) base.chop(sufijo.size());
        QFile::remove(base + QStringLiteral("-shm"));
        // Counts files where at least one sector was restored or the grown tail was cut or zeroed.
        if (perdio) ++perdieron;
    }
    // The state is left unarmed and uncut.
    E().pendientes.clear();
    E().cortado = false;
    E().armado = 0;
    return perdieron;
}

} // namespace CorteDeLuz
