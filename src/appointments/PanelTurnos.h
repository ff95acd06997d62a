#pragma once
// The appointment book's panel of the main window: the calendar, the day's
// slots with their colours, the free-slot filter, the new-patient
// highlight and the day's notes. The appointment section (TSeccionTurnos)
// owns it and calls EditarTurno / EliminarTurno for the toolbar.
#include "AvisosDeCambios.h"
#include "ModeloGrilla.h"

#include <QDate>
#include <QTime>
#include <QWidget>
#include <functional>

class QCalendarWidget;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QTabWidget;
class TCargarTurno;
class TGrillaDatos;
class TMemoDeDatos;
class TDatosTurnos;
class TModulo;

class TPanelTurnos : public QWidget {
    Q_OBJECT
public:
    // The appointment dialog is made once by the caller and reused here.
    TPanelTurnos(TModulo& modulo, TCargarTurno* cargarTurno, QWidget* padre = nullptr);

    // The date shown; setting it runs the date change when it differs.
    QDate Fecha() const;
    void FijarFecha(const QDate& fecha);

    // Handlers and routines.
    void TurnoActivoChange();
    void SetearActualClick();
    void LeerHorarioDelDia(const QString& dia);
    void ArmarTurnosDelDia();
    void ActivarFiltroClick();
    void PacientesNuevosClick();
    // The "Resaltar pacientes Nuevos" box from the office settings; at making
    // and at the main window's first show.
    void LeerPacientesNuevos();
    void GrillaTurnosGetCellParams(int fila, int columna, const TRegistro& registro, QColor& fondo);
    void CrearNotaDelDia();
    void PaginasTurnosChange(int pagina);
    void NotasDelDiaEnter();
    void NotasDelDiaExit();
    // Books, changes or cancels the selected slot in the appointment dialog
    // (toolbar "Agregar" and "Modificar", double click on a slot).
    void EditarTurno();
    // Toolbar "Eliminar": the same edit with the two cancel buttons shown.
    void EliminarTurno();
    // Other stations' changes: the day's slots and its note follow them (a
    // slot or note in edit here waits; see TDataSet::CambiosDeOtros).
    void CambiosDeOtraEstacion(const TCambios& cambios);

    // Office hours of the weekday shown, "hh:mm"; the printed appointments
    // report reads them too.
    QString HoraMananaDesde, HoraMananaHasta, HoraTardeDesde, HoraTardeHasta;

    // The present time of day, where the cursor of a day goes. Tests fix it.
    std::function<QTime()> HoraActual = [] { return QTime::currentTime(); };

    // Controls, named as the objects are.
    QGroupBox* MarcoFecha = nullptr;
    QCalendarWidget* TurnoActivo = nullptr;
    QPushButton* SetearActual = nullptr;
    QTabWidget* PaginasTurnos = nullptr;
    QWidget *PaginaTurnos = nullptr, *PaginaNotas = nullptr;
    TGrillaDatos* GrillaTurnos = nullptr;
    QCheckBox *ActivarFiltro = nullptr, *PacientesNuevos = nullptr;
    TMemoDeDatos* NotasDelDia = nullptr;

Q_SIGNALS:
    // The day heading (" Lunes 5 de Enero del 2004") of a new date, for the
    // main window's active-selection line.
    void DiaCambiado(const QString& encabezado);

private:
    void ConstruirControles();
    void MarcarHoy();
    void UbicarCursor();
    void AgregarDia(const QDate& fecha, int duracion);
    void GuardarNotaPendiente();

    TModulo& modulo_;
    TDatosTurnos& datos_;
    TCargarTurno* cargarTurno_;
    QDate fechaMostrada_;
    bool notaRechazada_ = false; // the last entry into the memo was refused
    bool enNotas_ = false;       // guards the memo's focus events while a message is up
};
