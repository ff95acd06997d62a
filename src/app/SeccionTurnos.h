#pragma once
// The main window's side of the appointment section: the panel pTurnos and
// the few routines of it that the window calls (building the day, today's
// date at show, the day heading, editing and cancelling a slot). Keeping
// them behind this one class leaves the window unaware of how the
// appointment book is built.
//
// The appointment panel needs the data module and the appointment dialog,
// which are both made after the window; until Conectar the panel is an
// empty frame of the same name and the routines do nothing.
#include <QDate>
#include <QString>

class QWidget;
class TCargarTurno;
class TFormaPrincipal;
class TModulo;
class TPanelTurnos;

class TSeccionTurnos {
public:
    TSeccionTurnos(TFormaPrincipal* forma, QWidget* area);

    QWidget* Panel() const;
    TPanelTurnos* PanelTurnos() const { return panelTurnos_; }
    // Puts the appointment panel in the place of the empty frame.
    void Conectar(TModulo& modulo, TCargarTurno* cargarTurno);

    void ArmarTurnosDelDia();
    // Sets the calendar to today and runs its date change even when it
    // already showed today.
    void MostrarHoy();
    // The "Resaltar pacientes Nuevos" box from the office settings.
    void LeerPacientesNuevos();
    // The heading of the calendar's day, as the selection line shows it.
    QString DiaEnLetras() const;
    void EditarTurno();
    void EliminarTurno();

private:
    TFormaPrincipal* forma_;
    QWidget* area_;
    QWidget* marcoVacio_ = nullptr;
    TPanelTurnos* panelTurnos_ = nullptr;
};
