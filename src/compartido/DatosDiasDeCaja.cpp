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
    QSqlQuery& q = c.Ejecutar(QStringLiteral("SELECT count(*) FROM CierresDeCaja WHERE Fecha = ?"),
                              {c.ValorParaSql(fecha, TTipoCampo::Fecha)});
    const bool hay = q.next() && q.value(0).toInt() > 0;
    q.finish();
    return hay;
}

QDate GrabarSiFechaAbierta(TConexion& c, const QDate& fecha,
                           const std::function<void()>& escribir) {
    try {
        c.EnTransaccion([&] {
            c.BloquearTabla(QStringLiteral("CierresDeCaja"));
            QSqlQuery& q = c.Ejecutar(QStringLiteral("SELECT max(Fecha) FROM CierresDeCaja"));
            QVariant ultimo = q.next() ? q.value(0) : QVariant();
            q.finish();
            if (!ultimo.isNull()) {
                const QDate u = c.ValorDesdeSql(ultimo, TTipoCampo::Fecha).toDate();
                if (u.isValid() && fecha <= u) throw EFechaCerrada{u};
            }
            escribir();
        });
        return {};
    } catch (const EFechaCerrada& e) {
        if (c.EnTransaccion()) throw; // an outer transaction is undone too
        return e.Cierre;
    }
}

QDate BorrarSiFechaAbierta(TConexion& c, const QDate& fecha, const std::function<void()>& borrar) {
    try {
        c.EnTransaccion([&] {
            c.BloquearTabla(QStringLiteral("CierresDeCaja"));
            if (HayCierreDel(c, fecha)) throw EFechaCerrada{fecha};
            borrar();
        });
        return {};
    } catch (const EFechaCerrada& e) {
        if (c.EnTransaccion()) throw;
        return e.Cierre;
    }
}

int EscribirMovimiento(TModulo& m, const QDate& fecha, const QString& nombre,
                       const QString& detalle, const TImporte& importe) {
    TConexion& c = *m.Conexion();
    const int numero = m.SacarNumeroDeControl(1);
    c.Ejecutar(QStringLiteral("INSERT INTO MovimientosDeCaja (Control, Fecha, Paciente, Detalle, "
                              "Importe) VALUES (?, ?, ?, ?, ?)"),
               {numero, c.ValorParaSql(fecha, TTipoCampo::Fecha), nombre.left(50), detalle.left(50),
                importe.ComoDouble()})
        .finish();
    return numero;
}

void CambiarMovimiento(TConexion& c, int numero, const QDate& era, const QDate& fecha,
                       const TImporte& importe) {
    c.Ejecutar(QStringLiteral("UPDATE MovimientosDeCaja SET Fecha = ?, Importe = ? "
                              "WHERE Fecha = ? AND Control = ?"),
               {c.ValorParaSql(fecha, TTipoCampo::Fecha), importe.ComoDouble(),
                c.ValorParaSql(era, TTipoCampo::Fecha), numero})
        .finish();
}

void BorrarMovimiento(TConexion& c, int numero, const QDate& fecha) {
    c.Ejecutar(QStringLiteral("DELETE FROM MovimientosDeCaja WHERE Fecha = ? AND Control = ?"),
               {c.ValorParaSql(fecha, TTipoCampo::Fecha), numero})
        .finish();
}

} // namespace DiasDeCaja
