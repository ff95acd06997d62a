#pragma once
// The appointment book as a section of the main window: one item, "Turnos",
// showing the panel pTurnos. The section owns the panel and its two dialogs,
// the patient picker and the appointment dialog, made in that order because
// the dialog holds the picker from its making.
#include "Seccion.h"

#include <memory>

class TCargarTurno;
class TModulo;
class TPanelTurnos;
class TReporteTurnos;
class TSeleccionarPaciente;
class TVistaPrevia;

class TSeccionTurnos : public TSeccion {
    Q_OBJECT
public:
    // The panel is made as a child of area, hidden; the dialogs have area's
    // window as their parent. The day's report shows in vistaPrevia.
    TSeccionTurnos(TModulo& modulo, QWidget* area, TVistaPrevia& vistaPrevia,
                   QObject* padre = nullptr);
    ~TSeccionTurnos() override;

    QString Encabezado() const override;
    QList<TItem> Items() const override;
    // Only the item's caption: the section has one item of its own name.
    QString TituloDeItem(int item) const override;
    // Builds and shows the calendar's day.
    void EntrarItem(int item) override;
    // The selection line shows the calendar's day heading.
    void Entrar() override;
    // Agregar and Modificar edit the selected slot, Eliminar edits it with
    // the cancel buttons shown, Imprimir previews the day's report.
    void Accion(TAccion accion, int item) override;
    // Today's date, and its date change even when the calendar already
    // showed today (it builds today's slots and notes row); then the
    // new-patient highlight from the office settings.
    void Mostrar() override;

    TPanelTurnos* Panel() const { return panel_; }
    TCargarTurno* CargarTurno() const { return cargarTurno_.get(); }
    TSeleccionarPaciente* SeleccionarPaciente() const { return seleccionarPaciente_.get(); }
    TReporteTurnos* ReporteTurnos() const { return reporteTurnos_.get(); }

private:
    std::unique_ptr<TSeleccionarPaciente> seleccionarPaciente_;
    std::unique_ptr<TCargarTurno> cargarTurno_;
    TPanelTurnos* panel_;
    std::unique_ptr<TReporteTurnos> reporteTurnos_;
};
