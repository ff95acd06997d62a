/*
 * Keeps the ledger table CuentasCorrientes and the per-account balance table SaldosDeCuentas in
 * step. Each write to an entry adds its signed difference, charge minus payment in cents, to the
 * account's balance row inside the same transaction, and keeps the row's newest charge date. Five
 * queries, one per index chosen by Indice, page an account's entries, and each row's running
 * balance is computed from the balance at the end of the range. Edits and deletes check an entry,
 * take its record lock, then read it again inside the transaction. Entries tied to a cash movement
 * are written only through DiasDeCaja's open-day checks, and cash changes are announced only when
 * the returned date is invalid.
 */
#include "DatosCuentas.h"

#include "Conexion.h"
#include "Consulta.h"
#include "DataSource.h"
#include "DatosDiasDeCaja.h"
#include "ErrorDeDatos.h"
#include "Literal.h"
#include "Modulo.h"

#include <QSqlQuery>
#include <QSysInfo>
#include <limits>

namespace {
// The table name is also the name under which record locks are taken and changes are recorded.
const QString Cuentas = QStringLiteral("CuentasCorrientes");

// Dates are handed to the connection's ValorParaSql, not bound as a plain QDate.
QVariant Fecha(TConexion& c, const QDate& d) {
    return c.ValorParaSql(d, TTipoCampo::Fecha);
}
QVariant FechaHora(TConexion& c, const QDateTime& d) {
    return c.ValorParaSql(d, TTipoCampo::FechaHora);
}

// A referencia is unique in the ledger; an empty one is stored as nothing,
// so that entries without one never clash.
QVariant TextoONulo(const QString& s) {
    // Non-empty values are stored trimmed, and an all-blank one becomes null too.
    return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed());
}

// Exactly one amount must be positive and neither may be negative. A charge of 100 with a payment
// of 0 passes, while 0 with 0, or 100 with 30, fails on cargo == pago.
void ComprobarAsiento(const TDatosCuentas::TAsiento& a) {
    if (!a.Fecha.isValid()) throw EErrorDeDatos(QStringLiteral("Ingrese la fecha del movimiento"));
    ComprobarFechaGuardable(a.Fecha, QStringLiteral("Fecha"));
    if (a.Concepto.trimmed().isEmpty())
        throw EErrorDeDatos(QStringLiteral("Ingrese el concepto del movimiento"));
    const bool cargo = a.Cargo > TImporte(), pago = a.Pago > TImporte();
    if (cargo == pago || a.Cargo.EsNegativo() || a.Pago.EsNegativo())
        throw EErrorDeDatos(QStringLiteral(
            "El movimiento debe ser un cargo o un pago, con un importe mayor a cero"));
}

// The column order fixes the indices LeerMovimiento reads, and the trailing space lets a WHERE
// clause be appended.
const QString SelectMovimiento =
    QStringLiteral("SELECT Id, TipoDeCuenta, Cuenta, Fecha, Concepto, Debe, Haber, "
                   "MovimientoDeCaja, Referencia, Imputacion, Usuario, Alta, ModificadoPor, "
                   "Modificado FROM CuentasCorrientes ");

// Amounts are read as whole cents. A null MovimientoDeCaja or Imputacion reads as 0 and a null
// Referencia as an empty string, which is how the rest of this file tests for "none".
TDatosCuentas::TMovimiento LeerMovimiento(TConexion& c, QSqlQuery& q) {
    TDatosCuentas::TMovimiento m;
    m.Id = q.value(0).toLongLong();
    m.Titular = static_cast<TTitular>(q.value(1).toInt());
    m.Cuenta = q.value(2).toInt();
    m.Fecha = c.ValorDesdeSql(c.ValorLeido(q, 3), TTipoCampo::Fecha).toDate();
    m.Concepto = q.value(4).toString();
    m.Cargo = TImporte::DeCentavos(q.value(5).toLongLong());
    m.Pago = TImporte::DeCentavos(q.value(6).toLongLong());
    m.MovimientoDeCaja = q.value(7).toInt();
    m.Referencia = q.value(8).toString();
    m.Imputacion = q.value(9).toLongLong();
    m.Usuario = q.value(10).toString();
    m.Alta = c.ValorDesdeSql(c.ValorLeido(q, 11), TTipoCampo::FechaHora).toDateTime();
    m.ModificadoPor = q.value(12).toString();
    m.Modificado = c.ValorDesdeSql(c.ValorLeido(q, 13), TTipoCampo::FechaHora).toDateTime();
    return m;
}

// An entry's record lock for one change: taken at once (another station
// holding it: the store's error), given back when nothing was written; a
// write under it gives it back itself.
class TBloqueoDeAsiento {
public:
    // If TomarBloqueo throws, the object is never built, so its destructor does not try to release
    // a lock that was never taken.
    TBloqueoDeAsiento(TConexion& c, qint64 id) : c_(c), id_(id) {
        c_.TomarBloqueo(QStringLiteral("CuentasCorrientes"), id_);
    }
    ~TBloqueoDeAsiento() {
        // Release errors are swallowed because this can run while another exception is already
        // unwinding the stack.
        if (!escrito_) try {
                c_.LiberarBloqueo(QStringLiteral("CuentasCorrientes"), id_);
            } catch (...) {
            }
    }
    // Called only after the write has succeeded. If the transaction throws first, the destructor
    // releases the lock.
    void Escrito() { escrito_ = true; }

private:
    TConexion& c_;
    qint64 id_;
    bool escrito_ = false;
};

// Raised inside an edit's transaction when the entry is gone.
EErrorDeDatos Borrado() {
    return EErrorDeDatos(TConexion::RegistroBorrado());
}
} // namespace

TDatosCuentas::TDatosCuentas(TModulo& modulo) : TParteDeDatos(modulo) {
    static const char* nombres[] = {"qCuentaPacientes", "qCuentaLaboratorios",
                                    "qCuentaObrasSociales", "qCuentaProveedores",
                                    "qCuentaTarjetas"};
    for (int i = 0; i < 5; ++i) {
        // The newest entries of the range first, as many as asked (the
        // owner-and-date index read backwards, stopping there), then put in
        // date order. Posterior is what the rows shown after each one add to
        // the balance, summed by the engine over those rows only. Amounts
        // come as text, so that both engines give them one type whatever
        // their size.
        TQuery* q = NuevaConsulta(
            nombres[i],
            {L("SELECT Id, Fecha, Concepto, CAST(Debe AS VARCHAR(24)) AS Cargos, "),
             L("CAST(Haber AS VARCHAR(24)) AS Pagos, MovimientoDeCaja, Referencia, Usuario, "),
             L("CAST(SUM(Debe - Haber) OVER (ORDER BY Fecha DESC, Id DESC) - Debe + Haber "),
             L("AS VARCHAR(24)) AS Posterior"),
             L("FROM (SELECT Id, Fecha, Concepto, Debe, Haber, MovimientoDeCaja, Referencia, "),
             L("Usuario FROM CuentasCorrientes WHERE TipoDeCuenta = :xTipo AND Cuenta = :xCuenta"),
             L("AND Fecha >= :xDesde AND Fecha <= :xHasta ORDER BY Fecha DESC, Id DESC"),
             L("LIMIT :xFilas) u ORDER BY Fecha, Id")});
        // These three text fields are not read from the store; CalcularCampos fills them for each
        // row.
        q->AgregarCampos({Calculado("Cargo", TTipoCampo::Texto, 20),
                          Calculado("Pago", TTipoCampo::Texto, 20),
                          Calculado("Saldo", TTipoCampo::Texto, 20)});
        // The captured index picks this query's mostradas_ entry, whose Cierre the running balance
        // starts from.
        q->OnCalcFields = [this, i](TDataSet& ds) { CalcularCampos(ds, i); };
        consultas_[i] = q;
        // The source takes the query's name with a "d" in front, for example dqCuentaPacientes.
        fuentes_[i] = NuevaFuente(q, (QByteArray("d") + nombres[i]).constData());
    }
    // Walks the index of the accounts that owe from the newest charge back
    // (no settled account read, no sort), each debtor's name found by the
    // register's Control index.
    qDeudores = NuevaConsulta(
        "qDeudores",
        {L("SELECT s.Id, p.Apellido || ', ' || p.Nombre AS Paciente, "),
         L("CAST(s.Saldo AS VARCHAR(24)) AS Saldos, s.UltimoCargo"),
         L("FROM SaldosDeCuentas s JOIN Pacientes p ON p.Control = s.Cuenta"),
         L("WHERE s.TipoDeCuenta = 1 AND s.Saldo > 0 ORDER BY s.UltimoCargo DESC, s.Id DESC")});
}

// The query is reopened so that every call reads the current balances.
TImporte TDatosCuentas::AbrirDeudores(int* cantidad) {
    qDeudores->Close();
    qDeudores->Open();
    // The total from the rows already read: no second pass over the balances.
    qint64 total = 0;
    qDeudores->First();
    while (!qDeudores->Eof()) {
        // Saldos carries whole cents as text, so the sum stays exact.
        total += qDeudores->FieldByName(QStringLiteral("Saldos"))->AsString().toLongLong();
        qDeudores->Next();
    }
    // The cursor is left on the first debtor, the one with the newest charge.
    qDeudores->First();
    if (cantidad) *cantidad = qDeudores->RecordCount();
    return TImporte::DeCentavos(total);
}

void TDatosCuentas::CalcularCampos(TDataSet& ds, int indice) {
    const auto importe = [&ds](const char* n) {
        return TImporte::DeCentavos(
            ds.FieldByName(QString::fromLatin1(n))->AsString().toLongLong());
    };
    const TImporte debe = importe("Cargos"), haber = importe("Pagos");
    // A zero amount shows blank, so each row shows only its charge or its payment.
    ds.FieldByName(QStringLiteral("Cargo"))
        ->SetAsString(debe > TImporte() ? debe.Texto() : QString());
    ds.FieldByName(QStringLiteral("Pago"))
        ->SetAsString(haber > TImporte() ? haber.Texto() : QString());
    const qint64 posterior = ds.FieldByName(QStringLiteral("Posterior"))->AsString().toLongLong();
    // Suppose the rows shown are a charge of 100, a payment of 30 and then a charge of 50, with
    // Cierre at 500. Their Posterior values are 20, 50 and 0, so the balances shown are 480, 450
    // and 500.
    ds.FieldByName(QStringLiteral("Saldo"))
        ->SetAsString(TImporte::DeCentavos(mostradas_[indice].Cierre - posterior).Texto());
}

TImporte TDatosCuentas::Saldo(TTitular titular, int cuenta) {
    TConexion& c = *Modulo().Conexion();
    QSqlQuery& q = c.Ejecutar(
        QStringLiteral("SELECT Saldo FROM SaldosDeCuentas WHERE TipoDeCuenta = ? AND Cuenta = ?"),
        {static_cast<int>(titular), cuenta});
    // An account never written has no balance row and reads as 0.
    const qint64 s = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    return TImporte::DeCentavos(s);
}

// The balance is summed from the ledger entries strictly before fecha, not taken from
// SaldosDeCuentas, and COALESCE turns "no entries" into 0.
TImporte TDatosCuentas::SaldoAntesDe(TTitular titular, int cuenta, const QDate& fecha) {
    TConexion& c = *Modulo().Conexion();
    QSqlQuery& q = c.Ejecutar(
        QStringLiteral("SELECT CAST(COALESCE(SUM(Debe - Haber), 0) AS BIGINT) FROM "
                       "CuentasCorrientes WHERE TipoDeCuenta = ? AND Cuenta = ? AND Fecha < ?"),
        {static_cast<int>(titular), cuenta, Fecha(c, fecha)});
    const qint64 s = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    return TImporte::DeCentavos(s);
}

// Only the entries after fecha are summed and then taken from the stored balance. For a balance of
// 500 with 70 entered after the date, this gives 430.
TImporte TDatosCuentas::SaldoAlFinDe(TTitular titular, int cuenta, const QDate& fecha) {
    TConexion& c = *Modulo().Conexion();
    QSqlQuery& q = c.Ejecutar(
        QStringLiteral("SELECT CAST(COALESCE(SUM(Debe - Haber), 0) AS BIGINT) FROM "
                       "CuentasCorrientes WHERE TipoDeCuenta = ? AND Cuenta = ? AND Fecha > ?"),
        {static_cast<int>(titular), cuenta, Fecha(c, fecha)});
    const qint64 despues = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    return Saldo(titular, cuenta) - TImporte::DeCentavos(despues);
}

void TDatosCuentas::MostrarCuenta(TTitular titular, int cuenta, const QDate& desde,
                                  const QDate& hasta, int filas) {
    const int i = Indice(titular);
    TQuery* q = consultas_[i];
    q->Close();
    TMostrada& m = mostradas_[i];
    // A zero or negative filas is stored as 0, which means no page limit. Cierre starts at 0 and
    // is filled in next.
    m = {cuenta, desde, hasta, qMax(filas, 0), 0};
    // Read before the entries, in the same order a writer changes them
    // (entry, then balance), so a write in between shows at the next read.
    m.Cierre = SaldoAlFinDe(titular, cuenta, hasta).Centavos();
    q->SetParam(QStringLiteral("xTipo"), static_cast<int>(titular));
    q->SetParam(QStringLiteral("xCuenta"), cuenta);
    q->SetParam(QStringLiteral("xDesde"), desde);
    q->SetParam(QStringLiteral("xHasta"), hasta);
    // With no page size, the limit is the largest int, so the inner query returns every entry in
    // the range.
    q->SetParam(QStringLiteral("xFilas"), m.Filas > 0 ? m.Filas : std::numeric_limits<int>::max());
    q->Open();
    q->Last(); // the newest entry, with the balance of today
}

// A page size of 50 with 50 rows read gives true, and 37 rows read gives false. A page size of 0
// always gives false, because everything was already read.
bool TDatosCuentas::HayMas(TTitular titular) const {
    const int i = Indice(titular);
    const TMostrada& m = mostradas_[i];
    // A page read whole may have more behind it; one read short has not.
    return m.Filas > 0 && consultas_[i]->Active() && consultas_[i]->RecordCount() >= m.Filas;
}

// The query is rebuilt with a larger page rather than added to. Afterwards the cursor goes back to
// the row it was on if that row is still among those read, and the result is true only if more
// rows came in.
bool TDatosCuentas::MostrarMas(TTitular titular) {
    if (!HayMas(titular)) return false;
    const int i = Indice(titular);
    TQuery* q = consultas_[i];
    const int antes = q->RecordCount();
    const TBookmark actual = q->GetBookmark();
    const TMostrada m = mostradas_[i];
    MostrarCuenta(titular, m.Cuenta, m.Desde, m.Hasta, m.Filas + FilasPorPagina);
    if (actual.Valido() && q->PosicionLeida(actual) >= 0) q->GotoBookmark(actual);
    return q->RecordCount() > antes;
}

QVector<TDatosCuentas::TMovimiento>
TDatosCuentas::Movimientos(TTitular titular, int cuenta, const QDate& desde, const QDate& hasta) {
    TConexion& c = *Modulo().Conexion();
    QSqlQuery& q = c.Ejecutar(
        SelectMovimiento + QStringLiteral("WHERE TipoDeCuenta = ? AND Cuenta = ? AND "
                                          "Fecha >= ? AND Fecha <= ? ORDER BY Fecha, Id"),
        {static_cast<int>(titular), cuenta, Fecha(c, desde), Fecha(c, hasta)});
    QVector<TMovimiento> r;
    while (q.next())
        r << LeerMovimiento(c, q);
    q.finish();
    return r;
}

std::optional<TDatosCuentas::TMovimiento> TDatosCuentas::Movimiento(qint64 id) {
    TConexion& c = *Modulo().Conexion();
    QSqlQuery& q = c.Ejecutar(SelectMovimiento + QStringLiteral("WHERE Id = ?"), {id});
    std::optional<TMovimiento> m;
    if (q.next()) m = LeerMovimiento(c, q);
    q.finish();
    return m;
}

// USER is tried first and USERNAME second, giving "user@host", or the host name alone when both
// are empty, cut to 60 characters.
QString TDatosCuentas::QuienEscribe() {
    QString usuario = qEnvironmentVariable("USER");
    if (usuario.isEmpty()) usuario = qEnvironmentVariable("USERNAME");
    const QString estacion = QSysInfo::machineHostName();
    return (usuario.isEmpty() ? estacion : usuario + QLatin1Char('@') + estacion).left(60);
}

// A payment passes an invalid date, which is stored as null and never replaces an existing
// newest-charge date.
void TDatosCuentas::SumarAlSaldo(TTitular titular, int cuenta, const TImporte& diferencia,
                                 const QDate& cargo) {
    TConexion& c = *Modulo().Conexion();
    // One statement: the account's row is made the first time it is
    // written, else the amount is added to it (and a newer charge's date
    // kept). Two stations making it at once meet on the unique index, and
    // the engine writes the one row one station at a time.
    c.Ejecutar(QStringLiteral("INSERT INTO SaldosDeCuentas (TipoDeCuenta, Cuenta, Saldo, "
                              "UltimoCargo) VALUES (?, ?, ?, ?) ON CONFLICT (TipoDeCuenta, Cuenta) "
                              "DO UPDATE SET Saldo = SaldosDeCuentas.Saldo + excluded.Saldo, "
                              "UltimoCargo = CASE WHEN SaldosDeCuentas.UltimoCargo IS NULL OR "
                              "excluded.UltimoCargo > SaldosDeCuentas.UltimoCargo THEN "
                              "excluded.UltimoCargo ELSE SaldosDeCuentas.UltimoCargo END"),
               {static_cast<int>(titular), cuenta, diferencia.Centavos(),
                cargo.isValid() ? Fecha(c, cargo) : QVariant()})
        .finish();
}

// This is needed after a charge is edited or removed, because SumarAlSaldo only ever keeps a newer
// date and cannot move it back. When no charge is left, the date is set to null.
void TDatosCuentas::FijarUltimoCargo(TTitular titular, int cuenta) {
    // The newest charge of this account only: its entries walked from the
    // newest back, by the account's date index.
    TConexion& c = *Modulo().Conexion();
    QSqlQuery& q = c.Ejecutar(QStringLiteral("SELECT max(Fecha) FROM CuentasCorrientes WHERE "
                                             "TipoDeCuenta = ? AND Cuenta = ? AND Debe > 0"),
                              {static_cast<int>(titular), cuenta});
    QVariant ultimo = q.next() ? c.ValorLeido(q, 0) : QVariant();
    q.finish();
    const QDate d = c.ValorDesdeSql(ultimo, TTipoCampo::Fecha).toDate();
    if (d.isValid())
        c.Ejecutar(QStringLiteral("UPDATE SaldosDeCuentas SET UltimoCargo = ? "
                                  "WHERE TipoDeCuenta = ? AND Cuenta = ?"),
                   {Fecha(c, d), static_cast<int>(titular), cuenta})
            .finish();
    else
        c.Ejecutar(QStringLiteral("UPDATE SaldosDeCuentas SET UltimoCargo = NULL "
                                  "WHERE TipoDeCuenta = ? AND Cuenta = ?"),
                   {static_cast<int>(titular), cuenta})
            .finish();
}

// Opens no transaction itself, so every caller wraps it in one. A payment may be imputed only to
// an existing charge of the same holder and account.
void TDatosCuentas::EscribirAsiento(TTitular titular, int cuenta, const TAsiento& a, qint64* id) {
    TConexion& c = *Modulo().Conexion();
    if (a.Imputacion) {
        const std::optional<TMovimiento> cargo = Movimiento(a.Imputacion);
        if (!cargo || cargo->Titular != titular || cargo->Cuenta != cuenta ||
            !(cargo->Cargo > TImporte()) || !(a.Pago > TImporte()))
            throw EErrorDeDatos(
                QStringLiteral("Un pago sólo puede imputarse a un cargo de la misma cuenta"));
    }
    QSqlQuery& q = c.Ejecutar(
        QStringLiteral("INSERT INTO CuentasCorrientes (TipoDeCuenta, Cuenta, Fecha, Concepto, "
                       "Debe, Haber, MovimientoDeCaja, Referencia, Imputacion, Usuario, Alta) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)") +
            c.SufijoInsertar(),
        {static_cast<int>(titular), cuenta, Fecha(c, a.Fecha), a.Concepto.trimmed().left(80),
         a.Cargo.Centavos(), a.Pago.Centavos(),
         a.MovimientoDeCaja ? QVariant(a.MovimientoDeCaja) : QVariant(QMetaType(QMetaType::Int)),
         TextoONulo(a.Referencia),
         a.Imputacion ? QVariant(a.Imputacion) : QVariant(QMetaType(QMetaType::LongLong)),
         QuienEscribe(), FechaHora(c, QDateTime::currentDateTime())});
    // The insert suffix and UltimoId together give the new row's Id on whichever engine the
    // connection uses.
    const qint64 nuevo = c.UltimoId(q, Cuentas);
    q.finish();
    if (id) *id = nuevo;
    // The balance moves by the signed amount: a charge of 100 adds 100 and a payment of 30
    // subtracts 30. Only a charge passes its date.
    SumarAlSaldo(titular, cuenta, a.Cargo - a.Pago, a.Cargo > TImporte() ? a.Fecha : QDate());
}

qint64 TDatosCuentas::Agregar(TTitular titular, int cuenta, const TAsiento& a) {
    // The entry is checked before the transaction, so an invalid one never opens a write.
    ComprobarAsiento(a);
    qint64 id = 0;
    Modulo().Conexion()->EnTransaccion([&] { EscribirAsiento(titular, cuenta, a, &id); });
    return id;
}

QDate TDatosCuentas::AgregarEnCaja(TTitular titular, int cuenta, TAsiento a, const TEnCaja& caja,
                                   qint64* id) {
    ComprobarAsiento(a);
    if (!(a.Pago > TImporte()))
        throw EErrorDeDatos(QStringLiteral("Sólo un pago puede registrarse en caja"));
    if (caja.Detalle.trimmed().isEmpty())
        throw EErrorDeDatos(QStringLiteral("Elija el concepto del movimiento de caja"));
    TConexion& c = *Modulo().Conexion();
    // Whether the payment is income or an expense in the cash box depends only on the holder type.
    const TImporte importe = IngresaEnCaja(titular) ? a.Pago : -a.Pago;
    TCambios cambios;
    // The cash movement is written first, so that its number is stored in the ledger entry. The
    // date that GrabarSiFechaAbierta returns goes back to the caller, and the changes are
    // announced only when that date is invalid.
    const QDate cierre = DiasDeCaja::GrabarSiFechaAbierta(c, a.Fecha, [&] {
        a.MovimientoDeCaja = DiasDeCaja::EscribirMovimiento(Modulo(), a.Fecha, caja.Nombre,
                                                            caja.Detalle, importe, &cambios);
        EscribirAsiento(titular, cuenta, a, id);
    });
    if (!cierre.isValid()) Modulo().AvisarCambiosPropios(cambios);
    return cierre;
}

void TDatosCuentas::Tomar(qint64 id) {
    // This takes the same lock TBloqueoDeAsiento takes, under the same table name and Id.
    Modulo().Conexion()->TomarBloqueo(Cuentas, id);
}

void TDatosCuentas::Soltar(qint64 id) {
    Modulo().Conexion()->LiberarBloqueo(Cuentas, id);
}

QDate TDatosCuentas::Modificar(qint64 id, const TAsiento& a) {
    ComprobarAsiento(a);
    TConexion& c = *Modulo().Conexion();
    const std::optional<TMovimiento> era = Movimiento(id);
    if (!era) throw Borrado();
    if (EsDeLiquidacion(*era))
        throw EErrorDeDatos(QStringLiteral("El pago corresponde a una liquidación: anúlelo desde "
                                           "Liquidaciones y regístrelo de nuevo"));
    // Every check that throws after this point still releases the lock through bloqueo's
    // destructor.
    TBloqueoDeAsiento bloqueo(c, id);
    TCambios cambios;
    if (era->MovimientoDeCaja && !(a.Pago > TImporte()))
        throw EErrorDeDatos(QStringLiteral("Un pago registrado en caja no puede pasar a ser un "
                                           "cargo: elimínelo y agregue el cargo"));
    // Holder and account are never changed by an edit, and neither are Referencia, Imputacion or
    // the cash link.
    const auto escribir = [&] {
        // Read again inside the transaction: the balance moves by what
        // the entry holds now, whatever another station did before.
        const std::optional<TMovimiento> actual = Movimiento(id);
        if (!actual) throw Borrado();
        c.EscribirBajoBloqueo(
            Cuentas, id,
            QStringLiteral("UPDATE CuentasCorrientes SET Fecha = ?, Concepto = ?, Debe = ?, "
                           "Haber = ?, ModificadoPor = ?, Modificado = ? WHERE Id = ?"),
            {Fecha(c, a.Fecha), a.Concepto.trimmed().left(80), a.Cargo.Centavos(),
             a.Pago.Centavos(), QuienEscribe(), FechaHora(c, QDateTime::currentDateTime()), id},
            true);
        // The balance moves by the new signed amount minus the current one. A charge of 100
        // changed to 120 adds 20, and a payment of 30 changed to 50 subtracts 20.
        SumarAlSaldo(actual->Titular, actual->Cuenta,
                     (a.Cargo - a.Pago) - (actual->Cargo - actual->Pago));
        FijarUltimoCargo(actual->Titular, actual->Cuenta);
        if (actual->MovimientoDeCaja) {
            // The cash amount takes its sign from the entry's holder type, the same rule
            // AgregarEnCaja uses.
            const TImporte importe = IngresaEnCaja(actual->Titular) ? a.Pago : -a.Pago;
            DiasDeCaja::CambiarMovimiento(c, actual->MovimientoDeCaja, actual->Fecha, a.Fecha,
                                          importe, &cambios);
        }
    };
    if (!era->MovimientoDeCaja) {
        c.EnTransaccion(escribir);
        bloqueo.Escrito();
        return {};
    }
    // Both the day it was written on and the day it moves to must be open.
    const QDate cierre = DiasDeCaja::GrabarSiFechaAbierta(c, qMin(era->Fecha, a.Fecha), escribir);
    if (!cierre.isValid()) {
        bloqueo.Escrito();
        Modulo().AvisarCambiosPropios(cambios);
    }
    return cierre;
}

QDate TDatosCuentas::Eliminar(qint64 id, bool deLiquidacion) {
    TConexion& c = *Modulo().Conexion();
    const std::optional<TMovimiento> era = Movimiento(id);
    if (!era) throw Borrado();
    // Only the caller that passes deLiquidacion may delete a payment that belongs to a
    // liquidation.
    if (EsDeLiquidacion(*era) && !deLiquidacion)
        throw EErrorDeDatos(
            QStringLiteral("El pago corresponde a una liquidación: anúlelo desde Liquidaciones"));
    TBloqueoDeAsiento bloqueo(c, id);
    TCambios cambios;
    const auto borrar = [&] {
        const std::optional<TMovimiento> actual = Movimiento(id);
        if (!actual) throw Borrado();
        // Charges that have payments imputed to them are counted inside the transaction, so a
        // payment imputed by another station just before is still seen.
        QSqlQuery& q = c.Ejecutar(
            QStringLiteral("SELECT count(*) FROM CuentasCorrientes WHERE Imputacion = ?"), {id});
        const int pagos = q.next() ? q.value(0).toInt() : 0;
        q.finish();
        if (pagos > 0)
            throw EErrorDeDatos(QStringLiteral("No se puede eliminar el cargo: tiene pagos "
                                               "imputados. Elimine primero esos pagos"));
        c.EscribirBajoBloqueo(
            Cuentas, id, QStringLiteral("DELETE FROM CuentasCorrientes WHERE Id = ?"), {id}, true);
        // The deletion reverses the entry's signed amount: deleting a charge of 100 subtracts 100
        // from the balance.
        SumarAlSaldo(actual->Titular, actual->Cuenta, actual->Pago - actual->Cargo);
        if (actual->Cargo > TImporte()) FijarUltimoCargo(actual->Titular, actual->Cuenta);
        if (actual->MovimientoDeCaja)
            DiasDeCaja::BorrarMovimiento(c, actual->MovimientoDeCaja, actual->Fecha, &cambios);
    };
    if (!era->MovimientoDeCaja) {
        c.EnTransaccion(borrar);
        bloqueo.Escrito();
        return {};
    }
    const QDate cierre = DiasDeCaja::BorrarSiFechaAbierta(c, era->Fecha, borrar);
    if (!cierre.isValid()) {
        bloqueo.Escrito();
        Modulo().AvisarCambiosPropios(cambios);
    }
    return cierre;
}

qint64 TDatosCuentas::CargarTratamiento(int paciente, const QString& concepto,
                                        const TImporte& importe, const QString& referencia,
                                        const QDate& fecha) {
    if (referencia.trimmed().isEmpty())
        throw EErrorDeDatos(QStringLiteral("El tratamiento no tiene referencia"));
    TAsiento a;
    a.Fecha = fecha;
    a.Concepto = concepto;
    a.Cargo = importe;
    a.Referencia = referencia;
    // The entry is built as a charge only, so ComprobarAsiento rejects a zero or negative importe.
    ComprobarAsiento(a);
    TConexion& c = *Modulo().Conexion();
    qint64 id = 0;
    c.EnTransaccion([&] {
        // Looked at inside the write: the unique index stands behind it for
        // two stations charging the same treatment at once.
        QSqlQuery& q = c.Ejecutar(
            QStringLiteral("SELECT count(*) FROM CuentasCorrientes WHERE Referencia = ?"),
            {referencia.trimmed()});
        // The comparison uses the trimmed reference, the same form TextoONulo stores.
        const bool ya = q.next() && q.value(0).toInt() > 0;
        q.finish();
        if (ya)
            throw EErrorDeDatos(
                QStringLiteral("El tratamiento ya fue cargado en la cuenta corriente"));
        EscribirAsiento(TTitular::Paciente, paciente, a, &id);
    });
    return id;
}

// Returns true when no charge for the reference remains, whether it was never made or is deleted
// here. Returns false, with the reason in motivo when given, when the charge is kept.
bool TDatosCuentas::QuitarTratamiento(const QString& referencia, QString* motivo) {
    TConexion& c = *Modulo().Conexion();
    if (motivo) motivo->clear();
    const auto cargo = [&]() -> std::optional<TMovimiento> {
        QSqlQuery& q = c.Ejecutar(SelectMovimiento + QStringLiteral("WHERE Referencia = ?"),
                                  {referencia.trimmed()});
        std::optional<TMovimiento> m;
        if (q.next()) m = LeerMovimiento(c, q);
        q.finish();
        return m;
    };
    const std::optional<TMovimiento> m = cargo();
    if (!m) return true; // never charged, or its charge deleted by hand
    const auto negar = [motivo](const QString& por) {
        if (motivo) *motivo = por;
        return false;
    };
    if (m->MovimientoDeCaja)
        return negar(QStringLiteral("El cargo del tratamiento tiene un movimiento de caja"));
    // Under its record lock, taken before the write: a station editing the
    // charge keeps it.
    std::optional<TBloqueoDeAsiento> bloqueo;
    try {
        // The lock is taken before the transaction, so a failure to lock is turned into a refusal
        // without writing anything.
        bloqueo.emplace(c, m->Id);
    } catch (const EErrorDeDatos&) {
        return negar(QStringLiteral("El cargo del tratamiento esta siendo usado por otro usuario"));
    }
    QString por;
    c.EnTransaccion([&] {
        const std::optional<TMovimiento> actual = cargo();
        // A charge deleted elsewhere between the first read and this one counts as already gone,
        // and true is returned.
        if (!actual) return;
        QSqlQuery& p = c.Ejecutar(
            QStringLiteral("SELECT count(*) FROM CuentasCorrientes WHERE Imputacion = ?"),
            {actual->Id});
        const int pagos = p.next() ? p.value(0).toInt() : 0;
        p.finish();
        if (pagos > 0) {
            por = QStringLiteral("El cargo del tratamiento tiene pagos imputados en la cuenta "
                                 "corriente: elimine primero esos pagos");
            return;
        }
        c.EscribirBajoBloqueo(Cuentas, actual->Id,
                              QStringLiteral("DELETE FROM CuentasCorrientes WHERE Id = ?"),
                              {actual->Id}, true);
        bloqueo->Escrito();
        SumarAlSaldo(actual->Titular, actual->Cuenta, actual->Pago - actual->Cargo);
        FijarUltimoCargo(actual->Titular, actual->Cuenta);
    });
    if (!por.isEmpty()) return negar(por);
    return true;
}

std::optional<TDatosCuentas::TMovimiento> TDatosCuentas::AsientoDeCaja(int movimiento) {
    // Movement 0 means "no cash movement", so nothing is queried.
    if (movimiento == 0) return {};
    TConexion& c = *Modulo().Conexion();
    QSqlQuery& q =
        c.Ejecutar(SelectMovimiento + QStringLiteral("WHERE MovimientoDeCaja = ?"), {movimiento});
    std::optional<TMovimiento> m;
    if (q.next()) m = LeerMovimiento(c, q);
    q.finish();
    return m;
}

// Returns an empty text when the entry was deleted or none exists, and the refusal text otherwise.
// The change is added to cambios for the caller to announce, but this method announces nothing
// itself.
QString TDatosCuentas::QuitarAsientoDeCaja(int movimiento, TCambios* cambios) {
    TConexion& c = *Modulo().Conexion();
    QString negado;
    c.EnTransaccion([&] {
        const std::optional<TMovimiento> m = AsientoDeCaja(movimiento);
        if (!m) return;
        if (EsDeLiquidacion(*m)) {
            negado = QStringLiteral(
                "El pago corresponde a una liquidación: anúlelo desde Liquidaciones");
            return;
        }
        // Under its record lock: a station editing the entry keeps it.
        try {
            // ESinServidor is caught first, so a lost server is passed on and aborts the
            // transaction instead of being read as an entry in use. Any other data error becomes
            // the EnUso refusal.
            c.TomarBloqueo(Cuentas, m->Id);
        } catch (const ESinServidor&) {
            throw;
        } catch (const EErrorDeDatos&) {
            negado = EnUso();
            return;
        }
        c.EscribirBajoBloqueo(Cuentas, m->Id,
                              QStringLiteral("DELETE FROM CuentasCorrientes WHERE Id = ?"), {m->Id},
                              true);
        SumarAlSaldo(m->Titular, m->Cuenta, m->Pago - m->Cargo);
        if (m->Cargo > TImporte()) FijarUltimoCargo(m->Titular, m->Cuenta);
        if (cambios) cambios->append({Cuentas, m->Id, 'D'});
    });
    return negado;
}

void TDatosCuentas::EliminarCuenta(TTitular titular, int cuenta) {
    TConexion& c = *Modulo().Conexion();
    // Both deletes run in one transaction, so the account's entries and its balance row go
    // together or not at all.
    c.EnTransaccion([&] {
        c.Ejecutar(
             QStringLiteral("DELETE FROM CuentasCorrientes WHERE TipoDeCuenta = ? AND Cuenta = ?"),
             {static_cast<int>(titular), cuenta})
            .finish();
        c.Ejecutar(
             QStringLiteral("DELETE FROM SaldosDeCuentas WHERE TipoDeCuenta = ? AND Cuenta = ?"),
             {static_cast<int>(titular), cuenta})
            .finish();
    });
}

QVector<TDatosCuentas::TDeudor> TDatosCuentas::Deudores(TTitular titular, int limite) {
    TConexion& c = *Modulo().Conexion();
    QString sql =
        QStringLiteral("SELECT Cuenta, Saldo, UltimoCargo FROM SaldosDeCuentas WHERE "
                       "TipoDeCuenta = ? AND Saldo > 0 ORDER BY UltimoCargo DESC, Id DESC");
    QVariantList v{static_cast<int>(titular)};
    // A limit of zero or less returns every account with a positive balance, the newest charge
    // first.
    if (limite > 0) {
        sql += QStringLiteral(" LIMIT ?");
        v << limite;
    }
    QSqlQuery& q = c.Ejecutar(sql, v);
    QVector<TDeudor> r;
    while (q.next())
        r.push_back({q.value(0).toInt(), TImporte::DeCentavos(q.value(1).toLongLong()),
                     c.ValorDesdeSql(c.ValorLeido(q, 2), TTipoCampo::Fecha).toDate()});
    q.finish();
    return r;
}

void TDatosCuentas::CambiosDeOtraEstacion(const TCambios& cambios) {
    Q_UNUSED(cambios);
}
