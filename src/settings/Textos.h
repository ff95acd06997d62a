#pragma once
// Small text routines and name tables that several windows use to show
// hours, ages and dates in Spanish.
#include "Relleno.h" // RellenarIzquierda lives with the settings, which need it too

#include <QDate>
#include <QString>

// A fixed table of names indexed from 1, as the callers count months and
// weekdays. Each entry ends with one blank.
template <int N> class TTablaDeNombres {
public:
    constexpr TTablaDeNombres(const char16_t* const (&nombres)[N]) {
        for (int i = 0; i < N; ++i)
            nombres_[i] = nombres[i];
    }
    // indice from 1 to N.
    QString operator[](int indice) const {
        Q_ASSERT(indice >= 1 && indice <= N);
        return QString::fromUtf16(nombres_[indice - 1]);
    }
    static constexpr int Cantidad = N;

private:
    const char16_t* nombres_[N] = {};
};

// Index 1 to 12 by month.
inline constexpr TTablaDeNombres<12> NombresDeMeses({
    u"Enero ",
    u"Febrero ",
    u"Marzo ",
    u"Abril ",
    u"Mayo ",
    u"Junio ",
    u"Julio ",
    u"Agosto ",
    u"Septiembre ",
    u"Octubre ",
    u"Noviembre ",
    u"Diciembre ",
});

// Index 1 to 7, Sunday first.
inline constexpr TTablaDeNombres<7> NombresDeDias({
    u"Domingo ",
    u"Lunes ",
    u"Martes ",
    u"Miércoles ",
    u"Jueves ",
    u"Viernes ",
    u"Sábado ",
});

// Index of the date's weekday in NombresDeDias.
int IndiceDeDia(const QDate& fecha);

// Age from the birth date to hoy: "4 años 2 meses", "1 año ", "11 meses".
// The day of the month only counts when the two months are equal, and a
// year part keeps its trailing blank even with no months after it.
QString TextoEdad(const QDate& nacimiento, const QDate& hoy);
// To today's date.
QString TextoEdad(const QDate& nacimiento);

// " Lunes 5 de Enero del 2004": a leading blank, the weekday, the day
// without zero, the month and the four-digit year.
QString FechaEnLetras(const QDate& fecha);

// The first value when the flag is on, else the second.
template <typename T> T ElegirValor(bool bandera, const T& siVerdadero, const T& siFalso) {
    return bandera ? siVerdadero : siFalso;
}
