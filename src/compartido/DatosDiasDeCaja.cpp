/*
 * Keeps cash movements off closed days. Each write or delete runs in a transaction that first
 * takes the closings table's lock and then looks at the closings. A closed date throws a private
 * exception inside the transaction, so whatever it wrote is undone. The exception is turned into a
 * returned date once no outer transaction remains. The movement helpers write, change and delete
 * single rows, and note each row they touch in the caller's change list.
 */
#include "DatosDiasDeCaja.h"

#include "Conexion.h"
#include "Modulo.h"

#include <QSqlQuery>

namespace DiasDeCaja {
namespace {
// Raised inside a movement's transaction when its day is closed, carrying
// the date for the message; it undoes whatever the transaction wrote.
struct EFechaCerrada {
    QDate Cierre;
};
} // namespace

bool HayCierreDel(TConexion& c, const QDate& fecha) {
    // Counts rows of exactly that date; any count above zero means the day is closed.
    QSqlQuery& q = c.Ejecutar(QStringLiteral("SELECT count(*) FROM CierresDeCaja WHERE Fecha = ?"),
                              {c.ValorParaSql(fecha, TTipoCampo::Fecha)});
    const bool hay = q.next() && q.value(0).toInt() > 0;
    // The result set is released before returning, as every query here does.
    q.finish();
    return hay;
}

QDate GrabarSiFechaAbierta(TConexion& c, const QDate& fecha,
                           const std::function<void()>& escribir) {
    try {
        c.EnTransaccion([&] {
            // The lock is taken before the read, so no closing can be added between this check and
            // the commit.
            c.BloquearTabla(QStringLiteral("CierresDeCaja"));
            QSqlQuery& q = c.Ejecutar(QStringLiteral("SELECT max(Fecha) FROM CierresDeCaja"));
            // With no closings at all, max gives null and every date is open.
            QVariant ultimo = q.next() ? q.value(0) : QVariant();
            q.finish();
            if (!ultimo.isNull()) {
                const QDate u = c.ValorDesdeSql(ultimo, TTipoCampo::Fecha).toDate();
                // A date on or before the latest closing is refused. With the latest closing on 31
                // March, 31 March returns 31 March and writes nothing; 1 April runs escribir and
                // returns an invalid date.
                if (u.isValid() && fecha <= u) throw EFechaCerrada{u};
            }
            escribir();
        });
        return {};
    } catch (const EFechaCerrada& e) {
        // When called inside another transaction, the refusal propagates so the caller's whole
        // transaction is undone too; only at the outermost level does it become the returned date.
        if (c.EnTransaccion()) throw; // an outer transaction is undone too
        return e.Cierre;
    }
}

QDate BorrarSiFechaAbierta(TConexion& c, const QDate& fecha, const std::function<void()>& borrar) {
    try {
        c.EnTransaccion([&] {
            c.BloquearTabla(QStringLiteral("CierresDeCaja"));
            // Only the exact date is checked here, not the latest closing. With closings on the
            // 10th and the 20th, a movement of the 15th may be deleted but one of the 20th may
            // not.
            if (HayCierreDel(c, fecha)) throw EFechaCerrada{fecha};
            borrar();
        });
        return {};
    } catch (const EFechaCerrada& e) {
        if (c.EnTransaccion()) throw;
        return e.Cierre;
    }
}

namespace {
const QString Movimientos = QStringLiteral("MovimientosDeCaja");

// The key of the movement of that number and date (the movements' date
// index); 0 when there is none.
qint64 IdDelMovimiento(TConexion& c, int numero, const QDate& fecha) {
    QSqlQuery& q = c.Ejecutar(
        QStringLiteral("SELECT Id FROM MovimientosDeCaja WHERE Fecha = ? AND Control = ?"),
        {c.ValorParaSql(fecha, TTipoCampo::Fecha), numero});
    // The first matching row's Id, or 0 when the number and date match nothing.
    const qint64 id = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    return id;
}
} // namespace

int EscribirMovimiento(TModulo& m, const QDate& fecha, const QString& nombre,
                       const QString& detalle, const TImporte& importe, TCambios* cambios) {
    TConexion& c = *m.Conexion();
    // The movement's control number, drawn before the insert from the office's counter; it is what
    // the caller gets back, not the row's key.
    const int numero = m.SacarNumeroDeControl(1);
    QSqlQuery& q =
        c.Ejecutar(QStringLiteral("INSERT INTO MovimientosDeCaja (Control, Fecha, Paciente, "
                                  "Detalle, Importe) VALUES (?, ?, ?, ?, ?)") +
                       c.SufijoInsertar(),
                   {numero, c.ValorParaSql(fecha, TTipoCampo::Fecha), nombre.left(50),
                    detalle.left(50), importe.ComoDouble()});
    // The new key is read through the connection, which pairs with SufijoInsertar, so the change
    // list can name the exact row.
    const qint64 id = c.UltimoId(q, Movimientos);
    q.finish();
    if (cambios) cambios->append({Movimientos, id, 'I'});
    return numero;
}

void CambiarMovimiento(TConexion& c, int numero, const QDate& era, const QDate& fecha,
                       const TImporte& importe, TCambios* cambios) {
    // The row is found by its old date era; the new date fecha is only written.
    const qint64 id = IdDelMovimiento(c, numero, era);
    // No such movement: nothing is written and nothing is added to cambios.
    if (id == 0) return;
    c.Ejecutar(QStringLiteral("UPDATE MovimientosDeCaja SET Fecha = ?, Importe = ? WHERE Id = ?"),
               {c.ValorParaSql(fecha, TTipoCampo::Fecha), importe.ComoDouble(), id})
        .finish();
    if (cambios) cambios->append({Movimientos, id, 'U'});
}

void BorrarMovimiento(TConexion& c, int numero, const QDate& fecha, TCambios* cambios) {
    const qint64 id = IdDelMovimiento(c, numero, fecha);
    if (id == 0) return;
    c.Ejecutar(QStringLiteral("DELETE FROM MovimientosDeCaja WHERE Id = ?"), {id}).finish();
    // 'I', 'U' and 'D' mark insert, update and delete for whoever reads cambios after the commit.
    if (cambios) cambios->append({Movimientos, id, 'D'});
}

} // namespace DiasDeCaja
