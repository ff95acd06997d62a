#pragma once
// The appointment book's data: the slots and the day's notes, with the
// book's rules: a day's slots are made the first time any station shows it,
// a slot is booked, changed or cancelled under its record lock after the day
// was read again, the free-slot filter, and the day's note.
#include "AvisosDeCambios.h"
#include "Consulta.h"
#include "DataSource.h"
#include "ParteDeDatos.h"
#include "Tabla.h"

#include <QDate>
#include <QTime>
#include <functional>
#include <vector>

class TDatosTurnos : public TParteDeDatos {
    Q_OBJECT
public:
    explicit TDatosTurnos(TModulo& modulo);

    TTable *tTurnos = nullptr, *tNotas = nullptr;
    TDataSource *dTurnos = nullptr, *dNotas = nullptr;

    // Minutes of each hour at which a slot starts, by the slot-length index
    // of the settings.
    static std::vector<int> MinutosDeTurnos(int duracion);

    // Shows the day's slots alone (the range of the day, never the whole
    // book). Then CompletarDia makes the day's rows when it has none.
    void FijarDia(const QDate& fecha);
    void CompletarDia(const QDate& fecha, int duracion);
    // The slot at or after the time (the day's last when none).
    void UbicarEn(const QDate& fecha, const QTime& hora);
    // Shows only the free slots, or every slot.
    void FiltrarLibres(bool libres);

    // Before editing the current slot: releer reads the day again (other
    // stations' bookings); then the slot is looked for again.
    enum class TVuelta { Igual, Cambiado, Perdido };
    TVuelta VolverAlTurno(const std::function<void()>& releer);
    // Takes the slot's record lock; false when another station holds it.
    bool TomarTurno();
    // Writes the edit (aceptado) or gives it up; false when the store
    // refused, and the edit is then given up.
    bool TerminarTurno(bool aceptado);

    // The day's note: found, or made when the day has none (another
    // station's, when it made it a moment before).
    void CrearNotaDelDia(const QDate& fecha);

    void CambiosDeOtraEstacion(const TCambios& cambios);
    void tTurnosCalcFields(TDataSet& ds);
    bool tTurnosFilterRecord(TDataSet& ds);

private:
    void AgregarDia(const QDate& fecha, int duracion);
};
