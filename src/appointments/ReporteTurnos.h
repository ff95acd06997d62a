#pragma once
// The day's appointments on paper: one line per slot of the day as the
// appointment book shows it (its range and its free-slot filter), with the
// hour, the patient and phone, the overbooked patient and phone, the slots
// outside office hours shaded as the day list shades them.
#include "Reporte.h"

#include <QSet>
#include <QVector>
#include <functional>

class TDataSet;
class TTable;
class TVistaPrevia;

// The four office-hours bounds of the day shown, "hh:mm".
struct THorarioDelDia {
    QString MananaDesde, MananaHasta, TardeDesde, TardeHasta;
};

class TReporteTurnos : public TReporte {
    Q_OBJECT
public:
    // Fed by the appointment section's tables: the day's appointments and
    // the professional's record for the frame.
    TReporteTurnos(TTable& turnos, TDataSet& profesional, TVistaPrevia& vista,
                   QObject* padre = nullptr);

    // What the print action of the appointment book provides: the text of
    // the main window's selection line (the long date of the day, starting
    // with a blank) and the office hours of that day's weekday.
    std::function<QString()> SeleccionActiva;
    std::function<THorarioDelDia()> Horario;
    // Which of the day's patients (by their Control) wait for an order of a
    // laboratory that will not be in by the day shown: they are marked.
    std::function<QSet<int>(const QVector<int>&)> PacientesConPedido;

    // Handlers.
    void QuickRepStartPage(TReporte& r);
    void DetalleBeforePrint(TBanda& banda);
    void QuickRepPreview(TAlmacenDePaginas& almacen);

    TEtiqueta* lTitulo = nullptr;
    // The marks beside each person's name, and the summary's key to them.
    TEtiqueta *lPedido1 = nullptr, *lPedido2 = nullptr, *lClavePedidos = nullptr;

protected:
    void Preparar() override;

private:
    TDataSet& profesional_;
    TVistaPrevia& vista_;
    // Taken as each layout starts, so that every page shows one day.
    QString seleccion_;
    THorarioDelDia horario_;
    QSet<int> conPedido_;
};
