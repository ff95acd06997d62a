// The table store against raw prepared sqlite3 statements on the same file
// of a large office: opening the patient register, FindNearest per
// keystroke, making a new day of 144 slots, Edit to Post of one slot with
// its lock, and one control number.
#include "Alias.h"
#include "Conexion.h"
#include "Consulta.h"
#include "DatosPacientes.h"
#include "GeneradorOficina.h"
#include "Modulo.h"
#include "NumeroDeControl.h"
#include "OrdenEspanol.h"
#include "Tabla.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {
// Path of the office file, set in main before any benchmark runs; the readers open it directly and
// every writer works on a Copia of it.
QString archivo;

// Each writer passes its own name, so no two share a file: "dia" gives sarvendos-bench-dia.db in
// the temporary folder, made fresh each time the benchmark starts.
QString Copia(const char* nombre) {
    // Writers work on a copy, so the cached office stays as generated.
    const QString destino = QDir::tempPath() + QStringLiteral("/sarvendos-bench-") +
                            QString::fromUtf8(nombre) + QStringLiteral(".db");
    // QFile::copy does not overwrite an existing file, and SQLite would take a leftover -wal or
    // -shm beside the new copy as belonging to it, so all three go before copying.
    QFile::remove(destino);
    QFile::remove(destino + QStringLiteral("-wal"));
    QFile::remove(destino + QStringLiteral("-shm"));
    QFile::copy(archivo, destino);
    return destino;
}

// Only the file is set on the alias; the connection returned is owned by the caller and lives as
// long as the benchmark that made it.
std::unique_ptr<TConexion> Conectar(const QString& base) {
    TAlias a;
    a.archivo = base;
    return TConexion::Abrir(a);
}

// Prefixes as a surname is typed letter by letter, 18 in all, written as UTF-8 bytes: the Store
// side converts them with fromUtf8, the raw side binds the bytes as they are. Every user cycles
// them with i % std::size(Teclas), so 18 iterations visit each once.
const char* const Teclas[] = {"G",    "Ga", "Gar", "Garc", "Garcí", "García", "M", "Mu", "Muñ",
                              "Muño", "P",  "Pe",  "Pér",  "Pére",  "Z",      "S", "Sá", "Sán"};

// A new table is built, opened and read on each iteration, and destroyed at its end, so opening,
// the first screen and the teardown are all inside the timing.
void AbrirRegistro_Store(benchmark::State& st) {
    auto c = Conectar(archivo);
    for (auto _ : st) {
        TTable t(c.get(), QStringLiteral("Pacientes"));
        t.SetIndexFieldNames(QStringLiteral("Apellido;Nombre"));
        t.Open();
        benchmark::DoNotOptimize(t.RecordCount());
        // The first screen, as the register's list shows it.
        for (int i = 0; i < 30 && !t.Eof(); ++i, t.Next())
            benchmark::DoNotOptimize(t.FieldByName(QStringLiteral("Apellido"))->AsString());
        // Set inside the loop, so the counter reports the resident memory read after the last
        // iteration, and that reading is timed too.
        st.counters["RSS_MB"] = RssMb();
    }
}

// What the store reads to open a register and show its first screen: the
// kept count, the first 256 keys and one page of 64 rows.
int PrimeraPantalla(TCrudo& r, sqlite3_stmt* cuenta, sqlite3_stmt* claves, sqlite3_stmt* pagina) {
    // The three statements are prepared once by the caller; each is reset after use so the next
    // call can step it again from the start.
    sqlite3_step(cuenta);
    benchmark::DoNotOptimize(sqlite3_column_int64(cuenta, 0));
    sqlite3_reset(cuenta);
    std::vector<sqlite3_int64> ids;
    while (sqlite3_step(claves) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(claves, 0));
    sqlite3_reset(claves);
    // The page statement has 64 placeholders: the first 64 keys read fill them and -1 fills the
    // rest, e.g. with 10 keys, placeholders 11 to 64 get -1. Keys past the 64th are read but not
    // bound.
    for (int i = 0; i < 64; ++i)
        sqlite3_bind_int64(pagina, i + 1, i < int(ids.size()) ? ids[size_t(i)] : -1);
    // Every column of every row is read and counted, and the count is returned so that
    // DoNotOptimize keeps the whole read in place.
    int celdas = 0;
    while (sqlite3_step(pagina) == SQLITE_ROW)
        for (int c = 0, n = sqlite3_column_count(pagina); c < n; ++c, ++celdas)
            benchmark::DoNotOptimize(sqlite3_column_text(pagina, c));
    sqlite3_reset(pagina);
    (void)r;
    return celdas;
}

// 64 placeholders separated by commas: "?" for the first, ",?" for each other, 127 characters in
// all.
std::string SesentaYCuatro() {
    std::string marcas;
    for (int i = 0; i < 64; ++i)
        marcas += i ? ",?" : "?";
    return marcas;
}

// Statements are prepared once outside the loop, so only their stepping is timed, while the Store
// side builds and opens a table in every iteration.
void AbrirRegistro_Crudo(benchmark::State& st) {
    TCrudo r(archivo);
    // The kept row count from Cantidades, read in place of a COUNT over the table.
    sqlite3_stmt* cuenta = r.Preparar("SELECT Filas FROM Cantidades WHERE Tabla = 'Pacientes'");
    sqlite3_stmt* claves = r.Preparar(
        "SELECT Id FROM Pacientes ORDER BY Apellido COLLATE ES, Nombre COLLATE ES, Id LIMIT 256");
    // Id is selected and then again within *, so each row's column count includes it twice.
    sqlite3_stmt* pagina = r.Preparar(
        ("SELECT Id, * FROM Pacientes WHERE Id IN (" + SesentaYCuatro() + ")").c_str());
    for (auto _ : st)
        benchmark::DoNotOptimize(PrimeraPantalla(r, cuenta, claves, pagina));
    sqlite3_finalize(cuenta);
    sqlite3_finalize(claves);
    sqlite3_finalize(pagina);
}

// The first keystroke in a register just opened (its first screen shown),
// timed alone: each time on a new register.
void PrimeraBusqueda_Store(benchmark::State& st) {
    // Building, opening and reading the first screen are paused, so the timing holds only the
    // first FindNearest on a new table and the read of the field it lands on.
    auto c = Conectar(archivo);
    size_t i = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto t = std::make_unique<TTable>(c.get(), QStringLiteral("Pacientes"));
        t->SetIndexFieldNames(QStringLiteral("Apellido;Nombre"));
        t->Open();
        benchmark::DoNotOptimize(t->FieldByName(QStringLiteral("Apellido"))->AsString());
        st.ResumeTiming();
        t->FindNearest({QString::fromUtf8(Teclas[i++ % std::size(Teclas)])});
        benchmark::DoNotOptimize(t->FieldByName(QStringLiteral("Apellido"))->AsString());
        st.PauseTiming();
        st.counters["RSS_MB"] = RssMb();
        // The table is released while timing is paused, so its teardown is not part of the figure.
        t.reset();
        st.ResumeTiming();
    }
}

// The raw side keeps nothing per register, so its first search is the same statement as any later
// one; FindNearest_Crudo runs the same steps.
void PrimeraBusqueda_Crudo(benchmark::State& st) {
    TCrudo r(archivo);
    TIslaCruda isla(r);
    sqlite3_stmt* s = r.Preparar("SELECT Id FROM Pacientes WHERE Apellido COLLATE ES >= ? "
                                 "ORDER BY Apellido COLLATE ES, Nombre COLLATE ES, Id LIMIT 1");
    size_t i = 0;
    for (auto _ : st) {
        // SQLITE_STATIC is enough because the Teclas strings are literals that outlive every step.
        sqlite3_bind_text(s, 1, Teclas[i++ % std::size(Teclas)], -1, SQLITE_STATIC);
        sqlite3_step(s);
        const sqlite3_int64 id = sqlite3_column_int64(s, 0);
        sqlite3_reset(s);
        // The id found is passed to isla.Leer, and its result is kept from being optimized away.
        benchmark::DoNotOptimize(isla.Leer(id));
    }
    sqlite3_finalize(s);
}

// One table serves every iteration, so these searches run on a register already opened and
// searched once.
void FindNearest_Store(benchmark::State& st) {
    auto c = Conectar(archivo);
    TTable t(c.get(), QStringLiteral("Pacientes"));
    t.SetIndexFieldNames(QStringLiteral("Apellido;Nombre"));
    t.Open();
    t.FindNearest({QStringLiteral("A")}); // the first search is PrimeraBusqueda
    size_t i = 0;
    for (auto _ : st) {
        t.FindNearest({QString::fromUtf8(Teclas[i++ % std::size(Teclas)])});
        benchmark::DoNotOptimize(t.FieldByName(QStringLiteral("Apellido"))->AsString());
    }
}

// The statement and the isla live for the whole run; only binding, one step, the reset and the
// read of the row found are timed.
void FindNearest_Crudo(benchmark::State& st) {
    TCrudo r(archivo);
    sqlite3_stmt* s = r.Preparar("SELECT Id FROM Pacientes WHERE Apellido COLLATE ES >= ? "
                                 "ORDER BY Apellido COLLATE ES, Nombre COLLATE ES, Id LIMIT 1");
    TIslaCruda isla(r);
    size_t i = 0;
    for (auto _ : st) {
        sqlite3_bind_text(s, 1, Teclas[i++ % std::size(Teclas)], -1, SQLITE_STATIC);
        sqlite3_step(s);
        const sqlite3_int64 id = sqlite3_column_int64(s, 0);
        sqlite3_reset(s);
        benchmark::DoNotOptimize(isla.Leer(id));
    }
    sqlite3_finalize(s);
}

// After the last day of the large office (1990 to 2275).
QDate diaNuevo(2400, 1, 1);

// diaNuevo is at file level and moves one day before each insert, so days never repeat, even when
// the benchmark runs again in the same process; 20 iterations use 2400-01-02 to 2400-01-21. The
// table is opened on a range of a day in 1990 before the loop.
void DiaNuevo_Store(benchmark::State& st) {
    const QString base = Copia("dia");
    auto c = Conectar(base);
    TTable t(c.get(), QStringLiteral("Turnos"));
    t.SetIndexFieldNames(QStringLiteral("Fecha;Hora"));
    t.Open();
    t.SetRange({QDate(1990, 1, 1)}, {QDate(1990, 1, 1)});
    for (auto _ : st) {
        const QDate d = diaNuevo = diaNuevo.addDays(1);
        // The day is written through the connection, then the table's range moves to it and its
        // rows are counted, so the figure holds the insert and the read of the new day.
        InsertarDiaDeTurnos(*c, d);
        t.SetRange({d}, {d});
        benchmark::DoNotOptimize(t.RecordCount());
    }
}

// Its own copy, with days from 2600-01-02 on. Each day is 24 hours by six ten-minute marks, 144
// rows, all in one immediate transaction, so a day costs a single commit.
void DiaNuevo_Crudo(benchmark::State& st) {
    const QString base = Copia("diacrudo");
    TCrudo r(base);
    sqlite3_stmt* s = r.Preparar(
        "INSERT INTO Turnos (Fecha, Hora, ControlPaciente1, Paciente1, TelefonoPaciente1, "
        "EstadoPaciente1, ControlPaciente2, Paciente2, TelefonoPaciente2, EstadoPaciente2) "
        "VALUES (?,?,0,'','','',0,'','','')");
    QDate d(2600, 1, 1);
    for (auto _ : st) {
        d = d.addDays(1);
        const QByteArray fecha = d.toString(Qt::ISODate).toUtf8();
        r.Exec("BEGIN IMMEDIATE");
        for (int h = 0; h < 24; ++h)
            for (int m = 0; m < 60; m += 10) {
                char hora[16];
                std::snprintf(hora, sizeof hora, "%02d:%02d:00", h, m);
                // fecha outlives every step of the day, so it is bound as STATIC; hora is refilled
                // for each row and bound as TRANSIENT so SQLite keeps its own copy.
                sqlite3_bind_text(s, 1, fecha.constData(), -1, SQLITE_STATIC);
                sqlite3_bind_text(s, 2, hora, -1, SQLITE_TRANSIENT);
                sqlite3_step(s);
                sqlite3_reset(s);
            }
        r.Exec("COMMIT");
    }
    sqlite3_finalize(s);
}

// The table is limited to 1991-06-01 and placed on its 10:00 slot; FindNearest lands on the
// nearest slot, so the run is skipped with an error when the slot found is not 10:00.
void EditarYGrabar_Store(benchmark::State& st) {
    const QString base = Copia("editar");
    auto c = Conectar(base);
    TTable t(c.get(), QStringLiteral("Turnos"));
    t.SetIndexFieldNames(QStringLiteral("Fecha;Hora"));
    t.Open();
    t.SetRange({QDate(1991, 6, 1)}, {QDate(1991, 6, 1)});
    t.FindNearest({QDate(1991, 6, 1), QTime(10, 0)});
    if (t.FieldByName(QStringLiteral("Hora"))->AsTime() != QTime(10, 0))
        st.SkipWithError("no slot");
    int n = 0;
    // Each post writes a different name, "Paciente 0", "Paciente 1" and so on, so every post is a
    // real change of the same record.
    for (auto _ : st) {
        t.Edit();
        t.FieldByName(QStringLiteral("Paciente1"))
            ->SetAsString(QStringLiteral("Paciente %1").arg(n++));
        t.Post();
    }
}

// The same slot found by date and hour and written in one immediate transaction of its own, with
// no row written to Bloqueos.
void EditarYGrabar_Crudo(benchmark::State& st) {
    const QString base = Copia("editarcrudo");
    TCrudo r(base);
    sqlite3_stmt* s = r.Preparar(
        "UPDATE Turnos SET Paciente1 = ? WHERE Fecha = '1991-06-01' AND Hora = '10:00:00'");
    int n = 0;
    for (auto _ : st) {
        // p lives until after the step and reset, so the STATIC binding stays valid for the one
        // step that uses it.
        const QByteArray p = QStringLiteral("Paciente %1").arg(n++).toUtf8();
        r.Exec("BEGIN IMMEDIATE");
        sqlite3_bind_text(s, 1, p.constData(), -1, SQLITE_STATIC);
        sqlite3_step(s);
        sqlite3_reset(s);
        r.Exec("COMMIT");
    }
    sqlite3_finalize(s);
}

// A change of surname in the open register of 200,000 patients: the record
// moves to its new place in the list.
void GrabarPaciente_Store(benchmark::State& st) {
    // Each iteration finds the first patient at Teclas[i] and renames it to the prefix seven
    // places on plus "z": for i = 0 the patient found at "G" becomes "Muz". i grows only after the
    // post, so the search and the new name use the same i.
    const QString base = Copia("paciente");
    auto c = Conectar(base);
    TTable t(c.get(), QStringLiteral("Pacientes"));
    t.SetIndexFieldNames(QStringLiteral("Apellido;Nombre"));
    t.Open();
    t.FindNearest({QStringLiteral("A")}); // the first search is PrimeraBusqueda
    size_t i = 0;
    for (auto _ : st) {
        t.FindNearest({QString::fromUtf8(Teclas[i % std::size(Teclas)])});
        t.Edit();
        t.FieldByName(QStringLiteral("Apellido"))
            ->SetAsString(QString::fromUtf8(Teclas[(i + 7) % std::size(Teclas)]) +
                          QStringLiteral("z"));
        t.Post();
        ++i;
    }
}

void GrabarPaciente_Crudo(benchmark::State& st) {
    const QString base = Copia("pacientecrudo");
    TCrudo r(base);
    sqlite3_stmt* b = r.Preparar("SELECT Id FROM Pacientes WHERE Apellido COLLATE ES >= ? "
                                 "ORDER BY Apellido COLLATE ES, Nombre COLLATE ES, Id LIMIT 1");
    // The store writes every field of the record, under its lock: taken in
    // a transaction of its own (not synced), checked and released in the
    // write's transaction (synced).
    sqlite3_stmt* u = r.Preparar(
        "UPDATE Pacientes SET Control = Control, Apellido = ?, Nombre = Nombre, "
        "FechaDeNacimiento = FechaDeNacimiento, FechaDeAlta = FechaDeAlta, TipoDeDocumento = "
        "TipoDeDocumento, NroDeDocumento = NroDeDocumento, ObraSocial = ObraSocial, NroAfiliado = "
        "NroAfiliado, Observaciones = Observaciones, Contraindicaciones = Contraindicaciones, "
        "Direccion = Direccion, Telefono = Telefono WHERE Id = ?");
    sqlite3_stmt* releer = r.Preparar("SELECT * FROM Pacientes WHERE Id = ?");
    sqlite3_stmt* verBloqueo =
        r.Preparar("SELECT Sesion FROM Bloqueos WHERE Tabla = 'Pacientes' AND Clave = ?");
    sqlite3_stmt* tomar = r.Preparar(
        "INSERT OR REPLACE INTO Bloqueos (Tabla, Clave, Sesion, Estacion, Pid, Vence, Latido, "
        "Plazo) VALUES ('Pacientes', ?, 'crudo', 'crudo', 1, 0, 0, 30000)");
    sqlite3_stmt* soltar = r.Preparar("DELETE FROM Bloqueos WHERE Tabla = 'Pacientes' AND Clave = ?");
    // After the post the store reads the register's count and ends again
    // (as far as they had been read, and one page further from each) and
    // places the record among its new neighbours.
    sqlite3_stmt* cuenta = r.Preparar("SELECT Filas FROM Cantidades WHERE Tabla = 'Pacientes'");
    const char* const extremos[] = {
        "SELECT Id FROM Pacientes ORDER BY Apellido COLLATE ES, Nombre COLLATE ES, Id LIMIT 256",
        "SELECT Id FROM Pacientes ORDER BY Apellido COLLATE ES DESC, Nombre COLLATE ES DESC, Id "
        "DESC LIMIT 257",
        "SELECT Id FROM Pacientes ORDER BY Apellido COLLATE ES, Nombre COLLATE ES, Id LIMIT 256 "
        "OFFSET 256"};
    std::vector<sqlite3_stmt*> ends;
    for (const char* e : extremos)
        ends.push_back(r.Preparar(e));
    // Binds the id to the first parameter, steps through every row and resets. cuenta and the
    // three ends statements have no parameter, so the 0 passed for them binds nothing and only
    // their stepping counts.
    const auto paso = [](sqlite3_stmt* x, sqlite3_int64 id) {
        sqlite3_bind_int64(x, 1, id);
        while (sqlite3_step(x) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_int64(x, 0));
        sqlite3_reset(x);
    };
    TIslaCruda isla(r);
    size_t i = 0;
    for (auto _ : st) {
        sqlite3_bind_text(b, 1, Teclas[i % std::size(Teclas)], -1, SQLITE_STATIC);
        sqlite3_step(b);
        // The patient found is the one whose record is locked, rewritten and released below.
        const sqlite3_int64 id = sqlite3_column_int64(b, 0);
        sqlite3_reset(b);
        // The patient found shown among its neighbours, read again for the
        // edit, and after the post shown among its new ones.
        benchmark::DoNotOptimize(isla.Leer(id));
        r.Exec("PRAGMA synchronous=NORMAL");
        r.Exec("BEGIN IMMEDIATE");
        paso(verBloqueo, id);
        paso(tomar, id);
        r.Exec("COMMIT");
        r.Exec("PRAGMA synchronous=FULL");
        paso(releer, id);
        // The same new surname as the Store side: Teclas[(i + 7) % 18] followed by "z"; the array
        // lives until the update has been stepped and reset.
        const QByteArray ap =
            (QString::fromUtf8(Teclas[(i + 7) % std::size(Teclas)]) + QStringLiteral("z")).toUtf8();
        // Checking the lock, the update and the release commit together, so the lock is gone only
        // when the new surname is written.
        r.Exec("BEGIN IMMEDIATE");
        paso(verBloqueo, id);
        sqlite3_bind_text(u, 1, ap.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(u, 2, id);
        sqlite3_step(u);
        sqlite3_reset(u);
        paso(soltar, id);
        r.Exec("COMMIT");
        // The count and the three reads of the ends run after the commit, as the store reads them
        // after its post.
        paso(cuenta, 0);
        for (sqlite3_stmt* e : ends)
            paso(e, 0);
        benchmark::DoNotOptimize(isla.Leer(id));
        ++i;
    }
    for (sqlite3_stmt* x : ends)
        sqlite3_finalize(x);
    sqlite3_finalize(verBloqueo);
    sqlite3_finalize(tomar);
    sqlite3_finalize(soltar);
    sqlite3_finalize(cuenta);
    sqlite3_finalize(b);
    sqlite3_finalize(u);
    sqlite3_finalize(releer);
}

// Its own copy of the office; the Control table is opened once and handed to NumeroDeControl on
// every iteration.
void NumeroDeControl_Store(benchmark::State& st) {
    const QString base = Copia("numero");
    auto c = Conectar(base);
    TTable control(c.get(), QStringLiteral("Control"));
    for (auto _ : st)
        benchmark::DoNotOptimize(NumeroDeControl(control, 1));
}

// The increment and the read share one immediate transaction, so no other writer can get between
// them. The UPDATE has no WHERE and raises every row; the SELECT reads only the first row it
// returns.
void NumeroDeControl_Crudo(benchmark::State& st) {
    const QString base = Copia("numerocrudo");
    TCrudo r(base);
    sqlite3_stmt* u = r.Preparar("UPDATE Control SET Control = Control + 1");
    sqlite3_stmt* s = r.Preparar("SELECT Control FROM Control");
    for (auto _ : st) {
        r.Exec("BEGIN IMMEDIATE");
        sqlite3_step(u);
        sqlite3_reset(u);
        sqlite3_step(s);
        benchmark::DoNotOptimize(sqlite3_column_int(s, 0));
        sqlite3_reset(s);
        r.Exec("COMMIT");
    }
    sqlite3_finalize(u);
    sqlite3_finalize(s);
}
// Surname and first name, as the picker and the register's comma rule
// search: an index search whatever the size.
const char* const Pares[][2] = {{"Pérez", "Ju"},  {"García", "Ma"}, {"Muñoz", "Lu"},
                                {"Suárez", "Zo"}, {"Gómez", "A"},   {"Sosa", "Pablo"}};

// Each search gives both surname and name; the six pairs are cycled, on a table already searched
// once with "A".
void BuscarApellidoYNombre_Store(benchmark::State& st) {
    auto c = Conectar(archivo);
    TTable t(c.get(), QStringLiteral("Pacientes"));
    t.SetIndexFieldNames(QStringLiteral("Apellido;Nombre"));
    t.Open();
    t.FindNearest({QStringLiteral("A")});
    size_t i = 0;
    for (auto _ : st) {
        const auto& p = Pares[i++ % std::size(Pares)];
        t.FindNearest({QString::fromUtf8(p[0]), QString::fromUtf8(p[1])});
        benchmark::DoNotOptimize(t.FieldByName(QStringLiteral("Apellido"))->AsString());
    }
}

void BuscarApellidoYNombre_Crudo(benchmark::State& st) {
    // The store's plan: "= surname and >= name", then "> surname" when that
    // finds nothing, each a seek; then the record placed among its
    // neighbours.
    TCrudo r(archivo);
    // ?1 and ?2 are numbered, so the surname is bound once for this statement and once for the
    // fallback.
    sqlite3_stmt* s = r.Preparar("SELECT Id FROM Pacientes WHERE Apellido COLLATE ES = ?1 AND "
                                 "Nombre COLLATE ES >= ?2 "
                                 "ORDER BY Apellido COLLATE ES, Nombre COLLATE ES, Id LIMIT 1");
    sqlite3_stmt* s2 = r.Preparar("SELECT Id FROM Pacientes WHERE Apellido COLLATE ES > ?1 "
                                  "ORDER BY Apellido COLLATE ES, Nombre COLLATE ES, Id LIMIT 1");
    TIslaCruda isla(r);
    size_t i = 0;
    for (auto _ : st) {
        const auto& p = Pares[i++ % std::size(Pares)];
        sqlite3_bind_text(s, 1, p[0], -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, p[1], -1, SQLITE_STATIC);
        sqlite3_int64 id = -1;
        if (sqlite3_step(s) == SQLITE_ROW) id = sqlite3_column_int64(s, 0);
        sqlite3_reset(s);
        // The fallback for a surname with no name at or after the one given: e.g. when no "Suárez"
        // has a name at or after "Zo", the first patient with a surname after "Suárez" is taken.
        // When neither finds a row, id stays -1 and that is what isla.Leer receives.
        if (id < 0) {
            sqlite3_bind_text(s2, 1, p[0], -1, SQLITE_STATIC);
            if (sqlite3_step(s2) == SQLITE_ROW) id = sqlite3_column_int64(s2, 0);
            sqlite3_reset(s2);
        }
        benchmark::DoNotOptimize(isla.Leer(id));
    }
    sqlite3_finalize(s);
    sqlite3_finalize(s2);
}

// The keystroke right after a post that moved a patient in the register:
// only the search is timed.
void BusquedaTrasGrabar_Store(benchmark::State& st) {
    const QString base = Copia("tras");
    auto c = Conectar(base);
    TTable t(c.get(), QStringLiteral("Pacientes"));
    t.SetIndexFieldNames(QStringLiteral("Apellido;Nombre"));
    t.Open();
    t.FindNearest({QStringLiteral("A")}); // the key map is made once
    size_t i = 0;
    for (auto _ : st) {
        st.PauseTiming();
        t.FindNearest({QString::fromUtf8(Teclas[i % std::size(Teclas)])});
        t.Edit();
        t.FieldByName(QStringLiteral("Apellido"))
            ->SetAsString(QString::fromUtf8(Teclas[(i + 5) % std::size(Teclas)]) +
                          QStringLiteral("x"));
        t.Post();
        st.ResumeTiming();
        t.FindNearest({QString::fromUtf8(Teclas[(i + 11) % std::size(Teclas)])});
        benchmark::DoNotOptimize(t.FieldByName(QStringLiteral("Apellido"))->AsString());
        ++i;
    }
}

// A patient's appointment history, the data module's own query.
void HistorialDelPaciente_Store(benchmark::State& st) {
    // The count of patients is taken once from MAX(Control), with 1 when no row comes back, and
    // the query is finished before the loop so it holds no statement open while timing.
    auto c = Conectar(archivo);
    TQuery q(c.get());
    q.SetSQL(TDatosPacientes::SqlDeTurnosDelPaciente());
    QRandomGenerator azar(3);
    int pacientes = 0;
    {
        QSqlQuery& n = c->Ejecutar(QStringLiteral("SELECT MAX(Control) FROM Pacientes"));
        pacientes = n.next() ? n.value(0).toInt() : 1;
        n.finish();
    }
    for (auto _ : st) {
        q.Close();
        // bounded(pacientes) gives 0 to pacientes - 1, so the controls asked for run from 1 to
        // pacientes. The same seed as the raw side asks for the same sequence of patients when
        // both read the same maximum.
        q.SetParam(QStringLiteral("Control"), 1 + int(azar.bounded(pacientes)));
        q.Open();
        benchmark::DoNotOptimize(q.RecordCount());
    }
}

// ?1 is used in both halves; UNION drops duplicate rows, so a slot holding the patient in both
// places is counted once. The rows are counted as they are stepped.
void HistorialDelPaciente_Crudo(benchmark::State& st) {
    TCrudo r(archivo);
    sqlite3_stmt* s = r.Preparar(
        "SELECT * FROM (SELECT * FROM Turnos WHERE ControlPaciente1 = ?1 AND ControlPaciente1 > 0 "
        "UNION SELECT * FROM Turnos WHERE ControlPaciente2 = ?1 AND ControlPaciente2 > 0) AS t "
        "ORDER BY Fecha, Hora");
    sqlite3_stmt* n = r.Preparar("SELECT MAX(Control) FROM Pacientes");
    sqlite3_step(n);
    const int pacientes = sqlite3_column_int(n, 0);
    sqlite3_finalize(n);
    QRandomGenerator azar(3);
    for (auto _ : st) {
        sqlite3_bind_int(s, 1, 1 + int(azar.bounded(pacientes)));
        int filas = 0;
        while (sqlite3_step(s) == SQLITE_ROW)
            ++filas;
        sqlite3_reset(s);
        benchmark::DoNotOptimize(filas);
    }
    sqlite3_finalize(s);
}

// Entering the cash section: the movements in their order, at the last one.
void UltimoMovimiento_Store(benchmark::State& st) {
    // A new table per iteration, ordered by date and control and placed on its last movement, so
    // the figure holds opening a book at its end.
    auto c = Conectar(archivo);
    for (auto _ : st) {
        TTable t(c.get(), QStringLiteral("MovimientosDeCaja"));
        t.SetIndexFieldNames(QStringLiteral("Fecha;Control"));
        t.Open();
        t.Last();
        benchmark::DoNotOptimize(t.RecNo());
        st.counters["RSS_MB"] = RssMb();
    }
}

// A movement added after entering the cash section by its last one: the
// post itself, timed alone, on a book freshly entered each time (a book
// already read whole would hide the cost of the first post).
void MovimientoTrasEntrar_Store(benchmark::State& st) {
    // t is declared outside the loop so that its reset below runs while timing is paused; were it
    // declared inside, its destruction would fall in the timing.
    const QString base = Copia("movimiento");
    auto c = Conectar(base);
    int i = 0;
    std::unique_ptr<TTable> t;
    for (auto _ : st) {
        st.PauseTiming();
        t = std::make_unique<TTable>(c.get(), QStringLiteral("MovimientosDeCaja"));
        t->SetIndexFieldNames(QStringLiteral("Fecha;Control"));
        t->Open();
        t->Last();
        // Dated on the book's last day, as today's movements are.
        const QDate dia = t->FieldByName(QStringLiteral("Fecha"))->AsDate();
        st.ResumeTiming();
        // Each movement gets its own control, 90000000, 90000001 and so on, across iterations.
        t->AppendRecord({90000000 + i++, dia, QStringLiteral("Perez, Juan"),
                         QStringLiteral("Consulta"), 1500.0});
        benchmark::DoNotOptimize(t->RecNo());
        st.PauseTiming();
        st.counters["RSS_MB"] = RssMb();
        t.reset();
        st.ResumeTiming();
    }
}

// What the store reads to enter the book by its last movement: the kept
// count, the last 256 keys and the page of 64 rows at the end.
void UltimoMovimiento_Crudo(benchmark::State& st) {
    // The keys are read in descending order, so the 256 taken are the last ones; PrimeraPantalla
    // then reads the count, the keys and the page of 64 rows as for the register.
    TCrudo r(archivo);
    sqlite3_stmt* cuenta =
        r.Preparar("SELECT Filas FROM Cantidades WHERE Tabla = 'MovimientosDeCaja'");
    sqlite3_stmt* claves = r.Preparar(
        "SELECT Id FROM MovimientosDeCaja ORDER BY Fecha DESC, Control DESC, Id DESC LIMIT 256");
    sqlite3_stmt* pagina = r.Preparar(
        ("SELECT Id, * FROM MovimientosDeCaja WHERE Id IN (" + SesentaYCuatro() + ")").c_str());
    for (auto _ : st)
        benchmark::DoNotOptimize(PrimeraPantalla(r, cuenta, claves, pagina));
    sqlite3_finalize(cuenta);
    sqlite3_finalize(claves);
    sqlite3_finalize(pagina);
}
} // namespace

// Benchmarks run in the order registered. Fixed counts keep the costly cases to a few runs, and
// the rest let the library choose how many iterations to run.
BENCHMARK(BuscarApellidoYNombre_Store)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuscarApellidoYNombre_Crudo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BusquedaTrasGrabar_Store)->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(HistorialDelPaciente_Store)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(HistorialDelPaciente_Crudo)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(UltimoMovimiento_Store)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(UltimoMovimiento_Crudo)->Unit(benchmark::kMicrosecond);
BENCHMARK(MovimientoTrasEntrar_Store)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(AbrirRegistro_Store)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(AbrirRegistro_Crudo)->Unit(benchmark::kMillisecond)->Iterations(5);
// 18 iterations, the size of Teclas, so each prefix is the first search of a new register exactly
// once.
BENCHMARK(PrimeraBusqueda_Store)->Unit(benchmark::kMicrosecond)->Iterations(18);
BENCHMARK(PrimeraBusqueda_Crudo)->Unit(benchmark::kMicrosecond)->Iterations(18);
BENCHMARK(FindNearest_Store)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindNearest_Crudo)->Unit(benchmark::kMicrosecond);
BENCHMARK(DiaNuevo_Store)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(DiaNuevo_Crudo)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(EditarYGrabar_Store)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(EditarYGrabar_Crudo)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(GrabarPaciente_Store)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(GrabarPaciente_Crudo)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(NumeroDeControl_Store)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(NumeroDeControl_Crudo)->Unit(benchmark::kMillisecond)->Iterations(200);

// benchmark::Initialize takes out its own flags after the application has seen argv. archivo is
// set before the run since every benchmark reads it or copies it.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    archivo = OficinaDeLaCorrida();
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
