/*
 * Keeps a laboratory's work orders. Two cursor queries feed lists, one of a laboratory's orders
 * and one of overdue orders. Direct reads return TPedido values built from one shared SELECT.
 * Writes first validate, take the order's record lock, and write in a transaction. When asked,
 * they also charge the received amount to the laboratory's account and record the charge's key in
 * Cargo. Once an order holds a charge, its laboratory, amount and received state are fixed, and
 * deleting it first removes the charge through the accounts.
 */
#include "DatosPedidos.h"

#include "Conexion.h"
#include "Consulta.h"
#include "DataSource.h"
#include "DatosCuentas.h"
#include "ErrorDeDatos.h"
#include "Literal.h"
#include "Modulo.h"
#include "RefrescoDeConsulta.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {
const QString Pedidos = QStringLiteral("Pedidos");

QVariant Fecha(TConexion& c, const QDate& d) {
    // An invalid date is bound as a null typed as a date, so empty Enviado, Entrega or Recibido
    // are stored as null.
    return d.isValid() ? c.ValorParaSql(d, TTipoCampo::Fecha)
                       : QVariant(QMetaType(QMetaType::QDate));
}

// Columns 0 to 12 are read by position in LeerPedido. The patient name is empty when the order has
// no patient (ControlPaciente 0 or below) or the patient is gone. Callers append their own WHERE
// after the trailing space.
const QString SelectPedido = QStringLiteral(
    "SELECT o.Id, o.Laboratorio, o.ControlPaciente, o.Trabajo, o.Piezas, o.Color, o.Enviado, "
    "o.Entrega, o.Recibido, o.Importe, o.Nota, o.Cargo, "
    "COALESCE(p.Apellido || ', ' || p.Nombre, '') FROM Pedidos o "
    "LEFT JOIN Pacientes p ON p.Control = o.ControlPaciente AND o.ControlPaciente > 0 ");

TDatosPedidos::TPedido LeerPedido(TConexion& c, QSqlQuery& q) {
    const auto fecha = [&](int i) {
        return c.ValorDesdeSql(c.ValorLeido(q, i), TTipoCampo::Fecha).toDate();
    };
    TDatosPedidos::TPedido p;
    p.Id = q.value(0).toLongLong();
    p.Laboratorio = q.value(1).toInt();
    p.Paciente = q.value(2).toInt();
    p.Trabajo = q.value(3).toString();
    p.Piezas = q.value(4).toString();
    p.Color = q.value(5).toString();
    p.Enviado = fecha(6);
    p.Entrega = fecha(7);
    p.Recibido = fecha(8);
    // Amounts are stored as whole cents: 12345 reads as 123.45.
    p.Importe = TImporte::DeCentavos(q.value(9).toLongLong());
    p.Nota = q.value(10).toString();
    p.Cargo = q.value(11).toLongLong();
    p.NombrePaciente = q.value(12).toString();
    return p;
}

QVector<TDatosPedidos::TPedido> LeerPedidos(TConexion& c, const QString& sql,
                                            const QVariantList& v) {
    QSqlQuery& q = c.Ejecutar(sql, v);
    QVector<TDatosPedidos::TPedido> r;
    while (q.next())
        r << LeerPedido(c, q);
    q.finish();
    return r;
}

// The fields an order writes, in the order of the statements below.
QVariantList Valores(TConexion& c, const TDatosPedidos::TPedido& p) {
    // Text is trimmed and cut to the column widths (30, 30, 20, 100). Llegado is 1 exactly when
    // Recibido is valid, which keeps the (Llegado, Entrega) index in step with the date.
    return {p.Laboratorio,
            p.Paciente,
            p.Trabajo.trimmed().left(30),
            p.Piezas.trimmed().left(30),
            p.Color.trimmed().left(20),
            Fecha(c, p.Enviado),
            Fecha(c, p.Entrega),
            Fecha(c, p.Recibido),
            p.Recibido.isValid() ? 1 : 0,
            p.Importe.Centavos(),
            p.Nota.trimmed().left(100)};
}
} // namespace

TDatosPedidos::TDatosPedidos(TModulo& modulo) : TParteDeDatos(modulo) {
    // The amount comes as text: 64-bit cents, one type on both engines.
    qPedidos = NuevaConsulta(
        "qPedidos",
        {L("SELECT Pedidos.Id, COALESCE(p.Apellido || ', ' || p.Nombre, '') AS Paciente,"),
         L("Pedidos.Trabajo, Pedidos.Piezas, Pedidos.Color, Pedidos.Enviado, Pedidos.Entrega,"),
         L("Pedidos.Recibido, CAST(Pedidos.Importe AS VARCHAR(24)) AS Importes,"),
         L("CAST(Pedidos.Cargo AS VARCHAR(24)) AS Cargos, Pedidos.Nota"),
         L("FROM Pedidos LEFT JOIN Pacientes p ON p.Control = Pedidos.ControlPaciente"),
         L("AND Pedidos.ControlPaciente > 0"), L("WHERE Pedidos.Laboratorio = :xLaboratorio"),
         L("ORDER BY Pedidos.Llegado, Pedidos.Entrega, Pedidos.Id")});
    // Estado and Importe are worked out per row, not read from the table.
    qPedidos->AgregarCampos(
        {Calculado("Estado", TTipoCampo::Texto, 12), Calculado("Importe", TTipoCampo::Texto, 20)});
    qPedidos->OnCalcFields = [](TDataSet& ds) {
        // State is judged against today's date each time a row is calculated.
        const QDate entrega = ds.FieldByName(QStringLiteral("Entrega"))->AsDate();
        const QDate recibido = ds.FieldByName(QStringLiteral("Recibido"))->AsDate();
        ds.FieldByName(QStringLiteral("Estado"))
            ->SetAsString(TextoDeEstado(Estado(entrega, recibido, QDate::currentDate())));
        // The amount text back to cents; 0 shows as an empty cell rather than "0,00".
        const qint64 c = ds.FieldByName(QStringLiteral("Importes"))->AsString().toLongLong();
        ds.FieldByName(QStringLiteral("Importe"))
            ->SetAsString(c ? TImporte::DeCentavos(c).Texto() : QString());
    };
    dqPedidos = NuevaFuente(qPedidos, "dqPedidos");

    // Overdue means not arrived and due before :xHoy; a null Entrega never satisfies the
    // comparison.
    qAtrasados = NuevaConsulta(
        "qAtrasados",
        {L("SELECT Pedidos.Id, COALESCE(l.Laboratorio, '') AS NombreLaboratorio,"),
         L("COALESCE(p.Apellido || ', ' || p.Nombre, '') AS Paciente, Pedidos.Trabajo,"),
         L("Pedidos.Piezas, Pedidos.Enviado, Pedidos.Entrega FROM Pedidos"),
         L("LEFT JOIN Laboratorios l ON l.Control = Pedidos.Laboratorio"),
         L("LEFT JOIN Pacientes p ON p.Control = Pedidos.ControlPaciente"),
         L("AND Pedidos.ControlPaciente > 0"),
         L("WHERE Pedidos.Llegado = 0 AND Pedidos.Entrega < :xHoy"),
         L("ORDER BY Pedidos.Entrega, Pedidos.Id")});
    dqAtrasados = NuevaFuente(qAtrasados, "dqAtrasados");
}

int TDatosPedidos::MostrarAtrasados(const QDate& hoy) {
    // Closed first so the reopened query runs with the new date; the return is how many orders are
    // late.
    qAtrasados->Close();
    qAtrasados->SetParam(QStringLiteral("xHoy"), hoy);
    qAtrasados->Open();
    return qAtrasados->RecordCount();
}

TEstadoPedido TDatosPedidos::Estado(const QDate& entrega, const QDate& recibido, const QDate& hoy) {
    // Receipt wins over dates. With no receipt, due on the 10th and today the 12th gives Atrasado;
    // due today or later, or with no due date, gives Enviado.
    if (recibido.isValid()) return TEstadoPedido::Recibido;
    if (entrega.isValid() && entrega < hoy) return TEstadoPedido::Atrasado;
    return TEstadoPedido::Enviado;
}

QString TDatosPedidos::TextoDeEstado(TEstadoPedido e) {
    switch (e) {
    case TEstadoPedido::Atrasado:
        return QStringLiteral("Atrasado");
    case TEstadoPedido::Recibido:
        return QStringLiteral("Recibido");
    case TEstadoPedido::Enviado:
        break;
    }
    return QStringLiteral("Enviado");
}

void TDatosPedidos::MostrarLaboratorio(int laboratorio) {
    // The laboratory shown is kept along with re-running the list for it.
    laboratorio_ = laboratorio;
    qPedidos->Close();
    qPedidos->SetParam(QStringLiteral("xLaboratorio"), laboratorio);
    qPedidos->Open();
}

std::optional<TDatosPedidos::TPedido> TDatosPedidos::Pedido(qint64 id) {
    TConexion& c = *Modulo().Conexion();
    // Empty result means the order no longer exists; the first row is the one order with that key.
    const auto r = LeerPedidos(c, SelectPedido + QStringLiteral("WHERE o.Id = ?"), {id});
    if (r.isEmpty()) return std::nullopt;
    return r.first();
}

QVector<TDatosPedidos::TPedido> TDatosPedidos::Atrasados(const QDate& hoy, int limite) {
    TConexion& c = *Modulo().Conexion();
    // The (Llegado, Entrega) index from its start to yesterday: the rows
    // read are the overdue ones.
    QString sql = SelectPedido +
                  QStringLiteral("WHERE o.Llegado = 0 AND o.Entrega < ? ORDER BY o.Entrega, o.Id");
    QVariantList v{Fecha(c, hoy)};
    // A limit of 0 or below means no limit; otherwise only the earliest-due rows are read.
    if (limite > 0) {
        sql += QStringLiteral(" LIMIT ?");
        v << limite;
    }
    return LeerPedidos(c, sql, v);
}

QVector<TDatosPedidos::TPedido> TDatosPedidos::SinRecibirParaElDia(int paciente, const QDate& dia,
                                                                   const QDate& hoy) {
    // No patient or no day: an empty list without touching the database.
    if (paciente <= 0 || !dia.isValid()) return {};
    TConexion& c = *Modulo().Conexion();
    // Pending orders that will not be in by the day: due on or after it, or already overdue. With
    // day 20 and today 15: due 22 is listed, due 18 is not, due 10 is listed.
    return LeerPedidos(c,
                       SelectPedido +
                           QStringLiteral("WHERE o.ControlPaciente = ? AND o.Llegado = 0 "
                                          "AND (o.Entrega >= ? OR o.Entrega < ?) "
                                          "ORDER BY o.Entrega, o.Id"),
                       {paciente, Fecha(c, dia), Fecha(c, hoy)});
}

QSet<int> TDatosPedidos::PacientesConPedidoSinRecibir(const QVector<int>& pacientes,
                                                      const QDate& dia, const QDate& hoy) {
    QSet<int> r;
    QVariantList v;
    QStringList marcas;
    // Keys 0 and below are skipped and repeats kept once: {5, 5, 0, 7} binds 5 and 7 with
    // placeholders "?, ?".
    for (int p : pacientes)
        if (p > 0 && !v.contains(p)) {
            v << p;
            marcas << QStringLiteral("?");
        }
    if (v.isEmpty() || !dia.isValid()) return r;
    TConexion& c = *Modulo().Conexion();
    // The two dates follow the patient keys, matching the placeholder order in the statement.
    v << Fecha(c, dia) << Fecha(c, hoy);
    // A day holds a few dozen patients: each is a seek in the patient's index.
    QSqlQuery& q = c.Ejecutar(
        QStringLiteral("SELECT DISTINCT ControlPaciente FROM Pedidos WHERE ControlPaciente IN (%1) "
                       "AND Llegado = 0 AND (Entrega >= ? OR Entrega < ?)")
            .arg(marcas.join(QStringLiteral(", "))),
        v);
    while (q.next())
        r.insert(q.value(0).toInt());
    q.finish();
    return r;
}

void TDatosPedidos::Comprobar(const TPedido& p) const {
    // Checks run in order and the first failure is thrown, so a missing laboratory is reported
    // before a missing job. Equal send and due dates pass, and so does a zero amount.
    if (p.Laboratorio <= 0)
        throw EErrorDeDatos(QStringLiteral("No hay ningún laboratorio elegido"));
    if (p.Trabajo.trimmed().isEmpty())
        throw EErrorDeDatos(QStringLiteral("Ingrese el trabajo pedido"));
    if (!p.Enviado.isValid())
        throw EErrorDeDatos(QStringLiteral("Ingrese la fecha de envío del pedido"));
    if (!p.Entrega.isValid())
        throw EErrorDeDatos(QStringLiteral("Ingrese la fecha de entrega del pedido"));
    ComprobarFechaGuardable(p.Enviado, QStringLiteral("Enviado"));
    ComprobarFechaGuardable(p.Entrega, QStringLiteral("Entrega"));
    if (p.Recibido.isValid()) ComprobarFechaGuardable(p.Recibido, QStringLiteral("Recibido"));
    if (p.Entrega < p.Enviado)
        throw EErrorDeDatos(
            QStringLiteral("La fecha de entrega no puede ser anterior a la de envío"));
    if (p.Recibido.isValid() && p.Recibido < p.Enviado)
        throw EErrorDeDatos(
            QStringLiteral("La fecha de recepción no puede ser anterior a la de envío"));
    if (p.Importe.EsNegativo())
        throw EErrorDeDatos(QStringLiteral("El importe del pedido no puede ser negativo"));
}

// Inside the write's transaction, after the order's row: the charge, as the
// order now stands (with the patient's name from the register), and the
// order's note of it.
void TDatosPedidos::Cargar(qint64 id) {
    const std::optional<TPedido> escrito = Pedido(id);
    // Reading the order back inside the transaction charges what was written, with the joined
    // patient name.
    if (!escrito) throw EErrorDeDatos(TConexion::RegistroBorrado());
    const TPedido& p = *escrito;
    if (!p.Recibido.isValid())
        throw EErrorDeDatos(
            QStringLiteral("Sólo un pedido recibido puede cargarse en la cuenta corriente"));
    // Zero as well as negative amounts cannot be charged.
    if (!(p.Importe > TImporte()))
        throw EErrorDeDatos(
            QStringLiteral("El pedido no tiene importe para cargar en la cuenta corriente"));
    TDatosCuentas::TAsiento a;
    a.Fecha = p.Recibido;
    // "Pedido: Corona - Pérez, Juan", cut to 80 characters; without a patient the dash part is
    // left out.
    a.Concepto = (QStringLiteral("Pedido: ") + p.Trabajo.trimmed() +
                  (p.NombrePaciente.trimmed().isEmpty()
                       ? QString()
                       : QStringLiteral(" - ") + p.NombrePaciente.trimmed()))
                     .left(80);
    a.Cargo = p.Importe;
    // The reference ties the account entry to this order; Eliminar uses it to remove the charge.
    a.Referencia = Referencia(id);
    const qint64 cargo =
        Modulo().Parte<TDatosCuentas>().Agregar(TTitular::Laboratorio, p.Laboratorio, a);
    // Cargo holds the entry's key; Modificar reads it to refuse changes once charged and to avoid
    // charging twice.
    Modulo()
        .Conexion()
        ->Ejecutar(QStringLiteral("UPDATE Pedidos SET Cargo = ? WHERE Id = ?"), {cargo, id})
        .finish();
}

qint64 TDatosPedidos::Agregar(const TPedido& p, bool cargar) {
    // Validation before the transaction, so bad input opens nothing.
    Comprobar(p);
    TConexion& c = *Modulo().Conexion();
    qint64 id = 0;
    c.EnTransaccion([&] {
        QVariantList v = Valores(c, p);
        // Usuario and Alta follow Valores's eleven fields; Cargo is written as 0 and set only by
        // Cargar.
        v << TDatosCuentas::QuienEscribe()
          << c.ValorParaSql(QDateTime::currentDateTime(), TTipoCampo::FechaHora);
        QSqlQuery& q = c.Ejecutar(
            QStringLiteral("INSERT INTO Pedidos (Laboratorio, ControlPaciente, Trabajo, Piezas, "
                           "Color, Enviado, Entrega, Recibido, Llegado, Importe, Nota, Usuario, "
                           "Alta, Cargo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)") +
                c.SufijoInsertar(),
            v);
        id = c.UltimoId(q, Pedidos);
        q.finish();
        // Charging inside the same transaction means a refused charge throws out of it along with
        // the new order.
        if (cargar) Cargar(id);
    });
    return id;
}

void TDatosPedidos::Tomar(qint64 id) {
    try {
        Modulo().Conexion()->TomarBloqueo(Pedidos, id);
    } catch (const EErrorDeDatos&) {
        // Any lock failure is reported as the record being in use.
        throw EErrorDeDatos(EnUso());
    }
}

void TDatosPedidos::Soltar(qint64 id) {
    Modulo().Conexion()->LiberarBloqueo(Pedidos, id);
}

namespace {
// An order's record lock for one change, as the accounts take theirs: taken
// at once, given back when nothing was written (a write under it gives it
// back itself). A lock this station already holds (the dialog's edit) is
// taken again without waiting.
class TBloqueoDePedido {
public:
    // The lock is taken on construction, so a failure throws before anything is written.
    TBloqueoDePedido(TDatosPedidos& d, qint64 id) : d_(d), id_(id) { d_.Tomar(id_); }
    ~TBloqueoDePedido() {
        // A destructor must not throw, least of all while another exception is unwinding, so a
        // failed release is dropped.
        if (!escrito_) try {
                d_.Soltar(id_);
            } catch (...) {
            }
    }
    void Escrito() { escrito_ = true; }

private:
    TDatosPedidos& d_;
    qint64 id_;
    bool escrito_ = false;
};
} // namespace

void TDatosPedidos::Modificar(qint64 id, const TPedido& p, bool cargar) {
    Comprobar(p);
    TConexion& c = *Modulo().Conexion();
    // Checked before the lock so a deleted order reports as deleted, not as in use.
    if (!Pedido(id)) throw EErrorDeDatos(TConexion::RegistroBorrado());
    TBloqueoDePedido bloqueo(*this, id);
    c.EnTransaccion([&] {
        // Read again under the lock and inside the transaction, so the charge rules judge the
        // order as it stands now.
        const std::optional<TPedido> era = Pedido(id);
        if (!era) throw EErrorDeDatos(TConexion::RegistroBorrado());
        if (era->Cargo) {
            // The account holds the charge as it was: the order may not
            // stop being received, nor change its amount or laboratory.
            if (!p.Recibido.isValid())
                throw EErrorDeDatos(QStringLiteral(
                    "El pedido ya fue cargado en la cuenta corriente del laboratorio: no puede "
                    "quedar sin recibir"));
            // A charged order of 1000 changed to 1200, or moved to another laboratory, is refused;
            // its note, job or dates may still change.
            if (p.Importe != era->Importe || p.Laboratorio != era->Laboratorio)
                throw EErrorDeDatos(QStringLiteral(
                    "El pedido ya fue cargado en la cuenta corriente del laboratorio: su importe "
                    "se corrige en la cuenta corriente"));
        }
        QVariantList v = Valores(c, p);
        v << id;
        c.EscribirBajoBloqueo(
            Pedidos, id,
            QStringLiteral("UPDATE Pedidos SET Laboratorio = ?, ControlPaciente = ?, Trabajo = ?, "
                           "Piezas = ?, Color = ?, Enviado = ?, Entrega = ?, Recibido = ?, "
                           "Llegado = ?, Importe = ?, Nota = ? WHERE Id = ?"),
            v, true);
        // An order already charged is never charged again.
        if (cargar && !era->Cargo) Cargar(id);
    });
    // Reached only when the transaction succeeded; the write under the lock has already given it
    // back.
    bloqueo.Escrito();
}

void TDatosPedidos::Eliminar(qint64 id) {
    TConexion& c = *Modulo().Conexion();
    const std::optional<TPedido> era = Pedido(id);
    if (!era) throw EErrorDeDatos(TConexion::RegistroBorrado());
    // If anything below throws, the lock object gives the lock back on leaving.
    TBloqueoDePedido bloqueo(*this, id);
    // The charge goes first, under its own lock and rules; refused, the
    // order stays as it is.
    if (era->Cargo) {
        QString motivo;
        // The accounts may refuse, for their own reason; that reason is shown and the order is
        // left untouched.
        if (!Modulo().Parte<TDatosCuentas>().QuitarTratamiento(Referencia(id), &motivo))
            throw EErrorDeDatos(QStringLiteral("No se puede eliminar el pedido: ") + motivo);
    }
    c.EnTransaccion([&] {
        c.EscribirBajoBloqueo(Pedidos, id, QStringLiteral("DELETE FROM Pedidos WHERE Id = ?"), {id},
                              true);
    });
    bloqueo.Escrito();
}

void TDatosPedidos::EliminarDelLaboratorio(int laboratorio) {
    // Every order of that laboratory in one statement, with no record lock taken.
    Modulo()
        .Conexion()
        ->Ejecutar(QStringLiteral("DELETE FROM Pedidos WHERE Laboratorio = ?"), {laboratorio})
        .finish();
}

void TDatosPedidos::CambiosDeOtraEstacion(const TCambios& cambios) {
    for (TQuery* q : {qPedidos, qAtrasados}) {
        // Each list is refreshed for changed orders, and also for renamed patients and
        // laboratories.
        RefrescarConsulta(q, Pedidos, cambios);
        // A patient or a laboratory renamed changes the names shown.
        RefrescarConsulta(q, QStringLiteral("Pacientes"), cambios);
        RefrescarConsulta(q, QStringLiteral("Laboratorios"), cambios);
    }
}
