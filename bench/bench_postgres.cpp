// The table store on PostgreSQL against the same statements sent through raw
// libpq, on the same server and the same large office: opening the patient
// register, FindNearest per keystroke, making a new day of 144 slots, Edit to
// Post of one slot with its lock, and one control number. The server comes
// from the libpq environment (bench/correr_postgres.sh starts a throwaway one).
#include "Alias.h"
#include "Conexion.h"
#include "GeneradorOficina.h"
#include "NumeroDeControl.h"
#include "Tabla.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
std::unique_ptr<TConexion> Conectar() {
    TAlias a;
    a.motor = TAlias::Motor::Postgres; // no service: the PG* environment
    return TConexion::Abrir(a);
}

struct TCrudo {
    PGconn* c = PQconnectdb("");
    TCrudo() {
        if (PQstatus(c) != CONNECTION_OK) {
            std::fprintf(stderr, "%s", PQerrorMessage(c));
            std::exit(1);
        }
    }
    ~TCrudo() { PQfinish(c); }
    void Preparar(const char* nombre, const char* sql) {
        PQclear(PQprepare(c, nombre, sql, 0, nullptr));
    }
    PGresult* Correr(const char* nombre, std::vector<const char*> v = {}) {
        return PQexecPrepared(c, nombre, int(v.size()), v.data(), nullptr, nullptr, 0);
    }
    void Exec(const char* sql) { PQclear(PQexec(c, sql)); }
};

// Copies the generated office's patients and slots into the server's
// schema, which the store made.
void Cargar(const QString& archivo) {
    { auto c = Conectar(); }
    TCrudo r;
    PGresult* n = PQexec(r.c, "SELECT count(*) FROM Pacientes");
    const bool vacia = QByteArray(PQgetvalue(n, 0, 0)) == "0";
    PQclear(n);
    if (!vacia) return;
    sqlite3* db = nullptr;
    sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const auto copiar = [&](const char* tabla, const char* columnas) {
        const QByteArray copia = QByteArray("COPY ") + tabla + " (" + columnas + ") FROM STDIN";
        PQclear(PQexec(r.c, copia.constData()));
        sqlite3_stmt* s = nullptr;
        const QByteArray sel = QByteArray("SELECT ") + columnas + " FROM " + tabla;
        sqlite3_prepare_v2(db, sel.constData(), -1, &s, nullptr);
        QByteArray lote;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                if (i) lote += '\t';
                if (sqlite3_column_type(s, i) == SQLITE_NULL) {
                    lote += "\\N";
                    continue;
                }
                QByteArray v(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
                v.replace('\\', "\\\\")
                    .replace('\t', "\\t")
                    .replace('\n', "\\n")
                    .replace('\r', "\\r");
                lote += v;
            }
            lote += '\n';
            if (lote.size() > (1 << 20)) {
                PQputCopyData(r.c, lote.constData(), int(lote.size()));
                lote.clear();
            }
        }
        PQputCopyData(r.c, lote.constData(), int(lote.size()));
        PQputCopyEnd(r.c, nullptr);
        PGresult* fin = PQgetResult(r.c);
        if (PQresultStatus(fin) != PGRES_COMMAND_OK)
            std::fprintf(stderr, "%s", PQresultErrorMessage(fin));
        PQclear(fin);
        sqlite3_finalize(s);
        const QByteArray sec = QByteArray("SELECT setval(pg_get_serial_sequence('") + tabla +
                               "', 'id'), (SELECT max(Id) FROM " + tabla + "))";
        PQclear(PQexec(r.c, sec.constData()));
    };
    copiar("Pacientes",
           "Id, Control, Apellido, Nombre, FechaDeNacimiento, FechaDeAlta, TipoDeDocumento, "
           "NroDeDocumento, ObraSocial, NroAfiliado, Observaciones, Contraindicaciones, "
           "Direccion, Telefono");
    copiar("Turnos",
           "Id, Fecha, Hora, ControlPaciente1, Paciente1, TelefonoPaciente1, EstadoPaciente1, "
           "ControlPaciente2, Paciente2, TelefonoPaciente2, EstadoPaciente2");
    sqlite3_close(db);
    // What autovacuum does after a bulk load: without the visibility map
    // every index-only read of the register fetches each row from the
    // heap (200,000 heap fetches, half a second, on a just-loaded office).
    r.Exec("VACUUM ANALYZE");
}

const char* const Teclas[] = {"G",    "Ga", "Gar", "Garc", "Garcí", "García", "M", "Mu", "Muñ",
                              "Muño", "P",  "Pe",  "Pér",  "Pére",  "Z",      "S", "Sá", "Sán"};

void AbrirRegistro_Store(benchmark::State& st) {
    auto c = Conectar();
    for (auto _ : st) {
        TTable t(c.get(), QStringLiteral("Pacientes"));
        t.SetIndexFieldNames(QStringLiteral("Apellido;Nombre"));
        t.Open();
        benchmark::DoNotOptimize(t.RecordCount());
        // The first screen, as the register's list shows it.
        for (int i = 0; i < 30 && !t.Eof(); ++i, t.Next())
            benchmark::DoNotOptimize(t.FieldByName(QStringLiteral("Apellido"))->AsString());
        st.counters["RSS_MB"] = RssMb();
    }
}

// The first keystroke in a register just opened (its first screen shown),
// timed alone, each time on a new register.
void PrimeraBusqueda_Store(benchmark::State& st) {
    auto c = Conectar();
    // The statements of the keystroke alone, each a round trip.
    qint64 enviadas = 0;
    bool contar = false;
    c->AlEjecutar = [&](const QString&, const QVariantList&) { enviadas += contar; };
    size_t i = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto t = std::make_unique<TTable>(c.get(), QStringLiteral("Pacientes"));
        t->SetIndexFieldNames(QStringLiteral("Apellido;Nombre"));
        t->Open();
        benchmark::DoNotOptimize(t->FieldByName(QStringLiteral("Apellido"))->AsString());
        contar = true;
        st.ResumeTiming();
        t->FindNearest({QString::fromUtf8(Teclas[i++ % std::size(Teclas)])});
        benchmark::DoNotOptimize(t->FieldByName(QStringLiteral("Apellido"))->AsString());
        st.PauseTiming();
        contar = false;
        st.counters["RSS_MB"] = RssMb();
        t.reset();
        st.ResumeTiming();
    }
    c->AlEjecutar = nullptr;
    st.counters["IdasYVueltas"] = double(enviadas) / double(st.iterations());
}

// The page of 64 rows the store reads around a row: its keys bound.
std::string PaginaPorId() {
    std::string sql = "SELECT Id, * FROM Pacientes WHERE Id IN (";
    for (int i = 1; i <= 64; ++i)
        sql += (i > 1 ? ",$" : "$") + std::to_string(i);
    return sql + ")";
}

int LeerPagina(TCrudo& r, const std::vector<long long>& ids) {
    std::vector<std::string> texto;
    for (int i = 0; i < 64; ++i)
        texto.push_back(std::to_string(i < int(ids.size()) ? ids[size_t(i)] : -1));
    std::vector<const char*> v;
    for (const auto& t : texto)
        v.push_back(t.c_str());
    PGresult* res = r.Correr("pagina", v);
    const int n = PQntuples(res);
    PQclear(res);
    return n;
}

// What the store reads to open the register and show its first screen:
// the kept count, the first 256 keys and a page of 64 rows.
void AbrirRegistro_Crudo(benchmark::State& st) {
    TCrudo r;
    r.Preparar("cuenta", "SELECT Filas FROM Cantidades WHERE Tabla = 'Pacientes'");
    r.Preparar("abrir", "SELECT Id FROM Pacientes ORDER BY Apellido COLLATE es_primaria, "
                        "Nombre COLLATE es_primaria, Id LIMIT 256");
    r.Preparar("pagina", PaginaPorId().c_str());
    for (auto _ : st) {
        PQclear(r.Correr("cuenta"));
        PGresult* res = r.Correr("abrir");
        std::vector<long long> ids;
        for (int i = 0; i < PQntuples(res); ++i)
            ids.push_back(std::atoll(PQgetvalue(res, i, 0)));
        PQclear(res);
        benchmark::DoNotOptimize(LeerPagina(r, ids));
    }
}

// The store's reads to place a record found in the middle of the register:
// its order values, up to 64 keys on each side as the order's parts one
// by one, and the page of rows around it.
struct TIslaCruda {
    TCrudo& r;
    explicit TIslaCruda(TCrudo& crudo) : r(crudo) {
        r.Preparar("valores", "SELECT Apellido, Nombre FROM Pacientes WHERE Id = $1");
        const char* const donde[3] = {
            "Apellido COLLATE es_primaria = $1 AND Nombre COLLATE es_primaria = $2 AND Id %s $3",
            "Apellido COLLATE es_primaria = $1 AND Nombre COLLATE es_primaria %s $2 AND $3::bigint "
            "IS NOT NULL",
            "Apellido COLLATE es_primaria %s $1 AND $2::text IS NOT NULL AND $3::bigint IS NOT "
            "NULL"};
        for (int lado = 0; lado < 2; ++lado)
            for (int k = 0; k < 3; ++k) {
                char condicion[256], sql[768], nombre[16];
                std::snprintf(condicion, sizeof condicion, donde[k], lado ? ">" : "<");
                const char* d = lado ? "" : " DESC";
                std::snprintf(sql, sizeof sql,
                              "SELECT Id FROM Pacientes WHERE %s ORDER BY Apellido COLLATE "
                              "es_primaria%s, Nombre COLLATE es_primaria%s, Id%s LIMIT $4",
                              condicion, d, d, d);
                std::snprintf(nombre, sizeof nombre, "isla%d%d", lado, k);
                r.Preparar(nombre, sql);
            }
    }
    // conPagina false: the island a post reads around the record it wrote,
    // whose row the store already holds.
    int Leer(long long id, bool conPagina = true) {
        const std::string i = std::to_string(id);
        PGresult* v = r.Correr("valores", {i.c_str()});
        if (PQntuples(v) == 0) {
            PQclear(v);
            return 0;
        }
        std::vector<long long> claves[2];
        for (int lado = 0; lado < 2; ++lado)
            for (int k = 0; k < 3 && claves[lado].size() < 64; ++k) {
                char nombre[16];
                std::snprintf(nombre, sizeof nombre, "isla%d%d", lado, k);
                const std::string cuantos = std::to_string(64 - claves[lado].size());
                PGresult* res = r.Correr(
                    nombre, {PQgetvalue(v, 0, 0), PQgetvalue(v, 0, 1), i.c_str(), cuantos.c_str()});
                for (int f = 0; f < PQntuples(res); ++f)
                    claves[lado].push_back(std::atoll(PQgetvalue(res, f, 0)));
                PQclear(res);
            }
        PQclear(v);
        if (!conPagina) return int(claves[0].size() + claves[1].size());
        std::vector<long long> pagina;
        for (size_t k = std::min<size_t>(16, claves[0].size()); k > 0; --k)
            pagina.push_back(claves[0][k - 1]);
        pagina.push_back(id);
        for (size_t k = 0; k < claves[1].size() && pagina.size() < 64; ++k)
            pagina.push_back(claves[1][k]);
        return LeerPagina(r, pagina) + int(claves[0].size() + claves[1].size());
    }
};

void PrimeraBusqueda_Crudo(benchmark::State& st);

void FindNearest_Store(benchmark::State& st) {
    auto c = Conectar();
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

void FindNearest_Crudo(benchmark::State& st) {
    TCrudo r;
    r.Preparar("cerca",
               "SELECT Id FROM Pacientes WHERE Apellido COLLATE es_primaria >= $1 ORDER BY "
               "Apellido COLLATE es_primaria, Nombre COLLATE es_primaria, Id LIMIT 1");
    r.Preparar("pagina", PaginaPorId().c_str());
    TIslaCruda isla(r);
    size_t i = 0;
    for (auto _ : st) {
        PGresult* res = r.Correr("cerca", {Teclas[i++ % std::size(Teclas)]});
        const long long id = PQntuples(res) ? std::atoll(PQgetvalue(res, 0, 0)) : -1;
        PQclear(res);
        benchmark::DoNotOptimize(isla.Leer(id));
    }
}

// The same reads as any keystroke's: the first one has no other to make.
void PrimeraBusqueda_Crudo(benchmark::State& st) {
    FindNearest_Crudo(st);
}

// After the last day of the large office (1990 to 2275).
QDate diaStore(2400, 1, 1), diaCrudo(2600, 1, 1);

void DiaNuevo_Store(benchmark::State& st) {
    auto c = Conectar();
    TTable t(c.get(), QStringLiteral("Turnos"));
    t.SetIndexFieldNames(QStringLiteral("Fecha;Hora"));
    t.Open();
    t.SetRange({QDate(1990, 1, 1)}, {QDate(1990, 1, 1)});
    for (auto _ : st) {
        const QDate d = diaStore = diaStore.addDays(1);
        InsertarDiaDeTurnos(*c, d);
        t.SetRange({d}, {d});
        benchmark::DoNotOptimize(t.RecordCount());
    }
}

void DiaNuevo_Crudo(benchmark::State& st) {
    TCrudo r;
    r.Preparar("dia",
               "INSERT INTO Turnos (Fecha, Hora, ControlPaciente1, Paciente1, TelefonoPaciente1, "
               "EstadoPaciente1, ControlPaciente2, Paciente2, TelefonoPaciente2, EstadoPaciente2) "
               "VALUES ($1,$2,0,'','','',0,'','','')");
    for (auto _ : st) {
        diaCrudo = diaCrudo.addDays(1);
        const QByteArray fecha = diaCrudo.toString(Qt::ISODate).toUtf8();
        r.Exec("BEGIN");
        for (int h = 0; h < 24; ++h)
            for (int m = 0; m < 60; m += 10) {
                char hora[16];
                std::snprintf(hora, sizeof hora, "%02d:%02d:00", h, m);
                PQclear(r.Correr("dia", {fecha.constData(), hora}));
            }
        r.Exec("COMMIT");
    }
}

void EditarYGrabar_Store(benchmark::State& st) {
    auto c = Conectar();
    TTable t(c.get(), QStringLiteral("Turnos"));
    t.SetIndexFieldNames(QStringLiteral("Fecha;Hora"));
    t.Open();
    t.SetRange({QDate(1991, 6, 1)}, {QDate(1991, 6, 1)});
    t.FindNearest({QDate(1991, 6, 1), QTime(10, 0)});
    if (t.FieldByName(QStringLiteral("Hora"))->AsTime() != QTime(10, 0))
        st.SkipWithError("no slot");
    int n = 0;
    // Every statement the connection sends, transaction ends included, is
    // a round trip to the server.
    qint64 enviadas = 0;
    c->AlEjecutar = [&](const QString&, const QVariantList&) { ++enviadas; };
    for (auto _ : st) {
        t.Edit();
        t.FieldByName(QStringLiteral("Paciente1"))
            ->SetAsString(QStringLiteral("Paciente %1").arg(n++));
        t.Post();
    }
    c->AlEjecutar = nullptr;
    st.counters["IdasYVueltas"] = double(enviadas) / double(st.iterations());
}

void EditarYGrabar_Crudo(benchmark::State& st) {
    TCrudo r;
    r.Preparar("editar",
               "UPDATE Turnos SET Paciente1 = $1 WHERE Fecha = '1991-06-01' AND Hora = '10:00:00'");
    int n = 0;
    for (auto _ : st) {
        const QByteArray p = QStringLiteral("Paciente %1").arg(n++).toUtf8();
        r.Exec("BEGIN");
        PQclear(r.Correr("editar", {p.constData()}));
        r.Exec("COMMIT");
    }
}

// A change of surname in the open register: the record moves to its new
// place in the list (the post places it among its new neighbours).
void GrabarPaciente_Store(benchmark::State& st) {
    auto c = Conectar();
    TTable t(c.get(), QStringLiteral("Pacientes"));
    t.SetIndexFieldNames(QStringLiteral("Apellido;Nombre"));
    t.Open();
    t.FindNearest({QStringLiteral("A")}); // the first search is PrimeraBusqueda
    qint64 enviadas = 0;
    const bool mostrar = qEnvironmentVariableIsSet("SARVENDOS_BENCH_SENTENCIAS");
    c->AlEjecutar = [&](const QString& sql, const QVariantList&) {
        ++enviadas;
        if (mostrar) std::fprintf(stderr, "  %s\n", qPrintable(sql));
    };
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
    c->AlEjecutar = nullptr;
    st.counters["IdasYVueltas"] = double(enviadas) / double(st.iterations());
}

// The store's statements for the same change: the search and the island
// around the patient found with its page, the lock, the record read again,
// the write that checks the lock is still this session's, the release; then
// the kept count, the register's first keys and the island around the
// record at its new place.
void GrabarPaciente_Crudo(benchmark::State& st) {
    TCrudo r;
    r.Preparar("cerca",
               "SELECT Id FROM Pacientes WHERE Apellido COLLATE es_primaria >= $1 ORDER BY "
               "Apellido COLLATE es_primaria, Nombre COLLATE es_primaria, Id LIMIT 1");
    r.Preparar("pagina", PaginaPorId().c_str());
    r.Preparar("tomar", "SELECT pg_try_advisory_lock($1::bigint)");
    r.Preparar("releer", "SELECT Control, Apellido, Nombre, FechaDeNacimiento, FechaDeAlta, "
                         "TipoDeDocumento, NroDeDocumento, ObraSocial, NroAfiliado, Observaciones, "
                         "Contraindicaciones, Direccion, Telefono FROM Pacientes WHERE Id = $1");
    r.Preparar("grabar",
               "UPDATE Pacientes SET Control = Control, Apellido = $1, Nombre = Nombre, "
               "FechaDeNacimiento = FechaDeNacimiento, FechaDeAlta = FechaDeAlta, TipoDeDocumento "
               "= TipoDeDocumento, NroDeDocumento = NroDeDocumento, ObraSocial = ObraSocial, "
               "NroAfiliado = NroAfiliado, Observaciones = Observaciones, Contraindicaciones = "
               "Contraindicaciones, Direccion = Direccion, Telefono = Telefono WHERE Id = $2 AND "
               "EXISTS (SELECT 1 FROM pg_locks WHERE locktype = 'advisory' AND objsubid = 1 AND "
               "granted AND pid = pg_backend_pid() AND classid::bigint = $3::bigint >> 32 AND "
               "objid::bigint = $3::bigint & 4294967295)");
    r.Preparar("soltar", "SELECT pg_advisory_unlock($1::bigint)");
    r.Preparar("cuenta", "SELECT Filas FROM Cantidades WHERE Tabla = 'Pacientes'");
    r.Preparar("inicio", "SELECT Id FROM Pacientes ORDER BY Apellido COLLATE es_primaria, "
                         "Nombre COLLATE es_primaria, Id LIMIT 65 OFFSET 0");
    TIslaCruda isla(r);
    size_t i = 0;
    for (auto _ : st) {
        PGresult* res = r.Correr("cerca", {Teclas[i % std::size(Teclas)]});
        const long long id = PQntuples(res) ? std::atoll(PQgetvalue(res, 0, 0)) : -1;
        PQclear(res);
        benchmark::DoNotOptimize(isla.Leer(id));
        const std::string clave = std::to_string((7LL << 32) + id), ids = std::to_string(id);
        PQclear(r.Correr("tomar", {clave.c_str()}));
        PQclear(r.Correr("releer", {ids.c_str()}));
        const QByteArray ap =
            (QString::fromUtf8(Teclas[(i + 7) % std::size(Teclas)]) + QStringLiteral("z")).toUtf8();
        res = r.Correr("grabar", {ap.constData(), ids.c_str(), clave.c_str()});
        if (QByteArray(PQcmdTuples(res)) != "1") st.SkipWithError("no se grabó");
        PQclear(res);
        PQclear(r.Correr("soltar", {clave.c_str()}));
        PQclear(r.Correr("cuenta"));
        PQclear(r.Correr("inicio"));
        benchmark::DoNotOptimize(isla.Leer(id, false));
        ++i;
    }
}

void NumeroDeControl_Store(benchmark::State& st) {
    auto c = Conectar();
    TTable control(c.get(), QStringLiteral("Control"));
    for (auto _ : st)
        benchmark::DoNotOptimize(NumeroDeControl(control, 1));
}

void NumeroDeControl_Crudo(benchmark::State& st) {
    TCrudo r;
    r.Preparar("sumar", "UPDATE Control SET Control = Control + 1");
    r.Preparar("leer", "SELECT Control FROM Control");
    for (auto _ : st) {
        r.Exec("BEGIN");
        PQclear(r.Correr("sumar"));
        PGresult* res = r.Correr("leer");
        benchmark::DoNotOptimize(std::atoi(PQgetvalue(res, 0, 0)));
        PQclear(res);
        r.Exec("COMMIT");
    }
}
} // namespace

BENCHMARK(AbrirRegistro_Store)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(AbrirRegistro_Crudo)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PrimeraBusqueda_Store)->Unit(benchmark::kMillisecond)->Iterations(18);
BENCHMARK(PrimeraBusqueda_Crudo)->Unit(benchmark::kMillisecond)->Iterations(18);
BENCHMARK(FindNearest_Store)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindNearest_Crudo)->Unit(benchmark::kMicrosecond);
BENCHMARK(DiaNuevo_Store)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(DiaNuevo_Crudo)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(EditarYGrabar_Store)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(EditarYGrabar_Crudo)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(GrabarPaciente_Store)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(GrabarPaciente_Crudo)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(NumeroDeControl_Store)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(NumeroDeControl_Crudo)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString archivo = OficinaDeLaCorrida();
    std::fprintf(stderr, "Cargando en el servidor...\n");
    Cargar(archivo);
    {
        // Write figures mean something only on a server that syncs them.
        auto c = Conectar();
        QSqlQuery& q = c->Ejecutar(QStringLiteral("SHOW fsync"));
        const QString fsync = q.next() ? q.value(0).toString() : QString();
        q.finish();
        std::fprintf(stderr, "fsync del servidor: %s\n", qPrintable(fsync));
        if (fsync != QStringLiteral("on")) {
            std::fprintf(stderr, "El servidor corre con fsync desactivado: correr con "
                                 "bench/correr_postgres.sh\n");
            return 1;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
