#pragma once
// A large office for benchmarks: 200,000 patients, 1,000,000 appointment
// slots, 500,000 cash movements and 1,000,000 clinical-history entries, with
// realistic Spanish names; every patient with one to three addresses and one
// to three communications (the first of each its default), and one patient
// with a history of 5,000 entries. Made once and kept in a cache folder.
#include <QString>

class QDate;
class TConexion;
struct sqlite3;
struct sqlite3_stmt;

struct TTamanoOficina {
    int pacientes = 200000;
    int dias = 1000000 / 48; // 48 slots a day
    int movimientos = 500000;
    int historias = 1000000;
    int historiaLarga = 5000; // entries of the one patient with a long history
};

// The patient with the long history: its control number and its name, which
// no other patient shares.
inline int ControlDelHistorialLargo(const TTamanoOficina& t) {
    return t.pacientes / 2 + 1;
}
inline constexpr const char* ApellidoDelHistorialLargo = "Zárate Villalba";
inline constexpr const char* NombreDelHistorialLargo = "Ernesto";

// Part of the cache file's name: an office made by an older generator is not
// taken for one of this.
inline constexpr int VersionDeOficina = 2;

// Gives the path of an SQLite database of that size, making it when absent.
QString OficinaGrande(const QString& carpeta, const TTamanoOficina& t = {});

// The office of a benchmark run, kept in the temporary folder: the full size,
// or SARVENDOS_BENCH_PACIENTES patients with the rest in proportion (a quick
// run on a small office).
QString OficinaDeLaCorrida();
TTamanoOficina TamanoDeLaCorrida();

// A benchmark that makes an office of its own: its patients
// (SARVENDOS_BENCH_PACIENTES, else 200,000), and where that office is kept
// between runs: <temp>/sarvendos-bench-<nombre>/<nombre>-<pacientes>-v<schema
// version>.db, so that an office of an older schema is made anew.
int PacientesDeLaCorrida();
QString ArchivoEnCache(const QString& nombre, int pacientes);
// The file an office to be kept as `base` is written into first: made anew
// with the store's schema (its counting and notice triggers fire as for any
// writer).
QString OficinaNueva(const QString& base);
// An office written whole under `nueva` becomes `base`: its write-ahead log
// folded into the file first (the log would not follow a rename).
void GuardarEnCache(const QString& nueva, const QString& base);

// The program's and the machine's folders of a benchmark run inside
// `carpeta` (Sistema.Ini and the default pick lists of the source tree), and
// a copy of the office `base` as their database, which the benchmarks open
// and write into: gives the copy's path.
QString ProgramaConOficina(const QString& carpeta, const QString& base);

// Benchmarks of windows run offscreen unless QT_QPA_PLATFORM says otherwise;
// called before the application is made.
void PantallaDelBanco();

// A new day of slots every ten minutes, as the appointment book makes one:
// one statement for its rows, in a write transaction.
void InsertarDiaDeTurnos(TConexion& c, const QDate& d);

// This process's resident memory, in megabytes.
double RssMb();

// The office opened through the raw sqlite3 C API, set up as the store sets
// up its own connection (Spanish order, WAL, synced commits): the reference
// the store's figures are divided by. Failures are printed, not thrown.
struct TCrudo {
    sqlite3* db = nullptr;
    explicit TCrudo(const QString& base);
    ~TCrudo();
    TCrudo(const TCrudo&) = delete;
    TCrudo& operator=(const TCrudo&) = delete;
    sqlite3_stmt* Preparar(const char* sql);
    void Exec(const char* sql);
};

// The reads the store makes to place a patient found in the middle of the
// register (Apellido, Nombre, Id order), through raw statements of the same
// plan: the record's order values, up to 64 keys on each side (the order's
// parts one by one, each a seek) and the page of 64 rows around it. Made
// once per connection; Leer gives the keys read.
struct TIslaCruda {
    explicit TIslaCruda(TCrudo& r);
    ~TIslaCruda();
    int Leer(long long id);

private:
    sqlite3_stmt* valores_;
    sqlite3_stmt* partes_[2][3]; // [before, after][a = b = and Id, a = and b, a]
    sqlite3_stmt* pagina_;
};
