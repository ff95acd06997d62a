/*
 * Keeps one patient's chart history in memory and writes changes to the database with plain SQL.
 * Seguir picks the patient, and Recargar reads all of that patient's entries into entradas_,
 * ordered by date and then Id. The queries (CartaAl, Fechas, Plan, Ultima) work on that list, not
 * on the tables. Each write (Registrar, EliminarEntrada, MarcarRealizado, DeshacerRealizado) first
 * takes the chart's record lock through Tomar, then runs its SQL, refreshes the entries table if
 * it is open, and reloads the list, which emits Cambiado. The two tables and qPlan serve
 * data-aware views over the same rows, gated by the chart permission.
 */
#include "DatosOdontograma.h"

#include "Conexion.h"
#include "Consulta.h"
#include "DataSource.h"
#include "DatosDeUsuarios.h"
#include "DatosDelRegistro.h"
#include "ErrorDeDatos.h"
#include "Literal.h"
#include "Modulo.h"
#include "Regional.h"
#include "Tabla.h"

#include <QSqlQuery>
#include <algorithm>
#include <limits>

namespace Odontograma {

// Returns the position of an FDI number in Piezas by a linear scan, or -1 for a number that is not
// in the table.
int IndiceDePieza(int numero) {
    for (int i = 0; i < CantidadPiezas; ++i)
        if (Piezas[size_t(i)] == numero) return i;
    return -1;
}

// Only two kinds of state count as planned work: CoronaNueva and Extraer for the whole tooth, and
// Trabajo and ArregladaTrabajo for a face. Every other state is a finding.
bool EsTratamiento(int lado, int estado) {
    if (lado == PiezaEntera) return estado == CoronaNueva || estado == Extraer;
    return estado == Trabajo || estado == ArregladaTrabajo;
}

// Gives the state a treatment leaves once done: a new crown becomes Corona, an extraction becomes
// NoEsta, and work on a face becomes Arreglada. A state that is not a treatment comes back
// unchanged.
int EstadoAlRealizar(int lado, int estado) {
    if (lado == PiezaEntera)
        return estado == CoronaNueva ? Corona : estado == Extraer ? NoEsta : estado;
    return EsTratamiento(lado, estado) ? Arreglada : estado;
}

} // namespace Odontograma

using namespace Odontograma;

namespace {
// This is the table name compared against other stations' change notices, and passed to UltimoId
// for new entries.
const QString TablaDeEntradas = QStringLiteral("EntradasDeOdontograma");
// This is the name under which the chart row is locked and released, and passed to UltimoId when
// the row is created.
const QString Cabeceras = QStringLiteral("Odontogramas");
// Amounts are kept as whole cents in an integer column.
constexpr qint64 MaximoDeCentavos = std::numeric_limits<qint32>::max();

// Entries' times are the office's wall clock, held in memory without a time
// zone (as UTC, which no rule shifts): a local time costs a look at the
// system's zone files for every one made, which for a chart of thousands of
// entries is most of the time it takes to open.
QDateTime SinZona(const QDate& d, const QTime& t) {
    return QDateTime(d, t, Qt::UTC);
}

// Returns the current wall-clock time with milliseconds dropped, so it compares equal to stored
// entries, which are read back to the second.
QDateTime Ahora() {
    const QDateTime ahora = QDateTime::currentDateTime();
    const QTime t = ahora.time();
    return SinZona(ahora.date(), QTime(t.hour(), t.minute(), t.second()));
}

// A stored date and time as the engine gives it: a date-time (a server) or
// the text "yyyy-MM-dd HH:mm:ss" (SQLite), read field by field.
QDateTime FechaLeida(const QVariant& v) {
    // A date-time from the driver keeps its date and clock fields and only loses its zone, like
    // every other entry time.
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime d = v.toDateTime();
        return SinZona(d.date(), d.time());
    }
    const QString s = v.toString();
    // Text shorter than the 19 characters of the stored form gives an invalid date-time.
    if (s.size() < 19) return {};
    const auto n = [&](int desde, int largo) { return QStringView(s).mid(desde, largo).toInt(); };
    // The fields are read at fixed positions: year at 0, month at 5, day at 8, hour at 11, minute
    // at 14 and second at 17. A field that is not a number reads as 0.
    return SinZona(QDate(n(0, 4), n(5, 2), n(8, 2)), QTime(n(11, 2), n(14, 2), n(17, 2)));
}
} // namespace

TDatosOdontograma::TDatosOdontograma(TModulo& modulo) : TParteDeDatos(modulo) {
    TDataSource* pacientes = modulo.Parte<TDatosDelRegistro>().dPacientes;
    // A role that may not see the chart never reads it: the tables stay
    // closed, and opening or writing them is refused here too.
    const bool puede = modulo.Parte<TDatosDeUsuarios>().Puede(TPermiso::Odontograma);
    tOdontogramas = NuevaTabla("Odontogramas", "Control", puede);
    tOdontogramas->setObjectName(QStringLiteral("tOdontogramas"));
    tEntradasOdontograma = NuevaTabla("EntradasDeOdontograma", "Control;Fecha", puede);
    tEntradasOdontograma->setObjectName(QStringLiteral("tEntradasOdontograma"));
    // Both tables follow the current patient through dPacientes' Control field.
    for (TTable* t : {tOdontogramas, tEntradasOdontograma}) {
        t->SetMasterSource(pacientes);
        t->SetMasterFields(QStringLiteral("Control"));
        // The permission is checked again at every open and every post, not only when the tables
        // are built.
        t->BeforeOpen = [this](TDataSet&) {
            Modulo().Parte<TDatosDeUsuarios>().Exigir(TPermiso::Odontograma,
                                                      QStringLiteral("ver el odontograma"));
        };
        t->BeforePost = [this](TDataSet&) {
            Modulo().Parte<TDatosDeUsuarios>().Exigir(TPermiso::Odontograma,
                                                      QStringLiteral("cambiar el odontograma"));
        };
    }
    // The open plan as a query: treatments not yet done, oldest first, with ties broken by Id as
    // in entradas_.
    qPlan = NuevaConsulta("qPlan", {L("Select * from EntradasDeOdontograma"),
                                    L("Where Control = :Control and Tratamiento = 1 and Hecho = 0"),
                                    L("Order by Fecha, Id")});
    qPlan->AgregarCampos(
        {Calculado("Diente", TTipoCampo::Texto, 10), Calculado("Cara", TTipoCampo::Texto, 30),
         Calculado("Trabajo", TTipoCampo::Texto, 60), Calculado("Monto", TTipoCampo::Texto, 20)});
    // Fills the plan grid's text columns: the tooth number, the face name, the work name followed
    // by " - " and the note when there is one, and the amount converted from stored cents to text.
    qPlan->OnCalcFields = [](TDataSet& ds) {
        const int lado = ds.FieldByName(QStringLiteral("Lado"))->AsInteger();
        const int estado = ds.FieldByName(QStringLiteral("Estado"))->AsInteger();
        ds.FieldByName(QStringLiteral("Diente"))
            ->SetAsString(ds.FieldByName(QStringLiteral("Pieza"))->AsString());
        ds.FieldByName(QStringLiteral("Cara"))->SetAsString(NombreDeLado(lado));
        QString trabajo = NombreDeEstado(lado, estado);
        const QString nota = ds.FieldByName(QStringLiteral("Nota"))->AsString();
        if (!nota.isEmpty()) trabajo += QStringLiteral(" - ") + nota;
        ds.FieldByName(QStringLiteral("Trabajo"))->SetAsString(trabajo);
        ds.FieldByName(QStringLiteral("Monto"))
            ->SetAsString(
                TImporte::DeCentavos(ds.FieldByName(QStringLiteral("Importe"))->AsInteger())
                    .Texto());
    };
    dqPlan = NuevaFuente(qPlan, "dqPlan");
    AlCerrar({qPlan, tEntradasOdontograma, tOdontogramas}, false);
}

TDatosOdontograma::~TDatosOdontograma() = default;

// Following the same non-zero patient again does nothing. Any other call releases the previous
// patient's lock before loading; passing 0 always releases the lock and leaves an empty list.
void TDatosOdontograma::Seguir(int paciente) {
    if (paciente == paciente_ && paciente != 0) return;
    Soltar();
    paciente_ = paciente;
    Recargar();
}

// Rebuilds the whole list each time: it is empty when no patient is chosen, otherwise it holds
// every entry in date and Id order. CartaAl, Fechas and Ultima rely on that order, and Cambiado is
// emitted in both cases.
void TDatosOdontograma::Recargar() {
    entradas_.clear();
    if (paciente_ > 0) {
        TConexion& c = *Modulo().Conexion();
        // One seek in the index (patient, date): the same cost whatever the
        // size of the office.
        QSqlQuery& q = c.Ejecutar(
            QStringLiteral("SELECT Id, Pieza, Lado, Estado, Fecha, Profesional, Nota, Tratamiento, "
                           "Hecho, Realizado, Importe, Origen FROM EntradasDeOdontograma "
                           "WHERE Control = ? ORDER BY Fecha, Id"),
            {paciente_});
        while (q.next()) {
            TEntradaOdontograma e;
            e.Id = q.value(0).toLongLong();
            e.Pieza = q.value(1).toInt();
            e.Lado = q.value(2).toInt();
            e.Estado = q.value(3).toInt();
            e.Fecha = FechaLeida(c.ValorLeido(q, 4));
            e.Profesional = c.ValorDesdeSql(c.ValorLeido(q, 5), TTipoCampo::Texto).toString();
            e.Nota = c.ValorDesdeSql(c.ValorLeido(q, 6), TTipoCampo::Texto).toString();
            e.Tratamiento = q.value(7).toInt() != 0;
            // Realizado is read only when Hecho is set; otherwise it stays an invalid date, which
            // is how Plan and the done/undone checks recognise an open treatment.
            if (q.value(8).toInt() != 0)
                e.Realizado = c.ValorDesdeSql(c.ValorLeido(q, 9), TTipoCampo::Fecha).toDate();
            e.Importe = TImporte::DeCentavos(q.value(10).toLongLong());
            e.Origen = q.value(11).toLongLong();
            entradas_.push_back(std::move(e));
        }
        q.finish();
    }
    Q_EMIT Cambiado();
}

// An invalid dia applies the whole history. A valid one stops at the first entry dated after that
// day, which relies on the date order, so the chart is shown as it stood at the end of that day.
TCarta TDatosOdontograma::CartaAl(const QDate& dia) const {
    TCarta carta{};
    // Entries are in date order: each one overwrites what was before it, as
    // the tooth itself does (a whole-tooth state clears its faces).
    for (const TEntradaOdontograma& e : entradas_) {
        if (dia.isValid() && e.Fecha.date() > dia) break;
        const int i = IndiceDePieza(e.Pieza);
        // Entries with an unknown tooth or face are skipped, so they do not stop the rest of the
        // chart from being built.
        if (i < 0 || e.Lado < 0 || e.Lado >= CantidadDeLados) continue;
        TEstadoPieza& p = carta[size_t(i)];
        // Example: tooth 11 gets CoronaNueva for the whole tooth, then Trabajo on face 2; a later
        // whole-tooth Corona sets face 2 back to Buena.
        if (e.Lado == PiezaEntera) {
            p.Estado = e.Estado;
            p.Lados.fill(Buena);
        } else {
            p.Lados[size_t(e.Lado)] = e.Estado;
        }
    }
    return carta;
}

// Returns the distinct days, newest first. Walking the list backwards, a day is added only when it
// differs from the last day added, which is only correct because the list is in date order.
QList<QDate> TDatosOdontograma::Fechas() const {
    QList<QDate> dias;
    for (auto e = entradas_.rbegin(); e != entradas_.rend(); ++e)
        if (dias.isEmpty() || dias.last() != e->Fecha.date()) dias << e->Fecha.date();
    return dias;
}

// Returns copies of every entry of one tooth, newest first, counting all faces and the whole
// tooth.
std::vector<TEntradaOdontograma> TDatosOdontograma::EntradasDePieza(int pieza) const {
    std::vector<TEntradaOdontograma> r;
    for (auto e = entradas_.rbegin(); e != entradas_.rend(); ++e)
        if (e->Pieza == pieza) r.push_back(*e);
    return r;
}

// Returns treatments without a Realizado date, in date order.
std::vector<TEntradaOdontograma> TDatosOdontograma::Plan() const {
    std::vector<TEntradaOdontograma> r;
    for (const TEntradaOdontograma& e : entradas_)
        if (e.Tratamiento && !e.Realizado.isValid()) r.push_back(e);
    return r;
}

TImporte TDatosOdontograma::TotalDelPlan() const {
    TImporte total;
    for (const TEntradaOdontograma& e : Plan())
        total += e.Importe;
    return total;
}

QString TDatosOdontograma::TextoEnUso() {
    return QStringLiteral("El registro de Odontograma esta siendo usado por otro usuario");
}

// The chart's row, made the first time the patient is charted. Two
// stations making it at once: the unique index keeps one, and the one that
// lost reads it.
qint64 TDatosOdontograma::IdDelOdontograma(bool crear) {
    TConexion& c = *Modulo().Conexion();
    auto leer = [&]() -> qint64 {
        QSqlQuery& q = c.Ejecutar(QStringLiteral("SELECT Id FROM Odontogramas WHERE Control = ?"),
                                  {paciente_});
        const qint64 id = q.next() ? q.value(0).toLongLong() : 0;
        q.finish();
        return id;
    };
    qint64 id = leer();
    // A result of 0 means the patient has no chart row yet and none was asked for.
    if (id > 0 || !crear) return id;
    try {
        c.EnTransaccion([&] {
            QSqlQuery& q =
                c.Ejecutar(QStringLiteral("INSERT INTO Odontogramas (Control) VALUES (?)") +
                               c.SufijoInsertar(),
                           {paciente_});
            id = c.UltimoId(q, Cabeceras);
            q.finish();
        });
    } catch (const EErrorDeDatos&) {
        id = leer();
        // If the insert failed, the row is read again: a row made by another station supplies the
        // Id, and if there is still no row the insert's error propagates.
        if (id == 0) throw;
    }
    // Refreshes the data-aware table, if it is open, so it shows the new row.
    if (tOdontogramas->Active()) tOdontogramas->Refresh();
    return id;
}

// Takes the record lock once per patient; it stays held until Soltar, which Seguir calls when the
// patient changes. The chart row is created first if needed, because the lock is keyed by its Id.
// Any failure to lock is reported to the user as the record being in use.
void TDatosOdontograma::Tomar() {
    if (Tomado()) return;
    if (paciente_ <= 0)
        throw EErrorDeDatos(QStringLiteral("Elija un paciente para cargar el odontograma"));
    const qint64 id = IdDelOdontograma(true);
    try {
        Modulo().Conexion()->TomarBloqueo(Cabeceras, id);
    } catch (const EErrorDeDatos&) {
        throw EErrorDeDatos(TextoEnUso());
    }
    bloqueo_ = id;
}

void TDatosOdontograma::Soltar() {
    if (!Tomado()) return;
    const qint64 id = bloqueo_;
    // bloqueo_ is cleared before the release is attempted, so even if the release fails, the next
    // Tomar takes a fresh lock.
    bloqueo_ = 0;
    try {
        Modulo().Conexion()->LiberarBloqueo(Cabeceras, id);
    } catch (const EErrorDeDatos&) {
        // The connection keeps a release it could not make and tries again.
    }
}

// Returns the selected professional's name, cut to 50 characters, or an empty string when the
// professional table is missing, closed or has no rows.
QString TDatosOdontograma::ProfesionalActual() const {
    TTable* p = Modulo().tProfesional;
    if (!p || !p->Active() || p->IsEmpty()) return QString();
    return p->FieldByName(QStringLiteral("Profesional"))->AsString().left(50);
}

// Returns the newest entry of one tooth and face (face 0 means the whole tooth), or null. The
// pointer points into entradas_ and stays valid only until the next Recargar.
const TEntradaOdontograma* TDatosOdontograma::Ultima(int pieza, int lado) const {
    for (auto e = entradas_.rbegin(); e != entradas_.rend(); ++e)
        if (e->Pieza == pieza && e->Lado == lado) return &*e;
    return nullptr;
}

// Looks the Id up in the loaded list and throws if it is not there.
const TEntradaOdontograma& TDatosOdontograma::Buscar(qint64 id) const {
    for (const TEntradaOdontograma& e : entradas_)
        if (e.Id == id) return e;
    throw EErrorDeDatos(QStringLiteral("La entrada del odontograma ya no existe"));
}

// Writes one entry and returns its new Id. Hecho is always written as 0 and Realizado as empty,
// whatever e holds; the note is cut to 100 characters, and all values go through ComprobarValores
// before the statement runs.
qint64 TDatosOdontograma::Insertar(const TEntradaOdontograma& e) {
    TConexion& c = *Modulo().Conexion();
    const QVariantList valores{
        paciente_,
        c.ValorParaSql(QDateTime(e.Fecha.date(), e.Fecha.time()), TTipoCampo::FechaHora),
        e.Pieza,
        e.Lado,
        e.Estado,
        c.ValorParaSql(e.Profesional, TTipoCampo::Texto),
        c.ValorParaSql(e.Nota.left(100), TTipoCampo::Texto),
        e.Tratamiento ? 1 : 0,
        0,
        QVariant(),
        e.Importe.Centavos(),
        e.Origen};
    c.ComprobarValores(valores);
    QSqlQuery& q = c.Ejecutar(
        QStringLiteral("INSERT INTO EntradasDeOdontograma (Control, Fecha, Pieza, Lado, Estado, "
                       "Profesional, Nota, Tratamiento, Hecho, Realizado, Importe, Origen) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)") +
            c.SufijoInsertar(),
        valores);
    const qint64 id = c.UltimoId(q, TablaDeEntradas);
    q.finish();
    return id;
}

// Records a new state for a tooth or a face. The tooth, face, state, amount and patient are
// checked in that order before anything is touched. If the state equals what the chart shows now,
// nothing is written and false is returned. For example, marking face 2 of tooth 16 as Trabajo
// when it already shows Trabajo returns false. Otherwise it locks, inserts the entry and reloads.
bool TDatosOdontograma::Registrar(int pieza, int lado, int estado, const QString& nota,
                                  TImporte importe) {
    if (IndiceDePieza(pieza) < 0)
        throw EErrorDeDatos(
            QStringLiteral("La pieza %1 no es una pieza del odontograma (numeración FDI)")
                .arg(pieza));
    if (lado < 0 || lado >= CantidadDeLados)
        throw EErrorDeDatos(
            QStringLiteral("La cara %1 no existe: las caras van de 1 a 5, y 0 es la "
                           "pieza entera")
                .arg(lado));
    if (estado < 0 || estado >= CantidadDeEstados)
        throw EErrorDeDatos(
            QStringLiteral("El estado %1 no es un estado del odontograma").arg(estado));
    if (importe.EsNegativo() || importe.Centavos() > MaximoDeCentavos)
        throw EErrorDeDatos(QStringLiteral("El importe del tratamiento no es válido"));
    if (paciente_ <= 0)
        throw EErrorDeDatos(QStringLiteral("Elija un paciente para cargar el odontograma"));
    const TEstadoPieza actual = CartaAl()[size_t(IndiceDePieza(pieza))];
    if ((lado == PiezaEntera ? actual.Estado : actual.Lados[size_t(lado)]) == estado) return false;
    Tomar();
    TEntradaOdontograma e;
    e.Pieza = pieza;
    e.Lado = lado;
    e.Estado = estado;
    // To the second, as every date and time of the office is kept; entries
    // of one second keep the order they were written in (their Id).
    e.Fecha = Ahora();
    e.Profesional = ProfesionalActual();
    e.Nota = nota;
    e.Tratamiento = EsTratamiento(lado, estado);
    // The amount is kept only for a treatment; a finding always gets an empty TImporte().
    e.Importe = e.Tratamiento ? importe : TImporte();
    // The last entry of the list may be later than the clock (another
    // station's clock): the new one is never placed before it.
    if (!entradas_.empty() && entradas_.back().Fecha > e.Fecha) e.Fecha = entradas_.back().Fecha;
    Insertar(e);
    if (tEntradasOdontograma->Active()) tEntradasOdontograma->Refresh();
    Recargar();
    return true;
}

void TDatosOdontograma::EliminarEntrada(qint64 id) {
    // A copy is taken, not a reference, because the Recargar at the end rebuilds entradas_.
    const TEntradaOdontograma e = Buscar(id);
    // Ultima cannot be null here, since Buscar found this entry in the same list. The rule is that
    // only the newest entry of each tooth and face may be deleted.
    if (Ultima(e.Pieza, e.Lado)->Id != id)
        throw EErrorDeDatos(
            QStringLiteral("Solo puede eliminarse la última entrada de cada pieza y "
                           "cara: las anteriores son la historia del paciente"));
    if (e.Tratamiento && e.Realizado.isValid())
        throw EErrorDeDatos(
            QStringLiteral("El tratamiento ya fue realizado: deshaga primero su realización"));
    Tomar();
    // The DELETE also matches the patient, so an Id that belongs to another patient's entry
    // deletes nothing.
    Modulo()
        .Conexion()
        ->Ejecutar(QStringLiteral("DELETE FROM EntradasDeOdontograma WHERE Id = ? AND Control = ?"),
                   {id, paciente_})
        .finish();
    if (tEntradasOdontograma->Active()) tEntradasOdontograma->Refresh();
    Recargar();
}

// Builds the charge for a treatment, dated by its Realizado date (invalid if the work is not
// done), with a concept built from the tooth, face, state and note.
TCargoDeTratamiento TDatosOdontograma::CargoDe(int paciente, const TEntradaOdontograma& e) {
    TCargoDeTratamiento c;
    c.Paciente = paciente;
    c.Entrada = e.Id;
    c.Fecha = e.Realizado;
    c.Concepto = ConceptoDeTratamiento(e.Pieza, e.Lado, e.Estado, e.Nota);
    c.Importe = e.Importe;
    return c;
}

// Marks a treatment as done today. If the face still shows the treatment, it also adds the finding
// the work leaves. It then reloads, passes the charge to AlRealizar and also returns it.
TCargoDeTratamiento TDatosOdontograma::MarcarRealizado(qint64 id) {
    const TEntradaOdontograma e = Buscar(id);
    if (!e.Tratamiento)
        throw EErrorDeDatos(QStringLiteral("La entrada es un hallazgo, no un tratamiento"));
    if (e.Realizado.isValid())
        throw EErrorDeDatos(QStringLiteral("El tratamiento ya fue realizado"));
    Tomar();
    TConexion& c = *Modulo().Conexion();
    const QDate hoy = QDate::currentDate();
    c.EnTransaccion([&] {
        // Because of Hecho = 0 in the WHERE clause, a second marking from another station updates
        // no row.
        c.Ejecutar(QStringLiteral("UPDATE EntradasDeOdontograma SET Hecho = 1, Realizado = ? "
                                  "WHERE Id = ? AND Hecho = 0"),
                   {c.ValorParaSql(hoy, TTipoCampo::Fecha), id})
            .finish();
        // What the work left, as a finding, when the chart still shows the
        // treatment (a later entry of the face says otherwise).
        const TEntradaOdontograma* ultima = Ultima(e.Pieza, e.Lado);
        // Example: a CoronaNueva on tooth 21 that is still its latest whole-tooth entry yields a
        // Corona entry whose Origen is the treatment's Id.
        if (ultima && ultima->Id == id) {
            TEntradaOdontograma hecho;
            hecho.Pieza = e.Pieza;
            hecho.Lado = e.Lado;
            hecho.Estado = EstadoAlRealizar(e.Lado, e.Estado);
            // The finding is never dated before the treatment itself, so it sorts after it.
            hecho.Fecha = std::max(e.Fecha, Ahora());
            hecho.Profesional = ProfesionalActual();
            hecho.Origen = id;
            Insertar(hecho);
        }
    });
    if (tEntradasOdontograma->Active()) tEntradasOdontograma->Refresh();
    Recargar();
    // Buscar runs after Recargar so the charge carries the Realizado date as stored.
    const TCargoDeTratamiento cargo = CargoDe(paciente_, Buscar(id));
    if (AlRealizar) AlRealizar(cargo);
    return cargo;
}

// Reverses MarcarRealizado in one transaction: it clears Hecho and Realizado and deletes the
// finding linked by Origen. AlDeshacerRealizado receives the charge, still dated, before the
// database changes.
void TDatosOdontograma::DeshacerRealizado(qint64 id) {
    const TEntradaOdontograma e = Buscar(id);
    if (!e.Tratamiento || !e.Realizado.isValid())
        throw EErrorDeDatos(QStringLiteral("El tratamiento no figura como realizado"));
    // The state the work left must still be the latest of its face: else
    // taking it back would rewrite the history after it.
    const TEntradaOdontograma* resultado = nullptr;
    // Keeps the last entry whose Origen is this Id; there is none if the face had already moved on
    // when the work was marked.
    for (const TEntradaOdontograma& x : entradas_)
        if (x.Origen == id) resultado = &x;
    if (resultado && Ultima(e.Pieza, e.Lado) != resultado)
        throw EErrorDeDatos(
            QStringLiteral("No puede deshacerse: la pieza tiene entradas posteriores "
                           "al tratamiento"));
    Tomar();
    if (AlDeshacerRealizado) AlDeshacerRealizado(CargoDe(paciente_, e));
    TConexion& c = *Modulo().Conexion();
    // When no finding was made, quitar is 0 and nothing is deleted.
    const qint64 quitar = resultado ? resultado->Id : 0;
    c.EnTransaccion([&] {
        c.Ejecutar(QStringLiteral("UPDATE EntradasDeOdontograma SET Hecho = 0, Realizado = NULL "
                                  "WHERE Id = ?"),
                   {id})
            .finish();
        if (quitar)
            c.Ejecutar(QStringLiteral("DELETE FROM EntradasDeOdontograma WHERE Id = ?"), {quitar})
                .finish();
    });
    if (tEntradasOdontograma->Active()) tEntradasOdontograma->Refresh();
    Recargar();
}

// A change from another station to the entries table reloads the list once and stops; with no
// patient chosen, nothing is reloaded.
void TDatosOdontograma::CambiosDeOtraEstacion(const TCambios& cambios) {
    // The tables themselves are brought up to date with the patient's other
    // details (TDatosPacientes::CambiosDeOtraEstacion).
    for (const TCambio& c : cambios)
        if (c.Tabla == TablaDeEntradas) {
            if (paciente_ > 0) Recargar();
            return;
        }
}
