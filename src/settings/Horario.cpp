/*
 * Decides whether a slot lies outside office hours by comparing "hh:mm" texts against only the
 * half-days actually worked.
 */
#include "Horario.h"

bool FueraDeHorario(const QString& hora, const QString& desde1, const QString& hasta1,
                    const QString& desde2, const QString& hasta2) {
    const bool manana = desde1 != hasta1;
    const bool tarde = desde2 != hasta2;
    // Example: 13:30 with 08:00-12:00 and 14:00-18:00 falls between the halves, so it is outside.
    if (manana && tarde) return hora < desde1 || (hora > hasta1 && hora < desde2) || hora > hasta2;
    if (manana) return hora < desde1 || hora > hasta1;
    if (tarde) return hora < desde2 || hora > hasta2;
    return true;
}
