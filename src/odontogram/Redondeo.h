#pragma once
// The chart's measures are halves and quarters of a size in pixels; a half
// that falls between two pixels goes to the even one (655 / 2 gives 328,
// 129.5 gives 130), so the layout is the same whatever the sign of the sum.

namespace Odontograma {

// numerador / denominador rounded to the nearest integer, halves to even.
// The denominator must be positive; the numerator may be negative (a chart
// narrower than its teeth).
constexpr int DividirAlPar(int numerador, int denominador) {
    int cociente = numerador / denominador;
    int resto = numerador % denominador;
    if (resto < 0) { // make it a floor division: 0 <= resto < denominador
        resto += denominador;
        --cociente;
    }
    const int doble = 2 * resto;
    if (doble > denominador || (doble == denominador && cociente % 2 != 0)) ++cociente;
    return cociente;
}

} // namespace Odontograma
