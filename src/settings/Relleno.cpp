/*
 * Pads a text on the left up to a minimum length.
 */
#include "Relleno.h"

QString RellenarIzquierda(const QString& texto, const QString& relleno, int largo) {
    if (texto.size() >= largo) return texto;
    return relleno.repeated(largo - texto.size()) + texto;
}
