// The patient register on the user-interface thread of a large office, each
// operation beside the same reads made through raw sqlite3 statements:
// opening the register, one keystroke in its search box, the next patient
// with the four lists that hang from it, the appointment history ticked,
// the patient with 5,000 history entries, and deleting that patient. The
// store's operations include painting the lists they change.
#include "Alias.h"
#include "Carpetas.h"
#include "Conexion.h"
#include "DatosDelRegistro.h"
#include "DatosPacientes.h"
#include "GeneradorOficina.h"
#include "GrillaDatos.h"
#include "Modulo.h"
#include "OrdenEspanol.h"
#include "PanelDatosPacientes.h"
#include "PanelHistoria.h"
#include "PestanaDomicilios.h"
#include "SeccionPacientes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {
QString archivo;
TTamanoOficina tamano;
QTemporaryDir* carpeta = nullptr;
QString copia; // the office the benchmarks write into

// A program folder with the office's defaults (the dialogs read their pick
// lists at start) over one copy of the large database, made once: deleting
// a patient must not touch the cached office.
void PrepararPrograma() {
    carpeta = new QTemporaryDir;
    const QString programa = carpeta->path() + QStringLiteral("/programa/");
    QDir().mkpath(programa + QStringLiteral("Datos"));
    const QString defaults = QStringLiteral(SARVENDOS_DEFAULTS);
    QFile::copy(defaults + QStringLiteral("/Sistema.Ini"),
                programa + QStringLiteral("Sistema.Ini"));
    for (const QString& n : QDir(defaults + QStringLiteral("/Datos")).entryList(QDir::Files))
        QFile::copy(defaults + QStringLiteral("/Datos/") + n,
                    programa + QStringLiteral("Datos/") + n);
    Carpetas().Fijar(programa, carpeta->path() + QStringLiteral("/maquina"),
                     carpeta->path() + QStringLiteral("/maquina/Temp/Zorv"));
    copia = programa + QStringLiteral("Datos/Sarvendo.db");
    QFile::copy(archivo, copia);
}

// One station: the data module and the patient section inside a window the
// size of the main window's work area, the "Datos" panel shown.
struct TEstacion {
    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<QWidget> ventana;
    std::unique_ptr<TSeccionPacientes> seccion;

    TEstacion() {
        TAlias a;
        a.archivo = copia;
        modulo = std::make_unique<TModulo>(a);
        ventana = std::make_unique<QWidget>();
        ventana->resize(680, 500);
    }
    // What the main window does when the section's header is chosen.
    void AbrirRegistro() {
        seccion = std::make_unique<TSeccionPacientes>(*modulo, ventana.get());
        seccion->Mostrar();
        MostrarPanel(seccion->pDatosPacientes);
        seccion->Entrar();
        Pintar(seccion->pDatosPacientes->GrillaPacientes);
    }
    void MostrarPanel(QWidget* panel) {
        for (const auto& item : seccion->Items())
            item.Panel->setVisible(item.Panel == panel);
        ventana->show();
    }
    static void Pintar(QAbstractItemView* v) {
        QApplication::processEvents();
        v->viewport()->repaint();
    }
    // The lists of the current patient: the two on the tab shown are
    // painted, the history and the images (on panels not shown) are asked
    // what a list over them asks first.
    void PintarDetalles() {
        TPestanaDomicilios* d = seccion->pDatosPacientes->Domicilios;
        Pintar(d->GrillaDirecciones);
        Pintar(d->GrillaComunicaciones);
        benchmark::DoNotOptimize(modulo->Parte<TDatosPacientes>().tHC->RecordCount());
        benchmark::DoNotOptimize(modulo->Parte<TDatosPacientes>().tImagenes->RecordCount());
    }
};

TEstacion* estacion = nullptr;

TEstacion& Estacion() {
    if (!estacion) {
        estacion = new TEstacion;
        estacion->AbrirRegistro();
    }
    return *estacion;
}

// Steps a statement to its end reading every column, as a list showing the
// rows would; gives the rows read.
int LeerTodo(sqlite3_stmt* s) {
    int filas = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++filas;
        for (int c = 0, n = sqlite3_column_count(s); c < n; ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(s, c));
    }
    sqlite3_reset(s);
    return filas;
}

// The reads that follow a patient through raw statements, as the store
// makes them for a list: each detail's count, then its first page in order.
struct TDetallesCrudos {
    std::vector<sqlite3_stmt*> s;
    explicit TDetallesCrudos(TCrudo& r) {
        const char* const detalles[][2] = {
            {"Direcciones WHERE Control = ?", "Control, Tipo COLLATE ES, Id"},
            {"Comunicar WHERE Control = ?", "Control, Tipo COLLATE ES, Id"},
            {"HistoriasClinicas WHERE Control = ?", "Control, Fecha, Id"},
            {"Imagenes WHERE ControlPaciente = ?", "ControlPaciente, Fecha, Id"}};
        for (const auto& d : detalles) {
            s.push_back(r.Preparar((QByteArray("SELECT COUNT(*) FROM ") + d[0]).constData()));
            s.push_back(
                r.Preparar((QByteArray("SELECT * FROM ") + d[0] + " ORDER BY " + d[1] + " LIMIT 64")
                               .constData()));
        }
    }
    ~TDetallesCrudos() {
        for (sqlite3_stmt* x : s)
            sqlite3_finalize(x);
    }
    int Leer(sqlite3_int64 control) {
        int filas = 0;
        for (size_t i = 0; i < s.size(); i += 2) {
            sqlite3_bind_int64(s[i], 1, control);
            sqlite3_step(s[i]);
            filas += sqlite3_column_int(s[i], 0);
            sqlite3_reset(s[i]);
            sqlite3_bind_int64(s[i + 1], 1, control);
            LeerTodo(s[i + 1]);
        }
        return filas;
    }
};

const char* const OrdenPacientes = " ORDER BY Apellido COLLATE ES, Nombre COLLATE ES, Id";

// The section made and shown, the list's keys read, the first screen and
// the first patient's lists painted. The data module is open already, as
// it is from start-up.
void AbrirRegistro_Store(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        auto e = std::make_unique<TEstacion>();
        st.ResumeTiming();
        e->AbrirRegistro();
        e->PintarDetalles();
        st.PauseTiming();
        st.counters["RSS_MB"] = RssMb();
        e.reset();
        st.ResumeTiming();
    }
}

// The store counts the register and reads the keys of its first screen
// only; the same reads here.
void AbrirRegistro_Crudo(benchmark::State& st) {
    TCrudo r(copia);
    TDetallesCrudos d(r);
    sqlite3_stmt* cuenta = r.Preparar("SELECT COUNT(*) FROM Pacientes");
    const QByteArray sql =
        QByteArray("SELECT Control, * FROM Pacientes") + OrdenPacientes + " LIMIT 64";
    sqlite3_stmt* pagina = r.Preparar(sql.constData());
    for (auto _ : st) {
        sqlite3_step(cuenta);
        benchmark::DoNotOptimize(sqlite3_column_int64(cuenta, 0));
        sqlite3_reset(cuenta);
        sqlite3_step(pagina);
        const sqlite3_int64 primero = sqlite3_column_int64(pagina, 0);
        sqlite3_reset(pagina);
        LeerTodo(pagina);
        benchmark::DoNotOptimize(d.Leer(primero));
    }
    sqlite3_finalize(pagina);
    sqlite3_finalize(cuenta);
}

const char* const Teclas[] = {"G",    "Ga", "Gar", "Garc", "Garcí", "García", "M", "Mu", "Muñ",
                              "Muño", "P",  "Pe",  "Pér",  "Pére",  "Z",      "S", "Sá", "Sán"};

// The register follows each keystroke: the patient found, the list painted
// around it and its lists.
void TeclaEnBuscador_Store(benchmark::State& st) {
    TEstacion& e = Estacion();
    e.MostrarPanel(e.seccion->pDatosPacientes);
    QLineEdit* buscado = e.seccion->pDatosPacientes->PacienteBuscado;
    // The first keystroke after opening is PrimeraTecla's.
    buscado->setText(QStringLiteral("A"));
    TEstacion::Pintar(e.seccion->pDatosPacientes->GrillaPacientes);
    size_t i = 0;
    for (auto _ : st) {
        buscado->setText(QString::fromUtf8(Teclas[i++ % std::size(Teclas)]));
        TEstacion::Pintar(e.seccion->pDatosPacientes->GrillaPacientes);
        e.PintarDetalles();
    }
}

void TeclaEnBuscador_Crudo(benchmark::State& st);

// The same reads as any keystroke's: the first one has no other to make.
void PrimeraTecla_Crudo(benchmark::State& st) {
    TeclaEnBuscador_Crudo(st);
}

// The first keystroke in a register just opened, timed alone: each time a
// new station opens the register (not timed) and a key is typed.
void PrimeraTecla_Store(benchmark::State& st) {
    size_t i = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto e = std::make_unique<TEstacion>();
        e->AbrirRegistro();
        e->PintarDetalles();
        QLineEdit* buscado = e->seccion->pDatosPacientes->PacienteBuscado;
        st.ResumeTiming();
        buscado->setText(QString::fromUtf8(Teclas[i++ % std::size(Teclas)]));
        TEstacion::Pintar(e->seccion->pDatosPacientes->GrillaPacientes);
        e->PintarDetalles();
        st.PauseTiming();
        st.counters["RSS_MB"] = RssMb();
        e.reset();
        st.ResumeTiming();
    }
}

void TeclaEnBuscador_Crudo(benchmark::State& st) {
    TCrudo r(copia);
    TDetallesCrudos d(r);
    const QByteArray sql = QByteArray("SELECT Id, Control FROM Pacientes WHERE Apellido COLLATE "
                                      "ES >= ?") +
                           OrdenPacientes + " LIMIT 1";
    sqlite3_stmt* s = r.Preparar(sql.constData());
    // The screen around it: the rows before and after in the list's order.
    const QByteArray antes = QByteArray("SELECT * FROM Pacientes WHERE Apellido COLLATE ES < ?") +
                             " ORDER BY Apellido COLLATE ES DESC, Nombre COLLATE ES DESC, Id "
                             "DESC LIMIT 15";
    const QByteArray despues =
        QByteArray("SELECT * FROM Pacientes WHERE Apellido COLLATE ES >= ?") + OrdenPacientes +
        " LIMIT 15";
    sqlite3_stmt* a = r.Preparar(antes.constData());
    sqlite3_stmt* b = r.Preparar(despues.constData());
    // The store places the patient found among the keys around it.
    TIslaCruda isla(r);
    size_t i = 0;
    for (auto _ : st) {
        const char* tecla = Teclas[i++ % std::size(Teclas)];
        sqlite3_bind_text(s, 1, tecla, -1, SQLITE_STATIC);
        sqlite3_step(s);
        const sqlite3_int64 id = sqlite3_column_int64(s, 0);
        const sqlite3_int64 control = sqlite3_column_int64(s, 1);
        sqlite3_reset(s);
        benchmark::DoNotOptimize(isla.Leer(id));
        sqlite3_bind_text(a, 1, tecla, -1, SQLITE_STATIC);
        sqlite3_bind_text(b, 1, tecla, -1, SQLITE_STATIC);
        LeerTodo(a);
        LeerTodo(b);
        benchmark::DoNotOptimize(d.Leer(control));
    }
    sqlite3_finalize(a);
    sqlite3_finalize(b);
    sqlite3_finalize(s);
}

// The next patient of the list, with the address and communication lists
// on the tab shown, the history and the images following.
void SiguientePaciente_Store(benchmark::State& st) {
    TEstacion& e = Estacion();
    e.MostrarPanel(e.seccion->pDatosPacientes);
    TPanelDatosPacientes* p = e.seccion->pDatosPacientes;
    p->PaginasPacientes->setCurrentWidget(p->PaginaDomicilios);
    p->PacienteBuscado->setText(QStringLiteral("M"));
    for (auto _ : st) {
        e.modulo->Parte<TDatosDelRegistro>().tPacientes->Next();
        TEstacion::Pintar(p->GrillaPacientes);
        e.PintarDetalles();
    }
}

// The list's keys are held, as the store holds them: each step reads the
// patient's row by its key and its lists.
void SiguientePaciente_Crudo(benchmark::State& st) {
    TCrudo r(copia);
    TDetallesCrudos d(r);
    const QByteArray sql = QByteArray("SELECT Id FROM Pacientes WHERE Apellido COLLATE ES >= "
                                      "'M'") +
                           OrdenPacientes + " LIMIT 1000";
    sqlite3_stmt* s = r.Preparar(sql.constData());
    std::vector<sqlite3_int64> ids;
    while (sqlite3_step(s) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(s, 0));
    sqlite3_finalize(s);
    sqlite3_stmt* fila = r.Preparar("SELECT Control, * FROM Pacientes WHERE Id = ?");
    size_t i = 0;
    for (auto _ : st) {
        sqlite3_bind_int64(fila, 1, ids[i++ % ids.size()]);
        sqlite3_step(fila);
        const sqlite3_int64 control = sqlite3_column_int64(fila, 0);
        for (int c = 1; c < sqlite3_column_count(fila); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(fila, c));
        sqlite3_reset(fila);
        benchmark::DoNotOptimize(d.Leer(control));
    }
    sqlite3_finalize(fila);
}

// "Activar consulta de turnos" ticked on a patient: the appointment history
// among every slot of the office, run and painted; unticked untimed.
void ConsultaDeTurnos_Store(benchmark::State& st) {
    TEstacion& e = Estacion();
    e.MostrarPanel(e.seccion->pDatosPacientes);
    TPanelDatosPacientes* p = e.seccion->pDatosPacientes;
    p->PaginasPacientes->setCurrentWidget(p->PaginaConsultas);
    p->PacienteBuscado->setText(QStringLiteral("Gómez"));
    int turnos = 0;
    for (auto _ : st) {
        p->ActivarConsultaDeTurnos->click();
        TEstacion::Pintar(p->GrillaConsultaDeTurnos);
        st.PauseTiming();
        turnos = e.modulo->Parte<TDatosPacientes>().qTurnos->RecordCount();
        p->ActivarConsultaDeTurnos->click();
        e.modulo->Parte<TDatosDelRegistro>().tPacientes->Next();
        QApplication::processEvents();
        st.ResumeTiming();
    }
    st.counters["turnos"] = turnos;
}

void ConsultaDeTurnos_Crudo(benchmark::State& st) {
    TCrudo r(copia);
    sqlite3_stmt* s =
        r.Preparar("SELECT * FROM (SELECT * FROM Turnos WHERE ControlPaciente1 = ?1 AND "
                   "ControlPaciente1 > 0 UNION SELECT * FROM Turnos WHERE ControlPaciente2 = ?1 "
                   "AND ControlPaciente2 > 0) ORDER BY Fecha, Hora");
    int control = 1;
    int turnos = 0;
    for (auto _ : st) {
        sqlite3_bind_int(s, 1, control);
        control = control % tamano.pacientes + 7919;
        turnos = LeerTodo(s);
    }
    st.counters["turnos"] = turnos;
    sqlite3_finalize(s);
}

QString NombreLargo() {
    return QString::fromUtf8(ApellidoDelHistorialLargo) + QStringLiteral(", ") +
           QString::fromUtf8(NombreDelHistorialLargo);
}

// The patient with 5,000 history entries found from the search box while
// the "Historia" item shows: its list painted and its first entry's text.
// Each time from another patient (untimed), so that the lists do follow.
void HistoriaLarga_Store(benchmark::State& st) {
    TEstacion& e = Estacion();
    QLineEdit* buscado = e.seccion->pDatosPacientes->PacienteBuscado;
    e.MostrarPanel(e.seccion->pHistoriaPacientes);
    for (auto _ : st) {
        st.PauseTiming();
        buscado->setText(QStringLiteral("Acosta"));
        QApplication::processEvents();
        st.ResumeTiming();
        buscado->setText(NombreLargo());
        TEstacion::Pintar(e.seccion->pHistoriaPacientes->GrillaHC);
        e.PintarDetalles();
    }
    // The long history, plus the few entries the patient drew at random.
    st.counters["entradas"] = e.modulo->Parte<TDatosPacientes>().tHC->RecordCount();
    if (e.modulo->Parte<TDatosPacientes>().tHC->RecordCount() < tamano.historiaLarga)
        st.SkipWithError("the long history was not shown");
}

void HistoriaLarga_Crudo(benchmark::State& st) {
    TCrudo r(copia);
    TDetallesCrudos d(r);
    // The store's search by surname and name is the seek "= surname and >=
    // name" first.
    const QByteArray sql = QByteArray("SELECT Control FROM Pacientes WHERE Apellido COLLATE ES = "
                                      "? AND Nombre COLLATE ES >= ?") +
                           OrdenPacientes + " LIMIT 1";
    sqlite3_stmt* s = r.Preparar(sql.constData());
    int filas = 0;
    for (auto _ : st) {
        sqlite3_bind_text(s, 1, ApellidoDelHistorialLargo, -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, NombreDelHistorialLargo, -1, SQLITE_STATIC);
        sqlite3_step(s);
        const sqlite3_int64 control = sqlite3_column_int64(s, 0);
        sqlite3_reset(s);
        filas = d.Leer(control);
    }
    st.counters["filas"] = filas;
    sqlite3_finalize(s);
}

// Keeps the long-history patient's rows aside once, so that each deletion
// can put them back (untimed) for the next repetition.
void GuardarPacienteLargo(TCrudo& r) {
    const QByteArray c = QByteArray::number(ControlDelHistorialLargo(tamano));
    r.Exec("BEGIN IMMEDIATE");
    r.Exec("DROP TABLE IF EXISTS GuardadoP");
    r.Exec("DROP TABLE IF EXISTS GuardadoD");
    r.Exec("DROP TABLE IF EXISTS GuardadoC");
    r.Exec("DROP TABLE IF EXISTS GuardadoH");
    r.Exec(("CREATE TABLE GuardadoP AS SELECT * FROM Pacientes WHERE Control = " + c).constData());
    r.Exec(
        ("CREATE TABLE GuardadoD AS SELECT * FROM Direcciones WHERE Control = " + c).constData());
    r.Exec(("CREATE TABLE GuardadoC AS SELECT * FROM Comunicar WHERE Control = " + c).constData());
    r.Exec(("CREATE TABLE GuardadoH AS SELECT * FROM HistoriasClinicas WHERE Control = " + c)
               .constData());
    r.Exec("COMMIT");
}

void RestaurarPacienteLargo(TCrudo& r) {
    r.Exec("BEGIN IMMEDIATE");
    r.Exec("INSERT OR IGNORE INTO Pacientes SELECT * FROM GuardadoP");
    r.Exec("INSERT OR IGNORE INTO Direcciones SELECT * FROM GuardadoD");
    r.Exec("INSERT OR IGNORE INTO Comunicar SELECT * FROM GuardadoC");
    r.Exec("INSERT OR IGNORE INTO HistoriasClinicas SELECT * FROM GuardadoH");
    r.Exec("COMMIT");
}

// "Eliminar" of the register on the patient with 5,000 history entries
// (the confirmation dialog aside): every row that hangs from it and the
// patient, in one transaction, and the lists shown again.
void EliminarPacienteLargo_Store(benchmark::State& st) {
    TEstacion& e = Estacion();
    e.MostrarPanel(e.seccion->pDatosPacientes);
    QLineEdit* buscado = e.seccion->pDatosPacientes->PacienteBuscado;
    TCrudo r(copia);
    GuardarPacienteLargo(r);
    bool borrado = true, presente = true;
    for (auto _ : st) {
        st.PauseTiming();
        RestaurarPacienteLargo(r);
        e.modulo->Parte<TDatosDelRegistro>().tPacientes->Refresh();
        buscado->clear(); // the same text again would not search
        buscado->setText(NombreLargo());
        e.PintarDetalles();
        presente = presente &&
                   e.modulo->Parte<TDatosPacientes>().tHC->RecordCount() >= tamano.historiaLarga;
        st.ResumeTiming();
        e.seccion->EliminarPaciente();
        TEstacion::Pintar(e.seccion->pDatosPacientes->GrillaPacientes);
        e.PintarDetalles();
        st.PauseTiming();
        sqlite3_stmt* s = r.Preparar("SELECT count(*) FROM HistoriasClinicas WHERE Control = ?");
        sqlite3_bind_int(s, 1, ControlDelHistorialLargo(tamano));
        sqlite3_step(s);
        borrado = borrado && sqlite3_column_int(s, 0) == 0;
        sqlite3_finalize(s);
        st.ResumeTiming();
    }
    RestaurarPacienteLargo(r);
    e.modulo->Parte<TDatosDelRegistro>().tPacientes->Refresh();
    if (!presente) st.SkipWithError("the long history was not there to delete");
    if (!borrado) st.SkipWithError("the history was not deleted");
}

void EliminarPacienteLargo_Crudo(benchmark::State& st) {
    TCrudo r(copia);
    GuardarPacienteLargo(r);
    const int control = ControlDelHistorialLargo(tamano);
    sqlite3_stmt* s[] = {r.Preparar("DELETE FROM Direcciones WHERE Control = ?"),
                         r.Preparar("DELETE FROM Comunicar WHERE Control = ?"),
                         r.Preparar("DELETE FROM HistoriasClinicas WHERE Control = ?"),
                         r.Preparar("DELETE FROM Imagenes WHERE ControlPaciente = ?"),
                         r.Preparar("DELETE FROM Pacientes WHERE Control = ?")};
    for (auto _ : st) {
        st.PauseTiming();
        RestaurarPacienteLargo(r);
        st.ResumeTiming();
        r.Exec("BEGIN IMMEDIATE");
        for (sqlite3_stmt* x : s) {
            sqlite3_bind_int(x, 1, control);
            sqlite3_step(x);
            sqlite3_reset(x);
        }
        r.Exec("COMMIT");
    }
    for (sqlite3_stmt* x : s)
        sqlite3_finalize(x);
    RestaurarPacienteLargo(r);
}
} // namespace

// Opening first: its resident memory is that of a process that has done
// nothing else yet.
BENCHMARK(AbrirRegistro_Store)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(AbrirRegistro_Crudo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TeclaEnBuscador_Store)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(TeclaEnBuscador_Crudo)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(PrimeraTecla_Store)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(PrimeraTecla_Crudo)->Unit(benchmark::kMillisecond)->Iterations(18);
BENCHMARK(SiguientePaciente_Store)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(SiguientePaciente_Crudo)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(ConsultaDeTurnos_Store)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(ConsultaDeTurnos_Crudo)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(HistoriaLarga_Store)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(HistoriaLarga_Crudo)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(EliminarPacienteLargo_Store)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EliminarPacienteLargo_Crudo)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    archivo = OficinaDeLaCorrida();
    tamano = TamanoDeLaCorrida();
    PrepararPrograma();
    benchmark::RunSpecifiedBenchmarks();
    delete estacion;
    delete carpeta;
    return 0;
}
