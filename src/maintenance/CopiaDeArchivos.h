#pragma once
// The file work of the backup copy, apart from its window: listing a
// folder's files, copying one file over another, and copying a live SQLite
// database consistently. Long copies call a pause routine between pieces so
// that the window can paint; nothing here shows anything.
#include <QString>
#include <QStringList>
#include <functional>

// Called between pieces of a long copy; it decides itself how often it
// really lets the window paint.
using TPausa = std::function<void()>;

// The names of the files lying directly in the folder, sorted by name:
// no hidden or system files (sockets, devices), no subfolders. Raises
// EErrorDeArchivo (Apertura) naming the folder when it does not exist or
// cannot be read.
QStringList ArchivosDeLaCarpeta(const QString& carpeta);

// How a backup folder stands to a folder the backup copies from.
enum class TRelacionDeCarpetas { Aparte, Igual, Dentro, Contiene };

// Judged on the real paths, links followed; a folder that does not exist
// yet is judged by where it would be made. Letter case counts, as on the
// office's disks.
TRelacionDeCarpetas RelacionDeCarpetas(const QString& copia, const QString& origen);

// Makes the folder when missing, only its last level: its parent must
// exist. Raises EErrorDeArchivo (Creacion) naming the folder when it cannot.
void CrearCarpeta(const QString& carpeta);

// Copies origen over destino in pieces. The bytes go to a temporary file
// beside destino that takes its place only when whole, so a copy that fails
// (no room, a source that vanished) leaves the previous destino as it was.
// A destino that is origen itself (by another path) is left alone: false.
// Nothing is forced to disk here, file by file: SincronizarCarpeta does it
// once at the end of the backup. False when it could not copy.
bool CopiarArchivo(const QString& origen, const QString& destino, const TPausa& pausa);

// Forces to disk everything written to the file system of the folder, on a
// worker thread while pausa lets the window paint: one sync of the whole
// backup costs far less than one per file, and a sync of hundreds of
// megabytes is a single call that can take seconds.
void SincronizarCarpeta(const QString& carpeta, const TPausa& pausa);

// The copy of an SQLite database file as it was at one moment, whatever
// other stations post meanwhile: one read transaction over the whole online
// backup, into a temporary file that is checked with PRAGMA integrity_check
// and only then renamed over destino. The -wal and -shm files are neither
// read as files nor copied: what the log holds is in the copy. A destino
// that is origen itself (by another path) is refused before anything is
// touched: NoSePudo.
struct TCopiaDeBase {
    enum class TResultado {
        Hecha,       // destino is the new copy
        NoSePudo,    // the copy could not be made; destino as it was
        CopiaDanada, // the copy failed its check; destino as it was
        BaseDanada,  // the office's own database fails the check
    };
    TResultado resultado = TResultado::NoSePudo;
    QString detalle; // SQLite's words, for the details of the message
    int codigo = 0;  // SQLite's result code when it failed, else 0
};
TCopiaDeBase CopiarBaseSqlite(const QString& origen, const QString& destino, const TPausa& pausa);

// Runs PRAGMA integrity_check on an SQLite file: empty when sound, else
// what the check found (or why the file could not be opened).
QString VerificarBaseSqlite(const QString& archivo, const TPausa& pausa = {});
