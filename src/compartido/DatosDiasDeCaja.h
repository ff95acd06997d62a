#pragma once
// The cash book's closed-day rule and its movements, where the cash section
// and the accounts both write them: a movement is written, changed or
// deleted only on a day after the latest closing, looked at under the
// closings' write lock in the same transaction as the write, so that no
// closing can come between the look and the commit.
#include "AvisosDeCambios.h"
#include "Importe.h"

#include <QDate>
#include <QString>
#include <functional>

class TConexion;
class TModulo;

namespace DiasDeCaja {

// Whether a closing has that very date (read inside the caller's
// transaction, under the closings' write lock when it must hold).
bool HayCierreDel(TConexion& c, const QDate& fecha);

// Runs escribir in one write transaction (joining the caller's) only when
// fecha is after the latest closing; else writes nothing and gives the
// latest closing's date (invalid when written).
QDate GrabarSiFechaAbierta(TConexion& c, const QDate& fecha, const std::function<void()>& escribir);
// Runs borrar in one write transaction only when no closing has the very
// date fecha; else writes nothing and gives fecha (invalid when deleted).
QDate BorrarSiFechaAbierta(TConexion& c, const QDate& fecha, const std::function<void()>& borrar);
// Inside GrabarSiFechaAbierta: a new movement (income above zero, expense
// below), its number drawn from the office's counter; gives the number.
// Each of these adds the record it wrote to cambios, for the station's own
// cash list to be told once the transaction is committed.
int EscribirMovimiento(TModulo& m, const QDate& fecha, const QString& nombre,
                       const QString& detalle, const TImporte& importe,
                       TCambios* cambios = nullptr);
// Inside a transaction: the movement of that number and date changed or
// deleted (the date keeps it one indexed look-up in a book of any size).
void CambiarMovimiento(TConexion& c, int numero, const QDate& era, const QDate& fecha,
                       const TImporte& importe, TCambios* cambios = nullptr);
void BorrarMovimiento(TConexion& c, int numero, const QDate& fecha, TCambios* cambios = nullptr);

} // namespace DiasDeCaja
